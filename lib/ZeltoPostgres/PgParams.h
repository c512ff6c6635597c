#pragma once
// The positional parameters $1..$n that travel with a parameterised SQL text.
// Every value is turned into its PostgreSQL text form (UTF-8) when it is added;
// from then on the list knows only texts, NULL flags and type OIDs. Nothing
// goes in binary format.
//
// The 64-bit integer forms take `long long`. `long` keeps its own forms; since
// on this platform `long` is also 64 bits wide (and int64_t is `long`),
// operator<< gives a `long` outside the 32-bit range the bigint OID instead
// of integer, so such a value is not refused by the server.
#include <boost/logic/tribool.hpp>
#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "ZeltoPostgres/BigDecimal.h"
#include "ZeltoUtility/Uuid.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

namespace ZeltoPostgres {

class PgConnection;

class PgParams {
    template <class T>
    static constexpr bool IsNumberForm() {
        return std::is_same_v<T, bool> || std::is_same_v<T, short> || std::is_same_v<T, int> ||
               std::is_same_v<T, long> || std::is_same_v<T, long long> || std::is_same_v<T, double>;
    }

public:
    // PostgreSQL's published type OIDs used by the list itself.
    enum : unsigned int {
        OidBool = 16,
        OidBytea = 17,
        OidInt8 = 20,
        OidInt2 = 21,
        OidInt4 = 23,
        OidText = 25,
        OidVarchar = 1043,
        OidDate = 1082,
        OidTime = 1083,
        OidTimestamp = 1114,
        OidTimestampTz = 1184,
        OidNumeric = 1700,
        OidUuid = 2950,
        OidInt4Array = 1007,
        OidVarcharArray = 1015,
        OidInt8Array = 1016,
        OidUuidArray = 2951,
    };

    PgParams() = default;
    PgParams(const PgParams& other);
    PgParams& operator=(const PgParams& other);
    ~PgParams() = default;

    // Texts in the ANSI code page (the C string must not be null).
    void Add(const char* value, unsigned int oid);
    void Add(const std::string& value, unsigned int oid);
    void Add(const AnsiString& value, unsigned int oid);
    void Add(const WideString& value, unsigned int oid);
    // Text that is UTF-8 already.
    void AddUTF8(const std::string& value, unsigned int oid);

    void Add(bool value, unsigned int oid);
    void Add(short value, unsigned int oid);
    void Add(int value, unsigned int oid);
    void Add(long value, unsigned int oid);
    void Add(long long value, unsigned int oid);
    // Five decimals with a point, whatever the regional settings say.
    void Add(double value, unsigned int oid);
    void Add(const BigDecimal& value, unsigned int oid);
    // "yyyy-mm-dd hh:nn:ss", "yyyy-mm-dd" and "hh:nn:ss".
    void Add(TDateTime value, unsigned int oid);
    void AddDate(TDateTime value, unsigned int oid);
    void AddTime(TDateTime value, unsigned int oid);
    // Unsigned integers (sizes, counts) as their decimal text.
    template <class T, class = std::enable_if_t<std::is_integral_v<T> && std::is_unsigned_v<T> &&
                                                !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                                                !std::is_same_v<T, unsigned char>>>
    void Add(T value, unsigned int oid) {
        AddUTF8(std::to_string(value), oid);
    }
    // A null Uuid is NULL.
    void Add(const ZeltoUtility::Uuid& value, unsigned int oid);
    // "\x" and two upper-case hex digits per byte; a null pointer is NULL.
    void AddBytea(const unsigned char* data, int length, unsigned int oid);
    // An empty vector is the empty byte string.
    void Add(const std::vector<unsigned char>& value, unsigned int oid);
    // Indeterminate is NULL.
    void Add(boost::logic::tribool value, unsigned int oid);

    void AddNull();
    void AddNull(unsigned int oid);

    // An empty optional is NULL with the given OID.
    void Add(const boost::optional<std::string>& value, unsigned int oid);
    void Add(const boost::optional<AnsiString>& value, unsigned int oid);
    void Add(const boost::optional<WideString>& value, unsigned int oid);
    void Add(const boost::optional<bool>& value, unsigned int oid);
    void Add(const boost::optional<short>& value, unsigned int oid);
    void Add(const boost::optional<int>& value, unsigned int oid);
    void Add(const boost::optional<long>& value, unsigned int oid);
    void Add(const boost::optional<long long>& value, unsigned int oid);
    void Add(const boost::optional<double>& value, unsigned int oid);
    void Add(const boost::optional<BigDecimal>& value, unsigned int oid);
    void Add(const boost::optional<TDateTime>& value, unsigned int oid);
    void AddUTF8(const boost::optional<std::string>& value, unsigned int oid);
    void AddDate(const boost::optional<TDateTime>& value, unsigned int oid);
    void AddTime(const boost::optional<TDateTime>& value, unsigned int oid);

