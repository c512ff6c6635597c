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

SqlColumn::SqlColumn(const AnsiString& name) : m_Name(name) {}
SqlColumn::SqlColumn(const AnsiString& name, const AnsiString& alias) : m_Name(name), m_Alias(alias) {}
SqlColumn::SqlColumn(const AnsiString& table, const AnsiString& name, const AnsiString& alias)
    : m_Table(table), m_Name(name), m_Alias(alias) {}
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
    if (!m_Table.IsEmpty()) out += m_Table.str() + ".";
    out += m_Name.str();
    if (!m_Alias.IsEmpty()) out += " AS " + m_Alias.str();
    return out;
}

SqlConst::SqlConst(const char* text) : m_Text(text ? text : "") {}
SqlConst::SqlConst(const std::string& text) : m_Text(text) {}
SqlConst::SqlConst(const AnsiString& text) : m_Text(text.str()) {}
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
    return m_Text;
}

SqlParam::SqlParam(int number) : m_Number(number) {}
SqlParamPtr SqlParam::Create(int number) {
    return SqlParamPtr(new SqlParam(number));
}
std::string SqlParam::toQuery() const {
    return "$" + std::to_string(m_Number) + " ";
}

SqlOrExpression::SqlOrExpression(const SqlExpressionPtr& a, const SqlExpressionPtr& b) {
    AddIfSet(m_List, a);
    AddIfSet(m_List, b);
}

std::string SqlOrExpression::toQuery() const {
    return m_List.empty() ? std::string() : "(" + JoinList(m_List, "OR") + ")";
}

SqlAndExpression::SqlAndExpression(const SqlExpressionPtr& a, const SqlExpressionPtr& b) {
    AddIfSet(m_List, a);
    AddIfSet(m_List, b);
}

std::string SqlAndExpression::toQuery() const {
    return m_List.empty() ? std::string() : "(" + JoinList(m_List, "AND") + ")";
}

SqlLikeExpression::SqlLikeExpression(const SqlExpressionPtr& lhs, const SqlExpressionPtr& rhs,
                                     e_Case caseMode, e_Not negation)
    : m_Lhs(lhs), m_Rhs(rhs), m_Case(caseMode), m_Not(negation) {}

std::string SqlLikeExpression::toQuery() const {
    std::string out = "(" + Render(m_Lhs);
    if (m_Not == NotLike) out += " NOT";
    out += m_Case == CaseSensitive ? " LIKE " : " ILIKE ";
    return out + Render(m_Rhs) + ")";
}

SqlCoalesceFunc::SqlCoalesceFunc(const std::vector<SqlExpressionPtr>& list) : m_List(list) {}
SqlCoalesceFunc::SqlCoalesceFunc(const SqlExpressionPtr& a, const SqlExpressionPtr& b) : m_List{a, b} {}
SqlCoalesceFuncPtr SqlCoalesceFunc::Create(const std::vector<SqlExpressionPtr>& list) {
    return SqlCoalesceFuncPtr(new SqlCoalesceFunc(list));
}

std::string SqlCoalesceFunc::toQuery() const {
    return m_List.empty() ? std::string() : "COALESCE(" + JoinList(m_List, ",") + ")";
}

SqlInExpr::SqlInExpr(const SqlExpressionPtr& tested, e_InMode mode, const std::vector<SqlExpressionPtr>& list)
    : m_Tested(tested), m_Mode(mode), m_List(list) {}

std::string SqlInExpr::toQuery() const {
    return "(" + Render(m_Tested) + (m_Mode == In ? " IN" : " NOT IN") + " (" + JoinList(m_List, ",") + "))";
}

SqlOperatorBase::SqlOperatorBase(const SqlExpressionPtr& lhs, const SqlExpressionPtr& rhs)
    : m_Lhs(lhs), m_Rhs(rhs) {}

std::string SqlOperatorBase::toQuery() const {
    return "(" + Render(m_Lhs) + " " + getOperator() + " " + Render(m_Rhs) + ")";
}

SqlNullTest::SqlNullTest(const SqlExpressionPtr& tested, e_NullCond cond) : m_Tested(tested), m_Cond(cond) {}
SqlNullTestPtr SqlNullTest::Create(const SqlExpressionPtr& tested, e_NullCond cond) {
    return SqlNullTestPtr(new SqlNullTest(tested, cond));
}

std::string SqlNullTest::toQuery() const {
    return "(" + Render(m_Tested) + (m_Cond == IsNull ? " IS NULL)" : " IS NOT NULL)");
}

}  // namespace ZeltoPostgres
