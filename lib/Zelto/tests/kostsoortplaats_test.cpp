#include "Zelto/articles/KostSoortPlaats.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <thread>

#include "Zelto/EZelto.h"
#include "Zelto/files/Locks.h"
#include "Zelto/settings/Config.h"
#include "Zelto/storage/FaultHook.h"
#include "Zelto/storage/RecordCache.h"
#include "admin_fixture.h"
#include "storage_crash_helper.h"
#include "testsupport/ProductNameGuard.h"

namespace {

using ztlib::clKostSoortPlaats;

class KostSoortTest : public zadmintest::AdminTest {
protected:
    zttest::ProductNameGuard product_;
    void SetUp() override {
        AdminTest::SetUp();
        product_.Set("ZeltoFB");  // a workstation number for the named locks
    }
    void TearDown() override {
        ztlib::DisarmStorageFault();
        AdminTest::TearDown();
    }
    // A lock of this thread that is still held shows in a second hold from
    // another thread, which must then fail.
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
};

TEST_F(KostSoortTest, AYearWithoutFilesHas99EmptyTypesWith99Centres) {
    clKostSoortPlaats k;
    EXPECT_TRUE(k.Inlezen(0));  // year 0 on a new object loads nothing
    EXPECT_TRUE(k.m_Soorten.empty());
    EXPECT_TRUE(k.Inlezen(2024));
    ASSERT_EQ(k.m_Soorten.size(), 99u);
    EXPECT_EQ(k.m_Soorten[98].nr, 99);
    ASSERT_EQ(k.m_Soorten[0].plaatsen.size(), 99u);
    EXPECT_EQ(k.m_Soorten[0].plaatsen[98].nr, 99);
    EXPECT_TRUE(k.m_Soorten[0].plaatsen[98].omschr.IsEmpty());
    EXPECT_EQ(k.GetOmschr(4, 0).str(), "04 (?)");
    EXPECT_EQ(k.GetOmschr(0, 5).str(), "");
    EXPECT_THROW(k.Inlezen(1979), ztlib::EMLogic);
}

TEST_F(KostSoortTest, StoredTypesAndCentresReadBack) {
    clKostSoortPlaats k;
    k.Inlezen(2024);
    k.m_Soorten[2].omschr = "Huisvesting";
    k.m_Soorten[2].plaatsen[6].omschr = "Energie";
    k.m_Soorten[2].plaatsen[1].omschr = "Huur";
    k.m_Soorten[2].plaatsen[3].omschr = "   ";  // blanks only: not stored
    k.m_Soorten[5].omschr = std::string(50, 'x');
    k.m_Soorten[5].plaatsen[0].omschr = std::string(45, 'p');
    ASSERT_TRUE(k.Opslaan(2024));
    EXPECT_TRUE(zadmintest::Exists(Data("kostsoort24")));
    EXPECT_EQ(zadmintest::ReadFile(Data("kostsoort24")).size(), 99u * 92);

    // The bytes of the type record as the layout gives them.
    const std::string soorten = zadmintest::ReadFile(Data("kostsoort24"));
    const char* r3 = soorten.data() + 2 * 92;
    int16_t nr;
    std::memcpy(&nr, r3, 2);
    EXPECT_EQ(nr, 3);
    EXPECT_STREQ(r3 + 2, "Huisvesting");
    int32_t eerste, laatste;
    std::memcpy(&eerste, r3 + 44, 4);
    std::memcpy(&laatste, r3 + 48, 4);
    EXPECT_GT(eerste, 1);
    EXPECT_GT(laatste, eerste);

    clKostSoortPlaats l;
    l.Inlezen(2024);
    EXPECT_EQ(l.GetOmschr(3, 7).str(), "03 Huisvesting / 03.07 Energie");
    EXPECT_EQ(l.GetOmschr(3, 0).str(), "03 Huisvesting");
    EXPECT_EQ(l.GetOmschr(3, 4).str(), "03 Huisvesting / 03.04 (?)");
    EXPECT_EQ(l.GetOmschr(3, 120).str(), "03 Huisvesting / 03.120 (?)");
    EXPECT_EQ(l.GetOmschr(120, 0).str(), "120 (?)");
    EXPECT_EQ(l.m_Soorten[5].omschr.str(), std::string(40, 'x'));
    EXPECT_EQ(l.m_Soorten[5].plaatsen[0].omschr.str(), std::string(40, 'p'));
    EXPECT_TRUE(l.m_Soorten[2].plaatsen[3].omschr.IsEmpty());
    EXPECT_TRUE(l.m_Soorten[2].plaatsen[1].omschr == "Huur");
    EXPECT_TRUE(l.m_Soorten[2].plaatsen[2].omschr.IsEmpty());

    // Storing again reuses the freed centre records.
    const size_t groot = zadmintest::ReadFile(Data("kostplaats24")).size();
    ASSERT_TRUE(l.Opslaan(2024));
    ASSERT_TRUE(l.Opslaan(2024));
    EXPECT_EQ(zadmintest::ReadFile(Data("kostplaats24")).size(), groot);
}

TEST_F(KostSoortTest, TheLoadedYearKeepsItsEdits) {
    clKostSoortPlaats k;
    k.Inlezen(2024);
    k.m_Soorten[0].omschr = "bewerkt";
    k.Inlezen(2024);
    EXPECT_EQ(k.m_Soorten[0].omschr.str(), "bewerkt");
    k.Inlezen(2025);
    EXPECT_TRUE(k.m_Soorten[0].omschr.IsEmpty());
    EXPECT_EQ(k.m_Jaar, 2025);
    k.Opslaan(2024);
    EXPECT_EQ(k.m_Jaar, 2025);
}

TEST_F(KostSoortTest, TheLockIsGivenBackWhenTheStoreFails) {
    clKostSoortPlaats k;
    k.Inlezen(2024);
    k.m_Soorten[0].omschr = "Auto";
    ASSERT_TRUE(k.Opslaan(2024));
    EXPECT_TRUE(VrijVoorAnderen("finad"));
    // A broken year raises out of the record cache after the lock was taken.
    EXPECT_THROW(k.Opslaan(1900), ztlib::EMLogic);
    EXPECT_TRUE(VrijVoorAnderen("finad"));
    // A failing write as well; the files stay as they were.
    const std::string voor = zadmintest::ReadFile(Data("kostsoort24"));
    k.m_Soorten[0].omschr = "Fiets";
    ztlib::ArmStorageFault(ztlib::StorageEvent::RecordWrite, 1, ztlib::StorageFault::Fail);
    EXPECT_THROW(k.Opslaan(2024), Exception);
    ztlib::DisarmStorageFault();
    EXPECT_TRUE(VrijVoorAnderen("finad"));
    EXPECT_EQ(zadmintest::ReadFile(Data("kostsoort24")), voor);
}

TEST_F(KostSoortTest, AStopInTheMiddleOfAStoreLeavesBeforeOrAfter) {
    clKostSoortPlaats k;
    k.Inlezen(2024);
    k.m_Soorten[0].omschr = "Auto";
    k.m_Soorten[0].plaatsen[0].omschr = "Brandstof";
    ASSERT_TRUE(k.Opslaan(2024));
    const std::string voorS = zadmintest::ReadFile(Data("kostsoort24"));
    const std::string voorP = zadmintest::ReadFile(Data("kostplaats24"));
    k.m_Soorten[0].plaatsen[0].omschr = "";
    k.m_Soorten[0].plaatsen[1].omschr = "Onderhoud";
    k.m_Soorten[7].plaatsen[4].omschr = "Porti";
    const auto opslaan = [&] { k.Opslaan(2024); };
    const int syncs = zstoragetest::CountStoreEvents(opslaan)[ztlib::StorageEvent::Sync];
    ASSERT_GT(syncs, 0);
    for (int n = 1; n <= syncs; ++n) {
        zadmintest::WriteFile(Data("kostsoort24"), voorS);
        zadmintest::WriteFile(Data("kostplaats24"), voorP);
        const int rc = zstoragetest::RunStoreChild(
            [&] { ztlib::ArmStorageFault(ztlib::StorageEvent::Sync, n, ztlib::StorageFault::Die); }, opslaan);
        ASSERT_EQ(rc, ztlib::kStorageFaultExit) << n;
        // The stopped workstation's claim stays in the lock file until it is
        // cleared; clear it as the restart of that workstation would.
        std::remove(Data("finad.lck").c_str());
        ztlib::RecordJournal::Recover(AnsiString(Data().c_str()));
        clKostSoortPlaats l;
        l.Inlezen(2024);
        const bool voor = l.m_Soorten[0].plaatsen[0].omschr == "Brandstof";
        EXPECT_EQ(l.m_Soorten[0].plaatsen[1].omschr == "Onderhoud", !voor) << n;
        EXPECT_EQ(l.m_Soorten[7].plaatsen[4].omschr == "Porti", !voor) << n;
    }
}

}  // namespace
