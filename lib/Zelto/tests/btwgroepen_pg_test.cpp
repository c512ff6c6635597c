// Uploading the VAT table as periods into fin_btw_tarief of the branch
// database: the Dutch rows of codes 1..4 replaced in one transaction.
#include <gtest/gtest.h>

#include <string>

#include "Zelto/articles/BtwGroepen.h"
#include "Zelto/branchdb/DombrinConnectie.h"
#include "Zelto/dialogs/ScrollMessage.h"
#include "Zelto/settings/Settings.h"
#include "btw_fixture.h"
#include "dombrin_fixture.h"
#include "forms/TestDriver.h"
#include "testsupport/PgRows.h"
#include "testsupport/PgTestDb.h"
#include "testsupport/ProductNameGuard.h"

namespace {

using ztlib::BtwGroepen;
using zttest::Rows;

class BtwUploadTest : public zbtwtest::BtwTest {
protected:
    void SetUp() override {
        BtwTest::SetUp();
        db_.ApplyBranchSchema();
        zadmintest::KassaOpDatabase(db_);
        conn_ = ztlib::OpenDombrinConnection();
        conn_->Query(
            "INSERT INTO fin_btw_tarief VALUES ('NLD', 1, '2001-01-01', '2100-12-31', 5),"
            " ('NLD', 5, '2001-01-01', '2100-12-31', 7), ('BEL', 2, '2001-01-01', '2100-12-31', 21)");
    }
    zttest::ProductNameGuard product_;
    void TearDown() override {
        conn_.reset();
        BtwTest::TearDown();
    }
    std::string Tarieven() {
        return Rows(conn_,
                    "SELECT iso3land, btw_code, dt_begin, dt_eind, perc::float8 FROM fin_btw_tarief"
                    " ORDER BY iso3land, btw_code, dt_begin");
    }

    zttest::PgTestDb db_;
    PgConnShrdPtr conn_;
};

TEST_F(BtwUploadTest, DutchCodesOneToFourBecomePeriodsOfTheTable) {
    EXPECT_TRUE(BtwGroepen::GetObjectA()->Upload());
    EXPECT_EQ(Tarieven(),
              "BEL,2,2001-01-01,2100-12-31,21;"
              "NLD,1,2001-01-01,2100-12-31,6;"
              "NLD,2,2001-01-01,2012-09-30,19;NLD,2,2012-10-01,2100-12-31,21;"
              "NLD,3,2001-01-01,2100-12-31,0;NLD,4,2001-01-01,2100-12-31,0;"
              "NLD,5,2001-01-01,2100-12-31,7");

    // A change within a year starts a period on the first of its month.
    BtwGroepen::DestroyObject();
    StdGrb(2019, 9, 21);
    MaandTarieven(2019, 1, 1, {6, 6, 6, 6, 6, 6, 9, 9, 9, 9, 9, 9});
    StdGrb(2021, 9, 21, 0, 3);
    EXPECT_TRUE(BtwGroepen::GetObjectA()->Upload());
    EXPECT_EQ(Rows(conn_,
                   "SELECT btw_code, dt_begin, dt_eind, perc::float8 FROM fin_btw_tarief"
                   " WHERE iso3land = 'NLD' AND btw_code IN (1, 4) ORDER BY btw_code, dt_begin"),
              "1,2001-01-01,2019-06-30,6;1,2019-07-01,2100-12-31,9;"
              "4,2001-01-01,2020-12-31,0;4,2021-01-01,2100-12-31,3");
}

TEST_F(BtwUploadTest, ATableStartingBefore2001GivesOnlyPeriodsFrom2001) {
    StdGrb(1998, 6, 17.5);
    StdGrb(2001, 6, 19);
    StdGrb(2002, 6, 19);
    EXPECT_TRUE(BtwGroepen::GetObjectA()->Upload());
    EXPECT_EQ(Rows(conn_,
                   "SELECT btw_code, dt_begin, dt_eind, perc::float8 FROM fin_btw_tarief"
                   " WHERE iso3land = 'NLD' AND btw_code <= 2 ORDER BY btw_code, dt_begin"),
              "1,2001-01-01,2100-12-31,6;2,2001-01-01,2100-12-31,19");
    EXPECT_EQ(Rows(conn_, "SELECT count(*) FROM fin_btw_tarief WHERE dt_eind < dt_begin"), "0");
}

TEST_F(BtwUploadTest, AFailingInsertLeavesTheOldRows) {
    conn_->Query("ALTER TABLE fin_btw_tarief ADD CONSTRAINT geen_19 CHECK (perc <> 19)");
    const std::string voor = Tarieven();
    TestDriver td;
    td.expectModal<ztlib::TdlgScrollMessage>([&](ztlib::TdlgScrollMessage* d) {
        EXPECT_EQ(d->Caption(), "BTW synchronisatie");
        EXPECT_EQ(d->Memo->Lines()->Get(0), "Fout tijdens het aanpassen van de BTW tarieven in dombrin.");
        d->SetModalResult(mrOk);
    });
    EXPECT_FALSE(BtwGroepen::GetObjectA()->Upload());
    EXPECT_EQ(td.pendingExpectations(), 0);
    EXPECT_EQ(Tarieven(), voor);
}

TEST_F(BtwUploadTest, WithoutTheBranchDatabaseNothingIsSent) {
    ztlib::IniSettings kassa("Dombrin", "C:\\zelto\\Admin001\\Tolvar.ini");
    kassa.WriteBool("Activeer", false);
    conn_->Query("DROP TABLE fin_btw_tarief");
    EXPECT_TRUE(BtwGroepen::GetObjectA()->Upload());
}

}  // namespace
