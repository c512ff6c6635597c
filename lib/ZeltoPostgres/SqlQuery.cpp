#include "ZeltoPostgres/SqlQuery.h"

#include "rtl/Exception.h"

namespace ZeltoPostgres {
namespace {

std::string Join(const std::vector<AnsiString>& items, const char* separator) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += separator;
        out += items[i].str();
    }
    return out;
}

}  // namespace

SqlTable::SqlTable(const AnsiString& name, const AnsiString& alias) : m_Name(name), m_Alias(alias) {}

SqlTablePtr SqlTable::Create(const AnsiString& name, const AnsiString& alias) {
    return SqlTablePtr(new SqlTable(name, alias));
}

std::string SqlTable::toQuery() const {
    return m_Alias.IsEmpty() ? m_Name.str() : m_Name.str() + " " + m_Alias.str();
}

SqlJoin::SqlJoin(Type type) : m_Type(type) {}

SqlJoin::SqlJoin(Type type, const SqlFromItemPtr& lhs, const SqlFromItemPtr& rhs, const AnsiString& cond)
    : m_Lhs(lhs), m_Type(type), m_Rhs(rhs), m_Cond(cond) {}

std::string SqlJoin::toQuery() const {
    const char* word = " JOIN ";
    switch (m_Type) {
        case LeftJoin:
            word = " LEFT JOIN ";
            break;
        case RightJoin:
            word = " RIGHT JOIN ";
            break;
        case FullJoin:
            word = " FULL JOIN ";
            break;
        default:
            break;
    }
    return (m_Lhs ? m_Lhs->toQuery() : std::string()) + word + (m_Rhs ? m_Rhs->toQuery() : std::string()) +
           " ON (" + m_Cond.str() + ") ";
}

std::string SqlUpdateList::toQuery() const {
    std::string out = "SET ";
    for (size_t i = 0; i < m_Items.size(); ++i) {
        if (i) out += ",";
        out += m_Items[i].column.str() + "=$" + std::to_string(m_Items[i].number);
    }
    return out;
}

void SqlSelectQuery::AddField(const AnsiString& name, const AnsiString& alias) {
    m_Fields.push_back(alias.IsEmpty() ? name : name + " " + alias);
}

void SqlSelectQuery::AddFields(const std::vector<AnsiString>& names) {
    m_Fields.insert(m_Fields.end(), names.begin(), names.end());
}

void SqlSelectQuery::SetFrom(const AnsiString& table, const AnsiString& alias) {
    m_From = SqlTable::Create(table, alias);
}

void SqlSelectQuery::CheckWhereFree() const {
    if (m_WhereExpr) throw Exception("Er is al een where SqlExpression gezet");
    if (!m_WhereText.IsEmpty()) throw Exception("Er is al een where tekst gezet");
}

void SqlSelectQuery::SetWhere(const AnsiString& where) {
    CheckWhereFree();
    m_WhereText = where;
}

void SqlSelectQuery::SetWhere(const SqlExpressionPtr& where) {
    CheckWhereFree();
    m_WhereExpr = where;
}

std::string SqlSelectQuery::Query() const {
    std::string q = "SELECT ";
    if (m_Distinct) q += "DISTINCT ";
    q += m_Fields.empty() ? std::string("*") : Join(m_Fields, ",");
    if (m_From) q += "\nFROM " + m_From->toQuery();
    if (m_WhereExpr) {
        q += "\nWHERE " + m_WhereExpr->toQuery();
    } else if (!m_WhereText.IsEmpty()) {
        q += "\nWHERE " + m_WhereText.str();
    }
    if (!m_OrderBy.empty()) q += "\nORDER BY " + Join(m_OrderBy, ",");
    if (m_Offset >= 0) q += "\nOFFSET " + std::to_string(m_Offset);
    if (m_Limit >= 0) q += "\nLIMIT " + std::to_string(m_Limit);
    return q + ";";
}

void SqlUpdateQuery::SetWhere(const AnsiString& where) {
    m_WhereSet = true;
    m_WhereText = where;
}

void SqlUpdateQuery::Validate() const {
    if (!m_WhereSet || m_WhereText.Trim().IsEmpty())
        throw Exception("Where conditie voor update niet gezet.");
    if (!m_UpdateList) throw Exception("Update lijst voor update niet gezet.");
}

std::string SqlUpdateQuery::Query() const {
    Validate();
    return "UPDATE " + (m_Table ? m_Table->toQuery() : std::string()) + "\n" + m_UpdateList->toQuery() +
           "\nWHERE " + m_WhereText.str() + ";";
}

void SqlInsertQuery::AddColumns(const std::vector<AnsiString>& columns) {
    m_Columns.insert(m_Columns.end(), columns.begin(), columns.end());
}

std::string SqlInsertQuery::Query() const {
    if (m_Columns.empty()) throw Exception("Er zijn nog geen kolommen opgegeven.");
    std::string q = "INSERT INTO " + (m_Table ? m_Table->toQuery() : std::string()) + " (" +
                    Join(m_Columns, ",") + ") VALUES ($1";
    for (size_t i = 2; i <= m_Columns.size(); ++i) q += ",$" + std::to_string(i);
    return q + ");";
}

}  // namespace ZeltoPostgres
