#include "forms/Menus.h"

#include <algorithm>

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
    if (parent_) parent_->Remove(this);
    // Sub-items nobody owns go with their parent item.
    while (!items_.empty()) {
        TMenuItem* i = items_.back();
        items_.pop_back();
        i->parent_ = nullptr;
        if (!i->Owner()) i->Free();
    }
}

void TMenuItem::SetAction(TBasicAction* a) {
    action_ = a;
    if (auto* ca = dynamic_cast<TCustomAction*>(a)) {
        caption_ = ca->Caption();
        hint_ = ca->Hint();
        enabled_ = ca->Enabled();
        visible_ = ca->Visible();
        shortCut_ = ca->ShortCut();
    }
}

void TMenuItem::Add(TMenuItem* item) {
    Insert(Count(), item);
}

void TMenuItem::Insert(int index, TMenuItem* item) {
    if (!item) return;
    if (item->parent_) throw EMenuError("Menu inserted twice");
    if (index < 0 || index > Count()) throw EMenuError("Menu index out of range");
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
}

void TMenuItem::Remove(TMenuItem* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    items_.erase(it);
    item->parent_ = nullptr;
}

void TMenuItem::Clear() {
    while (!items_.empty()) {
        TMenuItem* i = items_.back();
        items_.pop_back();
        i->parent_ = nullptr;
        i->Free();
    }
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TMenuItem::Click() {
    if (!enabled_) return;
    if (OnClick)
        OnClick(this);
    else if (TBasicAction* a = action_.get())
        a->Execute();
}

bool TMenuItem::IsShortCut(TShortCut shortCut) {
    if (shortCut == 0) return false;
    for (size_t i = 0; i < items_.size(); ++i) {
        TMenuItem* item = items_[i];
        if (item->shortCut_ == shortCut && item->enabled_ && item->visible_) {
            item->Click();
            return true;
        }
        if (item->enabled_ && item->IsShortCut(shortCut)) return true;
    }
    return false;
}

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), items_(new TMenuItem(nullptr)) {}

TMenu::~TMenu() {
    items_->Free();
}

void TPopupMenu::Popup(int X, int Y) {
    popupPoint_ = TPoint{X, Y};
    if (OnPopup) OnPopup(this);
}
