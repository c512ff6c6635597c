#include "ZeltoComp/GridBase.h"

#include <algorithm>

#include "ZeltoComp/EditGetal.h"
#include "rtl/SysUtils.h"
#include "system/Messages.h"

// ---- the numeric cell editor ----

TInplaceEditGetal::TInplaceEditGetal(TComponent* AOwner) : TInplaceEdit(AOwner) {
    SetColor(static_cast<TColor>(0xCCFFFF));
    SetAutoSelect(false);
}

TGridBase* TInplaceEditGetal::gridBase() const {
    return dynamic_cast<TGridBase*>(Grid());
}

void TInplaceEditGetal::reject(char& Key) {
    Beep();
    Key = 0;
}

void TInplaceEditGetal::KeyPress(char& Key) {
    TInplaceEdit::KeyPress(Key);
    if (Key == 0) return;
    const unsigned char k = static_cast<unsigned char>(Key);
    std::string text = Text().str();
    const int caret = SelStart();
    if (Mode == STRING) {
        if (static_cast<int>(text.size()) < Digits || k < 32) return;
        reject(Key);
        return;
    }
    if (Key == '.' || Key == ',') {
        if (Mode == INTEGER) {
            reject(Key);
            return;
        }
        Key = 0;
        // The grid editor always writes "," as its decimal separator.
        if (Decimals > 0 && text.find(',') == std::string::npos &&
            static_cast<int>(text.size()) - caret <= Decimals) {
            int at = caret;
            if (at == 0 || (at == 1 && text[0] == '-')) {
                text.insert(static_cast<size_t>(at), "0");
                ++at;
            }
            text.insert(static_cast<size_t>(at), ",");
            SetText(text);
            SetSelStart(at + 1);
            SetSelLength(0);
        }
        return;
    }
    if (Key >= '0' && Key <= '9') {
        const bool negative = !text.empty() && text[0] == '-';
        if (Mode == DOUBLE) {
            const size_t comma = text.find(',');
            const int p =
                comma == std::string::npos ? static_cast<int>(text.size()) : static_cast<int>(comma);
            if (caret <= p) {
                const int intDigits = p - (negative ? 1 : 0);
                if (intDigits >= Digits && SelLength() == 0) Key = 0;
            } else if (static_cast<int>(text.size()) - p - 1 >= Decimals && SelLength() == 0) {
                Key = 0;
            }
            return;
        }
        const int n = static_cast<int>(text.size()) - (negative ? 1 : 0);
        if ((SelLength() == 0 && n >= Digits) || (caret == 0 && negative && SelLength() == 0)) {
            Key = 0;
            return;
        }
        SetSelText(AnsiString(Key));
        Key = 0;
        std::string now = Text().str();
        const int len = static_cast<int>(now.size()) - (!now.empty() && now[0] == '-' ? 1 : 0);
        if (AutoLeave && len >= Digits) {
            char enter = '\r';
            TInplaceEdit::DefaultKeyPress(enter);
        }
        return;
    }
    if (Key == '-') {
        if (!Signed) {
            reject(Key);
            return;
        }
        int at = caret;
        if (!text.empty() && text[0] == '-') {
            text.erase(0, 1);
            at = std::max(0, at - 1);
        } else {
            text.insert(0, "-");
            ++at;
        }
        SetText(text);
        SetSelStart(at);
        SetSelLength(0);
        SetModified(true);
        Key = 0;
        return;
    }
    if (Key == '\b' || Key == '\r' || Key == '\n') return;
    if (Key == '\x1b') {
        Key = 0;
        return;
    }
    reject(Key);
}

void TInplaceEditGetal::KeyDown(WORD& Key, TShiftState Shift) {
    if (Key == VK_F12) {
        Key = 0;
        TGridBase* grid = gridBase();
        if (grid && grid->OnEditKeyPressSelect) {
            grid->HideEditor();
            const int c = grid->Col(), r = grid->Row();
            AnsiString value = grid->Cells(c, r);
            grid->OnEditKeyPressSelect(this, c, r, value);
            if (value != grid->Cells(c, r)) grid->SetCells(c, r, value);
            grid->ShowEditor();
        }
        return;
    }
    TInplaceEdit::KeyDown(Key, Shift);
}

// ---- the grid ----

