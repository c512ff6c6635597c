#include "forms/Grids.h"

#include "forms/Forms.h"

#include <algorithm>

TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 320, 120);
    colWidths_.assign(static_cast<size_t>(colCount_), defaultColWidth_);
    rowHeights_.assign(static_cast<size_t>(rowCount_), defaultRowHeight_);
}

void TCustomGrid::SetColCount(int v) {
    v = std::max(v, 1);
    colCount_ = v;
    colWidths_.resize(static_cast<size_t>(v), defaultColWidth_);
    fixedCols_ = std::min(fixedCols_, v - 1);
    if (col_ >= v) col_ = v - 1;
    leftCol_ = std::clamp(leftCol_, fixedCols_, v - 1);
}

void TCustomGrid::SetRowCount(int v) {
    v = std::max(v, 1);
    rowCount_ = v;
    rowHeights_.resize(static_cast<size_t>(v), defaultRowHeight_);
    fixedRows_ = std::min(fixedRows_, v - 1);
    if (row_ >= v) row_ = v - 1;
    topRow_ = std::clamp(topRow_, fixedRows_, v - 1);
}

void TCustomGrid::SetFixedCols(int v) {
    if (v < 0 || v >= colCount_) throw EInvalidOperation("Fixed column count must be less than column count");
    fixedCols_ = v;
    col_ = std::max(col_, v);
    leftCol_ = std::max(leftCol_, v);
}

void TCustomGrid::SetFixedRows(int v) {
    if (v < 0 || v >= rowCount_) throw EInvalidOperation("Fixed row count must be less than row count");
    fixedRows_ = v;
    row_ = std::max(row_, v);
    topRow_ = std::max(topRow_, v);
}

void TCustomGrid::SetDefaultColWidth(int v) {
    defaultColWidth_ = v;
    colWidths_.assign(static_cast<size_t>(colCount_), v);
}

void TCustomGrid::SetDefaultRowHeight(int v) {
    defaultRowHeight_ = v;
    rowHeights_.assign(static_cast<size_t>(rowCount_), v);
}

int TCustomGrid::ColWidths(int c) const {
    if (c < 0 || c >= colCount_) throw EInvalidOperation("Grid index out of range");
    return colWidths_[static_cast<size_t>(c)];
}

void TCustomGrid::SetColWidths(int c, int w) {
    if (c < 0 || c >= colCount_) throw EInvalidOperation("Grid index out of range");
    colWidths_[static_cast<size_t>(c)] = w;
}

int TCustomGrid::RowHeights(int r) const {
    if (r < 0 || r >= rowCount_) throw EInvalidOperation("Grid index out of range");
    return rowHeights_[static_cast<size_t>(r)];
}

void TCustomGrid::SetRowHeights(int r, int h) {
    if (r < 0 || r >= rowCount_) throw EInvalidOperation("Grid index out of range");
    rowHeights_[static_cast<size_t>(r)] = h;
}

void TCustomGrid::SetTopRow(int v) {
    topRow_ = std::clamp(v, fixedRows_, rowCount_ - 1);
}
void TCustomGrid::SetLeftCol(int v) {
    leftCol_ = std::clamp(v, fixedCols_, colCount_ - 1);
}

TRect TCustomGrid::CellRect(int ACol, int ARow) const {
    // Fixed cells stay put; the others scroll from LeftCol and TopRow.
    auto offset = [&](int index, int fixed, int first, const std::vector<int>& sizes) {
        int pos = 0;
        for (int i = 0; i < std::min(index, fixed); ++i)
            pos += sizes[static_cast<size_t>(i)] + gridLineWidth_;
        if (index < fixed) return pos;
        if (index < first) return -1;
        for (int i = first; i < index; ++i) pos += sizes[static_cast<size_t>(i)] + gridLineWidth_;
        return pos;
    };
    if (ACol < 0 || ACol >= colCount_ || ARow < 0 || ARow >= rowCount_) return TRect{};
    int x = offset(ACol, fixedCols_, leftCol_, colWidths_);
    int y = offset(ARow, fixedRows_, topRow_, rowHeights_);
    if (x < 0 || y < 0) return TRect{};
    return TRect{x, y, x + colWidths_[static_cast<size_t>(ACol)], y + rowHeights_[static_cast<size_t>(ARow)]};
}

void TCustomGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const {
    ACol = ARow = -1;
    for (int c = 0; c < colCount_; ++c) {
        TRect r = CellRect(c, fixedRows_ < rowCount_ ? std::max(topRow_, fixedRows_) : 0);
        if (r.Width() > 0 && X >= r.Left && X < r.Right + gridLineWidth_) {
            ACol = c;
            break;
        }
    }
    for (int rw = 0; rw < rowCount_; ++rw) {
        TRect r =
            CellRect(std::max(leftCol_, fixedCols_) < colCount_ ? std::max(leftCol_, fixedCols_) : 0, rw);
        if (r.Height() > 0 && Y >= r.Top && Y < r.Bottom + gridLineWidth_) {
            ARow = rw;
            break;
        }
    }
}

TInplaceEdit::TInplaceEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
    SetVisible(false);
}

TCustomGrid* TInplaceEdit::Grid() const {
    return dynamic_cast<TCustomGrid*>(Owner());
}

bool TInplaceEdit::WantsKey(WORD Key, TShiftState Shift) const {
    return Key == VK_RETURN || TCustomEdit::WantsKey(Key, Shift);
}

void TInplaceEdit::DefaultKeyPress(char Key) {
    TCustomGrid* grid = Grid();
    if (Key == '\r' && grid) {
        if (grid->Options().count(goAlwaysShowEditor))
            SelectAll();
        else
            grid->HideEditor();
        return;
    }
    TCustomEdit::DefaultKeyPress(Key);
}

void TInplaceEdit::KeyPress(char& Key) {
    if (TCustomGrid* grid = Grid()) grid->KeyPress(Key);
    if (Key != 0) TCustomEdit::KeyPress(Key);
}

void TInplaceEdit::KeyDown(WORD& Key, TShiftState Shift) {
    TCustomGrid* grid = Grid();
    if (grid && (Key == VK_UP || Key == VK_DOWN || Key == VK_PRIOR || Key == VK_NEXT || Key == VK_ESCAPE)) {
        TWeakRef<TCustomGrid> g = grid;
        grid->KeyDown(Key, Shift);
        if (Key != 0 && g) g->DefaultKeyDown(Key, Shift);
        Key = 0;
        return;
    }
    TCustomEdit::KeyDown(Key, Shift);
}

void TInplaceEdit::KeyUp(WORD& Key, TShiftState Shift) {
    if (TCustomGrid* grid = Grid()) grid->KeyUp(Key, Shift);
    if (Key != 0) TCustomEdit::KeyUp(Key, Shift);
}

void TInplaceEdit::DoExit() {
    TCustomEdit::DoExit();
    TCustomGrid* grid = Grid();
    TCustomForm* form = GetParentForm(this);
    TWinControl* now = form ? form->ActiveControl() : nullptr;
    if (grid && now != grid && !(now && grid->ContainsControl(now))) grid->DoExit();
}

int TCustomGrid::VisibleRowCount() const {
    int used = 0, n = 0;
    for (int r = 0; r < fixedRows_; ++r) used += rowHeights_[static_cast<size_t>(r)] + gridLineWidth_;
    for (int r = topRow_; r < rowCount_; ++r) {
        used += rowHeights_[static_cast<size_t>(r)] + gridLineWidth_;
        if (used > ClientHeight()) break;
        ++n;
    }
    return std::max(n, 1);
}

int TCustomGrid::VisibleColCount() const {
    int used = 0, n = 0;
    for (int c = 0; c < fixedCols_; ++c) used += colWidths_[static_cast<size_t>(c)] + gridLineWidth_;
    for (int c = leftCol_; c < colCount_; ++c) {
        used += colWidths_[static_cast<size_t>(c)] + gridLineWidth_;
        if (used > ClientWidth()) break;
        ++n;
    }
    return std::max(n, 1);
}

TInplaceEdit* TCustomGrid::CreateEditor() {
    return new TInplaceEdit(this);
}

bool TCustomGrid::CanEditShow() {
    return options_.count(goEditing) > 0 && options_.count(goRowSelect) == 0;
}

