#include "ZeltoPostgres/SqlExpression.h"

namespace ZeltoPostgres {
namespace {

// An empty pointer renders as nothing rather than crashing.
std::string Render(const SqlExpressionPtr& e) {
    return e ? e->toQuery() : std::string();
}

std::string JoinList(const std::vector<SqlExpressionPtr>& list, const char* separator) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) {
            out += ' ';
            out += separator;
            out += ' ';
        }
        out += Render(list[i]);
    }
    return out;
}

void AddIfSet(std::vector<SqlExpressionPtr>& list, const SqlExpressionPtr& e) {
    if (e) list.push_back(e);
}

}  // namespace

SqlColumn::SqlColumn(const AnsiString& name) : name_(name) {}
SqlColumn::SqlColumn(const AnsiString& name, const AnsiString& alias) : name_(name), alias_(alias) {}
SqlColumn::SqlColumn(const AnsiString& table, const AnsiString& name, const AnsiString& alias)
    : table_(table), name_(name), alias_(alias) {}
SqlColumnPtr SqlColumn::Create(const AnsiString& name) {
    return SqlColumnPtr(new SqlColumn(name));
}
SqlColumnPtr SqlColumn::Create(const AnsiString& name, const AnsiString& alias) {
    return SqlColumnPtr(new SqlColumn(name, alias));
}
SqlColumnPtr SqlColumn::Create(const AnsiString& table, const AnsiString& name, const AnsiString& alias) {
    return SqlColumnPtr(new SqlColumn(table, name, alias));
}

std::string SqlColumn::toQuery() const {
    std::string out;
    if (!table_.IsEmpty()) out += table_.str() + ".";
    out += name_.str();
    if (!alias_.IsEmpty()) out += " AS " + alias_.str();
    return out;
}

SqlConst::SqlConst(const char* text) : text_(text ? text : "") {}
SqlConst::SqlConst(const std::string& text) : text_(text) {}
SqlConst::SqlConst(const AnsiString& text) : text_(text.str()) {}
SqlConstPtr SqlConst::Create(const char* text) {
    return SqlConstPtr(new SqlConst(text));
}
SqlConstPtr SqlConst::Create(const std::string& text) {
    return SqlConstPtr(new SqlConst(text));
}
SqlConstPtr SqlConst::Create(const AnsiString& text) {
    return SqlConstPtr(new SqlConst(text));
}
std::string SqlConst::toQuery() const {
    return text_;
}

SqlParam::SqlParam(int number) : number_(number) {}
SqlParamPtr SqlParam::Create(int number) {
    return SqlParamPtr(new SqlParam(number));
}
std::string SqlParam::toQuery() const {
    return "$" + std::to_string(number_) + " ";
}

SqlOrExpression::SqlOrExpression(const SqlExpressionPtr& a, const SqlExpressionPtr& b) {
    AddIfSet(list_, a);
    AddIfSet(list_, b);
}

std::string SqlOrExpression::toQuery() const {
    return list_.empty() ? std::string() : "(" + JoinList(list_, "OR") + ")";
}

SqlAndExpression::SqlAndExpression(const SqlExpressionPtr& a, const SqlExpressionPtr& b) {
    AddIfSet(list_, a);
    AddIfSet(list_, b);
}

std::string SqlAndExpression::toQuery() const {
    return list_.empty() ? std::string() : "(" + JoinList(list_, "AND") + ")";
}

SqlLikeExpression::SqlLikeExpression(const SqlExpressionPtr& lhs, const SqlExpressionPtr& rhs,
                                     e_Case caseMode, e_Not negation)
    : lhs_(lhs), rhs_(rhs), case_(caseMode), not_(negation) {}

std::string SqlLikeExpression::toQuery() const {
    std::string out = "(" + Render(lhs_);
    if (not_ == NotLike) out += " NOT";
    out += case_ == CaseSensitive ? " LIKE " : " ILIKE ";
    return out + Render(rhs_) + ")";
}

SqlCoalesceFunc::SqlCoalesceFunc(const std::vector<SqlExpressionPtr>& list) : list_(list) {}
SqlCoalesceFunc::SqlCoalesceFunc(const SqlExpressionPtr& a, const SqlExpressionPtr& b) : list_{a, b} {}
SqlCoalesceFuncPtr SqlCoalesceFunc::Create(const std::vector<SqlExpressionPtr>& list) {
    return SqlCoalesceFuncPtr(new SqlCoalesceFunc(list));
}

std::string SqlCoalesceFunc::toQuery() const {
    return list_.empty() ? std::string() : "COALESCE(" + JoinList(list_, ",") + ")";
}

SqlInExpr::SqlInExpr(const SqlExpressionPtr& tested, e_InMode mode, const std::vector<SqlExpressionPtr>& list)
    : tested_(tested), mode_(mode), list_(list) {}

std::string SqlInExpr::toQuery() const {
    return "(" + Render(tested_) + (mode_ == In ? " IN" : " NOT IN") + " (" + JoinList(list_, ",") + "))";
}

SqlOperatorBase::SqlOperatorBase(const SqlExpressionPtr& lhs, const SqlExpressionPtr& rhs)
    : lhs_(lhs), rhs_(rhs) {}

std::string SqlOperatorBase::toQuery() const {
    return "(" + Render(lhs_) + " " + getOperator() + " " + Render(rhs_) + ")";
}

SqlNullTest::SqlNullTest(const SqlExpressionPtr& tested, e_NullCond cond) : tested_(tested), cond_(cond) {}
SqlNullTestPtr SqlNullTest::Create(const SqlExpressionPtr& tested, e_NullCond cond) {
    return SqlNullTestPtr(new SqlNullTest(tested, cond));
}

std::string SqlNullTest::toQuery() const {
    return "(" + Render(tested_) + (cond_ == IsNull ? " IS NULL)" : " IS NOT NULL)");
}

}  // namespace ZeltoPostgres
