#pragma once
// TUnicodeEdit: a single-line edit of UTF-16 text that draws itself: caret, selection,
// horizontal scrolling by a third of its width, clipboard paste and composed input.
//
// Typed characters reach it as the character the keyboard produced (the key path's
// character step); texts composed by an input method arrive as a WM_IME_COMPOSITION message
// whose WParam carries GCS_RESULTSTR and whose payload (PostMessageWith) is the WideString.
// OnKeyUp and the mouse events are not fired: the control keeps those keys and presses.
#include "forms/Controls.h"

constexpr WPARAM GCS_RESULTSTR = 0x0800;

class TUnicodeEdit : public TCustomControl {
public:
    static constexpr int sc_HMargin = 3;
    static constexpr int sc_VMargin = 3;

    explicit TUnicodeEdit(TComponent* AOwner);

    const WideString& Text() const { return text_; }
    // Stores the text, caret at its end; selects all (AutoSelect) or nothing; fires OnChange.
    void SetText(const WideString& v);
    void SetText(const AnsiString& v) override { SetText(WideString(v)); }
    void SetText(const char* v) { SetText(WideString(v)); }
    // Replaces the selection by v, which becomes the selection; fires OnChange.
    void SetSelText(const WideString& v);
    WideString GetSelText() const;
    int SelStart() const { return selStart_; }
    void SetSelStart(int n);
    int SelLength() const { return selLength_; }
    void SetSelLength(int n);
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool v) { autoSelect_ = v; }
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool v);
    // Kept for the form files; editing applies no length limit.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int n) { maxLength_ = n; }

    int CaretPos() const { return caret_; }
    int ScrollOffset() const { return scroll_; }
    // The caret exists only while the control has the focus.
    bool CaretShown() const { return caretShown_; }
    TPoint CaretPoint() const { return caretPoint_; }
    TSize CaretSize() const { return caretSize_; }

    TSize GetTextExtent(const WideString& text);
    // The character index at pixel x of the text (see the class comment of the header).
    int PixelToChar(int x, bool nearest);
    int CalcCaretPos();
    // Draws text at x (text coordinates) in the given colours, clipped to the margins;
    // returns the text's width.
    int DrawTextA(int x, TColor fontColor, TColor backColor, const WideString& text);
    // Moves the caret to p (ignored outside 0..length), scrolling it into view and, with
    // extend, growing or shrinking the selection.
    void SetCaretPos(int p, bool extend);

    void WMGetDlgCode(TMessage& Message);
    void WMImeComposition(TMessage& Message);
    // Routes WM_GETDLGCODE and WM_IME_COMPOSITION to their handlers, the rest on.
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    TNotifyEvent OnChange;

    void Paint() override;
    bool TakesFocusOnClick() const override { return true; }
    bool WantsKey(WORD Key, TShiftState Shift) const override;
    void DoEnter() override;
    void DoExit() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    void DefaultKeyPress(char Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    int widthOf(int chars);
    void deleteSelection();
    void insertAtCaret(const WideString& s);
    void placeCaret();
    void changed();

    bool autoSelect_ = true;
    bool hideSelection_ = true;
    int maxLength_ = 0;
    int selLength_ = 0;
    int selStart_ = 0;
    WideString text_;
    int scroll_ = 0;
    int caret_ = 0;
    bool shiftHeld_ = false;
    bool caretShown_ = false;
    TPoint caretPoint_;
    TSize caretSize_;
};
