#include <gtest/gtest.h>

#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/TestDriver.h"

// The way stored remark texts are read back into a rich edit: lines appended, then runs of
// attributes applied by selecting them.
TEST(RichEdit, RunsOfAttributesBySelectionAndCaretReads) {
    TRichEdit re(nullptr);
    re.SetText("");
    int selectionChanges = 0;
    re.OnSelectionChange = [&](TObject*) { ++selectionChanges; };
    re.DefAttributes()->SetStyle({});
    re.DefAttributes()->SetColor(clBlack);
    re.SelAttributes()->Assign(re.DefAttributes());
    re.Lines()->Add("vet en");
    re.Lines()->Add("blauw");
    EXPECT_EQ(re.Text(), "vet en\r\nblauw\r\n");
    re.SetSelStart(0);
    re.SetSelLength(3);
    re.SelAttributes()->SetStyle({fsBold});
    re.SetSelStart(8);
    re.SetSelLength(5);
    re.SelAttributes()->SetColor(clBlue);
    re.SelAttributes()->SetStyle(re.SelAttributes()->Style() << fsUnderline);
    EXPECT_GT(selectionChanges, 0);
    // Reading back: the caret after character i shows that character's attributes.
    auto at = [&](int i) {
        re.SetSelStart(i);
        return std::make_pair(re.SelAttributes()->Style(), re.SelAttributes()->Color());
    };
    EXPECT_TRUE(at(1).first.Contains(fsBold));
    EXPECT_TRUE(at(3).first.Contains(fsBold));
    EXPECT_FALSE(at(4).first.Contains(fsBold));
    EXPECT_EQ(at(9).second, clBlue);
    EXPECT_TRUE(at(13).first.Contains(fsUnderline));
    EXPECT_EQ(at(14).second, clBlack);
    // Lines added later take the insertion point's attributes, not the formatted run's.
    re.SetSelStart(re.Text().Length());
    re.SelAttributes()->Assign(re.DefAttributes());
    re.Lines()->Add("gewoon");
    EXPECT_EQ(re.CharFormat(16).Color, clBlack);
    EXPECT_EQ(re.CharFormat(12).Color, clBlue);
    re.SetText("nieuw");
    EXPECT_EQ(re.CharFormat(0).Style, TFontStyles{});
}

TEST(ListView, ColumnsItemsSelectionEventsAndHitTest) {
    TestDriver drv;
    TForm f(nullptr);
    auto* lv = new TListView(&f);
    lv->SetParent(&f);
    lv->SetViewStyle(vsReport);
    lv->SetCheckboxes(true);
    lv->Columns()->Add()->SetCaption("Artikel");
    lv->Columns()->Items(0)->SetWidth(100);
    lv->Columns()->Add()->SetCaption("Prijs");
    for (const char* s : {"koffie", "thee", "soep"}) {
        TListItem* it = lv->Items()->Add();
        it->SetCaption(s);
        it->SubItems()->Add("2,50");
    }
    std::vector<std::string> events;
    lv->OnSelectItem = [&](TObject*, TListItem* i, bool sel) {
        events.push_back(i->Caption().str() + (sel ? "+" : "-"));
    };
    TListColumn* clicked = nullptr;
    lv->OnColumnClick = [&](TObject*, TListColumn* c) { clicked = c; };
    lv->SetItemIndex(0);  // by code the events fire too
    f.Show();
    int rowY = lv->HeaderHeight() + lv->RowHeight() + 2;
    EXPECT_EQ(lv->GetItemAt(50, rowY), lv->Items()->Item(1));
    EXPECT_EQ(lv->GetItemAt(150, rowY), nullptr);  // beyond the first column without row select
    drv.click(lv, 50, rowY);
    EXPECT_EQ(lv->ItemIndex(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"koffie+", "koffie-", "thee+"}));
    drv.click(lv, 120, 3);
    EXPECT_EQ(clicked, lv->Columns()->Items(1));
    drv.click(lv, 5, rowY);  // the check box of the row
    EXPECT_TRUE(lv->Items()->Item(1)->Checked());
    lv->Items()->Delete(1);
    EXPECT_EQ(lv->Selected(), nullptr);
    EXPECT_EQ(lv->Items()->Item(1)->Caption(), "soep");
}

