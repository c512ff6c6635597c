// Rows of table discount built from rules, the mirror of every save in the
// back office, its rollback, and the mirror condition.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Prelvin/DiscountAccess.h"
#include "Prelvin/SqlInsertParams.h"
#include "Zelto/dialogs/ScrollMessage.h"
#include "Zelto/settings/Settings.h"
#include "ZeltoPostgres/PgConnection.h"
#include "ZeltoPostgres/PgParams.h"
#include "forms/StdCtrls.h"
#include "forms/TestDriver.h"
#include "prelvin_fixture.h"
#include "rtl/SysUtils.h"
#include "testsupport/BackOfficeDb.h"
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
                           "SELECT sleutel, waarde FROM wijziging WHERE sleutel LIKE 'DISCOUNT%' AND sleutel "
                           "<> 'DISCOUNT_RELGROUPNAAM' ORDER BY 1"),
              "DISCOUNT_GLOBAL,0;DISCOUNT_RELATION,0;DISCOUNT_RELGROUP,0");
}

DiscountRule Rule(RelationFilter* rel, ArticleFilter* art, Specification* spec) {
    return DiscountRule(rel, art, new DateTimeFilterNull(), spec);
}

// The rows of table discount, ordered, as "relation/group article/group
// quantity kind:value".
const char* const kRijen =
    "SELECT coalesce(relatie_nr::text, '-') || '/' || coalesce(relatiegroep::text, '-') || ' ' || "
    "coalesce(artikel_nr::text, '-') || '/' || coalesce(artikelgroep::text, '-') || ' ' || "
    "coalesce(aantal::float8::text, '-') || ' ' || "
    "coalesce('p' || percentage::float8, 'oe' || opslagexcl::float8, 'oi' || opslagincl::float8, "
    "'pe' || prijsexcl::float8, 'pi' || prijsincl::float8) || coalesce(' from ' || begints::date, '') "
    "FROM discount ORDER BY relatie_nr NULLS FIRST, relatiegroep NULLS FIRST, artikel_nr, artikelgroep, id";
const char* const kTellers =
    "SELECT sleutel, waarde FROM wijziging WHERE sleutel LIKE 'DISCOUNT%' AND sleutel <> "
    "'DISCOUNT_RELGROUPNAAM' ORDER BY 1";

class BackOfficeMirrorPgTest : public prelvintest::AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        m_Db.ApplyBranchSchema();
        m_BackOffice = std::make_unique<zttest::BackOfficeDb>(m_Db);
        m_Conn.Connect(m_Db.ConnInfo().c_str());
    }
    void TearDown() override {
        m_BackOffice.reset();
        AdminTest::TearDown();
    }
    std::string Sql(const std::string& sql) { return zttest::Rows(m_Conn, sql); }
    // Expects the error of a failed mirror, notes its caption and closes it.
    void VerwachtFout(TestDriver& td, std::string& caption) {
        td.expectModal<ztlib::TdlgScrollMessage>([&](ztlib::TdlgScrollMessage* d) {
            caption = d->Caption().str();
            for (int i = 0; i < d->pnlKnoppen->ControlCount(); ++i)
                if (auto* b = dynamic_cast<TButton*>(d->pnlKnoppen->Controls(i))) {
                    td.click(b);
                    return;
                }
        });
    }

    zttest::PgTestDb m_Db;
    std::unique_ptr<zttest::BackOfficeDb> m_BackOffice;
    ZeltoPostgres::PgConnection m_Conn;
};

TEST_F(BackOfficeMirrorPgTest, EverySaveReplacesItsOwnRowsAndCountsItsChange) {
    // Rows the saves below must leave alone: a general rule with a period,
    // another relation, another group.
    m_Conn.Query(
        "INSERT INTO discount (artikelgroep, begints, percentage) VALUES (7, '2024-01-01', 1);"
        "INSERT INTO discount (relatie_nr, artikelgroep, percentage) VALUES (13, 7, 2);"
        "INSERT INTO discount (relatiegroep, artikelgroep, percentage) VALUES (5, 7, 3);");
    DiscountAccess a;
    a.SaveGlobalRules({Rule(new RelationFilterNull(), new ArticleFilterNull(), new PercentageSpec(9))});
    a.SaveGlobalRules(
        {Rule(new RelationFilterNull(), new ArticleFilterNumber(100, 1, 0), new PercentageSpec(3)),
         Rule(new RelationFilterNull(), new ArticleFilterGroup(1000), new MarginExclSpec(25))});
    a.SaveRelationRules(
        12, 3, {Rule(new RelationFilterNumber(12, 3), new ArticleFilterGroup(4), new MarginInclSpec(30))});
    a.SaveRelGroupRules(
        4,
        {Rule(new RelationFilterGroup(4), new ArticleFilterNumber(500, 9, 0), new SalesPriceInclSpec(9.99)),
         Rule(new RelationFilterGroup(4), new ArticleFilterNumber(501, 10, 2), new SalesPriceExclSpec(4.5))});
    EXPECT_EQ(Sql(kRijen),
              "-/- 100/- 0 p3;-/- -/7 - p1 from 2024-01-01;-/- -/1000 - oe25;"
              "-/4 500/- 0 pi9.99;-/4 501/- 2 pe4.5;-/5 -/7 - p3;"
              "12/- -/4 - oi30;13/- -/7 - p2");

    // One article rule of the group replaced, another deleted.
    a.SaveRelGroupRule(
        4, Rule(new RelationFilterGroup(4), new ArticleFilterNumber(500, 9, 0), new SalesPriceInclSpec(8.5)));
    a.DelRelGroupRule(4, 501, 2);
    a.DelRelGroupRule(4, 501, 1);  // no such rule: the counter still moves
    EXPECT_EQ(
        Sql("SELECT string_agg(coalesce(artikel_nr::text, '-') || ':' || coalesce(prijsincl::float8::text, "
            "'-'), ' ' ORDER BY id) FROM discount WHERE relatiegroep = 4"),
        "500:8.5");
    EXPECT_EQ(Sql(kTellers), "DISCOUNT_GLOBAL,2;DISCOUNT_RELATION,1;DISCOUNT_RELGROUP,4");
}

