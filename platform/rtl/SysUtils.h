#pragma once
// SysUtils-style conversions. Number and date texts follow FormatSettings
// (Dutch by default); the C library's locale is never touched.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

#include "rtl/AnsiString.h"

// Process-wide regional settings. Defaults are those of a Dutch installation;
// tests may change them and must restore them.
struct TFormatSettings {
    char DecimalSeparator = ',';
    char ThousandSeparator = '.';
    char DateSeparator = '-';
    char TimeSeparator = ':';
    char ListSeparator = ';';
    AnsiString ShortDateFormat = "dd-mm-yyyy";
    AnsiString LongDateFormat = "dddd d mmmm yyyy";
    AnsiString ShortTimeFormat = "hh:nn";
    AnsiString LongTimeFormat = "hh:nn:ss";
    AnsiString TimeAMString = "";
    AnsiString TimePMString = "";
    AnsiString CurrencyString = "\x80";  // the euro sign in Windows-1252
    // 0 "€1", 1 "1€", 2 "€ 1", 3 "1 €".
    uint8_t CurrencyFormat = 2;
    // The sixteen negative currency forms; 12 is "€ -1".
    uint8_t NegCurrFormat = 12;
    uint8_t CurrencyDecimals = 2;
    AnsiString ShortMonthNames[12] = {"jan", "feb", "mrt", "apr", "mei", "jun",
                                      "jul", "aug", "sep", "okt", "nov", "dec"};
    AnsiString LongMonthNames[12] = {"januari", "februari", "maart",     "april",   "mei",      "juni",
                                     "juli",    "augustus", "september", "oktober", "november", "december"};
    // Index 0 is Sunday.
    AnsiString ShortDayNames[7] = {"zo", "ma", "di", "wo", "do", "vr", "za"};
    AnsiString LongDayNames[7] = {"zondag",    "maandag", "dinsdag", "woensdag",
                                  "donderdag", "vrijdag", "zaterdag"};
    // Two-digit years read within 50 years before and after this year's.
    int TwoDigitYearCenturyWindow = 50;
};

extern TFormatSettings FormatSettings;
// The older global names of the same settings.
inline char& DecimalSeparator = FormatSettings.DecimalSeparator;
inline char& ThousandSeparator = FormatSettings.ThousandSeparator;
inline char& DateSeparator = FormatSettings.DateSeparator;
inline char& TimeSeparator = FormatSettings.TimeSeparator;
inline AnsiString& ShortDateFormat = FormatSettings.ShortDateFormat;
inline AnsiString& LongDateFormat = FormatSettings.LongDateFormat;
inline AnsiString& ShortTimeFormat = FormatSettings.ShortTimeFormat;
inline AnsiString& LongTimeFormat = FormatSettings.LongTimeFormat;

AnsiString IntToStr(int64_t value);
// Hexadecimal, upper case, at least `digits` digits. Values of up to 32 bits
// print as 32-bit two's complement (-1 gives FFFFFFFF), wider ones as 64-bit.
AnsiString IntToHex(int64_t value, int digits);
template <std::integral T>
requires(!std::is_same_v<T, bool> && !std::is_same_v<T, int64_t>) AnsiString IntToHex(T value, int digits) {
    if constexpr (sizeof(T) <= 4)
        return IntToHex(static_cast<int64_t>(static_cast<uint32_t>(value)), digits);
    else
        return IntToHex(static_cast<int64_t>(value), digits);
}
// Raises EConvertError "'<text>' is not a valid integer value".
int StrToInt(const AnsiString& s);
int StrToIntDef(const AnsiString& s, int defaultValue);
bool TryStrToInt(const AnsiString& s, int& value);
int64_t StrToInt64(const AnsiString& s);
int64_t StrToInt64Def(const AnsiString& s, int64_t defaultValue);
bool TryStrToInt64(const AnsiString& s, int64_t& value);

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
// The value is first taken to `precision` significant digits (at most 18),
// then rounded to `digits` decimals, halves away from zero. Fixed, number and
// currency forms fall back to the general form when the value has more
// integer digits than the precision.
AnsiString FloatToStrF(double value, TFloatFormat format, int precision, int digits);
// General form, 15 significant digits: 1,5 and 1E-5 and 1E20.
AnsiString FloatToStr(double value);
// Picture formats with "0", "#", ".", ",", "E+", quoted literals and up to
// three sections (positive;negative;zero).
AnsiString FormatFloat(const AnsiString& format, double value);
// Reads an optional sign, digits with the decimal separator of FormatSettings
// and an optional exponent; blanks around it are allowed.
double StrToFloat(const AnsiString& s);
double StrToFloatDef(const AnsiString& s, double defaultValue);
bool TryStrToFloat(const AnsiString& s, double& value);

