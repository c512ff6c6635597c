#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include <thread>

#include "forms/ComCtrls.h"
#include "forms/Grids.h"
#include "forms/TestDriver.h"

namespace {

// A field that, like number edits, reacts to its window being made and to loading.
class TProbeEdit : public TEdit {
public:
    using TEdit::TEdit;
    int created = 0;
    bool clearedOnLoad = false;
    void Loaded() override {
        TEdit::Loaded();
        SetText("");
        clearedOnLoad = true;
    }

protected:
    void CreateWnd() override { ++created; }
};

class TfrmKeypad : public TForm {
public:
    explicit TfrmKeypad(TComponent* AOwner) : TForm(AOwner) {
        SetName("frmKeypad");
        edtBedrag = new TProbeEdit(this);
        edtBedrag->SetName("edtBedrag");
        edtBedrag->SetParent(this);
        edtBedrag->SetText("1980");  // a design-time text that loading drops
        edtAndere = new TEdit(this);
        edtAndere->SetParent(this);
        edtAndere->SetTop(30);
        OnCreate = [this](TObject*) { textAtCreate = edtBedrag->Text(); };
        DoCreate();
    }
    TProbeEdit* edtBedrag;
    TEdit* edtAndere;
    AnsiString textAtCreate = "unset";
};

}  // namespace

TEST(FormCreation, LoadedBeforeOnCreateAndWindowsMadeOnFirstShow) {
    TestDriver drv;
    TfrmKeypad f(nullptr);
    EXPECT_TRUE(f.edtBedrag->clearedOnLoad);
    EXPECT_EQ(f.textAtCreate, "");
    EXPECT_EQ(f.edtBedrag->created, 0);
    f.Show();
    f.Hide();
    f.Show();
    EXPECT_EQ(f.edtBedrag->created, 1);
    auto* late = new TProbeEdit(&f);
    late->SetParent(&f);  // placed on a shown form: made at once
    EXPECT_EQ(late->created, 1);
}

TEST(PostedCharacters, ReachTheTargetControlNotTheFocusedOne) {
    TestDriver drv;
    TfrmKeypad f(nullptr);
    f.SetKeyPreview(true);
    std::string preview;
    f.OnKeyPress = [&](TObject*, char& k) { preview += k; };
    f.Show();
    f.edtAndere->SetFocus();
    for (char ch : std::string("12,5\b"))
        PostMessage(f.edtBedrag->Handle(), WM_CHAR, static_cast<unsigned char>(ch), 1);
    EXPECT_EQ(f.edtBedrag->Text(), "");  // nothing until the loop runs
    drv.processMessages();
    EXPECT_EQ(f.edtBedrag->Text(), "12,");
    EXPECT_EQ(f.edtAndere->Text(), "");
    EXPECT_EQ(preview, "12,5\b");  // the form still previews them
}

TEST(FormPlacement, ScreenCentreAndClickAtFormCoordinates) {
    TestDriver drv;
    Screen->SetSize(1024, 768);
    TForm f(nullptr);
    f.SetBorderStyle(bsDialog);
    f.SetClientWidth(313);
    f.SetClientHeight(121);
    f.SetPosition(poScreenCenter);
    auto* pnl = new TPanel(&f);
    pnl->SetParent(&f);
    pnl->SetBounds(10, 10, 100, 50);
    auto* btn = new TButton(&f);
    btn->SetParent(pnl);
    btn->SetBounds(5, 5, 40, 20);
    int clicks = 0;
    btn->OnClick = [&](TObject*) { ++clicks; };
    f.Show();
    EXPECT_EQ(f.Width(), 319);
    EXPECT_EQ(f.Left(), (1024 - 319) / 2);
    EXPECT_EQ(f.Top(), (768 - (121 + 6 + 19)) / 2);
    EXPECT_EQ(f.ControlAtPos(Point(20, 20), false, true), btn);
    EXPECT_EQ(f.ControlAtPos(Point(80, 50), false, true), pnl);
    drv.clickAt(&f, 20, 20);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Mouse->CursorPos(), f.ClientToScreen(Point(20, 20)));
}

