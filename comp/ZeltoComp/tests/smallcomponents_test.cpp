#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZeltoComp/GradientPanel.h"
#include "ZeltoComp/QGrid.h"
#include "ZeltoComp/SysMenu.h"
#include "ZeltoComp/ZtEventPanel.h"
#include "draw/Bitmap.h"
#include "forms/Forms.h"
#include "forms/Menus.h"
#include "forms/TestDriver.h"

namespace {

// The entries after the seven standard ones, as "flags:text" (commands vary per run).
std::vector<std::string> Extra(TCustomForm* f) {
    std::vector<std::string> out;
    TSystemMenu* m = f->SystemMenu();
    for (int i = 7; i < m->Count(); ++i) {
        const auto& e = m->Items(i);
        out.push_back(std::to_string(e.Flags) + ":" + e.Text.str());
    }
    return out;
}

TMenuItem* AddItem(TPopupMenu* menu, const AnsiString& caption) {
    auto* item = new TMenuItem(menu);
    item->SetCaption(caption);
    menu->Items()->Add(item);
    return item;
}

struct SysMenuForm {
    std::unique_ptr<TForm, TObjectFree> form{new TForm(nullptr)};
    TPopupMenu* popup = new TPopupMenu(form.get());
    TMenuItem* a = AddItem(popup, "A");
    TMenuItem* line = AddItem(popup, "-");
    TMenuItem* b = AddItem(popup, "B");
    TfisSysMenu* sys = new TfisSysMenu(form.get());
    std::vector<std::string> clicks;
    SysMenuForm() {
        b->SetEnabled(false);
        b->SetChecked(true);
        a->OnClick = [this](TObject* s) {
            clicks.push_back("A");
            static_cast<TMenuItem*>(s)->SetCaption("A2");
        };
        b->OnClick = [this](TObject*) { clicks.push_back("B"); };
    }
};

}  // namespace

TEST(FisSysMenu, PopupItemsFollowTheStandardEntriesWithTheirStates) {
    TestDriver driver;
    const LRESULT before = reinterpret_cast<LRESULT>(Application->AppWndProc());
    {
        SysMenuForm f;
        EXPECT_EQ(f.form->SystemMenu()->Count(), 7) << "nothing added before a menu is set";
        f.sys->SetMenu(f.popup);
        EXPECT_EQ(Extra(f.form.get()),
                  (std::vector<std::string>{"2048:", "0:A", "2048:-",
                                            std::to_string(MF_CHECKED | MF_GRAYED) + ":B"}));
        EXPECT_EQ(f.form->SystemMenu()->Items(7).Command, 0xE000u);
        EXPECT_EQ(f.form->SystemMenu()->Items(8).Command, f.a->Command());

        // Choosing an entry runs the item's handler and rebuilds the entries.
        f.form->Perform(WM_SYSCOMMAND, f.a->Command(), 0);
        EXPECT_EQ(f.clicks, std::vector<std::string>{"A"});
        EXPECT_EQ(Extra(f.form.get())[1], "0:A2");
        // Standard commands pass on to the form untouched.
        f.form->Perform(WM_SYSCOMMAND, SC_MOVE, 0);
        EXPECT_EQ(f.clicks.size(), 1u);

        f.sys->SetEnabled(false);
        EXPECT_EQ(f.form->SystemMenu()->Count(), 7);
        f.form->Perform(WM_SYSCOMMAND, f.a->Command(), 0);
        EXPECT_EQ(f.clicks.size(), 1u) << "a switched-off menu runs no handler";
        f.sys->SetEnabled(true);
        EXPECT_EQ(f.form->SystemMenu()->Count(), 11);

        f.popup->Free();
        EXPECT_EQ(f.sys->Menu(), nullptr);
        EXPECT_EQ(f.form->SystemMenu()->Count(), 7) << "freeing the popup removes its entries";
    }
    EXPECT_EQ(reinterpret_cast<LRESULT>(Application->AppWndProc()), before);
}

