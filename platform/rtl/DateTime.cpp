#include "rtl/DateTime.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

namespace {

constexpr int64_t kMsPerDay = 86400000;

// Days from 1-1-1970 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

const int64_t kEpochOffset = DaysFromCivil(1899, 12, 30);  // 30-12-1899 in days from 1970

// The day (toward zero) and the milliseconds of the day, rounded to the
// nearest and never reaching the next day.
void Split(double value, int64_t& day, int64_t& ms) {
    // Outside every valid date (NaN, infinities, huge values) nothing decodes.
    if (!std::isfinite(value) || std::fabs(value) > 1e8) {
        day = INT32_MIN;
        ms = 0;
        return;
    }
    day = static_cast<int64_t>(std::trunc(value));
    double frac = std::fabs(value - std::trunc(value));
    ms = static_cast<int64_t>(std::nearbyint(frac * MSecsPerDay));
    if (ms >= kMsPerDay) ms = kMsPerDay - 1;
}

[[noreturn]] void DateEncodeError() {
    throw EConvertError("Invalid argument to date encode");
}
[[noreturn]] void TimeEncodeError() {
    throw EConvertError("Invalid argument to time encode");
}

std::string Pad(int64_t v, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, static_cast<long long>(v));
    return buf;
}

char Up(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

bool StartsWithNoCase(const std::string& s, size_t at, const char* word) {
    for (size_t k = 0; word[k]; ++k)
        if (at + k >= s.size() || Up(s[at + k]) != Up(word[k])) return false;
    return true;
}

bool UsesTwelveHours(const std::string& f) {
    char quote = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        if (quote) {
            if (f[i] == quote) quote = 0;
        } else if (f[i] == '"' || f[i] == '\'') {
            quote = f[i];
        } else if (StartsWithNoCase(f, i, "am/pm") || StartsWithNoCase(f, i, "a/p") ||
                   StartsWithNoCase(f, i, "ampm")) {
            return true;
        }
    }
    return false;
}

void AppendFormatted(std::string& out, const std::string& f, double value, int depth) {
    if (depth > 3) return;
    const TFormatSettings& fs = FormatSettings;
    Word year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, ms);
    int dow = DayOfWeek(value);  // 1..7
    bool twelve = UsesTwelveHours(f);
    bool afterHour = false;
    size_t i = 0;
    while (i < f.size()) {
        char c = f[i];
        char u = Up(c);
        size_t run = 1;
        while (i + run < f.size() && Up(f[i + run]) == u) ++run;
        switch (u) {
            case '"':
            case '\'': {
                size_t end = f.find(c, i + 1);
                if (end == std::string::npos) end = f.size();
                out.append(f, i + 1, end - i - 1);
                i = end + 1;
                continue;
            }
            case 'Y':
                out += run <= 2 ? Pad(year % 100, 2) : Pad(year, 4);
                break;
            case 'M':
                if (afterHour && run <= 2) {
                    out += run == 1 ? std::to_string(minute) : Pad(minute, 2);
                } else if (run == 1) {
                    out += std::to_string(month);
                } else if (run == 2) {
                    out += Pad(month, 2);
                } else if (month >= 1 && month <= 12) {
                    out += (run == 3 ? fs.ShortMonthNames : fs.LongMonthNames)[month - 1].str();
                }
                break;
            case 'D':
                if (run == 1)
                    out += std::to_string(day);
                else if (run == 2)
                    out += Pad(day, 2);
                else if (run <= 4) {
                    if (dow >= 1 && dow <= 7)
                        out += (run == 3 ? fs.ShortDayNames : fs.LongDayNames)[dow - 1].str();
                } else {
                    AppendFormatted(out, (run == 5 ? fs.ShortDateFormat : fs.LongDateFormat).str(), value,
                                    depth + 1);
                }
                break;
            case 'H': {
                int h = hour;
                if (twelve) {
                    h %= 12;
                    if (h == 0) h = 12;
                }
                out += run == 1 ? std::to_string(h) : Pad(h, 2);
                break;
            }
            case 'N':
                out += run == 1 ? std::to_string(minute) : Pad(minute, 2);
                break;
            case 'S':
                out += run == 1 ? std::to_string(second) : Pad(second, 2);
                break;
            case 'Z':
                out += run == 1 ? std::to_string(ms) : Pad(ms, 3);
                break;
            case 'T':
                AppendFormatted(out, (run == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat).str(), value,
                                depth + 1);
                break;
            case 'C':
                AppendFormatted(out, fs.ShortDateFormat.str(), value, depth + 1);
                if (hour || minute || second || ms) {
                    out.push_back(' ');
                    AppendFormatted(out, fs.LongTimeFormat.str(), value, depth + 1);
                }
                break;
            case 'A':
                run = 1;
                if (StartsWithNoCase(f, i, "am/pm")) {
                    out.append(f, hour < 12 ? i : i + 3, 2);
                    run = 5;
                } else if (StartsWithNoCase(f, i, "a/p")) {
                    out.push_back(f[hour < 12 ? i : i + 2]);
                    run = 3;
                } else if (StartsWithNoCase(f, i, "ampm")) {
                    out += (hour < 12 ? fs.TimeAMString : fs.TimePMString).str();
                    run = 4;
                } else {
                    out.push_back(c);
                }
                break;
            case '/':
                run = 1;
                out.push_back(fs.DateSeparator);
                break;
            case ':':
                run = 1;
                out.push_back(fs.TimeSeparator);
                break;
            default:
                run = 1;
                out.push_back(c);
                break;
        }
        // Only the specifier right after an hour reads "m" as minutes; literals between keep it.
        if (u == 'H')
            afterHour = true;
        else if (std::string_view("YMDNSZTCA").find(u) != std::string_view::npos)
            afterHour = false;
        i += run;
    }
}

