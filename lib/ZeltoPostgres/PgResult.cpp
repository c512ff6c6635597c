#include "ZeltoPostgres/PgResult.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "ZeltoPostgres/PgException.h"
#include "ZeltoPostgres/PgText.h"
#include "rtl/SysUtils.h"

namespace ZeltoPostgres {

namespace {

// The whole text as a decimal integer within [low, high]. Leading blanks
// are skipped; anything left over, and a value outside the range, fails: a
// clipped number would be read as if it were the stored one.
bool ParseInteger(const char* s, long low, long high, long& value) {
    if (!*s) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s, &end, 10);
    if (*end != '\0' || errno == ERANGE || v < low || v > high) return false;
    value = v;
    return true;
}

// A plain decimal text ("-12", "+7", "123"): the common case, read without
// the general parser; anything else (blanks, hexadecimal, overflow) is left
// to StrToInt64, whose answers are those of every other integer text.
bool ParsePlainInt64(const char* s, int64_t& value) {
    const bool negative = *s == '-';
    if (*s == '-' || *s == '+') s++;
    if (!*s) return false;
    uint64_t v = 0;
    for (; *s; s++) {
        if (*s < '0' || *s > '9') return false;
        if (v > (UINT64_MAX - 9) / 10) return false;
        v = v * 10 + static_cast<uint64_t>(*s - '0');
    }
    if (v > static_cast<uint64_t>(INT64_MAX) + (negative ? 1 : 0)) return false;
    value = negative ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
    return true;
}

// Digits at [from, from + count) of s as a number; false when any is no digit.
bool DigitsAt(const char* s, int from, int count, int& value) {
    value = 0;
    for (int i = from; i < from + count; i++) {
        if (s[i] < '0' || s[i] > '9') return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The elements of an array text: between the opening brace or a comma and
// the next comma or closing brace; "NULL" elements are skipped.
template <class Add>
void ForEachArrayElement(const AnsiString& text, Add add) {
    // "{}" is the server's empty array: no elements, where the element rule
    // would hand an empty text to the conversion.
    if (text.IsEmpty() || text == "{}") return;
    const std::string& s = text.str();
    std::string element;
    for (size_t i = 1; i < s.size(); i++) {
        const char c = s[i];
        if (c == ',' || c == '}') {
            if (element != "NULL") add(element);
            element.clear();
        } else {
            element += c;
        }
    }
}

}  // namespace

PgResult::PgResult(PGresult* result) : m_Result(result) {}

PgResult::PgResult(PgResultHandle result) noexcept : m_Result(std::move(result)) {}

int PgResult::GetRowCount() const {
    return PQntuples(Handle());
}

int PgResult::GetFieldCount() const {
    return PQnfields(Handle());
}

int64_t PgResult::GetTuplesAffected() const {
    const char* count = PQcmdTuples(Handle());
    if (!count) return 0;
    try {
        return StrToInt64(count);
    } catch (const EConvertError&) {
        return 0;
    }
}

AnsiString PgResult::GetFieldName(int column) const {
    const char* name = PQfname(Handle(), column);
    return name ? AnsiString(name) : AnsiString();
}

int PgResult::GetFieldNumber(const AnsiString& name) const {
    return PQfnumber(Handle(), name.c_str());
}

int PgResult::GetFieldNumberChk(const AnsiString& name) const {
    const int column = PQfnumber(Handle(), name.c_str());
    if (column < 0) throw PgColumnNotFoundError(name);
    return column;
}

int PgResult::GetFieldNumberChk(const char* name) const {
    const int column = PQfnumber(Handle(), name ? name : "");
    if (column < 0) throw PgColumnNotFoundError(AnsiString(name));
    return column;
}

void PgResult::GetFieldNumbers(int first, int last, std::map<AnsiString, int>& numbers, bool check) const {
    for (int c = first; c <= last; c++) {
        auto it = numbers.find(GetFieldName(c));
        if (it != numbers.end()) it->second = c;
    }
    if (!check) return;
    for (const auto& entry : numbers)
        if (entry.second < 0) throw PgColumnNotFoundError(entry.first);
}

Oid PgResult::GetFieldType(int column) const {
    return PQftype(Handle(), column);
}

const char* PgResult::Raw(int row, int column) const {
    const char* v = PQgetvalue(Handle(), row, column);
    return v ? v : "";
}

bool PgResult::GetIsNull(int row, int column) const {
    return PQgetisnull(Handle(), row, column) != 0;
}

bool PgResult::GetIsNull(int row, const AnsiString& name) const {
    return GetIsNull(row, GetFieldNumberChk(name));
}

AnsiString PgResult::GetValue(int row, int column) const {
    const char* v = PQgetvalue(Handle(), row, column);
    if (!v) return AnsiString();
    return Utf8BytesToAnsi(v, static_cast<size_t>(PQgetlength(Handle(), row, column)));
}

AnsiString PgResult::GetValue(int row, const AnsiString& name) const {
    return GetValue(row, GetFieldNumberChk(name));
}

void PgResult::ThrowPgConvertError(const AnsiString& word, int row, int column) const {
    const char* name = PQfname(Handle(), column);
    throw PgConvertError(word + " waarde: [" + Raw(row, column) + "] kolom: [" + (name ? name : "") + "]");
}

// ---- typed getters: the plain shape by number holds the conversion; every
// other shape is defined from it below.

short PgResult::GetAsShort(int row, int column) const {
    long v;
    if (!ParseInteger(Raw(row, column), INT16_MIN, INT16_MAX, v))
        ThrowPgConvertError("GetAsShort", row, column);
    return static_cast<short>(v);
}

int PgResult::GetAsInt(int row, int column) const {
    long v;
    if (!ParseInteger(Raw(row, column), INT32_MIN, INT32_MAX, v))
        ThrowPgConvertError("GetAsInt", row, column);
    return static_cast<int>(v);
}

long PgResult::GetAsLong(int row, int column) const {
    long v;
    if (!ParseInteger(Raw(row, column), INT32_MIN, INT32_MAX, v))
        ThrowPgConvertError("GetAsLong", row, column);
    return v;
}

int64_t PgResult::GetAsInt64(int row, int column) const {
    const char* raw = Raw(row, column);
    int64_t v;
    if (ParsePlainInt64(raw, v)) return v;
    try {
        return StrToInt64(AnsiString(raw));
    } catch (const EConvertError&) {
        ThrowPgConvertError("GetAsInt64", row, column);
    }
}

double PgResult::GetAsDouble(int row, int column) const {
    const char* s = Raw(row, column);
    if (!*s) ThrowPgConvertError("GetAsDouble", row, column);
    char* end = nullptr;
    const double v = std::strtod(s, &end);
    if (*end != '\0') ThrowPgConvertError("GetAsDouble", row, column);
    return v;
}

bool PgResult::GetAsBool(int row, int column) const {
    const char* s = Raw(row, column);
    if (std::strcmp(s, "f") == 0) return false;
    if (std::strcmp(s, "t") == 0) return true;
    ThrowPgConvertError("GetAsBool", row, column);
}

TDateTime PgResult::GetAsDate(int row, int column) const {
    const char* raw = Raw(row, column);
    if (std::strlen(raw) != 10) ThrowPgConvertError("GetAsDate", row, column);
    int y, m, d;
    TDateTime date;
    if (DigitsAt(raw, 0, 4, y) && DigitsAt(raw, 5, 2, m) && DigitsAt(raw, 8, 2, d) &&
        TryEncodeDate(static_cast<Word>(y), static_cast<Word>(m), static_cast<Word>(d), date))
        return date;
    const AnsiString s(raw);
    try {
        return EncodeDate(static_cast<Word>(StrToInt(s.SubString(1, 4))),
                          static_cast<Word>(StrToInt(s.SubString(6, 2))),
                          static_cast<Word>(StrToInt(s.SubString(9, 2))));
    } catch (const EConvertError&) {
        ThrowPgConvertError("GetAsDate", row, column);
    }
}

TDateTime PgResult::GetAsDateTime(int row, int column) const {
    const char* raw = Raw(row, column);
    if (std::strlen(raw) < 19) ThrowPgConvertError("GetAsDateTime", row, column);
    int y, mo, d, h, mi, sec;
    TDateTime date, time;
    if (DigitsAt(raw, 0, 4, y) && DigitsAt(raw, 5, 2, mo) && DigitsAt(raw, 8, 2, d) &&
        DigitsAt(raw, 11, 2, h) && DigitsAt(raw, 14, 2, mi) && DigitsAt(raw, 17, 2, sec) &&
        TryEncodeDate(static_cast<Word>(y), static_cast<Word>(mo), static_cast<Word>(d), date) &&
        TryEncodeTime(static_cast<Word>(h), static_cast<Word>(mi), static_cast<Word>(sec), 0, time))
        return static_cast<double>(date) + static_cast<double>(time);
    const AnsiString s(raw);
    try {
        auto part = [&s](int from, int count) {
            return static_cast<Word>(StrToInt(s.SubString(from, count)));
        };
        const Word year = part(1, 4), month = part(6, 2), day = part(9, 2);
        const Word hour = part(12, 2), minute = part(15, 2), second = part(18, 2);
        return static_cast<double>(EncodeDate(year, month, day)) +
               static_cast<double>(EncodeTime(hour, minute, second, 0));
    } catch (const EConvertError&) {
        ThrowPgConvertError("GetAsDateTime", row, column);
    }
}

TDateTime PgResult::GetAsTime(int row, int column) const {
    AnsiString s(Raw(row, column));
    int colon = s.Pos(":");
    if (colon == 0) ThrowPgConvertError("GetAsTime", row, column);
    try {
        const int hour = StrToInt(s.SubString(1, colon - 1));
        s = s.SubString(colon + 1, s.Length());
        colon = s.Pos(":");
        if (colon == 0) ThrowPgConvertError("GetAsTime", row, column);
        const int minute = StrToInt(s.SubString(1, colon - 1));
        s = s.SubString(colon + 1, s.Length());
        int second;
        const int point = s.Pos(".");
        if (point) {
            second = StrToInt(s.SubString(1, point - 1));
            s = s.SubString(point + 1, s.Length());
        } else {
            second = StrToInt(s);
            s = AnsiString();
        }
        int ms = 0;
        if (!s.IsEmpty()) {
            ms = StrToInt(s);
            for (int n = s.Length(); n > 3; n--) ms /= 10;
            for (int n = s.Length(); n < 3; n++) ms *= 10;
        }
        return EncodeTime(static_cast<Word>(hour), static_cast<Word>(minute), static_cast<Word>(second),
                          static_cast<Word>(ms));
    } catch (const EConvertError&) {
        ThrowPgConvertError("GetAsTime", row, column);
    }
}

BigDecimal PgResult::GetAsBigDecimal(int row, int column) const {
    const char* s = Raw(row, column);
    if (!*s) ThrowPgConvertError("GetAsBigDecimal", row, column);
    return BigDecimal(std::string(s), -1);
}

#define ZELTOPOSTGRES_DEFINE_SHAPES(T, Name, DefaultArg)                               \
    T PgResult::Name(int row, const AnsiString& name) const {                          \
        return Name(row, GetFieldNumberChk(name));                                     \
    }                                                                                  \
    T PgResult::Name(int row, int column, DefaultArg defaultValue) const {             \
        return GetIsNull(row, column) ? T(defaultValue) : Name(row, column);           \
    }                                                                                  \
    T PgResult::Name(int row, const AnsiString& name, DefaultArg defaultValue) const { \
        return Name(row, GetFieldNumberChk(name), defaultValue);                       \
    }                                                                                  \
    boost::optional<T> PgResult::Name##N(int row, int column) const {                  \
        if (GetIsNull(row, column)) return boost::none;                                \
        return Name(row, column);                                                      \
    }                                                                                  \
    boost::optional<T> PgResult::Name##N(int row, const AnsiString& name) const {      \
        return Name##N(row, GetFieldNumberChk(name));                                  \
    }

