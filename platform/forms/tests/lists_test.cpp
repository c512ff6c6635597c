#include <gtest/gtest.h>

#include "forms/CheckLst.h"
#include "forms/Clipbrd.h"
#include "forms/ComCtrls.h"
#include "forms/TestDriver.h"

TEST(Memo, LinesFollowTheTextAndAddEndsEveryLine) {
    TMemo m(nullptr);
    int changes = 0;
    m.OnChange = [&](TObject*) { ++changes; };
    m.Lines()->Add("a");
    m.Lines()->Add("b");
    EXPECT_EQ(m.Text(), "a\r\nb\r\n");
    EXPECT_EQ(m.Lines()->GetCount(), 2);
    EXPECT_EQ(changes, 2);
    m.SetText("x\r\ny");
    EXPECT_EQ(m.Lines()->GetCount(), 2);
    EXPECT_EQ(m.Lines()->Get(1), "y");
    m.Lines()->Add("z");
    EXPECT_EQ(m.Text(), "x\r\ny\r\nz");
    m.Lines()->Delete(0);
    EXPECT_EQ(m.Text(), "y\r\nz");
    m.Lines()->Delete(1);
    EXPECT_EQ(m.Text(), "y");
    m.Lines()->Put(0, "q");
    EXPECT_EQ(m.Lines()->GetTextStr(), "q\r\n");
    m.Lines()->Clear();
    EXPECT_EQ(m.Lines()->GetCount(), 0);
}

TEST(Memo, EnterMakesANewLineOnlyWhenTheMemoWantsIt) {
    TestDriver drv;
    TForm f(nullptr);
    auto* m = new TMemo(&f);
    m->SetParent(&f);
    m->SetText("");
    auto* ok = new TButton(&f);
    ok->SetParent(&f);
    ok->SetDefault(true);
    int clicks = 0;
    ok->OnClick = [&](TObject*) { ++clicks; };
    f.Show();
    drv.type(m, "a\rb");
    EXPECT_EQ(m->Text(), "a\r\nb");
    EXPECT_EQ(clicks, 0);
    m->SetWantReturns(false);
    drv.pressKey(VK_RETURN);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(m->Text(), "a\r\nb");
}

TEST(Edit, DefaultEditingKeysCaretSelectionAndMaxLength) {
    TestDriver drv;
    TForm f(nullptr);
    auto* e = new TEdit(&f);
    e->SetParent(&f);
    e->SetText("");
    e->SetMaxLength(5);
    std::vector<std::pair<std::string, int>> seen;  // text and caret as OnChange saw them
    e->OnChange = [&](TObject*) { seen.emplace_back(e->Text().str(), e->SelStart()); };
    f.Show();
    drv.type(e, "1234");
    EXPECT_EQ(seen.back(), (std::pair<std::string, int>{"1234", 4}));
    drv.pressKey(VK_LEFT);
    drv.pressKey(VK_LEFT, {ssShift});
    EXPECT_EQ(e->SelStart(), 2);
    EXPECT_EQ(e->SelLength(), 1);
    drv.type(e, "x");  // replaces the selection
    EXPECT_EQ(e->Text(), "12x4");
    EXPECT_EQ(e->SelStart(), 3);
    drv.type(e, "\b");
    EXPECT_EQ(e->Text(), "124");
    drv.pressKey(VK_HOME);
    drv.pressKey(VK_DELETE);
    EXPECT_EQ(e->Text(), "24");
    int beeps = BeepCount();
    drv.type(e, "abcd");  // room for three more
    EXPECT_EQ(e->Text(), "abc24");
    EXPECT_EQ(BeepCount(), beeps + 1);
    e->SetReadOnly(true);
    drv.pressKey(VK_DELETE);
    EXPECT_EQ(e->Text(), "abc24");
    // Entering by Tab selects the whole text.
    auto* other = new TEdit(&f);
    other->SetParent(&f);
    other->SetText("hallo");
    drv.pressKey(VK_TAB);
    EXPECT_TRUE(other->Focused());
    EXPECT_EQ(other->SelLength(), 5);
}

