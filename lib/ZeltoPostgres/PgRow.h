#pragma once
// One row of a shared query result: a row number with a share of the result,
// which it keeps alive. Every getter is the result's getter of the same name
// with this row filled in.
#include <boost/shared_ptr.hpp>

#include "ZeltoPostgres/PgResult.h"

namespace ZeltoPostgres {

#define ZELTOPOSTGRES_ROW_SHAPES(T, Name, DefaultArg)               \
    T Name(int column) const {                                      \
        return m_Result->Name(m_Row, column);                       \
    }                                                               \
    T Name(const AnsiString& name) const {                          \
        return m_Result->Name(m_Row, name);                         \
    }                                                               \
    T Name(int column, DefaultArg defaultValue) const {             \
        return m_Result->Name(m_Row, column, defaultValue);         \
    }                                                               \
    T Name(const AnsiString& name, DefaultArg defaultValue) const { \
        return m_Result->Name(m_Row, name, defaultValue);           \
    }                                                               \
    boost::optional<T> Name##N(int column) const {                  \
        return m_Result->Name##N(m_Row, column);                    \
    }                                                               \
    boost::optional<T> Name##N(const AnsiString& name) const {      \
        return m_Result->Name##N(m_Row, name);                      \
    }

#define ZELTOPOSTGRES_ROW_PLAIN(T, Name, NameType) \
    T Name(int column) const {                     \
        return m_Result->Name(m_Row, column);      \
    }                                              \
    T Name(NameType name) const {                  \
        return m_Result->Name(m_Row, name);        \
    }

class PgRow {
public:
    PgRow(int row, const boost::shared_ptr<PgResult> result) : m_Row(row), m_Result(result) {}

    // Moves to the next row when there is one; false at the last row.
    bool NextRow() {
        if (m_Row + 1 >= m_Result->GetRowCount()) return false;
        ++m_Row;
        return true;
    }
    // Moves to the previous row; false at row 0.
    bool PrevRow() {
        if (m_Row < 1) return false;
        --m_Row;
        return true;
    }

    int GetFieldCount() const { return m_Result->GetFieldCount(); }
    AnsiString GetFieldName(int column) const { return m_Result->GetFieldName(column); }
    int GetFieldNumber(const AnsiString& name) const { return m_Result->GetFieldNumber(name); }
    bool GetIsNull(int column) const { return m_Result->GetIsNull(m_Row, column); }
    bool GetIsNull(const AnsiString& name) const { return m_Result->GetIsNull(m_Row, name); }
    AnsiString GetValue(int column) const { return m_Result->GetValue(m_Row, column); }
    AnsiString GetValue(const AnsiString& name) const { return m_Result->GetValue(m_Row, name); }

    ZELTOPOSTGRES_ROW_SHAPES(int, GetAsInt, int)
    ZELTOPOSTGRES_ROW_SHAPES(long, GetAsLong, long)
    ZELTOPOSTGRES_ROW_SHAPES(int64_t, GetAsInt64, int64_t)
    ZELTOPOSTGRES_ROW_SHAPES(double, GetAsDouble, double)
    ZELTOPOSTGRES_ROW_SHAPES(BigDecimal, GetAsBigDecimal, const BigDecimal&)
    ZELTOPOSTGRES_ROW_SHAPES(bool, GetAsBool, bool)
    ZELTOPOSTGRES_ROW_SHAPES(TDateTime, GetAsDate, TDateTime)
    ZELTOPOSTGRES_ROW_SHAPES(TDateTime, GetAsDateTime, TDateTime)
    ZELTOPOSTGRES_ROW_SHAPES(TDateTime, GetAsTime, TDateTime)

    ZELTOPOSTGRES_ROW_PLAIN(boost::logic::tribool, GetAsTriBool, const AnsiString&)
    ZELTOPOSTGRES_ROW_PLAIN(ZeltoUtility::Uuid, GetAsUuid, const AnsiString&)
    ZELTOPOSTGRES_ROW_PLAIN(std::string, GetAsString, const char*)
    ZELTOPOSTGRES_ROW_PLAIN(AnsiString, GetAsAnsiString, const AnsiString&)
    ZELTOPOSTGRES_ROW_PLAIN(WideString, GetAsWideString, const char*)
    ZELTOPOSTGRES_ROW_PLAIN(std::string, GetAsUTF8String, const char*)
    ZELTOPOSTGRES_ROW_PLAIN(std::vector<AnsiString>, GetAsStringLst, const AnsiString&)
    ZELTOPOSTGRES_ROW_PLAIN(std::set<int>, GetAsIntSet, const AnsiString&)
    ZELTOPOSTGRES_ROW_PLAIN(std::vector<int>, GetAsIntVector, const AnsiString&)
    ZELTOPOSTGRES_ROW_PLAIN(boost::optional<AnsiString>, GetAsAnsiStringN, const AnsiString&)
    ZELTOPOSTGRES_ROW_PLAIN(boost::optional<WideString>, GetAsWideStringN, const char*)
    ZELTOPOSTGRES_ROW_PLAIN(boost::optional<std::string>, GetAsUTF8StringN, const char*)

    std::string GetAsUTF8String(int column, std::string defaultValue) const {
        return m_Result->GetAsUTF8String(m_Row, column, std::move(defaultValue));
    }
    std::string GetAsUTF8String(const char* name, std::string defaultValue) const {
        return m_Result->GetAsUTF8String(m_Row, name, std::move(defaultValue));
    }

private:
    int m_Row;
    boost::shared_ptr<PgResult> m_Result;
};

#undef ZELTOPOSTGRES_ROW_SHAPES
#undef ZELTOPOSTGRES_ROW_PLAIN

}  // namespace ZeltoPostgres
