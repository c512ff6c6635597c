#include "forms/StdCtrls.h"

#include <algorithm>
#include <atomic>
#include <cctype>

#include "forms/Forms.h"

static std::atomic<int> beeps{0};
void MessageBeepCount(int delta) { beeps += delta; }
int BeepCount() { return beeps.load(); }

// ---- buttons ----

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    setCaptionFromName_ = true;
}

void TButtonControl::DefaultKeyUp(WORD Key, TShiftState Shift) {
    // A button control reacts to Space like to a click, when the key comes back up.
    if (Key == VK_SPACE && Shift.Empty()) ClickedByUser();
}

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 75, 25); }

void TButton::Click() {
    if (TCustomForm* f = GetParentForm(this)) f->SetModalResult(modalResult_);
    TButtonControl::Click();
}

bool TButton::DialogKey(WORD Key, TShiftState Shift) {
    if (!Shift.Empty() || !CanFocus()) return false;
    if (Key == VK_RETURN) {
        // The focused button takes Enter; otherwise the default button does, unless
        // another button has the focus.
        TCustomForm* f = GetParentForm(this);
        TWinControl* focused = f ? f->ActiveControl() : nullptr;
        bool active = focused == this || (default_ && !dynamic_cast<TButton*>(focused));
        if (!active) return false;
        Click();
        return true;
    }
    if (Key == VK_ESCAPE && cancel_) {
        Click();
        return true;
    }
    return false;
}

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 97, 17); }

void TCustomCheckBox::SetState(TCheckBoxState v) {
    if (v == state_) return;
    state_ = v;
    Click();
}

void TCustomCheckBox::Toggle() {
    switch (state_) {
        case cbUnchecked: SetState(allowGrayed_ ? cbGrayed : cbChecked); break;
        case cbChecked: SetState(cbUnchecked); break;
        case cbGrayed: SetState(cbChecked); break;
    }
}

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 113, 17); }

void TRadioButton::SetChecked(bool v) {
    if (v == checked_) return;
    checked_ = v;
    SetTabStop(v);
    if (!v) return;
    if (TWinControl* p = Parent()) {
        for (int i = 0; i < p->ControlCount(); ++i) {
            auto* r = dynamic_cast<TRadioButton*>(p->Controls(i));
            if (r && r != this) r->SetChecked(false);
        }
    }
    Click();
}

// ---- label ----

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    setCaptionFromName_ = true;
    SetBounds(0, 0, 65, 17);
    adjustSize();
}

void TLabel::SetAutoSize(bool v) {
    autoSize_ = v;
    adjustSize();
}

void TLabel::SetWordWrap(bool v) {
    wordWrap_ = v;
    adjustSize();
}

void TLabel::adjustSize() {
    if (!autoSize_) return;
    int h = Font()->TextHeight("0");
    if (wordWrap_) {
        // Width stays; height grows by the lines the words need.
        int lines = 1, x = 0;
        int space = Font()->TextWidth(" ");
        std::string word;
        auto flush = [&] {
            if (word.empty()) return;
            int w = Font()->TextWidth(word);
            if (x > 0 && x + space + w > Width()) {
                ++lines;
                x = w;
            } else {
                x += (x > 0 ? space : 0) + w;
            }
            word.clear();
        };
        for (char c : Caption().str()) {
            if (c == ' ') flush();
            else if (c == '\n') {
                flush();
                ++lines;
                x = 0;
            } else if (c != '\r') word += c;
        }
        flush();
        SetBounds(Left(), Top(), Width(), lines * h);
        return;
    }
    SetBounds(Left(), Top(), std::max(Font()->TextWidth(Caption()), 0), h);
}

void TLabel::Paint() {
    TCanvas* c = Canvas();
    c->Font()->Assign(*Font());
    int w = c->TextWidth(Caption());
    int x = alignment_ == taLeftJustify ? 0 : alignment_ == taRightJustify ? Width() - w : (Width() - w) / 2;
    c->TextOut(x, 0, Caption());
}

// ---- edit ----

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    setCaptionFromName_ = true;
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 21);
}

void TCustomEdit::SetText(const AnsiString& v) {
    if (v == Text()) return;
    selStart_ = 0;
    selLength_ = 0;
    anchor_ = 0;
    TWinControl::SetText(v);
}

void TCustomEdit::SetSelStart(int v) {
    selStart_ = std::clamp(v, 0, Text().Length());
    selLength_ = 0;
    anchor_ = selStart_;
}

