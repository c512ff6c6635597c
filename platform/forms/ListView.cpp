#include "forms/ListView.h"

#include <algorithm>
#include <functional>

TListColumn* TListColumns::Add() {
    columns_.push_back(std::make_unique<TListColumn>());
    renumber();
    return columns_.back().get();
}

TListColumn* TListColumns::Items(int i) const {
    if (i < 0 || i >= Count()) throw EListError("List index out of bounds (" + AnsiString(i) + ")");
    return columns_[static_cast<size_t>(i)].get();
}

void TListColumns::Delete(int i) {
    Items(i);
    columns_.erase(columns_.begin() + i);
    renumber();
}

void TListColumns::renumber() {
    for (size_t i = 0; i < columns_.size(); ++i) columns_[i]->index_ = static_cast<int>(i);
}

TListItem::TListItem(TListItems* owner) : owner_(owner) {}

int TListItem::Index() const {
    return owner_->IndexOf(this);
}
TCustomListView* TListItem::ListView() const {
    return owner_->Owner();
}
void TListItem::Delete() {
    owner_->Delete(Index());
}

void TListItem::SetChecked(bool v) {
    if (v == checked_) return;
    checked_ = v;
    if (TCustomListView* lv = ListView())
        lv->notifyStateChange(this, lv->stateOf(this, !v, selected_), lv->stateOf(this, v, selected_));
}

void TListItem::SetSelected(bool v) {
    if (TCustomListView* lv = ListView())
        lv->selectItem(this, v);
    else
        selected_ = v;
}

TListItem* TListItems::Insert(int index) {
    if (index < 0 || index > Count())
        throw EListError("List index out of bounds (" + AnsiString(index) + ")");
    items_.insert(items_.begin() + index, std::make_unique<TListItem>(this));
    return items_[static_cast<size_t>(index)].get();
}

TListItem* TListItems::Item(int i) const {
    if (i < 0 || i >= Count()) throw EListError("List index out of bounds (" + AnsiString(i) + ")");
    return items_[static_cast<size_t>(i)].get();
}

int TListItems::IndexOf(const TListItem* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return static_cast<int>(i);
    return -1;
}

void TListItems::Delete(int i) {
    TListItem* item = Item(i);
    if (owner_) {
        if (owner_->focused_ == item) owner_->focused_ = nullptr;
        if (owner_->OnDeletion) owner_->OnDeletion(owner_, item);
    }
    items_.erase(items_.begin() + i);
}

void TListItems::Clear() {
    while (!items_.empty()) Delete(Count() - 1);
}

TCustomListView::TCustomListView(TComponent* AOwner)
    : TWinControl(AOwner), items_(std::make_unique<TListItems>(this)) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 250, 150);
}

TCustomListView::~TCustomListView() {
    OnDeletion = nullptr;
    items_.reset();
}

void TCustomListView::selectItem(TListItem* item, bool v) {
    if (item->selected_ == v) return;
    TWeakRef<TCustomListView> self = this;
    if (v && !multiSelect_) {
        for (int i = 0; i < items_->Count(); ++i) {
            TListItem* other = items_->Item(i);
            if (other != item && other->selected_) {
                other->selected_ = false;
                notifyStateChange(other, stateOf(other, other->checked_, true),
                                  stateOf(other, other->checked_, false));
                if (!self) return;
                if (OnSelectItem) OnSelectItem(this, other, false);
                if (!self) return;
            }
        }
    }
    item->selected_ = v;
    if (v) focused_ = item;
    notifyStateChange(item, stateOf(item, item->checked_, !v), stateOf(item, item->checked_, v));
    if (!self) return;
    if (OnSelectItem) OnSelectItem(this, item, v);
}

unsigned TCustomListView::stateOf(const TListItem* item, bool checked, bool selected) const {
    return (selected ? LVIS_SELECTED : 0u) | (item == focused_ ? LVIS_FOCUSED : 0u) |
           ((checked ? 2u : 1u) << 12);
}

