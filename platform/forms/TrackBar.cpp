#include "forms/TrackBar.h"

#include <algorithm>

TTrackBar::TTrackBar(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    SetBounds(0, 0, 150, 45);
}

void TTrackBar::SetMin(int v) {
    min_ = v;
    if (max_ < min_) max_ = min_;
    SetPosition(position_);
}

void TTrackBar::SetMax(int v) {
    max_ = v;
    if (min_ > max_) min_ = max_;
    SetPosition(position_);
}

void TTrackBar::SetPosition(int v) {
    v = std::clamp(v, min_, max_);
    if (v == position_) return;
    position_ = v;
    Invalidate();
    if (OnChange) OnChange(this);
}

bool TTrackBar::WantsKey(WORD Key, TShiftState Shift) const {
    if (Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN) return true;
    return TWinControl::WantsKey(Key, Shift);
}

void TTrackBar::DefaultKeyDown(WORD Key, TShiftState Shift) {
    switch (Key) {
        case VK_LEFT:
        case VK_UP:
            SetPosition(position_ - 1);
            break;
        case VK_RIGHT:
        case VK_DOWN:
            SetPosition(position_ + 1);
            break;
        case VK_PRIOR:
            SetPosition(position_ - pageSize_);
            break;
        case VK_NEXT:
            SetPosition(position_ + pageSize_);
            break;
        case VK_HOME:
            SetPosition(min_);
            break;
        case VK_END:
            SetPosition(max_);
            break;
        default:
            TWinControl::DefaultKeyDown(Key, Shift);
    }
}
