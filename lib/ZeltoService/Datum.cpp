#include "ZeltoService/Datum.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "Zelto/translation/Taal.h"
#include "ZeltoService/Conversies.h"
#include "ZeltoService/StrFunc.h"

const int32_t Datum::sc_Dagen[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                        {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

const char* Datum::sc_ShortDayNames[7];
const char* Datum::sc_LongDayNames[7];
const char* Datum::sc_ShortMonthNames[12];
const char* Datum::sc_LongMonthNames[12];

namespace {

// The translated names are taken once, when the package is loaded; TAALC's
// pointers stay valid for the life of the process.
const bool g_namesFilled = [] {
    const char* shortDays[7] = {"zo", "ma", "di", "wo", "do", "vr", "za"};
    const char* longDays[7] = {"zondag",    "maandag", "dinsdag", "woensdag",
                               "donderdag", "vrijdag", "zaterdag"};
    const char* shortMonths[12] = {"jan", "feb", "mrt", "apr", "mei", "jun",
                                   "jul", "aug", "sep", "okt", "nov", "dec"};
    const char* longMonths[12] = {"januari", "februari", "maart",     "april",   "mei",      "juni",
                                  "juli",    "augustus", "september", "oktober", "november", "december"};
    for (int i = 0; i < 7; ++i) {
        Datum::sc_ShortDayNames[i] = TAALC(shortDays[i]);
        Datum::sc_LongDayNames[i] = TAALC(longDays[i]);
    }
    for (int i = 0; i < 12; ++i) {
        Datum::sc_ShortMonthNames[i] = TAALC(shortMonths[i]);
        Datum::sc_LongMonthNames[i] = TAALC(longMonths[i]);
    }
    return true;
}();

[[noreturn]] void InvalidDate() {
    throw EZLTDatumEncode(TAALC("Ongeldige datum"));
}
[[noreturn]] void InvalidTime() {
    throw EZLTDatumEncode(TAALC("Ongeldige tijd"));
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int32_t Digits(const std::string& s, size_t from, size_t count) {
    int32_t v = 0;
    for (size_t i = from; i < from + count; ++i) v = v * 10 + (s[i] - '0');
    return v;
}

// The run of decimal digits at the front of s; false when there is none.
bool TakeRun(const std::string& s, size_t& pos, std::string& run) {
    size_t start = pos;
    while (pos < s.size() && IsDigit(s[pos])) ++pos;
    run = s.substr(start, pos - start);
    return !run.empty();
}

// NaN, the infinities and values far outside the years 1 to 9999 decode to
// nothing; within this bound every conversion to an integer is defined.
bool Decodable(double value) {
    return std::isfinite(value) && std::fabs(value) < 1e8;
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// Length of the am/pm marker starting at p, or 0.
int MarkerAt(const std::string& s, size_t p) {
    const size_t n = s.size() - p;
    if (n == 0 || Lower(s[p]) != 'a') return 0;
    auto at = [&](size_t i) { return Lower(s[p + i]); };
    if (n >= 4 && at(1) == 'm' && at(2) == 'p' && at(3) == 'm') return 4;
    if (n >= 5 && at(1) == 'm' && at(2) == '/' && at(3) == 'p' && at(4) == 'm') return 5;
    if (n >= 3 && at(1) == '/' && at(2) == 'p') return 3;
    if (n >= 2 && at(1) == 'p') return 2;
    return 0;
}

}  // namespace

Datum::Datum(int32_t year, int32_t month, int32_t day) {
    EncodeDate(year, month, day);
}

Datum::Datum(int32_t hour, int32_t minute, int32_t second, int32_t msec) {
    EncodeTime(hour, minute, second, msec);
}

Datum::Datum(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
             int32_t msec) {
    EncodeDate(year, month, day);
    EncodeTime(hour, minute, second, msec);
}

bool Datum::IsLeapYear(int32_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

bool Datum::IsLeapYear() const {
    int32_t y, m, d;
    DecodeDate(y, m, d);
    return IsLeapYear(y);
}

void Datum::DecodeDate(int32_t& year, int32_t& month, int32_t& day) const {
    year = month = day = 0;
    if (!Decodable(value_)) return;
    int64_t t = static_cast<int64_t>(std::trunc(value_)) + sc_DatumDelta;
    if (t < 1) return;  // before 1-1-0001
    t -= 1;
    int64_t y = 1 + 400 * (t / sc_D400);
    t %= sc_D400;
    int64_t i = t / sc_D100, d = t % sc_D100;
    if (i == 4) {
        i = 3;
        d += sc_D100;
    }
    y += 100 * i;
    i = d / sc_D4;
    d = d % sc_D4;
    y += 4 * i;
    i = d / sc_D1;
    d = d % sc_D1;
    if (i == 4) {
        i = 3;
        d += sc_D1;
    }
    y += i;
    if (y > 9999) return;
    const int32_t* row = sc_Dagen[IsLeapYear(static_cast<int32_t>(y)) ? 1 : 0];
    int32_t m = 1;
    while (m <= 12 && d >= row[m - 1]) {
        d -= row[m - 1];
        ++m;
    }
    year = static_cast<int32_t>(y);
    month = m;
    day = static_cast<int32_t>(d) + 1;
}

void Datum::DecodeTime(int32_t& hour, int32_t& minute, int32_t& second, int32_t& msec) const {
    hour = minute = second = msec = 0;
    if (!Decodable(value_)) return;
    int64_t ms = static_cast<int64_t>((value_ - std::floor(value_)) * sc_MSecsPerDay + 0.5);
    // Rounding never reaches the next day: the last millisecond is 23:59:59.999.
    ms = std::min<int64_t>(ms, sc_MSecsPerDay - 1);
    msec = static_cast<int32_t>(ms % 1000);
    second = static_cast<int32_t>((ms / 1000) % 60);
    minute = static_cast<int32_t>((ms / 60000) % 60);
    hour = static_cast<int32_t>(ms / 3600000);
}

bool Datum::DoEncodeDate(int32_t year, int32_t month, int32_t day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    const int32_t* row = sc_Dagen[IsLeapYear(year) ? 1 : 0];
    if (day > row[month - 1]) return false;
    int32_t dayOfYear = day;
    for (int32_t m = 1; m < month; ++m) dayOfYear += row[m - 1];
    const int32_t a = year - 1;
    const int32_t days = a * 365 + a / 4 - a / 100 + a / 400 + dayOfYear - sc_DatumDelta;
    value_ = days + (value_ - std::floor(value_));
    return true;
}

void Datum::EncodeDate(int32_t year, int32_t month, int32_t day) {
    if (!DoEncodeDate(year, month, day)) InvalidDate();
}

bool Datum::EncodeDate(const std::string& text, t_DatumFormat format) {
    std::string s = StripStrR(text, " ", true, true);
    size_t pos = 0;
    std::string run;
    if (!TakeRun(s, pos, run)) return false;
    int32_t first, second, third;
    if (run.size() == 6) {
        first = Digits(run, 0, 2);
        second = Digits(run, 2, 2);
        third = Digits(run, 4, 2);
    } else if (run.size() == 8) {
        if (format == JaarMaandDag) {
            first = Digits(run, 0, 4);
            second = Digits(run, 4, 2);
            third = Digits(run, 6, 2);
        } else {
            first = Digits(run, 0, 2);
            second = Digits(run, 2, 2);
            third = Digits(run, 4, 4);
        }
    } else {
        // A run too long for 32 bits is no date part: the text is refused.
        if (run.size() > 9) return false;
        first = Digits(run, 0, run.size());
        // A separator of any kind, followed by at least one character.
        if (pos + 1 >= s.size()) return false;
        ++pos;
        if (!TakeRun(s, pos, run) || run.size() > 9) return false;
        second = Digits(run, 0, run.size());
        if (pos + 1 >= s.size()) return false;
        ++pos;
        if (!TakeRun(s, pos, run) || run.size() > 9) return false;
        third = Digits(run, 0, run.size());
    }
    auto widen = [](int32_t y) { return y < 80 ? y + 2000 : (y < 100 ? y + 1900 : y); };
    switch (format) {
        case DagMaandJaar:
            return DoEncodeDate(widen(third), second, first);
        case MaandDagJaar:
            return DoEncodeDate(widen(third), first, second);
        case JaarMaandDag:
            return DoEncodeDate(widen(first), second, third);
        default:
            return false;
    }
}

bool Datum::DoEncodeTime(int32_t hour, int32_t minute, int32_t second, int32_t msec) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 ||
        msec > 999)
        return false;
    value_ = std::floor(value_) + (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + msec) /
                                      static_cast<double>(sc_MSecsPerDay);
    return true;
}

void Datum::EncodeTime(int32_t hour, int32_t minute, int32_t second, int32_t msec) {
    if (!DoEncodeTime(hour, minute, second, msec)) InvalidTime();
}

Datum::t_ParseResult Datum::ParseFormat(std::string& p) {
    t_ParseResult r;
    const size_t n = p.size();
    if (n == 0) {
        r.kind = 19;
        return r;
    }
    const char c = p[0];
    if (c == '"' || c == '\'') {
        size_t close = p.find(c, 1);
        if (close == std::string::npos) {
            r.kind = 18;
            return r;
        }
        r.kind = 17;
        r.text = p.substr(1, close - 1);
        p.erase(0, close + 1);
        return r;
    }
    if (c == 'A' || c == 'a') {
        auto L = [&](size_t i) { return Lower(p[i]); };
        if (n >= 4 && L(1) == 'm') {
            if (L(2) == 'p' && L(3) == 'm') {
                r.kind = 16;
                r.text = p.substr(0, 4);
                p.erase(0, 4);
                return r;
            }
            if (n > 4 && p[2] == '/' && L(3) == 'p' && L(4) == 'm') {
                r.kind = 16;
                r.text = p.substr(0, 2) + p.substr(3, 2);
                p.erase(0, 5);
                return r;
            }
        } else {
            if (n >= 3 && p[1] == '/' && L(2) == 'p') {
                r.kind = 16;
                r.text = std::string(1, p[0]) + p[2];
                p.erase(0, 3);
                return r;
            }
            if (n > 1 && p[1] != '/' && L(1) == 'p') {
                r.kind = 16;
                r.text = p.substr(0, 2);
                p.erase(0, 2);
                return r;
            }
        }
        r.kind = 17;
        r.text = p.substr(0, 1);
        p.erase(0, 1);
        return r;
    }
    auto count = [&](char letter, size_t max) {
        size_t k = 0;
        while (k < max && k < n && p[k] == letter) ++k;
        return k;
    };
    switch (c) {
        case 'd': {
            size_t k = count('d', 4);
            p.erase(0, k);
            r.kind = static_cast<uint8_t>(k - 1);
            return r;
        }
        case 'm': {
            size_t k = count('m', 4);
            p.erase(0, k);
            r.kind = static_cast<uint8_t>(4 + k - 1);
            return r;
        }
        case 'h':
        case 'n':
        case 's': {
            size_t k = count(c, 2);
            p.erase(0, k);
            uint8_t base = c == 'h' ? 10 : c == 'n' ? 12 : 14;
            r.kind = static_cast<uint8_t>(base + k - 1);
            return r;
        }
        case 'y': {
            size_t k = count('y', 4);
            k -= k % 2;
            if (k == 0) {
                r.kind = 17;
                r.text = "y";
                p.erase(0, 1);
            } else {
                r.kind = k == 2 ? 8 : 9;
                p.erase(0, k);
            }
            return r;
        }
        default:
            r.kind = 17;
            r.text = p.substr(0, 1);
            p.erase(0, 1);
            return r;
    }
}

int32_t Datum::FindAmPm(const std::string& picture) {
    for (size_t i = 0; i < picture.size(); ++i)
        if (MarkerAt(picture, i)) return static_cast<int32_t>(i);
    return -1;
}

std::string Datum::FormatString(std::string picture) const {
    const bool twelveHour = FindAmPm(picture) >= 0;
    int32_t year, month, day, hour, minute, second, msec;
    DecodeDate(year, month, day);
    DecodeTime(hour, minute, second, msec);
    const int32_t weekday = DayOfWeek();
    auto name = [](const char* const* table, int32_t index, int32_t size) -> std::string {
        return (index >= 0 && index < size && table[index]) ? table[index] : "";
    };
    std::string out;
    for (;;) {
        t_ParseResult t = ParseFormat(picture);
        int32_t h = hour;
        if (twelveHour && h > 12) h -= 12;
        switch (t.kind) {
            case 0:
                out += Int2Str(day, 1, '0', true);
                break;
            case 1:
                out += Int2Str(day, 2, '0', true);
                break;
            case 2:
                out += name(sc_ShortDayNames, weekday - 1, 7);
                break;
            case 3:
                out += name(sc_LongDayNames, weekday - 1, 7);
                break;
            case 4:
                out += Int2Str(month, 1, '0', true);
                break;
            case 5:
                out += Int2Str(month, 2, '0', true);
                break;
            case 6:
                out += name(sc_ShortMonthNames, month - 1, 12);
                break;
            case 7:
                out += name(sc_LongMonthNames, month - 1, 12);
                break;
            case 8:
                out += Int2Str(year % 100, 2, '0', true);
                break;
            case 9:
                out += Int2Str(year, 4, '0', true);
                break;
            case 10:
                out += Int2Str(h, 1, '0', true);
                break;
            case 11:
                out += Int2Str(h, 2, '0', true);
                break;
            case 12:
                out += Int2Str(minute, 1, '0', true);
                break;
            case 13:
                out += Int2Str(minute, 2, '0', true);
                break;
            case 14:
                out += Int2Str(second, 1, '0', true);
                break;
            case 15:
                out += Int2Str(second, 2, '0', true);
                break;
            case 16:
                if (t.text.size() < 3)
                    out += t.text.substr(hour < 12 ? 0 : 1, 1);
                else
                    out += t.text.substr(hour < 12 ? 0 : 2, 2);
                break;
            case 17:
                out += t.text;
                break;
            case 18:
                // An unclosed quote: the rest of the picture is written as it stands.
                out += picture;
                return out;
            default:
                return out;
        }
    }
}

int32_t Datum::DayOfWeek() const {
    if (!Decodable(value_)) return 0;
    int64_t d = static_cast<int64_t>(std::floor(value_)) + sc_DatumDelta;
    return static_cast<int32_t>(d % 7 + 1);
}

int32_t Datum::DayOfYear() const {
    int32_t y, m, d;
    DecodeDate(y, m, d);
    const int32_t* row = sc_Dagen[IsLeapYear(y) ? 1 : 0];
    for (int32_t i = 1; i < m && i <= 12; ++i) d += row[i - 1];
    return d;
}

int32_t Datum::WeekOfYear() const {
    int32_t y, m, d;
    DecodeDate(y, m, d);
    const int32_t w1 = Datum(y, 1, 1).DayOfWeek();
    int32_t week = (DayOfYear() + w1 - 2) / 7;
    if (w1 < 5) ++week;
    return week == 0 ? 53 : week;
}

Datum Datum::CurrentDate() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return Datum(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

Datum Datum::CurrentDateTime() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return Datum(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, 0);
}

Datum Datum::CurrentTime() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return Datum(t.tm_hour, t.tm_min, t.tm_sec, 0);
}
