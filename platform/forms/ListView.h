#pragma once
// List view with its columns and items.
#include <functional>
#include <memory>
#include <vector>

#include "forms/ImgList.h"
#include "forms/StdCtrls.h"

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
// The item-changed notification of a list view (CN_NOTIFY with code LVN_ITEMCHANGED): the
// item's state before and after. The state holds LVIS_SELECTED and LVIS_FOCUSED and, in
// its state-image bits, 1 for a clear and 2 for a ticked check box.
constexpr int LVN_ITEMCHANGED = -101;
constexpr unsigned LVIF_STATE = 0x8, LVIS_FOCUSED = 0x1, LVIS_SELECTED = 0x2, LVIS_STATEIMAGEMASK = 0xF000;
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    unsigned uNewState = 0, uOldState = 0, uChanged = 0;
    TPoint ptAction;
    LPARAM lParam = 0;
};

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
    // Sends the item-changed notification; its own handling (WndProc) fires OnChange.
    void notifyStateChange(TListItem* item, unsigned oldState, unsigned newState);
    unsigned stateOf(const TListItem* item, bool checked, bool selected) const;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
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