ZELTOPOSTGRES_DEFINE_SHAPES(short, GetAsShort, short)
ZELTOPOSTGRES_DEFINE_SHAPES(int, GetAsInt, int)
ZELTOPOSTGRES_DEFINE_SHAPES(long, GetAsLong, long)
ZELTOPOSTGRES_DEFINE_SHAPES(int64_t, GetAsInt64, int64_t)
ZELTOPOSTGRES_DEFINE_SHAPES(double, GetAsDouble, double)
ZELTOPOSTGRES_DEFINE_SHAPES(bool, GetAsBool, bool)
ZELTOPOSTGRES_DEFINE_SHAPES(TDateTime, GetAsDate, TDateTime)
ZELTOPOSTGRES_DEFINE_SHAPES(TDateTime, GetAsDateTime, TDateTime)
ZELTOPOSTGRES_DEFINE_SHAPES(TDateTime, GetAsTime, TDateTime)
ZELTOPOSTGRES_DEFINE_SHAPES(BigDecimal, GetAsBigDecimal, const BigDecimal&)

#undef ZELTOPOSTGRES_DEFINE_SHAPES

boost::logic::tribool PgResult::GetAsTriBool(int row, int column) const {
    if (GetIsNull(row, column)) return boost::logic::indeterminate;
    return GetAsBool(row, column);
}

