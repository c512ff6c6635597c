// Rows of table discount built from rules, and the mirror condition.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Prelvin/DiscountAccess.h"
#include "Prelvin/SqlInsertParams.h"
#include "ZeltoPostgres/PgConnection.h"
#include "ZeltoPostgres/PgParams.h"
#include "prelvin_fixture.h"
#include "rtl/SysUtils.h"
#include "testsupport/PgRows.h"
#include "testsupport/PgTestDb.h"

namespace {

using namespace Discount;

class MirrorPgTest : public prelvintest::AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        m_Db.ApplyBranchSchema();
        m_Conn.Connect(m_Db.ConnInfo().c_str());
    }
    zttest::PgTestDb m_Db;
    ZeltoPostgres::PgConnection m_Conn;
};

TEST_F(MirrorPgTest, RulesBecomeRowsWithFiveDecimalsWhateverTheRegionalSettings) {
    const TFormatSettings oud = FormatSettings;
    FormatSettings.DecimalSeparator = ',';
    FormatSettings.ThousandSeparator = '.';
    DiscountAccess a;
    a.InsertDbRules(&m_Conn, {});
    EXPECT_EQ(zttest::Rows(m_Conn, "SELECT count(*) FROM discount"), "0");
    a.InsertDbRules(&m_Conn,
                    {DiscountRule(new RelationFilterNumber(12, 3), new ArticleFilterNumber(500, 9, 2.5),
                                  new DateTimeFilterSingle(TDateTime(2024, 1, 1), TDateTime(2024, 2, 1)),
                                  new PercentageSpec(12.345678)),
                     DiscountRule(new RelationFilterGroup(4), new ArticleFilterGroup(1000),
                                  new DateTimeFilterNull(), new MarginInclSpec(25))});
    a.InsertDbRule(&m_Conn, DiscountRule(new RelationFilterNull(), new ArticleFilterNull(),
                                         new DateTimeFilterNull(), new SalesPriceExclSpec(9.99)));
    FormatSettings = oud;
    EXPECT_EQ(zttest::Rows(
                  m_Conn,
                  "SELECT relatie_nr, relatiegroep, artikel_nr, artikelgroep, aantal::text, begints, eindts, "
                  "percentage::text, opslagexcl, opslagincl::text, prijsexcl::text, prijsincl FROM discount "
                  "ORDER BY id"),
              "12,<NULL>,500,<NULL>,2.50000,<NULL>,<NULL>,12.34568,<NULL>,<NULL>,<NULL>,<NULL>;"
              "<NULL>,4,<NULL>,1000,<NULL>,<NULL>,<NULL>,<NULL>,<NULL>,25.00000,<NULL>,<NULL>;"
              "<NULL>,<NULL>,<NULL>,<NULL>,<NULL>,<NULL>,<NULL>,<NULL>,<NULL>,<NULL>,9.99000,<NULL>");
}

TEST_F(MirrorPgTest, TheMirrorIsOffOutsideTheBackOffice) {
    // The product here is "ZeltoFB": the saves write the files and send nothing.
    DiscountAccess a;
    a.SaveGlobalRules({DiscountRule(new RelationFilterNull(), new ArticleFilterNull(),
                                    new DateTimeFilterNull(), new PercentageSpec(3))});
    a.DelRelGroupRule(2, 5, 1);
    EXPECT_EQ(zttest::Rows(m_Conn, "SELECT count(*) FROM discount"), "0");
    EXPECT_EQ(zttest::Rows(m_Conn,
                           "SELECT sleutel, waarde FROM wijziging WHERE sleutel LIKE 'DISCOUNT%' ORDER BY 1"),
              "DISCOUNT_GLOBAL,0;DISCOUNT_RELATION,0;DISCOUNT_RELGROUP,0");
}

}  // namespace
