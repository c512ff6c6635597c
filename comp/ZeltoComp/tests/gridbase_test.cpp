#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZeltoComp/GridBase.h"
#include "forms/Forms.h"
#include "forms/TestDriver.h"
#include "rtl/SysUtils.h"

namespace {
struct Base {
    TestDriver driver;
    std::unique_ptr<TForm, TObjectFree> form{new TForm(nullptr)};
    TGridBase* grid = new TGridBase(form.get());
    Base(int rows = 5, int cols = 3) {
        grid->SetParent(form.get());
        grid->SetRowCount(rows);
        grid->SetColCount(cols);
        for (int r = 1; r < rows; ++r) grid->SetCells(1, r, "r" + IntToStr(r));
    }
    std::vector<std::string> col1() const {
        std::vector<std::string> out;
        for (int r = 0; r < grid->RowCount(); ++r) out.push_back(grid->Cells(1, r).str());
        return out;
    }
};

struct Counted : TObject {
    explicit Counted(int* n) : n_(n) {}
    ~Counted() override { ++*n_; }
    int* n_;
};
}  // namespace

TEST(GridBase, PositionsAndTheRowAfterTheLast) {
    Base b;
    EXPECT_TRUE(b.grid->RowIsInGrid(5)) << "RowInsert there appends";
    EXPECT_FALSE(b.grid->RowIsInGrid(6));
    EXPECT_FALSE(b.grid->RowIsValid(0));
    EXPECT_TRUE(b.grid->RowIsFirst(1));
    EXPECT_TRUE(b.grid->RowIsLast(4));
    EXPECT_FALSE(b.grid->ObjectSet(nullptr, 3, 1)) << "outside the grid";
    EXPECT_FALSE(b.grid->CellClear(0, 9));
    EXPECT_FALSE(b.grid->RowDelete(5)) << "no row stands after the last";
}

TEST(GridBase, RowOperationsKeepTheCursorOnItsRow) {
    Base b;
    b.grid->SetRow(2);
    b.grid->RowInsert(5);
    EXPECT_EQ(b.col1(), (std::vector<std::string>{"", "r1", "r2", "r3", "r4", ""}))
        << "insert at the end appends";
    EXPECT_EQ(b.grid->Row(), 2);
    b.grid->RowInsert(1);
    EXPECT_EQ(b.col1(), (std::vector<std::string>{"", "", "r1", "r2", "r3", "r4", ""}));
    EXPECT_EQ(b.grid->Row(), 3) << "the cursor moves down with its row";
    EXPECT_EQ(b.grid->Cells(1, b.grid->Row()), "r2");

    b.grid->RowMoveUp(3);
    EXPECT_EQ(b.grid->Cells(1, 2), "r2");
    EXPECT_EQ(b.grid->Row(), 2) << "the moved row stays current";
    b.grid->RowMoveDown(1);
    EXPECT_EQ(b.grid->Cells(1, 1), "r2");
    EXPECT_EQ(b.grid->Row(), 1) << "the row above the cursor went down: the cursor rose with its row";
    b.grid->SetRow(6);
    b.grid->RowMoveDown(6);
    EXPECT_EQ(b.grid->RowCount(), 8) << "the last row moves down into a new row";
    EXPECT_EQ(b.grid->Row(), 7);

    b.grid->SetRow(4);
    EXPECT_TRUE(b.grid->RowDelete(2));
    EXPECT_EQ(b.grid->Row(), 3) << "a row above the cursor went: the cursor follows its row up";
    EXPECT_EQ(b.grid->RowDeleteEmpty(1, true), 2) << "the trailing empty rows";
    EXPECT_EQ(b.col1(), (std::vector<std::string>{"", "r2", "r1", "r3", "r4"}));
    b.grid->RowAdd(3);
    EXPECT_EQ(b.col1(), (std::vector<std::string>{"", "r2", "r1", "r3", "", "r4"})) << "added after row 3";
    b.grid->SetRow(5);
    b.grid->RowAdd(5);
    EXPECT_EQ(b.grid->Row(), 6) << "a cursor on the last row moves onto the appended one";
}

TEST(GridBase, DeletingEveryRowKeepsTheFixedRowAndOneEmptyRow) {
    Base b;
    EXPECT_TRUE(b.grid->RowDeleteAll(false));
    EXPECT_EQ(b.grid->FixedRows(), 1);
    EXPECT_EQ(b.grid->RowCount(), 2);
    EXPECT_TRUE(b.grid->RowIsEmpty(1));
    EXPECT_EQ(b.grid->Row(), 1);
}

TEST(GridBase, AttachedObjectsResistClearingAndObjectDeleteFreesThem) {
    Base b;
    int freed = 0;
    auto* obj = new Counted(&freed);
    ASSERT_TRUE(b.grid->ObjectSet(obj, 1, 2));
    EXPECT_EQ(b.grid->ObjectGet(1, 2), obj);
    EXPECT_FALSE(b.grid->CellClear(1, 2));
    EXPECT_EQ(b.grid->Cells(1, 2), "r2") << "the text stays";
    EXPECT_FALSE(b.grid->RowDelete(2));
    EXPECT_EQ(b.grid->RowCount(), 5);
    EXPECT_FALSE(b.grid->Clear(false));

    ASSERT_TRUE(b.grid->CellPropertiesSet(2, 3, clRed, clBlue, {fsBold}));
    TColor c = 0, fc = 0;
    TFontStyles st;
    ASSERT_TRUE(b.grid->CellPropertiesGet(2, 3, c, fc, st));
    EXPECT_EQ(c, clRed);
    EXPECT_TRUE(b.grid->ObjectIsEmpty(2, 3)) << "properties alone do not hold a cell";
    EXPECT_FALSE(b.grid->CellPropertiesGet(2, 3, c, fc, st));

    b.grid->ObjectDelete(1, 2);
    EXPECT_EQ(freed, 1) << "the attached object's destructor ran";
    EXPECT_EQ(b.grid->ObjectGet(1, 2), nullptr);
    EXPECT_TRUE(b.grid->RowDelete(2));
}