TGridBase::TGridBase(TComponent* AOwner) : TStringGrid(AOwner) {}

TGridBase::~TGridBase() {
    ObjectAllCellsEmpty(true);
    // Holders that still carry an object go with the grid; the objects stay their owners'.
    for (int r = 0; r < RowCount(); ++r)
        for (int c = 0; c < ColCount(); ++c)
            if (auto* h = holder(c, r)) {
                delete h;
                TStringGrid::SetObjects(c, r, nullptr);
            }
    Accenten.clear();
}

TObjectPointer* TGridBase::holder(int ACol, int ARow) const {
    if (!CellIsInGrid(ACol, ARow) || ARow >= RowCount()) return nullptr;
    return dynamic_cast<TObjectPointer*>(Objects(ACol, ARow));
}

bool TGridBase::ColumnIsInGrid(int ACol) const {
    return ACol >= 0 && ACol < ColCount();
}
bool TGridBase::RowIsInGrid(int ARow) const {
    return ARow >= 0 && ARow <= RowCount();
}
bool TGridBase::CellIsInGrid(int ACol, int ARow) const {
    return ColumnIsInGrid(ACol) && RowIsInGrid(ARow);
}
bool TGridBase::RowIsValid(int ARow) const {
    return ARow >= FixedRows() && ARow < RowCount();
}
bool TGridBase::RowIsFirst(int ARow) const {
    return ARow == FixedRows();
}
bool TGridBase::RowIsLast(int ARow) const {
    return ARow == RowCount() - 1;
}
bool TGridBase::CursorIsInCell(int ACol, int ARow) const {
    return ACol == Col() && ARow == Row();
}

// A cell position that names an existing cell (RowIsInGrid also admits the row after the
// last, where nothing can be stored).
static bool existing(const TGridBase* g, int ACol, int ARow) {
    return g->CellIsInGrid(ACol, ARow) && ARow < g->RowCount();
}

bool TGridBase::ObjectSet(TObject* Object, int ACol, int ARow) {
    if (!existing(this, ACol, ARow)) return false;
    TObjectPointer* h = holder(ACol, ARow);
    if (!h) {
        h = new TObjectPointer;
        SetObjects(ACol, ARow, h);
    }
    h->Object = Object;
    return true;
}

TObject* TGridBase::ObjectGet(int ACol, int ARow) const {
    TObjectPointer* h = holder(ACol, ARow);
    return h ? h->Object : nullptr;
}

bool TGridBase::ObjectIsEmpty(int ACol, int ARow) {
    if (!existing(this, ACol, ARow)) return false;
    TObjectPointer* h = holder(ACol, ARow);
    if (!h) return true;
    delete h->Properties;
    h->Properties = nullptr;
    if (h->Object) return false;
    delete h;
    SetObjects(ACol, ARow, nullptr);
    return true;
}

void TGridBase::ObjectDelete(int ACol, int ARow) {
    TObjectPointer* h = holder(ACol, ARow);
    if (!h) return;
    delete h->Object;
    delete h;
    SetObjects(ACol, ARow, nullptr);
}

bool TGridBase::ObjectAllCellsEmpty(bool All) {
    bool result = true;
    const int lastRow = All ? 0 : FixedRows(), lastCol = All ? 0 : FixedCols();
    for (int r = RowCount() - 1; r >= lastRow; --r)
        for (int c = ColCount() - 1; c >= lastCol; --c)
            if (!ObjectIsEmpty(c, r)) {
                result = false;
                break;
            }
    return result;
}

bool TGridBase::CellPropertiesSet(int ACol, int ARow, TColor Color, TColor FontColor, TFontStyles FontStyle) {
    if (!existing(this, ACol, ARow)) return false;
    TObjectPointer* h = holder(ACol, ARow);
    if (!h) {
        h = new TObjectPointer;
        SetObjects(ACol, ARow, h);
    }
    if (!h->Properties) h->Properties = new MCellProperties;
    *h->Properties = MCellProperties{Color, FontColor, FontStyle};
    return true;
}

bool TGridBase::CellPropertiesGet(int ACol, int ARow, TColor& Color, TColor& FontColor,
                                  TFontStyles& FontStyle) const {
    TObjectPointer* h = holder(ACol, ARow);
    if (!h || !h->Properties) return false;
    Color = h->Properties->Color;
    FontColor = h->Properties->FontColor;
    FontStyle = h->Properties->FontStyle;
    return true;
}

