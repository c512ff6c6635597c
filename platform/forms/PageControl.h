#pragma once
// Page control with its tab sheets, and the tab control.
#include <functional>
#include <vector>

#include "forms/ImgList.h"
#include "forms/StdCtrls.h"

class TPageControl;

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;
    TPageControl* PageControl() const { return pageControl_; }
    void SetPageControl(TPageControl* pc);
    int PageIndex() const;
    void SetPageIndex(int v);
    // Index among the visible tabs, or -1 when its tab is hidden.
    int TabIndex() const;
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool v);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int v) { imageIndex_ = v; }
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;

private:
    friend class TPageControl;
    TPageControl* pageControl_ = nullptr;
    bool tabVisible_ = true;
    int imageIndex_ = -1;
};

// Pages with tabs. Setting ActivePage fires nothing; a user's choice of a tab fires
// OnChanging (which may refuse) and then OnChange.
class TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent* AOwner);
    bool TakesFocusOnClick() const override { return true; }
    ~TPageControl() override;
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TTabSheet* Pages(int i) const { return pages_.at(static_cast<size_t>(i)); }
    TTabSheet* ActivePage() const { return active_; }
    void SetActivePage(TTabSheet* p);
    int ActivePageIndex() const { return active_ ? active_->PageIndex() : -1; }
    void SetActivePageIndex(int v);
    // The visible tab of the active page, or -1.
    int TabIndex() const { return active_ ? active_->TabIndex() : -1; }
    TTabSheet* FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const;
    void SelectNextPage(bool goForward);
    TCustomImageList* Images() const { return images_.get(); }
    void SetImages(TCustomImageList* v) { images_ = v; }
    int TabHeight() const;
    // Where the pages sit: below the tab row, inside the border.
    TRect DisplayRect() const;
    TRect AdjustClientRect(TRect r) const override;

    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;
    // A user's click on the tab of page p.
    void UserSelect(TTabSheet* p);
    bool DialogKey(WORD Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // The page whose tab lies under a local point, or null.
    TTabSheet* TabAtPos(TPoint p) const;
    TRect TabRect(int tabIndex) const;

private:
    friend class TTabSheet;
    void insertPage(TTabSheet* p);
    void removePage(TTabSheet* p);
    void showActive();
    std::vector<TTabSheet*> pages_;
    TTabSheet* active_ = nullptr;
    TWeakRef<TCustomImageList> images_;
};

// A row of tabs over one area (the tabs are texts, the area is shared).
class TTabControl : public TWinControl {
public:
    explicit TTabControl(TComponent* AOwner);
    ~TTabControl() override;
    TStrings* Tabs() { return tabs_; }
    int TabIndex() const { return tabIndex_; }
    // Setting TabIndex fires nothing.
    void SetTabIndex(int v);
    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;
    void UserSelect(int index);

private:
    TItemStrings* tabs_;
    int tabIndex_ = -1;
};
