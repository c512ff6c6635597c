#pragma once
// The result of one query: owns one libpq result and reads its cells, by row
// number and by column number or name, as the program's types. Handed out as
// boost::shared_ptr<PgResult> and immutable, so holders on several threads
// may read it at once.
#include <libpq-fe.h>

#include <boost/logic/tribool.hpp>
#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ZeltoPostgres/BigDecimal.h"
#include "ZeltoUtility/Uuid.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"

namespace ZeltoPostgres {

// Plain, default and optional shape of a typed getter, each by column number
// and by column name.
#define ZELTOPOSTGRES_GETTER_SHAPES(T, Name, DefaultArg)                    \
    T Name(int row, int column) const;                                      \
    T Name(int row, const AnsiString& name) const;                          \
    T Name(int row, int column, DefaultArg defaultValue) const;             \
    T Name(int row, const AnsiString& name, DefaultArg defaultValue) const; \
    boost::optional<T> Name##N(int row, int column) const;                  \
    boost::optional<T> Name##N(int row, const AnsiString& name) const;

// Frees a libpq result; a null one is left alone.
struct PgResultClear {
    void operator()(PGresult* result) const { PQclear(result); }
};

// The one owner of a libpq result: every result the package receives is held
// by one of these until a PgResult takes it over or it is freed.
typedef std::unique_ptr<PGresult, PgResultClear> PgResultHandle;

class PgResult {
public:
    // Both take the result over.
    explicit PgResult(PGresult* result);
    explicit PgResult(PgResultHandle result) noexcept;
    ~PgResult() = default;
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;

    int GetRowCount() const;
    int GetFieldCount() const;
    // Rows the command affected; 0 when the server reported no count.
    int64_t GetTuplesAffected() const;
    // Empty for a column outside the result.
    AnsiString GetFieldName(int column) const;
    // libpq's lookup: folded to lower case unless quoted; -1 when absent.
    int GetFieldNumber(const AnsiString& name) const;
    int GetFieldNumberChk(const AnsiString& name) const;
    int GetFieldNumberChk(const char* name) const;
    // For every column from first to last whose name is a key of the map, sets
    // that key's number; with check, throws for the first key (in key order)
    // still negative.
    void GetFieldNumbers(int first, int last, std::map<AnsiString, int>& numbers, bool check) const;
    Oid GetFieldType(int column) const;

    // True for NULL and for a cell outside the result.
    bool GetIsNull(int row, int column) const;
    bool GetIsNull(int row, const AnsiString& name) const;
    // The cell in the ANSI code page; empty for NULL and outside the result.
    AnsiString GetValue(int row, int column) const;
    AnsiString GetValue(int row, const AnsiString& name) const;

    [[noreturn]] void ThrowPgConvertError(const AnsiString& word, int row, int column) const;

    ZELTOPOSTGRES_GETTER_SHAPES(short, GetAsShort, short)
    ZELTOPOSTGRES_GETTER_SHAPES(int, GetAsInt, int)
    ZELTOPOSTGRES_GETTER_SHAPES(long, GetAsLong, long)
    ZELTOPOSTGRES_GETTER_SHAPES(int64_t, GetAsInt64, int64_t)
    ZELTOPOSTGRES_GETTER_SHAPES(double, GetAsDouble, double)
    ZELTOPOSTGRES_GETTER_SHAPES(bool, GetAsBool, bool)
    ZELTOPOSTGRES_GETTER_SHAPES(TDateTime, GetAsDate, TDateTime)
    ZELTOPOSTGRES_GETTER_SHAPES(TDateTime, GetAsDateTime, TDateTime)
    ZELTOPOSTGRES_GETTER_SHAPES(TDateTime, GetAsTime, TDateTime)
    ZELTOPOSTGRES_GETTER_SHAPES(BigDecimal, GetAsBigDecimal, const BigDecimal&)

    // Indeterminate for NULL.
    boost::logic::tribool GetAsTriBool(int row, int column) const;
    boost::logic::tribool GetAsTriBool(int row, const AnsiString& name) const;