// ---- reading ----

struct Scanner {
    const std::string& s;
    size_t pos = 0;

    void Blanks() {
        while (pos < s.size() && s[pos] == ' ') ++pos;
    }
    bool Number(int& value, int& digits) {
        Blanks();
        size_t start = pos;
        int64_t v = 0;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && pos - start < 9)
            v = v * 10 + (s[pos++] - '0');
        digits = static_cast<int>(pos - start);
        if (digits == 0) return false;
        value = static_cast<int>(v);
        return true;
    }
    bool Char(char c) {
        Blanks();
        if (pos < s.size() && s[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    bool AtEnd() {
        Blanks();
        return pos >= s.size();
    }
};

int CurrentYear() {
    Word y, m, d;
    DecodeDate(Date(), y, m, d);
    return y;
}

bool ScanDate(Scanner& sc, double& out) {
    // Field order from the short date format.
    std::string order;
    for (char c : FormatSettings.ShortDateFormat.str()) {
        char u = Up(c);
        if ((u == 'D' || u == 'M' || u == 'Y') && order.find(u) == std::string::npos) order.push_back(u);
    }
    if (order.size() != 3) order = "DMY";
    int n[3] = {0, 0, 0};
    int len[3] = {0, 0, 0};
    if (!sc.Number(n[0], len[0]) || !sc.Char(FormatSettings.DateSeparator) || !sc.Number(n[1], len[1]))
        return false;
    int count = 2;
    size_t save = sc.pos;
    if (sc.Char(FormatSettings.DateSeparator)) {
        if (!sc.Number(n[2], len[2])) return false;
        count = 3;
    } else {
        sc.pos = save;
    }
    int year = 0, month = 0, day = 0, yearLen = 4;
    if (count == 3) {
        for (int k = 0; k < 3; ++k) {
            if (order[static_cast<size_t>(k)] == 'D')
                day = n[k];
            else if (order[static_cast<size_t>(k)] == 'M')
                month = n[k];
            else {
                year = n[k];
                yearLen = len[k];
            }
        }
    } else {
        // Without a year: the other two in their order.
        year = CurrentYear();
        int k = 0;
        for (char f : order) {
            if (f == 'Y') continue;
            (f == 'D' ? day : month) = n[k++];
        }
    }
    if (count == 3 && yearLen <= 2 && year <= 99) {
        int window = FormatSettings.TwoDigitYearCenturyWindow;
        int base = CurrentYear() - window;
        year += base / 100 * 100;
        if (window > 0 && year < base) year += 100;
    }
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    TDateTime d;
    if (!TryEncodeDate(static_cast<Word>(year), static_cast<Word>(month), static_cast<Word>(day), d))
        return false;
    out = d.Val;
    return true;
}

bool ScanTime(Scanner& sc, double& out) {
    int hour = 0, minute = 0, second = 0, ms = 0, len = 0;
    if (!sc.Number(hour, len) || !sc.Char(FormatSettings.TimeSeparator) || !sc.Number(minute, len))
        return false;
    size_t save = sc.pos;
    if (sc.Char(FormatSettings.TimeSeparator)) {
        if (!sc.Number(second, len)) return false;
        save = sc.pos;
        if (sc.Char(FormatSettings.DecimalSeparator) || (sc.pos = save, sc.Char('.'))) {
            if (!sc.Number(ms, len)) return false;
        } else {
            sc.pos = save;
        }
    } else {
        sc.pos = save;
    }
    sc.Blanks();
    int half = -1;  // 0 am, 1 pm
    const std::string& s = sc.s;
    auto word = [&](const AnsiString& w, int which) {
        if (half < 0 && !w.IsEmpty() && StartsWithNoCase(s, sc.pos, w.c_str())) {
            sc.pos += static_cast<size_t>(w.Length());
            half = which;
        }
    };
    word("am", 0);
    word("pm", 1);
    word(FormatSettings.TimeAMString, 0);
    word(FormatSettings.TimePMString, 1);
    word("a", 0);
    word("p", 1);
    if (half >= 0) {
        if (hour > 12) return false;
        if (hour == 12) hour = 0;
        if (half == 1) hour += 12;
    }
    TDateTime t;
    if (hour > 23 || minute > 59 || second > 59 || ms > 999 ||
        !TryEncodeTime(static_cast<Word>(hour), static_cast<Word>(minute), static_cast<Word>(second),
                       static_cast<Word>(ms), t))
        return false;
    out = t.Val;
    return true;
}

}  // namespace

TDateTime::TDateTime(Word year, Word month, Word day) : Val(EncodeDate(year, month, day).Val) {}
TDateTime::TDateTime(Word hour, Word minute, Word second, Word millisecond)
    : Val(EncodeTime(hour, minute, second, millisecond).Val) {}

TDateTime TDateTime::CurrentDate() {
    return ::Date();
}
TDateTime TDateTime::CurrentTime() {
    return ::Time();
}
TDateTime TDateTime::CurrentDateTime() {
    return ::Now();
}
AnsiString TDateTime::DateString() const {
    return DateToStr(*this);
}
AnsiString TDateTime::TimeString() const {
    return TimeToStr(*this);
}
AnsiString TDateTime::DateTimeString() const {
    return DateTimeToStr(*this);
}
AnsiString TDateTime::FormatString(const AnsiString& format) const {
    return FormatDateTime(format, *this);
}
void TDateTime::DecodeDate(Word* year, Word* month, Word* day) const {
    Word y, m, d;
    ::DecodeDate(*this, y, m, d);
    if (year) *year = y;
    if (month) *month = m;
    if (day) *day = d;
}
void TDateTime::DecodeTime(Word* hour, Word* minute, Word* second, Word* millisecond) const {
    Word h, m, s, ms;
    ::DecodeTime(*this, h, m, s, ms);
    if (hour) *hour = h;
    if (minute) *minute = m;
    if (second) *second = s;
    if (millisecond) *millisecond = ms;
}
int TDateTime::DayOfWeek() const {
    return ::DayOfWeek(*this);
}

bool IsLeapYear(Word year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

Word DaysInAMonth(Word year, Word month) {
    static const Word kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return static_cast<Word>(kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0));
}

Word DaysInMonth(TDateTime date) {
    Word y, m, d;
    DecodeDate(date, y, m, d);
    return DaysInAMonth(y, m);
}

bool TryEncodeDate(Word year, Word month, Word day, TDateTime& date) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month))
        return false;
    date = TDateTime(static_cast<double>(DaysFromCivil(year, month, day) - kEpochOffset));
    return true;
}

