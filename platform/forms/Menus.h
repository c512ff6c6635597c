#pragma once
// Menus: a tree of items with captions, shortcuts and OnClick; popup and main menus.
#include <vector>

#include "forms/ActnList.h"
#include "forms/Controls.h"

RTL_EXCEPTION_CLASS(EMenuError, Exception);

// Where an item starts a new column of its menu: not, in a new column, or in a new column
// after a separating bar.
enum TMenuBreak { mbNone, mbBreak, mbBarBreak };

// The text a menu shows for a shortcut: "Shift+", "Ctrl+", "Alt+" in that order before the
// key's name ("A", "F5", "Del", "Enter" ...); empty for no shortcut.
AnsiString ShortCutToText(TShortCut ShortCut);

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& v) { caption_ = v; }
    const AnsiString& Hint() const { return hint_; }
    void SetHint(const AnsiString& v) { hint_ = v; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v) { enabled_ = v; }
    bool Visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    bool Checked() const { return checked_; }
    void SetChecked(bool v) { checked_ = v; }
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut v) { shortCut_ = v; }
    // The menu's default item: drawn bold, the one a double click would choose.
    bool Default() const { return default_; }
    void SetDefault(bool v) { default_ = v; }
    bool RadioItem() const { return radioItem_; }
    void SetRadioItem(bool v) { radioItem_ = v; }
    TMenuBreak Break() const { return break_; }
    void SetBreak(TMenuBreak v) { break_ = v; }
    // The item's command number, fixed for the item's life: 1 to 0xDFFF, handed out in turn.
    UINT Command() const { return command_; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int v) { imageIndex_ = v; }
    TBasicAction* Action() const { return action_.get(); }
    void SetAction(TBasicAction* a);

    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int i) const { return items_.at(static_cast<size_t>(i)); }
    TMenuItem* Parent() const { return parent_; }
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    void Remove(TMenuItem* item);
    void Clear();
    int IndexOf(const TMenuItem* item) const;
    bool IsLine() const { return caption_ == "-"; }

    TNotifyEvent OnClick;
    // Runs OnClick, or the action when the item has none; disabled items do nothing.
    virtual void Click();
    // Clicks the enabled item (here or below) with this shortcut; true when one took it.
    bool IsShortCut(TShortCut shortCut);

private:
    AnsiString caption_, hint_;
    bool enabled_ = true, visible_ = true, checked_ = false, radioItem_ = false, default_ = false;
    TMenuBreak break_ = mbNone;
    TShortCut shortCut_ = 0;
    UINT command_;
    int imageIndex_ = -1;
    TWeakRef<TBasicAction> action_;
    TMenuItem* parent_ = nullptr;
    std::vector<TMenuItem*> items_;
};

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;
    // The nameless root whose children are the menu's first-level items.
    TMenuItem* Items() const { return items_; }
    bool IsShortCut(TShortCut shortCut) { return items_->IsShortCut(shortCut); }

private:
    TMenuItem* items_;
};

class TMainMenu : public TMenu {
public:
    using TMenu::TMenu;
};

class TPopupMenu : public TMenu {
public:
    using TMenu::TMenu;
    // Headless popup: records where it was asked to appear and fires OnPopup; the test
    // driver or a renderer then picks an item.
    void Popup(int X, int Y);
    TPoint PopupPoint() const { return popupPoint_; }
    TComponent* PopupComponent() const { return popupComponent_.get(); }
    void SetPopupComponent(TComponent* c) { popupComponent_ = c; }
    TNotifyEvent OnPopup;

private:
    TPoint popupPoint_;
    TWeakRef<TComponent> popupComponent_;
};
