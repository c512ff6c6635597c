#pragma once
// Standard controls: buttons, labels, edits, check and radio buttons, group boxes.
#include <algorithm>

#include "forms/Controls.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// The system's tones. Headless there is no speaker: each tone is counted with its type, so
// tests can check that a refusal beeped. (The sound device comes with the renderer.)
BOOL MessageBeep(UINT uType);
void Beep();
int BeepCount();
UINT LastBeepType();
// Plays the default tone n times (kept for callers written before MessageBeep existed).
void MessageBeepCount(int n);

class TButtonControl : public TWinControl {
public:
    explicit TButtonControl(TComponent* AOwner);
    bool TakesFocusOnClick() const override { return true; }
    void DefaultKeyUp(WORD Key, TShiftState Shift) override;
};

class TButton : public TButtonControl {
public:
    explicit TButton(TComponent* AOwner);

    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult v) { modalResult_ = v; }
    bool Default() const { return default_; }
    void SetDefault(bool v) { default_ = v; }
    bool Cancel() const { return cancel_; }
    void SetCancel(bool v) { cancel_ = v; }

    // Sets the form's ModalResult first, then fires OnClick.
    void Click() override;
    bool DialogKey(WORD Key, TShiftState Shift) override;

private:
    TModalResult modalResult_ = mrNone;
    bool default_ = false;
    bool cancel_ = false;
};

class TCustomCheckBox : public TButtonControl {
public:
    explicit TCustomCheckBox(TComponent* AOwner);
    bool Checked() const { return state_ == cbChecked; }
    // Fires OnClick when the state changes.
    void SetChecked(bool v) { SetState(v ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return state_; }
    void SetState(TCheckBoxState v);
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool v) { allowGrayed_ = v; }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v) { alignment_ = v; }
    virtual void Toggle();
    void ClickedByUser() override { Toggle(); }

private:
    TCheckBoxState state_ = cbUnchecked;
    bool allowGrayed_ = false;
    TAlignment alignment_ = taRightJustify;
};
class TCheckBox : public TCustomCheckBox {
public:
    using TCustomCheckBox::TCustomCheckBox;
};

class TRadioButton : public TButtonControl {
public:
    explicit TRadioButton(TComponent* AOwner);
    bool Checked() const { return checked_; }
    // Checking unchecks the sibling radio buttons and fires OnClick; unchecking fires nothing.
    void SetChecked(bool v);
    void ClickedByUser() override { SetChecked(true); }

private:
    bool checked_ = false;
};

// A caption drawn on the parent. With AutoSize the label fits its caption (AdjustBounds runs
// after every change of caption, font, word wrap or AutoSize).
class TCustomLabel : public TGraphicControl {
public:
    explicit TCustomLabel(TComponent* AOwner);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v) { alignment_ = v; }
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout v) { layout_ = v; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v) { transparent_ = v; }
    // Whether "&" in the caption marks the accelerator character instead of standing as is.
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool v) { showAccelChar_ = v; }
    TWinControl* FocusControl() const { return focusControl_.get(); }
    void SetFocusControl(TWinControl* c) { focusControl_ = c; }
    void Paint() override;

protected:
    void TextChanged() override { AdjustBounds(); }
    void FontChanged() override { AdjustBounds(); }
    virtual void AdjustBounds();

private:
    bool autoSize_ = true;
    bool wordWrap_ = false;
    bool transparent_ = false;
    bool showAccelChar_ = true;
    TAlignment alignment_ = taLeftJustify;
    TTextLayout layout_ = tlTop;
    TWeakRef<TWinControl> focusControl_;
};

class TLabel : public TCustomLabel {
public:
    using TCustomLabel::TCustomLabel;
};

// Single-line edit with caret, selection and the default editing keys. Text set by code
// puts the caret at the start; OnChange follows every change of the text.
class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* AOwner);
    bool TakesFocusOnClick() const override { return true; }

    int SelStart() const { return selStart_; }
    void SetSelStart(int v);
    int SelLength() const { return selLength_; }
    void SetSelLength(int v);
    AnsiString SelText() const;
    // Replaces the selection, the caret following the new text (fires OnChange).
    void SetSelText(const AnsiString& v);
    void SelectAll();
    void ClearSelection() { SetSelText(""); }
    // Clipboard operations of the edit's own keys (Ctrl+C, Ctrl+X, Ctrl+V, and Ctrl+Insert,
    // Shift+Delete, Shift+Insert). A paste is cut at the first line break in a single-line
    // edit and to what MaxLength leaves room for.
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void Clear() { SetText(""); }

    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int v) { maxLength_ = v < 0 ? 0 : v; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool v) { autoSelect_ = v; }
    char PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char v) { passwordChar_ = v; }
    TEditCharCase CharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase v) { charCase_ = v; }
    bool Modified() const { return modified_; }
    void SetModified(bool v) { modified_ = v; }

    void SetText(const AnsiString& v) override;

    TNotifyEvent OnChange;
    // Runs after every change of the text, before OnChange fires (in this base, it fires it).
    virtual void Change();

    void DoEnter() override;
    bool WantsKey(WORD Key, TShiftState Shift) const override;
    void DefaultKeyDown(WORD Key, TShiftState Shift) override;
    void DefaultKeyPress(char Key) override;

protected:
    void TextChanged() override { Change(); }
    // A change made by the user: the caret is placed before OnChange runs.
    virtual void userReplace(const AnsiString& text, int caret);
    virtual bool multiLine() const { return false; }
    // Called after the caret or the selection moved.
    virtual void SelectionChanged() {}

