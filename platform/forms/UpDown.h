#pragma once
// Up-down arrow buttons.
#include <functional>

#include "forms/Controls.h"

enum TUDBtnType { btNext, btPrev };
using TUDClickEvent = std::function<void(TObject* Sender, TUDBtnType Button)>;
using TUDChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

// Arrow buttons that step a number; the associated control shows it. Setting Position
// fires nothing of its own (the associate's OnChange fires as its text changes).
class TUpDown : public TWinControl {
public:
    explicit TUpDown(TComponent* AOwner);
    TWinControl* Associate() const { return associate_.get(); }
    void SetAssociate(TWinControl* c);
    int Min() const { return min_; }
    void SetMin(int v) { min_ = v; }
    int Max() const { return max_; }
    void SetMax(int v) { max_ = v; }
    int Position() const { return position_; }
    void SetPosition(int v);
    int Increment() const { return increment_; }
    void SetIncrement(int v) { increment_ = v; }
    bool Wrap() const { return wrap_; }
    void SetWrap(bool v) { wrap_ = v; }
    bool Thousands() const { return thousands_; }
    void SetThousands(bool v) { thousands_ = v; }
    TUDClickEvent OnClick;
    TUDChangingEvent OnChanging;
    // A user's press of one of the arrows.
    void UserClick(TUDBtnType button);
    void ClickedByUser() override;

private:
    void showPosition();
    TWeakRef<TWinControl> associate_;
    int min_ = 0, max_ = 100, position_ = 0, increment_ = 1;
    bool wrap_ = false, thousands_ = true;
};
