#pragma once
// TGridBase: the string grid under every grid of the system. Each cell can carry a holder
// (TObjectPointer) with an attached object and the cell's own colours and font style; rows
// are added, inserted, deleted, moved and exchanged with the cursor and the fixed rows kept
// right; cells are drawn with highlight colours for a focused and an unfocused grid,
// per-column colours and alignment, accented (darker) rows and a margin between text and
// border; and a numeric in-place editor (TInplaceEditGetal) edits the cells.
//
// Invariants: every row operation leaves the cursor on an existing row. A cell whose holder
// carries an attached object resists clearing and deleting. Positions outside the grid do
// nothing and answer false.
#include <cstdint>
#include <functional>
#include <vector>

#include "forms/Grids.h"

// The colours and font style of one cell.
struct MCellProperties {
    TColor Color = clWindow;
    TColor FontColor = clWindowText;
    TFontStyles FontStyle;
};

// The holder a cell keeps as its grid object: the attached object (not owned, except by
// ObjectDelete) and the cell's properties (owned, made on demand).
class TObjectPointer : public TObject {
public:
    ~TObjectPointer() override { delete Properties; }
    TObject* Object = nullptr;
    MCellProperties* Properties = nullptr;
};

class TGridBase;

// The grid's numeric cell editor.
class TInplaceEditGetal : public TInplaceEdit {
public:
    enum TMode { INTEGER = 0, DOUBLE = 1, STRING = 2 };
    explicit TInplaceEditGetal(TComponent* AOwner);

    TMode Mode = INTEGER;
    // Integer digits (INTEGER, DOUBLE), or the maximum length (STRING).
    int Digits = 4;
    int Decimals = 2;
    bool Signed = true;
    // INTEGER: the digit that fills the field ends the entry as Enter does.
    bool AutoLeave = true;
    bool DisplayNul = true;

    void KeyPress(char& Key) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;

private:
    TGridBase* gridBase() const;
    void reject(char& Key);
};

using TCanEditAcceptKeyEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, char Key, bool& CanAccept)>;
using TCanEditShowEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& CanShow)>;
using TGetEditLimitEvent = std::function<void(TObject* Sender, int ACol, int ARow, int& Limit)>;
using TEditKeyPressSelectEvent = std::function<void(TObject* Sender, int ACol, int ARow, AnsiString& Value)>;
using TEditExitEvent = std::function<bool(TObject* Sender, int ACol, int ARow, const AnsiString& Value,
                                          const AnsiString& PrevValue, WORD& Key)>;
// Cell colours from outside: true when it gave a font and a background colour.
using TCellColorFunc = std::function<bool(int ACol, int ARow, TColor& FontColor, TColor& BackColor)>;
// A colour pair that applies to a column's cells whose text passes Predicate.
struct TConditionalColor {
    std::function<bool(const AnsiString& Text)> Predicate;
    TColor FontColor = clWindowText;
    TColor BackColor = clWindow;
};

class TGridBase : public TStringGrid {
public:
#pragma pack(push, 1)
    struct ColumnColorType {
        uint8_t HasColor;
        TColor FontColor;
        TColor BackColor;
    };
#pragma pack(pop)
    // 0 left, 1 centre, 2 (or anything else) right.
    using ColumnJustifyModeType = uint8_t;

    explicit TGridBase(TComponent* AOwner);
    ~TGridBase() override;

    TColor ztHighlightBackground = clHighlight;
    TColor ztHighlightForeground = clHighlightText;
    TColor ztHighlightInactive = clInactiveCaption;
    TColor ztHighlightInactiveText = clInactiveCaptionText;
    int ztDistanceToBorder() const {
        return FDistanceToBorder;
    }
    void SetDistanceToBorder(int Value) {
        FDistanceToBorder = Value < 0 ? 0 : Value;
    }

    TCanEditAcceptKeyEvent OnCanEditAcceptKey;
    TCanEditShowEvent OnCanEditShow;
    TGetEditLimitEvent OnGetEditLimit;
    TEditKeyPressSelectEvent OnEditKeyPressSelect;
    TEditExitEvent OnEditExit;

    // Accent numbers, one per non-fixed row from the first data row: odd rows are darker.
    std::vector<int> Accenten;
    // The cell text when the editor last opened.
    const AnsiString& EditStartText() const {
        return FEditStartText;
    }
    TCellColorFunc CellColorFunc;
    // Per grid column; the grid does not own the table.
    std::vector<TConditionalColor>* ConditionalColors = nullptr;