boost::logic::tribool PgResult::GetAsTriBool(int row, const AnsiString& name) const {
    return GetAsTriBool(row, GetFieldNumberChk(name));
}

// ---- text getters

std::string PgResult::GetAsString(int row, int column) const {
    return GetValue(row, column).str();
}
std::string PgResult::GetAsString(int row, const AnsiString& name) const {
    return GetAsString(row, GetFieldNumberChk(name));
}
std::string PgResult::GetAsString(int row, const char* name) const {
    return GetAsString(row, GetFieldNumberChk(name));
}

AnsiString PgResult::GetAsAnsiString(int row, int column) const {
    return GetValue(row, column);
}
AnsiString PgResult::GetAsAnsiString(int row, const AnsiString& name) const {
    return GetValue(row, GetFieldNumberChk(name));
}
boost::optional<AnsiString> PgResult::GetAsAnsiStringN(int row, int column) const {
    if (GetIsNull(row, column)) return boost::none;
    return GetValue(row, column);
}
boost::optional<AnsiString> PgResult::GetAsAnsiStringN(int row, const AnsiString& name) const {
    return GetAsAnsiStringN(row, GetFieldNumberChk(name));
}

WideString PgResult::GetAsWideString(int row, int column) const {
    const char* v = PQgetvalue(Handle(), row, column);
    if (!v) return WideString();
    return Utf8BytesToWide(v, static_cast<size_t>(PQgetlength(Handle(), row, column)));
}
WideString PgResult::GetAsWideString(int row, const char* name) const {
    return GetAsWideString(row, GetFieldNumberChk(name));
}
boost::optional<WideString> PgResult::GetAsWideStringN(int row, int column) const {
    if (GetIsNull(row, column)) return boost::none;
    return GetAsWideString(row, column);
}
boost::optional<WideString> PgResult::GetAsWideStringN(int row, const char* name) const {
    return GetAsWideStringN(row, GetFieldNumberChk(name));
}

