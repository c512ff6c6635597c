#pragma once
// TDateTime: days since 30-12-1899, the time of day as the fraction. Negative
// values count back from that day with the fraction still meaning the time of
// day (-1.25 is 29-12-1899 06:00). Texts follow FormatSettings.
#include <cstdint>

#include "rtl/AnsiString.h"

using Word = uint16_t;

class TDateTime {
public:
    TDateTime() = default;
    TDateTime(double value) : Val(value) {}
    // EncodeDate and EncodeTime; invalid parts raise EConvertError.
    TDateTime(Word year, Word month, Word day);
    TDateTime(Word hour, Word minute, Word second, Word millisecond);

    operator double() const { return Val; }
    TDateTime& operator+=(double days) {
        Val += days;
        return *this;
    }
    TDateTime& operator-=(double days) {
        Val -= days;
        return *this;
    }

    static TDateTime CurrentDate();
    static TDateTime CurrentTime();
    static TDateTime CurrentDateTime();

    AnsiString DateString() const;
    AnsiString TimeString() const;
    AnsiString DateTimeString() const;
    AnsiString FormatString(const AnsiString& format) const;
    void DecodeDate(Word* year, Word* month, Word* day) const;
    void DecodeTime(Word* hour, Word* minute, Word* second, Word* millisecond) const;
    // 1 = Sunday .. 7 = Saturday.
    int DayOfWeek() const;

    double Val = 0;
};

constexpr double MSecsPerDay = 86400000.0;

bool IsLeapYear(Word year);
// Days of the month of the given year; 0 for a month outside 1..12.
Word DaysInAMonth(Word year, Word month);
Word DaysInMonth(TDateTime date);

TDateTime EncodeDate(Word year, Word month, Word day);
TDateTime EncodeTime(Word hour, Word minute, Word second, Word millisecond);
bool TryEncodeDate(Word year, Word month, Word day, TDateTime& date);
bool TryEncodeTime(Word hour, Word minute, Word second, Word millisecond, TDateTime& time);
TDateTime EncodeDateTime(Word year, Word month, Word day, Word hour, Word minute, Word second,
                         Word millisecond);
// The time is rounded to the nearest millisecond; a value within half a
// millisecond of midnight decodes as 23:59:59.999 of its own day.
void DecodeDate(TDateTime date, Word& year, Word& month, Word& day);
void DecodeTime(TDateTime time, Word& hour, Word& minute, Word& second, Word& millisecond);
void DecodeDateTime(TDateTime value, Word& year, Word& month, Word& day, Word& hour, Word& minute,
                    Word& second, Word& millisecond);
// Forms with int out-parameters for callers that keep parts in int.
void DecodeDate(TDateTime date, int& year, int& month, int& day);
void DecodeTime(TDateTime time, int& hour, int& minute, int& second, int& millisecond);

namespace rtl {
// The wall clock that Now, Date and Time read, in nanoseconds since
// 1-1-1970 00:00 UTC; they convert it to local time. The system layer points
// it at its process-wide clock so tests can set the time. nullptr restores
// the operating system's clock.
using RealtimeSource = int64_t (*)();
void SetRealtimeSource(RealtimeSource source);
}  // namespace rtl

// Local time of the wall clock (see rtl::SetRealtimeSource).
TDateTime Now();
TDateTime Date();
TDateTime Time();
// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime date);
// Adds months keeping the time; the day is cut to the length of the new month.
TDateTime IncMonth(TDateTime date, int months = 1);

// yyyy yy mmmm mmm mm m dddd ddd dd d hh h nn n ss s zzz z, am/pm a/p ampm,
// c ddddd dddddd t tt, "/" and ":" as the regional separators, quoted
// literals. The letters are case-insensitive; m right after an h means minutes.
AnsiString FormatDateTime(const AnsiString& format, TDateTime value);
AnsiString DateToStr(TDateTime date);
AnsiString TimeToStr(TDateTime time);
// The time is left out when it is exactly midnight.
AnsiString DateTimeToStr(TDateTime value);

// Read in the order of ShortDateFormat with DateSeparator and TimeSeparator;
// without a year the current one is taken, two-digit years are placed in the
// window of TwoDigitYearCenturyWindow. Raise EConvertError when invalid.
TDateTime StrToDate(const AnsiString& text);
TDateTime StrToTime(const AnsiString& text);
TDateTime StrToDateTime(const AnsiString& text);
TDateTime StrToDateDef(const AnsiString& text, TDateTime defaultValue);
TDateTime StrToDateTimeDef(const AnsiString& text, TDateTime defaultValue);
bool TryStrToDate(const AnsiString& text, TDateTime& value);
bool TryStrToTime(const AnsiString& text, TDateTime& value);
bool TryStrToDateTime(const AnsiString& text, TDateTime& value);

namespace System {
using ::TDateTime;
}  // namespace System
namespace Sysutils {
using ::Date;
using ::DateTimeToStr;
using ::DateToStr;
using ::DayOfWeek;
using ::DecodeDate;
using ::DecodeTime;
using ::EncodeDate;
using ::EncodeTime;
using ::FormatDateTime;
using ::IncMonth;
using ::IsLeapYear;
using ::Now;
using ::StrToDate;
using ::StrToDateTime;
using ::StrToTime;
using ::Time;
using ::TimeToStr;
using ::TryEncodeDate;
}  // namespace Sysutils
