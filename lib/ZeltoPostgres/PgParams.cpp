#include "ZeltoPostgres/PgParams.h"

#include <libpq-fe.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "ZeltoPostgres/PgConnection.h"
#include "ZeltoPostgres/PgException.h"
#include "ZeltoPostgres/PgText.h"

namespace ZeltoPostgres {

namespace {

std::string AnsiToUtf8(const char* text) {
    const boost::shared_array<char> utf8 = AnsiToUtf8Array(text);
    return std::string(utf8.get());
}

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Printf(const char* format, ...) {
    char buffer[64];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

std::string DateText(TDateTime value) {
    Word year, month, day;
    DecodeDate(value, year, month, day);
    return Printf("%04u-%02u-%02u", unsigned(year), unsigned(month), unsigned(day));
}

std::string TimeText(TDateTime value) {
    Word hour, minute, second, millisecond;
    DecodeTime(value, hour, minute, second, millisecond);
    return Printf("%02u:%02u:%02u", unsigned(hour), unsigned(minute), unsigned(second));
}

// Equality where an unordered comparison (a NaN) counts as equal.
bool FloatEqual(double a, double b) {
    return !(a < b) && !(a > b);
}

// PostgreSQL array syntax: backslash and double quote escaped, element quoted.
std::string QuoteArrayElement(const std::string& element) {
    std::string quoted = "\"";
    for (char c : element) {
        if (c == '\\' || c == '"') quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

template <class It, class ToText>
std::string ArrayText(It first, It last, ToText toText) {
    std::string text = "{";
    for (It it = first; it != last; ++it) {
        if (it != first) text += ',';
        text += toText(*it);
    }
    text += '}';
    return text;
}

std::string UuidText(const ZeltoUtility::Uuid& uuid) {
    return uuid.ToString().str();
}

bool IsPlainNumber(const std::string& text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) i++;
    const size_t digitsStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') i++;
    if (i == digitsStart) return false;
    if (i == text.size()) return true;
    if (text[i] != '.') return false;
    i++;
    const size_t fractionStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') i++;
    return i > fractionStart && i == text.size();
}

bool IsCurrentTimeWord(const std::string& text) {
    return text == "CURRENT_DATE" || text == "CURRENT_TIME" || text == "CURRENT_TIMESTAMP" ||
           text == "LOCALTIME" || text == "LOCALTIMESTAMP";
}

}  // namespace

const char* PgCastText(unsigned int oid) {
    switch (oid) {
        case 16:
            return "::boolean";
        case 17:
            return "::bytea";
        case 18:
            return "::char";
        case 20:
            return "::bigint";
        case 21:
            return "::smallint";
        case 23:
            return "::integer";
        case 25:
            return "::text";
        case 142:
            return "::xml";
        case 701:
            return "::double precision";
        case 1007:
            return "::integer[]";
        case 1015:
            return "::varchar[]";
        case 1016:
            return "::bigint[]";
        case 1042:
            return "::text";
        case 1043:
            return "::varchar";
        case 1082:
            return "::date";
        // A timestamp is a local wall-clock time and stays one: read as a
        // zoned time it would move out of the hour that the spring-forward
        // change skips.
        case 1083:
            return "::timetz";
        case 1114:
            return "::timestamp";
        case 1184:
            return "::timestamptz";
        case 1700:
            return "::numeric";
        case 2950:
            return "::uuid";
        case 2951:
            return "::uuid[]";
        default:
            return "";
    }
}

PgParams::PgParams(const PgParams& other)
    : m_Nulls(other.m_Nulls), m_Values(other.m_Values), m_Oids(other.m_Oids) {}

PgParams& PgParams::operator=(const PgParams& other) {
    if (this == &other) return *this;
    m_ValuePointers.reset();
    m_Nulls = other.m_Nulls;
    m_Values = other.m_Values;
    m_Oids = other.m_Oids;
    return *this;
}

void PgParams::Append(bool isNull, std::string text, unsigned int oid) {
    m_ValuePointers.reset();
    m_Nulls.push_back(isNull ? 1 : 0);
    m_Values.push_back(std::move(text));
    m_Oids.push_back(oid);
}

void PgParams::Add(const char* value, unsigned int oid) {
    std::string text = AnsiToUtf8(value);
    Append(false, std::move(text), oid);
}

void PgParams::Add(const std::string& value, unsigned int oid) {
    Add(value.c_str(), oid);
}

void PgParams::Add(const AnsiString& value, unsigned int oid) {
    Add(value.c_str(), oid);
}

void PgParams::Add(const WideString& value, unsigned int oid) {
    const boost::shared_array<char> utf8 = WideToUtf8Array(value);
    Append(false, std::string(utf8.get()), oid);
}

void PgParams::AddUTF8(const std::string& value, unsigned int oid) {
    Append(false, value, oid);
}

void PgParams::Add(bool value, unsigned int oid) {
    Append(false, value ? "TRUE" : "FALSE", oid);
}

void PgParams::Add(short value, unsigned int oid) {
    Append(false, Printf("%d", static_cast<int>(value)), oid);
}

void PgParams::Add(int value, unsigned int oid) {
    Append(false, Printf("%d", value), oid);
}

void PgParams::Add(long value, unsigned int oid) {
    Append(false, Printf("%ld", value), oid);
}

void PgParams::Add(long long value, unsigned int oid) {
    Append(false, Printf("%lld", value), oid);
}

void PgParams::Add(double value, unsigned int oid) {
    // The C locale is never changed, so this always writes a point.
    char buffer[512];
    const int n = std::snprintf(buffer, sizeof buffer, "%.5f", value);
    Append(false, std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0), oid);
}

void PgParams::Add(const BigDecimal& value, unsigned int oid) {
    Append(false, value.ToString(-1), oid);
}

void PgParams::Add(TDateTime value, unsigned int oid) {
    Append(false, DateText(value) + " " + TimeText(value), oid);
}

void PgParams::AddDate(TDateTime value, unsigned int oid) {
    Append(false, DateText(value), oid);
}

void PgParams::AddTime(TDateTime value, unsigned int oid) {
    Append(false, TimeText(value), oid);
}

void PgParams::Add(const ZeltoUtility::Uuid& value, unsigned int oid) {
    if (value.IsNull())
        AddNull(oid);
    else
        Add(value.ToString(), oid);
}

void PgParams::AddBytea(const unsigned char* data, int length, unsigned int oid) {
    if (!data) {
        AddNull(oid);
        return;
    }
    static const char kHex[] = "0123456789ABCDEF";
    std::string text = "\\x";
    text.reserve(2 + 2 * static_cast<size_t>(length > 0 ? length : 0));
    for (int i = 0; i < length; i++) {
        text += kHex[data[i] >> 4];
        text += kHex[data[i] & 0x0F];
    }
    Add(text.c_str(), oid);
}

void PgParams::Add(const std::vector<unsigned char>& value, unsigned int oid) {
    // An empty vector has no storage; it still means the empty byte string.
    static const unsigned char kNone = 0;
    AddBytea(value.empty() ? &kNone : value.data(), static_cast<int>(value.size()), oid);
}

void PgParams::Add(boost::logic::tribool value, unsigned int oid) {
    if (value)
        Add(true, oid);
    else if (!value)
        Add(false, oid);
    else
        AddNull(oid);
}

void PgParams::AddNull() {
    AddNull(0);
}

void PgParams::AddNull(unsigned int oid) {
    Append(true, std::string(), oid);
}

#define ZELTOPOSTGRES_OPTIONAL_ADD(Name, Type)                                  \
    void PgParams::Name(const boost::optional<Type>& value, unsigned int oid) { \
        if (value)                                                              \
            Name(*value, oid);                                                  \
        else                                                                    \
            AddNull(oid);                                                       \
    }

ZELTOPOSTGRES_OPTIONAL_ADD(Add, std::string)
ZELTOPOSTGRES_OPTIONAL_ADD(Add, AnsiString)
ZELTOPOSTGRES_OPTIONAL_ADD(Add, WideString)
ZELTOPOSTGRES_OPTIONAL_ADD(Add, bool)
ZELTOPOSTGRES_OPTIONAL_ADD(Add, short)
ZELTOPOSTGRES_OPTIONAL_ADD(Add, int)
ZELTOPOSTGRES_OPTIONAL_ADD(Add, long)
ZELTOPOSTGRES_OPTIONAL_ADD(Add, long long)
ZELTOPOSTGRES_OPTIONAL_ADD(Add, double)
ZELTOPOSTGRES_OPTIONAL_ADD(Add, BigDecimal)
ZELTOPOSTGRES_OPTIONAL_ADD(Add, TDateTime)
ZELTOPOSTGRES_OPTIONAL_ADD(AddUTF8, std::string)
ZELTOPOSTGRES_OPTIONAL_ADD(AddDate, TDateTime)
ZELTOPOSTGRES_OPTIONAL_ADD(AddTime, TDateTime)

#undef ZELTOPOSTGRES_OPTIONAL_ADD

#define ZELTOPOSTGRES_NULL_VALUE_ADD(Name, Plain, Type, Equal)          \
    void PgParams::Name(Type value, Type nullValue, unsigned int oid) { \
        if (Equal)                                                      \
            AddNull(oid);                                               \
        else                                                            \
            Plain(value, oid);                                          \
    }

ZELTOPOSTGRES_NULL_VALUE_ADD(AddN, Add, const std::string&, value == nullValue)
ZELTOPOSTGRES_NULL_VALUE_ADD(AddN, Add, const AnsiString&, value.str() == nullValue.str())
ZELTOPOSTGRES_NULL_VALUE_ADD(AddN, Add, const WideString&, value.str() == nullValue.str())
ZELTOPOSTGRES_NULL_VALUE_ADD(AddN, Add, const char*, std::strcmp(value, nullValue) == 0)
ZELTOPOSTGRES_NULL_VALUE_ADD(AddN, Add, bool, value == nullValue)
ZELTOPOSTGRES_NULL_VALUE_ADD(AddN, Add, short, value == nullValue)
ZELTOPOSTGRES_NULL_VALUE_ADD(AddN, Add, int, value == nullValue)
ZELTOPOSTGRES_NULL_VALUE_ADD(AddN, Add, long, value == nullValue)
ZELTOPOSTGRES_NULL_VALUE_ADD(AddN, Add, long long, value == nullValue)
ZELTOPOSTGRES_NULL_VALUE_ADD(AddN, Add, double, FloatEqual(value, nullValue))
ZELTOPOSTGRES_NULL_VALUE_ADD(AddN, Add, const BigDecimal&, value.compare(nullValue) == 0)
ZELTOPOSTGRES_NULL_VALUE_ADD(AddN, Add, TDateTime, FloatEqual(value.Val, nullValue.Val))
ZELTOPOSTGRES_NULL_VALUE_ADD(AddUTF8N, AddUTF8, const std::string&, value == nullValue)
ZELTOPOSTGRES_NULL_VALUE_ADD(AddDateN, AddDate, TDateTime, FloatEqual(value.Val, nullValue.Val))
ZELTOPOSTGRES_NULL_VALUE_ADD(AddTimeN, AddTime, TDateTime, FloatEqual(value.Val, nullValue.Val))

#undef ZELTOPOSTGRES_NULL_VALUE_ADD

void PgParams::AddArrayText(const std::string& ansiText, unsigned int oid) {
    Add(ansiText, oid);
}

void PgParams::Add(PgConnection& conn, const std::vector<AnsiString>& values) {
    Add(conn, values.begin(), values.end());
}
void PgParams::Add(PgConnection& conn, const std::vector<int>& values) {
    Add(conn, values.begin(), values.end());
}
void PgParams::Add(PgConnection& conn, const std::set<int>& values) {
    Add(conn, values.begin(), values.end());
}
void PgParams::Add(PgConnection& conn, const std::vector<long long>& values) {
    Add(conn, values.begin(), values.end());
}
void PgParams::Add(PgConnection& conn, const std::set<long long>& values) {
    Add(conn, values.begin(), values.end());
}
void PgParams::Add(PgConnection& conn, const std::vector<long>& values) {
    Add(conn, values.begin(), values.end());
}
void PgParams::Add(PgConnection& conn, const std::set<long>& values) {
    Add(conn, values.begin(), values.end());
}
void PgParams::Add(PgConnection& conn, const std::vector<ZeltoUtility::Uuid>& values) {
    Add(conn, values.begin(), values.end());
}
void PgParams::Add(PgConnection& conn, const std::set<ZeltoUtility::Uuid>& values) {
    Add(conn, values.begin(), values.end());
}

void PgParams::Add(PgConnection&, std::vector<AnsiString>::const_iterator first,
                   std::vector<AnsiString>::const_iterator last) {
    AddArrayText(ArrayText(first, last, [](const AnsiString& s) { return QuoteArrayElement(s.str()); }),
                 OidVarcharArray);
}

void PgParams::Add(PgConnection&, std::vector<int>::const_iterator first,
                   std::vector<int>::const_iterator last) {
    AddArrayText(ArrayText(first, last, [](int v) { return Printf("%d", v); }), OidInt4Array);
}

void PgParams::Add(PgConnection&, std::set<int>::const_iterator first, std::set<int>::const_iterator last) {
    AddArrayText(ArrayText(first, last, [](int v) { return Printf("%d", v); }), OidInt4Array);
}

void PgParams::Add(PgConnection&, std::vector<long long>::const_iterator first,
                   std::vector<long long>::const_iterator last) {
    AddArrayText(ArrayText(first, last, [](long long v) { return Printf("%lld", v); }), OidInt8Array);
}

void PgParams::Add(PgConnection&, std::set<long long>::const_iterator first,
                   std::set<long long>::const_iterator last) {
    AddArrayText(ArrayText(first, last, [](long long v) { return Printf("%lld", v); }), OidInt8Array);
}

void PgParams::Add(PgConnection&, std::vector<long>::const_iterator first,
                   std::vector<long>::const_iterator last) {
    AddArrayText(ArrayText(first, last, [](long v) { return Printf("%ld", v); }), OidInt8Array);
}

void PgParams::Add(PgConnection&, std::set<long>::const_iterator first, std::set<long>::const_iterator last) {
    AddArrayText(ArrayText(first, last, [](long v) { return Printf("%ld", v); }), OidInt8Array);
}

void PgParams::Add(PgConnection&, std::vector<ZeltoUtility::Uuid>::const_iterator first,
                   std::vector<ZeltoUtility::Uuid>::const_iterator last) {
    AddArrayText(ArrayText(first, last, UuidText), OidUuidArray);
}

void PgParams::Add(PgConnection&, std::set<ZeltoUtility::Uuid>::const_iterator first,
                   std::set<ZeltoUtility::Uuid>::const_iterator last) {
    AddArrayText(ArrayText(first, last, UuidText), OidUuidArray);
}

PgParams& PgParams::operator<<(const std::string& value) {
    Add(value, OidVarchar);
    return *this;
}
PgParams& PgParams::operator<<(const AnsiString& value) {
    Add(value, OidVarchar);
    return *this;
}
PgParams& PgParams::operator<<(const WideString& value) {
    Add(value, OidVarchar);
    return *this;
}
PgParams& PgParams::operator<<(const char* value) {
    Add(value, OidVarchar);
    return *this;
}
PgParams& PgParams::operator<<(bool value) {
    Add(value, OidBool);
    return *this;
}
PgParams& PgParams::operator<<(short value) {
    Add(value, OidInt2);
    return *this;
}
PgParams& PgParams::operator<<(int value) {
    Add(value, OidInt4);
    return *this;
}
PgParams& PgParams::operator<<(long value) {
    const bool fits = value >= INT_MIN && value <= INT_MAX;
    Add(value, fits ? static_cast<unsigned int>(OidInt4) : static_cast<unsigned int>(OidInt8));
    return *this;
}
PgParams& PgParams::operator<<(long long value) {
    Add(value, OidInt8);
    return *this;
}
PgParams& PgParams::operator<<(double value) {
    Add(value, OidNumeric);
    return *this;
}
PgParams& PgParams::operator<<(const BigDecimal& value) {
    Add(value, OidNumeric);
    return *this;
}
PgParams& PgParams::operator<<(const ZeltoUtility::Uuid& value) {
    Add(value, OidUuid);
    return *this;
}

void PgParams::Clear() {
    m_ValuePointers.reset();
    m_Nulls.clear();
    m_Values.clear();
    m_Oids.clear();
}

const char* const* PgParams::GetValues() const {
    m_ValuePointers.reset();
    // One spare entry, so that an empty list still gives an array.
    m_ValuePointers.reset(new const char*[m_Values.size() + 1]);
    for (size_t i = 0; i < m_Values.size(); i++)
        m_ValuePointers[i] = m_Nulls[i] ? nullptr : m_Values[i].c_str();
    m_ValuePointers[m_Values.size()] = nullptr;
    return m_ValuePointers.get();
}

AnsiString PgParams::GetAsString(int index) const {
    if (m_Nulls[index]) return AnsiString("<NULL>");
    return AnsiString(m_Values[index] + " (" + std::to_string(m_Oids[index]) + ")");
}

AnsiString PgParams::ToString() const {
    std::string text;
    for (int i = 0; i < Count(); i++) {
        if (i > 0) text += '\n';
        text += "$" + std::to_string(i + 1) + ": " + GetAsString(i).str();
    }
    return AnsiString(text);
}

std::string PgParams::GetAsQueryString(PgConnection& conn, int index) const {
    const unsigned int oid = m_Oids[index];
    const std::string cast = PgCastText(oid);
    if (m_Nulls[index]) return "NULL" + cast;
    const std::string& text = m_Values[index];
    switch (oid) {
        case 1043:
        case 25:
        case 1042:
        case 3500:
            return "'" + conn.EscapeStringUTF8(text) + "'";
        case 142:
            return "'" + conn.EscapeStringUTF8(text) + "'::xml";
        case 2950:
            return "'" + conn.EscapeStringUTF8(text) + "'::uuid";
        case 17:
            return "'" + conn.EscapeStringUTF8(text) + "'::bytea";
        case 1015:
        case 1007:
        case 1016:
        case 2951:
            return "'" + conn.EscapeStringUTF8(text) + "'" + cast;
        case 1082:
        case 1083:
        case 1114:
        case 1184:
            if (IsCurrentTimeWord(text)) return text;
            return "'" + conn.EscapeStringUTF8(text) + "'" + cast;
        default:
            if (text == "TRUE" || text == "FALSE" || IsPlainNumber(text)) return text;
            return "'" + conn.EscapeStringUTF8(text) + "'" + cast;
    }
}

}  // namespace ZeltoPostgres