TEST(ListBox, UserClicksFireOnClickAndCheckListToggles) {
    TestDriver drv;
    TForm f(nullptr);
    auto* l = new TCheckListBox(&f);
    l->SetParent(&f);
    for (const char* s : {"een", "twee", "drie"}) l->Items()->Add(s);
    int clicks = 0, checks = 0;
    l->OnClick = [&](TObject*) { ++clicks; };
    l->OnClickCheck = [&](TObject*) { ++checks; };
    l->SetChecked(1, true);  // by code: nothing fires
    EXPECT_EQ(checks, 0);
    f.Show();
    drv.select(l, 2);
    EXPECT_EQ(l->ItemIndex(), 2);
    EXPECT_EQ(clicks, 1);
    drv.checkItem(l, 0, true);
    EXPECT_TRUE(l->Checked(0));
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(l->ItemIndex(), 0);
    drv.pressKey(VK_DOWN);  // arrow keys move the selection like clicks
    EXPECT_EQ(l->ItemIndex(), 1);
    EXPECT_EQ(clicks, 3);
    drv.type(l, " ");
    EXPECT_FALSE(l->Checked(1));
    EXPECT_EQ(checks, 2);
    l->Items()->Delete(0);
    EXPECT_FALSE(l->Checked(0));  // "twee" moved up with its state
    EXPECT_EQ(l->ItemIndex(), 0);
}