    // Text in the ANSI code page.
    std::string GetAsString(int row, int column) const;
    std::string GetAsString(int row, const AnsiString& name) const;
    std::string GetAsString(int row, const char* name) const;
    AnsiString GetAsAnsiString(int row, int column) const;
    AnsiString GetAsAnsiString(int row, const AnsiString& name) const;
    boost::optional<AnsiString> GetAsAnsiStringN(int row, int column) const;
    boost::optional<AnsiString> GetAsAnsiStringN(int row, const AnsiString& name) const;
    WideString GetAsWideString(int row, int column) const;
    WideString GetAsWideString(int row, const char* name) const;
    boost::optional<WideString> GetAsWideStringN(int row, int column) const;
    boost::optional<WideString> GetAsWideStringN(int row, const char* name) const;
    // The server's UTF-8 bytes unchanged.
    std::string GetAsUTF8String(int row, int column) const;
    std::string GetAsUTF8String(int row, const char* name) const;
    std::string GetAsUTF8String(int row, int column, std::string defaultValue) const;
    std::string GetAsUTF8String(int row, const char* name, std::string defaultValue) const;
    boost::optional<std::string> GetAsUTF8StringN(int row, int column) const;
    boost::optional<std::string> GetAsUTF8StringN(int row, const char* name) const;

    ZeltoUtility::Uuid GetAsUuid(int row, int column) const;
    ZeltoUtility::Uuid GetAsUuid(int row, const AnsiString& name) const;
    // bytea in the server's hex format.
    std::vector<unsigned char> GetAsBinary(int row, int column) const;
    std::vector<unsigned char> GetAsBinary(int row, const AnsiString& name) const;
    // One-dimensional arrays; NULL elements of a text array read as "NULL",
    // those of integer and UUID arrays are skipped.
    std::vector<AnsiString> GetAsStringLst(int row, int column) const;
    std::vector<AnsiString> GetAsStringLst(int row, const AnsiString& name) const;
    std::set<int> GetAsIntSet(int row, int column) const;
    std::set<int> GetAsIntSet(int row, const AnsiString& name) const;
    std::vector<int> GetAsIntVector(int row, int column) const;
    std::vector<int> GetAsIntVector(int row, const AnsiString& name) const;
    std::vector<ZeltoUtility::Uuid> GetAsUuidVector(int row, int column) const;
    std::vector<ZeltoUtility::Uuid> GetAsUuidVector(int row, const AnsiString& name) const;

    // Writes the elements of a text array through out. Quoted elements may
    // hold commas and braces; a backslash escapes the next character (\t, \n,
    // \r give TAB, LF, CR). A text without its closing brace raises
    // ERangeError after the elements before it were written.
    template <class OutputIterator>
    void GetAsArrayOfAnsiString(int row, int column, OutputIterator out) const;

    // The libpq result, for the few callers inside the package that need it.
    PGresult* Handle() const { return m_Result.get(); }

private:
    // The cell's bytes as libpq holds them; "" for NULL and outside the result.
    const char* Raw(int row, int column) const;

    PgResultHandle m_Result;
};

#undef ZELTOPOSTGRES_GETTER_SHAPES

template <class OutputIterator>
void PgResult::GetAsArrayOfAnsiString(int row, int column, OutputIterator out) const {
    const AnsiString text = GetAsAnsiString(row, column);
    if (text.IsEmpty() || text[1] != '{') return;
    AnsiString current;
    bool seen = false;
    // The string's own index check ends a text that lacks its closing brace.
    for (int i = 2;; ++i) {
        const char c = text[i];
        if (c == '}') {
            if (seen) *out++ = current;
            return;
        }
        if (c == ',') {
            *out++ = current;
            current = AnsiString();
        } else if (c == '"') {
            seen = true;
            for (++i;; ++i) {
                char q = text[i];
                if (q == '"') break;
                if (q == '\\') {
                    q = text[++i];
                    if (q == 't')
                        q = '\t';
                    else if (q == 'n')
                        q = '\n';
                    else if (q == 'r')
                        q = '\r';
                }
                current += q;
            }
        } else {
            current += c;
            seen = true;
        }
    }
}

}  // namespace ZeltoPostgres