bool TGridBase::CellClear(int ACol, int ARow) {
    if (!existing(this, ACol, ARow)) return false;
    const bool wasEnabled = Enabled();
    if (!wasEnabled) SetEnabled(true);
    const bool empty = ObjectIsEmpty(ACol, ARow);
    if (empty) SetCells(ACol, ARow, "");
    if (!wasEnabled) SetEnabled(false);
    return empty;
}

bool TGridBase::CellIsEmpty(int ACol, int ARow) {
    return ObjectIsEmpty(ACol, ARow) && Cells(ACol, ARow).IsEmpty();
}

void TGridBase::swapCells(int ACol1, int ARow1, int ACol2, int ARow2) {
    AnsiString t = Cells(ACol1, ARow1);
    TObject* o = Objects(ACol1, ARow1);
    SetCells(ACol1, ARow1, Cells(ACol2, ARow2));
    SetObjects(ACol1, ARow1, Objects(ACol2, ARow2));
    SetCells(ACol2, ARow2, t);
    SetObjects(ACol2, ARow2, o);
}

bool TGridBase::CellExchange(int ACol1, int ARow1, int ACol2, int ARow2) {
    if (!existing(this, ACol1, ARow1) || !existing(this, ACol2, ARow2)) return false;
    swapCells(ACol1, ARow1, ACol2, ARow2);
    return true;
}

bool TGridBase::Clear(bool All) {
    bool result = true;
    const int lastRow = All ? 0 : FixedRows(), lastCol = All ? 0 : FixedCols();
    for (int r = RowCount() - 1; r >= lastRow; --r)
        for (int c = ColCount() - 1; c >= lastCol; --c)
            if (!CellClear(c, r)) {
                result = false;
                break;
            }
    return result;
}

void TGridBase::ColumnWidthSet(const std::vector<int>& Widths) {
    for (size_t i = 0; i < Widths.size() && static_cast<int>(i) < ColCount(); ++i)
        if (Widths[i] > 0) SetColWidths(static_cast<int>(i), Widths[i]);
}

void TGridBase::CursorSet(int ACol, int ARow) {
    if (!existing(this, ACol, ARow) || ACol < FixedCols() || ARow < FixedRows()) return;
    SetCol(ACol);
    SetRow(ARow);
    Repaint();
}

void TGridBase::MoveColumn(int FromIndex, int ToIndex) {
    if (!ColumnIsInGrid(FromIndex) || !ColumnIsInGrid(ToIndex) || FromIndex == ToIndex) return;
    const int step = FromIndex < ToIndex ? 1 : -1;
    const int width = ColWidths(FromIndex);
    for (int c = FromIndex; c != ToIndex; c += step) {
        for (int r = 0; r < RowCount(); ++r) swapCells(c, r, c + step, r);
        SetColWidths(c, ColWidths(c + step));
    }
    SetColWidths(ToIndex, width);
}

// ---- rows ----

bool TGridBase::RowClear(int ARow) {
    if (ARow < 0 || ARow >= RowCount()) return false;
    for (int c = ColCount() - 1; c >= FixedCols(); --c)
        if (!CellClear(c, ARow)) return false;
    return true;
}

bool TGridBase::RowIsEmpty(int ARow) {
    for (int c = 0; c < ColCount(); ++c)
        if (!CellIsEmpty(c, ARow)) return false;
    return true;
}

bool TGridBase::RowObjectIsEmpty(int ARow) {
    for (int c = 0; c < ColCount(); ++c)
        if (!ObjectIsEmpty(c, ARow)) return false;
    return true;
}

void TGridBase::moveRowContents(int From, int To) {
    for (int c = 0; c < ColCount(); ++c) {
        SetCells(c, To, Cells(c, From));
        SetObjects(c, To, Objects(c, From));
        SetCells(c, From, "");
        SetObjects(c, From, nullptr);
    }
}

bool TGridBase::RowAdd(int ARow) {
    if (ARow >= 0 && ARow < RowCount() - 1) return RowInsert(ARow + 1);
    const bool onLast = Row() == RowCount() - 1;
    SetRowCount(RowCount() + 1);
    if (onLast) SetRow(RowCount() - 1);
    return true;
}

