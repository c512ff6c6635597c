#include <cairo.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "ScreenFixture.h"
#include "forms/Buttons.h"
#include "forms/CheckLst.h"
#include "forms/ComCtrls.h"
#include "forms/Dialogs.h"
#include "forms/ExtCtrls.h"
#include "forms/Grids.h"
#include "testsupport/TempDir.h"

namespace {

// One control of every kind the screen paints, in a 4 x 7 grid of cells.
class TfrmAll : public TForm {
public:
    explicit TfrmAll(TComponent* AOwner) : TForm(AOwner) {
        SetCaption("Alle soorten");
        SetBounds(5, 5, 1012, 640);
        auto place = [this](TControl* c, const char* name) {
            int i = static_cast<int>(controls.size());
            c->SetName(name);
            c->SetAlign(alNone);
            c->SetBounds(8 + (i % 5) * 200, 8 + (i / 5) * 95, 190, 85);
            controls.push_back(c);
            return c;
        };
        auto on = [this](auto* c) {
            c->SetParent(this);
            return c;
        };
        place(on(new TPanel(this)), "pnl")->SetCaption("Paneel");
        auto* frame = new TFrame(this);
        place(on(frame), "frm");
        auto* inFrame = new TLabel(this);
        inFrame->SetParent(frame);
        inFrame->SetCaption("In een frame");
        place(on(new TBevel(this)), "bvl");
        place(on(new TLabel(this)), "lbl")->SetCaption("Een label");
        static_cast<TLabel*>(controls.back())->SetAutoSize(false);
        place(on(new TButton(this)), "btn")->SetCaption("Knop");
        place(on(new TSpeedButton(this)), "spd")->SetCaption("Snel");
        auto* bit = new TBitBtn(this);
        on(bit)->SetKind(bkOK);
        place(bit, "bit");
        place(on(new TEdit(this)), "edt")->SetText("Tekst");
        auto* memo = new TMemo(this);
        place(on(memo), "mem");
        memo->Lines()->Add("Regel een");
        memo->Lines()->Add("Regel twee");
        auto* chk = new TCheckBox(this);
        place(on(chk), "chk")->SetCaption("Aan");
        chk->SetChecked(true);
        auto* rb = new TRadioButton(this);
        place(on(rb), "rb")->SetCaption("Keuze");
        rb->SetChecked(true);
        auto* rg = new TRadioGroup(this);
        place(on(rg), "rg")->SetCaption("Groep");
        rg->Items()->Add("Een");
        rg->Items()->Add("Twee");
        rg->SetItemIndex(0);
        auto* lb = new TListBox(this);
        place(on(lb), "lb");
        lb->Items()->Add("Appel");
        lb->Items()->Add("Peer");
        lb->SetItemIndex(1);
        auto* cb = new TComboBox(this);
        place(on(cb), "cb");
        cb->Items()->Add("Rood");
        cb->SetItemIndex(0);
        auto* clb = new TCheckListBox(this);
        place(on(clb), "clb");
        clb->Items()->Add("Kaas");
        clb->SetChecked(0, true);
        auto* grid = new TStringGrid(this);
        place(on(grid), "grd");
        grid->SetColCount(3);
        grid->SetRowCount(3);
        grid->SetCells(1, 1, "12,50");
        auto* tv = new TTreeView(this);
        place(on(tv), "tv");
        TTreeNode* root = tv->Items()->Add(nullptr, "Artikelen");
        tv->Items()->AddChild(root, "Brood");
        root->Expand(false);
        auto* lv = new TListView(this);
        place(on(lv), "lv");
        lv->SetViewStyle(vsReport);
        lv->Columns()->Add()->SetCaption("Naam");
        lv->Items()->Add()->SetCaption("Koffie");
        auto* pc = new TPageControl(this);
        place(on(pc), "pc");
        auto* sheet = new TTabSheet(this);
        sheet->SetCaption("Blad");
        sheet->SetPageControl(pc);
        auto* tc = new TTabControl(this);
        place(on(tc), "tc");
        tc->Tabs()->Add("Tab");
        auto* sb = new TScrollBox(this);
        place(on(sb), "sb");
        auto* inBox = new TButton(this);
        inBox->SetParent(sb);
        inBox->SetBounds(4, 4, 80, 25);
        auto* pb = new TProgressBar(this);
        place(on(pb), "pb");
        pb->SetPosition(60);
        auto* pbox = new TPaintBox(this);
        place(on(pbox), "pbox");
        pbox->OnPaint = [pbox](TObject*) {
            pbox->Canvas()->Brush()->Color = clRed;
            pbox->Canvas()->FillRect(TRect{10, 10, 60, 60});
        };
        auto* st = new TStatusBar(this);
        place(on(st), "st");
        st->SetSimplePanel(true);
        st->SetSimpleText("Gereed");
        auto* cal = new TMonthCalendar(this);
        place(on(cal), "cal");
        cal->SetDate(EncodeDate(2026, 12, 18));
        auto* dtp = new TDateTimePicker(this);
        place(on(dtp), "dtp");
        auto* ud = new TUpDown(this);
        place(on(ud), "ud");
        auto* gb = new TGroupBox(this);
        place(on(gb), "gb")->SetCaption("Kader");
        auto* tb = new TToolBar(this);
        place(on(tb), "tb");
        auto* tbtn = new TToolButton(this);
        tbtn->SetParent(tb);
        tbtn->SetCaption("Gereedschap");
        tbtn->SetDown(true);
        DoCreate();
    }
    std::vector<TControl*> controls;
};

struct Png {
    cairo_surface_t* s = nullptr;
    explicit Png(const std::string& path) : s(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Png() { cairo_surface_destroy(s); }
    bool ok() const { return cairo_surface_status(s) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(s); }
    int height() const { return cairo_image_surface_get_height(s); }
    // 0x00RRGGBB
    uint32_t at(int x, int y) const {
        auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
    }
    int coloursIn(const TRect& r) const {
        std::set<uint32_t> seen;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) seen.insert(at(x, y));
        return static_cast<int>(seen.size());
    }
};

uint32_t rgbOf(TColor c) {
    uint32_t v = static_cast<uint32_t>(ColorToRGB(c));
    return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

}  // namespace

TEST_F(ScreenTest, AFormWithEveryKindOfControlIsDrawnAndCaptured) {
    zttest::TempDir tmp;
    TfrmAll f(nullptr);
    f.Show();
    settle();
    std::string path = tmp / "all.png";
    ASSERT_TRUE(scr->Screenshot(&f, path));
    if (const char* keep = std::getenv("ZT_KEEP_SCREENSHOT")) {
        ASSERT_TRUE(scr->Screenshot(&f, keep));
    }
    Png png(path);
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.width(), f.Width());
    EXPECT_EQ(png.height(), f.Height());
    TPoint client = f.ClientOrigin();
    for (TControl* c : f.controls) {
        ASSERT_TRUE(f.ClientRect().Contains(TPoint{c->Left() + c->Width() - 1, c->Top() + c->Height() - 1}))
            << c->Name().str();
        TPoint tl = c->ClientToScreen(TPoint{0, 0});
        TRect r{tl.X - f.Left(), tl.Y - f.Top(), tl.X - f.Left() + c->Width(), tl.Y - f.Top() + c->Height()};
        EXPECT_GT(png.coloursIn(r), 1) << c->Name().str() << " is blank";
    }
    (void)client;
    // The button's face has the button colour.
    TControl* btn = f.FindComponent("btn") ? static_cast<TControl*>(f.FindComponent("btn")) : nullptr;
    ASSERT_NE(btn, nullptr);
    TPoint b = btn->ClientToScreen(TPoint{4, btn->Height() / 2});
    EXPECT_EQ(png.at(b.X - f.Left(), b.Y - f.Top()), rgbOf(clBtnFace));
    // The paint box painted itself on the window's canvas.
    auto* pbox = static_cast<TControl*>(f.FindComponent("pbox"));
    TPoint p = pbox->ClientToScreen(TPoint{30, 30});
    EXPECT_EQ(png.at(p.X - f.Left(), p.Y - f.Top()), rgbOf(clRed));

