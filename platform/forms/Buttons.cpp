#include "forms/Buttons.h"

#include "forms/Forms.h"

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) {
    setCaptionFromName_ = true;
    SetBounds(0, 0, 23, 22);
}

void TSpeedButton::SetDown(bool v) {
    if (groupIndex_ == 0) v = false;
    if (v == down_) return;
    if (!v && !allowAllUp_) {
        // The last button down in a group without all-up stays down.
        bool otherDown = false;
        if (TWinControl* p = Parent())
            for (int i = 0; i < p->ControlCount(); ++i) {
                auto* b = dynamic_cast<TSpeedButton*>(p->Controls(i));
                if (b && b != this && b->groupIndex_ == groupIndex_ && b->down_) otherDown = true;
            }
        if (!otherDown) return;
    }
    down_ = v;
    if (v)
        if (TWinControl* p = Parent())
            for (int i = 0; i < p->ControlCount(); ++i) {
                auto* b = dynamic_cast<TSpeedButton*>(p->Controls(i));
                if (b && b != this && b->groupIndex_ == groupIndex_) b->down_ = false;
            }
}

void TSpeedButton::ClickedByUser() {
    if (groupIndex_ != 0) {
        if (!down_)
            SetDown(true);
        else if (allowAllUp_) {
            down_ = false;
        }
    }
    Click();
}

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner) {}

void TBitBtn::SetKind(TBitBtnKind v) {
    kind_ = v;
    struct KindInfo {
        const char* caption;
        TModalResult result;
        bool isDefault, isCancel;
    };
    static const KindInfo info[] = {
        {"", mrNone, false, false},        {"OK", mrOk, true, false},
        {"Cancel", mrCancel, false, true}, {"&Help", mrNone, false, false},
        {"&Yes", mrYes, true, false},      {"&No", mrNo, false, true},
        {"&Close", mrNone, false, false},  {"Abort", mrAbort, false, false},
        {"&Retry", mrRetry, false, false}, {"&Ignore", mrIgnore, false, false},
        {"&All", mrAll, false, false},
    };
    if (v == bkCustom) return;
    const KindInfo& k = info[v];
    SetCaption(k.caption);
    SetModalResult(k.result);
    SetDefault(k.isDefault);
    SetCancel(k.isCancel);
}

void TBitBtn::Click() {
    // A Close button closes its form.
    if (kind_ == bkClose)
        if (TCustomForm* f = GetParentForm(this)) {
            TButton::Click();
            f->Close();
            return;
        }
    TButton::Click();
}
