#include "Zelto/articles/LeveranciersPerArt.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>

#include "Zelto/files/Locks.h"
#include "Zelto/settings/Config.h"
#include "Zelto/storage/FaultHook.h"
#include "Zelto/storage/RecordJournal.h"
#include "bestsource_test_helper.h"
#include "rtl/Classes.h"
#include "rtl/DateTime.h"
#include "storage_crash_helper.h"
#include "testsupport/ProductNameGuard.h"

namespace {

using ztlib::LeveranciersPerArtAccess;
using ztlib::lstMultiInkPrijsLev;
using ztlib::MultiInkPrijsLev;
using ztlib::TBestSource;

// Slots: 1 name, 2 purchase price (two decimals), 3 supplier number,
// 4 supplier name, 5 supplier article number, 42 card number.
const std::string kLayout = zcardtest::Crlf({"Omschrijving:", "20/03/01/15", "Inkoopprijs:", "10/04/01/15d2",
                                             "Relat.nr:", "06/05/01/15", "Leverancier:", "20/06/01/15",
                                             "Artnr.lev:", "12/07/01/15", "[42]Nummer:", "06/19/01/11"});

MultiInkPrijsLev Entry(int relatienr, const char* naam, double prijs, const char* artnr = "A1") {
    MultiInkPrijsLev e;
    e.relatienr = relatienr;
    e.relatiepnt = relatienr + 100;
    e.naam = naam;
    e.artnrlev = artnr;
    e.inkoopprijs = prijs;
    e.datum = EncodeDateTime(2024, 5, 17, 13, 45, 12, 789);
    return e;
}

class LeveranciersTest : public zcardtest::CardTest {
protected:
    zttest::ProductNameGuard product_;
    void SetUp() override {
        CardTest::SetUp();
        product_.Set("ZeltoFB");  // a workstation number for the named locks
        Layout("voor", kLayout);
        TBestSource voor("voor");
        TStringList velden;
        for (int i = 0; i < TBestSource::AANTAL_VELDEN; ++i) velden.Add("");
        velden.Put(1, "Fiets");
        velden.Put(42, "1001");
        recnr_ = voor.InsertRecordBasis(&velden, true, nullptr);
    }
    void TearDown() override {
        ztlib::DisarmStorageFault();
        CardTest::TearDown();
    }
    std::string Veld(int slot) {
        TBestSource voor("voor");
        return voor.GetDirect(recnr_, slot).TrimRight().str();
    }
    static bool VrijVoorAnderen(const char* naam) {
        bool vrij = false;
        std::thread t([&] {
            int holder = 0;
            vrij = ztlib::LockFileNoGui(naam, 5, holder, 0);
            if (vrij) ztlib::UnlockFileNoGui(naam, 5);
        });
        t.join();
        return vrij;
    }

