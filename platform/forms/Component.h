#pragma once
// Root of the component model: TObject (class names for dumps and lookups) and TComponent
// (ownership, names, tags, weak references).
//
// Lifetime rules:
// - An owner frees what it owns, last created first, when it is freed itself.
// - Free() is the preferred way to destroy a component: it runs BeforeDestruction (where a
//   form fires OnDestroy) while the most derived object is still whole, then deletes.
//   An owner frees its components the same way. A plain delete works too, but a form's
//   OnDestroy then runs after the derived class' destructor.
// - TWeakRef<T> follows a component without keeping it alive: it reads null once the
//   component is gone, so screens that free themselves leave nothing dangling.
#include <cstdint>
#include <memory>
#include <vector>

#include "rtl/AnsiString.h"
#include "rtl/Exception.h"

class TObject {
public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    // Unqualified class name of the most derived class, e.g. "TButton" or "TfrmAutor".
    AnsiString ClassName() const;
    template <class T>
    bool InheritsFrom() const {
        return dynamic_cast<const T*>(this) != nullptr;
    }

    virtual void BeforeDestruction() {}
    void Free();
};

// Deleter for smart pointers that free components the preferred way.
struct TObjectFree {
    void operator()(TObject* o) const {
        if (o) o->Free();
    }
};

enum class TOperation { opInsert, opRemove };

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int i) const;
    int ComponentIndex() const;
    // A direct owned component with this name (compared without regard to case), or null.
    TComponent* FindComponent(const AnsiString& name) const;
    void InsertComponent(TComponent* c);
    void RemoveComponent(TComponent* c);

    const AnsiString& Name() const { return name_; }
    virtual void SetName(const AnsiString& name);
    intptr_t Tag() const { return tag_; }
    void SetTag(intptr_t tag) { tag_ = tag; }

    // Called once the component's design-time settings are all in place (for forms: in
    // DoCreate, for every component the form owns, before OnCreate), like after streaming.
    virtual void Loaded() {}

    bool Destroying() const { return destroying_; }
    void BeforeDestruction() override;

    // Shared cell that reads this component while it lives and null afterwards.
    const std::shared_ptr<TComponent*>& Life() const { return life_; }

    // Asks to be told (Notification with opRemove) when c is freed.
    void FreeNotification(TComponent* c);
    void RemoveFreeNotification(TComponent* c);

protected:
    virtual void Notification(TComponent* AComponent, TOperation Operation);

private:
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    std::vector<TComponent*> freeNotifies_;
    AnsiString name_;
    intptr_t tag_ = 0;
    bool destroying_ = false;
    std::shared_ptr<TComponent*> life_;
};

// Non-owning reference that turns null when its component is freed. Window thread only.
template <class T>
class TWeakRef {
public:
    TWeakRef() = default;
    TWeakRef(T* p) { *this = p; }
    TWeakRef& operator=(T* p) {
        if (p) {
            life_ = p->Life();
            ptr_ = p;
        } else {
            life_.reset();
            ptr_ = nullptr;
        }
        return *this;
    }
    T* get() const { return life_ && *life_ ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    operator T*() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::shared_ptr<TComponent*> life_;
    T* ptr_ = nullptr;
};
