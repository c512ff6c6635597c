#pragma once
// Calendar helpers: year, day and week numbers of a date, dates from those
// numbers, the n-th weekday of a month, typed dates and week numbers in date
// formats. Two week rules live side by side: WeekNr (Monday-based, week 0 for
// the days before the first week) and WeekNrISO (ISO 8601).
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

namespace ztlib {

int Jaar(const TDateTime& datum);
void GetDMJ(const TDateTime& datum, int& dag, int& maand, int& jaar);
// 1 for 1 January up to 365 or 366.
int DagNr(const TDateTime& datum);
// The days of a month (1 to 12), 29 for February of a leap year.
int DagenVanMaand(int jaar, int maand);
// Day 1 is 1 January; 0 is 31 December of the year before, and days past
// the end run on into the next year.
TDateTime JaarDagNrNaarDatum(int jaar, int dagNr);

// Weeks start on Monday. The week that holds 1 January is week 1 when that day
// is a Monday to Thursday; otherwise the days before the first Monday are week
// 0. Late December may be week 53 and never wraps to week 1.
int WeekNr(const TDateTime& datum);
// The ISO 8601 week: week 1 holds the year's first Thursday.
int WeekNrISO(const TDateTime& datum);
// The date of a weekday (1 Monday to 7 Sunday) of an ISO week of a year.
TDateTime JaarWeekNrDagNaarDatum(int jaar, int week, int weekdag);
// The n-th weekday (1 Monday to 7 Sunday) of a month; n of 5 or more is the
// last one. n of 0 or less raises EConvertError.
TDateTime GetDateForNthWeekDayOfMonth(int jaar, int maand, int weekdag, int n);

// "d-m-yyyy", "d/m/yy", "d m" (this year): always day, month, year, whatever
// the regional settings; a year is taken as written. Raises EConvertError.
TDateTime StringToDate(const AnsiString& tekst);
// FormatDateTime after every "w" of the format became the ISO week number.
AnsiString FormateerDatumTijd(const TDateTime& datum, const AnsiString& formaat);

}  // namespace ztlib
