#pragma once
// Common controls: page and tab controls, tree view, list view, progress bar, status bar,
// rich edit, up-down, date-time picker, tool bar.
#include <memory>
#include <set>
#include <vector>

#include "forms/ExtCtrls.h"
#include "forms/ImgList.h"
#include "forms/Menus.h"
#include "forms/StdCtrls.h"
#include "rtl/DateTime.h"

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

// ---- tree view ----

class TTreeNodes;
class TTreeView;
class TCustomTreeView;

class TTreeNode {
public:
    TTreeNode(TTreeNodes* owner, TTreeNode* parent);
    ~TTreeNode();
    TTreeNode(const TTreeNode&) = delete;
    TTreeNode& operator=(const TTreeNode&) = delete;

    const AnsiString& Text() const { return text_; }
    void SetText(const AnsiString& v) { text_ = v; }
    void* Data() const { return data_; }
    void SetData(void* v) { data_ = v; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int v) { imageIndex_ = v; }
    int SelectedIndex() const { return selectedIndex_; }
    void SetSelectedIndex(int v) { selectedIndex_ = v; }
    // Index into the tree's StateImages; 0 or less shows no state image.
    int StateIndex() const { return stateIndex_; }
    void SetStateIndex(int v) { stateIndex_ = v; }
    int OverlayIndex() const { return overlayIndex_; }
    void SetOverlayIndex(int v) { overlayIndex_ = v; }

    TTreeNode* Parent() const { return parent_; }
    int Count() const { return static_cast<int>(children_.size()); }
    TTreeNode* Item(int i) const;
    bool HasChildren() const { return !children_.empty() || hasChildren_; }
    void SetHasChildren(bool v) { hasChildren_ = v; }
    TTreeNode* getFirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
    TTreeNode* GetLastChild() const { return children_.empty() ? nullptr : children_.back().get(); }
    TTreeNode* getNextSibling() const;
    TTreeNode* getPrevSibling() const;
    // The next node in tree order (children first), or null.
    TTreeNode* GetNext() const;
    TTreeNode* GetPrev() const;
    // The next node that shows (all its parents expanded), or null.
    TTreeNode* GetNextVisible() const;
    TTreeNode* GetPrevVisible() const;
    int Level() const;
    int Index() const;
    int AbsoluteIndex() const;
    bool IsVisible() const;
    TTreeNodes* Owner() const { return owner_; }
    TCustomTreeView* TreeView() const;

    bool Expanded() const { return expanded_; }
    // Asks OnExpanding/OnCollapsing first; nothing happens when they refuse.
    void SetExpanded(bool v);
    void Expand(bool recurse);
    void Collapse(bool recurse);
    bool Selected() const;
    void SetSelected(bool v);
    bool Focused() const { return Selected(); }
    void MakeVisible();
    void Delete();
    void DeleteChildren();
    // Where the node shows, in the tree's client coordinates (the label only when textOnly).
    TRect DisplayRect(bool textOnly) const;

private:
    friend class TTreeNodes;
    TTreeNodes* owner_;
    TTreeNode* parent_;
    std::vector<std::unique_ptr<TTreeNode>> children_;
    AnsiString text_;
    void* data_ = nullptr;
    int imageIndex_ = -1, selectedIndex_ = -1, stateIndex_ = -1, overlayIndex_ = -1;
    bool expanded_ = false, hasChildren_ = false;
};

