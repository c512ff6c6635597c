#pragma once
// Conversions between numbers and standard strings, a boxed double and small
// text helpers.
#include <cstdint>
#include <string>

#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

class TPageControl;

namespace ZeltoUtility {

class Double {
public:
    Double() = default;
    Double(double value) : value_(value) {}
    operator double() const { return value_; }

private:
    double value_ = 0.0;
};

// The leading decimal number (blanks and a sign allowed, the rest ignored),
// clamped to the 32-bit range. EConvertError when no character is a number.
int str_to_int(const std::string& text);
// The leading number as strtod reads it (a point as decimal separator).
double str_to_dbl(const std::string& text);
std::string int_to_str(int value);
// Two decimals, a point, no thousands separator.
std::string bedrag_to_str(double amount);

// 1-based position of the last c at or before start (-1: the end of the
// text), 0 when there is none.
int StringReverseFind(const AnsiString& text, char c, int start = -1);

// True when no page shows its tab (also for a page control without pages).
bool AlleTabsOnzichtbaar(TPageControl* pageControl);

// UTF-16 <-> UTF-8; ill-formed input is replaced (U+FFFD), never refused.
std::string WideToUTF8(const WideString& text);
WideString UTF8ToWide(const std::string& text);

}  // namespace ZeltoUtility

// A moment split into its parts; milliseconds are dropped.
struct ZeltoDateTime {
    uint16_t second = 0;
    uint16_t minute = 0;
    uint16_t hour = 0;
    uint16_t day = 0;
    uint16_t month = 0;
    int32_t year = 0;

    ZeltoDateTime() = default;
    // The two trailing fields are left as they are.
    ZeltoDateTime& operator=(const TDateTime moment);

private:
    uint8_t reserved8_ = 0;
    uint16_t reserved16_ = 0;
};

// A calendar day; the time of day is dropped.
struct ZeltoDate {
    uint16_t day = 0;
    uint16_t month = 0;
    int32_t year = 0;

    ZeltoDate() = default;
    ZeltoDate& operator=(const TDateTime moment);
};
