#pragma once
// Grids of cells: TDrawGrid (the owner paints each cell in OnDrawCell) and TStringGrid (a
// text and an object per cell). Setting Row or Col moves the current cell like a user's
// move does: OnSelectCell may refuse it, the cell scrolls into view, and OnClick follows.
#include <set>
#include <vector>

#include "forms/Controls.h"
#include "forms/ItemStrings.h"
#include "forms/StdCtrls.h"

enum TGridOption {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goDrawFocusSelected,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    goRowSelect,
    goAlwaysShowEditor,
    goThumbTracking
};
using TGridOptions = std::set<TGridOption>;
enum TGridDrawStateItem { gdSelected, gdFocused, gdFixed };
using TGridDrawState = std::set<TGridDrawStateItem>;

using TDrawCellEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State)>;
using TSelectCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TMovedEvent = std::function<void(TObject* Sender, int FromIndex, int ToIndex)>;

class TCustomGrid;

// The edit a grid places over its current cell while the cell is edited.
class TInplaceEdit : public TCustomEdit {
public:
    explicit TInplaceEdit(TComponent* AOwner);
    TCustomGrid* Grid() const;
    // Enter ends the entry: the grid takes the text and the editor goes (unless the grid
    // keeps its editor always shown).
    bool WantsKey(WORD Key, TShiftState Shift) const override;
    void DefaultKeyPress(char Key) override;
    // The grid sees every key first: characters go to its KeyPress, the keys that move
    // between cells (Up, Down, Page Up, Page Down, Escape) to its key-down handling.
    void KeyPress(char& Key) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    // Moving the focus from the editor to a control outside its grid leaves the grid too.
    void DoExit() override;
};

class TCustomGrid : public TCustomControl {
public:
    explicit TCustomGrid(TComponent* AOwner);
    bool TakesFocusOnClick() const override { return true; }
    int ColCount() const { return colCount_; }
    virtual void SetColCount(int v);
    int RowCount() const { return rowCount_; }
    virtual void SetRowCount(int v);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int v);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int v);
    int Col() const { return col_; }
    void SetCol(int v) { focusCell(v, row_); }
    int Row() const { return row_; }
    void SetRow(int v) { focusCell(col_, v); }
    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int v);
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int v);
    int ColWidths(int c) const;
    void SetColWidths(int c, int w);
    int RowHeights(int r) const;
    void SetRowHeights(int r, int h);
    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int v) { gridLineWidth_ = v; }
    const TGridOptions& Options() const { return options_; }
    void SetOptions(TGridOptions v) { options_ = std::move(v); }
    // Whole non-fixed rows and columns that fit in the client area from TopRow and LeftCol
    // (at least 1).
    int VisibleRowCount() const;
    int VisibleColCount() const;
    int TopRow() const { return topRow_; }
    void SetTopRow(int v);
    int LeftCol() const { return leftCol_; }
    void SetLeftCol(int v);

    // Cell editing (F2 opens the editor): ShowEditor places the in-place editor (made by CreateEditor the
    // first time) over the current cell with GetEditText's text, when CanEditShow allows it; HideEditor hands
    // the editor's text to SetEditText and takes the editor away.
    TInplaceEdit* InplaceEditor() const { return editor_.get(); }
    bool EditorMode() const;
    void SetEditorMode(bool v);
    void ShowEditor();
    void HideEditor();

    // Cell geometry in client coordinates (scrolled by TopRow and LeftCol).
    TRect CellRect(int ACol, int ARow) const;
    void MouseToCell(int X, int Y, int& ACol, int& ARow) const;

    TDrawCellEvent OnDrawCell;
    TSelectCellEvent OnSelectCell;
    TMovedEvent OnColumnMoved;

    // A user's drag of a column by its header to another place (needs goColMoving): the
    // column's cells and width move there, then ColumnMoved runs.
    void UserMoveColumn(int FromIndex, int ToIndex);

    // Runs OnDrawCell for every cell that shows (what a renderer does on a redraw).
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void ClickedByUser() override {}
    bool WantsKey(WORD Key, TShiftState Shift) const override;
    void DefaultKeyDown(WORD Key, TShiftState Shift) override;

protected:
    virtual TInplaceEdit* CreateEditor();
    // Editing needs goEditing and no row selection.
    virtual bool CanEditShow();
    // Asked for the cell's edit mask just before the editor takes the cell's text.
    virtual AnsiString GetEditMask(int ACol, int ARow);
    virtual AnsiString GetEditText(int ACol, int ARow);
    virtual void SetEditText(int ACol, int ARow, const AnsiString& Value);
    virtual bool SelectCell(int ACol, int ARow);
    virtual void DrawCell(int ACol, int ARow, TRect Rect, TGridDrawState State);
    // Moves the contents of column FromIndex to ToIndex (the columns between shift over).
    virtual void MoveColumnContents(int FromIndex, int ToIndex);
    // After a user moved a column: fires OnColumnMoved.
    virtual void ColumnMoved(int FromIndex, int ToIndex);
    void focusCell(int ACol, int ARow);

private:
    int colCount_ = 5, rowCount_ = 5, fixedCols_ = 1, fixedRows_ = 1;
    int col_ = 1, row_ = 1;
    int defaultColWidth_ = 64, defaultRowHeight_ = 24, gridLineWidth_ = 1;
    std::vector<int> colWidths_, rowHeights_;
    TGridOptions options_{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    int topRow_ = 1, leftCol_ = 1;
    TWeakRef<TInplaceEdit> editor_;
    int dragCol_ = -1;
};

class TDrawGrid : public TCustomGrid {
public:
    using TCustomGrid::TCustomGrid;
};

class TStringGrid : public TDrawGrid {
public:
    explicit TStringGrid(TComponent* AOwner);
    ~TStringGrid() override;
    AnsiString Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const AnsiString& v);
    TObject* Objects(int ACol, int ARow) const;
    void SetObjects(int ACol, int ARow, TObject* v);
    // The texts of one row or column (changes write through to the cells).
    TStrings* Rows(int ARow);
    TStrings* Cols(int ACol);
    void SetColCount(int v) override;
    void SetRowCount(int v) override;

protected:
    AnsiString GetEditText(int ACol, int ARow) override { return Cells(ACol, ARow); }
    void MoveColumnContents(int FromIndex, int ToIndex) override;
    void SetEditText(int ACol, int ARow, const AnsiString& Value) override { SetCells(ACol, ARow, Value); }
    void DrawCell(int ACol, int ARow, TRect Rect, TGridDrawState State) override;

private:
    class Line;
    struct Cell {
        AnsiString text;
        TObject* object = nullptr;
    };
    void check(int ACol, int ARow) const;
    std::vector<std::vector<Cell>> cells_;  // [row][col]
    std::vector<std::unique_ptr<Line>> lines_;
};