TEST(UpDownAndPicker, UserStepsShowInTheAssociateAndCodeFiresNothing) {
    TestDriver drv;
    TForm f(nullptr);
    auto* e = new TEdit(&f);
    e->SetParent(&f);
    auto* ud = new TUpDown(&f);
    ud->SetMax(3);
    ud->SetAssociate(e);
    int changes = 0, clicks = 0;
    e->OnChange = [&](TObject*) { ++changes; };
    ud->OnClick = [&](TObject*, TUDBtnType) { ++clicks; };
    ud->SetPosition(2);
    EXPECT_EQ(e->Text(), "2");
    EXPECT_EQ(clicks, 0);
    f.Show();
    drv.click(ud, 5, 2);  // upper arrow
    drv.click(ud, 5, 2);  // at the maximum
    EXPECT_EQ(ud->Position(), 3);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(changes, 2);
    ud->SetMax(5000);
    ud->SetPosition(1234);
    EXPECT_EQ(e->Text(), "1.234");

    auto* dtp = new TDateTimePicker(&f);
    dtp->SetParent(&f);
    int dchanges = 0;
    dtp->OnChange = [&](TObject*) { ++dchanges; };
    dtp->SetDate(EncodeDate(2026, 12, 17));
    EXPECT_EQ(dchanges, 0);
    EXPECT_EQ(dtp->Text(), "17-12-2026");
    dtp->SetMinDate(EncodeDate(2026, 1, 1));
    EXPECT_FALSE(dtp->UserChange(EncodeDate(2025, 12, 31)));
    EXPECT_TRUE(dtp->UserChange(EncodeDate(2026, 2, 1)));
    EXPECT_EQ(dchanges, 1);
}

TEST(MonthCalendar, KeepsWholeDaysAndRefusesDaysOutOfRange) {
    TForm f(nullptr);
    auto* mc = new TMonthCalendar(&f);
    mc->SetParent(&f);
    int clicks = 0;
    mc->OnClick = [&](TObject*) { ++clicks; };
    mc->SetDate(EncodeDate(2026, 12, 17) + EncodeTime(15, 30, 0, 0));
    EXPECT_EQ(mc->Date().Val, EncodeDate(2026, 12, 17).Val);
    EXPECT_EQ(clicks, 0);
    mc->SetMinDate(EncodeDate(2026, 1, 1));
    mc->SetMaxDate(EncodeDate(2026, 12, 31) + EncodeTime(12, 0, 0, 0));
    EXPECT_FALSE(mc->UserChange(EncodeDate(2025, 12, 31)));
    EXPECT_FALSE(mc->UserChange(EncodeDate(2027, 1, 1)));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(mc->UserChange(EncodeDate(2026, 12, 31) + EncodeTime(23, 0, 0, 0)));
    EXPECT_EQ(mc->Date().Val, EncodeDate(2026, 12, 31).Val);
    EXPECT_EQ(clicks, 1);
    mc->SetEnabled(false);
    EXPECT_FALSE(mc->UserChange(EncodeDate(2026, 6, 1)));
}

