#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ZeltoPostgres/PgConnection.h"
#include "ZeltoPostgres/PgParams.h"
#include "testsupport/Catch.h"
#include "testsupport/PgTestDb.h"

using zttest::Catch;

using namespace ZeltoPostgres;

namespace {

class PgParamsDb : public ::testing::Test {
protected:
    void SetUp() override {
        m_Conn.Connect(m_Db.ConnInfo().c_str());
        m_Conn.Query("SET client_encoding = 'UTF-8'");
    }

    // The server's text form of $1 cast to the type, or "<NULL>".
    std::string Echo(const PgParams& p, const std::string& type) {
        const boost::shared_ptr<PgResult> r = m_Conn.QueryParam("SELECT $1::" + type, p);
        if (r->GetIsNull(0, 0)) return "<NULL>";
        return r->GetValue(0, 0).str();
    }

    // The literal rendering of parameter 0, read back by the server.
    std::string Literal(const PgParams& p) {
        const std::string sql = "SELECT (" + p.GetAsQueryString(m_Conn, 0) + ")::text";
        const boost::shared_ptr<PgResult> r = m_Conn.Query(sql);
        if (r->GetIsNull(0, 0)) return "<NULL>";
        return r->GetValue(0, 0).str();
    }

    zttest::PgTestDb m_Db;
    PgConnection m_Conn;
};

TEST_F(PgParamsDb, EveryParameterTypeRoundTrips) {
    const TDateTime moment = EncodeDate(2024, 3, 5) + EncodeTime(7, 8, 9, 0);
    const unsigned char bytes[] = {0x00, 0xAB, 0x27};
    struct Case {
        std::function<void(PgParams&)> add;
        std::string type;
        std::string expected;
    };
    const Case cases[] = {
        {[](PgParams& p) { p.Add("caf\xE9 O'Brien \\", 1043); }, "varchar", "caf\xE9 O'Brien \\"},
        {[](PgParams& p) { p.Add(WideString(u"\u20AC 5"), 1043); }, "text", "\x80 5"},
        {[](PgParams& p) { p.AddUTF8("\xC3\xA9", 25); }, "text", "\xE9"},
        {[](PgParams& p) { p.Add(std::string(""), 1043); }, "text", ""},
        {[](PgParams& p) { p << true; }, "boolean", "t"},
        {[](PgParams& p) { p << static_cast<short>(-5); }, "smallint", "-5"},
        {[](PgParams& p) { p << 2147483647; }, "integer", "2147483647"},
        {[](PgParams& p) { p << -9000000000LL; }, "bigint", "-9000000000"},
        {[](PgParams& p) { p << 9000000000L; }, "bigint", "9000000000"},
        {[](PgParams& p) { p << 1.0 / 3; }, "numeric", "0.33333"},
        {[](PgParams& p) { p << BigDecimal("-123456789012345678901234.500"); }, "numeric",
         "-123456789012345678901234.500"},
        {[&](PgParams& p) { p.Add(moment, 1114); }, "timestamp", "2024-03-05 07:08:09"},
        {[&](PgParams& p) { p.AddDate(moment, 1082); }, "date", "2024-03-05"},
        {[&](PgParams& p) { p.AddTime(moment, 1083); }, "time", "07:08:09"},
        {[](PgParams& p) { p << ZeltoUtility::Uuid("0123456789abcdef0123456789abcdef"); }, "uuid",
         "01234567-89ab-cdef-0123-456789abcdef"},
        {[&](PgParams& p) { p.AddBytea(bytes, 3, 17); }, "bytea", "\\x00ab27"},
        {[](PgParams& p) { p.Add(boost::logic::tribool(boost::logic::indeterminate), 16); }, "boolean",
         "<NULL>"},
        {[](PgParams& p) { p.AddN(0, 0, 23); }, "integer", "<NULL>"},
        {[](PgParams& p) { p.Add(boost::optional<AnsiString>(), 1043); }, "text", "<NULL>"},
        {[this](PgParams& p) {
             p.Add(m_Conn, std::vector<int>{3, 1, 2});
         },
         "integer[]", "{3,1,2}"},
        {[this](PgParams& p) {
             p.Add(m_Conn, std::set<long long>{9000000000LL, -1});
         },
         "bigint[]", "{-1,9000000000}"},
        {[this](PgParams& p) {
             p.Add(m_Conn, std::vector<AnsiString>{"a\"b", "O'Brien", "x,y"});
         },
         "varchar[]", "{\"a\\\"b\",O'Brien,\"x,y\"}"},
        {[this](PgParams& p) {
             p.Add(m_Conn,
                   std::set<ZeltoUtility::Uuid>{ZeltoUtility::Uuid("ffffffffffffffffffffffffffffffff")});
         },
         "uuid[]", "{ffffffff-ffff-ffff-ffff-ffffffffffff}"},
    };
    for (const Case& c : cases) {
        PgParams p;
        c.add(p);
        EXPECT_EQ(Echo(p, c.type), c.expected) << c.type << " " << p.ToString();
    }
}

TEST_F(PgParamsDb, LiteralRendering) {
    struct Case {
        std::function<void(PgParams&)> add;
        std::string literal;
        std::string readBack;
    };
    const Case cases[] = {
        {[](PgParams& p) { p.AddNull(23); }, "NULL::integer", "<NULL>"},
        {[](PgParams& p) { p.AddNull(); }, "NULL", "<NULL>"},
        {[](PgParams& p) { p.Add("O'Brien", 1043); }, "'O''Brien'", "O'Brien"},
        {[](PgParams& p) { p.Add("CURRENT_DATE", 1082); }, "CURRENT_DATE", ""},
        {[](PgParams& p) { p.Add("current_date", 1082); }, "'current_date'::date", ""},
        {[](PgParams& p) { p.AddDate(EncodeDate(2024, 3, 5), 1082); }, "'2024-03-05'::date", "2024-03-05"},
        {[](PgParams& p) { p << 42; }, "42", "42"},
        {[](PgParams& p) { p << -2.5; }, "-2.50000", "-2.50000"},
        {[](PgParams& p) { p << false; }, "FALSE", "false"},
        {[](PgParams& p) { p.Add("abc", 0); }, "'abc'", "abc"},
        {[](PgParams& p) { p.Add("12abc", 23); }, "'12abc'::integer", "<error>"},
        {[](PgParams& p) { p << BigDecimal::NaN; }, "'NaN'::numeric", "NaN"},
        {[](PgParams& p) { p.AddUTF8("<a/>", 142); }, "'<a/>'::xml", "<a/>"},
        {[](PgParams& p) { p << ZeltoUtility::Uuid("0123456789abcdef0123456789abcdef"); },
         "'0123456789ABCDEF0123456789ABCDEF'::uuid", "01234567-89ab-cdef-0123-456789abcdef"},
        {[](PgParams& p) { p.AddBytea(reinterpret_cast<const unsigned char*>("\x01"), 1, 17); },
         "'\\x01'::bytea", "\\x01"},
        {[this](PgParams& p) { p.Add(m_Conn, std::vector<AnsiString>{"O'Brien"}); },
         "'{\"O''Brien\"}'::varchar[]", "{O'Brien}"},
        {[](PgParams& p) { p.Add("08:30:00", 1083); }, "'08:30:00'::timetz", ""},
        {[](PgParams& p) { p.Add("2024-03-05 08:30:00", 1114); }, "'2024-03-05 08:30:00'::timestamp", ""},
        {[](PgParams& p) { p.Add("1.", 1700); }, "'1.'::numeric", "1"},
    };
    for (const Case& c : cases) {
        PgParams p;
        c.add(p);
        EXPECT_EQ(p.GetAsQueryString(m_Conn, 0), c.literal);
        if (c.readBack == "<error>") {
            EXPECT_THROW(Literal(p), PgResultError);
        } else if (!c.readBack.empty()) {
            EXPECT_EQ(Literal(p), c.readBack) << c.literal;
        }
    }
    // A timestamp is a local wall-clock time: it reads back as given, also
    // inside the hour that the spring-forward change skips.
    m_Conn.Query("SET TIME ZONE 'Europe/Amsterdam'");
    for (const TDateTime moment : {TDateTime(EncodeDate(2024, 7, 1) + EncodeTime(8, 30, 0, 0)),
                                   TDateTime(EncodeDate(2024, 3, 31) + EncodeTime(2, 30, 0, 0))}) {
        PgParams ts;
        ts.Add(moment, 1114);
        EXPECT_EQ(m_Conn.Query("SELECT (" + ts.GetAsQueryString(m_Conn, 0) + ")::text")->GetValue(0, 0),
                  ts.GetText(0));
    }
}

TEST_F(PgParamsDb, QueryParamErrorsCarryTheListing) {
    PgParams none;
    EXPECT_EQ(m_Conn.QueryParam(AnsiString("SELECT 7"), none)->GetValue(0, 0), "7");

    PgParams p;
    p << 1 << "x";
    const PgResultError bad = Catch<PgResultError>([&] { m_Conn.QueryParam("SELECT $1::int + $2::int", p); });
    EXPECT_EQ(bad.GetCode(), "22P02");
    EXPECT_NE(bad.Message.str().find("\n$1: 1 (23)\n$2: x (1043)\nQuery: SELECT $1::int + $2::int"),
              std::string::npos)
        << bad.Message.str();
    EXPECT_TRUE(m_Conn.IsConnected());

    // Too few parameters is a protocol violation: class 08 closes the connection.
    p.Clear();
    p << 1;
    const PgResultError few = Catch<PgResultError>([&] { m_Conn.QueryParam("SELECT $1::int + $2::int", p); });
    EXPECT_NE(few.Message.str().find("$1: 1 (23)"), std::string::npos) << few.Message.str();
    EXPECT_EQ(few.GetClass(), "08");
    EXPECT_FALSE(m_Conn.IsConnected());
}

TEST_F(PgParamsDb, CopyThroughQueryParamIsRefusedAndEnded) {
    m_Conn.Query("CREATE TABLE c (a int)");
    m_Conn.Query("INSERT INTO c VALUES (1), (2)");
    PgParams none;
    const PgResultError in = Catch<PgResultError>([&] { m_Conn.QueryParam("COPY c FROM STDIN", none); });
    EXPECT_EQ(in.GetStatus(), PGRES_COPY_IN);
    EXPECT_TRUE(m_Conn.IsConnected());
    EXPECT_EQ(m_Conn.QueryParam("SELECT count(*) FROM c", none)->GetValue(0, 0), "2");

    const PgResultError out = Catch<PgResultError>([&] { m_Conn.QueryParam("COPY c TO STDOUT", none); });
    EXPECT_EQ(out.GetStatus(), PGRES_COPY_OUT);
    EXPECT_EQ(m_Conn.QueryParam("SELECT sum(a) FROM c", none)->GetValue(0, 0), "3");
}

TEST_F(PgParamsDb, PreparedStatements) {
    m_Conn.Query("CREATE TABLE t (id int, naam varchar)");
    m_Conn.Prepare("ins", "INSERT INTO t VALUES ($1, $2) RETURNING id * 10", {23, 1043});
    m_Conn.Prepare(std::string("sel"), std::string("SELECT naam FROM t WHERE id = $1"), {});
    PgParams p;
    p << 4 << "caf\xE9";
    EXPECT_EQ(m_Conn.ExecPrepared("ins", p)->GetValue(0, 0), "40");
    PgParams key;
    key << 4;
    EXPECT_EQ(m_Conn.ExecPrepared("sel", key)->GetValue(0, 0), "caf\xE9");

    const PgResultError missing = Catch<PgResultError>([&] { m_Conn.ExecPrepared("nooit", key); });
    EXPECT_EQ(missing.GetCode(), "26000");
    EXPECT_NE(missing.Message.str().find("Query: nooit"), std::string::npos);
    EXPECT_TRUE(m_Conn.IsConnected());

    EXPECT_THROW(m_Conn.Prepare("ins", "SELECT 1", {}), PgResultError);  // the name is taken
}

}  // namespace
