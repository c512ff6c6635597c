#include "ZeltoComp/UnicodeEdit.h"

#include <algorithm>

#include "forms/Clipbrd.h"

TUnicodeEdit::TUnicodeEdit(TComponent* AOwner) : TCustomControl(AOwner) {
    SetColor(clWindow);
    SetBounds(0, 0, 80, 25);
    SetTabStop(true);
}

// ---- text and selection ----

void TUnicodeEdit::changed() {
    TCustomControl::SetText(text_.ToAnsi());
    if (OnChange) OnChange(this);
}

void TUnicodeEdit::SetText(const WideString& v) {
    text_ = v;
    caret_ = text_.Length();
    if (autoSelect_) {
        selStart_ = 0;
        selLength_ = text_.Length();
    } else {
        selStart_ = text_.Length();
        selLength_ = 0;
    }
    Repaint();
    changed();
}

void TUnicodeEdit::SetSelText(const WideString& v) {
    deleteSelection();
    text_.str().insert(static_cast<size_t>(selStart_), v.str());
    selLength_ = v.Length();
    Repaint();
    changed();
}

WideString TUnicodeEdit::GetSelText() const {
    return WideString(text_.str().substr(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_)));
}

void TUnicodeEdit::SetSelStart(int n) {
    if (n < 0 || n > text_.Length()) return;
    selStart_ = caret_ = n;
    selLength_ = 0;
    Repaint();
}

void TUnicodeEdit::SetSelLength(int n) {
    if (n < 0) return;
    selLength_ = std::min(n, text_.Length() - selStart_);
    caret_ = selStart_ + selLength_;
    Repaint();
}

void TUnicodeEdit::SetHideSelection(bool v) {
    hideSelection_ = v;
    Repaint();
}

void TUnicodeEdit::deleteSelection() {
    if (selLength_ <= 0) return;
    text_.str().erase(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_));
    caret_ = selStart_;
    selLength_ = 0;
}

void TUnicodeEdit::insertAtCaret(const WideString& s) {
    text_.str().insert(static_cast<size_t>(caret_), s.str());
    // The selection stays where it was; the caret moves behind the inserted text.
    const int start = selStart_, length = selLength_;
    SetCaretPos(caret_ + s.Length(), false);
    selStart_ = start;
    selLength_ = length;
    Repaint();
}

// ---- measuring ----

TSize TUnicodeEdit::GetTextExtent(const WideString& text) {
    TCanvas* c = Canvas();
    c->Font()->Assign(*Font());
    TPoint p = c->TextExtent(text.ToAnsi());
    return TSize{p.X, p.Y};
}

int TUnicodeEdit::widthOf(int chars) {
    chars = std::clamp(chars, 0, text_.Length());
    return GetTextExtent(text_.SubString(1, chars)).cx;
}

int TUnicodeEdit::PixelToChar(int x, bool nearest) {
    const int len = text_.Length();
    for (int i = 1; i <= len; ++i) {
        int end = widthOf(i);
        if (end > x) {
            if (!nearest) return i - 1;
            int start = widthOf(i - 1);
            return end - x < x - start ? i : i - 1;
        }
    }
    return len;
}

int TUnicodeEdit::CalcCaretPos() {
    return widthOf(caret_) - scroll_;
}

// ---- caret ----

void TUnicodeEdit::SetCaretPos(int p, bool extend) {
    if (p < 0 || p > text_.Length()) return;
    const int X = widthOf(p);
    const int V = Width() - 2 * sc_HMargin;
    if (X < scroll_) {
        int D = scroll_ + Width() / 3 - X;
        if (scroll_ < D)
            scroll_ = 0;
        else
            scroll_ = widthOf(PixelToChar(scroll_ - D, false));
    } else if (X > scroll_ + V) {
        scroll_ += (X - scroll_ - V) + Width() / 3;
        int full = widthOf(text_.Length());
        if (full < scroll_ + V) scroll_ = full - V;
        scroll_ = widthOf(PixelToChar(scroll_, false) + 1);
    }

    if (!extend) {
        selStart_ = p;
        selLength_ = 0;
    } else if (caret_ == selStart_) {
        int end = selStart_ + selLength_;
        if (p > end) {
            selStart_ = end;
            selLength_ = p - end;
        } else {
            selLength_ += selStart_ - p;
            selStart_ = p;
        }
    } else {
        if (p < selStart_) {
            selLength_ = selStart_ - p;
            selStart_ = p;
        } else {
            selLength_ = p - selStart_;
        }
    }
    caret_ = p;
    Repaint();
}

void TUnicodeEdit::placeCaret() {
    caretPoint_ = TPoint{sc_HMargin + CalcCaretPos(), sc_VMargin};
}

// ---- drawing ----

int TUnicodeEdit::DrawTextA(int x, TColor fontColor, TColor backColor, const WideString& text) {
    const TSize size = GetTextExtent(text);
    const int left = sc_HMargin + x - scroll_;
    const int top = sc_VMargin;
    if (left > Width() - sc_HMargin || left + size.cx < sc_HMargin) return size.cx;
    TRect clip{std::max(left, sc_HMargin), top, std::min(left + size.cx, Width() - sc_HMargin),
               std::min(top + size.cy, Height() - sc_VMargin)};
    TCanvas* c = Canvas();
    c->Font()->SetColor(fontColor);
    c->Brush()->Style = bsSolid;
    c->Brush()->Color = backColor;
    c->ExtTextOut(left, top, ETO_CLIPPED | ETO_OPAQUE, &clip, text.ToAnsi());
    return size.cx;
}

