// Revenue-group descriptions of the back office with branch management: the
// till accounts 100..199 of the branch database.
#include <gtest/gtest.h>

#include "Devudo/OmzetGroepen.h"
#include "Zelto/branchdb/DombrinConnectie.h"
#include "Zelto/dialogs/ScrollMessage.h"
#include "devudo_fixture.h"
#include "forms/TestDriver.h"
#include "testsupport/BackOfficeDb.h"
#include "testsupport/PgTestDb.h"

namespace {

using Devudo::OmzetGroepen;

class OmzetGroepenPgTest : public devudotest::AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        backOffice_ = std::make_unique<zttest::BackOfficeDb>(db_);
        conn_ = ztlib::OpenDombrinConnection();
        // The back office keeps this table; the till only reads it.
        conn_->Query(
            "CREATE TABLE kasreknaam (kasrek integer PRIMARY KEY, naam varchar);"
            "INSERT INTO kasreknaam VALUES (99, 'Ervoor'), (100, 'Nul'), (142, 'Twee\xEBnveertig'),"
            " (199, 'Laatste'), (200, 'Breuk');");
        devudotest::WriteFile(Data("artikel.grp"), "5\tUit het bestand\r\n");
    }
    void TearDown() override {
        conn_.reset();
        backOffice_.reset();
        AdminTest::TearDown();
    }
    zttest::PgTestDb db_;
    std::unique_ptr<zttest::BackOfficeDb> backOffice_;
    PgConnShrdPtr conn_;
};

TEST_F(OmzetGroepenPgTest, AccountsOneHundredToOneNinetyNineNameTheGroups) {
    OmzetGroepen g;
    g.Inlezen();
    EXPECT_EQ(g.GetOmschrijving(0), "Nul");
    EXPECT_EQ(g.GetOmschrijving(42), "Twee\xEBnveertig") << "in the ANSI code page";
    EXPECT_EQ(g.GetOmschrijving(99), "Laatste");
    EXPECT_EQ(g.GetOmschrijving(5), "") << "the file is not read";

    zttest::BackOfficeDb::Activeer(false);
    g.Inlezen();
    EXPECT_EQ(g.GetOmschrijving(5), "Uit het bestand") << "without branch management the file is read";
    EXPECT_EQ(g.GetOmschrijving(0), "");
}

TEST_F(OmzetGroepenPgTest, ADatabaseErrorIsShownAndSwallowed) {
    conn_->Query("DROP TABLE kasreknaam");
    TestDriver td;
    td.expectModal<ztlib::TdlgScrollMessage>([&](ztlib::TdlgScrollMessage* d) {
        EXPECT_EQ(d->Caption(), "Inlezen omzetgroep namen");
        EXPECT_EQ(d->Memo->Lines()->Get(0), "Onverwachte uitzondering:");
        d->SetModalResult(mrOk);
    });
    OmzetGroepen g;
    EXPECT_NO_THROW(g.Inlezen());
    EXPECT_EQ(td.pendingExpectations(), 0);
    EXPECT_EQ(g.GetOmschrijving(5), "");
}

}  // namespace