TEST(GridBase, AccentedRowsAreDarkerAndColoursFollowTheirOrder) {
    Base b;
    b.grid->Accenten = {0, 1, 2};
    const struct {
        TColor color;
        int row;
        TColor expected;
        const char* reason;
    } rows[] = {
        {clWhite, 1, clWhite, "even accent: unchanged"},
        {clWhite, 2, 0xEBEBEB, "odd accent: 20 off each component"},
        {0x0A1E64, 2, 0x000A50, "components below 20 become 0"},
        {clBtnFace, 2, 0xDCDCDC, "a system colour is resolved first"},
        {clWhite, 0, clWhite, "fixed rows are never darkened"},
        {clWhite, 4, clWhite, "no accent entry"},
    };
    for (const auto& r : rows) EXPECT_EQ(b.grid->GetRijKleur(r.color, r.row), r.expected) << r.reason;

    auto* other = new TEdit(b.form.get());
    other->SetParent(b.form.get());
    b.form->Show();
    other->SetFocus();
    b.grid->SetCol(1);
    b.grid->SetRow(1);
    TGridBase::CellLook look;
    ASSERT_TRUE(b.grid->CellColors(0, 2, look));
    EXPECT_EQ(look.Brush, clBtnFace) << "fixed";
    EXPECT_EQ(look.FontColor, clBlack);
    ASSERT_TRUE(b.grid->CellColors(1, 1, look));
    EXPECT_EQ(look.Brush, clInactiveCaption) << "current cell of an unfocused grid";
    b.grid->SetFocus();
    ASSERT_TRUE(b.grid->CellColors(1, 1, look));
    EXPECT_EQ(look.Brush, clHighlight);
    EXPECT_FALSE(b.grid->CellColors(2, 2, look)) << "no tables: the default fill stays";

    TGridBase::ColumnColorType kleuren[3] = {{0, 0, 0}, {0, 0, 0}, {1, clRed, clWhite}};
    b.grid->ColorSet(kleuren);
    ASSERT_TRUE(b.grid->CellColors(2, 2, look));
    EXPECT_EQ(look.Brush, static_cast<TColor>(0xEBEBEB)) << "the column colour, darkened on an odd row";
    EXPECT_EQ(look.FontColor, clRed);
    std::vector<TConditionalColor> cond(3);
    cond[2] = {[](const AnsiString& t) { return t == "r3"; }, clGreen, clYellow};
    b.grid->ConditionalColors = &cond;
    b.grid->SetCells(2, 3, "r3");
    ASSERT_TRUE(b.grid->CellColors(2, 3, look));
    EXPECT_EQ(look.Brush, clYellow);
    b.grid->CellPropertiesSet(2, 3, clAqua, clMaroon, {});
    ASSERT_TRUE(b.grid->CellColors(2, 3, look));
    EXPECT_EQ(look.Brush, clAqua) << "the cell's own colours come before the column's";
}

TEST(GridBase, TheNumericEditorOpensWithEnterOrAClickAndChecksItsKeys) {
    Base b;
    b.grid->SetOptions({goEditing});
    b.grid->SetCells(1, 1, "0");
    b.form->Show();
    b.grid->SetFocus();
    b.grid->SetCol(1);
    b.grid->SetRow(1);
    b.driver.pressKey(VK_RETURN);
    ASSERT_TRUE(b.grid->EditorMode());
    TInplaceEditGetal* e = b.grid->EditorGetal();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Text(), "") << "a zero opens empty";
    EXPECT_EQ(e->Color(), static_cast<TColor>(0xCCFFFF));
    b.driver.type(e, "12a-3");
    EXPECT_EQ(e->Text(), "-123") << "letters refused, minus toggles the sign";
    EXPECT_TRUE(b.grid->EditorMode());
    b.driver.type(e, "4");
    EXPECT_FALSE(b.grid->EditorMode()) << "the fourth digit ends the entry";
    EXPECT_EQ(b.grid->Cells(1, 1), "-1234");

    b.grid->SetRow(2);
    b.driver.click(b.grid, b.grid->CellRect(2, 2).Left + 3, b.grid->CellRect(2, 2).Top + 3);
    ASSERT_TRUE(b.grid->EditorMode()) << "a click opens the editor";
    e = b.grid->EditorGetal();
    e->Mode = TInplaceEditGetal::DOUBLE;
    e->SetText("");
    b.driver.type(e, ",5,");
    EXPECT_EQ(e->Text(), "0,5") << "a separator at the start gets a 0; a second one is dropped";
    b.driver.type(e, "67");
    EXPECT_EQ(e->Text(), "0,56") << "two decimals";
    e->Mode = TInplaceEditGetal::STRING;
    e->Digits = 5;
    b.driver.type(e, "xyz");
    EXPECT_EQ(e->Text(), "0,56x");
}
