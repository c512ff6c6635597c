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

SqlTable::SqlTable(const AnsiString& name, const AnsiString& alias) : name_(name), alias_(alias) {}

SqlTablePtr SqlTable::Create(const AnsiString& name, const AnsiString& alias) {
    return SqlTablePtr(new SqlTable(name, alias));
}

std::string SqlTable::toQuery() const {
    return alias_.IsEmpty() ? name_.str() : name_.str() + " " + alias_.str();
}

SqlJoin::SqlJoin(Type type) : type_(type) {}

SqlJoin::SqlJoin(Type type, const SqlFromItemPtr& lhs, const SqlFromItemPtr& rhs, const AnsiString& cond)
    : lhs_(lhs), type_(type), rhs_(rhs), cond_(cond) {}

std::string SqlJoin::toQuery() const {
    const char* word = " JOIN ";
    switch (type_) {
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
    return (lhs_ ? lhs_->toQuery() : std::string()) + word + (rhs_ ? rhs_->toQuery() : std::string()) +
           " ON (" + cond_.str() + ") ";
}

std::string SqlUpdateList::toQuery() const {
    std::string out = "SET ";
    for (size_t i = 0; i < items_.size(); ++i) {
        if (i) out += ",";
        out += items_[i].column.str() + "=$" + std::to_string(items_[i].number);
    }
    return out;
}

void SqlSelectQuery::AddField(const AnsiString& name, const AnsiString& alias) {
    fields_.push_back(alias.IsEmpty() ? name : name + " " + alias);
}

void SqlSelectQuery::AddFields(const std::vector<AnsiString>& names) {
    fields_.insert(fields_.end(), names.begin(), names.end());
}

void SqlSelectQuery::SetFrom(const AnsiString& table, const AnsiString& alias) {
    from_ = SqlTable::Create(table, alias);
}

void SqlSelectQuery::CheckWhereFree() const {
    if (whereExpr_) throw Exception("Er is al een where SqlExpression gezet");
    if (!whereText_.IsEmpty()) throw Exception("Er is al een where tekst gezet");
}

void SqlSelectQuery::SetWhere(const AnsiString& where) {
    CheckWhereFree();
    whereText_ = where;
}

void SqlSelectQuery::SetWhere(const SqlExpressionPtr& where) {
    CheckWhereFree();
    whereExpr_ = where;
}

std::string SqlSelectQuery::Query() const {
    std::string q = "SELECT ";
    if (distinct_) q += "DISTINCT ";
    q += fields_.empty() ? std::string("*") : Join(fields_, ",");
    if (from_) q += "\nFROM " + from_->toQuery();
    if (whereExpr_) {
        q += "\nWHERE " + whereExpr_->toQuery();
    } else if (!whereText_.IsEmpty()) {
        q += "\nWHERE " + whereText_.str();
    }
    if (!orderBy_.empty()) q += "\nORDER BY " + Join(orderBy_, ",");
    if (offset_ >= 0) q += "\nOFFSET " + std::to_string(offset_);
    if (limit_ >= 0) q += "\nLIMIT " + std::to_string(limit_);
    return q + ";";
}

void SqlUpdateQuery::SetWhere(const AnsiString& where) {
    whereSet_ = true;
    whereText_ = where;
}

void SqlUpdateQuery::Validate() const {
    if (!whereSet_ || whereText_.Trim().IsEmpty()) throw Exception("Where conditie voor update niet gezet.");
    if (!updateList_) throw Exception("Update lijst voor update niet gezet.");
}

std::string SqlUpdateQuery::Query() const {
    Validate();
    return "UPDATE " + (table_ ? table_->toQuery() : std::string()) + "\n" + updateList_->toQuery() +
           "\nWHERE " + whereText_.str() + ";";
}

void SqlInsertQuery::AddColumns(const std::vector<AnsiString>& columns) {
    columns_.insert(columns_.end(), columns.begin(), columns.end());
}

std::string SqlInsertQuery::Query() const {
    if (columns_.empty()) throw Exception("Er zijn nog geen kolommen opgegeven.");
    std::string q = "INSERT INTO " + (table_ ? table_->toQuery() : std::string()) + " (" +
                    Join(columns_, ",") + ") VALUES ($1";
    for (size_t i = 2; i <= columns_.size(); ++i) q += ",$" + std::to_string(i);
    return q + ");";
}

}  // namespace ZeltoPostgres
