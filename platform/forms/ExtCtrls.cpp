#include "forms/ExtCtrls.h"

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    setCaptionFromName_ = true;
    SetBounds(0, 0, 185, 41);
}

void TCustomPanel::SetBevelInner(TBevelCut v) {
    bevelInner_ = v;
    Realign();
}
void TCustomPanel::SetBevelOuter(TBevelCut v) {
    bevelOuter_ = v;
    Realign();
}
void TCustomPanel::SetBevelWidth(int v) {
    bevelWidth_ = v;
    Realign();
}
void TCustomPanel::SetBorderWidth(int v) {
    borderWidth_ = v;
    Realign();
}

TRect TCustomPanel::AdjustClientRect(TRect r) const {
    int inset = borderWidth_;
    if (bevelOuter_ != bvNone) inset += bevelWidth_;
    if (bevelInner_ != bvNone) inset += bevelWidth_;
    return TRect{r.Left + inset, r.Top + inset, r.Right - inset, r.Bottom - inset};
}

void TCustomPanel::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->Color = Color();
    c->FillRect(ClientRect());
    c->Font()->Assign(*Font());
    int w = c->TextWidth(Caption());
    int x = alignment_ == taLeftJustify ? 0 : alignment_ == taRightJustify ? Width() - w : (Width() - w) / 2;
    if (!Caption().IsEmpty()) c->TextOut(x, (Height() - c->TextHeight(Caption())) / 2, Caption());
}

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 105, 105); }

void TPaintBox::Paint() {
    Canvas()->Font()->Assign(*Font());
    if (OnPaint) OnPaint(this);
}

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 50, 50); }

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

TTimer::~TTimer() {
    if (running_) Application->UnregisterTimer(this);
}

void TTimer::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    update();
}

void TTimer::SetInterval(unsigned v) {
    if (v == interval_) return;
    interval_ = v;
    update();
}

void TTimer::SetOnTimer(TNotifyEvent fn) {
    onTimer_ = std::move(fn);
    update();
}

void TTimer::update() {
    if (running_) Application->UnregisterTimer(this);
    if (enabled_ && interval_ > 0 && onTimer_) Application->RegisterTimer(this);
}

void TTimer::Timer() {
    if (onTimer_) {
        auto fn = onTimer_;  // the handler may free the timer or replace itself
        fn(this);
    }
}
