#pragma once
// Builders for the text of SELECT, UPDATE and INSERT statements. Names and
// conditions go in verbatim; values only as positional parameters.
#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

#include "ZeltoPostgres/SqlExpression.h"
#include "rtl/AnsiString.h"

namespace ZeltoPostgres {

class SqlFromExpression {
public:
    virtual ~SqlFromExpression() = default;
    virtual std::string toQuery() const = 0;
};

class SqlFromItem : public SqlFromExpression {};

class SqlTable;
using SqlFromExpressionPtr = boost::shared_ptr<SqlFromExpression>;
using SqlFromItemPtr = boost::shared_ptr<SqlFromItem>;
using SqlTablePtr = boost::shared_ptr<SqlTable>;

class SqlTable : public SqlFromItem {
public:
    SqlTable(const AnsiString& name, const AnsiString& alias);
    static SqlTablePtr Create(const AnsiString& name, const AnsiString& alias);
    std::string toQuery() const override;

private:
    AnsiString m_Name, m_Alias;
};

class SqlJoin : public SqlFromItem {
public:
    // Fixed width: a number outside 0..3 is still a value (it renders a plain JOIN).
    enum Type : int { Join = 0, LeftJoin = 1, RightJoin = 2, FullJoin = 3 };
    explicit SqlJoin(Type type);
    explicit SqlJoin(int type) : SqlJoin(Type(type)) {}
    SqlJoin(Type type, const SqlFromItemPtr& lhs, const SqlFromItemPtr& rhs, const AnsiString& cond);
    SqlJoin(int type, const SqlFromItemPtr& lhs, const SqlFromItemPtr& rhs, const AnsiString& cond)
        : SqlJoin(Type(type), lhs, rhs, cond) {}
    void setLhs(const SqlFromItemPtr& lhs) { m_Lhs = lhs; }
    void setRhs(const SqlFromItemPtr& rhs) { m_Rhs = rhs; }
    void setCond(const AnsiString& cond) { m_Cond = cond; }
    std::string toQuery() const override;

private:
    SqlFromItemPtr m_Lhs;
    Type m_Type;
    SqlFromItemPtr m_Rhs;
    AnsiString m_Cond;
};

class SqlUpdateList {
public:
    struct t_Item {
        AnsiString column;
        int number;
    };
    virtual ~SqlUpdateList() = default;
    void AddParam(const AnsiString& column, int number) { m_Items.push_back({column, number}); }
    virtual std::string toQuery() const;

private:
    std::vector<t_Item> m_Items;
};
using SqlUpdateListPtr = boost::shared_ptr<SqlUpdateList>;

class SqlSelectQuery {
public:
    void SetDistinct(bool distinct) { m_Distinct = distinct; }
    void AddField(const AnsiString& name, const AnsiString& alias);
    void AddFields(const std::vector<AnsiString>& names);
    void SetFrom(const AnsiString& table, const AnsiString& alias);
    void SetFrom(const SqlFromExpressionPtr& from) { m_From = from; }
    void SetWhere(const AnsiString& where);
    void SetWhere(const SqlExpressionPtr& where);
    void AddOrderBy(const AnsiString& item) { m_OrderBy.push_back(item); }
    void SetLimit(int limit) { m_Limit = limit; }
    void SetOffset(int offset) { m_Offset = offset; }
    std::string Query() const;

private:
    void CheckWhereFree() const;

    bool m_Distinct = false;
    std::vector<AnsiString> m_Fields;
    SqlFromExpressionPtr m_From;
    AnsiString m_WhereText;
    SqlExpressionPtr m_WhereExpr;
    std::vector<AnsiString> m_OrderBy;
    int m_Limit = -1;
    int m_Offset = -1;
};

class SqlUpdateQuery {
public:
    void SetTable(const SqlTablePtr& table) { m_Table = table; }
    void SetUpdateList(const SqlUpdateListPtr& list) { m_UpdateList = list; }
    // Kept for callers; an UPDATE renders no FROM.
    void SetFrom(const SqlFromExpressionPtr& from) { m_From = from; }
    void SetWhere(const AnsiString& where);
    // Throws unless the statement may be rendered. An empty WHERE is refused:
    // it would update every row of the table.
    void Validate() const;
    std::string Query() const;

private:
    SqlTablePtr m_Table;
    SqlUpdateListPtr m_UpdateList;
    SqlFromExpressionPtr m_From;
    bool m_WhereSet = false;
    AnsiString m_WhereText;
};

class SqlInsertQuery {
public:
    void SetTable(const SqlTablePtr& table) { m_Table = table; }
    void AddColumn(const AnsiString& column) { m_Columns.push_back(column); }
    void AddColumns(const std::vector<AnsiString>& columns);
    std::string Query() const;

private:
    SqlTablePtr m_Table;
    std::vector<AnsiString> m_Columns;
};

}  // namespace ZeltoPostgres
