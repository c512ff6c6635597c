#include "forms/CheckLst.h"

TCheckListBox::TCheckListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}

void TCheckListBox::check(int index) const {
    if (index < 0 || index >= items_->GetCount())
        throw EListError("List index out of bounds (" + AnsiString(index) + ")");
}

void TCheckListBox::itemsChanged(TItemStrings::Op op, int index) {
    TCustomListBox::itemsChanged(op, index);
    switch (op) {
        case TItemStrings::Inserted:
            states_.insert(states_.begin() + index, cbUnchecked);
            enabled_.insert(enabled_.begin() + index, true);
            break;
        case TItemStrings::Deleted:
            states_.erase(states_.begin() + index);
            enabled_.erase(enabled_.begin() + index);
            break;
        case TItemStrings::Cleared:
            states_.assign(static_cast<size_t>(items_->GetCount()), cbUnchecked);
            enabled_.assign(static_cast<size_t>(items_->GetCount()), true);
            break;
        case TItemStrings::Changed:
            break;
    }
}

TCheckBoxState TCheckListBox::State(int index) const {
    check(index);
    return states_[static_cast<size_t>(index)];
}

void TCheckListBox::SetState(int index, TCheckBoxState v) {
    check(index);
    states_[static_cast<size_t>(index)] = v;
}

bool TCheckListBox::ItemEnabled(int index) const {
    check(index);
    return enabled_[static_cast<size_t>(index)];
}

void TCheckListBox::SetItemEnabled(int index, bool v) {
    check(index);
    enabled_[static_cast<size_t>(index)] = v;
}

void TCheckListBox::ToggleByUser(int index) {
    if (index < 0 || index >= items_->GetCount() || !enabled_[static_cast<size_t>(index)]) return;
    auto& s = states_[static_cast<size_t>(index)];
    switch (s) {
        case cbUnchecked:
            s = allowGrayed_ ? cbGrayed : cbChecked;
            break;
        case cbChecked:
            s = cbUnchecked;
            break;
        case cbGrayed:
            s = cbChecked;
            break;
    }
    if (OnClickCheck) OnClickCheck(this);
}

void TCheckListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    int i = ItemAtPos(TPoint{X, Y}, true);
    TCustomListBox::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft && i >= 0 && X < CheckWidth) ToggleByUser(i);
}

void TCheckListBox::DefaultKeyPress(char Key) {
    if (Key == ' ') ToggleByUser(ItemIndex());
}