bool TGridBase::RowInsert(int ARow) {
    if (!RowIsInGrid(ARow)) return false;
    const int cursor = Row();
    SetRowCount(RowCount() + 1);
    for (int r = RowCount() - 1; r > ARow; --r)
        for (int c = 0; c < ColCount(); ++c) {
            SetCells(c, r, Cells(c, r - 1));
            SetObjects(c, r, Objects(c, r - 1));
        }
    if (ARow < RowCount() - 1) {
        // The holders moved down with their row; the fixed cells keep the copied texts.
        for (int c = 0; c < ColCount(); ++c) {
            SetObjects(c, ARow, nullptr);
            if (c >= FixedCols()) SetCells(c, ARow, "");
        }
    }
    if (cursor >= ARow && ARow >= FixedRows())
        SetRow(cursor + 1);
    else if (ARow < FixedRows())
        SetFixedRows(FixedRows() + 1);
    return true;
}

bool TGridBase::RowDelete(int ARow) {
    if (ARow < 0 || ARow >= RowCount()) return false;
    if (!RowClear(ARow)) return false;
    for (int r = ARow; r < RowCount() - 1; ++r) moveRowContents(r + 1, r);
    const int cursor = Row();
    if (cursor > 0 && cursor > ARow && cursor - 1 >= FixedRows()) SetRow(cursor - 1);
    SetRowCount(RowCount() - 1);
    return true;
}

bool TGridBase::RowDelete() {
    if (Row() < FixedRows()) return false;
    const int fixed = FixedRows();
    const bool ok = RowDelete(Row());
    if (FixedRows() < fixed) FixedRowsRestore(fixed);
    return ok;
}

bool TGridBase::RowDeleteAll(bool All) {
    const int fixed = FixedRows();
    const int first = All ? 0 : fixed;
    if (first < RowCount() && first >= FixedRows()) SetRow(first);
    bool ok = true;
    for (int r = RowCount() - 1; r >= first; --r)
        if (!RowDelete(r)) {
            ok = false;
            break;
        }
    if (!All && FixedRows() < fixed) FixedRowsRestore(fixed);
    return ok;
}

int TGridBase::RowDeleteEmpty(int From, bool TrailingOnly) {
    const int fixed = FixedRows();
    From = std::max(From, fixed);
    int deleted = 0;
    int r = RowCount() - 1;
    bool passedFixed = false;
    // The trailing run of empty rows.
    while (r >= From && RowIsEmpty(r)) {
        if (RowDelete(r)) ++deleted;
        --r;
    }
    if (r < fixed) passedFixed = true;
    if (!TrailingOnly) {
        for (; r >= From; --r)
            if (RowIsEmpty(r) && RowDelete(r)) ++deleted;
        if (From == fixed) passedFixed = true;
    }
    if (passedFixed && FixedRows() < fixed) FixedRowsRestore(fixed);
    return deleted;
}

bool TGridBase::RowExchange(int ARow1, int ARow2) {
    if (!RowIsValid(ARow1) || !RowIsValid(ARow2)) return false;
    for (int c = 0; c < ColCount(); ++c) swapCells(c, ARow1, c, ARow2);
    return true;
}

void TGridBase::RowMoveDown(int ARow) {
    if (!RowIsValid(ARow)) return;
    if (RowIsLast(ARow)) SetRowCount(RowCount() + 1);
    const int cursor = Row();
    RowExchange(ARow, ARow + 1);
    if (cursor == ARow)
        SetRow(ARow + 1);
    else if (cursor == ARow + 1)
        SetRow(ARow);
}

void TGridBase::RowMoveUp(int ARow) {
    if (!RowIsValid(ARow) || RowIsFirst(ARow)) return;
    const int cursor = Row();
    RowExchange(ARow, ARow - 1);
    if (cursor == ARow)
        SetRow(ARow - 1);
    else if (cursor == ARow - 1)
        SetRow(ARow);
}

void TGridBase::RowSet(int ARow) {
    if (ARow >= FixedRows() && ARow < RowCount()) SetRow(ARow);
}

void TGridBase::FixedRowsRestore(int N) {
    SetRowCount(RowCount() + 1);
    if (Row() + 1 < RowCount()) SetRow(Row() + 1);
    SetFixedRows(N);
}

// ---- colours and drawing ----