class TTreeNodes {
public:
    explicit TTreeNodes(TCustomTreeView* owner) : owner_(owner) {}
    ~TTreeNodes();
    TCustomTreeView* Owner() const { return owner_; }
    // Adds after the last sibling of sibling (at the top level without one).
    TTreeNode* Add(TTreeNode* sibling, const AnsiString& text) { return AddObject(sibling, text, nullptr); }
    TTreeNode* AddObject(TTreeNode* sibling, const AnsiString& text, void* data);
    TTreeNode* AddFirst(TTreeNode* sibling, const AnsiString& text);
    TTreeNode* AddChild(TTreeNode* parent, const AnsiString& text) {
        return AddChildObject(parent, text, nullptr);
    }
    TTreeNode* AddChildObject(TTreeNode* parent, const AnsiString& text, void* data);
    TTreeNode* AddChildFirst(TTreeNode* parent, const AnsiString& text);
    // Inserts before sibling.
    TTreeNode* Insert(TTreeNode* sibling, const AnsiString& text);
    void Delete(TTreeNode* node);
    void Clear();
    // Every node, in tree order.
    int Count() const;
    TTreeNode* Item(int index) const;
    TTreeNode* GetFirstNode() const { return roots_.empty() ? nullptr : roots_.front().get(); }
    int RootCount() const { return static_cast<int>(roots_.size()); }
    TTreeNode* Root(int i) const { return roots_.at(static_cast<size_t>(i)).get(); }
    void BeginUpdate() { ++updating_; }
    void EndUpdate() { updating_ = updating_ > 0 ? updating_ - 1 : 0; }

private:
    friend class TTreeNode;
    std::vector<std::unique_ptr<TTreeNode>>& siblingsOf(TTreeNode* parent);
    TTreeNode* insertAt(TTreeNode* parent, size_t index, const AnsiString& text, void* data);
    void removing(TTreeNode* node);
    TCustomTreeView* owner_;
    std::vector<std::unique_ptr<TTreeNode>> roots_;
    int updating_ = 0;
};

enum THitTest {
    htAbove,
    htBelow,
    htNowhere,
    htOnItem,
    htOnButton,
    htOnIcon,
    htOnIndent,
    htOnLabel,
    htOnRight,
    htOnStateIcon,
    htToLeft,
    htToRight
};
using THitTests = std::set<THitTest>;

using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVChangingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;
using TTVExpandingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion)>;
using TTVCollapsingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowCollapse)>;
using TTVExpandedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;

// Tree view. Selecting a node, by code or by the user, fires OnChanging (which may refuse)
// and OnChange, as the system's tree does. Rows are ItemHeight() high; a row holds the
// indent (Indent() per level, one more with ShowRoot), the state image, the image and the
// label (text width + 4).
class TCustomTreeView : public TWinControl {
public:
    explicit TCustomTreeView(TComponent* AOwner);
    bool TakesFocusOnClick() const override { return true; }
    ~TCustomTreeView() override;
    TTreeNodes* Items() { return items_.get(); }
    TTreeNode* Selected() const { return selected_; }
    void SetSelected(TTreeNode* node);
    TTreeNode* TopItem() const;
    TCustomImageList* Images() const { return images_.get(); }
    void SetImages(TCustomImageList* v) { images_ = v; }
    TCustomImageList* StateImages() const { return stateImages_.get(); }
    void SetStateImages(TCustomImageList* v) { stateImages_ = v; }
    int Indent() const { return indent_; }
    void SetIndent(int v) { indent_ = v; }
    bool ShowRoot() const { return showRoot_; }
    void SetShowRoot(bool v) { showRoot_ = v; }
    bool ShowButtons() const { return showButtons_; }
    void SetShowButtons(bool v) { showButtons_ = v; }
    bool ShowLines() const { return showLines_; }
    void SetShowLines(bool v) { showLines_ = v; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool v) { hideSelection_ = v; }
    bool AutoExpand() const { return autoExpand_; }
    void SetAutoExpand(bool v) { autoExpand_ = v; }
    int ItemHeight() const;
    void FullExpand();
    void FullCollapse();

    TTreeNode* GetNodeAt(int X, int Y) const;
    THitTests GetHitTestInfoAt(int X, int Y) const;
    // The rows that show, top to bottom.
    std::vector<TTreeNode*> VisibleNodes() const;

    TTVChangedEvent OnChange;
    TTVChangingEvent OnChanging;
    TTVExpandingEvent OnExpanding;
    TTVExpandedEvent OnExpanded;
    TTVCollapsingEvent OnCollapsing;
    TTVExpandedEvent OnCollapsed;
    TTVExpandedEvent OnDeletion;

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DblClick() override;
    void ClickedByUser() override { Click(); }
    bool WantsKey(WORD Key, TShiftState Shift) const override;
    void DefaultKeyDown(WORD Key, TShiftState Shift) override;
    void DefaultKeyPress(char Key) override;

private:
    friend class TTreeNode;
    friend class TTreeNodes;
    std::unique_ptr<TTreeNodes> items_;
    TTreeNode* selected_ = nullptr;
    int topIndex_ = 0;
    TWeakRef<TCustomImageList> images_, stateImages_;
    int indent_ = 19;
    bool showRoot_ = true, showButtons_ = true, showLines_ = true, readOnly_ = false, hideSelection_ = true,
         autoExpand_ = false;
};
class TTreeView : public TCustomTreeView {
public:
    using TCustomTreeView::TCustomTreeView;
};

