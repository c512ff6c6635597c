#include "rtl/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>

#include "rtl/Exception.h"
#include "rtl/SysUtils.h"
#include "testsupport/SettingsGuard.h"

using zttest::SettingsGuard;

namespace {

TDateTime At(Word y, Word mo, Word d, Word h = 0, Word mi = 0, Word s = 0, Word ms = 0) {
    return EncodeDateTime(y, mo, d, h, mi, s, ms);
}

}  // namespace

TEST(TDateTime, SerialNumbers) {
    EXPECT_EQ(EncodeDate(1899, 12, 30).Val, 0);
    EXPECT_EQ(EncodeDate(1900, 1, 1).Val, 2);
    EXPECT_EQ(EncodeDate(2024, 12, 31).Val, 45657);
    EXPECT_EQ(EncodeDate(1, 1, 1).Val, -693593);
    EXPECT_DOUBLE_EQ(EncodeTime(6, 0, 0, 0), 0.25);
    EXPECT_EQ(TDateTime(2000, 2, 29).Val, 36585);
    Word y, m, d, h, mi, s, ms;
    DecodeDateTime(-1.25, y, m, d, h, mi, s, ms);  // before the epoch the fraction is still the time
    EXPECT_EQ((std::vector<int>{y, m, d, h, mi, s, ms}), (std::vector<int>{1899, 12, 29, 6, 0, 0, 0}));
    DecodeDateTime(NAN, y, m, d, h, mi, s, ms);  // nothing decodes from a value that is no date
    EXPECT_EQ((std::vector<int>{y, m, d, h, mi, s, ms}), (std::vector<int>{0, 0, 0, 0, 0, 0, 0}));
    DecodeDate(1e300, y, m, d);
    EXPECT_EQ(y, 0);
    DecodeDate(EncodeDate(9999, 12, 31), y, m, d);
    EXPECT_EQ((std::vector<int>{y, m, d}), (std::vector<int>{9999, 12, 31}));
}

TEST(TDateTime, InvalidPartsRaise) {
    struct Case {
        Word y, m, d;
    } bad[] = {{2023, 2, 29}, {2024, 13, 1}, {2024, 0, 1}, {2024, 4, 31},
               {0, 1, 1},     {10000, 1, 1}, {2024, 1, 0}};
    for (const Case& c : bad) {
        TDateTime t = 5;
        EXPECT_FALSE(TryEncodeDate(c.y, c.m, c.d, t));
        EXPECT_EQ(t.Val, 5);
        try {
            EncodeDate(c.y, c.m, c.d);
            ADD_FAILURE() << c.y << "-" << c.m << "-" << c.d;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, "Invalid argument to date encode");
        }
    }
    EXPECT_NO_THROW(EncodeDate(2024, 2, 29));
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
    EXPECT_THROW(TDateTime(2023, 2, 29), EConvertError);
}

TEST(TDateTime, DecodeRoundsToMilliseconds) {
    Word h, m, s, ms;
    DecodeTime(EncodeTime(23, 59, 59, 999), h, m, s, ms);
    EXPECT_EQ((std::vector<int>{h, m, s, ms}), (std::vector<int>{23, 59, 59, 999}));
    // 0.4 ms short of a second still reads as that second.
    DecodeTime(EncodeTime(10, 0, 1, 0).Val - 0.4 / MSecsPerDay, h, m, s, ms);
    EXPECT_EQ((std::vector<int>{h, m, s, ms}), (std::vector<int>{10, 0, 1, 0}));
    // Within half a millisecond of midnight the day does not roll into hour 24.
    TDateTime late = EncodeDate(2024, 12, 31).Val + 1 - 0.2 / MSecsPerDay;
    DecodeTime(late, h, m, s, ms);
    EXPECT_EQ((std::vector<int>{h, m, s, ms}), (std::vector<int>{23, 59, 59, 999}));
    EXPECT_EQ(DateToStr(late), "31-12-2024");
}

