#include "forms/ProgressBar.h"

#include <algorithm>
#include <functional>

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 150, 16);
}

void TProgressBar::SetMin(int v) {
    min_ = v;
    if (max_ < min_) max_ = min_;
    SetPosition(position_);
}

void TProgressBar::SetMax(int v) {
    max_ = v;
    if (min_ > max_) min_ = max_;
    SetPosition(position_);
}

void TProgressBar::SetPosition(int v) {
    position_ = std::clamp(v, min_, max_);
}

void TProgressBar::StepIt() {
    // Past the maximum the bar starts over from the minimum, like the system's bar.
    int p = position_ + step_;
    int range = max_ - min_;
    if (p > max_ && range > 0) p = min_ + (p - min_) % range;
    SetPosition(p);
}