    // The whole screen: the window's own pixels, the form where it stands.
    std::string whole = tmp / "screen.png";
    ASSERT_TRUE(scr->Screenshot(nullptr, whole));
    Png all(whole);
    ASSERT_TRUE(all.ok());
    EXPECT_EQ(all.width(), Screen->Width());
    EXPECT_EQ(all.height(), Screen->Height());
    EXPECT_EQ(all.at(p.X, p.Y), rgbOf(clRed));
    EXPECT_EQ(all.at(b.X, b.Y), rgbOf(clBtnFace));
}

TEST_F(ScreenTest, AMouseClickAndATouchOnAButtonEachFireOnClickOnce) {
    TForm f(nullptr);
    f.SetBounds(100, 100, 300, 200);
    auto* btn = new TButton(&f);
    btn->SetParent(&f);
    btn->SetBounds(50, 50, 120, 40);
    int clicks = 0;
    btn->OnClick = [&](TObject*) { ++clicks; };
    f.Show();
    settle();
    click(btn);
    EXPECT_EQ(clicks, 1);
    touch(btn);
    EXPECT_EQ(clicks, 2);
    // A second finger while the first is down is ignored; the first one's release clicks.
    TPoint w = scr->WindowPointOf(&f, TPoint{110, 70});
    float x = float(w.X) / float(Screen->Width()), y = float(w.Y) / float(Screen->Height());
    finger(SDL_FINGERDOWN, scr->WindowIdOf(&f), x, y, 7);
    finger(SDL_FINGERDOWN, scr->WindowIdOf(&f), x, y, 8);
    finger(SDL_FINGERUP, scr->WindowIdOf(&f), x, y, 8);
    finger(SDL_FINGERUP, scr->WindowIdOf(&f), x, y, 7);
    settle();
    EXPECT_EQ(clicks, 3);
    // A press that leaves the button before the release does not click.
    mouseButton(&f, TPoint{60, 60}, true);
    mouseButton(&f, TPoint{250, 150}, false);
    settle();
    EXPECT_EQ(clicks, 3);
}