TEST(ApplicationLoop, RunHandlesPostsIdlesAndEndsOnTerminate) {
    TestDriver drv(false);
    auto* f = new TForm(Application);
    Application->SetMainForm(f);
    std::atomic<int> idles{0};
    Application->OnIdle = [&](TObject*, bool& done) {
        ++idles;
        done = true;
    };
    std::vector<int> seen;
    f->SetMessageHandler(WM_APP + 1, [&](TMessage& m) { seen.push_back(static_cast<int>(m.WParam)); });
    HWND h = f->Handle();
    // The worker posts once the loop has gone idle, so the loop is seen both
    // idling and handling posts, however the threads are scheduled.
    std::thread worker([h, &idles] {
        while (idles.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        for (int i = 1; i <= 3; ++i) PostMessage(h, WM_APP + 1, static_cast<WPARAM>(i), 0);
        PostMessage(h, WM_CLOSE, 0, 0);  // closing the main form ends the application
    });
    Application->Run();
    worker.join();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_GE(idles.load(), 1);
}

TEST(ApplicationLoop, ExceptionsGoToOnExceptionAndAbortIsSilent) {
    TestDriver drv;
    std::vector<std::string> shown;
    Application->OnException = [&](TObject*, Exception* e) { shown.push_back(e->Message.str()); };
    auto* f = new TForm(Application);
    auto* t = new TTimer(f);
    t->SetInterval(10);
    int n = 0;
    t->SetOnTimer([&](TObject*) {
        if (++n == 1) throw EConvertError("fout");
        throw EAbort("stil");
    });
    drv.advance(20);
    EXPECT_EQ(shown, (std::vector<std::string>{"fout"}));
    EXPECT_EQ(n, 2);
}

TEST(StringGrid, CellsRowsSelectionAndSettingRowAsksOnSelectCellThenFiresOnClick) {
    TestDriver drv;
    TForm f(nullptr);
    auto* g = new TStringGrid(&f);
    g->SetParent(&f);
    g->SetColCount(3);
    g->SetRowCount(4);
    g->SetCells(1, 2, "soep");
    g->Rows(0)->SetCommaText("Nr,Artikel,Prijs");
    EXPECT_EQ(g->Cells(2, 0), "Prijs");
    EXPECT_EQ(g->Cols(1)->Get(2), "soep");
    EXPECT_THROW(g->Rows(1)->Delete(0), EInvalidOperation);
    EXPECT_THROW(g->Cells(3, 0), EInvalidOperation);
    std::vector<std::pair<int, int>> asked;
    int clicks = 0;
    g->OnSelectCell = [&](TObject*, int c, int r, bool& can) {
        asked.emplace_back(c, r);
        can = r != 3;
    };
    g->OnClick = [&](TObject*) { ++clicks; };
    g->SetRow(2);  // by code: asked, and OnClick follows
    g->SetRow(3);  // refused
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(g->CellRect(1, 2), Rect(65, 50, 129, 74));
    f.Show();
    drv.click(g, 140, 30);  // column 2, row 1
    EXPECT_EQ(g->Col(), 2);
    EXPECT_EQ(g->Row(), 1);
    drv.pressKey(VK_DOWN);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(asked.size(), 4u);
    std::vector<std::string> painted;
    g->OnDrawCell = [&](TObject*, int c, int r, TRect, TGridDrawState s) {
        if (s.count(gdSelected)) painted.push_back(std::to_string(c) + "," + std::to_string(r));
    };
    g->Repaint();
    EXPECT_EQ(painted, (std::vector<std::string>{"2,2"}));
}

TEST(StringGrid, DraggingAHeaderMovesTheColumnAndTheEditorHandsNavigationToTheGrid) {
    TestDriver drv;
    TForm f(nullptr);
    f.SetBounds(0, 0, 400, 200);
    auto* g = new TStringGrid(&f);
    g->SetParent(&f);
    g->SetColCount(4);
    g->SetRowCount(3);
    g->Rows(0)->SetCommaText("x,a,b,c");
    g->Rows(1)->SetCommaText("1,a1,b1,c1");
    g->SetColWidths(3, 90);
    std::vector<std::pair<int, int>> moved;
    g->OnColumnMoved = [&](TObject*, int from, int to) { moved.emplace_back(from, to); };
    f.Show();
    auto middle = [&](int c, int r) {
        TRect cr = g->CellRect(c, r);
        return TPoint{cr.Left + cr.Width() / 2, cr.Top + cr.Height() / 2};
    };
    // Without goColMoving a drag does nothing.
    Application->MouseDownAt(&f, middle(3, 0), mbLeft, {}, false);
    Application->MouseUpAt(&f, middle(1, 0), mbLeft, {});
    EXPECT_TRUE(moved.empty());
    TGridOptions o = g->Options();
    o.insert(goColMoving);
    o.insert(goEditing);
    g->SetOptions(o);
    g->SetCol(3);
    Application->MouseDownAt(&f, middle(3, 0), mbLeft, {}, false);
    Application->MouseUpAt(&f, middle(1, 0), mbLeft, {});
    EXPECT_EQ(moved, (std::vector<std::pair<int, int>>{{3, 1}}));
    EXPECT_EQ(g->Rows(0)->GetCommaText(), "x,c,a,b");
    EXPECT_EQ(g->Rows(1)->GetCommaText(), "1,c1,a1,b1");
    EXPECT_EQ(g->ColWidths(1), 90) << "the width moves along";
    EXPECT_EQ(g->Col(), 1) << "the current cell stays on its content";

    // Up and Down typed in the cell editor move the grid's current cell.
    g->SetRow(1);
    drv.pressKey(VK_F2);
    ASSERT_TRUE(g->EditorMode());
    int gridKeys = 0;
    g->OnKeyDown = [&](TObject*, WORD&, TShiftState) { ++gridKeys; };
    drv.pressKey(VK_DOWN);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(gridKeys, 1);
}

namespace {
// A keypad frame: its keys post characters to the field it was given, as a keyboard would.
class TframeKeys : public TFrame {
public:
    explicit TframeKeys(TComponent* AOwner) : TFrame(AOwner) {
        SetName("frameKeys");
        SetBounds(0, 0, 201, 202);
        for (int d = 0; d <= 9; ++d) {
            auto* b = new TButton(this);
            b->SetName("btn" + AnsiString(d));
            b->SetCaption(AnsiString(d));
            b->SetTag(d);
            b->SetParent(this);
            b->SetBounds((d % 4) * 50, (d / 4) * 50, 50, 50);
            b->OnClick = [this](TObject* s) {
                if (input)
                    PostMessage(input->Handle(), WM_CHAR,
                                static_cast<WPARAM>('0' + static_cast<TButton*>(s)->Tag()), 1);
            };
        }
    }
    TWinControl* input = nullptr;
};
}  // namespace

TEST(Frames, AFrameOnAFormIsFoundAndItsKeysTypeIntoTheField) {
    TestDriver drv;
    TfrmKeypad f(nullptr);
    auto* keys = new TframeKeys(&f);
    keys->SetParent(&f);
    keys->SetLeft(100);
    keys->input = f.edtBedrag;
    f.Show();
    drv.click(drv.find<TButton>("btn4"));
    drv.click(drv.find<TButton>("btn2"));
    EXPECT_EQ(f.edtBedrag->Text(), "42");
    EXPECT_EQ(drv.find<TframeKeys>(), keys);
    EXPECT_EQ(drv.tryFind<TButton>("btn11"), nullptr);
}

TEST(FormPlacement, CentredOnTheMainOrOwnerForm) {
    TestDriver drv;
    auto* main = new TForm(Application);
    Application->SetMainForm(main);
    main->SetBounds(100, 50, 600, 400);
    main->Show();
    auto* dlg = new TForm(main);
    dlg->SetBounds(0, 0, 200, 100);
    dlg->SetPosition(poMainFormCenter);
    dlg->Show();
    EXPECT_EQ(dlg->Left(), 100 + 200);
    EXPECT_EQ(dlg->Top(), 50 + 150);
    main->SetLeft(0);
    dlg->Hide();
    dlg->SetPosition(poOwnerFormCenter);
    dlg->Show();
    EXPECT_EQ(dlg->Left(), 200);
}
