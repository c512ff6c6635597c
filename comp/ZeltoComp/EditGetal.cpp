#include "ZeltoComp/EditGetal.h"

#include <cmath>
#include <cstdlib>

#include "rtl/SysUtils.h"

namespace {

char decimalSep() {
    return FormatSettings.DecimalSeparator;
}

// The character at 1-based position i, or 0 outside the text.
char at(const std::string& s, int i) {
    return i >= 1 && i <= static_cast<int>(s.size()) ? s[static_cast<size_t>(i - 1)] : '\0';
}

void eraseAt(std::string& s, int i) {
    if (i >= 1 && i <= static_cast<int>(s.size())) s.erase(static_cast<size_t>(i - 1), 1);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

TEditGetal::TEditGetal(TComponent* AOwner) : TCustomEdit(AOwner) {
    readWriteColor_ = Color();
    // The widths are known from the start, so a value set before the field is shown is laid
    // out like one set afterwards.
    SetWidth();
}

// ---- value ----

double TEditGetal::ParseNumber(const AnsiString& text) {
    if (text.IsEmpty()) return 0;
    std::string s = text.str();
    const char ts = FormatSettings.ThousandSeparator;
    size_t p = s.find(ts);
    if (p != std::string::npos) {
        s.erase(p, 1);
        // The next group's separator stands three digits on.
        p += 3;
        while (p < s.size() && s[p] == ts) {
            s.erase(p, 1);
            p += 3;
        }
    }
    return StrToFloatDef(AnsiString(s), 0);
}

bool TEditGetal::ValueGet(double& Value) const {
    Value = FValue;
    return typeOfValue_ == NumberKindType::DOUBLE && !Text().IsEmpty();
}

bool TEditGetal::ValueGet(long& Value) const {
    Value = static_cast<long>(std::trunc(FValue));
    return typeOfValue_ == NumberKindType::LONG && !Text().IsEmpty();
}

bool TEditGetal::ValueGet(int32_t& Value) const {
    Value = static_cast<int32_t>(std::trunc(FValue));
    return typeOfValue_ == NumberKindType::LONG && !Text().IsEmpty();
}

bool TEditGetal::ValueGet(int16_t& Value) const {
    Value = static_cast<int16_t>(std::trunc(FValue));
    return typeOfValue_ == NumberKindType::SHORT && !Text().IsEmpty();
}

bool TEditGetal::ValueSet(double Value) {
    bool result = typeOfValue_ != NumberKindType::DOUBLE || Text().IsEmpty();
    bool focused = Focused();
    FValue = Value;
    writeText(FloatToStrF(Value, ffFixed, 15, numberOfDecimals_));
    FPrevText = Text();
    FSelLenAtKeyUp = 0;
    FSelStartAtKeyDown = 0;
    if (focused && !GetReadOnly())
        FormatLeft();
    else
        FormatRight();
    return result;
}

void TEditGetal::ClearNumber() {
    FPrevText = "";
    FValue = 0;
    writeText("");
    SetWidth();
    if (zeroOnEmpty_) {
        bool ro = GetReadOnly();
        TCustomEdit::SetReadOnly(false);
        FormatLeft();
        if (!Focused()) FormatRight();
        TCustomEdit::SetReadOnly(ro);
    }
}

void TEditGetal::writeText(const AnsiString& text) {
    bool was = FUpdating;
    FUpdating = true;
    try {
        SetText(text);
    } catch (...) {
        FUpdating = was;
        throw;
    }
    FUpdating = was;
}

// ---- settings ----

void TEditGetal::SetAutoSizeWidth(bool v) {
    if (v == autoSizeWidth_) return;
    autoSizeWidth_ = v;
    SetWidth();
}

void TEditGetal::SetJustifyRight(bool v) {
    if (v == justifyRight_) return;
    justifyRight_ = v;
    JustifyDoubleRight(v);
    SetWidth();
}

void TEditGetal::SetNumberOfDecimals(int n) {
    if (n == numberOfDecimals_) return;
    if (!FormatValuesCheck(numberOfDigits_, n)) {
        if (beepOnError_) Beep();
        n = 0;
    }
    numberOfDecimals_ = n;
    SetWidth();
}

void TEditGetal::SetNumberOfDigits(int n) {
    if (n == numberOfDigits_) return;
    if (!FormatValuesCheck(n, numberOfDecimals_)) {
        n = numberOfDigits_;
        if (beepOnError_) Beep();
    }
    numberOfDigits_ = n;
    SetWidth();
}

bool TEditGetal::GetReadOnly() const {
    return TCustomEdit::ReadOnly();
}

void TEditGetal::SetReadOnly(bool v) {
    if (v != GetReadOnly()) TCustomEdit::SetReadOnly(v);
    SetColor(v ? readOnlyColor_ : readWriteColor_);
}

void TEditGetal::SetReadOnlyColor(TColor c) {
    readOnlyColor_ = c;
    if (GetReadOnly()) SetColor(c);
}

void TEditGetal::SetReadWriteColor(TColor c) {
    readWriteColor_ = c;
    if (!GetReadOnly()) SetColor(c);
}

void TEditGetal::SetTypeOfValue(NumberKindType t) {
    typeOfValue_ = t;
    const int d = numberOfDigits_, dec = numberOfDecimals_;
    switch (t) {
        case NumberKindType::DOUBLE:
            if (!(d - dec > 0 && d < 16)) {
                numberOfDecimals_ = 2;
                numberOfDigits_ = 13;
                thousandSeparator_ = true;
                SetWidth();
            }
            break;
        case NumberKindType::LONG:
            if (!(dec == 0 && d >= 0 && d <= 9)) {
                numberOfDecimals_ = 0;
                numberOfDigits_ = 9;
                thousandSeparator_ = false;
                SetWidth();
            }
            break;
        case NumberKindType::SHORT:
            if (!(dec == 0 && d >= 0 && d <= 4)) {
                numberOfDecimals_ = 0;
                numberOfDigits_ = 4;
                thousandSeparator_ = false;
                SetWidth();
            }
            break;
    }
}

void TEditGetal::FormatValuesDefault(NumberKindType t) {
    typeOfValue_ = t;
    noNegativeValue_ = false;
    switch (t) {
        case NumberKindType::DOUBLE:
            numberOfDecimals_ = 2;
            numberOfDigits_ = 13;
            thousandSeparator_ = true;
            break;
        case NumberKindType::LONG:
            numberOfDecimals_ = 0;
            numberOfDigits_ = 9;
            thousandSeparator_ = false;
            break;
        case NumberKindType::SHORT:
            numberOfDecimals_ = 0;
            numberOfDigits_ = 4;
            thousandSeparator_ = false;
            break;
    }
    SetWidth();
}

bool TEditGetal::FormatValuesCheck(int digits, int decimals) {
    if (digits < 1 || decimals < 0) return false;
    switch (typeOfValue_) {
        case NumberKindType::DOUBLE:
            return digits - decimals >= 1 && digits <= 15;
        case NumberKindType::LONG:
            return decimals == 0 && digits <= 9;
        case NumberKindType::SHORT:
            return decimals == 0 && digits <= 4;
    }
    return false;
}

void TEditGetal::SetWidth() {
    MaximumWidthInCharsIs();
    MaximumWidthInPixelsIs();
    if (autoSizeWidth_) TCustomEdit::SetWidth(FMaxWidthPixels);
}

// ---- widths ----

int TEditGetal::MaximumWidthInCharsIs() {
    int i = numberOfDigits_ - numberOfDecimals_;
    int w = i;
    if (thousandSeparator_) w += (i - 1) / 3;
    if (!noNegativeValue_) w += 1;
    if (numberOfDecimals_ > 0) w += numberOfDecimals_ + 1;
    FMaxWidthChars = w;
    return w;
}

int TEditGetal::MaximumWidthInPixelsIs() {
    int i = numberOfDigits_ - numberOfDecimals_;
    std::string sample;
    if (!noNegativeValue_) sample += "-";
    if (thousandSeparator_ && numberOfDigits_ > 3 && i > 1)
        sample.append(static_cast<size_t>((i - 1) / 3), '.');
    if (i + 1 > 0) sample.append(static_cast<size_t>(i + 1), '0');
    if (numberOfDecimals_ > 0) {
        sample += ",";
        sample.append(static_cast<size_t>(numberOfDecimals_), '0');
    }
    FMaxWidthPixels = WidthInPixelsIs(AnsiString(sample));
    return FMaxWidthPixels;
}

int TEditGetal::WidthInPixelsIs(const AnsiString& text) {
    int w = Font()->TextWidth(text);
    // A font that measures nothing (no size) still gives the field a usable width.
    if (w <= 0 && !text.IsEmpty()) w = 8 * text.Length();
    return w;
}

// ---- the two forms of the text ----

void TEditGetal::FormatLeft() {
    AnsiString t;
    if (!FPrevText.IsEmpty() || FValue != 0) t = FloatToStrF(FValue, ffFixed, 15, numberOfDecimals_);
    writeText(t);
    FPrevText = Text();
    SetSelStart(Text().Length());
}

void TEditGetal::FormatRight() {
    bool was = FUpdating;
    FUpdating = true;
    try {
        std::string t = Text().str();
        if (t.empty() && zeroOnEmpty_) t.push_back('0');
        if (!t.empty() && t.back() == decimalSep()) t.pop_back();
        if (t == "-") t.clear();
        SetText(AnsiString(t));
        SetSelLength(0);
        if (!GetReadOnly()) FPrevText = Text();
        JustifyDoubleRight(justifyRight_);
    } catch (...) {
        FUpdating = was;
        throw;
    }
    FUpdating = was;
}

void TEditGetal::JustifyDoubleRight(bool justify) {
    if (Text().IsEmpty() && !zeroOnEmpty_) return;
    bool was = FUpdating;
    FUpdating = true;
    try {
        FValue = ParseNumber(Text());
        TFloatFormat fmt = thousandSeparator_ ? ffNumber : ffFixed;
        if (!justify) {
            SetText(FloatToStrF(FValue, fmt, FMaxWidthChars, numberOfDecimals_));
        } else {
            const int w = FMaxWidthChars;
            std::string s = FloatToStrF(FValue, fmt, 15, numberOfDecimals_).str();
            if (static_cast<int>(s.size()) > w) {
                s = FloatToStrF(FValue, ffFixed, 15, numberOfDecimals_).str();
                // Only decimals may be cut: a zero of the whole part carries its value.
                if (s.find(decimalSep()) != std::string::npos) {
                    while (static_cast<int>(s.size()) > w && s.back() == '0') s.pop_back();
                    if (static_cast<int>(s.size()) > w && s.back() == decimalSep()) s.pop_back();
                }
                if (static_cast<int>(s.size()) > w) s.assign(static_cast<size_t>(std::max(w, 0)), '#');
            }
            if (static_cast<int>(s.size()) < w) s.insert(0, static_cast<size_t>(w) - s.size(), ' ');
            AnsiString text(s);
            int textWidth = WidthInPixelsIs(text);
            if (textWidth < Width()) {
                int blank = WidthInPixelsIs(" ");
                int n = blank > 0 ? (Width() - textWidth - 2 * blank) / blank : 0;
                if (n > 0) text = AnsiString(std::string(static_cast<size_t>(n), ' ')) + text;
            }
            SetText(text);
        }
    } catch (...) {
        FUpdating = was;
        throw;
    }
    FUpdating = was;
}

// ---- validation ----

bool TEditGetal::IsValidNumberString() {
    const std::string t = Text().str();
    if (t.empty()) return true;
    size_t i = 0;
    int sign = 0;
    if (t[0] == '-') {
        if (noNegativeValue_) return false;
        sign = 1;
        i = 1;
    }
    if (i < t.size() && t[i] == decimalSep()) return false;
    size_t sepPos = std::string::npos;
    for (size_t k = i; k < t.size(); ++k) {
        if (isDigit(t[k])) continue;
        if (t[k] == decimalSep() && typeOfValue_ == NumberKindType::DOUBLE && sepPos == std::string::npos) {
            sepPos = k;
            continue;
        }
        return false;
    }
    int intDigits = static_cast<int>(sepPos == std::string::npos ? t.size() : sepPos) - sign;
    int decDigits = sepPos == std::string::npos ? 0 : static_cast<int>(t.size() - sepPos - 1);
    return intDigits <= numberOfDigits_ - numberOfDecimals_ && decDigits <= numberOfDecimals_;
}

// One character typed or deleted: s is worked on, caret and restore follow the steps.
bool TEditGetal::validateEdit(std::string& s, int& caret, int& restore) {
    const char sep = decimalSep();
    const int L = static_cast<int>(s.size());
    const int I = numberOfDigits_ - numberOfDecimals_;
    const int C = caret;
    restore = C;
    bool valid = true;
    char c = at(s, C);
    if (c == '.' || c == ',') {
        s[static_cast<size_t>(C - 1)] = sep;
        c = sep;
    }
    if (c == '-' && !noNegativeValue_) {
        if (C >= 2) {
            if (at(s, 1) == '-') {
                eraseAt(s, C);
                eraseAt(s, 1);
                caret -= 2;
            } else {
                eraseAt(s, C);
                s.insert(0, 1, '-');
            }
        } else if (at(s, 2) == '-') {
            eraseAt(s, 2);
            eraseAt(s, 1);
            caret -= 1;
        } else if (L >= 2 && at(s, 2) == sep) {
            eraseAt(s, 2);
        }
    } else if (c == sep && typeOfValue_ == NumberKindType::DOUBLE) {
        const int n = at(s, 1) == '-' ? 1 : 0;
        if (C == 1 || (C == 2 && n == 1) || numberOfDecimals_ == 0) {
            valid = false;
        } else {
            size_t p0 = s.find(sep);
            int P = p0 == std::string::npos ? 0 : static_cast<int>(p0) + 1;
            if (P > 0 && P < C && C - n - 2 < I && L - C - 1 <= numberOfDecimals_) {
                eraseAt(s, P);
                caret -= 1;
            } else {
                int Q = L;
                while (Q > C && at(s, Q) != sep) --Q;
                if (Q == C && C - n - 1 <= I && L - C <= numberOfDecimals_) {
                    // accepted as typed
                } else if (C < Q && C - n - 1 < I && L - C - 1 <= numberOfDecimals_) {
                    eraseAt(s, Q);
                } else {
                    valid = false;
                }
            }
        }
    } else if (isDigit(c)) {
        size_t p0 = s.find(sep);
        int intCount, decCount;
        if (p0 != std::string::npos) {
            intCount = static_cast<int>(p0);
            decCount = L - static_cast<int>(p0) - 1;
        } else {
            intCount = L;
            decCount = 0;
        }
        if (at(s, 1) == '-') --intCount;
        if (intCount > I || decCount > numberOfDecimals_)
            valid = false;
        else if (!s.empty() && s.back() == sep)
            s.pop_back();
    } else {
        valid = false;
    }
    if (!valid) {
        const std::string& prev = FPrevText.str();
        if (restore >= static_cast<int>(prev.size()) || prev[static_cast<size_t>(restore)] != sep)
            restore -= 1;
        else if (FSelStartAtKeyDown > restore)
            restore += 1;
    }
    return valid;
}

void TEditGetal::refuse() {
    if (beepOnError_) Beep();
}

void TEditGetal::Change() {
    if (!FUpdating) {
        const AnsiString T = Text();
        const int L = T.Length();
        int C = SelStart();
        const int D = L - FPrevText.Length();
        FUpdating = true;
        try {
            if (L == 0 || C == 0) {
                if (L > 0 && T.str()[0] == decimalSep()) {
                    SetText(T.SubString(2, L - 1));
                    SetSelStart(0);
                }
                FPrevText = Text();
                FValue = 0;
            } else {
                bool valid;
                int restore;
                if (FSelLenAtKeyUp > 1 || std::abs(D) != 1) {
                    restore = FSelLenAtKeyUp > 0 ? FSelStartAtKeyDown : D > 1 ? C - D : C;
                    valid = T == "-" || IsValidNumberString();
                } else {
                    std::string s = T.str();
                    valid = validateEdit(s, C, restore);
                    if (valid && s != T.str()) SetText(AnsiString(s));
                }
                if (valid) {
                    FPrevText = Text();
                } else {
                    refuse();
                    SetText(FPrevText);
                    C = restore;
                }
                FValue = ParseNumber(Text());
                SetSelStart(C);
            }
        } catch (...) {
            FUpdating = false;
            throw;
        }
        FUpdating = false;
    }
    FValue = ParseNumber(Text());
    TCustomEdit::Change();
}

// ---- focus, keys, mouse ----

void TEditGetal::SetFocus() {
    if (!GetReadOnly()) FormatLeft();
    TCustomEdit::SetFocus();
}

void TEditGetal::DoEnter() {
    TCustomEdit::DoEnter();
    if (!GetReadOnly()) FormatLeft();
    if (AutoSelect()) SelectAll();
}

void TEditGetal::DoExit() {
    if (!GetReadOnly()) FormatRight();
    TCustomEdit::DoExit();
}

void TEditGetal::KeyDown(WORD& Key, TShiftState Shift) {
    TCustomEdit::KeyDown(Key, Shift);
    if (FSelLenAtKeyUp == 0) FSelStartAtKeyDown = SelStart();
}

void TEditGetal::KeyUp(WORD& Key, TShiftState Shift) {
    TCustomEdit::KeyUp(Key, Shift);
    FSelLenAtKeyUp = SelLength();
}

void TEditGetal::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomEdit::MouseDown(Button, Shift, X, Y);
    if (FSelLenAtKeyUp == 0) FSelStartAtKeyDown = SelStart();
}

void TEditGetal::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomEdit::MouseUp(Button, Shift, X, Y);
    FSelLenAtKeyUp = SelLength();
}

void TEditGetal::Loaded() {
    TCustomEdit::Loaded();
    writeText("");
    FValue = 0;
    FUpdating = false;
    FPrevText = "";
    FSelLenAtKeyUp = 0;
    FSelStartAtKeyDown = 0;
    SetColor(GetReadOnly() ? readOnlyColor_ : readWriteColor_);
    if (zeroOnEmpty_) FormatRight();
}

void TEditGetal::CreateWnd() {
    TCustomEdit::CreateWnd();
    SetWidth();
}