// ---- progress bar ----

enum TProgressBarOrientation { pbHorizontal, pbVertical };
class TProgressBar : public TWinControl {
public:
    explicit TProgressBar(TComponent* AOwner);
    int Min() const { return min_; }
    void SetMin(int v);
    int Max() const { return max_; }
    void SetMax(int v);
    int Position() const { return position_; }
    // Kept between Min and Max.
    void SetPosition(int v);
    int Step() const { return step_; }
    void SetStep(int v) { step_ = v; }
    void StepIt();
    void StepBy(int delta) { SetPosition(position_ + delta); }
    bool Smooth() const { return smooth_; }
    void SetSmooth(bool v) { smooth_ = v; }
    TProgressBarOrientation Orientation() const { return orientation_; }
    void SetOrientation(TProgressBarOrientation v) { orientation_ = v; }

private:
    int min_ = 0, max_ = 100, position_ = 0, step_ = 10;
    bool smooth_ = false;
    TProgressBarOrientation orientation_ = pbHorizontal;
};

// ---- rich edit ----

class TCustomRichEdit;

// Character attributes of a rich edit: its default ones, or those of the selection (the
// first selected character, or the insertion point's when nothing is selected). Writing
// the selection's attributes changes every selected character, or what typing inserts.
class TTextAttributes {
public:
    enum TAttributeType { atDefaultText, atSelected };
    TTextAttributes(TCustomRichEdit* owner, TAttributeType type) : owner_(owner), type_(type) {}
    TFontStyles Style() const;
    void SetStyle(TFontStyles v);
    TColor Color() const;
    void SetColor(TColor v);
    AnsiString Name() const;
    void SetName(const AnsiString& v);
    int Size() const;
    void SetSize(int v);
    void Assign(const TTextAttributes* source);
    void Assign(const TFont* source);

private:
    TCustomRichEdit* owner_;
    TAttributeType type_;
};

class TCustomRichEdit : public TCustomMemo {
public:
    // The attributes of one character.
    struct TCharFormat {
        TFontStyles Style;
        TColor Color = clWindowText;
        AnsiString Name = TFont::DefaultName();
        int Size = 8;
        friend bool operator==(const TCharFormat&, const TCharFormat&) = default;
    };

    explicit TCustomRichEdit(TComponent* AOwner);
    TTextAttributes* DefAttributes() { return &defAttributes_; }
    TTextAttributes* SelAttributes() { return &selAttributes_; }
    bool PlainText() const { return plainText_; }
    void SetPlainText(bool v) { plainText_ = v; }
    // The attributes of character index (0-based).
    const TCharFormat& CharFormat(int index) const;

    TNotifyEvent OnSelectionChange;

    void SetText(const AnsiString& v) override;
    void ReplaceRange(int start, int end, const AnsiString& s) override;

protected:
    void userReplace(const AnsiString& text, int caret) override;
    void SelectionChanged() override;

private:
    friend class TTextAttributes;
    template <class F>
    void changeSelection(F&& change);
    std::vector<TCharFormat> formats_;
    TCharFormat default_;
    TCharFormat insertion_;
    TTextAttributes defAttributes_{this, TTextAttributes::atDefaultText};
    TTextAttributes selAttributes_{this, TTextAttributes::atSelected};
    bool plainText_ = false;
    bool replacing_ = false;
};
class TRichEdit : public TCustomRichEdit {
public:
    using TCustomRichEdit::TCustomRichEdit;
};

// ---- list view ----

class TCustomListView;
class TListItems;

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum TItemChange { ctText, ctImage, ctState };

class TListColumn {
public:
    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& v) { caption_ = v; }
    int Width() const { return width_; }
    void SetWidth(int v) { width_ = v; }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v) { alignment_ = v; }
    int Index() const { return index_; }

private:
    friend class TListColumns;
    AnsiString caption_;
    int width_ = 50;
    TAlignment alignment_ = taLeftJustify;
    int index_ = 0;
};