TEST(FisSysMenu, HiddenItemsSubMenusBreaksAndShortcutTexts) {
    TestDriver driver;
    SysMenuForm f;
    f.a->SetShortCut(ShortCut('A', {ssCtrl, ssShift}));
    f.line->SetVisible(false);
    f.b->SetEnabled(true);
    f.b->SetRadioItem(true);
    f.b->SetBreak(mbBarBreak);
    TMenuItem* sub = AddItem(f.popup, "Meer");
    auto* deep = new TMenuItem(f.popup);
    deep->SetCaption("Diep");
    deep->SetShortCut(VK_F5);
    bool deepClicked = false;
    deep->OnClick = [&](TObject*) { deepClicked = true; };
    sub->Add(deep);
    f.sys->SetMenu(f.popup);
    EXPECT_EQ(
        Extra(f.form.get()),
        (std::vector<std::string>{"2048:", "0:A\tShift+Ctrl+A",
                                  std::to_string(MF_CHECKED | MF_USECHECKBITMAPS | MF_MENUBARBREAK) + ":B",
                                  std::to_string(MF_POPUP) + ":Meer"}));
    EXPECT_EQ(f.form->SystemMenu()->Items(10).SubMenu, sub);
    f.form->Perform(WM_SYSCOMMAND, deep->Command(), 0);
    EXPECT_TRUE(deepClicked) << "items below a sub-menu are found too";
}

TEST(FisSysMenu, ShortcutsWorkWhileTheFormIsActive) {
    TestDriver driver;
    SysMenuForm f;
    auto* edit = new TEdit(f.form.get());
    edit->SetParent(f.form.get());
    f.a->SetShortCut(ShortCut('K', {ssCtrl}));
    f.sys->SetMenu(f.popup);
    f.form->Show();
    edit->SetFocus();
    driver.pressKey('K', {ssCtrl});
    EXPECT_EQ(f.clicks, std::vector<std::string>{"A"});
    EXPECT_EQ(Extra(f.form.get())[1], "0:A2\tCtrl+K") << "entries rebuilt after the shortcut";
    f.sys->SetEnabled(false);
    driver.pressKey('K', {ssCtrl});
    EXPECT_EQ(f.clicks.size(), 1u);
}

TEST(FisSysMenu, OneInstancePerFormAndTheApplicationHookLivesWithTheLastInstance) {
    TestDriver driver;
    WNDPROC original = Application->AppWndProc();
    auto* f1 = new TForm(nullptr);
    auto* f2 = new TForm(nullptr);
    auto* s1 = new TfisSysMenu(f1);
    EXPECT_THROW(
        {
            try {
                new TfisSysMenu(f1);
            } catch (const EComponentError& e) {
                EXPECT_STREQ(e.what(), "Only One Instance Allowed");
                throw;
            }
        },
        EComponentError);
    EXPECT_EQ(TfisSysMenu::AantalSysMenus(), 1) << "the refused instance hooks nothing";
    EXPECT_EQ(TfisSysMenu::FindSysMenu(f1, nullptr), s1);
    new TfisSysMenu(f2);
    EXPECT_EQ(TfisSysMenu::AantalSysMenus(), 2);
    EXPECT_NE(Application->AppWndProc(), original);
    f1->Free();
    EXPECT_NE(Application->AppWndProc(), original);
    f2->Free();
    EXPECT_EQ(TfisSysMenu::AantalSysMenus(), 0);
    EXPECT_EQ(Application->AppWndProc(), original);
}

namespace {
// Red, green, blue of a pixel of a bitmap (opaque pixels: premultiplying changes nothing).
std::array<int, 3> Rgb(const TBitmap& bmp, int x, int y) {
    TPixelView v = bmp.Pixels();
    const uint8_t* p = v.data + y * v.stride + x * 4;
    return {p[2], p[1], p[0]};
}
}  // namespace

