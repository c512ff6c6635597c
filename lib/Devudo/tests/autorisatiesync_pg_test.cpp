// Rights files brought in line with the branch database's rights tables.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Devudo/Autorisatie.h"
#include "Devudo/AutorisatieSync.h"
#include "Zelto/branchdb/DombrinConnectie.h"
#include "Zelto/cards/BestSource.h"
#include "Zelto/settings/Config.h"
#include "Zelto/settings/Werkplek.h"
#include "ZeltoPostgres/PgConnection.h"
#include "devudo_fixture.h"
#include "rtl/Classes.h"
#include "testsupport/PgTestDb.h"

using namespace Devudo;

namespace {

const char* const kA = "{E2253C51-348D-44e3-9D0C-FD54F107B2CD}";
const char* const kB = "{DC7CD844-6AEE-48dd-B865-CF28168B1F24}";
const char* const kC = "{49712772-7746-4205-8949-2DE4677ECD6B}";

// The rights tables are kept by the back office; the tests create them.
const char* const kTabellen =
    "CREATE TABLE kasauth_groep (nr integer PRIMARY KEY, ts timestamp);"
    "CREATE TABLE kasauth_groep_rechten (groep_nr integer, optie varchar, waarde boolean);"
    "CREATE TABLE kasauth_medew (medew_nr integer, filiaal_nr integer, groep_nr integer, ts timestamp);"
    "CREATE TABLE kasauth_medew_rechten (medew_nr integer, filiaal_nr integer, optie varchar, waarde "
    "boolean);";

const char* const kLayout = "[0]Medew.naam:\r\n20/02/01/11\r\n[42]Nr:\r\n05/19/01/11\r\n";

class AutorisatieSyncPgTest : public devudotest::AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        db_.ApplyBranchSchema();
        conn_ = ztlib::OpenDombrinConnection(db_.ConnInfo().c_str(), 10);
        conn_->Query(kTabellen);
        conn_->Query(
            "INSERT INTO kasauth_groep VALUES (1, '2024-01-01'), (2, '2024-01-01');"
            "INSERT INTO kasauth_groep_rechten VALUES (1, 'A', true), (1, 'B', false), (2, 'C', true);"
            // 7: group 1, own B allowed and own C (not in the group); 8: no
            // group; 9: group 1 at another branch; 10: group 1, old rows.
            "INSERT INTO kasauth_medew VALUES (7, 5, 1, '2024-03-01'), (8, 5, NULL, '2024-03-01'),"
            "  (9, 6, 1, '2024-03-01'), (10, 5, 2, '2024-02-01');"
            "INSERT INTO kasauth_medew_rechten VALUES (7, 5, 'B', true), (7, 5, 'C', true), (9, 5, 'A', "
            "false);");
        conn_->Query(AnsiString("UPDATE kasauth_groep_rechten SET optie = CASE optie WHEN 'A' THEN '") + kA +
                     "' WHEN 'B' THEN '" + kB + "' ELSE '" + kC + "' END;" +
                     "UPDATE kasauth_medew_rechten SET optie = CASE optie WHEN 'A' THEN '" + kA +
                     "' WHEN 'B' THEN '" + kB + "' ELSE '" + kC + "' END;");
        product_.Set("ZeltoQ");
        ztlib::SetFiliaalNr(100, 5);
        devudotest::WriteFile(Data("medew.dbs"), kLayout);
        devudotest::WriteFile(Data("tolva001/autor008"), "x=\r\n");
        devudotest::WriteFile(Data("tolva001/autor010"), "oud=\r\n");
    }
    void TearDown() override {
        conn_.reset();
        AdminTest::TearDown();
    }
    zttest::PgTestDb db_;
    PgConnShrdPtr conn_;
};

}  // namespace

TEST_F(AutorisatieSyncPgTest, FullRunMergesGroupAndOwnRights) {
    std::vector<int> stappen;
    UpdateAutorisatie(conn_, "2024-02-15", [&](const AnsiString& titel, const AnsiString&, int pct) {
        EXPECT_EQ(titel, "Synchronisatie medewerker autorisatie");
        stappen.push_back(pct);
    });
    // Without an "actief" group the run ends after determining the active ones.
    EXPECT_EQ(stappen, (std::vector<int>{0, 16, 33, 50, 66}));
    Autorisatie a;
    a.Inlezen(7);
    EXPECT_TRUE(a.Get(kA));
    EXPECT_TRUE(a.Get(kB));   // own value wins over the group's
    EXPECT_FALSE(a.Get(kC));  // only in the own rights: not stored
    EXPECT_EQ(a.Items().size(), 2u);
    EXPECT_FALSE(devudotest::Exists(Data("tolva001/autor008")));  // NULL group
    EXPECT_FALSE(devudotest::Exists(Data("tolva001/autor009")));  // other branch
    // Own row and group not changed after the moment: left as it was.
    EXPECT_EQ(devudotest::ReadFile(Data("tolva001/autor010")), "oud=\r\n");
    // A group row changed after the moment takes its employees along.
    conn_->Query("UPDATE kasauth_groep SET ts = '2024-09-01' WHERE nr = 2;");
    UpdateAutorisatie(conn_, "2024-06-01", {});
    Autorisatie b;
    b.Inlezen(10);
    EXPECT_TRUE(b.Get(kC));
    EXPECT_EQ(b.Items().size(), 1u);
}