class TListColumns {
public:
    TListColumn* Add();
    int Count() const { return static_cast<int>(columns_.size()); }
    TListColumn* Items(int i) const;
    void Delete(int i);
    void Clear() { columns_.clear(); }

private:
    void renumber();
    std::vector<std::unique_ptr<TListColumn>> columns_;
};

class TListItem {
public:
    explicit TListItem(TListItems* owner);
    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& v) { caption_ = v; }
    TStrings* SubItems() { return &subItems_; }
    const TStrings* SubItems() const { return &subItems_; }
    void* Data() const { return data_; }
    void SetData(void* v) { data_ = v; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int v) { imageIndex_ = v; }
    int StateIndex() const { return stateIndex_; }
    void SetStateIndex(int v) { stateIndex_ = v; }
    bool Checked() const { return checked_; }
    // Fires the view's OnChange (state), by code as by the user.
    void SetChecked(bool v);
    bool Selected() const { return selected_; }
    // Fires the view's OnSelectItem (and OnChange), by code as by the user.
    void SetSelected(bool v);
    int Index() const;
    TListItems* Owner() const { return owner_; }
    TCustomListView* ListView() const;
    void Delete();

private:
    friend class TCustomListView;
    TListItems* owner_;
    AnsiString caption_;
    TStringList subItems_;
    void* data_ = nullptr;
    int imageIndex_ = -1, stateIndex_ = -1;
    bool checked_ = false, selected_ = false;
};

class TListItems {
public:
    explicit TListItems(TCustomListView* owner) : owner_(owner) {}
    TListItem* Add() { return Insert(Count()); }
    TListItem* Insert(int index);
    int Count() const { return static_cast<int>(items_.size()); }
    TListItem* Item(int i) const;
    int IndexOf(const TListItem* item) const;
    void Delete(int i);
    void Clear();
    TCustomListView* Owner() const { return owner_; }
    void BeginUpdate() {}
    void EndUpdate() {}

private:
    TCustomListView* owner_;
    std::vector<std::unique_ptr<TListItem>> items_;
};

using TLVSelectItemEvent = std::function<void(TObject* Sender, TListItem* Item, bool Selected)>;
using TLVChangeEvent = std::function<void(TObject* Sender, TListItem* Item, TItemChange Change)>;
using TLVColumnClickEvent = std::function<void(TObject* Sender, TListColumn* Column)>;
using TLVDeletedEvent = std::function<void(TObject* Sender, TListItem* Item)>;

// List view. In the report style rows are RowHeight() high under a header of HeaderHeight().
class TCustomListView : public TWinControl {
public:
    explicit TCustomListView(TComponent* AOwner);
    bool TakesFocusOnClick() const override { return true; }
    ~TCustomListView() override;
    TListColumns* Columns() { return &columns_; }
    TListItems* Items() { return items_.get(); }
    TViewStyle ViewStyle() const { return viewStyle_; }
    void SetViewStyle(TViewStyle v) { viewStyle_ = v; }
    TListItem* Selected() const;
    void SetSelected(TListItem* item);
    int ItemIndex() const;
    void SetItemIndex(int v);
    int SelCount() const;
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool v) { multiSelect_ = v; }
    bool Checkboxes() const { return checkboxes_; }
    void SetCheckboxes(bool v) { checkboxes_ = v; }
    bool RowSelect() const { return rowSelect_; }
    void SetRowSelect(bool v) { rowSelect_ = v; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    TCustomImageList* SmallImages() const { return smallImages_.get(); }
    void SetSmallImages(TCustomImageList* v) { smallImages_ = v; }
    TCustomImageList* LargeImages() const { return largeImages_.get(); }
    void SetLargeImages(TCustomImageList* v) { largeImages_ = v; }
    int HeaderHeight() const { return Font()->TextHeight("0") + 6; }
    int RowHeight() const;
    TListItem* GetItemAt(int X, int Y) const;
    TRect ItemRect(int index) const;

    TLVSelectItemEvent OnSelectItem;
    TLVChangeEvent OnChange;
    TLVColumnClickEvent OnColumnClick;
    TLVDeletedEvent OnDeletion;

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void ClickedByUser() override { Click(); }
    bool WantsKey(WORD Key, TShiftState Shift) const override;
    void DefaultKeyDown(WORD Key, TShiftState Shift) override;
    void DefaultKeyPress(char Key) override;

private:
    friend class TListItem;
    friend class TListItems;
    void selectItem(TListItem* item, bool v);
    TListColumns columns_;
    std::unique_ptr<TListItems> items_;
    TViewStyle viewStyle_ = vsIcon;
    bool multiSelect_ = false, checkboxes_ = false, rowSelect_ = false, readOnly_ = false;
    TWeakRef<TCustomImageList> smallImages_, largeImages_;
    TListItem* focused_ = nullptr;
};
class TListView : public TCustomListView {
public:
    using TCustomListView::TCustomListView;
};

