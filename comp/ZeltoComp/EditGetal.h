#pragma once
// TEditGetal: the numeric entry field of every screen.
//
// It keeps a number beside its text. Every change of the text is checked against the number
// format (value type, digits, decimals, sign) in Change, before OnChange fires; a bad change
// is undone (the last valid text comes back, the caret returns, and the field beeps). While
// the field has the focus it shows the plain editing form ("1234,5"); when it loses the focus
// it shows the display form, with thousand separators and right-justified with blanks. Only
// digits, "." and "," (both typed as the decimal separator, for DOUBLE fields with decimals)
// and "-" (a sign toggle anywhere in the text, unless negatives are refused) are accepted.
//
// The separators are those of FormatSettings. The width follows the widest number the
// format allows when ztAutoSizeWidth is on.
#include <cstdint>

#include "forms/StdCtrls.h"

// Scoped: the plain names DOUBLE, LONG and SHORT are taken by the system's integer types.
enum class NumberKindType { DOUBLE = 0, LONG = 1, SHORT = 2 };

class TEditGetal : public TCustomEdit {
public:
    explicit TEditGetal(TComponent* AOwner);

    // Copy the value into Value (whole-number kinds truncated toward zero); true only when the
    // value type is the overload's and the text is not empty. Value is written in every case.
    bool ValueGet(double& Value) const;
    bool ValueGet(long& Value) const;
    bool ValueGet(int32_t& Value) const;
    bool ValueGet(int16_t& Value) const;
    // Stores and shows Value (editing form while focused and writable, else the display form).
    bool ValueSet(double Value);
    virtual void ClearNumber();

    // Published settings.
    bool ztAutoSizeWidth() const { return autoSizeWidth_; }
    bool ztBeepOnError() const { return beepOnError_; }
    void SetztBeepOnError(bool v) { beepOnError_ = v; }
    bool ztJustifyRight() const { return justifyRight_; }
    bool ztNoNegativeValue() const { return noNegativeValue_; }
    void SetztNoNegativeValue(bool v) { noNegativeValue_ = v; }
    int ztNumberOfDecimals() const { return numberOfDecimals_; }
    int ztNumberOfDigits() const { return numberOfDigits_; }
    bool ztReadOnly() const { return GetReadOnly(); }
    TColor ztReadOnlyColor() const { return readOnlyColor_; }
    TColor ztReadWriteColor() const { return readWriteColor_; }
    bool ztThousandSeparator() const { return thousandSeparator_; }
    void SetztThousandSeparator(bool v) { thousandSeparator_ = v; }
    NumberKindType ztTypeOfValue() const { return typeOfValue_; }
    bool ztZeroOnEmpty() const { return zeroOnEmpty_; }
    void SetztZeroOnEmpty(bool v) { zeroOnEmpty_ = v; }

    virtual void SetAutoSizeWidth(bool v);
    virtual void SetJustifyRight(bool v);
    virtual void SetNumberOfDigits(int n);
    virtual void SetNumberOfDecimals(int n);
    virtual bool GetReadOnly() const;
    virtual void SetReadOnly(bool v);
    virtual void SetReadOnlyColor(TColor c);
    virtual void SetReadWriteColor(TColor c);
    virtual void SetTypeOfValue(NumberKindType t);
    // Recomputes the widest text and, with ztAutoSizeWidth, sets the control's width to it.
    virtual void SetWidth();
    using TCustomEdit::SetWidth;
    virtual bool IsValidNumberString();
    virtual bool FormatValuesCheck(int digits, int decimals);
    virtual void FormatValuesDefault(NumberKindType t);

    // The editing form: the plain fixed-point number, caret at the end.
    void FormatLeft();
    // The display form: see JustifyDoubleRight.
    void FormatRight();
    void JustifyDoubleRight(bool justify);
    int MaximumWidthInCharsIs();
    int MaximumWidthInPixelsIs();
    int WidthInPixelsIs(const AnsiString& text);

    // The number a text stands for: thousand separators removed where they stand in groups of
    // three, then the decimal number (0 when it is none).
    static double ParseNumber(const AnsiString& text);

    void SetFocus() override;
    void Loaded() override;
    void Change() override;
    void DoEnter() override;
    void DoExit() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

protected:
    void CreateWnd() override;

private:
    // Writes the text with FUpdating set, so Change does not check the control's own writes.
    void writeText(const AnsiString& text);
    bool validateEdit(std::string& s, int& caret, int& restore);
    void refuse();

    bool autoSizeWidth_ = true;
    bool beepOnError_ = true;
    bool justifyRight_ = true;
    bool noNegativeValue_ = false;
    int numberOfDecimals_ = 2;
    int numberOfDigits_ = 13;
    TColor readOnlyColor_ = clGrayText;
    TColor readWriteColor_ = clWindow;
    bool thousandSeparator_ = true;
    NumberKindType typeOfValue_ = NumberKindType::DOUBLE;
    bool zeroOnEmpty_ = false;

    double FValue = 0;
    int FMaxWidthChars = 0;
    int FMaxWidthPixels = 0;
    bool FUpdating = false;
    AnsiString FPrevText;
    int FSelLenAtKeyUp = 0;
    int FSelStartAtKeyDown = 0;
};