    long recnr_ = 0;
};

TEST_F(LeveranciersTest, TheListIsStoredAsAChainAndTheCardShowsThePreferredEntry) {
    LeveranciersPerArtAccess acc;
    lstMultiInkPrijsLev lijst = {Entry(42, "Gazelle", 12.5),
                                 Entry(7, std::string(50, 'n').c_str(), 3.456, std::string(40, 'a').c_str())};
    ASSERT_TRUE(acc.OpslaanLijst(1001, recnr_, lijst, 2, true));
    EXPECT_TRUE(VrijVoorAnderen("voor"));
    EXPECT_EQ(Veld(2), "3,46");  // at least two decimals, the card's own number form
    EXPECT_EQ(Veld(3), "000007");
    EXPECT_EQ(Veld(4), std::string(20, 'n'));  // the card's field holds 20
    EXPECT_EQ(Veld(5), std::string(12, 'a'));

    // The pointer record and the first chain record, byte by byte.
    const std::string pnt = zadmintest::ReadFile(Data("voor_ipl.pnt"));
    ASSERT_EQ(pnt.size(), static_cast<size_t>(recnr_) * 24);
    const char* p = pnt.data() + (recnr_ - 1) * 24;
    int32_t kaart, eerste;
    uint16_t voorkeur;
    std::memcpy(&kaart, p, 4);
    std::memcpy(&eerste, p + 4, 4);
    std::memcpy(&voorkeur, p + 8, 2);
    EXPECT_EQ(kaart, 1001);
    EXPECT_EQ(eerste, 2);
    EXPECT_EQ(voorkeur, 2);
    const std::string hfd = zadmintest::ReadFile(Data("voor_ipl.hfd"));
    ASSERT_EQ(hfd.size(), 3u * 150);
    const char* r = hfd.data() + 150;
    EXPECT_EQ(std::memcmp(r + 8, "\x11\x05\xE8\x07", 4), 0);  // 17-05-2024
    EXPECT_STREQ(r + 28, "Gazelle");
    EXPECT_EQ(static_cast<uint8_t>(r[114]), 13);
    EXPECT_EQ(static_cast<uint8_t>(r[116]), 12);
    EXPECT_EQ(std::strlen(hfd.data() + 300 + 28), 41u);
    EXPECT_EQ(std::strlen(hfd.data() + 300 + 70), 31u);

    lstMultiInkPrijsLev terug = {Entry(1, "weg", 1)};
    int vk = -1;
    acc.InlezenLijst(0, recnr_, terug, vk);
    EXPECT_EQ(vk, 2);
    ASSERT_EQ(terug.size(), 2u);
    EXPECT_EQ(terug[0].naam.str(), "Gazelle");
    EXPECT_EQ(terug[0].relatiepnt, 142);
    EXPECT_EQ(terug[0].artikelpnt, recnr_);
    EXPECT_EQ(terug[0].datum, EncodeDateTime(2024, 5, 17, 13, 45, 12, 0));  // milliseconds dropped
    EXPECT_EQ(terug[1].naam.Length(), 41);
    EXPECT_TRUE(terug[1] == 7);
    EXPECT_TRUE(terug[1] != 42);

    // A record beyond the pointer file: no list.
    acc.InlezenLijst(0, recnr_ + 10, terug, vk);
    EXPECT_TRUE(terug.empty());
    EXPECT_EQ(vk, 0);
}

TEST_F(LeveranciersTest, PreferredEntriesOutsideTheListShowTheFirst) {
    LeveranciersPerArtAccess acc;
    const lstMultiInkPrijsLev lijst = {Entry(42, "Gazelle", 12.5), Entry(7, "Batavus", 3)};
    for (int voorkeur : {3, 0, -1, 1}) {
        ASSERT_TRUE(acc.OpslaanLijst(1001, recnr_, lijst, voorkeur, false));
        EXPECT_EQ(Veld(3), "000042") << voorkeur;
        EXPECT_EQ(Veld(2), "12,50") << voorkeur;
        int vk = 0;
        lstMultiInkPrijsLev terug;
        acc.InlezenLijst(0, recnr_, terug, vk);
        EXPECT_EQ(vk, static_cast<uint16_t>(voorkeur)) << voorkeur;
    }
    // Storing again reuses the freed records.
    EXPECT_EQ(zadmintest::ReadFile(Data("voor_ipl.hfd")).size(), 3u * 150);

    // An empty list frees the chain and clears the card's four fields.
    ASSERT_TRUE(acc.OpslaanLijst(1001, recnr_, {}, 5, false));
    for (int slot : {2, 3, 4, 5}) EXPECT_EQ(Veld(slot), "") << slot;
    EXPECT_EQ(Veld(1), "Fiets");
    lstMultiInkPrijsLev terug;
    int vk = 0;
    acc.InlezenLijst(0, recnr_, terug, vk);
    EXPECT_TRUE(terug.empty());
    EXPECT_EQ(vk, 5);
}

TEST_F(LeveranciersTest, SearchingBySupplierFindsEveryArticle) {
    LeveranciersPerArtAccess acc;
    ASSERT_TRUE(acc.OpslaanLijst(1001, recnr_, {Entry(42, "Gazelle", 1), Entry(7, "Batavus", 2)}, 1, false));
    // A second article (its card need not exist for the chain; give it one).
    TBestSource voor("voor");
    TStringList velden;
    for (int i = 0; i < TBestSource::AANTAL_VELDEN; ++i) velden.Add("");
    velden.Put(42, "1002");
    const long tweede = voor.InsertRecordBasis(&velden, true, nullptr);
    ASSERT_TRUE(acc.OpslaanLijst(1002, tweede, {Entry(42, "Gazelle", 3)}, 1, false));
    lstMultiInkPrijsLev gevonden = {Entry(1, "al", 0)};
    std::vector<int> stappen;
    acc.ZoekVanLeverancier(42, 142, gevonden, [&](int pm) {
        stappen.push_back(pm);
        return true;
    });
    ASSERT_EQ(gevonden.size(), 3u);  // not emptied first
    EXPECT_EQ(gevonden[1].artikelpnt, recnr_);
    EXPECT_EQ(gevonden[2].artikelpnt, tweede);
    EXPECT_EQ(stappen, (std::vector<int>{500, 750, 1000}));
    lstMultiInkPrijsLev gestopt;
    acc.ZoekVanLeverancier(42, 142, gestopt, [](int) { return false; });
    EXPECT_EQ(gestopt.size(), 1u);
    lstMultiInkPrijsLev ander;
    acc.ZoekVanLeverancier(42, 0, ander);
    EXPECT_TRUE(ander.empty());
}

TEST_F(LeveranciersTest, AFailedCardWriteLeavesListAndLockAsBefore) {
    LeveranciersPerArtAccess acc;
    ASSERT_TRUE(acc.OpslaanLijst(1001, recnr_, {Entry(42, "Gazelle", 1)}, 1, true));
    const std::string pnt = zadmintest::ReadFile(Data("voor_ipl.pnt"));
    const std::string hfd = zadmintest::ReadFile(Data("voor_ipl.hfd"));
    // The card under that record was removed meanwhile: the card file refuses.
    {
        TBestSource voor("voor");
        voor.RemoveRecordEx(recnr_);
    }
    EXPECT_THROW(acc.OpslaanLijst(1001, recnr_, {Entry(7, "Batavus", 2), Entry(8, "Sparta", 3)}, 1, true),
                 Exception);
    EXPECT_TRUE(VrijVoorAnderen("voor"));
    EXPECT_EQ(zadmintest::ReadFile(Data("voor_ipl.pnt")), pnt);
    EXPECT_EQ(zadmintest::ReadFile(Data("voor_ipl.hfd")), hfd);
    // A failing record write: the same.
    ztlib::ArmStorageFault(ztlib::StorageEvent::RecordWrite, 1, ztlib::StorageFault::Fail);
    EXPECT_THROW(acc.OpslaanLijst(1001, recnr_, {Entry(7, "Batavus", 2)}, 1, true), Exception);
    ztlib::DisarmStorageFault();
    EXPECT_TRUE(VrijVoorAnderen("voor"));
    EXPECT_EQ(zadmintest::ReadFile(Data("voor_ipl.hfd")), hfd);
}

TEST_F(LeveranciersTest, AStopBetweenChainAndCardLeavesBothBeforeOrBothAfter) {
    {
        LeveranciersPerArtAccess acc;
        ASSERT_TRUE(acc.OpslaanLijst(1001, recnr_, {Entry(42, "Gazelle", 1)}, 1, false));
    }
    // Every file of the data folder: the chain, its pointers, the card and
    // the card file's indexes.
    std::map<std::string, std::string> voor;
    for (const auto& e : std::filesystem::directory_iterator(Data()))
        if (e.is_regular_file() && e.path().extension() != ".lck" && e.path().filename() != "ztw.log")
            voor[e.path().filename().string()] = zadmintest::ReadFile(e.path().string());
    const auto opslaan = [&] {
        LeveranciersPerArtAccess acc;
        acc.OpslaanLijst(1001, recnr_, {Entry(7, "Batavus", 2), Entry(8, "Sparta", 3)}, 2, false);
    };
    const auto tellingen = zstoragetest::CountStoreEvents(opslaan);
    int stops = 0;
    for (auto event : {ztlib::StorageEvent::RecordWrite, ztlib::StorageEvent::Sync}) {
        for (int n = 1; n <= tellingen.at(event); ++n) {
            for (const auto& [f, bytes] : voor) zadmintest::WriteFile(Data(f), bytes);
            ASSERT_EQ(zstoragetest::RunStoreChild(
                          [&] { ztlib::ArmStorageFault(event, n, ztlib::StorageFault::Die); }, opslaan),
                      ztlib::kStorageFaultExit);
            ztlib::RecordJournal::Recover(ztlib::Administratie::Object()->Pad());
            LeveranciersPerArtAccess acc;
            lstMultiInkPrijsLev lijst;
            int vk = 0;
            acc.InlezenLijst(0, recnr_, lijst, vk);
            const bool na = lijst.size() == 2;
            EXPECT_TRUE(na || (lijst.size() == 1 && lijst[0].naam == "Gazelle")) << n;
            EXPECT_EQ(Veld(4), na ? "Sparta" : "Gazelle") << n;
            EXPECT_EQ(Veld(3), na ? "000008" : "000042") << n;
            ++stops;
        }
    }
    EXPECT_GT(stops, 3);
}

}  // namespace
