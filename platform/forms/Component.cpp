#include "forms/Component.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "rtl/Exception.h"

AnsiString TObject::ClassName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Keep the last component of a qualified name; template arguments stay as they are.
    size_t angle = name.find('<');
    size_t colon = name.rfind("::", angle);
    if (colon != std::string::npos) name.erase(0, colon + 2);
    return AnsiString(name);
}

void TObject::Free() {
    BeforeDestruction();
    delete this;
}

TComponent::TComponent(TComponent* AOwner) : life_(std::make_shared<TComponent*>(this)) {
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    destroying_ = true;
    *life_ = nullptr;
    // Tell those that follow us before anything of ours goes away.
    auto notifies = std::move(freeNotifies_);
    for (TComponent* c : notifies) {
        auto& back = c->freeNotifies_;
        back.erase(std::remove(back.begin(), back.end(), this), back.end());
        c->Notification(this, TOperation::opRemove);
    }
    while (!components_.empty()) {
        TComponent* c = components_.back();
        components_.pop_back();
        c->owner_ = nullptr;
        c->Free();
    }
    if (owner_) owner_->RemoveComponent(this);
}

void TComponent::BeforeDestruction() {
    destroying_ = true;
}

TComponent* TComponent::Components(int i) const {
    if (i < 0 || i >= ComponentCount()) throw EListError("List index out of bounds (" + AnsiString(i) + ")");
    return components_[static_cast<size_t>(i)];
}

int TComponent::ComponentIndex() const {
    if (!owner_) return -1;
    auto& v = owner_->components_;
    auto it = std::find(v.begin(), v.end(), this);
    return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

TComponent* TComponent::FindComponent(const AnsiString& name) const {
    if (name.IsEmpty()) return nullptr;
    for (TComponent* c : components_)
        if (c->name_.AnsiCompareIC(name) == 0) return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* c) {
    if (!c || c->owner_ == this) return;
    if (c->owner_) c->owner_->RemoveComponent(c);
    c->owner_ = this;
    components_.push_back(c);
}

void TComponent::RemoveComponent(TComponent* c) {
    auto it = std::find(components_.begin(), components_.end(), c);
    if (it == components_.end()) return;
    components_.erase(it);
    c->owner_ = nullptr;
    if (!destroying_) Notification(c, TOperation::opRemove);
}

void TComponent::SetName(const AnsiString& name) {
    if (name.AnsiCompareIC(name_) != 0 && owner_ && !name.IsEmpty()) {
        if (TComponent* other = owner_->FindComponent(name); other && other != this)
            throw EComponentError("A component named " + name + " already exists");
    }
    name_ = name;
}

void TComponent::FreeNotification(TComponent* c) {
    if (!c || c == this) return;
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), c) == freeNotifies_.end()) {
        freeNotifies_.push_back(c);
        c->freeNotifies_.push_back(this);
    }
}

void TComponent::RemoveFreeNotification(TComponent* c) {
    freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), c), freeNotifies_.end());
    if (c)
        c->freeNotifies_.erase(std::remove(c->freeNotifies_.begin(), c->freeNotifies_.end(), this),
                               c->freeNotifies_.end());
}

void TComponent::Notification(TComponent*, TOperation) {}
