// The mirror of the discount group names in table discountrelatiegroep.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Prelvin/KlantGroepen.h"
#include "Zelto/dialogs/ScrollMessage.h"
#include "ZeltoPostgres/PgConnection.h"
#include "forms/StdCtrls.h"
#include "forms/TestDriver.h"
#include "prelvin_fixture.h"
#include "testsupport/BackOfficeDb.h"
#include "testsupport/PgRows.h"
#include "testsupport/PgTestDb.h"

namespace {

using namespace Discount;

const char* const kRijen = "SELECT nr, coalesce(groepnaam, '<NULL>') FROM discountrelatiegroep ORDER BY nr";
const char* const kTeller = "SELECT waarde FROM wijziging WHERE sleutel = 'DISCOUNT_RELGROUPNAAM'";

class KlantGroepenPgTest : public prelvintest::AdminTest {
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
    std::string Namen() {
        std::vector<stKlantGroepInfo> lijst;
        LeesKlantGroepInfo(lijst, false);
        std::string s;
        for (const stKlantGroepInfo& g : lijst) s += std::to_string(g.nr) + ":" + g.naam.str() + " ";
        return s;
    }

    zttest::PgTestDb m_Db;
    std::unique_ptr<zttest::BackOfficeDb> m_BackOffice;
    ZeltoPostgres::PgConnection m_Conn;
};

TEST_F(KlantGroepenPgTest, EveryStoreReplacesTheTableAndCountsOnce) {
    const std::string lang(70, 'y');
    std::vector<AnsiString> namen{"  Horeca\t", "", lang.c_str()};
    ASSERT_TRUE(OpslaanKlantGroepInfo(namen));
    EXPECT_EQ(Sql(kRijen), "1,Horeca;2,<NULL>;3," + lang) << "trimmed, NULL when empty, not cut";
    EXPECT_EQ(Sql(kTeller), "1");
    EXPECT_EQ(Namen(), "1:  Horeca\t 3:" + std::string(63, 'y') + " ");

    std::vector<AnsiString> geen;
    ASSERT_TRUE(OpslaanKlantGroepInfo(geen));
    EXPECT_EQ(Sql(kRijen), "");
    EXPECT_EQ(Sql(kTeller), "2");
}

TEST_F(KlantGroepenPgTest, AFailedMirrorIsShownRolledBackAndTheStoreStillSucceeds) {
    std::vector<AnsiString> namen{"Horeca"};
    ASSERT_TRUE(OpslaanKlantGroepInfo(namen));
    m_Conn.Query("ALTER TABLE discountrelatiegroep ADD CONSTRAINT kort CHECK (length(groepnaam) < 10)");
    TestDriver td;
    std::string caption;
    td.expectModal<ztlib::TdlgScrollMessage>([&](ztlib::TdlgScrollMessage* d) {
        caption = d->Caption().str();
        for (int i = 0; i < d->pnlKnoppen->ControlCount(); ++i)
            if (auto* b = dynamic_cast<TButton*>(d->pnlKnoppen->Controls(i))) {
                td.click(b);
                return;
            }
    });
    std::vector<AnsiString> nieuw{"Bar", "Een veel te lange naam"};
    EXPECT_TRUE(OpslaanKlantGroepInfo(nieuw));
    EXPECT_EQ(td.pendingExpectations(), 0);
    EXPECT_EQ(caption, "DiscountAccess::DbOpslaanKlantGroepInfo");
    EXPECT_EQ(Sql(kRijen), "1,Horeca") << "the delete is rolled back too";
    EXPECT_EQ(Sql(kTeller), "1");
    EXPECT_EQ(Namen(), "1:Bar 2:Een veel te lange naam ") << "the file holds the new names";
}

TEST_F(KlantGroepenPgTest, OnATillOrWithBranchManagementOffOnlyTheFileIsWritten) {
    struct Case {
        const char* why;
        const char* product;
        bool actief;
    } cases[] = {{"branch management off", "Zelto", false}, {"a till", "Orvane", true}};
    for (const Case& c : cases) {
        zttest::BackOfficeDb::Activeer(c.actief);
        ztlib::g_ProductName = c.product;
        std::vector<AnsiString> namen{c.why};
        ASSERT_TRUE(OpslaanKlantGroepInfo(namen));
        EXPECT_EQ(Namen(), std::string("1:") + c.why + " ");
        EXPECT_EQ(Sql(kRijen), "") << c.why;
        EXPECT_EQ(Sql(kTeller), "0") << c.why;
    }
}

}  // namespace
