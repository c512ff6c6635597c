// Activity locations in the branch-management database: reading the offered
// ones, whether receipts name one, withdrawing one, and the errors the user
// sees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Zelto/branchdb/DombrinConnectie.h"
#include "Zelto/branchdb/HnActiviteit.h"
#include "Zelto/dialogs/ScrollMessage.h"
#include "Zelto/translation/Taal.h"
#include "ZeltoPostgres/PgException.h"
#include "forms/StdCtrls.h"
#include "forms/TestDriver.h"
#include "testsupport/PgRows.h"
#include "testsupport/PgTestDb.h"

namespace {

using ztlib::stHnActiviteit;
using zttest::Rows;

struct Melding {
    std::string caption;
    std::string tekst;
};

// Expects the scrolling error dialog, notes what it shows and closes it.
void VerwachtFout(TestDriver& td, Melding& gezien) {
    td.expectModal<ztlib::TdlgScrollMessage>([&](ztlib::TdlgScrollMessage* d) {
        gezien.caption = d->Caption().str();
        for (int i = 0; i < d->Memo->Lines()->Count; ++i)
            gezien.tekst += d->Memo->Lines()->Get(i).str() + "\n";
        for (int i = 0; i < d->pnlKnoppen->ControlCount(); ++i)
            if (auto* b = dynamic_cast<TButton*>(d->pnlKnoppen->Controls(i))) {
                td.click(b);
                return;
            }
    });
}

class HnActiviteitPgTest : public ::testing::Test {
protected:
    void SetUp() override {
        db_.ApplyBranchSchema();
        conn_ = PgConnShrdPtr(new ZeltoPostgres::PgConnection());
        conn_->Connect(db_.ConnInfo().c_str());
        ztlib::taal_detail::Install("test", {{"Verwijder activiteit", "Remove activity"}}, {});
    }
    void TearDown() override { ztlib::taal_detail::Install("", {}, {}); }