TEST(ToolAndSpeedButtons, GroupsStayDownAndClicksFire) {
    TestDriver drv;
    TForm f(nullptr);
    auto* bar = new TToolBar(&f);
    bar->SetParent(&f);
    auto* a = new TToolButton(&f);
    a->SetParent(bar);
    auto* sep = new TToolButton(&f);
    sep->SetStyle(tbsSeparator);
    sep->SetParent(bar);
    auto* b = new TToolButton(&f);
    b->SetParent(bar);
    EXPECT_EQ(b->Left(), 23 + 8);
    EXPECT_EQ(bar->ButtonCount(), 3);
    auto* s1 = new TSpeedButton(&f);
    s1->SetParent(&f);
    s1->SetGroupIndex(1);
    auto* s2 = new TSpeedButton(&f);
    s2->SetParent(&f);
    s2->SetGroupIndex(1);
    int clicks = 0;
    s1->OnClick = s2->OnClick = [&](TObject*) { ++clicks; };
    s1->SetDown(true);
    EXPECT_EQ(clicks, 0);
    f.Show();
    drv.click(s2);
    EXPECT_TRUE(s2->Down());
    EXPECT_FALSE(s1->Down());
    drv.click(s2);  // without AllowAllUp the only button down stays down
    EXPECT_TRUE(s2->Down());
    EXPECT_EQ(clicks, 2);

    auto* ok = new TBitBtn(&f);
    ok->SetParent(&f);
    ok->SetKind(bkOK);
    EXPECT_EQ(ok->Caption(), "OK");
    EXPECT_TRUE(ok->Default());
    EXPECT_EQ(ok->ModalResult(), mrOk);
}

TEST(Menus, ShortcutsReachActionsAndMenuItemsThroughTheKeyPath) {
    TestDriver drv;
    TForm f(nullptr);
    auto* edt = new TEdit(&f);
    edt->SetParent(&f);
    auto* list = new TActionList(&f);
    auto* act = new TAction(&f);
    act->SetActionList(list);
    act->SetCaption("Opslaan");
    act->SetShortCut(ShortCut('S', {ssCtrl}));
    int saved = 0;
    act->OnExecute = [&](TObject*) { ++saved; };
    auto* btn = new TButton(&f);
    btn->SetParent(&f);
    act->Link(btn);
    EXPECT_EQ(btn->Caption(), "Opslaan");
    auto* menu = new TMainMenu(&f);
    f.SetMenu(menu);
    auto* file = new TMenuItem(&f);
    file->SetCaption("Bestand");
    menu->Items()->Add(file);
    auto* quit = new TMenuItem(&f);
    quit->SetCaption("Stoppen");
    quit->SetShortCut(VK_F10);
    int quits = 0;
    quit->OnClick = [&](TObject*) { ++quits; };
    file->Add(quit);
    f.Show();
    drv.type(edt, "a");
    drv.pressKey('S', {ssCtrl});
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(edt->Text(), "a");  // the shortcut took the key: no character reached the edit
    drv.click(btn);
    EXPECT_EQ(saved, 2);
    act->SetEnabled(false);
    EXPECT_FALSE(btn->Enabled());
    drv.pressKey('S', {ssCtrl});
    EXPECT_EQ(saved, 2);
    drv.pressKey(VK_F10);
    EXPECT_EQ(quits, 1);
    quit->SetEnabled(false);
    std::string failure;
    drv.OnFailure = [&](const std::string& w) { failure = w; };
    EXPECT_THROW(drv.click(quit), ELoopAbort);
}

TEST(PopupMenu, RightClickPopsUpTheControlsMenu) {
    TestDriver drv;
    TForm f(nullptr);
    auto* pnl = new TPanel(&f);
    pnl->SetParent(&f);
    auto* pm = new TPopupMenu(&f);
    auto* item = new TMenuItem(&f);
    item->SetCaption("Wissen");
    pm->Items()->Add(item);
    pnl->SetPopupMenu(pm);
    int popups = 0;
    pm->OnPopup = [&](TObject*) { ++popups; };
    f.Show();
    drv.rightClick(pnl, 10, 10);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(pm->PopupComponent(), pnl);
    EXPECT_EQ(pm->PopupPoint(), pnl->ClientToScreen(Point(10, 10)));
    delete pm;
    EXPECT_EQ(pnl->PopupMenu(), nullptr);
}
