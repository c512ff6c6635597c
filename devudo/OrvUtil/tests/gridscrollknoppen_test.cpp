#include "OrvUtil/GridScrollKnoppen.h"

#include <gtest/gtest.h>

#include "forms/Menus.h"
#include "gridview_test_helper.h"

namespace {

// Buttons beside a grid on a shown form.
struct Knoppen {
    explicit Knoppen(TForm* form) {
        int x = 0;
        for (TSpeedButton** b : {&home, &end, &pageUp, &pageDown, &up, &down, &first, &last, &pageLeft,
                                 &pageRight, &left, &right, &prop}) {
            *b = new TSpeedButton(form);
            (*b)->SetParent(form);
            (*b)->SetBounds(x, 350, 20, 20);
            x += 22;
        }
    }
    void Koppel(GridScrollKnoppen& k) {
        k.SetHomeEnd(home, end);
        k.SetPageUpDown(pageUp, pageDown);
        k.SetRijUpDown(up, down);
        k.SetFirstLastCol(first, last);
        k.SetPageLeftRight(pageLeft, pageRight);
        k.SetLeftRight(left, right);
        k.SetProperty(prop);
    }
    TSpeedButton *home, *end, *pageUp, *pageDown, *up, *down, *first, *last, *pageLeft, *pageRight, *left,
        *right, *prop;
};

class DrawGridScroll : public ::testing::Test {
protected:
    void SetUp() override {
        form->SetBounds(0, 0, 800, 400);
        grid = new TDrawGrid(form.get());
        grid->SetParent(form.get());
        grid->SetRowCount(101);
        grid->SetColCount(31);
        // Ten whole data rows and five whole data columns in view.
        int h = 50, w = 50;
        grid->SetBounds(0, 0, w, h);
        while (grid->VisibleRowCount() < 10) grid->SetHeight(++h);
        while (grid->VisibleColCount() < 5) grid->SetWidth(++w);
        ASSERT_EQ(grid->VisibleRowCount(), 10);
        ASSERT_EQ(grid->VisibleColCount(), 5);
        knoppen = std::make_unique<Knoppen>(form.get());
        scroll = std::make_unique<GridScrollKnoppen>(grid);
        knoppen->Koppel(*scroll);
        form->Show();
    }
    TestDriver driver;
    std::unique_ptr<TForm, TObjectFree> form{new TForm(nullptr)};
    TDrawGrid* grid = nullptr;
    std::unique_ptr<Knoppen> knoppen;
    std::unique_ptr<GridScrollKnoppen> scroll;
};

TEST_F(DrawGridScroll, RowArithmetic) {
    struct Stap {
        const char* why;
        TSpeedButton* Knoppen::*knop;
        int row;
    } stappen[] = {
        {"page down from the first data row", &Knoppen::pageDown, 10},
        {"page down again keeps one row of the old page", &Knoppen::pageDown, 19},
        {"row down", &Knoppen::down, 20},
        {"row up", &Knoppen::up, 19},
        {"last row", &Knoppen::end, 100},
        {"row down on the last row does nothing", &Knoppen::down, 100},
        {"page down on the last row does nothing", &Knoppen::pageDown, 100},
        {"page up", &Knoppen::pageUp, 91},
        {"first row", &Knoppen::home, 1},
        {"row up on the first data row does nothing", &Knoppen::up, 1},
        {"page up on the first data row does nothing", &Knoppen::pageUp, 1},
    };
    for (const auto& s : stappen) {
        driver.click((*knoppen).*s.knop);
        EXPECT_EQ(grid->Row(), s.row) << s.why;
        EXPECT_GE(grid->Row(), grid->TopRow()) << s.why << ": in view";
        EXPECT_LT(grid->Row(), grid->TopRow() + grid->VisibleRowCount()) << s.why << ": in view";
    }
    grid->SetRow(5);
    driver.click(knoppen->pageUp);
    EXPECT_EQ(grid->Row(), 1) << "page up from row 5 stops at the first data row";
    grid->SetRow(95);
    driver.click(knoppen->pageDown);
    EXPECT_EQ(grid->Row(), 100) << "near the end it stops at the last row";
}

TEST_F(DrawGridScroll, ColumnArithmeticKeepsTheRow) {
    grid->SetRow(7);
    struct Stap {
        TSpeedButton* Knoppen::*knop;
        int col;
    } stappen[] = {{&Knoppen::pageRight, 5}, {&Knoppen::right, 6},  {&Knoppen::left, 5},
                   {&Knoppen::last, 30},     {&Knoppen::right, 30}, {&Knoppen::pageLeft, 26},
                   {&Knoppen::first, 1},     {&Knoppen::left, 1},   {&Knoppen::pageLeft, 1}};
    for (const auto& s : stappen) {
        driver.click((*knoppen).*s.knop);
        EXPECT_EQ(grid->Col(), s.col);
        EXPECT_EQ(grid->Row(), 7);
        EXPECT_GE(grid->Col(), grid->LeftCol());
        EXPECT_LT(grid->Col(), grid->LeftCol() + grid->VisibleColCount());
    }
}

TEST_F(DrawGridScroll, PropertiesButtonOpensThePopupMenuAtTheButton) {
    driver.click(knoppen->prop);  // no menu: nothing
    auto* menu = new TPopupMenu(form.get());
    int popups = 0;
    menu->OnPopup = [&](TObject*) { ++popups; };
    grid->SetPopupMenu(menu);
    driver.click(knoppen->prop);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(menu->PopupPoint(), knoppen->prop->ClientToScreen(TPoint{0, 0}));
}

TEST(GridScrollKnoppenZonderGrid, EveryButtonDoesNothing) {
    TestDriver driver;
    std::unique_ptr<TForm, TObjectFree> form{new TForm(nullptr)};
    form->SetBounds(0, 0, 400, 400);
    Knoppen knoppen(form.get());
    GridScrollKnoppen scroll(nullptr);
    knoppen.Koppel(scroll);
    form->Show();
    for (TSpeedButton* b :
         {knoppen.home, knoppen.end, knoppen.pageDown, knoppen.down, knoppen.right, knoppen.prop})
        driver.click(b);
}

const char* const kLijst =
    "[VOLGORDE KOLOMMEN]\r\nnr=1\r\nnaam=1\r\n"
    "[nr]\r\ntype=long\r\ngroep=1\r\n"
    "[naam]\r\ntype=cstring\r\ngroep=2\r\n";

TEST(GridScrollGridView, WaitsForFirstDataAndRespectsEditMode) {
    GridViewFixture f;
    f.Layout(kLijst);
    Knoppen knoppen(f.form.get());
    GridScrollKnoppen scroll(f.grid);
    knoppen.Koppel(scroll);
    f.form->Show();
    f.grid->ResetGrid();
    int startRow = f.grid->Row();
    f.driver.click(knoppen.end);
    f.driver.click(knoppen.pageDown);
    EXPECT_EQ(f.grid->Row(), startRow) << "no data yet: buttons ignored";

    f.grid->Execute(
        [](TGridView* g) {
            for (int i = 1; i <= 30; ++i) {
                g->FillNewCol("nr", &i);
                g->FillNewCol("naam", "x");
                g->EndGroup(0, true);
            }
            return 0;
        },
        true, false);
    ASSERT_TRUE(f.grid->HeeftData());
    f.grid->SetCol(1);
    f.driver.click(knoppen.end);
    EXPECT_EQ(f.grid->Row(), 30);
    EXPECT_EQ(f.grid->Col(), 0) << "a row move on a list grid goes to column 0";

    std::vector<bool> wissels;
    f.grid->OnEditModeChanged = [&](TObject*, bool aan) { wissels.push_back(aan); };
    TStringList bewerkbaar;
    bewerkbaar.Add("nr");
    bewerkbaar.Add("naam");
    f.grid->SetKolomEditLijst(&bewerkbaar);
    ASSERT_TRUE(f.grid->SetEditMode(true, false));
    wissels.clear();
    f.driver.click(knoppen.up);
    EXPECT_EQ(f.grid->Row(), 29);
    EXPECT_EQ(wissels, (std::vector<bool>{false, true})) << "out of edit mode for the move and back";
    EXPECT_TRUE(f.grid->Options().count(goEditing));
    wissels.clear();
    f.driver.click(knoppen.right);
    EXPECT_EQ(f.grid->Col(), 1);
    EXPECT_EQ(f.grid->Row(), 29);
    EXPECT_TRUE(wissels.empty()) << "a column move leaves the edit mode alone";
}

}  // namespace