TEST_F(ScreenTest, TypedTextArrivesAsWindows1252AndTabFollowsTheTabOrder) {
    TForm f(nullptr);
    f.SetBounds(100, 100, 300, 200);
    auto* e1 = new TEdit(&f);
    e1->SetParent(&f);
    e1->SetBounds(10, 10, 150, 24);
    auto* e2 = new TEdit(&f);
    e2->SetParent(&f);
    e2->SetBounds(10, 90, 150, 24);
    auto* e3 = new TEdit(&f);
    e3->SetParent(&f);
    e3->SetBounds(10, 50, 150, 24);
    e2->SetTabOrder(2);
    e3->SetTabOrder(1);
    f.Show();
    settle();
    click(e1);
    ASSERT_TRUE(e1->Focused());
    typeText(
        "\xE2\x82\xAC"
        "5,50");
    settle();
    EXPECT_EQ(e1->Text(),
              "\x80"
              "5,50");
    // A character the code page lacks is dropped, not replaced.
    typeText("x\xE2\x9C\x93y\xF0\x9F\x98\x80z");
    settle();
    EXPECT_EQ(e1->Text(),
              "\x80"
              "5,50xyz");
    press(SDLK_BACKSPACE);
    settle();
    EXPECT_EQ(e1->Text(),
              "\x80"
              "5,50xy");
    press(SDLK_TAB);
    settle();
    EXPECT_TRUE(e3->Focused());
    press(SDLK_TAB);
    settle();
    EXPECT_TRUE(e2->Focused());
    press(SDLK_TAB, KMOD_LSHIFT);
    settle();
    EXPECT_TRUE(e3->Focused());
}

TEST_F(ScreenTest, AMessageBoxOnScreenIsAnsweredWithEnter) {
    // The keys wait in the queue until the box's own loop runs.
    press(SDLK_RETURN);
    int answer = MessageBox(nullptr, "Bon afdrukken?", "Kassa", MB_OKCANCEL);
    EXPECT_EQ(answer, IDOK);
    press(SDLK_ESCAPE);
    EXPECT_EQ(MessageBox(nullptr, "Bon afdrukken?", "Kassa", MB_OKCANCEL), IDCANCEL);
    press(SDLK_RETURN);
    EXPECT_EQ(MessageBox(nullptr, "Doorgaan?", "Kassa", MB_YESNO | MB_DEFBUTTON2), IDNO);
    // An input box takes what is typed.
    typeText("Jansen");
    press(SDLK_RETURN);
    AnsiString v = "oud";
    EXPECT_TRUE(InputQuery("Klant", "Naam", v));
    EXPECT_EQ(v, "Jansen");
}