AnsiString TCustomGrid::GetEditMask(int, int) {
    return "";
}

AnsiString TCustomGrid::GetEditText(int, int) {
    return "";
}

void TCustomGrid::SetEditText(int, int, const AnsiString&) {}

bool TCustomGrid::EditorMode() const {
    return editor_ && editor_->Visible();
}

void TCustomGrid::SetEditorMode(bool v) {
    if (v)
        ShowEditor();
    else
        HideEditor();
}

void TCustomGrid::ShowEditor() {
    if (EditorMode()) {
        // Shown already: the focus goes back into it when the grid holds it.
        if (Focused() && editor_->CanFocus()) editor_->SetFocus();
        return;
    }
    if (!CanEditShow()) return;
    if (!editor_) {
        editor_ = CreateEditor();
        if (!editor_) return;
        editor_->SetParent(this);
    }
    TRect r = CellRect(col_, row_);
    editor_->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    GetEditMask(col_, row_);
    editor_->SetText(GetEditText(col_, row_));
    editor_->SetVisible(true);
    if (editor_->CanFocus()) editor_->SetFocus();
}

void TCustomGrid::HideEditor() {
    if (!EditorMode()) return;
    SetEditText(col_, row_, editor_->Text());
    // The focus stays in the grid, unless it is on its way elsewhere already.
    const bool hadFocus = editor_->Focused();
    editor_->SetVisible(false);
    if (hadFocus && CanFocus()) SetFocus();
}

bool TCustomGrid::SelectCell(int ACol, int ARow) {
    bool can = true;
    if (OnSelectCell) OnSelectCell(this, ACol, ARow, can);
    return can;
}

void TCustomGrid::focusCell(int ACol, int ARow) {
    if (ACol < fixedCols_ || ACol >= colCount_ || ARow < fixedRows_ || ARow >= rowCount_)
        throw EInvalidOperation("Grid index out of range");
    if (ACol == col_ && ARow == row_) return;
    if (!SelectCell(ACol, ARow)) return;
    HideEditor();
    col_ = ACol;
    row_ = ARow;
    // The new current cell scrolls into view, as after a user's move.
    if (row_ < topRow_)
        topRow_ = row_;
    else if (row_ >= topRow_ + VisibleRowCount())
        topRow_ = std::max(fixedRows_, row_ - VisibleRowCount() + 1);
    if (col_ < leftCol_)
        leftCol_ = col_;
    else if (col_ >= leftCol_ + VisibleColCount())
        leftCol_ = std::max(fixedCols_, col_ - VisibleColCount() + 1);
    Click();
}

void TCustomGrid::DrawCell(int ACol, int ARow, TRect Rect, TGridDrawState State) {
    if (OnDrawCell) OnDrawCell(this, ACol, ARow, Rect, State);
}