TEST(TDateTime, CalendarHelpers) {
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 12, 29)), 1);  // Sunday
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 12, 31)), 3);
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 30)), 7);
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 24)), 1);
    EXPECT_EQ(DayOfWeek(At(2021, 1, 1, 18)), 6);
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_EQ(DaysInAMonth(1900, 2), 28);
    EXPECT_EQ(DaysInAMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(EncodeDate(2024, 4, 10)), 30);
    EXPECT_EQ(IncMonth(EncodeDate(2024, 1, 31)), EncodeDate(2024, 2, 29));
    EXPECT_EQ(IncMonth(EncodeDate(2024, 3, 31), -1), EncodeDate(2024, 2, 29));
    EXPECT_EQ(IncMonth(EncodeDate(2024, 11, 15), 14), EncodeDate(2026, 1, 15));
    EXPECT_EQ(IncMonth(EncodeDate(2024, 1, 15), -13), EncodeDate(2022, 12, 15));
    EXPECT_DOUBLE_EQ(IncMonth(At(2024, 5, 31, 12), 1), At(2024, 6, 30, 12));
}

TEST(TDateTime, NowFollowsLocalClock) {
    time_t before = time(nullptr);
    TDateTime now = Now();
    std::tm tm{};
    localtime_r(&before, &tm);
    Word y, m, d;
    DecodeDate(now, y, m, d);
    // Allow the day to have turned between the two readings.
    EXPECT_NEAR(now.Val,
                EncodeDate(static_cast<Word>(tm.tm_year + 1900), static_cast<Word>(tm.tm_mon + 1),
                           static_cast<Word>(tm.tm_mday))
                        .Val +
                    (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec) / 86400.0,
                5.0 / 86400);
    EXPECT_EQ(Date().Val, std::trunc(now.Val));
    EXPECT_LT(Time().Val, 1.0);
}

TEST(FormatDateTime, Table) {
    TDateTime t = At(2024, 3, 5, 23, 59, 59, 999);
    TDateTime morning = At(2021, 1, 1, 0, 30, 7, 5);
    struct Case {
        TDateTime value;
        const char* format;
        const char* text;
    } cases[] = {
        {t, "dd-mm-yyyy hh:nn:ss.zzz", "05-03-2024 23:59:59.999"},
        {t, "d-m-yy h:n:s.z", "5-3-24 23:59:59.999"},
        {t, "hh:mm", "23:59"},  // m after h is minutes
        {t, "h:mm:ss", "23:59:59"},
        {t, "hh 'uur' mm", "23 uur 59"},  // a literal between keeps the minute meaning
        {t, "mm/yyyy", "03-2024"},
        {t, "ddd dddd mmm mmmm", "di dinsdag mrt maart"},
        {t, "d 'van' mmmm yyyy", "5 van maart 2024"},
        {t, "\"dag\" d", "dag 5"},
        {t, "YYYY-MM-DD", "2024-03-05"},
        {t, "h:nn am/pm", "11:59 pm"},
        {t, "h:nn AM/PM", "11:59 PM"},
        {morning, "h:nn am/pm", "12:30 am"},
        {morning, "h:nn a/p", "12:30 a"},
        {morning, "hh:nn:ss.zzz", "00:30:07.005"},
        {morning, "ddddd", "01-01-2021"},
        {morning, "c", "01-01-2021 00:30:07"},
        {EncodeDate(2021, 1, 1), "c", "01-01-2021"},
        {morning, "t", "00:30"},
        {morning, "tt", "00:30:07"},
        {morning, "dddddd", "vrijdag 1 januari 2021"},
        {morning, "yyyymmdd", "20210101"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.format, c.value), c.text) << c.format;
    EXPECT_EQ(t.FormatString("yyyy"), "2024");
}

TEST(FormatDateTime, RegionalTexts) {
    TDateTime t = At(2024, 12, 31, 8, 5, 3);
    EXPECT_EQ(DateToStr(t), "31-12-2024");
    EXPECT_EQ(TimeToStr(t), "08:05:03");
    EXPECT_EQ(DateTimeToStr(t), "31-12-2024 08:05:03");
    SettingsGuard guard;
    FormatSettings.DateSeparator = '/';
    FormatSettings.ShortDateFormat = "mm/dd/yyyy";
    EXPECT_EQ(DateToStr(t), "12/31/2024");
    EXPECT_EQ(StrToDate("12/31/2024"), EncodeDate(2024, 12, 31));
}