TEST(GradientPanel, ShadesTheWholeSurfaceAlongTheAngle) {
    TForm form(nullptr);
    auto* panel = new ZltGradientPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(0, 0, 100, 60);
    EXPECT_EQ(panel->ztColorStart(), clBtnHighlight);
    EXPECT_EQ(panel->ztColorEnd(), clBtnFace);
    EXPECT_EQ(panel->ztAngle(), 0.0f);
    EXPECT_FALSE(panel->ztAngleScalable());
    EXPECT_FALSE(panel->ParentBackground());
    EXPECT_EQ(panel->Alignment(), taCenter);
    EXPECT_EQ(panel->Perform(WM_ERASEBKGND, 0, 0), 1);

    panel->SetColorStart(clWhite);
    panel->SetColorEnd(clBlack);
    panel->SetCaption("tekst");
    const struct {
        float angle;
        int x1, y1, x2, y2;  // a pixel near the start and one near the end
        const char* reason;
    } cases[] = {
        {0, 0, 30, 99, 30, "0 degrees: left white, right black"},
        {90, 50, 0, 50, 59, "90 degrees: top white, bottom black"},
        {180, 99, 30, 0, 30, "180 degrees: right white, left black"},
    };
    for (const auto& c : cases) {
        TBitmap bmp(100, 60);
        panel->SetAngle(c.angle);
        panel->Canvas()->SetDevice(bmp.Canvas()->Device());
        panel->Paint();
        panel->Canvas()->SetDevice(nullptr);
        auto start = Rgb(bmp, c.x1, c.y1), end = Rgb(bmp, c.x2, c.y2), mid = Rgb(bmp, 50, 30);
        EXPECT_GE(start[0], 245) << c.reason;
        EXPECT_LE(end[0], 10) << c.reason;
        EXPECT_NEAR(mid[0], 128, 12) << c.reason << ": half way is grey";
        EXPECT_EQ(mid[0], mid[1]) << c.reason;
        EXPECT_EQ(mid[1], mid[2]) << c.reason;
        // Along the isoline the shade is the same: nothing else is painted (no caption).
        if (c.angle == 90) {
            EXPECT_EQ(Rgb(bmp, 5, 30), Rgb(bmp, 95, 30)) << c.reason;
        }
        if (c.angle == 0) {
            EXPECT_EQ(Rgb(bmp, 50, 2), Rgb(bmp, 50, 57)) << c.reason;
        }
    }
}

TEST(QGrid, DefaultsAndTheEditorComesFromOutside) {
    TestDriver driver;
    TForm form(nullptr);
    auto* grid = new TQGrid(&form);
    grid->SetParent(&form);
    EXPECT_EQ(grid->DefaultRowHeight(), 20);
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->FixedCols(), 0);
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->ColCount(), 1);
    EXPECT_TRUE(grid->Options().count(goColSizing));
    EXPECT_TRUE(grid->Options().count(goColMoving));
    EXPECT_TRUE(grid->Options().count(goVertLine)) << "the grid's own defaults stay";
    EXPECT_FALSE(grid->QSelectieKolom);
    EXPECT_TRUE(grid->QFocusRij);
    EXPECT_TRUE(grid->QExporterenOptie);
    EXPECT_FALSE(grid->OnQVullenGereed);

    grid->SetOptions({goEditing});
    form.Show();
    try {
        grid->ShowEditor();
        ADD_FAILURE() << "an editor without CreateEditorFunc";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Nog geen CreateEditorFunc gezet!");
    }
    TInplaceEdit* made = nullptr;
    grid->CreateEditorFunc = [&] { return made = new TInplaceEdit(grid); };
    grid->ShowEditor();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(grid->InplaceEditor(), made);
    EXPECT_TRUE(grid->EditorMode());
}

TEST(ZtEventPanel, TakesArrowKeysAndCharactersWhenFocused) {
    TestDriver driver;
    TForm form(nullptr);
    auto* other = new TEdit(&form);
    other->SetParent(&form);
    auto* panel = new TZtEventPanel(&form);
    panel->SetParent(&form);
    panel->SetTabStop(true);
    std::vector<WORD> downs, ups;
    std::string chars;
    panel->OnKeyDown = [&](TObject*, WORD& k, TShiftState) { downs.push_back(k); };
    panel->OnKeyUp = [&](TObject*, WORD& k, TShiftState) { ups.push_back(k); };
    panel->OnKeyPress = [&](TObject*, char& k) { chars += k; };
    form.Show();
    panel->SetFocus();
    EXPECT_EQ(panel->Perform(WM_GETDLGCODE, 0, 0), 0x81);
    driver.pressKey(VK_DOWN);
    driver.pressKey(VK_LEFT);
    EXPECT_EQ(downs, (std::vector<WORD>{VK_DOWN, VK_LEFT}));
    EXPECT_EQ(ups, (std::vector<WORD>{VK_DOWN, VK_LEFT}));
    EXPECT_TRUE(panel->Focused()) << "arrows did not move the focus";
    driver.type(panel, "x");
    EXPECT_EQ(chars, "x");

    // A plain panel leaves the arrows to the form's navigation.
    auto* plain = new TPanel(&form);
    plain->SetParent(&form);
    EXPECT_FALSE(plain->WantsKey(VK_DOWN, {}));
}
