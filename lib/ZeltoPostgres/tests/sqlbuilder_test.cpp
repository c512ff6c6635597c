#include <gtest/gtest.h>

#include "ZeltoPostgres/SqlExpression.h"
#include "ZeltoPostgres/SqlQuery.h"
#include "rtl/Exception.h"

using namespace ZeltoPostgres;

namespace {

SqlExpressionPtr C(const char* text) {
    return SqlConst::Create(text);
}

void ExpectThrowsText(const std::function<void()>& f, const char* message) {
    try {
        f();
        ADD_FAILURE() << "no exception, expected: " << message;
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, message);
    }
}

}  // namespace

TEST(SqlExpression, RendersEachNodeKind) {
    struct Case {
        SqlExpressionPtr expr;
        const char* text;
    };
    std::vector<SqlExpressionPtr> oneTwo{C("1"), C("2")};
    auto emptyAnd = SqlExpressionPtr(new SqlAndExpression(SqlExpressionPtr(), SqlExpressionPtr()));
    auto outer = boost::shared_ptr<SqlOrExpression>(new SqlOrExpression(C("a"), emptyAnd));
    outer->AddExpr(C("b"));
    const Case cases[] = {
        {SqlCompEQ::Create(SqlColumn::Create("u", "a", ""), SqlParam::Create(1)), "(u.a = $1 )"},
        {SqlColumn::Create("a", "b"), "a AS b"},
        {SqlColumn::Create("t", "a", "b"), "t.a AS b"},
        {SqlColumn::Create("a"), "a"},
        {SqlExpressionPtr(new SqlAndExpression(C("x"), SqlExpressionPtr())), "(x)"},
        {emptyAnd, ""},
        {outer, "(a OR  OR b)"},
        {SqlExpressionPtr(new SqlOrExpression(SqlExpressionPtr(), C("y"))), "(y)"},
        {SqlExpressionPtr(new SqlInExpr(C("x"), SqlInExpr::In, oneTwo)), "(x IN (1 , 2))"},
        {SqlExpressionPtr(new SqlInExpr(C("x"), SqlInExpr::NotIn, oneTwo)), "(x NOT IN (1 , 2))"},
        {SqlExpressionPtr(new SqlLikeExpression(C("x"), C("y"), SqlLikeExpression::CaseSensitive,
                                                SqlLikeExpression::NotLike)),
         "(x NOT LIKE y)"},
        {SqlExpressionPtr(new SqlLikeExpression(C("x"), C("y"), SqlLikeExpression::CaseInsensitive,
                                                SqlLikeExpression::Like)),
         "(x ILIKE y)"},
        {SqlCoalesceFunc::Create(oneTwo), "COALESCE(1 , 2)"},
        {SqlCoalesceFunc::Create({}), ""},
        {SqlNullTest::Create(C("x"), SqlNullTest::IsNull), "(x IS NULL)"},
        {SqlNullTest::Create(C("x"), SqlNullTest::IsNotNull), "(x IS NOT NULL)"},
        {SqlCompLT::Create(C("a"), C("b")), "(a < b)"},
        {SqlCompGT::Create(C("a"), C("b")), "(a > b)"},
        {SqlCompLE::Create(C("a"), C("b")), "(a <= b)"},
        {SqlCompGE::Create(C("a"), C("b")), "(a >= b)"},
        {SqlCompNE::Create(C("a"), C("b")), "(a <> b)"},
        {SqlConst::Create(std::string("'é'")), "'é'"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expr->toQuery(), c.text);
}

// The modes are plain numbers to callers: 1 and 0 pick the named forms and
// any other number falls to the second form, as an int or as the enum type.
TEST(SqlExpression, ModesTakeAnyNumber) {
    std::vector<SqlExpressionPtr> one{C("1")};
    const std::pair<SqlExpressionPtr, const char*> cases[] = {
        {SqlExpressionPtr(new SqlLikeExpression(C("x"), C("y"), 1, 1)), "(x NOT LIKE y)"},
        {SqlExpressionPtr(new SqlLikeExpression(C("x"), C("y"), 7, 2)), "(x ILIKE y)"},
        {SqlExpressionPtr(new SqlLikeExpression(C("x"), C("y"), SqlLikeExpression::e_Case(-1),
                                                SqlLikeExpression::e_Not(1))),
         "(x NOT ILIKE y)"},
        {SqlExpressionPtr(new SqlInExpr(C("x"), 0, one)), "(x IN (1))"},
        {SqlExpressionPtr(new SqlInExpr(C("x"), SqlInExpr::e_InMode(5), one)), "(x NOT IN (1))"},
        {SqlNullTest::Create(C("x"), 0), "(x IS NULL)"},
        {SqlNullTest::Create(C("x"), SqlNullTest::e_NullCond(9)), "(x IS NOT NULL)"},
        {SqlExpressionPtr(new SqlNullTest(C("x"), 1)), "(x IS NOT NULL)"},
    };
    for (const auto& [expr, text] : cases) EXPECT_EQ(expr->toQuery(), text);

    const std::pair<int, const char*> joins[] = {{0, "a JOIN b ON (c) "},
                                                 {1, "a LEFT JOIN b ON (c) "},
                                                 {2, "a RIGHT JOIN b ON (c) "},
                                                 {3, "a FULL JOIN b ON (c) "}};
    for (auto [type, text] : joins) {
        EXPECT_EQ(SqlJoin(type, SqlTable::Create("a", ""), SqlTable::Create("b", ""), "c").toQuery(), text);
        SqlJoin j(type);
        j.setLhs(SqlTable::Create("a", ""));
        j.setRhs(SqlTable::Create("b", ""));
        j.setCond("c");
        EXPECT_EQ(j.toQuery(), text);
    }
}

TEST(SqlSelectQuery, RendersClausesInOrder) {
    EXPECT_EQ(SqlSelectQuery().Query(), "SELECT *;");

    SqlSelectQuery q;
    q.SetDistinct(true);
    q.AddField("a", "");
    q.AddField("b", "x");
    q.SetFrom("t", "u");
    q.SetWhere(SqlCompEQ::Create(SqlColumn::Create("u", "a", ""), SqlParam::Create(1)));
    q.AddOrderBy("a");
    q.SetOffset(20);
    q.SetLimit(10);
    EXPECT_EQ(q.Query(),
              "SELECT DISTINCT a,b x\nFROM t u\nWHERE (u.a = $1 )\nORDER BY a\nOFFSET 20\nLIMIT 10;");

    SqlSelectQuery limits;
    limits.SetLimit(0);
    EXPECT_EQ(limits.Query(), "SELECT *\nLIMIT 0;");
    limits.SetLimit(-5);
    EXPECT_EQ(limits.Query(), "SELECT *;");
}

TEST(SqlSelectQuery, SecondWhereIsRefused) {
    SqlSelectQuery q;
    q.SetWhere(AnsiString(""));
    q.SetWhere(AnsiString("a=$1"));
    ExpectThrowsText([&] { q.SetWhere(AnsiString("b=$2")); }, "Er is al een where tekst gezet");
    ExpectThrowsText([&] { q.SetWhere(C("x")); }, "Er is al een where tekst gezet");
    EXPECT_EQ(q.Query(), "SELECT *\nWHERE a=$1;");

    SqlSelectQuery e;
    e.SetWhere(C("x"));
    ExpectThrowsText([&] { e.SetWhere(AnsiString("y")); }, "Er is al een where SqlExpression gezet");
}

TEST(SqlSelectQuery, JoinsRenderWithTrailingBlank) {
    SqlSelectQuery q;
    q.SetFrom(SqlFromExpressionPtr(
        new SqlJoin(SqlJoin::LeftJoin, SqlTable::Create("a", ""), SqlTable::Create("b", ""), "a.id=b.id")));
    EXPECT_EQ(q.Query(), "SELECT *\nFROM a LEFT JOIN b ON (a.id=b.id) ;");

    const std::pair<SqlJoin::Type, const char*> words[] = {{SqlJoin::Join, "a JOIN b ON (c) "},
                                                           {SqlJoin::RightJoin, "a RIGHT JOIN b ON (c) "},
                                                           {SqlJoin::FullJoin, "a FULL JOIN b ON (c) "}};
    for (auto [type, text] : words) {
        SqlJoin j(type);
        j.setLhs(SqlTable::Create("a", ""));
        j.setRhs(SqlTable::Create("b", ""));
        j.setCond("c");
        EXPECT_EQ(j.toQuery(), text);
    }
}

TEST(SqlUpdateQuery, RendersAndValidates) {
    auto list = SqlUpdateListPtr(new SqlUpdateList);
    list->AddParam("a", 1);
    list->AddParam("b", 2);

    SqlUpdateQuery q;
    q.SetTable(SqlTable::Create("t", ""));
    ExpectThrowsText([&] { q.Query(); }, "Where conditie voor update niet gezet.");
    q.SetWhere("id=$3");
    ExpectThrowsText([&] { q.Validate(); }, "Update lijst voor update niet gezet.");
    q.SetUpdateList(list);
    EXPECT_EQ(q.Query(), "UPDATE t\nSET a=$1,b=$2\nWHERE id=$3;");

    // An empty condition would touch every row of the table.
    q.SetWhere("");
    ExpectThrowsText([&] { q.Query(); }, "Where conditie voor update niet gezet.");
}

TEST(SqlInsertQuery, NumbersParametersPerColumn) {
    SqlInsertQuery q;
    q.SetTable(SqlTable::Create("t", ""));
    ExpectThrowsText([&] { q.Query(); }, "Er zijn nog geen kolommen opgegeven.");
    q.AddColumn("a");
    q.AddColumns({"b", "c"});
    EXPECT_EQ(q.Query(), "INSERT INTO t (a,b,c) VALUES ($1,$2,$3);");
}
