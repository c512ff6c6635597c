#include "ZeltoService/Datum.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

namespace {

Datum Dmy(int d, int m, int y) {
    return Datum(y, m, d);
}

std::string DecodeTimeText(double value) {
    int32_t h, n, s, z, y, m, d;
    Datum v(value);
    v.DecodeTime(h, n, s, z);
    v.DecodeDate(y, m, d);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d %02d:%02d:%02d.%03d", d, m, y, h, n, s, z);
    return buf;
}

}  // namespace

TEST(Datum, EncodesAndDecodesLikeTDateTime) {
    EXPECT_EQ(Datum().FormatString("dd-mm-yyyy hh:nn"), "30-12-1899 00:00");
    EXPECT_DOUBLE_EQ(Dmy(1, 1, 1900).Value(), 2.0);
    EXPECT_DOUBLE_EQ(Dmy(31, 12, 2024).Value(), 45657.0);
    EXPECT_THROW(Datum(2021, 2, 29), EZLTDatumEncode);
    EXPECT_NO_THROW(Datum(2020, 2, 29));
    EXPECT_THROW(Datum(24, 0, 0, 0), EZLTDatumEncode);
    try {
        Datum(2021, 13, 1);
    } catch (const EZLTDatumEncode& e) {
        EXPECT_STREQ(e.what(), "Ongeldige datum");
    }

    Datum keep = Dmy(5, 3, 2021);
    EXPECT_FALSE(keep.DoEncodeDate(2021, 2, 30));
    EXPECT_THROW(keep.EncodeTime(12, 60, 0, 0), EZLTDatumEncode);
    EXPECT_DOUBLE_EQ(keep.Value(), Dmy(5, 3, 2021).Value());

    const double quarterMs = 0.25 / 86400000.0;
    EXPECT_EQ(DecodeTimeText(0.5 - quarterMs), "30-12-1899 12:00:00.000");
    // Rounding stays within the day.
    EXPECT_EQ(DecodeTimeText(1.0 - quarterMs), "30-12-1899 23:59:59.999");
    EXPECT_EQ(DecodeTimeText(Datum(2024, 12, 31, 23, 59, 59, 999).Value()), "31-12-2024 23:59:59.999");

    int32_t y, m, d;
    Datum(-700000.0).DecodeDate(y, m, d);
    EXPECT_EQ(y + m + d, 0);
}

TEST(Datum, CalendarQuestions) {
    EXPECT_EQ(Datum().DayOfWeek(), 7);
    EXPECT_EQ(Dmy(3, 1, 2021).DayOfWeek(), 1);
    EXPECT_EQ(Dmy(3, 1, 2021).FormatString("ddd dddd"), "zo zondag");
    EXPECT_EQ(Dmy(1, 1, 2021).WeekOfYear(), 53);
    EXPECT_EQ(Dmy(3, 1, 2021).WeekOfYear(), 1);
    EXPECT_EQ(Dmy(1, 1, 2020).WeekOfYear(), 1);
    EXPECT_EQ(Dmy(31, 12, 2024).DayOfYear(), 366);
    EXPECT_TRUE(Dmy(1, 6, 2000).IsLeapYear());
    EXPECT_FALSE(Datum::IsLeapYear(1900));
}

TEST(Datum, ParsesDateTexts) {
    struct {
        const char* text;
        t_DatumFormat format;
        bool ok;
        int d, m, y;
    } cases[] = {
        {"5-3-21", DagMaandJaar, true, 5, 3, 2021},     {"05032021", DagMaandJaar, true, 5, 3, 2021},
        {"050321", DagMaandJaar, true, 5, 3, 2021},     {"5/3/2021 10:00", DagMaandJaar, true, 5, 3, 2021},
        {"20210305", JaarMaandDag, true, 5, 3, 2021},   {"12-31-99", MaandDagJaar, true, 31, 12, 1999},
        {"31-12-79", DagMaandJaar, true, 31, 12, 2079}, {"  5.3.2021  ", DagMaandJaar, true, 5, 3, 2021},
        {"2021", DagMaandJaar, false, 0, 0, 0},         {"5-", DagMaandJaar, false, 0, 0, 0},
        {"5-3-", DagMaandJaar, false, 0, 0, 0},         {"5-x-2021", DagMaandJaar, false, 0, 0, 0},
        {"31-2-2021", DagMaandJaar, false, 0, 0, 0},    {"", DagMaandJaar, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Datum v(7.25);
        EXPECT_EQ(v.EncodeDate(c.text, c.format), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v.Value(), Dmy(c.d, c.m, c.y).Value() + 0.25) << c.text;
        } else {
            EXPECT_DOUBLE_EQ(v.Value(), 7.25) << c.text;
        }
    }
}

