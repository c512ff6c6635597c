// BigDecimal against the server's numeric type over a generated set of values.
#include <libpq-fe.h>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ZeltoPostgres/BigDecimal.h"
#include "ZeltoPostgres/PgResult.h"
#include "testsupport/PgTestDb.h"

using ZeltoPostgres::BigDecimal;
using ZeltoPostgres::ENumericOutOfRange;

namespace {

using Conn = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using Result = ZeltoPostgres::PgResultHandle;

Result Exec(PGconn* c, const std::string& sql) {
    Result r(PQexec(c, sql.c_str()));
    EXPECT_TRUE(PQresultStatus(r.get()) == PGRES_TUPLES_OK || PQresultStatus(r.get()) == PGRES_COMMAND_OK)
        << PQresultErrorMessage(r.get());
    return r;
}

// Decimal texts of many shapes: long and short, with and without fraction,
// leading zeros, exponents, values near a rounding boundary.
std::vector<std::string> GenerateValues(size_t count) {
    std::mt19937 rng(20261217);
    auto digits = [&](int n) {
        std::string s;
        for (int i = 0; i < n; i++) s += char('0' + rng() % 10);
        return s;
    };
    std::vector<std::string> out = {"0",
                                    "-0.001",
                                    "0.5",
                                    "-2.5",
                                    "999.995",
                                    "9999.99995",
                                    "0.00005",
                                    "1",
                                    "-1",
                                    "123456789012345678901234567890.123456789",
                                    "0.000000000001"};
    while (out.size() < count) {
        std::string s = rng() % 3 == 0 ? "-" : "";
        const unsigned shape = rng() % 10;
        if (shape < 6) {
            s += digits(static_cast<int>(rng() % 14) + 1);
            const int frac = static_cast<int>(rng() % 12);
            if (frac) s += "." + digits(frac);
        } else if (shape < 8) {
            // A run of nines or a trailing five rounds up across base digits.
            s += std::string(rng() % 9 + 1, '9') + "." + std::string(rng() % 9, '9') + "5";
        } else if (shape == 8) {
            s += "0." + std::string(rng() % 7, '0') + digits(static_cast<int>(rng() % 6) + 1);
        } else {
            s += digits(static_cast<int>(rng() % 5) + 1) + "." + digits(3) + "e" +
                 std::to_string(static_cast<int>(rng() % 21) - 10);
        }
        out.push_back(s);
    }
    return out;
}

class BigDecimalServer : public ::testing::Test {
protected:
    void SetUp() override {
        m_Conn.reset(PQconnectdb(m_Db.ConnInfo().c_str()));
        ASSERT_EQ(PQstatus(m_Conn.get()), CONNECTION_OK) << PQerrorMessage(m_Conn.get());
    }
    zttest::PgTestDb m_Db;
    Conn m_Conn{nullptr, &PQfinish};
};

BigDecimal D(const std::string& s) {
    return BigDecimal(s, -1);
}

// Rounding keeps the sign of a value whose digits all round away ("-0.00"),
// where the server prints its zero unsigned; everything else must match.
std::string AsServerPrints(const std::string& ours) {
    if (ours.size() > 1 && ours[0] == '-' && ours.find_first_not_of("0.", 1) == std::string::npos)
        return ours.substr(1);
    return ours;
}

}  // namespace

TEST_F(BigDecimalServer, TextAndRoundingMatchTheServer) {
    const auto values = GenerateValues(600);
    std::string sql = "SELECT v, v::numeric::text, s, round(v::numeric, s)::text FROM (VALUES ";
    std::mt19937 rng(7);
    for (size_t i = 0; i < values.size(); i++) {
        for (int k = 0; k < 2; k++) {
            const int scale = static_cast<int>(rng() % 16) - 3;
            if (i || k) sql += ",";
            sql += "('" + values[i] + "'," + std::to_string(scale) + ")";
        }
    }
    sql += ") AS t(v, s)";
    Result r = Exec(m_Conn.get(), sql);
    ASSERT_EQ(PQntuples(r.get()), static_cast<int>(values.size() * 2));
    for (int row = 0; row < PQntuples(r.get()); row++) {
        const std::string text = PQgetvalue(r.get(), row, 0);
        const int scale = std::stoi(PQgetvalue(r.get(), row, 2));
        const BigDecimal v = D(text);
        EXPECT_EQ(v.ToString(-1), PQgetvalue(r.get(), row, 1)) << text;
        EXPECT_EQ(AsServerPrints(v.round(scale).ToString(scale < 0 ? 0 : scale)), PQgetvalue(r.get(), row, 3))
            << "round(" << text << ", " << scale << ")";
    }
}

