#pragma once
// Actions: named commands with a caption, a shortcut and an OnExecute handler, collected in
// action lists that the form asks when a shortcut key is pressed.
#include <vector>

#include "forms/Component.h"
#include "forms/Controls.h"

class TActionList;

class TBasicAction : public TComponent {
public:
    using TComponent::TComponent;
    // Runs OnExecute; false when no handler is assigned.
    virtual bool Execute();
    TNotifyEvent OnExecute;
    TNotifyEvent OnUpdate;
};

class TContainedAction : public TBasicAction {
public:
    explicit TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) {}
    ~TContainedAction() override;
    TActionList* ActionList() const { return actionList_; }
    void SetActionList(TActionList* list);
    const AnsiString& Category() const { return category_; }
    void SetCategory(const AnsiString& v) { category_ = v; }

private:
    friend class TActionList;
    TActionList* actionList_ = nullptr;
    AnsiString category_;
};

class TCustomAction : public TContainedAction {
public:
    using TContainedAction::TContainedAction;
    bool Execute() override;

    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& v);
    const AnsiString& Hint() const { return hint_; }
    void SetHint(const AnsiString& v);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool Checked() const { return checked_; }
    void SetChecked(bool v) { checked_ = v; }
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut v) { shortCut_ = v; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int v) { imageIndex_ = v; }

    // Controls linked to this action follow its caption, hint, enabled and visible state.
    void Link(TControl* c);
    void Unlink(TControl* c);

private:
    void changed();
    AnsiString caption_, hint_;
    bool enabled_ = true, visible_ = true, checked_ = false;
    TShortCut shortCut_ = 0;
    int imageIndex_ = -1;
    std::vector<TWeakRef<TControl>> links_;
};

class TAction : public TCustomAction {
public:
    using TCustomAction::TCustomAction;
};

class TActionList : public TComponent {
public:
    using TComponent::TComponent;
    ~TActionList() override;
    int ActionCount() const { return static_cast<int>(actions_.size()); }
    TContainedAction* Actions(int i) const { return actions_.at(static_cast<size_t>(i)); }
    // Executes the enabled action with this shortcut; true when one took it.
    bool IsShortCut(TShortCut shortCut);

private:
    friend class TContainedAction;
    std::vector<TContainedAction*> actions_;
};
