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
    AnsiString name_, alias_;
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
    void setLhs(const SqlFromItemPtr& lhs) { lhs_ = lhs; }
    void setRhs(const SqlFromItemPtr& rhs) { rhs_ = rhs; }
    void setCond(const AnsiString& cond) { cond_ = cond; }
    std::string toQuery() const override;

private:
    SqlFromItemPtr lhs_;
    Type type_;
    SqlFromItemPtr rhs_;
    AnsiString cond_;
};

class SqlUpdateList {
public:
    struct t_Item {
        AnsiString column;
        int number;
    };
    virtual ~SqlUpdateList() = default;
    void AddParam(const AnsiString& column, int number) { items_.push_back({column, number}); }
    virtual std::string toQuery() const;

private:
    std::vector<t_Item> items_;
};
using SqlUpdateListPtr = boost::shared_ptr<SqlUpdateList>;

class SqlSelectQuery {
public:
    void SetDistinct(bool distinct) { distinct_ = distinct; }
    void AddField(const AnsiString& name, const AnsiString& alias);
    void AddFields(const std::vector<AnsiString>& names);
    void SetFrom(const AnsiString& table, const AnsiString& alias);
    void SetFrom(const SqlFromExpressionPtr& from) { from_ = from; }
    void SetWhere(const AnsiString& where);
    void SetWhere(const SqlExpressionPtr& where);
    void AddOrderBy(const AnsiString& item) { orderBy_.push_back(item); }
    void SetLimit(int limit) { limit_ = limit; }
    void SetOffset(int offset) { offset_ = offset; }
    std::string Query() const;

private:
    void CheckWhereFree() const;

    bool distinct_ = false;
    std::vector<AnsiString> fields_;
    SqlFromExpressionPtr from_;
    AnsiString whereText_;
    SqlExpressionPtr whereExpr_;
    std::vector<AnsiString> orderBy_;
    int limit_ = -1;
    int offset_ = -1;
};

class SqlUpdateQuery {
public:
    void SetTable(const SqlTablePtr& table) { table_ = table; }
    void SetUpdateList(const SqlUpdateListPtr& list) { updateList_ = list; }
    // Kept for callers; an UPDATE renders no FROM.
    void SetFrom(const SqlFromExpressionPtr& from) { from_ = from; }
    void SetWhere(const AnsiString& where);
    // Throws unless the statement may be rendered. An empty WHERE is refused:
    // it would update every row of the table.
    void Validate() const;
    std::string Query() const;

private:
    SqlTablePtr table_;
    SqlUpdateListPtr updateList_;
    SqlFromExpressionPtr from_;
    bool whereSet_ = false;
    AnsiString whereText_;
};

class SqlInsertQuery {
public:
    void SetTable(const SqlTablePtr& table) { table_ = table; }
    void AddColumn(const AnsiString& column) { columns_.push_back(column); }
    void AddColumns(const std::vector<AnsiString>& columns);
    std::string Query() const;

private:
    SqlTablePtr table_;
    std::vector<AnsiString> columns_;
};

}  // namespace ZeltoPostgres
