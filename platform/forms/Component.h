#pragma once
#include <memory>
#include <string>
#include <vector>

// Owner-based lifetime: an owner frees the components it owns, in reverse order.
class TComponent {
public:
    explicit TComponent(TComponent* AOwner);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int i) const { return components_.at(i); }
    std::string Name;

private:
    TComponent* owner_;
    std::vector<TComponent*> components_;
};
