#pragma once
// Tool bar with its buttons.
#include <vector>

#include "forms/Controls.h"
#include "forms/ImgList.h"

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };
class TToolBar;
class TMenuItem;
class TPopupMenu;

class TToolButton : public TGraphicControl {
public:
    explicit TToolButton(TComponent* AOwner);
    TToolButtonStyle Style() const { return style_; }
    void SetStyle(TToolButtonStyle v);
    bool Down() const { return down_; }
    // Setting Down fires nothing; in a group the others come up.
    void SetDown(bool v);
    bool Grouped() const { return grouped_; }
    void SetGrouped(bool v) { grouped_ = v; }
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool v) { allowAllUp_ = v; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int v) { imageIndex_ = v; }
    TMenuItem* MenuItem() const { return menuItem_.get(); }
    void SetMenuItem(TMenuItem* v);
    TPopupMenu* DropdownMenu() const { return dropdownMenu_.get(); }
    void SetDropdownMenu(TPopupMenu* v);
    void SetParent(TWinControl* p) override;
    void Click() override;
    void ClickedByUser() override;

private:
    TToolButtonStyle style_ = tbsButton;
    bool down_ = false, grouped_ = false, allowAllUp_ = false;
    int imageIndex_ = -1;
    TWeakRef<TMenuItem> menuItem_;
    TWeakRef<TPopupMenu> dropdownMenu_;
};

class TToolBar : public TWinControl {
public:
    explicit TToolBar(TComponent* AOwner);
    int ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(int v);
    int ButtonHeight() const { return buttonHeight_; }
    void SetButtonHeight(int v);
    TCustomImageList* Images() const { return images_.get(); }
    void SetImages(TCustomImageList* v) { images_ = v; }
    bool ShowCaptions() const { return showCaptions_; }
    void SetShowCaptions(bool v) { showCaptions_ = v; }
    bool Flat() const { return flat_; }
    void SetFlat(bool v) { flat_ = v; }
    int ButtonCount() const;
    TToolButton* Buttons(int i) const;
    // Lays the buttons out from the left in child order (separators 8 wide).
    void ArrangeButtons();

private:
    int buttonWidth_ = 23, buttonHeight_ = 22;
    TWeakRef<TCustomImageList> images_;
    bool showCaptions_ = false, flat_ = false;
};