    zttest::PgTestDb db_;
    PgConnShrdPtr conn_;
};

TEST_F(HnActiviteitPgTest, OfferedLocationsAreReadByNumberWithTheirNullRules) {
    // Rows written by other programs may hold NULLs the schema now refuses.
    conn_->Query("ALTER TABLE hnactiviteitlocatie ALTER is_orv DROP NOT NULL, ALTER is_pvk DROP NOT NULL");
    conn_->Query(
        "INSERT INTO hnactiviteitlocatie VALUES "
        "(7, 'Strand', false, true, '2025-03-01', '2025-03-31', 999, 4, true),"
        "(2, NULL, true, NULL, NULL, NULL, NULL, NULL, false),"
        "(5, 'Weg', false, false, NULL, NULL, 0, 0, false),"
        "(3, 'Caf\xE9', NULL, true, NULL, '2025-01-01', 1, 2, false)");
    std::vector<stHnActiviteit> lijst(2);
    ztlib::HNActiviteitInlezenDB(lijst, conn_);
    ASSERT_EQ(lijst.size(), 3u) << "withdrawn locations are not read";
    EXPECT_EQ(lijst[0].nr, 2);
    EXPECT_EQ(lijst[0].locatienaam, "");
    EXPECT_TRUE(lijst[0].isOrv);
    EXPECT_FALSE(lijst[0].isPvk) << "NULL reads as false";
    EXPECT_EQ(lijst[0].beginDatum, 0.0);
    EXPECT_EQ(lijst[0].knoppenlayoutFiliaalNr, 0);
    EXPECT_EQ(lijst[1].nr, 3);
    EXPECT_EQ(lijst[1].locatienaam, "Caf\xE9");
    EXPECT_FALSE(lijst[1].isOrv);
    EXPECT_EQ(lijst[1].eindDatum, TDateTime(2025, 1, 1));
    EXPECT_EQ(lijst[1].knoppenlayoutZadirNr, 2);
    EXPECT_EQ(lijst[2].nr, 7);
    EXPECT_EQ(lijst[2].beginDatum, TDateTime(2025, 3, 1));
    EXPECT_EQ(lijst[2].knoppenlayoutFiliaalNr, 999);
    EXPECT_TRUE(lijst[2].opnieuwVragen);
}

TEST_F(HnActiviteitPgTest, AReadErrorIsShownAndTheRowsBeforeItStay) {
    conn_->Query("ALTER TABLE hnactiviteitlocatie ALTER opnieuw_vragen DROP NOT NULL");
    conn_->Query(
        "INSERT INTO hnactiviteitlocatie (nr, locatienaam, is_pvk, opnieuw_vragen) VALUES "
        "(1, 'Een', true, false), (2, 'Twee', true, NULL), (3, 'Drie', true, false)");
    TestDriver td;
    Melding gezien;
    VerwachtFout(td, gezien);
    std::vector<stHnActiviteit> lijst;
    ztlib::HNActiviteitInlezenDB(lijst, conn_);
    EXPECT_EQ(td.pendingExpectations(), 0);
    EXPECT_EQ(gezien.caption, "<!Inlezen activiteiten!>");
    EXPECT_NE(gezien.tekst.find("opnieuw_vragen"), std::string::npos) << gezien.tekst;
    ASSERT_EQ(lijst.size(), 1u);
    EXPECT_EQ(lijst[0].locatienaam, "Een");

    conn_->Query("DROP TABLE hnactiviteitlocatie");
    Melding weg;
    VerwachtFout(td, weg);
    ztlib::HNActiviteitInlezenDB(lijst, conn_);
    EXPECT_EQ(td.pendingExpectations(), 0);
    EXPECT_TRUE(lijst.empty());
    EXPECT_NE(weg.tekst.find("hnactiviteitlocatie"), std::string::npos) << weg.tekst;
}

TEST_F(HnActiviteitPgTest, ReceiptsNamingAnActivityAndErrorsPassOn) {
    // Without a receipts table the caller gets the database's error.
    EXPECT_THROW(ztlib::HNActiviteitHeeftMutaties(1, conn_), ZeltoPostgres::PgException);
    // Receipts belong to the sales side; the test needs only their activity.
    conn_->Query("CREATE TABLE IF NOT EXISTS kassabon (id serial PRIMARY KEY, activiteit integer)");
    conn_->Query("INSERT INTO kassabon (activiteit) VALUES (4), (4), (NULL)");
    EXPECT_TRUE(ztlib::HNActiviteitHeeftMutaties(4, conn_));
    EXPECT_FALSE(ztlib::HNActiviteitHeeftMutaties(5, conn_));
    EXPECT_FALSE(ztlib::HNActiviteitHeeftMutaties(0, conn_));
}

TEST_F(HnActiviteitPgTest, WithdrawingKeepsTheRowAndHidesIt) {
    conn_->Query(
        "INSERT INTO hnactiviteitlocatie (nr, locatienaam, is_orv, is_pvk) VALUES "
        "(1, 'Een', true, true), (2, 'Twee', false, true)");
    ztlib::HNActiviteitVerwijder(1, conn_);
    ztlib::HNActiviteitVerwijder(9, conn_);  // no such row: nothing happens
    EXPECT_EQ(Rows(*conn_, "SELECT nr, is_orv, is_pvk FROM hnactiviteitlocatie ORDER BY nr"), "1,f,f;2,f,t");
    std::vector<stHnActiviteit> lijst;
    ztlib::HNActiviteitInlezenDB(lijst, conn_);
    ASSERT_EQ(lijst.size(), 1u);
    EXPECT_EQ(lijst[0].nr, 2);

    conn_->Query("DROP TABLE hnactiviteitlocatie");
    TestDriver td;
    Melding gezien;
    VerwachtFout(td, gezien);
    ztlib::HNActiviteitVerwijder(2, conn_);
    EXPECT_EQ(td.pendingExpectations(), 0);
    EXPECT_EQ(gezien.caption, "Remove activity");
    EXPECT_NE(gezien.tekst.find("hnactiviteitlocatie"), std::string::npos) << gezien.tekst;
}

}  // namespace