std::string PgResult::GetAsUTF8String(int row, int column) const {
    const char* v = PQgetvalue(Handle(), row, column);
    if (!v) return std::string();
    return std::string(v, static_cast<size_t>(PQgetlength(Handle(), row, column)));
}
std::string PgResult::GetAsUTF8String(int row, const char* name) const {
    return GetAsUTF8String(row, GetFieldNumberChk(name));
}
std::string PgResult::GetAsUTF8String(int row, int column, std::string defaultValue) const {
    return GetIsNull(row, column) ? defaultValue : GetAsUTF8String(row, column);
}
std::string PgResult::GetAsUTF8String(int row, const char* name, std::string defaultValue) const {
    return GetAsUTF8String(row, GetFieldNumberChk(name), std::move(defaultValue));
}
boost::optional<std::string> PgResult::GetAsUTF8StringN(int row, int column) const {
    if (GetIsNull(row, column)) return boost::none;
    return GetAsUTF8String(row, column);
}
boost::optional<std::string> PgResult::GetAsUTF8StringN(int row, const char* name) const {
    return GetAsUTF8StringN(row, GetFieldNumberChk(name));
}

// ---- UUIDs, bytes and arrays

ZeltoUtility::Uuid PgResult::GetAsUuid(int row, int column) const {
    return ZeltoUtility::Uuid(GetValue(row, column));
}
ZeltoUtility::Uuid PgResult::GetAsUuid(int row, const AnsiString& name) const {
    return GetAsUuid(row, GetFieldNumberChk(name));
}