void TCustomGrid::Paint() {
    // Only the cells that show: the fixed ones and those from TopRow and LeftCol on, up to the
    // edge of the client area (a grid of many rows paints in the time of one screen).
    auto shown = [&](int fixed, int first, int count, const std::vector<int>& sizes, int limit) {
        std::vector<int> out;
        int pos = 0;
        for (int i = 0; i < count && i < fixed && pos < limit; ++i) {
            out.push_back(i);
            pos += sizes[static_cast<size_t>(i)] + gridLineWidth_;
        }
        for (int i = std::max(first, fixed); i < count && pos < limit; ++i) {
            out.push_back(i);
            pos += sizes[static_cast<size_t>(i)] + gridLineWidth_;
        }
        return out;
    };
    const std::vector<int> rows = shown(fixedRows_, topRow_, rowCount_, rowHeights_, ClientHeight());
    const std::vector<int> cols = shown(fixedCols_, leftCol_, colCount_, colWidths_, ClientWidth());
    for (int r : rows)
        for (int c : cols) {
            TRect rect = CellRect(c, r);
            if (rect.Width() <= 0 || rect.Left >= ClientWidth() || rect.Top >= ClientHeight()) continue;
            TGridDrawState state;
            if (c < fixedCols_ || r < fixedRows_) state.insert(gdFixed);
            bool current = r == row_ && (c == col_ || options_.count(goRowSelect));
            if (current && !state.count(gdFixed)) {
                state.insert(gdSelected);
                if (c == col_ && Focused()) state.insert(gdFocused);
            }
            DrawCell(c, r, rect, state);
        }
}

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    dragCol_ = -1;
    if (Button == mbLeft) {
        int c, r;
        MouseToCell(X, Y, c, r);
        if (c >= fixedCols_ && r >= fixedRows_) focusCell(c, r);
        // A press on a column's header may start moving the column.
        if (options_.count(goColMoving) && c >= fixedCols_ && r >= 0 && r < fixedRows_) dragCol_ = c;
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    const int from = dragCol_;
    dragCol_ = -1;
    if (Button == mbLeft && from >= 0) {
        int c, r;
        MouseToCell(X, Y, c, r);
        if (c >= fixedCols_ && c != from) UserMoveColumn(from, c);
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TCustomGrid::UserMoveColumn(int FromIndex, int ToIndex) {
    if (!options_.count(goColMoving) || FromIndex == ToIndex || FromIndex < fixedCols_ ||
        ToIndex < fixedCols_ || FromIndex >= colCount_ || ToIndex >= colCount_)
        return;
    MoveColumnContents(FromIndex, ToIndex);
    // The current cell stays with its content.
    if (col_ == FromIndex)
        col_ = ToIndex;
    else if (FromIndex < ToIndex && col_ > FromIndex && col_ <= ToIndex)
        --col_;
    else if (FromIndex > ToIndex && col_ >= ToIndex && col_ < FromIndex)
        ++col_;
    ColumnMoved(FromIndex, ToIndex);
    Invalidate();
}

void TCustomGrid::MoveColumnContents(int FromIndex, int ToIndex) {
    const int width = colWidths_[static_cast<size_t>(FromIndex)];
    colWidths_.erase(colWidths_.begin() + FromIndex);
    colWidths_.insert(colWidths_.begin() + ToIndex, width);
}

void TCustomGrid::ColumnMoved(int FromIndex, int ToIndex) {
    if (OnColumnMoved) OnColumnMoved(this, FromIndex, ToIndex);
}

bool TCustomGrid::WantsKey(WORD Key, TShiftState) const {
    // While cells are edited Enter and Escape belong to the grid, not to the form's buttons.
    if (options_.count(goEditing)) return true;
    if (Key == VK_TAB) return options_.count(goTabs) > 0;
    return Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN;
}

void TCustomGrid::DefaultKeyDown(WORD Key, TShiftState Shift) {
    if (Key == VK_F2) {
        ShowEditor();
        return;
    }
    int c = col_, r = row_;
    switch (Key) {
        case VK_LEFT:
            c = std::max(fixedCols_, c - 1);
            break;
        case VK_RIGHT:
            c = std::min(colCount_ - 1, c + 1);
            break;
        case VK_UP:
            r = std::max(fixedRows_, r - 1);
            break;
        case VK_DOWN:
            r = std::min(rowCount_ - 1, r + 1);
            break;
        case VK_HOME:
            c = fixedCols_;
            break;
        case VK_END:
            c = colCount_ - 1;
            break;
        case VK_TAB:
            if (Shift.Contains(ssShift))
                c = std::max(fixedCols_, c - 1);
            else
                c = std::min(colCount_ - 1, c + 1);
            break;
        default:
            return;
    }
    focusCell(c, r);
}

// ---- string grid ----

// One row or column of a string grid seen as a string list.
class TStringGrid::Line : public TStrings {
public:
    Line(TStringGrid* grid, bool isRow, int index) : grid_(grid), isRow_(isRow), index_(index) {}
    AnsiString Get(int i) const override {
        return isRow_ ? grid_->Cells(i, index_) : grid_->Cells(index_, i);
    }
    int GetCount() const override { return isRow_ ? grid_->ColCount() : grid_->RowCount(); }
    TObject* GetObject(int i) const override {
        return isRow_ ? grid_->Objects(i, index_) : grid_->Objects(index_, i);
    }
    void Put(int i, AnsiString s) override {
        if (isRow_)
            grid_->SetCells(i, index_, s);
        else
            grid_->SetCells(index_, i, s);
    }
    void PutObject(int i, TObject* o) override {
        if (isRow_)
            grid_->SetObjects(i, index_, o);
        else
            grid_->SetObjects(index_, i, o);
    }
    // A line has the grid's length: cells can be written, not inserted or removed.
    void Insert(int, const AnsiString&) override {
        throw EInvalidOperation("Cannot insert or delete rows from grid");
    }
    void Delete(int) override { throw EInvalidOperation("Cannot insert or delete rows from grid"); }
    void Clear() override {
        for (int i = 0; i < GetCount(); ++i) Put(i, "");
    }
    int Add(const AnsiString& s) override {
        int n = GetCount();
        int i = 0;
        while (i < n && !Get(i).IsEmpty()) ++i;
        if (i >= n) IndexError(i);
        Put(i, s);
        return i;
    }
    int index() const { return index_; }
    bool isRow() const { return isRow_; }

private:
    TStringGrid* grid_;
    bool isRow_;
    int index_;
};

TStringGrid::TStringGrid(TComponent* AOwner) : TDrawGrid(AOwner) {
    cells_.assign(static_cast<size_t>(RowCount()), std::vector<Cell>(static_cast<size_t>(ColCount())));
}

TStringGrid::~TStringGrid() = default;

void TStringGrid::check(int ACol, int ARow) const {
    if (ACol < 0 || ACol >= ColCount() || ARow < 0 || ARow >= RowCount())
        throw EInvalidOperation("Grid index out of range");
}

void TStringGrid::SetColCount(int v) {
    TDrawGrid::SetColCount(v);
    for (auto& row : cells_) row.resize(static_cast<size_t>(ColCount()));
}

void TStringGrid::SetRowCount(int v) {
    TDrawGrid::SetRowCount(v);
    cells_.resize(static_cast<size_t>(RowCount()), std::vector<Cell>(static_cast<size_t>(ColCount())));
}

AnsiString TStringGrid::Cells(int ACol, int ARow) const {
    check(ACol, ARow);
    return cells_[static_cast<size_t>(ARow)][static_cast<size_t>(ACol)].text;
}

void TStringGrid::SetCells(int ACol, int ARow, const AnsiString& v) {
    check(ACol, ARow);
    cells_[static_cast<size_t>(ARow)][static_cast<size_t>(ACol)].text = v;
}

TObject* TStringGrid::Objects(int ACol, int ARow) const {
    check(ACol, ARow);
    return cells_[static_cast<size_t>(ARow)][static_cast<size_t>(ACol)].object;
}

void TStringGrid::SetObjects(int ACol, int ARow, TObject* v) {
    check(ACol, ARow);
    cells_[static_cast<size_t>(ARow)][static_cast<size_t>(ACol)].object = v;
}

void TStringGrid::MoveColumnContents(int FromIndex, int ToIndex) {
    TDrawGrid::MoveColumnContents(FromIndex, ToIndex);
    for (auto& row : cells_) {
        Cell moved = row[static_cast<size_t>(FromIndex)];
        row.erase(row.begin() + FromIndex);
        row.insert(row.begin() + ToIndex, moved);
    }
}

TStrings* TStringGrid::Rows(int ARow) {
    check(0, ARow);
    for (auto& l : lines_)
        if (l->isRow() && l->index() == ARow) return l.get();
    lines_.push_back(std::make_unique<Line>(this, true, ARow));
    return lines_.back().get();
}

TStrings* TStringGrid::Cols(int ACol) {
    check(ACol, 0);
    for (auto& l : lines_)
        if (!l->isRow() && l->index() == ACol) return l.get();
    lines_.push_back(std::make_unique<Line>(this, false, ACol));
    return lines_.back().get();
}

void TStringGrid::DrawCell(int ACol, int ARow, TRect Rect, TGridDrawState State) {
    if (OnDrawCell) {
        TDrawGrid::DrawCell(ACol, ARow, Rect, State);
        return;
    }
    Canvas()->TextRect(Rect, Rect.Left + 2, Rect.Top + 2, Cells(ACol, ARow));
}
