#include "forms/UpDown.h"

#include <algorithm>
#include <functional>

TUpDown::TUpDown(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 17, 21);
}

void TUpDown::SetAssociate(TWinControl* c) {
    associate_ = c;
    if (c) {
        // It sits against the right edge of its associate.
        if (c->Parent() && Parent() != c->Parent()) SetParent(c->Parent());
        SetBounds(c->Left() + c->Width(), c->Top(), Width(), c->Height());
        showPosition();
    }
}

void TUpDown::SetPosition(int v) {
    position_ = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    showPosition();
}

void TUpDown::showPosition() {
    TWinControl* a = associate_.get();
    if (!a) return;
    AnsiString s(position_);
    if (thousands_ && std::abs(position_) >= 1000) {
        std::string digits = std::to_string(std::abs(position_));
        std::string out;
        for (size_t i = 0; i < digits.size(); ++i) {
            if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
            out += digits[i];
        }
        s = (position_ < 0 ? "-" : "") + out;
    }
    a->SetText(s);
}

void TUpDown::UserClick(TUDBtnType button) {
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    if (!allow) return;
    int lo = std::min(min_, max_), hi = std::max(min_, max_);
    int p = position_ + (button == btNext ? increment_ : -increment_);
    if (p > hi) p = wrap_ ? lo : hi;
    if (p < lo) p = wrap_ ? hi : lo;
    SetPosition(p);
    if (OnClick) OnClick(this, button);
}

void TUpDown::ClickedByUser() {
    // The upper half is the up arrow.
    TPoint p = ScreenToClient(Mouse->CursorPos());
    UserClick(p.Y < Height() / 2 ? btNext : btPrev);
}