TDateTime EncodeDate(Word year, Word month, Word day) {
    TDateTime d;
    if (!TryEncodeDate(year, month, day, d)) DateEncodeError();
    return d;
}

bool TryEncodeTime(Word hour, Word minute, Word second, Word millisecond, TDateTime& time) {
    if (hour > 23 || minute > 59 || second > 59 || millisecond > 999) return false;
    int64_t ms = ((static_cast<int64_t>(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
    time = TDateTime(static_cast<double>(ms) / MSecsPerDay);
    return true;
}

TDateTime EncodeTime(Word hour, Word minute, Word second, Word millisecond) {
    TDateTime t;
    if (!TryEncodeTime(hour, minute, second, millisecond, t)) TimeEncodeError();
    return t;
}

TDateTime EncodeDateTime(Word year, Word month, Word day, Word hour, Word minute, Word second,
                         Word millisecond) {
    return TDateTime(EncodeDate(year, month, day).Val + EncodeTime(hour, minute, second, millisecond).Val);
}

void DecodeDate(TDateTime date, Word& year, Word& month, Word& day) {
    int64_t d, ms;
    Split(date.Val, d, ms);
    int64_t days = d + kEpochOffset;
    if (days < DaysFromCivil(1, 1, 1) || days > DaysFromCivil(9999, 12, 31)) {
        year = month = day = 0;
        return;
    }
    int64_t y;
    unsigned m, dd;
    CivilFromDays(days, y, m, dd);
    year = static_cast<Word>(y);
    month = static_cast<Word>(m);
    day = static_cast<Word>(dd);
}

void DecodeTime(TDateTime time, Word& hour, Word& minute, Word& second, Word& millisecond) {
    int64_t d, ms;
    Split(time.Val, d, ms);
    hour = static_cast<Word>(ms / 3600000);
    minute = static_cast<Word>(ms / 60000 % 60);
    second = static_cast<Word>(ms / 1000 % 60);
    millisecond = static_cast<Word>(ms % 1000);
}

void DecodeDateTime(TDateTime value, Word& year, Word& month, Word& day, Word& hour, Word& minute,
                    Word& second, Word& millisecond) {
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, millisecond);
}

void DecodeDate(TDateTime date, int& year, int& month, int& day) {
    Word y, m, d;
    DecodeDate(date, y, m, d);
    year = y;
    month = m;
    day = d;
}

void DecodeTime(TDateTime time, int& hour, int& minute, int& second, int& millisecond) {
    Word h, m, s, ms;
    DecodeTime(time, h, m, s, ms);
    hour = h;
    minute = m;
    second = s;
    millisecond = ms;
}

namespace {
std::atomic<rtl::RealtimeSource> gRealtimeSource{nullptr};
}  // namespace

void rtl::SetRealtimeSource(RealtimeSource source) {
    gRealtimeSource = source;
}

TDateTime Now() {
    timespec ts{};
    if (rtl::RealtimeSource source = gRealtimeSource.load()) {
        int64_t ns = source();
        int64_t sec = ns / 1000000000;
        int64_t rest = ns % 1000000000;
        if (rest < 0) {
            rest += 1000000000;
            --sec;
        }
        ts.tv_sec = static_cast<time_t>(sec);
        ts.tv_nsec = static_cast<long>(rest);
    } else {
        clock_gettime(CLOCK_REALTIME, &ts);
    }
    std::tm tm{};
    localtime_r(&ts.tv_sec, &tm);
    return EncodeDateTime(static_cast<Word>(tm.tm_year + 1900), static_cast<Word>(tm.tm_mon + 1),
                          static_cast<Word>(tm.tm_mday), static_cast<Word>(tm.tm_hour),
                          static_cast<Word>(tm.tm_min), static_cast<Word>(tm.tm_sec > 59 ? 59 : tm.tm_sec),
                          static_cast<Word>(ts.tv_nsec / 1000000));
}

TDateTime Date() {
    return TDateTime(std::trunc(Now().Val));
}

TDateTime Time() {
    double n = Now().Val;
    return TDateTime(n - std::trunc(n));
}

int DayOfWeek(TDateTime date) {
    int64_t d, ms;
    Split(date.Val, d, ms);
    // 30-12-1899 was a Saturday.
    int64_t w = (d + 6) % 7;
    if (w < 0) w += 7;
    return static_cast<int>(w) + 1;
}

TDateTime IncMonth(TDateTime date, int months) {
    Word y, m, d;
    DecodeDate(date, y, m, d);
    int64_t total = static_cast<int64_t>(y) * 12 + (m - 1) + months;
    int64_t ny = total / 12;
    int nm = static_cast<int>(total % 12) + 1;
    if (ny < 1 || ny > 9999) DateEncodeError();
    Word nd = d;
    Word dim = DaysInAMonth(static_cast<Word>(ny), static_cast<Word>(nm));
    if (nd > dim) nd = dim;
    double time = date.Val - std::trunc(date.Val);
    return TDateTime(EncodeDate(static_cast<Word>(ny), static_cast<Word>(nm), nd).Val + time);
}

AnsiString FormatDateTime(const AnsiString& format, TDateTime value) {
    std::string out;
    if (format.IsEmpty())
        AppendFormatted(out, "c", value.Val, 0);
    else
        AppendFormatted(out, format.str(), value.Val, 0);
    return AnsiString(std::move(out));
}

AnsiString DateToStr(TDateTime date) {
    return FormatDateTime(FormatSettings.ShortDateFormat, date);
}
AnsiString TimeToStr(TDateTime time) {
    return FormatDateTime(FormatSettings.LongTimeFormat, time);
}
AnsiString DateTimeToStr(TDateTime value) {
    return FormatDateTime("c", value);
}

bool TryStrToDate(const AnsiString& text, TDateTime& value) {
    Scanner sc{text.str()};
    double d;
    if (!ScanDate(sc, d) || !sc.AtEnd()) return false;
    value = d;
    return true;
}

bool TryStrToTime(const AnsiString& text, TDateTime& value) {
    Scanner sc{text.str()};
    double t;
    if (!ScanTime(sc, t) || !sc.AtEnd()) return false;
    value = t;
    return true;
}

bool TryStrToDateTime(const AnsiString& text, TDateTime& value) {
    Scanner sc{text.str()};
    double d = 0, t = 0;
    if (ScanDate(sc, d)) {
        if (!sc.AtEnd() && !ScanTime(sc, t)) return false;
    } else {
        sc.pos = 0;
        if (!ScanTime(sc, t)) return false;
    }
    if (!sc.AtEnd()) return false;
    // A date before 30-12-1899 carries its time as a positive fraction away from zero.
    value = d < 0 ? d - t : d + t;
    return true;
}

TDateTime StrToDate(const AnsiString& text) {
    TDateTime v;
    if (!TryStrToDate(text, v)) throw EConvertError("'" + text + "' is not a valid date");
    return v;
}

TDateTime StrToTime(const AnsiString& text) {
    TDateTime v;
    if (!TryStrToTime(text, v)) throw EConvertError("'" + text + "' is not a valid time");
    return v;
}

TDateTime StrToDateTime(const AnsiString& text) {
    TDateTime v;
    if (!TryStrToDateTime(text, v)) throw EConvertError("'" + text + "' is not a valid date and time");
    return v;
}

TDateTime StrToDateDef(const AnsiString& text, TDateTime defaultValue) {
    TDateTime v;
    return TryStrToDate(text, v) ? v : defaultValue;
}

TDateTime StrToDateTimeDef(const AnsiString& text, TDateTime defaultValue) {
    TDateTime v;
    return TryStrToDateTime(text, v) ? v : defaultValue;
}