TEST_F(BackOfficeMirrorPgTest, AFailedMirrorIsShownAndRolledBackWhileTheFilesKeepTheNewRules) {
    DiscountAccess a;
    a.SaveGlobalRules({Rule(new RelationFilterNull(), new ArticleFilterNull(), new PercentageSpec(3))});
    a.SaveRelGroupRules(4, {Rule(new RelationFilterGroup(4), new ArticleFilterNumber(500, 9, 0),
                                 new SalesPriceInclSpec(9.99))});
    ASSERT_EQ(Sql(kTellers), "DISCOUNT_GLOBAL,1;DISCOUNT_RELATION,0;DISCOUNT_RELGROUP,1");

    // The insert fails after the delete.
    m_Conn.Query("ALTER TABLE discount ADD CONSTRAINT onder_50 CHECK (percentage < 50)");
    TestDriver td;
    std::string caption;
    VerwachtFout(td, caption);
    a.SaveGlobalRules({Rule(new RelationFilterNull(), new ArticleFilterNull(), new PercentageSpec(5)),
                       Rule(new RelationFilterNull(), new ArticleFilterNull(), new PercentageSpec(60))});
    EXPECT_EQ(caption, "DiscountAccess::UpdateDbGlobal");
    EXPECT_EQ(Sql(kRijen), "-/- -/- - p3;-/4 500/- 0 pi9.99") << "the delete is rolled back too";
    int n = 0;
    a.LoadGlobalRules([&](DiscountRule&, long, long) { return ++n > 0; });
    EXPECT_EQ(n, 2) << "the rule file holds the new rules";

    // The counter update fails last: the delete and the insert before it go.
    m_Conn.Query(
        "CREATE FUNCTION weiger() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'geweigerd'; "
        "END $$;"
        "CREATE TRIGGER weiger BEFORE UPDATE ON wijziging FOR EACH ROW EXECUTE FUNCTION weiger();");
    VerwachtFout(td, caption);
    a.SaveRelGroupRules(4, {});
    EXPECT_EQ(caption, "DiscountAccess::UpdateDbRelGroup");
    VerwachtFout(td, caption);
    a.DelRelGroupRule(4, 500, 0);
    EXPECT_EQ(caption, "DiscountAccess::UpdateDbRelGroupRule");
    EXPECT_EQ(td.pendingExpectations(), 0);
    EXPECT_EQ(Sql(kRijen), "-/- -/- - p3;-/4 500/- 0 pi9.99");
    EXPECT_EQ(Sql(kTellers), "DISCOUNT_GLOBAL,1;DISCOUNT_RELATION,0;DISCOUNT_RELGROUP,1");
}

TEST_F(BackOfficeMirrorPgTest, TheMirrorIsOffWithBranchManagementOffOrOnATill) {
    struct Case {
        const char* why;
        const char* product;
        bool actief;
    } cases[] = {
        {"the back office with branch management off", "Zelto", false},
        {"a till with its own branch management on", "Orvane", true},
        {"the product name counts case", "zelto", true},
    };
    ztlib::IniSettings("Dombrin", "C:\\zelto\\Admin001\\Tolvar.ini").WriteBool("Activeer", true);
    for (const Case& c : cases) {
        zttest::BackOfficeDb::Activeer(c.actief);
        ztlib::g_ProductName = c.product;
        DiscountAccess a;
        a.SaveGlobalRules({Rule(new RelationFilterNull(), new ArticleFilterNull(), new PercentageSpec(3))});
        a.SaveRelationRules(12, 3, {});
        a.SaveRelGroupRules(4, {});
        a.SaveRelGroupRule(4, Rule(new RelationFilterGroup(4), new ArticleFilterNumber(500, 9, 0),
                                   new SalesPriceInclSpec(8.5)));
        a.DelRelGroupRule(4, 500, 0);
        EXPECT_EQ(Sql("SELECT count(*) FROM discount"), "0") << c.why;
        EXPECT_EQ(Sql(kTellers), "DISCOUNT_GLOBAL,0;DISCOUNT_RELATION,0;DISCOUNT_RELGROUP,0") << c.why;
    }
}

}  // namespace