void TUnicodeEdit::Paint() {
    TCanvas* c = Canvas();
    c->Font()->Assign(*Font());
    c->Pen()->Style = psSolid;
    c->Pen()->Width = 1;
    const int W = Width(), H = Height();
    c->Pen()->Color = clBtnShadow;
    c->MoveTo(0, H - 2);
    c->LineTo(0, 0);
    c->LineTo(W - 1, 0);
    c->Pen()->Color = clBtnHighlight;
    c->LineTo(W - 1, H - 1);
    c->LineTo(-1, H - 1);
    c->Pen()->Color = cl3DDkShadow;
    c->MoveTo(1, H - 3);
    c->LineTo(1, 1);
    c->LineTo(W - 2, 1);
    c->Pen()->Color = clBtnFace;
    c->LineTo(W - 2, H - 2);
    c->LineTo(0, H - 2);

    c->Brush()->Style = bsSolid;
    c->Brush()->Color = Color();
    c->FillRect(TRect{2, 2, W - 2, H - 2});

    const TColor fc = Font()->Color();
    if (selLength_ == 0) {
        DrawTextA(0, fc, Color(), text_);
    } else {
        int x = DrawTextA(0, fc, Color(), text_.SubString(1, selStart_));
        x += DrawTextA(x, clHighlightText, clHighlight, GetSelText());
        DrawTextA(x, fc, Color(), text_.SubString(selStart_ + selLength_ + 1, text_.Length()));
    }
    if (Focused() && caretShown_) placeCaret();
}

// ---- focus ----

void TUnicodeEdit::DoEnter() {
    TCustomControl::DoEnter();
    caretSize_ = TSize{1, GetTextExtent(WideString(u"a")).cy};
    caretShown_ = true;
    placeCaret();
}

void TUnicodeEdit::DoExit() {
    TCustomControl::DoExit();
    caretShown_ = false;
}

// ---- keys and mouse ----

bool TUnicodeEdit::WantsKey(WORD Key, TShiftState) const {
    return Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN;
}

void TUnicodeEdit::KeyDown(WORD& Key, TShiftState Shift) {
    const WideString before = text_;
    const bool extend = shiftHeld_ || Shift.Contains(ssShift);
    switch (Key) {
        case VK_BACK:
            if (selLength_ > 0) {
                deleteSelection();
                SetCaretPos(caret_, false);
            } else if (caret_ > 0) {
                text_.str().erase(static_cast<size_t>(caret_ - 1), 1);
                SetCaretPos(caret_ - 1, false);
            }
            break;
        case VK_DELETE:
            if (selLength_ > 0) {
                deleteSelection();
                SetCaretPos(caret_, false);
            } else if (caret_ < text_.Length()) {
                text_.str().erase(static_cast<size_t>(caret_), 1);
                SetCaretPos(caret_, false);
            }
            break;
        case VK_SHIFT:
            shiftHeld_ = true;
            break;
        case VK_HOME:
            SetCaretPos(0, extend);
            Key = 0;
            break;
        case VK_END:
            SetCaretPos(text_.Length(), extend);
            Key = 0;
            break;
        case VK_LEFT:
            SetCaretPos(caret_ - 1, extend);
            Key = 0;
            break;
        case VK_RIGHT:
            SetCaretPos(caret_ + 1, extend);
            Key = 0;
            break;
        default:
            if (Shift.Contains(ssCtrl) && Key == 'V' && Clipboard()->HasFormat(CF_UNICODETEXT))
                insertAtCaret(Clipboard()->AsWideText());
            break;
    }
    TCustomControl::KeyDown(Key, Shift);
    Repaint();
    if (text_.str() != before.str()) changed();
}

void TUnicodeEdit::KeyUp(WORD& Key, TShiftState) {
    if (Key == VK_SHIFT) shiftHeld_ = false;
}

void TUnicodeEdit::DefaultKeyPress(char Key) {
    // Control characters (Backspace, Ctrl+letter) are keys, handled in KeyDown.
    if (static_cast<unsigned char>(Key) < 32) return;
    deleteSelection();
    insertAtCaret(WideString(AnsiString(std::string(1, Key))));
    Repaint();
    changed();
}

void TUnicodeEdit::MouseDown(TMouseButton Button, TShiftState, int X, int) {
    if (!Focused() && CanFocus()) SetFocus();
    if (Button == mbLeft) SetCaretPos(PixelToChar(X + scroll_ - sc_HMargin, true), false);
}

void TUnicodeEdit::MouseMove(TShiftState Shift, int X, int) {
    if (Shift.Contains(ssLeft)) SetCaretPos(PixelToChar(X + scroll_ - sc_HMargin, true), true);
}

void TUnicodeEdit::MouseUp(TMouseButton Button, TShiftState, int X, int) {
    if (Button == mbLeft) SetCaretPos(PixelToChar(X + scroll_ - sc_HMargin, true), true);
}

// ---- messages ----

void TUnicodeEdit::WMGetDlgCode(TMessage& Message) {
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
}

void TUnicodeEdit::WMImeComposition(TMessage& Message) {
    if (Message.WParam & GCS_RESULTSTR) {
        if (auto result = TakePayload<WideString>(Message.LParam)) {
            insertAtCaret(*result);
            Repaint();
            changed();
            return;
        }
    }
    Message.Result = TCustomControl::WndProc(Message.Msg, Message.WParam, Message.LParam);
}

LRESULT TUnicodeEdit::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    TMessage m{msg, wParam, lParam, 0};
    if (msg == WM_GETDLGCODE) {
        WMGetDlgCode(m);
        return m.Result;
    }
    if (msg == WM_IME_COMPOSITION) {
        WMImeComposition(m);
        return m.Result;
    }
    return TCustomControl::WndProc(msg, wParam, lParam);
}