    // ---- positions ----
    bool ColumnIsInGrid(int ACol) const;
    // The position just after the last row counts, so that RowInsert there appends.
    bool RowIsInGrid(int ARow) const;
    bool CellIsInGrid(int ACol, int ARow) const;
    bool RowIsValid(int ARow) const;
    bool RowIsFirst(int ARow) const;
    bool RowIsLast(int ARow) const;
    bool CursorIsInCell(int ACol, int ARow) const;

    // ---- cell objects and properties ----
    bool ObjectSet(TObject* Object, int ACol, int ARow);
    TObject* ObjectGet(int ACol, int ARow) const;
    // Drops the cell's properties, and its holder when no object is attached; true when no
    // object is attached.
    bool ObjectIsEmpty(int ACol, int ARow);
    // Frees the cell's properties, its attached object (its destructor runs) and its holder.
    void ObjectDelete(int ACol, int ARow);
    bool ObjectAllCellsEmpty(bool All);
    bool CellPropertiesSet(int ACol, int ARow, TColor Color, TColor FontColor, TFontStyles FontStyle);
    bool CellPropertiesGet(int ACol, int ARow, TColor& Color, TColor& FontColor,
                           TFontStyles& FontStyle) const;

    // ---- cells ----
    bool CellClear(int ACol, int ARow);
    bool CellIsEmpty(int ACol, int ARow);
    bool CellExchange(int ACol1, int ARow1, int ACol2, int ARow2);
    bool Clear(bool All);
    void ColumnWidthSet(const std::vector<int>& Widths);
    void CursorSet(int ACol, int ARow);
    void ColumnJustifyModeSet(const ColumnJustifyModeType* Table) {
        FJustify = Table;
    }
    void ColorSet(const ColumnColorType* Table) {
        FColors = Table;
    }
    void MoveColumn(int FromIndex, int ToIndex);

    // ---- rows ----
    bool RowClear(int ARow);
    bool RowIsEmpty(int ARow);
    bool RowObjectIsEmpty(int ARow);
    bool RowAdd(int ARow);
    bool RowInsert(int ARow);
    bool RowDelete(int ARow);
    bool RowDelete();
    bool RowDeleteAll(bool All);
    int RowDeleteEmpty(int From, bool TrailingOnly);
    bool RowExchange(int ARow1, int ARow2);
    void RowMoveDown(int ARow);
    void RowMoveUp(int ARow);
    void RowSet(int ARow);
    void FixedRowsRestore(int N);

    // ---- colours and drawing ----
    // Colour darkened by 20 per component when the row's accent number is odd.
    TColor GetRijKleur(TColor Color, int ARow) const;
    // The colours a cell is drawn in; false when the default fill stays.
    struct CellLook {
        TColor Brush = clWindow;
        TColor FontColor = clWindowText;
        TFontStyles FontStyle;
    };
    bool CellColors(int ACol, int ARow, CellLook& Look) const;
    TRect DrawCellSize(TRect Rect) const;
    void DrawCellBackground(int ACol, int ARow, TRect Rect);
    void DrawCellBackgroundColor(TRect Rect, TColor FontColor, TColor BrushColor, TFontStyles FontStyle);
    void DrawCellForeground(int ACol, TRect Rect, const AnsiString& Text);

    // The current editor as the numeric editor, or null.
    TInplaceEditGetal* EditorGetal() const {
        return dynamic_cast<TInplaceEditGetal*>(InplaceEditor());
    }

    void Loaded() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool CanEditAcceptKey(char Key);
    int GetEditLimit();
    AnsiString GetEditText(int ACol, int ARow) override;

protected:
    TInplaceEdit* CreateEditor() override;
    bool CanEditShow() override;
    void DrawCell(int ACol, int ARow, TRect Rect, TGridDrawState State) override;
    TObjectPointer* holder(int ACol, int ARow) const;
    // Moves the texts and holders of row From into row To (From left empty).
    void moveRowContents(int From, int To);

    TColor FBaseBackground = clWindow;
    TColor FBaseFontColor = clWindowText;

private:
    friend class TInplaceEditGetal;
    bool editing() const {
        return Options().count(goEditing) > 0;
    }
    void swapCells(int ACol1, int ARow1, int ACol2, int ARow2);

    int FDistanceToBorder = 3;
    AnsiString FEditStartText;
    const ColumnJustifyModeType* FJustify = nullptr;
    const ColumnColorType* FColors = nullptr;
};
