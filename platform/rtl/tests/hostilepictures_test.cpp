// Pictures and format texts can come from layout and settings files, so every
// one of them must give a bounded text without reading or writing outside
// the digits (the sanitizer build sees the overruns).
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "rtl/SysUtils.h"

namespace {

TEST(FormatFloat, PlaceholdersBehindTheExponentTakeNoDigits) {
    struct Case {
        const char* picture;
        double value;
        const char* expected;
        const char* why;
    };
    // clang-format off
    const Case cases[] = {
        {"0E+0####################", 1.0, "1E+0", "read past the digit buffer on the stack"},
        {"0000000000000000000000E+0##", 1.0, "1000000000000000000000E-21",
         "a long integer part read past its heap buffer"},
        {"0.00E+00##0", 1234.5, "1,23E+03", "placeholders of either kind behind the exponent"},
        {"0E+0#.##", 25.0, "3E+1", "a point behind the exponent has no decimals to show"},
        {"0E+0\"#\"", 25.0, "3E+1#", "a quoted placeholder is text"},
        {"0E+000 E+0 e-", 25.0, "3E+001 E+ e-", "only the first exponent is one: repeats multiplied the text"},
        {".##.##", 12.5, "12,5", "a second point printed the integer part again"},
        {",.#0.###", -1234.0, "-1.234,00", "the same with grouping and no places before the point"},
        {"#,##0.00", 1234567.891, "1.234.567,89", "an ordinary picture is unchanged"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(FormatFloat(c.picture, c.value), c.expected);
    }
}

TEST(Format, WidthsAndPrecisionsAreCappedInsteadOfOverflowing) {
    const size_t cap = 1 << 16;
    struct Case {
        AnsiString text;
        size_t length;
        char first, last;
        const char* why;
    };
    // clang-format off
    const Case cases[] = {
        {Format("%4294967301d", 5),              cap, ' ', '5', "a width past 32 bits wrapped to 5"},
        {Format("%99999999999999999999s", "x"),  cap, ' ', 'x', "a width of twenty digits"},
        {Format("%-2000000000d", 5),             cap, '5', ' ', "a huge width allocated its whole pad"},
        {Format("%.4294967301d", 5),             cap, '0', '5', "a precision past 32 bits"},
        {Format("%*d", INT64_C(1) << 40, 5),     cap, ' ', '5', "a width argument past 32 bits"},
        {Format("%*d", INT64_MIN, 5),            1,   '5', '5', "a negative width argument pads nothing"},
        {Format("%8d", 5),                       8,   ' ', '5', "an ordinary width is unchanged"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_EQ(c.text.str().size(), c.length);
        EXPECT_EQ(c.text.str().front(), c.first);
        EXPECT_EQ(c.text.str().back(), c.last);
    }
}

}  // namespace