std::vector<unsigned char> PgResult::GetAsBinary(int row, int column) const {
    std::vector<unsigned char> bytes;
    const char* v = PQgetvalue(Handle(), row, column);
    if (!v || !*v) return bytes;
    const size_t length = static_cast<size_t>(PQgetlength(Handle(), row, column));
    // The bare marker is the server's empty bytea: no bytes, not an error.
    if (length == 2 && v[0] == '\\' && v[1] == 'x') return bytes;
    if (length < 4 || v[0] != '\\' || v[1] != 'x')
        ThrowPgConvertError("GetAsBinary: start marker mist", row, column);
    if (length % 2 != 0) ThrowPgConvertError("GetAsBinary: incorrecte lengte", row, column);
    bytes.reserve((length - 2) / 2);
    for (size_t i = 2; i < length; i += 2) {
        const int hi = HexValue(v[i]), lo = HexValue(v[i + 1]);
        if (hi < 0 || lo < 0) throw PgConvertError("GetAsBinary: ongeldige data");
        bytes.push_back(static_cast<unsigned char>(hi * 16 + lo));
    }
    return bytes;
}
std::vector<unsigned char> PgResult::GetAsBinary(int row, const AnsiString& name) const {
    return GetAsBinary(row, GetFieldNumberChk(name));
}

std::vector<AnsiString> PgResult::GetAsStringLst(int row, int column) const {
    std::vector<AnsiString> list;
    GetAsArrayOfAnsiString(row, column, std::back_inserter(list));
    return list;
}
std::vector<AnsiString> PgResult::GetAsStringLst(int row, const AnsiString& name) const {
    return GetAsStringLst(row, GetFieldNumberChk(name));
}

std::set<int> PgResult::GetAsIntSet(int row, int column) const {
    std::set<int> values;
    ForEachArrayElement(GetValue(row, column), [&](const std::string& e) { values.insert(StrToInt(e)); });
    return values;
}
std::set<int> PgResult::GetAsIntSet(int row, const AnsiString& name) const {
    return GetAsIntSet(row, GetFieldNumberChk(name));
}

std::vector<int> PgResult::GetAsIntVector(int row, int column) const {
    std::vector<int> values;
    ForEachArrayElement(GetValue(row, column), [&](const std::string& e) { values.push_back(StrToInt(e)); });
    return values;
}
std::vector<int> PgResult::GetAsIntVector(int row, const AnsiString& name) const {
    return GetAsIntVector(row, GetFieldNumberChk(name));
}

std::vector<ZeltoUtility::Uuid> PgResult::GetAsUuidVector(int row, int column) const {
    std::vector<ZeltoUtility::Uuid> values;
    ForEachArrayElement(GetValue(row, column),
                        [&](const std::string& e) { values.push_back(ZeltoUtility::Uuid(AnsiString(e))); });
    return values;
}
std::vector<ZeltoUtility::Uuid> PgResult::GetAsUuidVector(int row, const AnsiString& name) const {
    return GetAsUuidVector(row, GetFieldNumberChk(name));
}

}  // namespace ZeltoPostgres
