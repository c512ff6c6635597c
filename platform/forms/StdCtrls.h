#pragma once
// Standard controls: buttons, labels, edits, check and radio buttons, group boxes.
#include "forms/Controls.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// Plays the system's error tone; headless, it counts (tests read the count).
void MessageBeepCount(int delta);
int BeepCount();

class TButtonControl : public TWinControl {
public:
    explicit TButtonControl(TComponent* AOwner);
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

    // Sets the form's ModalResult first, then fires OnClick, like the original.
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

class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* AOwner);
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
    TWinControl* FocusControl() const { return focusControl_.get(); }
    void SetFocusControl(TWinControl* c) { focusControl_ = c; }
    void Paint() override;

protected:
    void TextChanged() override { adjustSize(); }
    void FontChanged() override { adjustSize(); }

private:
    void adjustSize();
    bool autoSize_ = true;
    bool wordWrap_ = false;
    bool transparent_ = false;
    TAlignment alignment_ = taLeftJustify;
    TTextLayout layout_ = tlTop;
    TWeakRef<TWinControl> focusControl_;
};

// Single-line edit with caret, selection and the default editing keys. Text set by code
// puts the caret at the start; OnChange follows every change of the text.
class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* AOwner);

    int SelStart() const { return selStart_; }
    void SetSelStart(int v);
    int SelLength() const { return selLength_; }
    void SetSelLength(int v);
    AnsiString SelText() const;
    // Replaces the selection, the caret following the new text (fires OnChange).
    void SetSelText(const AnsiString& v);
    void SelectAll();
    void ClearSelection() { SetSelText(""); }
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
    void DefaultKeyDown(WORD Key, TShiftState Shift) override;
    void DefaultKeyPress(char Key) override;

protected:
    void TextChanged() override { Change(); }
    // A change made by the user: the caret is placed before OnChange runs.
    void userReplace(const AnsiString& text, int caret);
    virtual bool multiLine() const { return false; }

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
