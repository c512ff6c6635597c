#include "ScreenFixture.h"
#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "forms/Menus.h"
#include "screen/Painters.h"

TEST_F(ScreenTest, AComboBoxDropsItsListOnAClickAndAClickOnAnItemChoosesIt) {
    TForm f(nullptr);
    f.SetBounds(100, 100, 300, 250);
    auto* cb = new TComboBox(&f);
    cb->SetParent(&f);
    cb->SetBounds(10, 10, 150, 24);
    cb->SetStyle(csDropDownList);
    for (const char* s : {"Contant", "Pin", "Bon"}) cb->Items()->Add(s);
    int selects = 0;
    cb->OnSelect = [&](TObject*) { ++selects; };
    f.Show();
    settle();
    click(cb);
    ASSERT_TRUE(cb->DroppedDown());
    // The list lies below the box; the second row is "Pin".
    TRect list = screen::DropDownRect(cb);
    int rowH = (list.Height() - 2) / 3;
    TPoint at = f.ScreenToClient(cb->ClientToScreen(TPoint{20, list.Top + 1 + rowH + rowH / 2}));
    mouseButton(&f, at, true);
    mouseButton(&f, at, false);
    settle();
    EXPECT_EQ(cb->ItemIndex(), 1);
    EXPECT_EQ(selects, 1);
    EXPECT_FALSE(cb->DroppedDown());
}

TEST_F(ScreenTest, ARightClickShowsThePopUpMenuAndAClickOnAnItemRunsIt) {
    TForm f(nullptr);
    f.SetBounds(100, 100, 300, 250);
    auto* pm = new TPopupMenu(&f);
    auto* item = new TMenuItem(&f);
    item->SetCaption("Verwijderen");
    pm->Items()->Add(item);
    int runs = 0;
    item->OnClick = [&](TObject*) { ++runs; };
    auto* pnl = new TPanel(&f);
    pnl->SetParent(&f);
    pnl->SetBounds(10, 10, 200, 150);
    pnl->SetPopupMenu(pm);
    f.Show();
    settle();
    SDL_Event e{};
    e.button.windowID = scr->WindowIdOf(&f);
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.clicks = 1;
    TPoint w = scr->WindowPointOf(&f, TPoint{50, 50});
    e.button.x = w.X;
    e.button.y = w.Y;
    e.type = SDL_MOUSEBUTTONDOWN;
    push(e);
    e.type = SDL_MOUSEBUTTONUP;
    push(e);
    settle();
    EXPECT_EQ(runs, 0);
    // The menu opens at the pointer: its first item lies just below and right of it.
    TPoint on = scr->WindowPointOf(&f, TPoint{60, 50 + screen::PopupItemHeight() / 2 + 1});
    TPoint client = f.ScreenToClient(TPoint{on.X, on.Y});
    mouseButton(&f, client, true);
    mouseButton(&f, client, false);
    settle();
    EXPECT_EQ(runs, 1);
    // The menu is closed: the same click now reaches the panel.
    int panelClicks = 0;
    pnl->OnClick = [&](TObject*) { ++panelClicks; };
    mouseButton(&f, client, true);
    mouseButton(&f, client, false);
    settle();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(panelClicks, 1);
}

TEST_F(ScreenTest, AMaximizedFormFillsTheScreenAndAClickOnACalendarDayChoosesIt) {
    TForm f(nullptr);
    f.SetBorderStyle(bsNone);
    f.SetWindowState(wsMaximized);
    auto* cal = new TMonthCalendar(&f);
    cal->SetParent(&f);
    cal->SetBounds(10, 10, 280, 200);
    cal->SetDate(EncodeDate(2026, 12, 18));
    f.Show();
    settle();
    EXPECT_EQ(f.BoundsRect(), (TRect{0, 0, Screen->Width(), Screen->Height()}));
    // Day cells: Monday first; 1 December 2026 is a Tuesday, so the first row starts on 30 November.
    TDateTime d;
    int cellW = cal->Width() / 7;
    int top = 0;
    for (int y = 0; y < cal->Height(); ++y)
        if (screen::CalendarDateAt(cal, TPoint{cellW / 2, y}, d)) {
            top = y;
            break;
        }
    ASSERT_TRUE(screen::CalendarDateAt(cal, TPoint{cellW / 2, top}, d));
    EXPECT_EQ(d.Val, EncodeDate(2026, 11, 30).Val);
    click(cal);  // the middle of the calendar
    TPoint mid{cal->Width() / 2, cal->Height() / 2};
    ASSERT_TRUE(screen::CalendarDateAt(cal, mid, d));
    EXPECT_EQ(cal->Date().Val, d.Val);
}

TEST_F(ScreenTest, APopUpMenuFreedWhileItIsOpenClosesAndTheNextClickGoesThrough) {
    TForm f(nullptr);
    f.SetBounds(100, 100, 300, 250);
    auto* pm = new TPopupMenu(&f);
    auto* item = new TMenuItem(pm);
    item->SetCaption("Kopieren");
    pm->Items()->Add(item);
    auto* pnl = new TPanel(&f);
    pnl->SetParent(&f);
    pnl->SetBounds(10, 10, 200, 150);
    int panelClicks = 0;
    pnl->OnClick = [&](TObject*) { ++panelClicks; };
    f.Show();
    settle();
    pm->Popup(f.Left() + 60, f.Top() + 60);
    settle();
    pm->Free();
    TPoint client = f.ScreenToClient(TPoint{f.Left() + 70, f.Top() + 65});
    mouseButton(&f, client, true);
    mouseButton(&f, client, false);
    settle();
    EXPECT_EQ(panelClicks, 1);
}

TEST_F(ScreenTest, AClickOnATabOfATabControlChoosesIt) {
    TForm f(nullptr);
    f.SetBounds(100, 100, 300, 250);
    auto* tc = new TTabControl(&f);
    tc->SetParent(&f);
    tc->SetBounds(10, 10, 250, 150);
    for (const char* s : {"Kassa", "Keuken", "Bar"}) tc->Tabs()->Add(s);
    int changes = 0;
    tc->OnChange = [&](TObject*) { ++changes; };
    f.Show();
    settle();
    ASSERT_EQ(tc->TabIndex(), 0);
    // Find the third tab along the tab row.
    int x = 0;
    while (x < tc->Width() && screen::TabControlTabAt(tc, TPoint{x, 8}) != 2) ++x;
    ASSERT_LT(x, tc->Width());
    TPoint at = f.ScreenToClient(tc->ClientToScreen(TPoint{x + 3, 8}));
    mouseButton(&f, at, true);
    mouseButton(&f, at, false);
    settle();
    EXPECT_EQ(tc->TabIndex(), 2);
    EXPECT_EQ(changes, 1);
}