TEST(StrToDateTime, ReadsShortFormats) {
    EXPECT_EQ(StrToDateTime("31-12-2024 23:59:59"), At(2024, 12, 31, 23, 59, 59));
    EXPECT_EQ(StrToDateTime(" 1-2-2024 7:05 "), At(2024, 2, 1, 7, 5));
    EXPECT_EQ(StrToDateTime("31-12-2024"), EncodeDate(2024, 12, 31));
    EXPECT_DOUBLE_EQ(StrToDateTime("12:00"), 0.5);
    EXPECT_EQ(StrToDate("5-3-24"), EncodeDate(2024, 3, 5));
    EXPECT_EQ(StrToDate("5-3-0024"), EncodeDate(24, 3, 5));  // four digits are taken as written
    Word y, m, d;
    DecodeDate(Date(), y, m, d);
    EXPECT_EQ(StrToDate("1-2"), EncodeDate(y, 2, 1));
    EXPECT_DOUBLE_EQ(StrToTime("1:30 pm"), EncodeTime(13, 30, 0, 0));
    EXPECT_DOUBLE_EQ(StrToTime("12:15 am"), EncodeTime(0, 15, 0, 0));
    EXPECT_DOUBLE_EQ(StrToTime("10:11:12,5"), EncodeTime(10, 11, 12, 5));
    EXPECT_DOUBLE_EQ(StrToDateTime("29-12-1899 06:00"), -1.25);
    for (const char* bad : {"", "31-04-2024", "31-12-2024 24:00", "2024", "1--2-2024", "31-12-2024x", "12:60",
                            "31.12.2024", "31-12-2024 12"}) {
        TDateTime v = 7;
        EXPECT_FALSE(TryStrToDateTime(bad, v)) << bad;
        EXPECT_EQ(v.Val, 7) << bad;
    }
    try {
        StrToDateTime("31-04-2024");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'31-04-2024' is not a valid date and time");
    }
    EXPECT_THROW(StrToDate("31-12-2024 10:00"), EConvertError);
    EXPECT_THROW(StrToTime("x"), EConvertError);
    EXPECT_EQ(StrToDateDef("x", 3).Val, 3);
}

namespace {
int64_t FixedRealtime() {
    // 31-12-2024 22:59:59.250 UTC, 23:59:59.250 in Amsterdam.
    return 1735685999LL * 1000000000LL + 250000000LL;
}
}  // namespace

TEST(TDateTime, NowReadsTheInstalledWallClock) {
    rtl::SetRealtimeSource(&FixedRealtime);
    TDateTime now = Now();
    TDateTime today = Date();
    TDateTime time = Time();
    rtl::SetRealtimeSource(nullptr);
    // The tests run in Europe/Amsterdam; elsewhere the local reading of the same instant.
    time_t sec = FixedRealtime() / 1000000000LL;
    std::tm tm{};
    localtime_r(&sec, &tm);
    TDateTime expected = EncodeDateTime(
        static_cast<Word>(tm.tm_year + 1900), static_cast<Word>(tm.tm_mon + 1), static_cast<Word>(tm.tm_mday),
        static_cast<Word>(tm.tm_hour), static_cast<Word>(tm.tm_min), static_cast<Word>(tm.tm_sec), 250);
    EXPECT_EQ(FormatDateTime("dd-mm-yyyy hh:nn:ss.zzz", now),
              FormatDateTime("dd-mm-yyyy hh:nn:ss.zzz", expected));
    if (tm.tm_gmtoff == 3600) {
        EXPECT_EQ(FormatDateTime("dd-mm-yyyy hh:nn:ss.zzz", now), "31-12-2024 23:59:59.250");
    }
    EXPECT_EQ(today.Val, std::trunc(expected.Val));
    EXPECT_EQ(FormatDateTime("hh:nn:ss", time), FormatDateTime("hh:nn:ss", expected));
    EXPECT_GT(Now().Val, EncodeDate(2025, 1, 1).Val);  // the real clock again
}
