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

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 105, 105);
}

void TPaintBox::Paint() {
    Canvas()->Font()->Assign(*Font());
    if (OnPaint) OnPaint(this);
}

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 50, 50);
}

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

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner) : TGroupBox(AOwner), items_(new TItemStrings) {
    items_->OnItemsChange = [this](TItemStrings::Op, int) { rebuild(); };
}

TCustomRadioGroup::~TCustomRadioGroup() {
    items_->OnItemsChange = nullptr;
    delete items_;
}

void TCustomRadioGroup::rebuild() {
    updating_ = true;
    for (TRadioButton* b : buttons_) b->Free();
    buttons_.clear();
    for (int i = 0; i < items_->GetCount(); ++i) {
        // Owned by nobody: the group frees them with itself, and they stay out of the
        // owner's component list, so a walk over the owner's components never meets them.
        auto* b = new TRadioButton(nullptr);
        b->SetCaption(items_->Get(i));
        b->SetParent(this);
        b->OnClick = [this, i](TObject*) {
            if (updating_) return;
            itemIndex_ = i;
            Click();
        };
        buttons_.push_back(b);
    }
    if (itemIndex_ >= static_cast<int>(buttons_.size())) itemIndex_ = -1;
    if (itemIndex_ >= 0) buttons_[static_cast<size_t>(itemIndex_)]->SetChecked(true);
    updating_ = false;
    arrange();
}

void TCustomRadioGroup::SetItemIndex(int v) {
    if (v < -1) v = -1;
    if (v >= static_cast<int>(buttons_.size())) v = static_cast<int>(buttons_.size()) - 1;
    if (v == itemIndex_) return;
    if (itemIndex_ >= 0) {
        updating_ = true;
        buttons_[static_cast<size_t>(itemIndex_)]->SetChecked(false);
        updating_ = false;
    }
    itemIndex_ = v;
    if (v >= 0) buttons_[static_cast<size_t>(v)]->SetChecked(true);
}

void TCustomRadioGroup::SetColumns(int v) {
    columns_ = std::max(1, std::min(16, v));
    arrange();
}

void TCustomRadioGroup::Resized() {
    TGroupBox::Resized();
    arrange();
}

void TCustomRadioGroup::arrange() {
    if (buttons_.empty()) return;
    TRect r = AdjustClientRect(ClientRect());
    int n = static_cast<int>(buttons_.size());
    int rows = (n + columns_ - 1) / columns_;
    int colWidth = r.Width() / columns_;
    int rowHeight = rows ? r.Height() / rows : 0;
    for (int i = 0; i < n; ++i) {
        int col = i / rows, row = i % rows;
        buttons_[static_cast<size_t>(i)]->SetBounds(r.Left + 6 + col * colWidth, r.Top + row * rowHeight,
                                                    colWidth - 8, rowHeight);
    }
}