TEST_F(BigDecimalServer, ArithmeticMatchesTheServer) {
    const auto values = GenerateValues(500);
    std::mt19937 rng(11);
    std::string sql =
        "SELECT x, y, s, (x::numeric + y::numeric)::text, (x::numeric - y::numeric)::text,"
        " (x::numeric * y::numeric)::text, round(x::numeric * y::numeric, s)::text,"
        " CASE WHEN y::numeric = 0 THEN NULL ELSE (x::numeric / y::numeric)::text END,"
        " ceil(x::numeric)::text, floor(x::numeric)::text FROM (VALUES ";
    for (size_t i = 0; i < values.size(); i++) {
        if (i) sql += ",";
        sql += "('" + values[i] + "','" + values[rng() % values.size()] + "'," + std::to_string(rng() % 10) +
               ")";
    }
    sql += ") AS t(x, y, s)";
    Result r = Exec(m_Conn.get(), sql);
    ASSERT_EQ(PQntuples(r.get()), static_cast<int>(values.size()));
    int divisions = 0;
    for (int row = 0; row < PQntuples(r.get()); row++) {
        const std::string xs = PQgetvalue(r.get(), row, 0), ys = PQgetvalue(r.get(), row, 1);
        const int s = std::stoi(PQgetvalue(r.get(), row, 2));
        const BigDecimal x = D(xs), y = D(ys);
        const std::string what = xs + " , " + ys;
        BigDecimal out;
        BigDecimal::add_var(&x, &y, &out);
        EXPECT_EQ(out.ToString(-1), PQgetvalue(r.get(), row, 3)) << what;
        BigDecimal::sub_var(&x, &y, &out);
        EXPECT_EQ(out.ToString(-1), PQgetvalue(r.get(), row, 4)) << what;
        BigDecimal::mul_var(&x, &y, &out, x.dscale + y.dscale);
        EXPECT_EQ(out.ToString(-1), PQgetvalue(r.get(), row, 5)) << what;
        BigDecimal::mul_var(&x, &y, &out, s);
        EXPECT_EQ(AsServerPrints(out.ToString(-1)), PQgetvalue(r.get(), row, 6)) << what << " @" << s;
        if (!PQgetisnull(r.get(), row, 7)) {
            // The server picks the scale of a quotient; divide to the same scale.
            const std::string q = PQgetvalue(r.get(), row, 7);
            const size_t point = q.find('.');
            const int rscale = point == std::string::npos ? 0 : static_cast<int>(q.size() - point - 1);
            BigDecimal::div_var(&x, &y, &out, rscale, true);
            EXPECT_EQ(AsServerPrints(out.ToString(-1)), q) << xs << " / " << ys;
            divisions++;
        }
        EXPECT_EQ(x.ceil().ToString(-1), PQgetvalue(r.get(), row, 8)) << xs;
        EXPECT_EQ(x.floor().ToString(-1), PQgetvalue(r.get(), row, 9)) << xs;
    }
    EXPECT_GT(divisions, 400);
}

TEST_F(BigDecimalServer, TypeModifierMatchesTheServer) {
    Exec(m_Conn.get(),
         "CREATE FUNCTION fit(t text, p int, s int) RETURNS text LANGUAGE plpgsql AS $$"
         " DECLARE r text; BEGIN"
         " EXECUTE format('SELECT $1::numeric(%s,%s)::text', p, s) INTO r USING t; RETURN r;"
         " EXCEPTION WHEN numeric_value_out_of_range THEN RETURN 'overflow'; END $$");
    const auto values = GenerateValues(300);
    std::mt19937 rng(3);
    std::string sql = "SELECT v, p, s, fit(v, p, s) FROM (VALUES ";
    for (size_t i = 0; i < values.size(); i++) {
        const int p = static_cast<int>(rng() % 12) + 1;
        const int s = static_cast<int>(rng() % static_cast<unsigned>(p + 1));
        if (i) sql += ",";
        sql += "('" + values[i] + "'," + std::to_string(p) + "," + std::to_string(s) + ")";
    }
    sql += ") AS t(v, p, s)";
    Result r = Exec(m_Conn.get(), sql);
    int overflows = 0;
    for (int row = 0; row < PQntuples(r.get()); row++) {
        const std::string v = PQgetvalue(r.get(), row, 0);
        const int p = std::stoi(PQgetvalue(r.get(), row, 1)), s = std::stoi(PQgetvalue(r.get(), row, 2));
        const std::string expected = PQgetvalue(r.get(), row, 3);
        std::string got;
        try {
            got = AsServerPrints(BigDecimal(v, ((p << 16) | s) + BigDecimal::VARHDRSZ).ToString(-1));
        } catch (const ENumericOutOfRange&) {
            got = "overflow";
            overflows++;
        }
        EXPECT_EQ(got, expected) << v << " as numeric(" << p << "," << s << ")";
    }
    EXPECT_GT(overflows, 10);
}