TColor TGridBase::GetRijKleur(TColor Color, int ARow) const {
    const uint32_t rgb = static_cast<uint32_t>(ColorToRGB(Color));
    const int i = ARow - FixedRows();
    if (i < 0 || i >= static_cast<int>(Accenten.size()) || Accenten[static_cast<size_t>(i)] % 2 == 0)
        return static_cast<TColor>(rgb);
    auto part = [&](int shift) {
        return static_cast<uint32_t>(std::max(static_cast<int>((rgb >> shift) & 0xFF) - 20, 0));
    };
    return static_cast<TColor>(part(0) | part(8) << 8 | part(16) << 16);
}

bool TGridBase::CellColors(int ACol, int ARow, CellLook& Look) const {
    TColor color = clWindow, fontColor = clWindowText;
    TFontStyles style;
    const bool hasProps = CellPropertiesGet(ACol, ARow, color, fontColor, style);
    if (!hasProps) style = TFontStyles{};
    if (ACol < FixedCols() || ARow < FixedRows()) {
        Look = CellLook{clBtnFace, Options().count(goEditing) ? clBlue : clBlack, style};
        return true;
    }
    if (ARow == Row() && (ACol == Col() || Options().count(goRowSelect))) {
        if (Focused())
            Look = CellLook{ztHighlightBackground, ztHighlightForeground, style};
        else
            Look = CellLook{ztHighlightInactive, ztHighlightInactiveText, style};
        return true;
    }
    TColor cbFont = clWindowText, cbBack = clWindow;
    if (hasProps || (CellColorFunc && CellColorFunc(ACol, ARow, cbFont, cbBack))) {
        if (!hasProps) {
            color = cbBack;
            fontColor = cbFont;
        }
        Look = CellLook{GetRijKleur(color, ARow), fontColor, style};
        return true;
    }
    if (ConditionalColors && ACol < static_cast<int>(ConditionalColors->size())) {
        const TConditionalColor& cc = (*ConditionalColors)[static_cast<size_t>(ACol)];
        if (cc.Predicate && cc.Predicate(Cells(ACol, ARow))) {
            Look = CellLook{GetRijKleur(cc.BackColor, ARow), cc.FontColor, style};
            return true;
        }
    }
    if (!FColors) return false;
    const ColumnColorType& entry = FColors[ACol];
    if (entry.HasColor)
        Look = CellLook{GetRijKleur(entry.BackColor, ARow), entry.FontColor, style};
    else
        Look = CellLook{GetRijKleur(FBaseBackground, ARow), FBaseFontColor, Font()->Style()};
    return true;
}

TRect TGridBase::DrawCellSize(TRect Rect) const {
    const int w = GridLineWidth();
    if (!Options().count(goHorzLine)) {
        Rect.Top -= w;
        Rect.Bottom += w;
    }
    if (!Options().count(goVertLine)) {
        Rect.Left -= w;
        Rect.Right += w;
    }
    return Rect;
}

void TGridBase::DrawCellBackgroundColor(TRect Rect, TColor FontColor, TColor BrushColor,
                                        TFontStyles FontStyle) {
    TCanvas* c = Canvas();
    c->Brush()->Style = bsSolid;
    c->Brush()->Color = BrushColor;
    c->FillRect(Rect);
    c->Font()->SetColor(FontColor);
    c->Font()->SetStyle(FontStyle);
}

void TGridBase::DrawCellBackground(int ACol, int ARow, TRect Rect) {
    CellLook look;
    if (CellColors(ACol, ARow, look))
        DrawCellBackgroundColor(Rect, look.FontColor, look.Brush, look.FontStyle);
}

void TGridBase::DrawCellForeground(int ACol, TRect Rect, const AnsiString& Text) {
    unsigned flags = DT_NOPREFIX | DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER;
    const ColumnJustifyModeType mode = FJustify ? FJustify[ACol] : 0;
    if (mode == 1)
        flags |= DT_CENTER;
    else if (mode != 0)
        flags |= DT_RIGHT;
    Rect.Left += FDistanceToBorder;
    Rect.Right -= FDistanceToBorder;
    TCanvas* c = Canvas();
    c->Brush()->Style = bsClear;
    c->DrawText(Text, Rect, flags);
}

