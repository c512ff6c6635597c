#pragma once
// List box with a check box per item. Setting Checked fires nothing; a user's toggle (a
// click on the check box, or Space on the selected item) fires OnClickCheck.
#include "forms/StdCtrls.h"

class TCheckListBox : public TCustomListBox {
public:
    explicit TCheckListBox(TComponent* AOwner);
    bool Checked(int index) const { return State(index) == cbChecked; }
    void SetChecked(int index, bool v) { SetState(index, v ? cbChecked : cbUnchecked); }
    TCheckBoxState State(int index) const;
    void SetState(int index, TCheckBoxState v);
    bool ItemEnabled(int index) const;
    void SetItemEnabled(int index, bool v);
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool v) { allowGrayed_ = v; }
    // Width of the check box area at the left of each item.
    static constexpr int CheckWidth = 16;

    TNotifyEvent OnClickCheck;
    // A user's toggle of an item's check box.
    void ToggleByUser(int index);
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DefaultKeyPress(char Key) override;

protected:
    void itemsChanged(TItemStrings::Op op, int index) override;

private:
    void check(int index) const;
    std::vector<TCheckBoxState> states_;
    std::vector<bool> enabled_;
    bool allowGrayed_ = false;
};
