#include "Zelto/text/Kalender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Zelto/EZelto.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"

namespace {

using ztlib::WeekNr;
using ztlib::WeekNrISO;

TDateTime D(int y, int m, int d) {
    return EncodeDate(static_cast<Word>(y), static_cast<Word>(m), static_cast<Word>(d));
}

TEST(Kalender, YearDayNumbersAndMonthLengths) {
    int dag = 0, maand = 0, jaar = 0;
    ztlib::GetDMJ(EncodeDateTime(2024, 2, 29, 14, 0, 0, 0), dag, maand, jaar);
    EXPECT_EQ(dag, 29);
    EXPECT_EQ(maand, 2);
    EXPECT_EQ(jaar, 2024);
    EXPECT_EQ(ztlib::Jaar(EncodeDateTime(1999, 12, 31, 23, 59, 59, 999)), 1999);

    struct Case {
        int y, m, d, nr;
    };
    const Case cases[] = {
        {2024, 1, 1, 1},     {2024, 2, 29, 60},   {2024, 3, 1, 61},    {2023, 3, 1, 60},
        {2024, 12, 31, 366}, {2023, 12, 31, 365}, {1900, 12, 31, 365}, {2000, 12, 31, 366},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ztlib::DagNr(D(c.y, c.m, c.d)), c.nr) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(ztlib::DagNr(EncodeDateTime(2024, 12, 31, 23, 59, 0, 0)), 366);

    EXPECT_EQ(ztlib::DagenVanMaand(1900, 2), 28);
    EXPECT_EQ(ztlib::DagenVanMaand(2000, 2), 29);
    EXPECT_EQ(ztlib::DagenVanMaand(2024, 2), 29);
    EXPECT_EQ(ztlib::DagenVanMaand(2023, 2), 28);
    EXPECT_EQ(ztlib::DagenVanMaand(2024, 4), 30);
    EXPECT_EQ(ztlib::DagenVanMaand(2024, 12), 31);
    EXPECT_THROW(ztlib::DagenVanMaand(2024, 13), ztlib::EMLogic);
    EXPECT_THROW(ztlib::DagenVanMaand(2024, 0), ztlib::EMLogic);
}

TEST(Kalender, DayNumberToDateRunsOverTheYearEnds) {
    EXPECT_EQ(ztlib::JaarDagNrNaarDatum(2024, 1), D(2024, 1, 1));
    EXPECT_EQ(ztlib::JaarDagNrNaarDatum(2024, 60), D(2024, 2, 29));
    EXPECT_EQ(ztlib::JaarDagNrNaarDatum(2024, 366), D(2024, 12, 31));
    EXPECT_EQ(ztlib::JaarDagNrNaarDatum(2024, 367), D(2025, 1, 1));
    EXPECT_EQ(ztlib::JaarDagNrNaarDatum(2024, 0), D(2023, 12, 31));
    for (double d = D(2023, 1, 1); d <= D(2024, 12, 31); d += 1) {
        TDateTime datum(d);
        ASSERT_EQ(ztlib::JaarDagNrNaarDatum(ztlib::Jaar(datum), ztlib::DagNr(datum)), datum) << d;
    }
}

TEST(Kalender, WeekNumbersAroundTheYearEnds) {
    struct Case {
        int y, m, d, week, iso;
    };
    const Case cases[] = {
        {2021, 1, 1, 0, 53},                            // Friday: before the first Monday
        {2021, 1, 3, 0, 53},                            // Sunday
        {2021, 1, 4, 1, 1},                             // the first Monday
        {2020, 12, 31, 53, 53},                         // Thursday: stays in 2020
        {2024, 1, 1, 1, 1},                             // Monday
        {2024, 12, 29, 52, 52},                         // Sunday
        {2024, 12, 30, 53, 1},                          // Monday of the week with 31 December on a Tuesday
        {2024, 12, 31, 53, 1},  {2018, 12, 31, 53, 1},  // Monday
        {2016, 1, 1, 0, 53},                            // 2015 had 53 ISO weeks
        {2017, 1, 1, 0, 52},                            // 2016 had 52
        {2026, 1, 1, 1, 1},                             // Thursday: week 1
        {2027, 1, 1, 0, 53},                            // 2026 has 53
    };
    for (const auto& c : cases) {
        TDateTime datum = D(c.y, c.m, c.d);
        EXPECT_EQ(WeekNr(datum), c.week) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(WeekNrISO(datum), c.iso) << c.y << "-" << c.m << "-" << c.d;
    }
}

// ISO year and week the textbook way: the week belongs to the year of its
// Thursday, and counts the Thursdays of that year up to it.
void IsoWeek(TDateTime datum, int& jaar, int& week, int& weekdag) {
    weekdag = (DayOfWeek(datum) + 5) % 7 + 1;
    TDateTime donderdag(std::floor(datum.Val) + 4 - weekdag);
    jaar = ztlib::Jaar(donderdag);
    week = static_cast<int>((donderdag.Val - D(jaar, 1, 1).Val) / 7) + 1;
}

TEST(Kalender, IsoWeeksAndTheirDatesAgreeWithTheThursdayRule) {
    for (double d = D(1999, 12, 1); d <= D(2031, 1, 31); d += 1) {
        TDateTime datum(d + 0.75);
        int jaar, week, weekdag;
        IsoWeek(datum, jaar, week, weekdag);
        ASSERT_EQ(WeekNrISO(datum), week) << d;
        ASSERT_EQ(ztlib::JaarWeekNrDagNaarDatum(jaar, week, weekdag), TDateTime(d)) << d;
    }
    EXPECT_EQ(ztlib::JaarWeekNrDagNaarDatum(2015, 1, 1), D(2014, 12, 29));
    EXPECT_EQ(ztlib::JaarWeekNrDagNaarDatum(2021, 1, 1), D(2021, 1, 4));
    EXPECT_EQ(ztlib::JaarWeekNrDagNaarDatum(2021, 53, 7), D(2022, 1, 9));  // past the last week
}

TEST(Kalender, NthWeekdayOfAMonth) {
    EXPECT_EQ(ztlib::GetDateForNthWeekDayOfMonth(2024, 3, 7, 5), D(2024, 3, 31));  // last Sunday
    EXPECT_EQ(ztlib::GetDateForNthWeekDayOfMonth(2024, 5, 1, 2), D(2024, 5, 13));  // second Monday
    EXPECT_EQ(ztlib::GetDateForNthWeekDayOfMonth(2024, 3, 7, 1), D(2024, 3, 3));
    EXPECT_EQ(ztlib::GetDateForNthWeekDayOfMonth(2024, 2, 4, 5), D(2024, 2, 29));  // fifth Thursday exists
    EXPECT_EQ(ztlib::GetDateForNthWeekDayOfMonth(2023, 2, 4, 5), D(2023, 2, 23));  // only four
    EXPECT_EQ(ztlib::GetDateForNthWeekDayOfMonth(2023, 2, 4, 9), D(2023, 2, 23));
    EXPECT_EQ(ztlib::GetDateForNthWeekDayOfMonth(2024, 10, 7, 5), D(2024, 10, 27));
    EXPECT_THROW(ztlib::GetDateForNthWeekDayOfMonth(2024, 5, 1, 0), EConvertError);
    EXPECT_THROW(ztlib::GetDateForNthWeekDayOfMonth(2024, 5, 1, -3), EConvertError);
}

std::string ConvertMessage(const char* text) {
    try {
        ztlib::StringToDate(text);
    } catch (const EConvertError& e) {
        return e.Message.str();
    }
    return "no error";
}

TEST(Kalender, StringToDateReadsDayMonthYear) {
    EXPECT_EQ(ztlib::StringToDate("15-3-2024"), D(2024, 3, 15));
    EXPECT_EQ(ztlib::StringToDate(" 15/03/2024 "), D(2024, 3, 15));
    EXPECT_EQ(ztlib::StringToDate("15 3 2024"), D(2024, 3, 15));
    EXPECT_EQ(ztlib::StringToDate("1-2"), D(ztlib::Jaar(Date()), 2, 1));
    EXPECT_EQ(ztlib::Jaar(ztlib::StringToDate("1-2-24")), 24);  // a year as written

    const std::string format = "Geen geldige datum opmaak.";
    EXPECT_EQ(ConvertMessage("1--2-2024"), format);
    EXPECT_EQ(ConvertMessage("-1-2"), format);
    EXPECT_EQ(ConvertMessage("1-2-"), format);
    EXPECT_EQ(ConvertMessage(""), format);
    EXPECT_EQ(ConvertMessage("12"), format);
    EXPECT_EQ(ConvertMessage("1-2-2024-5"), format);
    // Other conversion errors come from the integer reader and the date encoder.
    std::string noDay = ConvertMessage("31/4/2024");
    EXPECT_NE(noDay, format);
    EXPECT_NE(noDay, "no error");
    std::string letters = ConvertMessage("a-2-2024");
    EXPECT_NE(letters, format);
    EXPECT_NE(letters, "no error");
    EXPECT_NE(ConvertMessage("-5/2/2024x"), "no error");
    EXPECT_NE(ConvertMessage("1-2-70000"), "no error");  // no wrap round to a valid year
}

TEST(Kalender, FormateerDatumTijdPutsTheIsoWeekInTheFormat) {
    EXPECT_EQ(ztlib::FormateerDatumTijd(D(2021, 1, 1), "yyyy-w").str(), "2021-53");
    EXPECT_EQ(ztlib::FormateerDatumTijd(D(2024, 2, 1), "ww").str(), "55");
    EXPECT_EQ(ztlib::FormateerDatumTijd(D(2021, 1, 4), "dd-mm-yyyy \"Week\" w").str(), "04-01-2021 Week 1");
    EXPECT_EQ(ztlib::FormateerDatumTijd(D(2024, 12, 31), "yyyy w").str(), "2024 1");
}

}  // namespace
