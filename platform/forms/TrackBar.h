#pragma once
// A slider over a range of whole positions. Setting Position keeps it within Min and Max
// and fires OnChange when it moves; arrow keys move it by one, Page Up and Down by PageSize.
#include "forms/StdCtrls.h"

class TTrackBar : public TWinControl {
public:
    explicit TTrackBar(TComponent* AOwner);
    bool TakesFocusOnClick() const override { return true; }
    int Min() const { return min_; }
    void SetMin(int v);
    int Max() const { return max_; }
    void SetMax(int v);
    int Position() const { return position_; }
    void SetPosition(int v);
    int PageSize() const { return pageSize_; }
    void SetPageSize(int v) { pageSize_ = v; }
    int Frequency() const { return frequency_; }
    void SetFrequency(int v) { frequency_ = v; }
    int ThumbLength() const { return thumbLength_; }
    void SetThumbLength(int v) { thumbLength_ = v; }

    TNotifyEvent OnChange;

    bool WantsKey(WORD Key, TShiftState Shift) const override;
    void DefaultKeyDown(WORD Key, TShiftState Shift) override;
    void ClickedByUser() override {}

private:
    int min_ = 0, max_ = 10, position_ = 0, pageSize_ = 2, frequency_ = 1, thumbLength_ = 20;
};