TEST(RadioGroup, SettingItemIndexFiresOnClickUnlikeListControls) {
    TRadioGroup g(nullptr);
    g.Items()->Add("Contant");
    g.Items()->Add("Pin");
    int clicks = 0;
    g.OnClick = [&](TObject*) { ++clicks; };
    g.SetItemIndex(1);
    g.SetItemIndex(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(g.Buttons(1)->Checked());
    g.SetItemIndex(0);
    EXPECT_FALSE(g.Buttons(1)->Checked());
    EXPECT_EQ(clicks, 2);
}

namespace {
// A rights tree: check marks as state images (1 not allowed, 2 allowed).
struct Rights {
    TForm form{nullptr};
    TImageList* icons = new TImageList(&form);
    TImageList* states = new TImageList(&form);
    TTreeView* tv = new TTreeView(&form);
    TTreeNode *group, *leaf, *option;
    Rights() {
        tv->SetParent(&form);
        tv->SetBounds(0, 0, 300, 200);
        tv->SetImages(icons);
        tv->SetStateImages(states);
        group = tv->Items()->AddObject(nullptr, "Kassa", reinterpret_cast<void*>(1));
        group->SetStateIndex(1);
        group->SetImageIndex(0);
        leaf = tv->Items()->AddChild(group, "Retour");
        leaf->SetStateIndex(2);
        option = tv->Items()->AddChild(leaf, "Zonder bon");
        option->SetStateIndex(1);
        tv->Items()->Add(group, "Beheer");
    }
};
}  // namespace

TEST(TreeView, NodesExpandCollapseAndHitTestByGeometry) {
    Rights r;
    EXPECT_EQ(r.tv->Items()->Count(), 4);
    EXPECT_EQ(r.tv->Items()->Item(2), r.option);
    EXPECT_EQ(r.option->Level(), 2);
    EXPECT_EQ(r.tv->VisibleNodes().size(), 2u);
    r.group->Expand(false);
    EXPECT_EQ(r.tv->VisibleNodes().size(), 3u);  // the leaf shows, its option not yet
    int h = r.tv->ItemHeight();
    EXPECT_EQ(h, 16);
    // Row 1 is the leaf at level 1: indent 2 * 19, state image 16, icon 16, label.
    int y = h + 3;
    EXPECT_EQ(r.tv->GetHitTestInfoAt(20, y), THitTests{htOnButton});
    EXPECT_EQ(r.tv->GetHitTestInfoAt(10, y), THitTests{htOnIndent});
    EXPECT_EQ(r.tv->GetHitTestInfoAt(38, y), (THitTests{htOnStateIcon, htOnItem}));
    EXPECT_EQ(r.tv->GetHitTestInfoAt(54, y), (THitTests{htOnIcon, htOnItem}));
    EXPECT_EQ(r.tv->GetHitTestInfoAt(70, y), (THitTests{htOnLabel, htOnItem}));
    EXPECT_EQ(r.tv->GetHitTestInfoAt(250, y), THitTests{htOnRight});
    EXPECT_EQ(r.tv->GetHitTestInfoAt(10, 5 * h), THitTests{htNowhere});
    EXPECT_EQ(r.tv->GetNodeAt(70, y), r.leaf);
    EXPECT_EQ(r.tv->GetNodeAt(10, y), nullptr);
    // Collapsing hides the children; a selection inside moves up to the collapsed node.
    r.tv->SetSelected(r.leaf);
    r.group->Collapse(false);
    EXPECT_EQ(r.tv->Selected(), r.group);
}

TEST(TreeView, SelectionFiresChangingAndChangeAndAClickOnTheStateIconIsFound) {
    TestDriver drv;
    Rights r;
    std::vector<std::string> events;
    r.tv->OnChanging = [&](TObject*, TTreeNode* n, bool& allow) {
        events.push_back("changing " + n->Text().str());
        allow = n != r.option;
    };
    r.tv->OnChange = [&](TObject*, TTreeNode* n) { events.push_back("change " + n->Text().str()); };
    // What a rights window does on a click: find the node whose state icon was hit.
    r.tv->OnClick = [&](TObject*) {
        TPoint p = r.tv->ScreenToClient(Mouse->CursorPos());
        if (r.tv->GetHitTestInfoAt(p.X, p.Y).count(htOnStateIcon)) {
            TTreeNode* n = r.tv->GetNodeAt(p.X, p.Y);
            n->SetStateIndex(n->StateIndex() == 2 ? 1 : 2);
        }
    };
    r.form.Show();
    r.tv->SetSelected(r.group);  // by code: the events fire too
    r.tv->FullExpand();
    drv.click(r.tv, 38 + 19, 2 * r.tv->ItemHeight() + 4);  // the option's check mark
    EXPECT_EQ(r.option->StateIndex(), 2);
    EXPECT_EQ(r.tv->Selected(), r.group);  // refused by OnChanging
    drv.select(r.tv, r.leaf);
    EXPECT_EQ(r.leaf->StateIndex(), 2);  // a click on the label leaves the mark
    EXPECT_EQ(events, (std::vector<std::string>{"changing Kassa", "change Kassa", "changing Zonder bon",
                                                "changing Retour", "change Retour"}));
    drv.pressKey(VK_DOWN);
    EXPECT_EQ(r.tv->Selected(), r.leaf);  // the option refuses again
    drv.pressKey(VK_LEFT);                // collapse the leaf
    EXPECT_FALSE(r.leaf->Expanded());
    drv.pressKey(VK_LEFT);  // then up to the parent
    EXPECT_EQ(r.tv->Selected(), r.group);
    r.group->Delete();
    EXPECT_EQ(r.tv->Selected(), nullptr);
    EXPECT_EQ(r.tv->Items()->Count(), 1);
}

TEST(ProgressBar, PositionStaysInRangeAndStepItWraps) {
    TProgressBar p(nullptr);
    p.SetMax(25);
    p.SetPosition(30);
    EXPECT_EQ(p.Position(), 25);
    p.SetPosition(20);
    p.StepIt();
    EXPECT_EQ(p.Position(), 5);
}

TEST(Edit, CutCopyAndPasteWithTheirKeys) {
    TestDriver drv;
    TForm f(nullptr);
    auto* e = new TEdit(&f);
    e->SetParent(&f);
    e->SetText("");
    e->SetMaxLength(6);
    int changes = 0;
    e->OnChange = [&](TObject*) { ++changes; };
    f.Show();
    drv.type(e, "12345");
    drv.pressKey('A', {ssCtrl});
    drv.pressKey('C', {ssCtrl});
    EXPECT_EQ(Clipboard()->AsText(), "12345");
    drv.pressKey(VK_END);
    int beeps = BeepCount();
    changes = 0;
    drv.pressKey('V', {ssCtrl});  // room for one character only
    EXPECT_EQ(e->Text(), "123451");
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(changes, 1);
    e->SetSelStart(0);
    e->SetSelLength(2);
    drv.pressKey(VK_DELETE, {ssShift});
    EXPECT_EQ(e->Text(), "3451");
    EXPECT_EQ(Clipboard()->AsText(), "12");
    Clipboard()->SetAsText("9\r\n8");
    drv.pressKey(VK_INSERT, {ssShift});
    EXPECT_EQ(e->Text(), "93451");
}
