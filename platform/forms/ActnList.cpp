#include "forms/ActnList.h"

#include <algorithm>

bool TBasicAction::Execute() {
    if (!OnExecute) return false;
    OnExecute(this);
    return true;
}

TContainedAction::~TContainedAction() {
    SetActionList(nullptr);
}

void TContainedAction::SetActionList(TActionList* list) {
    if (list == actionList_) return;
    if (actionList_) {
        auto& v = actionList_->actions_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    actionList_ = list;
    if (list) list->actions_.push_back(this);
}

TActionList::~TActionList() {
    for (TContainedAction* a : actions_) a->actionList_ = nullptr;
}

bool TActionList::IsShortCut(TShortCut shortCut) {
    if (shortCut == 0) return false;
    for (size_t i = 0; i < actions_.size(); ++i) {
        auto* a = dynamic_cast<TCustomAction*>(actions_[i]);
        if (a && a->ShortCut() == shortCut) {
            if (!a->Enabled()) return false;
            return a->Execute();
        }
    }
    return false;
}

bool TCustomAction::Execute() {
    if (!enabled_) return false;
    return TContainedAction::Execute();
}

void TCustomAction::SetCaption(const AnsiString& v) {
    caption_ = v;
    changed();
}
void TCustomAction::SetHint(const AnsiString& v) {
    hint_ = v;
    changed();
}
void TCustomAction::SetEnabled(bool v) {
    enabled_ = v;
    changed();
}
void TCustomAction::SetVisible(bool v) {
    visible_ = v;
    changed();
}

void TCustomAction::Link(TControl* c) {
    if (!c) return;
    links_.emplace_back(c);
    c->SetAction(this);
}

void TCustomAction::Unlink(TControl* c) {
    links_.erase(std::remove_if(links_.begin(), links_.end(),
                                [c](const TWeakRef<TControl>& r) { return r.get() == c || !r; }),
                 links_.end());
}

void TCustomAction::changed() {
    for (auto& r : links_)
        if (TControl* c = r.get(); c && c->Action() == this) c->ActionChanged();
}