// ---- status bar ----

class TStatusPanel {
public:
    const AnsiString& Text() const { return text_; }
    void SetText(const AnsiString& v) { text_ = v; }
    int Width() const { return width_; }
    void SetWidth(int v) { width_ = v; }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v) { alignment_ = v; }

private:
    AnsiString text_;
    int width_ = 50;
    TAlignment alignment_ = taLeftJustify;
};

class TStatusBar : public TWinControl {
public:
    explicit TStatusBar(TComponent* AOwner);
    TStatusPanel* AddPanel();
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    TStatusPanel* Panels(int i) const;
    void ClearPanels() { panels_.clear(); }
    bool SimplePanel() const { return simplePanel_; }
    void SetSimplePanel(bool v) { simplePanel_ = v; }
    const AnsiString& SimpleText() const { return simpleText_; }
    void SetSimpleText(const AnsiString& v) { simpleText_ = v; }

private:
    std::vector<std::unique_ptr<TStatusPanel>> panels_;
    bool simplePanel_ = false;
    AnsiString simpleText_;
};

// ---- up-down ----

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

// ---- date-time picker ----

enum TDateTimeKind { dtkDate, dtkTime };
class TDateTimePicker : public TWinControl {
public:
    explicit TDateTimePicker(TComponent* AOwner);
    TDateTime DateTime() const { return value_; }
    // Setting the value fires nothing; a user's change fires OnChange.
    void SetDateTime(TDateTime v);
    TDateTime Date() const;
    void SetDate(TDateTime v);
    TDateTime Time() const;
    void SetTime(TDateTime v);
    TDateTimeKind Kind() const { return kind_; }
    void SetKind(TDateTimeKind v);
    bool ShowCheckbox() const { return showCheckbox_; }
    void SetShowCheckbox(bool v) { showCheckbox_ = v; }
    bool Checked() const { return checked_; }
    void SetChecked(bool v) { checked_ = v; }
    TDateTime MinDate() const { return minDate_; }
    void SetMinDate(TDateTime v) { minDate_ = v; }
    TDateTime MaxDate() const { return maxDate_; }
    void SetMaxDate(TDateTime v) { maxDate_ = v; }
    const AnsiString& Format() const { return format_; }
    void SetFormat(const AnsiString& v);
    TNotifyEvent OnChange;
    // A user's choice (from the calendar or by typing); out-of-range values are refused.
    bool UserChange(TDateTime v);

private:
    void showValue();
    TDateTime value_;
    TDateTimeKind kind_ = dtkDate;
    bool showCheckbox_ = false, checked_ = true;
    TDateTime minDate_{0.0}, maxDate_{0.0};
    AnsiString format_;
};

// A month calendar holds one whole day; the time of day is never kept.
class TMonthCalendar : public TWinControl {
public:
    explicit TMonthCalendar(TComponent* AOwner);
    TDateTime Date() const { return date_; }
    // Setting the date fires nothing; a user's choice fires OnClick.
    void SetDate(TDateTime v);
    TDateTime MinDate() const { return minDate_; }
    void SetMinDate(TDateTime v) { minDate_ = v; }
    TDateTime MaxDate() const { return maxDate_; }
    void SetMaxDate(TDateTime v) { maxDate_ = v; }
    // A user's choice of a day; days outside MinDate..MaxDate (when set) are refused.
    bool UserChange(TDateTime v);

private:
    TDateTime date_;
    TDateTime minDate_{0.0}, maxDate_{0.0};
};

// ---- tool bar ----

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