void TCustomListView::notifyStateChange(TListItem* item, unsigned oldState, unsigned newState) {
    NMLISTVIEW nm;
    nm.hdr.hwndFrom = Handle();
    nm.hdr.code = LVN_ITEMCHANGED;
    nm.iItem = item->Index();
    nm.uChanged = LVIF_STATE;
    nm.uOldState = oldState;
    nm.uNewState = newState;
    Perform(CN_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
}

LRESULT TCustomListView::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == CN_NOTIFY && lParam) {
        const auto* nm = reinterpret_cast<const NMLISTVIEW*>(lParam);
        if (nm->hdr.code == LVN_ITEMCHANGED && nm->iItem >= 0 && nm->iItem < items_->Count()) {
            if (OnChange) OnChange(this, items_->Item(nm->iItem), ctState);
            return 0;
        }
    }
    return TWinControl::WndProc(msg, wParam, lParam);
}

TListItem* TCustomListView::Selected() const {
    for (int i = 0; i < items_->Count(); ++i)
        if (items_->Item(i)->selected_) return items_->Item(i);
    return nullptr;
}

void TCustomListView::SetSelected(TListItem* item) {
    if (!item) {
        for (int i = 0; i < items_->Count(); ++i) items_->Item(i)->SetSelected(false);
        return;
    }
    if (multiSelect_)
        for (int i = 0; i < items_->Count(); ++i)
            if (items_->Item(i) != item) items_->Item(i)->SetSelected(false);
    item->SetSelected(true);
}

int TCustomListView::ItemIndex() const {
    TListItem* s = Selected();
    return s ? s->Index() : -1;
}

void TCustomListView::SetItemIndex(int v) {
    SetSelected(v >= 0 && v < items_->Count() ? items_->Item(v) : nullptr);
}

int TCustomListView::SelCount() const {
    int n = 0;
    for (int i = 0; i < items_->Count(); ++i) n += items_->Item(i)->selected_ ? 1 : 0;
    return n;
}

int TCustomListView::RowHeight() const {
    int h = Font()->TextHeight("0") + 4;
    if (SmallImages()) h = std::max(h, SmallImages()->Height() + 1);
    return h;
}

TRect TCustomListView::ItemRect(int index) const {
    int top = (viewStyle_ == vsReport ? HeaderHeight() : 0) + index * RowHeight();
    int width = 0;
    for (int i = 0; i < columns_.Count(); ++i) width += columns_.Items(i)->Width();
    if (viewStyle_ != vsReport || width == 0) width = ClientWidth();
    return TRect{0, top, width, top + RowHeight()};
}

TListItem* TCustomListView::GetItemAt(int X, int Y) const {
    int top = viewStyle_ == vsReport ? HeaderHeight() : 0;
    if (Y < top) return nullptr;
    int row = (Y - top) / RowHeight();
    if (row >= items_->Count()) return nullptr;
    TRect r = ItemRect(row);
    // Without row selection only the first column's text area counts.
    int right =
        rowSelect_ || viewStyle_ != vsReport || columns_.Count() == 0 ? r.Right : columns_.Items(0)->Width();
    if (X < 0 || X >= right) return nullptr;
    return items_->Item(row);
}

void TCustomListView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        if (viewStyle_ == vsReport && Y >= 0 && Y < HeaderHeight()) {
            int x = 0;
            for (int i = 0; i < columns_.Count(); ++i) {
                x += columns_.Items(i)->Width();
                if (X < x) {
                    if (OnColumnClick) OnColumnClick(this, columns_.Items(i));
                    break;
                }
            }
        } else if (TListItem* item = GetItemAt(X, Y)) {
            if (checkboxes_ && X < 16) item->SetChecked(!item->Checked());
            SetSelected(item);
        }
    }
    TWinControl::MouseDown(Button, Shift, X, Y);
}

bool TCustomListView::WantsKey(WORD Key, TShiftState) const {
    return Key == VK_UP || Key == VK_DOWN || Key == VK_LEFT || Key == VK_RIGHT;
}

void TCustomListView::DefaultKeyDown(WORD Key, TShiftState) {
    int n = items_->Count();
    if (n == 0) return;
    int i = ItemIndex();
    switch (Key) {
        case VK_UP:
            i = std::max(0, i - 1);
            break;
        case VK_DOWN:
            i = std::min(n - 1, i + 1);
            break;
        case VK_HOME:
            i = 0;
            break;
        case VK_END:
            i = n - 1;
            break;
        default:
            return;
    }
    SetSelected(items_->Item(i));
}

void TCustomListView::DefaultKeyPress(char Key) {
    if (Key == ' ' && checkboxes_)
        if (TListItem* s = Selected()) s->SetChecked(!s->Checked());
}
