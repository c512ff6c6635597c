#pragma once
// Conversions between numbers and standard strings, a boxed double and small
// text helpers.
#include <string>

#include "rtl/AnsiString.h"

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

}  // namespace ZeltoUtility
