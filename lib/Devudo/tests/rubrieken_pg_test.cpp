// The season codes in the back office with branch management: the table
// replaced and the change counter raised in one transaction, a failing
// insert shown and rolled back while the file keeps the new codes.
#include <gtest/gtest.h>

#include <string>

#include "Devudo/Rubrieken.h"
#include "Zelto/branchdb/DombrinConnectie.h"
#include "Zelto/dialogs/ScrollMessage.h"
#include "Zelto/settings/Config.h"
#include "ZeltoPostgres/PgConnection.h"
#include "ZeltoPostgres/PgResult.h"
#include "devudo_fixture.h"
#include "forms/StdCtrls.h"
#include "forms/TestDriver.h"
#include "testsupport/BackOfficeDb.h"
#include "testsupport/PgTestDb.h"

namespace {

using Devudo::SeizoenCodes;

class SeizoenCodesPgTest : public devudotest::AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        db_.ApplyBranchSchema();
        backOffice_ = std::make_unique<zttest::BackOfficeDb>(db_);
        conn_ = ztlib::OpenDombrinConnection(db_.ConnInfo().c_str(), 10);
        conn_->Query("INSERT INTO seizoenscode VALUES (7, 'Oud'), (8, 'Ouder');");
    }
    void TearDown() override {
        SeizoenCodes::DestroyObject();
        conn_.reset();
        backOffice_.reset();
        AdminTest::TearDown();
    }
    std::string Rijen() {
        auto r = conn_->Query("SELECT nr, naam FROM seizoenscode ORDER BY nr;");
        std::string s;
        for (int i = 0; i < r->GetRowCount(); ++i)
            s += r->GetAsAnsiString(i, 0).str() + ":" + r->GetAsAnsiString(i, 1).str() + " ";
        return s;
    }
    int Teller() {
        return conn_->Query("SELECT waarde FROM wijziging WHERE sleutel='SEIZOENSCODES';")->GetAsInt(0, 0);
    }

    zttest::PgTestDb db_;
    std::unique_ptr<zttest::BackOfficeDb> backOffice_;
    PgConnShrdPtr conn_;
};

TEST_F(SeizoenCodesPgTest, SavingReplacesTheTableAndRaisesTheCounter) {
    SeizoenCodes* s = SeizoenCodes::GetObjectA();
    s->SetOmschrijving(1, " Voorjaar ");
    s->SetOmschrijving(2, "   ");
    s->Opslaan();
    EXPECT_EQ(Rijen(), "1:Voorjaar ");
    EXPECT_EQ(Teller(), 1);
    EXPECT_EQ(devudotest::ReadFile(Data("seizoencodes.zltt")), "1\tVoorjaar\r\n");

    // Without the lock the table is written all the same.
    s->SetOmschrijving(3, "Zomer");
    s->Opslaan(false);
    EXPECT_EQ(Rijen(), "1:Voorjaar 3:Zomer ");
    EXPECT_EQ(Teller(), 2);
    EXPECT_EQ(devudotest::ReadFile(Data("seizoencodes.zltt")), "1\tVoorjaar\r\n3\tZomer\r\n");

    // Without branch management, or in the till, only the file is written.
    zttest::BackOfficeDb::Activeer(false);
    s->SetOmschrijving(4, "Herfst");
    s->Opslaan();
    zttest::BackOfficeDb::Activeer(true);
    ztlib::g_ProductName = "Orvane";
    s->SetOmschrijving(5, "Winter");
    s->Opslaan(false);
    ztlib::g_ProductName = "Zelto";
    EXPECT_EQ(Rijen(), "1:Voorjaar 3:Zomer ");
    EXPECT_EQ(Teller(), 2);
    EXPECT_EQ(devudotest::ReadFile(Data("seizoencodes.zltt")),
              "1\tVoorjaar\r\n3\tZomer\r\n4\tHerfst\r\n5\tWinter\r\n");
}

TEST_F(SeizoenCodesPgTest, AFailingInsertIsShownAndTheTableKeepsItsRows) {
    conn_->Query("ALTER TABLE seizoenscode ADD CHECK (naam <> 'Kapot');");
    SeizoenCodes* s = SeizoenCodes::GetObjectA();
    s->SetOmschrijving(1, "Voorjaar");
    s->SetOmschrijving(2, "Kapot");
    TestDriver driver;
    driver.expectModal<ztlib::TdlgScrollMessage>([&](ztlib::TdlgScrollMessage* d) {
        EXPECT_EQ(d->Caption(), "SeizoenCodes::Opslaan()");
        EXPECT_NE(d->Memo->Lines()->GetTextStr().str().find("seizoenscode"), std::string::npos)
            << d->Memo->Lines()->GetTextStr().str();
        d->SetModalResult(mrOk);
    });
    s->Opslaan();
    EXPECT_EQ(driver.pendingExpectations(), 0);
    EXPECT_EQ(Rijen(), "7:Oud 8:Ouder ");
    EXPECT_EQ(Teller(), 0);
    EXPECT_EQ(devudotest::ReadFile(Data("seizoencodes.zltt")), "1\tVoorjaar\r\n2\tKapot\r\n");
}

}  // namespace