TEST(Datum, FormatsPictures) {
    const Datum afternoon(2021, 3, 5, 13, 5, 9, 0);
    const Datum night(2021, 3, 5, 0, 30, 0, 0);
    struct {
        Datum value;
        const char* picture;
        const char* text;
    } cases[] = {
        {afternoon, "h:nn am/pm", "1:05 pm"},
        {night, "h:nn am/pm", "0:30 am"},
        {afternoon, "hh:nn", "13:05"},
        {afternoon, "hh:nn AMPM", "01:05 PM"},
        {afternoon, "h a/p", "1 p"},
        {afternoon, "d 'van' mmmm yyyy", "5 van maart 2021"},
        {afternoon, "yyy", "21y"},
        {afternoon, "Dd", "D5"},
        {afternoon, "d/m/yy s:ss", "5/3/21 9:09"},
        {afternoon, "mmm dddd", "mrt vrijdag"},
        {Datum(2021, 3, 5, 15, 0, 0, 0), "hh 'ap'", "03 ap"},
        {afternoon, "dd 'open", "05 'open"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.FormatString(c.picture), c.text) << c.picture;
}

TEST(Datum, ParseFormatTokens) {
    std::string p = "yyyyy\"lit\"AMPMaP";
    EXPECT_EQ(Datum::ParseFormat(p).kind, 9);
    auto y = Datum::ParseFormat(p);
    EXPECT_EQ(y.kind, 17);
    EXPECT_EQ(y.text, "y");
    auto lit = Datum::ParseFormat(p);
    EXPECT_EQ(lit.kind, 17);
    EXPECT_EQ(lit.text, "lit");
    auto ampm = Datum::ParseFormat(p);
    EXPECT_EQ(ampm.kind, 16);
    EXPECT_EQ(ampm.text, "AMPM");
    auto ap = Datum::ParseFormat(p);
    EXPECT_EQ(ap.kind, 16);
    EXPECT_EQ(ap.text, "aP");
    EXPECT_EQ(Datum::ParseFormat(p).kind, 19);

    std::string open = "'abc";
    EXPECT_EQ(Datum::ParseFormat(open).kind, 18);
    EXPECT_EQ(open, "'abc");
    EXPECT_EQ(Datum::FindAmPm("hh:nn am/pm"), 6);
    EXPECT_EQ(Datum::FindAmPm("hh:nn a"), -1);
}

// Values from outside (a file, a peer) decode in constant time; what lies
// outside the years 1 to 9999 decodes as nothing, never as a made-up year.
TEST(Datum, ValuesOutsideTheCalendarDecodeAsNothing) {
    struct Case {
        double value;
        const char* expected;
        const char* why;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // clang-format off
    const Case cases[] = {
        {1e14,                  "00-00-0000 00:00:00.000", "looped once per 400 years for a second"},
        {1e17,                  "00-00-0000 00:00:00.000", "hung"},
        {1e300,                 "00-00-0000 00:00:00.000", "an undefined conversion to 64 bits"},
        {nan,                   "00-00-0000 00:00:00.000", "an undefined conversion"},
        {inf,                   "00-00-0000 00:00:00.000", "an undefined conversion"},
        {-inf,                  "00-00-0000 00:00:00.000", "an undefined conversion"},
        {3e6,                   "00-00-0000 00:00:00.000", "year 10113 printed as such"},
        {2958466.0,             "00-00-0000 00:00:00.000", "1-1-10000 is past the last year"},
        {2958465.5,             "31-12-9999 12:00:00.000", "the last day"},
        {-693593.0,             "01-01-0001 00:00:00.000", "the first day"},
        {-693594.0,             "00-00-0000 00:00:00.000", "the day before the first"},
        {45000.99999999999,     "15-03-2023 23:59:59.999", "rounded to hour 24 of the same date"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(DecodeTimeText(c.value), c.expected);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    }
    EXPECT_EQ(Datum(45000.99999999999).FormatString("dd-mm-yyyy hh:nn:ss"), "15-03-2023 23:59:59");
    EXPECT_EQ(Datum(nan).DayOfWeek(), 0);
    EXPECT_EQ(Datum(nan).FormatString("dd-mm-yyyy ddd"), "00-00-0000 ");
}

TEST(Datum, DateTextsWithDigitRunsTooLongAreRefused) {
    struct Case {
        const char* text;
        t_DatumFormat format;
        const char* why;
    };
    // clang-format off
    const Case cases[] = {
        {"1-1-1234567890",  DagMaandJaar, "the year read as -1 and widened to 1999"},
        {"1-1-99999999999", DagMaandJaar, "eleven digits"},
        {"1234567890-1-1",  JaarMaandDag, "a year run first"},
        {"1-1234567890-1",  MaandDagJaar, "a day run"},
        {"0000000001-1-2021", DagMaandJaar, "leading zeros still make the run too long"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Datum d = Dmy(5, 3, 2021);
        EXPECT_FALSE(d.EncodeDate(c.text, c.format));
        EXPECT_DOUBLE_EQ(d.Value(), Dmy(5, 3, 2021).Value());
    }
    Datum d;
    EXPECT_TRUE(d.EncodeDate("1-1-000002021", DagMaandJaar));  // nine digits still read
    EXPECT_DOUBLE_EQ(d.Value(), Dmy(1, 1, 2021).Value());
}