private:
    int selStart_ = 0, selLength_ = 0;
    int anchor_ = 0;
    int maxLength_ = 0;
    bool readOnly_ = false, autoSelect_ = true, modified_ = false;
    char passwordChar_ = 0;
    TEditCharCase charCase_ = ecNormal;
};

class TEdit : public TCustomEdit {
public:
    using TCustomEdit::TCustomEdit;
};

class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* AOwner);
    TRect AdjustClientRect(TRect r) const override;
};

#include "forms/ItemStrings.h"

class TCustomMemo;

// Lines of a memo: a view of the memo's text, split at CR LF. Every change rewrites the
// memo's text (firing OnChange); a trailing empty line is not counted, and Add leaves every
// line ended by CR LF.
class TMemoStrings : public TStrings {
public:
    explicit TMemoStrings(TCustomMemo* memo) : memo_(memo) {}
    AnsiString Get(int index) const override;
    int GetCount() const override;
    void Put(int index, AnsiString s) override;
    void Insert(int index, const AnsiString& s) override;
    void Delete(int index) override;
    void Clear() override;
    void SetTextStr(AnsiString text) override;

private:
    // Start offsets of the physical lines (a last empty line included).
    std::vector<size_t> starts() const;
    TCustomMemo* memo_;
};

class TCustomMemo : public TCustomEdit {
public:
    explicit TCustomMemo(TComponent* AOwner);
    ~TCustomMemo() override;
    TStrings* Lines() { return lines_; }
    const TStrings* Lines() const { return lines_; }
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool v) { wantReturns_ = v; }
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool v) { wantTabs_ = v; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v) { wordWrap_ = v; }
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle v) { scrollBars_ = v; }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v) { alignment_ = v; }
    bool WantsKey(WORD Key, TShiftState Shift) const override;
    void DefaultKeyDown(WORD Key, TShiftState Shift) override;
    // Replaces the characters [start, end) by s, the caret ending after s (OnChange fires).
    virtual void ReplaceRange(int start, int end, const AnsiString& s);

protected:
    bool multiLine() const override { return true; }

private:
    TMemoStrings* lines_;
    bool wantReturns_ = true, wantTabs_ = false, wordWrap_ = true;
    TScrollStyle scrollBars_ = ssNone;
    TAlignment alignment_ = taLeftJustify;
};
class TMemo : public TCustomMemo {
public:
    using TCustomMemo::TCustomMemo;
};

// List box: Items, a selected ItemIndex (setting it fires nothing), multi-selection.
// A user's click or arrow key that changes the selection fires OnClick.
class TCustomListBox : public TWinControl {
public:
    explicit TCustomListBox(TComponent* AOwner);
    bool TakesFocusOnClick() const override { return true; }
    ~TCustomListBox() override;
    TStrings* Items() { return items_; }
    const TStrings* Items() const { return items_; }
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int v);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool v);
    bool Selected(int index) const;
    void SetSelected(int index, bool v);
    int SelCount() const;
    bool Sorted() const { return items_->Sorted; }
    void SetSorted(bool v);
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int v) { itemHeight_ = v > 0 ? v : itemHeight_; }
    int TopIndex() const { return topIndex_; }
    void SetTopIndex(int v) { topIndex_ = std::max(0, v); }
    void Clear() { items_->Clear(); }
    // The item under a local point, or -1 (existing: only real items; else the count).
    int ItemAtPos(TPoint p, bool existing) const;
    TRect ItemRect(int index) const;

    // A user's choice of an item (mouse or keyboard): selects it and fires OnClick.
    virtual void UserSelect(int index);
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void ClickedByUser() override {}
    bool WantsKey(WORD Key, TShiftState Shift) const override;
    void DefaultKeyDown(WORD Key, TShiftState Shift) override;

protected:
    virtual void itemsChanged(TItemStrings::Op op, int index);
    TItemStrings* items_;
    std::vector<bool> selected_;

private:
    int itemIndex_ = -1;
    bool multiSelect_ = false;
    int itemHeight_ = 13;
    int topIndex_ = 0;
};
class TListBox : public TCustomListBox {
public:
    using TCustomListBox::TCustomListBox;
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

// Combo box: setting ItemIndex or Text fires nothing; a user's choice fires OnClick and then
// OnSelect (OnChange when OnSelect is not assigned); typing in the edit part fires OnChange.
class TCustomComboBox : public TWinControl {
public:
    explicit TCustomComboBox(TComponent* AOwner);
    bool TakesFocusOnClick() const override { return true; }
    ~TCustomComboBox() override;
    TStrings* Items() { return items_; }
    const TStrings* Items() const { return items_; }
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int v);
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle v) { style_ = v; }
    bool Sorted() const { return items_->Sorted; }
    void SetSorted(bool v);
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int v) { dropDownCount_ = v; }
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int v) { maxLength_ = v; }
    bool DroppedDown() const { return droppedDown_; }
    void SetDroppedDown(bool v);
    void SetText(const AnsiString& v) override;
    void Clear();

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

    virtual void Change();
    virtual void Select();
    // A user's choice of an item from the list.
    virtual void UserSelect(int index);
    void ClickedByUser() override {}
    bool WantsKey(WORD Key, TShiftState Shift) const override;
    void DefaultKeyDown(WORD Key, TShiftState Shift) override;
    void DefaultKeyPress(char Key) override;

private:
    void itemsChanged(TItemStrings::Op op, int index);
    TItemStrings* items_;
    int itemIndex_ = -1;
    TComboBoxStyle style_ = csDropDown;
    int dropDownCount_ = 8;
    int maxLength_ = 0;
    bool droppedDown_ = false;
};
class TComboBox : public TCustomComboBox {
public:
    using TCustomComboBox::TCustomComboBox;
};