TEST_F(ScreenTest, InvalidatingOneButtonRepaintsOnlyItsRectangle) {
    TForm f(nullptr);
    f.SetBounds(0, 0, 400, 300);
    std::vector<TButton*> buttons;
    for (int i = 0; i < 3; ++i) {
        auto* b = new TButton(&f);
        b->SetParent(&f);
        b->SetBounds(10 + i * 110, 10, 100, 40);
        buttons.push_back(b);
    }
    f.Show();
    quiet();
    scr->Flush();
    EXPECT_TRUE(scr->LastFrame().damage.empty()) << "nothing changed, nothing painted";
    auto rectOf = [](TControl* c) {
        TPoint tl = c->ClientToScreen(TPoint{0, 0});
        return TRect{tl.X, tl.Y, tl.X + c->Width(), tl.Y + c->Height()};
    };
    auto painted = [&](TControl* c) {
        const auto& p = scr->LastFrame().painted;
        return std::find(p.begin(), p.end(), c) != p.end();
    };
    buttons[1]->Invalidate();
    scr->Flush();
    ASSERT_EQ(scr->LastFrame().damage.size(), 1u);
    EXPECT_EQ(scr->LastFrame().damage[0], rectOf(buttons[1]));
    EXPECT_TRUE(painted(buttons[1]));
    EXPECT_FALSE(painted(buttons[0]));
    EXPECT_FALSE(painted(buttons[2]));
    // A change of state is found without an invalidation, and only its button repaints.
    buttons[2]->SetCaption("Betalen");
    scr->Flush();
    ASSERT_EQ(scr->LastFrame().damage.size(), 1u);
    EXPECT_EQ(scr->LastFrame().damage[0], rectOf(buttons[2]));
    EXPECT_FALSE(painted(buttons[1]));
}

TEST_F(ScreenTest, BadInputIsDroppedAndNothingElseIsLost) {
    TForm f(nullptr);
    f.SetBounds(100, 100, 300, 200);
    auto* btn = new TButton(&f);
    btn->SetParent(&f);
    btn->SetBounds(50, 50, 120, 40);
    int clicks = 0, posted = 0;
    btn->OnClick = [&](TObject*) { ++clicks; };
    f.SetMessageHandler(WM_APP + 1, [&](TMessage&) { ++posted; });
    f.Show();
    settle();
    PostMessage(f.Handle(), WM_APP + 1, 0, 0);
    // A key without a virtual-key code, a touch outside every window, a release never pressed.
    press(SDLK_AUDIOMUTE);
    finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f);
    finger(SDL_FINGERUP, 0, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 4242, 0.5f, 0.5f);
    finger(SDL_FINGERUP, 4242, 0.5f, 0.5f);
    mouseButton(&f, TPoint{60, 60}, false);
    // A click on the desktop, outside the form.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = scr->WindowIdOf(&f);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 900;
    e.button.y = 700;
    push(e);
    e.type = SDL_MOUSEBUTTONUP;
    push(e);
    PostMessage(f.Handle(), WM_APP + 1, 0, 0);
    settle();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(posted, 2);
    click(btn);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScreenTest, ClosingTheWindowWhileAModalLoopRunsEndsTheModalFormAndKeepsMessages) {
    TForm owner(nullptr);
    owner.SetBounds(50, 50, 400, 300);
    int posted = 0;
    owner.SetMessageHandler(WM_APP + 2, [&](TMessage&) { ++posted; });
    owner.Show();
    settle();
    TForm modal(nullptr);
    modal.SetBounds(100, 100, 200, 150);
    bool asked = false;
    modal.OnCloseQuery = [&](TObject*, bool& can) {
        asked = true;
        can = true;
    };
    PostMessage(owner.Handle(), WM_APP + 2, 0, 0);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = scr->WindowIdOf(&owner);
    push(e);
    EXPECT_EQ(modal.ShowModal(), mrCancel);
    EXPECT_TRUE(asked);
    settle();
    EXPECT_EQ(posted, 1);
    EXPECT_TRUE(owner.Visible());
}

TEST_F(ScreenTest, APostFromAnotherThreadWakesTheWaitingLoop) {
    TForm f(nullptr);
    f.SetBounds(0, 0, 200, 100);
    std::atomic<int> got{0};
    f.SetMessageHandler(WM_APP + 3, [&](TMessage&) { ++got; });
    f.Show();
    settle();
    auto start = std::chrono::steady_clock::now();
    std::thread t([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        PostMessage(f.Handle(), WM_APP + 3, 0, 0);
    });
    // Without timers the loop would wait forever; only the post can end the wait.
    while (got == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        Application->HandleMessage();
    t.join();
    EXPECT_EQ(got, 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(ScreenTest, APostWakesTheLoopAlsoWhenNoFormIsShown) {
    TForm hidden(nullptr);
    std::atomic<int> got{0};
    hidden.SetMessageHandler(WM_APP + 4, [&](TMessage&) { ++got; });
    settle();
    auto start = std::chrono::steady_clock::now();
    std::thread t([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        PostMessage(hidden.Handle(), WM_APP + 4, 0, 0);
    });
    while (got == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        Application->HandleMessage();
    t.join();
    EXPECT_EQ(got, 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}
