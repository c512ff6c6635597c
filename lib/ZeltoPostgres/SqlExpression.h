#pragma once
// A tree of SQL condition and value expressions that renders text only. Values
// never enter the text: they travel as positional parameters ($1, $2 ...).
#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

#include "rtl/AnsiString.h"

namespace ZeltoPostgres {

class SqlExpression;
using SqlExpressionPtr = boost::shared_ptr<SqlExpression>;

class SqlExpression {
public:
    virtual ~SqlExpression() = default;
    virtual std::string toQuery() const = 0;
};

class SqlColumn;
class SqlConst;
class SqlParam;
class SqlCoalesceFunc;
class SqlNullTest;
using SqlColumnPtr = boost::shared_ptr<SqlColumn>;
using SqlConstPtr = boost::shared_ptr<SqlConst>;
using SqlParamPtr = boost::shared_ptr<SqlParam>;
using SqlCoalesceFuncPtr = boost::shared_ptr<SqlCoalesceFunc>;
using SqlNullTestPtr = boost::shared_ptr<SqlNullTest>;

class SqlColumn : public SqlExpression {
public:
    explicit SqlColumn(const AnsiString& name);
    SqlColumn(const AnsiString& name, const AnsiString& alias);
    SqlColumn(const AnsiString& table, const AnsiString& name, const AnsiString& alias);
    static SqlColumnPtr Create(const AnsiString& name);
    static SqlColumnPtr Create(const AnsiString& name, const AnsiString& alias);
    static SqlColumnPtr Create(const AnsiString& table, const AnsiString& name, const AnsiString& alias);
    std::string toQuery() const override;

private:
    AnsiString m_Table, m_Name, m_Alias;
};

// Verbatim SQL text: never a value that came from outside the program.
class SqlConst : public SqlExpression {
public:
    explicit SqlConst(const char* text);
    explicit SqlConst(const std::string& text);
    explicit SqlConst(const AnsiString& text);
    static SqlConstPtr Create(const char* text);
    static SqlConstPtr Create(const std::string& text);
    static SqlConstPtr Create(const AnsiString& text);
    std::string toQuery() const override;

private:
    std::string m_Text;
};

class SqlParam : public SqlExpression {
public:
    explicit SqlParam(int number);
    static SqlParamPtr Create(int number);
    std::string toQuery() const override;

private:
    int m_Number;
};

class SqlOrExpression : public SqlExpression {
public:
    SqlOrExpression(const SqlExpressionPtr& a, const SqlExpressionPtr& b);
    void AddExpr(const SqlExpressionPtr& e) { m_List.push_back(e); }
    std::string toQuery() const override;

private:
    std::vector<SqlExpressionPtr> m_List;
};

class SqlAndExpression : public SqlExpression {
public:
    SqlAndExpression(const SqlExpressionPtr& a, const SqlExpressionPtr& b);
    void AddExpr(const SqlExpressionPtr& e) { m_List.push_back(e); }
    std::string toQuery() const override;

private:
    std::vector<SqlExpressionPtr> m_List;
};

class SqlLikeExpression : public SqlExpression {
public:
    // Fixed width: any number is a valid mode (1 LIKE, else ILIKE; 1 NOT, else none).
    enum e_Case : int { CaseInsensitive = 0, CaseSensitive = 1 };
    enum e_Not : int { Like = 0, NotLike = 1 };
    SqlLikeExpression(const SqlExpressionPtr& lhs, const SqlExpressionPtr& rhs, e_Case caseMode,
                      e_Not negation);
    SqlLikeExpression(const SqlExpressionPtr& lhs, const SqlExpressionPtr& rhs, int caseMode, int negation)
        : SqlLikeExpression(lhs, rhs, e_Case(caseMode), e_Not(negation)) {}
    std::string toQuery() const override;

private:
    SqlExpressionPtr m_Lhs, m_Rhs;
    e_Case m_Case;
    e_Not m_Not;
};

class SqlCoalesceFunc : public SqlExpression {
public:
    explicit SqlCoalesceFunc(const std::vector<SqlExpressionPtr>& list);
    SqlCoalesceFunc(const SqlExpressionPtr& a, const SqlExpressionPtr& b);
    static SqlCoalesceFuncPtr Create(const std::vector<SqlExpressionPtr>& list);
    void AddExpr(const SqlExpressionPtr& e) { m_List.push_back(e); }
    std::string toQuery() const override;

private:
    std::vector<SqlExpressionPtr> m_List;
};

class SqlInExpr : public SqlExpression {
public:
    enum e_InMode : int { In = 0, NotIn = 1 };  // any value but 0 is NOT IN
    SqlInExpr(const SqlExpressionPtr& tested, e_InMode mode, const std::vector<SqlExpressionPtr>& list);
    SqlInExpr(const SqlExpressionPtr& tested, int mode, const std::vector<SqlExpressionPtr>& list)
        : SqlInExpr(tested, e_InMode(mode), list) {}
    void AddExpr(const SqlExpressionPtr& e) { m_List.push_back(e); }
    std::string toQuery() const override;

private:
    SqlExpressionPtr m_Tested;
    e_InMode m_Mode;
    std::vector<SqlExpressionPtr> m_List;
};

class SqlOperatorBase : public SqlExpression {
public:
    SqlOperatorBase(const SqlExpressionPtr& lhs, const SqlExpressionPtr& rhs);
    std::string toQuery() const override;
    virtual std::string getOperator() const = 0;

private:
    SqlExpressionPtr m_Lhs, m_Rhs;
};

#define ZP_SQL_COMPARISON(Name, Op)                                                         \
    class Name;                                                                             \
    using Name##Ptr = boost::shared_ptr<Name>;                                              \
    class Name : public SqlOperatorBase {                                                   \
    public:                                                                                 \
        using SqlOperatorBase::SqlOperatorBase;                                             \
        static Name##Ptr Create(const SqlExpressionPtr& lhs, const SqlExpressionPtr& rhs) { \
            return Name##Ptr(new Name(lhs, rhs));                                           \
        }                                                                                   \
        std::string getOperator() const override { return Op; }                             \
    }

ZP_SQL_COMPARISON(SqlCompLT, "<");
ZP_SQL_COMPARISON(SqlCompGT, ">");
ZP_SQL_COMPARISON(SqlCompLE, "<=");
ZP_SQL_COMPARISON(SqlCompGE, ">=");
ZP_SQL_COMPARISON(SqlCompEQ, "=");
ZP_SQL_COMPARISON(SqlCompNE, "<>");
#undef ZP_SQL_COMPARISON

class SqlNullTest : public SqlExpression {
public:
    enum e_NullCond : int { IsNull = 0, IsNotNull = 1 };  // any value but 0 is IS NOT NULL
    SqlNullTest(const SqlExpressionPtr& tested, e_NullCond cond);
    SqlNullTest(const SqlExpressionPtr& tested, int cond) : SqlNullTest(tested, e_NullCond(cond)) {}
    static SqlNullTestPtr Create(const SqlExpressionPtr& tested, e_NullCond cond);
    static SqlNullTestPtr Create(const SqlExpressionPtr& tested, int cond) {
        return Create(tested, e_NullCond(cond));
    }
    std::string toQuery() const override;

private:
    SqlExpressionPtr m_Tested;
    e_NullCond m_Cond;
};

}  // namespace ZeltoPostgres
