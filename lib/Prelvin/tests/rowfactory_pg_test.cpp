// Specifications and filters built from rows of table discount.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Prelvin/DiscountRule.h"
#include "ZeltoPostgres/PgConnection.h"
#include "ZeltoPostgres/PgRow.h"
#include "rtl/Exception.h"
#include "testsupport/PgTestDb.h"

namespace {

using namespace Discount;
using ZeltoPostgres::PgRow;

class RowFactoryPgTest : public ::testing::Test {
protected:
    void SetUp() override { m_Conn.Connect(m_Db.ConnInfo().c_str()); }
    // One row with the five price kind columns, NULL where not given.
    PgRow Row(const std::string& pct, const std::string& oe, const std::string& oi, const std::string& pe,
              const std::string& pi) {
        return PgRow(0, m_Conn.Query(("SELECT " + pct + "::float8 AS percentage, " + oe +
                                      "::float8 AS opslagexcl, " + oi + "::float8 AS opslagincl, " + pe +
                                      "::float8 AS prijsexcl, " + pi + "::float8 AS prijsincl")
                                         .c_str()));
    }
    zttest::PgTestDb m_Db;
    ZeltoPostgres::PgConnection m_Conn;
};

TEST_F(RowFactoryPgTest, TheFirstFilledColumnDecides) {
    struct Case {
        const char* why;
        std::string p, oe, oi, pe, pi;
        int kind;
        double value;
    } cases[] = {
        {"percentage wins over a filled price", "7.5", "NULL", "NULL", "NULL", "9.99", 1, 7.5},
        {"margin excl", "NULL", "25", "30", "NULL", "NULL", 2, 25},
        {"margin incl", "NULL", "NULL", "30", "NULL", "NULL", 3, 30},
        {"price excl", "NULL", "NULL", "NULL", "12.5", "1", 4, 12.5},
        {"price incl", "NULL", "NULL", "NULL", "NULL", "-1", 5, -1},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Specification> s(Specification::Create(Row(c.p, c.oe, c.oi, c.pe, c.pi)));
        WIN_discount_struct r{};
        s->AssignTo(r);
        EXPECT_EQ(r.spec_type, c.kind) << c.why;
        EXPECT_EQ(r.spec_value, c.value) << c.why;
    }
    try {
        Specification::Create(Row("NULL", "NULL", "NULL", "NULL", "NULL"));
        FAIL() << "no price kind";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.Message.c_str(), "Geen kortingsspecificatie aanwezig");
    }
}

}  // namespace