// Without boolean words: "-1" and "0"; with them "True" and "False".
AnsiString BoolToStr(bool value, bool useBoolStrs = false);
// A number is true when not zero; "true" and "false" in any case.
bool StrToBool(const AnsiString& s);
bool StrToBoolDef(const AnsiString& s, bool defaultValue);
bool TryStrToBool(const AnsiString& s, bool& value);

AnsiString Trim(const AnsiString& s);
AnsiString TrimLeft(const AnsiString& s);
AnsiString TrimRight(const AnsiString& s);
// ASCII letters only.
AnsiString UpperCase(const AnsiString& s);
AnsiString LowerCase(const AnsiString& s);
// Windows-1252 letters, accented ones included.
AnsiString AnsiUpperCase(const AnsiString& s);
AnsiString AnsiLowerCase(const AnsiString& s);
int AnsiCompareStr(const AnsiString& a, const AnsiString& b);
int AnsiCompareText(const AnsiString& a, const AnsiString& b);
bool AnsiSameText(const AnsiString& a, const AnsiString& b);
bool SameText(const AnsiString& a, const AnsiString& b);
int CompareStr(const AnsiString& a, const AnsiString& b);
int CompareText(const AnsiString& a, const AnsiString& b);
AnsiString QuotedStr(const AnsiString& s);

// Raises the silent EAbort.
[[noreturn]] void Abort();

namespace rtl {

// One argument of Format: an integer, a float, a text or a pointer.
class FormatArg {
public:
    enum class Kind { Integer, Unsigned, Float, Text, Pointer };
    template <std::integral T>
    requires(!std::is_same_v<T, bool> && !std::is_same_v<T, char>) FormatArg(T v) {
        if constexpr (std::is_signed_v<T>) {
            kind_ = Kind::Integer;
            i_ = static_cast<int64_t>(v);
        } else {
            kind_ = Kind::Unsigned;
            u_ = static_cast<uint64_t>(v);
        }
    }
    FormatArg(bool) = delete;
    FormatArg(char c) : kind_(Kind::Text), s_(c) {}
    FormatArg(double v) : kind_(Kind::Float), d_(v) {}
    FormatArg(float v) : kind_(Kind::Float), d_(v) {}
    FormatArg(long double v) : kind_(Kind::Float), d_(static_cast<double>(v)) {}
    FormatArg(const char* s) : kind_(Kind::Text), s_(s) {}
    FormatArg(const AnsiString& s) : kind_(Kind::Text), s_(s) {}
    FormatArg(const std::string& s) : kind_(Kind::Text), s_(s) {}
    FormatArg(const WideString& s) : kind_(Kind::Text), s_(s.ToAnsi()) {}
    FormatArg(const void* p) : kind_(Kind::Pointer), p_(p) {}

    Kind kind() const { return kind_; }
    int64_t integer() const { return i_; }
    uint64_t unsignedValue() const { return u_; }
    double floating() const { return d_; }
    const AnsiString& text() const { return s_; }
    const void* pointer() const { return p_; }

private:
    Kind kind_;
    int64_t i_ = 0;
    uint64_t u_ = 0;
    double d_ = 0;
    AnsiString s_;
    const void* p_ = nullptr;
};

AnsiString FormatArgs(const AnsiString& format, std::initializer_list<FormatArg> args);

}  // namespace rtl

// Format: %[index:][-][width][.precision]type with the
// types d u e f g n m p s x; numbers follow FormatSettings. A specifier that
// does not fit its argument raises EConvertError.
template <class... Args>
AnsiString Format(const AnsiString& format, const Args&... args) {
    return rtl::FormatArgs(format, {rtl::FormatArg(args)...});
}

namespace Sysutils {
using ::Abort;
using ::AnsiCompareStr;
using ::AnsiCompareText;
using ::AnsiLowerCase;
using ::AnsiSameText;
using ::AnsiUpperCase;
using ::BoolToStr;
using ::CompareStr;
using ::CompareText;
using ::FloatToStr;
using ::FloatToStrF;
using ::Format;
using ::FormatFloat;
using ::FormatSettings;
using ::IntToHex;
using ::IntToStr;
using ::LowerCase;
using ::QuotedStr;
using ::SameText;
using ::StrToBool;
using ::StrToBoolDef;
using ::StrToFloat;
using ::StrToFloatDef;
using ::StrToInt;
using ::StrToInt64;
using ::StrToInt64Def;
using ::StrToIntDef;
using ::Trim;
using ::TrimLeft;
using ::TrimRight;
using ::TryStrToFloat;
using ::TryStrToInt;
using ::UpperCase;
}  // namespace Sysutils