void TGridBase::DrawCell(int ACol, int ARow, TRect Rect, TGridDrawState State) {
    TCanvas* c = Canvas();
    const bool fixed = State.count(gdFixed) > 0 || ACol < FixedCols() || ARow < FixedRows();
    if (ACol == 0 && fixed && FixedCols() == 1) {
        // The selection column: a check mark for a marked row.
        DrawCellBackgroundColor(Rect, clBlack, clBtnFace, {});
        if (Cells(ACol, ARow) == "X") {
            c->Pen()->Color = clBlack;
            c->Pen()->Width = 2;
            const int x = Rect.Left + Rect.Width() / 2, y = Rect.Top + Rect.Height() / 2;
            c->Polyline({{x - 4, y}, {x - 1, y + 3}, {x + 4, y - 3}});
            c->Pen()->Width = 1;
        }
    } else {
        DrawCellBackground(ACol, ARow, DrawCellSize(Rect));
        const AnsiString text = Cells(ACol, ARow);
        if (!text.IsEmpty()) DrawCellForeground(ACol, Rect, text);
    }
    c->Pen()->Width = 1;
    if (fixed) {
        c->Pen()->Color = clBtnHighlight;
        c->Polyline({{Rect.Left, Rect.Bottom - 1}, {Rect.Left, Rect.Top}, {Rect.Right - 1, Rect.Top}});
        if (GridLineWidth() == 0) {
            c->Pen()->Color = clBtnShadow;
            c->Polyline({{Rect.Right - 1, Rect.Top},
                         {Rect.Right - 1, Rect.Bottom - 1},
                         {Rect.Left, Rect.Bottom - 1}});
        }
    } else if (GridLineWidth() == 0 && Options().count(goVertLine)) {
        c->Pen()->Color = clSilver;
        c->Polyline({{Rect.Right - 1, Rect.Top}, {Rect.Right - 1, Rect.Bottom}});
    }
}

// ---- editing ----

TInplaceEdit* TGridBase::CreateEditor() {
    return new TInplaceEditGetal(this);
}

bool TGridBase::CanEditShow() {
    bool can = TStringGrid::CanEditShow();
    if (can && editing() && OnCanEditShow && !Destroying()) {
        bool show = true;
        OnCanEditShow(this, Col(), Row(), show);
        can = show;
    }
    return can;
}

bool TGridBase::CanEditAcceptKey(char Key) {
    bool accept = true;
    if (OnCanEditAcceptKey) OnCanEditAcceptKey(this, Col(), Row(), Key, accept);
    return accept;
}

int TGridBase::GetEditLimit() {
    int limit = 0;
    if (OnGetEditLimit) OnGetEditLimit(this, Col(), Row(), limit);
    return limit;
}

AnsiString TGridBase::GetEditText(int ACol, int ARow) {
    if (TInplaceEdit* e = InplaceEditor()) e->SetSelLength(0);
    FEditStartText = TStringGrid::GetEditText(ACol, ARow);
    if (TInplaceEditGetal* e = EditorGetal()) {
        if (e->Mode == TInplaceEditGetal::DOUBLE && !FEditStartText.IsEmpty() &&
            TEditGetal::ParseNumber(FEditStartText) == 0)
            FEditStartText = "";
        else if (e->Mode == TInplaceEditGetal::INTEGER && StrToIntDef(FEditStartText.Trim(), 0) == 0)
            FEditStartText = "";
    }
    return FEditStartText;
}

void TGridBase::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TStringGrid::MouseUp(Button, Shift, X, Y);
    if (editing()) ShowEditor();
}

void TGridBase::KeyDown(WORD& Key, TShiftState Shift) {
    if (editing() && Key == VK_RETURN) {
        // Enter opens the editor as F2 does, once this key has gone its whole way (its
        // character would otherwise reach the new editor and close it again).
        Key = 0;
        PostMessage(Handle(), WM_KEYDOWN, VK_F2, 0);
        PostMessage(Handle(), WM_KEYUP, VK_F2, 0);
        return;
    }
    TStringGrid::KeyDown(Key, Shift);
}

void TGridBase::Loaded() {
    TStringGrid::Loaded();
    CursorSet(FixedCols(), FixedRows());
    FBaseBackground = Color();
    FBaseFontColor = Font()->Color();
    Canvas()->Brush()->Style = bsSolid;
}