void TCustomEdit::SetSelLength(int v) {
    selLength_ = std::clamp(v, 0, Text().Length() - selStart_);
    anchor_ = selStart_;
}

AnsiString TCustomEdit::SelText() const { return Text().str().substr(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_)); }

void TCustomEdit::SetSelText(const AnsiString& v) {
    std::string t = Text().str();
    t.replace(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_), v.str());
    userReplace(AnsiString(t), selStart_ + v.Length());
}

void TCustomEdit::SelectAll() {
    selStart_ = 0;
    anchor_ = 0;
    selLength_ = Text().Length();
}

void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
}

void TCustomEdit::DoEnter() {
    if (autoSelect_ && !multiLine()) SelectAll();
    TWinControl::DoEnter();
}

void TCustomEdit::userReplace(const AnsiString& text, int caret) {
    modified_ = true;
    if (text == Text()) {
        SetSelStart(caret);
        return;
    }
    // Written directly so that the caret stays where the edit put it, then Change runs.
    selStart_ = std::clamp(caret, 0, text.Length());
    selLength_ = 0;
    anchor_ = selStart_;
    TWinControl::SetText(text);
}

void TCustomEdit::DefaultKeyDown(WORD Key, TShiftState Shift) {
    int len = Text().Length();
    bool shift = Shift.Contains(ssShift);
    auto moveTo = [&](int pos) {
        pos = std::clamp(pos, 0, len);
        if (shift) {
            if (selLength_ == 0) anchor_ = selStart_;
            int a = anchor_;
            selStart_ = std::min(a, pos);
            selLength_ = std::abs(pos - a);
        } else {
            selStart_ = pos;
            selLength_ = 0;
            anchor_ = pos;
        }
    };
    // The moving end of a selection is the one away from the anchor.
    int caret = selLength_ > 0 && anchor_ == selStart_ ? selStart_ + selLength_ : selStart_;
    switch (Key) {
        case VK_LEFT:
            if (!shift && selLength_ > 0) moveTo(selStart_);
            else moveTo(caret - 1);
            break;
        case VK_RIGHT:
            if (!shift && selLength_ > 0) moveTo(selStart_ + selLength_);
            else moveTo(caret + 1);
            break;
        case VK_HOME: moveTo(0); break;
        case VK_END: moveTo(len); break;
        case VK_DELETE: {
            if (readOnly_) break;
            std::string t = Text().str();
            if (selLength_ > 0) {
                t.erase(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_));
                userReplace(AnsiString(t), selStart_);
            } else if (selStart_ < len) {
                t.erase(static_cast<size_t>(selStart_), 1);
                userReplace(AnsiString(t), selStart_);
            }
            break;
        }
        default: break;
    }
}

void TCustomEdit::DefaultKeyPress(char Key) {
    unsigned char k = static_cast<unsigned char>(Key);
    if (k == 8) {
        if (readOnly_) return;
        std::string t = Text().str();
        if (selLength_ > 0) {
            t.erase(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_));
            userReplace(AnsiString(t), selStart_);
        } else if (selStart_ > 0) {
            t.erase(static_cast<size_t>(selStart_ - 1), 1);
            userReplace(AnsiString(t), selStart_ - 1);
        }
        return;
    }
    if (k < 32 && !(multiLine() && (k == 13 || k == 9))) return;
    if (readOnly_) {
        MessageBeepCount(1);
        return;
    }
    std::string ins;
    if (k == 13) ins = "\r\n";
    else ins = std::string(1, Key);
    if (charCase_ == ecUpperCase) ins = AnsiString(ins).UpperCase().str();
    if (charCase_ == ecLowerCase) ins = AnsiString(ins).LowerCase().str();
    if (maxLength_ > 0 && Text().Length() - selLength_ + static_cast<int>(ins.size()) > maxLength_) {
        MessageBeepCount(1);
        return;
    }
    std::string t = Text().str();
    t.replace(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_), ins);
    userReplace(AnsiString(t), selStart_ + static_cast<int>(ins.size()));
}

// ---- group box ----

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner) {
    setCaptionFromName_ = true;
    SetBounds(0, 0, 185, 105);
}

TRect TGroupBox::AdjustClientRect(TRect r) const {
    r.Top += Font()->TextHeight("0");
    return TRect{r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2};
}