    // NULL when the value equals the null value: texts byte for byte,
    // BigDecimal by compare, double and TDateTime by == where an unordered
    // comparison counts as equal (a NaN always gives NULL).
    void AddN(const std::string& value, const std::string& nullValue, unsigned int oid);
    void AddN(const AnsiString& value, const AnsiString& nullValue, unsigned int oid);
    void AddN(const WideString& value, const WideString& nullValue, unsigned int oid);
    void AddN(const char* value, const char* nullValue, unsigned int oid);
    void AddN(bool value, bool nullValue, unsigned int oid);
    void AddN(short value, short nullValue, unsigned int oid);
    void AddN(int value, int nullValue, unsigned int oid);
    void AddN(long value, long nullValue, unsigned int oid);
    void AddN(long long value, long long nullValue, unsigned int oid);
    void AddN(double value, double nullValue, unsigned int oid);
    void AddN(const BigDecimal& value, const BigDecimal& nullValue, unsigned int oid);
    void AddN(TDateTime value, TDateTime nullValue, unsigned int oid);
    // A null value of another arithmetic type (AddN(longValue, 0, 23)) is
    // compared as the value's own type.
    template <class T, class U,
              class = std::enable_if_t<IsNumberForm<T>() && std::is_arithmetic_v<U> && !std::is_same_v<T, U>>>
    void AddN(T value, U nullValue, unsigned int oid) {
        AddN(value, static_cast<T>(nullValue), oid);
    }
    void AddUTF8N(const std::string& value, const std::string& nullValue, unsigned int oid);
    void AddDateN(TDateTime value, TDateTime nullValue, unsigned int oid);
    void AddTimeN(TDateTime value, TDateTime nullValue, unsigned int oid);

    // Arrays, as one text in PostgreSQL's array syntax. The connection is
    // what every caller passes; the quoting does not need it.
    void Add(PgConnection& conn, const std::vector<AnsiString>& values);
    void Add(PgConnection& conn, const std::vector<int>& values);
    void Add(PgConnection& conn, const std::set<int>& values);
    void Add(PgConnection& conn, const std::vector<long long>& values);
    void Add(PgConnection& conn, const std::set<long long>& values);
    // int64_t is `long` here: both spellings of a 64-bit integer are taken.
    void Add(PgConnection& conn, const std::vector<long>& values);
    void Add(PgConnection& conn, const std::set<long>& values);
    void Add(PgConnection& conn, const std::vector<ZeltoUtility::Uuid>& values);
    void Add(PgConnection& conn, const std::set<ZeltoUtility::Uuid>& values);
    void Add(PgConnection& conn, std::vector<AnsiString>::const_iterator first,
             std::vector<AnsiString>::const_iterator last);
    void Add(PgConnection& conn, std::vector<int>::const_iterator first,
             std::vector<int>::const_iterator last);
    void Add(PgConnection& conn, std::set<int>::const_iterator first, std::set<int>::const_iterator last);
    void Add(PgConnection& conn, std::vector<long long>::const_iterator first,
             std::vector<long long>::const_iterator last);
    void Add(PgConnection& conn, std::set<long long>::const_iterator first,
             std::set<long long>::const_iterator last);
    void Add(PgConnection& conn, std::vector<long>::const_iterator first,
             std::vector<long>::const_iterator last);
    void Add(PgConnection& conn, std::set<long>::const_iterator first, std::set<long>::const_iterator last);
    void Add(PgConnection& conn, std::vector<ZeltoUtility::Uuid>::const_iterator first,
             std::vector<ZeltoUtility::Uuid>::const_iterator last);
    void Add(PgConnection& conn, std::set<ZeltoUtility::Uuid>::const_iterator first,
             std::set<ZeltoUtility::Uuid>::const_iterator last);
    template <class Container>
    void Add(PgConnection* conn, const Container& values) {
        Add(*conn, values);
    }
    template <class Container>
    void Add(const boost::shared_ptr<PgConnection>& conn, const Container& values) {
        Add(*conn, values);
    }

    PgParams& operator<<(const std::string& value);
    PgParams& operator<<(const AnsiString& value);
    PgParams& operator<<(const WideString& value);
    PgParams& operator<<(const char* value);
    PgParams& operator<<(bool value);
    PgParams& operator<<(short value);
    PgParams& operator<<(int value);
    PgParams& operator<<(long value);
    PgParams& operator<<(long long value);
    PgParams& operator<<(double value);
    PgParams& operator<<(const BigDecimal& value);
    PgParams& operator<<(const ZeltoUtility::Uuid& value);

    void Clear();
    int Count() const { return static_cast<int>(m_Values.size()); }

    // Valid until the list changes, the next GetValues or ClearValues.
    const char* const* GetValues() const;
    const unsigned int* GetOids() const { return m_Oids.data(); }
    // Always null: the values are NUL-terminated texts.
    const int* GetLengths() const { return nullptr; }
    void ClearValues() const { m_ValuePointers.reset(); }

    // "$1: 42 (23)" lines for traces and error messages.
    AnsiString ToString() const;
    AnsiString GetAsString(int index) const;
    // The parameter as an SQL literal for statements with inline values.
    std::string GetAsQueryString(PgConnection& conn, int index) const;
    std::string GetAsQueryString(PgConnection* conn, int index) const {
        return GetAsQueryString(*conn, index);
    }

    bool IsNull(int index) const { return m_Nulls[index] != 0; }
    // The stored UTF-8 text ("" for NULL) and the type OID of one parameter.
    const std::string& GetText(int index) const { return m_Values[index]; }
    unsigned int GetOid(int index) const { return m_Oids[index]; }

private:
    void Append(bool isNull, std::string text, unsigned int oid);
    void AddArrayText(const std::string& ansiText, unsigned int oid);

    std::vector<uint8_t> m_Nulls;
    std::vector<std::string> m_Values;
    std::vector<unsigned int> m_Oids;
    mutable std::unique_ptr<const char*[]> m_ValuePointers;
};

// The cast that GetAsQueryString puts after a literal of this OID, or "".
const char* PgCastText(unsigned int oid);

}  // namespace ZeltoPostgres
