#include "forms/Menus.h"

#include "forms/Forms.h"

#include <algorithm>

#include "rtl/SysUtils.h"

namespace {
UINT NextCommand() {
    // Window thread only, like every menu. Numbers stay below the system commands (0xE000
    // and up) and skip 0, which means "no command".
    static UINT next = 0;
    next = next % 0xDFFF + 1;
    return next;
}
}  // namespace

AnsiString ShortCutToText(TShortCut ShortCut) {
    const WORD key = ShortCut & 0xFF;
    AnsiString name;
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
        name = AnsiString(static_cast<char>(key));
    } else if (key >= VK_F1 && key <= VK_F12) {
        name = "F" + IntToStr(key - VK_F1 + 1);
    } else {
        static const struct {
            WORD key;
            const char* name;
        } names[] = {{VK_BACK, "BkSp"},   {VK_TAB, "Tab"},    {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"},
                     {VK_SPACE, "Space"}, {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"},    {VK_END, "End"},
                     {VK_HOME, "Home"},   {VK_LEFT, "Left"},  {VK_UP, "Up"},        {VK_RIGHT, "Right"},
                     {VK_DOWN, "Down"},   {VK_INSERT, "Ins"}, {VK_DELETE, "Del"}};
        for (const auto& n : names)
            if (n.key == key) name = n.name;
    }
    if (name.IsEmpty()) return "";
    AnsiString text;
    if (ShortCut & scShift) text += "Shift+";
    if (ShortCut & scCtrl) text += "Ctrl+";
    if (ShortCut & scAlt) text += "Alt+";
    return text + name;
}

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), command_(NextCommand()) {}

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
    if (TScreenBackEnd* b = Application->BackEnd()) b->ShowPopup(this, X, Y);
}