TEST_F(AutorisatieSyncPgTest, EmptyMomentTakesEveryoneAndSingleEmployee) {
    UpdateAutorisatie(conn_, "", {});
    Autorisatie a;
    a.Inlezen(10);
    EXPECT_TRUE(a.Get(kC));
    std::filesystem::remove(Data("tolva001/autor007"));
    UpdateAutorisatieEnkele(conn_, 7);
    Autorisatie b;
    b.Inlezen(7);
    EXPECT_TRUE(b.Get(kB));
    // Not registered at this branch: nothing written.
    UpdateAutorisatieEnkele(conn_, 9);
    EXPECT_FALSE(devudotest::Exists(Data("tolva001/autor009")));
}

TEST_F(AutorisatieSyncPgTest, ActivePassFlagsTheRegisteredEmployeesThroughTheCardWrites) {
    // Groups "Keuken" and "Actief"; registered at branch 5 are 7, 8 and 10.
    devudotest::WriteFile(Data("medew.grl"), "@Medewerkers\r\nKeuken\r\n01/K\r\nActief\r\n02/A\r\n");
    struct Kaart {
        const char* nr;
        bool keuken, actief;  // as stored
        bool actiefNa;        // after the pass
    };
    const std::vector<Kaart> kaarten = {
        {"7", true, false, true},    // registered: set, the other group kept
        {"8", false, true, true},    // registered and already set
        {"9", false, true, false},   // registered at another branch only: cleared
        {"12", true, false, false},  // not registered and not set
    };
    // Card writes take the card file's lock, which names the workstation.
    ASSERT_TRUE(ztlib::TtyToevoegen("kassa"));
    std::map<std::string, long> recnrs;
    {
        ztlib::TBestSource bron("medew");
        for (const Kaart& k : kaarten) {
            TStringList velden;
            for (int i = 0; i < ztlib::TBestSource::AANTAL_VELDEN; ++i) velden.Add("");
            velden.Put(0, AnsiString("medewerker ") + k.nr);
            velden.Put(42, k.nr);
            bool groepen[16] = {k.keuken, k.actief};
            recnrs[k.nr] = bron.InsertRecordS(&velden, groepen);
            ASSERT_GT(recnrs[k.nr], 0);
        }
    }
    std::vector<int> stappen;
    UpdateAutorisatie(conn_, "", [&](const AnsiString& titel, const AnsiString&, int pct) {
        if (titel == "Synchronisatie medewerker autorisatie") stappen.push_back(pct);
    });
    EXPECT_EQ(stappen, (std::vector<int>{0, 16, 33, 50, 66, 83, 100}));

    std::set<long> actief;
    {
        ztlib::TBestSource bron("medew");
        for (const Kaart& k : kaarten) {
            bool vlaggen[16];
            bron.GetGroepenData(recnrs[k.nr], vlaggen);
            EXPECT_EQ(vlaggen[0], k.keuken) << k.nr;
            EXPECT_EQ(vlaggen[1], k.actiefNa) << k.nr;
        }
        // The group's own index follows the flags.
        bron.SetGroepIndex(1);
        long stappenOver = 10;
        for (long r = bron.FirstRecord(nullptr, "", ztlib::TBestSource::VELD_MEMO, 0);
             r > 0 && stappenOver-- > 0; r = bron.NextRecord(nullptr, r)) {
            long kaartnr = 0;
            bron.ReadRecord(nullptr, r, &kaartnr);
            actief.insert(kaartnr);
        }
    }
    EXPECT_EQ(actief, (std::set<long>{7, 8}));

    // A second pass finds every flag right and writes no file of the card file.
    const auto oud = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::vector<std::filesystem::path> bestanden;
    for (const auto& e : std::filesystem::directory_iterator(Data()))
        if (e.path().filename().string().rfind("medew", 0) == 0) {
            std::filesystem::last_write_time(e.path(), oud);
            bestanden.push_back(e.path());
        }
    UpdateAutorisatie(conn_, "2099-01-01", {});
    for (const auto& b : bestanden) EXPECT_EQ(std::filesystem::last_write_time(b), oud) << b;
}
