// The test and the reorganisation of a card file, also stopped part-way.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Zelto/files/Locks.h"
#include "Zelto/settings/Config.h"
#include "Zelto/storage/FaultHook.h"
#include "bestsource_test_helper.h"
#include "forms/ExtCtrls.h"
#include "forms/TestDriver.h"
#include "rtl/Classes.h"
#include "testsupport/LockWait.h"
#include "testsupport/ProductNameGuard.h"

using ztlib::TBestSource;

namespace {

const std::string kLayout =
    zcardtest::Crlf({"[0]Memo:", "06/18/01/11", "Naam:", "06/03/01/11", "Relatie:", "04/04/01/11",
                     "[42]Nr:", "06/19/01/11", "[43]Zoek:", "04/20/01/20*0104"});

class ReorgTest : public zcardtest::CardTest {
protected:
    zttest::ProductNameGuard product_;
    void SetUp() override {
        CardTest::SetUp();
        product_.Set("ZeltoFB");  // a workstation number for the named locks
        Layout("kaart", kLayout);
        zadmintest::WriteFile(Data("kaart.grl"),
                              zcardtest::Crlf({"@R", "Klanten", "01/K", "Leveranciers", "02/L"}));
        zadmintest::WriteFile(Data("roruzove.ini"), "[BestSourceKAART]\r\nExtraIndex=relatie\r\n");
    }
    void TearDown() override {
        ztlib::DisarmStorageFault();
        CardTest::TearDown();
    }
    // Cards written raw (no index), as an old program or a copied file leaves them.
    void Raw(TBestSource& bron, long recnr, const char* naam, const char* nummer, const char* relatie = "") {
        bron.Get(recnr);
        bron.SetFieldTekst(1, naam);
        bron.SetFieldTekst(2, relatie);
        bron.SetFieldTekst(42, nummer);
        bron.Put(recnr);
    }
    std::vector<std::string> Log(TBestSource& bron, bool& goed) {
        std::vector<std::string> regels;
        goed = bron.Test({}, [&](const AnsiString& r) { regels.push_back(r.str()); });
        return regels;
    }
    static bool Heeft(const std::vector<std::string>& regels, const std::string& regel) {
        return std::find(regels.begin(), regels.end(), regel) != regels.end();
    }
    std::map<std::string, std::string> Bestanden() { return zcardtest::Bestanden(Data()); }
    // A damaged file: duplicate number 120 (records 5 and 9), "42" unpadded,
    // a later card that already holds 900000, no indexes, a free record
    // outside the free list.
    void Beschadigd() {
        TBestSource bron("kaart");
        bron.Get(1);
        bron.SetFieldTekst(0, "11");
        bron.SetFieldTekst(1, "0");
        bron.Put(1);
        const char* namen[] = {"Anna", "Bert", "Carl", "Dirk", "Eva", "Fien", "Gijs", "Hans", "Ivo", "Jan"};
        const char* nummers[] = {"", "1", "2", "3", "120", "42", "6", "7", "120", "900000", "10"};
        for (long r = 2; r <= 11; ++r) Raw(bron, r, namen[r - 2], nummers[r - 1], r % 3 ? "7" : "8");
        Raw(bron, 4, "", "000000");
    }
};

TEST_F(ReorgTest, TestReportsWhatIsWrongAndReorgRepairsIt) {
    Beschadigd();
    TBestSource bron("kaart");
    bool goed = true;
    const auto regels = Log(bron, goed);
    EXPECT_FALSE(goed);
    EXPECT_EQ(regels.front(), "MSG: Start controle.");
    EXPECT_TRUE(Heeft(regels, "ERR: kaartnummer 120 komt vaker voor record 9, 5"));
    EXPECT_TRUE(Heeft(regels, "OK: Er zijn: 10 bestandskaarten waarvan: 9 ingebruik en 1 vrij."));
    EXPECT_TRUE(Heeft(regels, "ERR: Kaart pnt: 4 mist in de vrijelijst."));
    EXPECT_TRUE(Heeft(regels, "MSG RelIndex rel: 7"));
    EXPECT_TRUE(Heeft(regels, "MSG Groep: Klanten"));
    EXPECT_EQ(regels.back(), "MSG: Einde controle.");

    std::vector<std::string> log;
    TestDriver driver;
    EXPECT_EQ(bron.Reorg(
                  {}, [&](const AnsiString& r) { log.push_back(r.str()); }, 7),
              0);
    EXPECT_EQ(log, (std::vector<std::string>{"Start reorg", "Einde reorg"}));
    EXPECT_EQ(bron.GetDirect(5, 42), "000120");
    // 900000 belongs to record 10 further on: the duplicate gets the next one.
    EXPECT_EQ(bron.GetDirect(9, 42), "900001");
    EXPECT_EQ(bron.GetDirect(10, 42), "900000");
    EXPECT_EQ(bron.GetDirect(6, 42), "000042");
    EXPECT_EQ(bron.GetDirect(2, 0), "anna7");
    EXPECT_EQ(bron.ReadKaartNr(42), 6);
    // Only the free list is left as it was.
    Raw(bron, 1, "0", "");
    bron.Get(1);
    bron.SetFieldTekst(0, "11");
    bron.SetFieldTekst(1, "4");
    bron.SetFieldTekst(42, "");
    bron.Put(1);
    bron.Get(4);
    bron.SetFieldTekst(1, "0");
    bron.Put(4);
    const auto na = Log(bron, goed);
    EXPECT_TRUE(goed);
    for (const auto& regel : na)
        if (regel.rfind("ERR", 0) == 0) ADD_FAILURE() << regel;
    EXPECT_EQ(zcardtest::Gebreken(bron), "");
}

TEST_F(ReorgTest, FreeListLoopsAndPointersOutsideAreNotFollowed) {
    TBestSource bron("kaart");
    for (long r = 2; r <= 8; ++r) Raw(bron, r, "x", r == 3 || r == 7 ? "0" : AnsiString(r).c_str());
    const struct {
        const char* kop;
        const char* volgende3;
        const char* regel;
    } gevallen[] = {
        {"3", "7", "ERR: Vrijelijst is oneindig, lus begint bij pnt: 3"},
        {"99", "0", "ERR: Vrijelijst wijst buiten het bestand, pnt: 99"},
        {"2", "0", "ERR: Vrijelijst bevat gebruikte kaart, pnt: 2"},
    };
    for (const auto& g : gevallen) {
        bron.Get(1);
        bron.SetFieldTekst(1, g.kop);
        bron.Put(1);
        bron.Get(3);
        bron.SetFieldTekst(1, g.volgende3);
        bron.Put(3);
        bron.Get(7);
        bron.SetFieldTekst(1, "3");
        bron.Put(7);
        bool goed = true;
        const auto regels = Log(bron, goed);
        EXPECT_FALSE(goed) << g.regel;
        EXPECT_TRUE(Heeft(regels, g.regel)) << ::testing::PrintToString(regels);
    }
}

TEST_F(ReorgTest, OnlyIndexFilesOfTheRelationFolderGoAndALockedFileIsLeftAlone) {
    Beschadigd();
    zadmintest::WriteFile(Data("kaart_dir/m000099"), "oud");
    zadmintest::WriteFile(Data("kaart_dir/m000099.pnt"), "oud");
    zadmintest::WriteFile(Data("kaart_dir/notities.txt"), "blijft");
    TBestSource bron("kaart");
    TestDriver driver;
    EXPECT_EQ(bron.Reorg({}, {}, 1), 0);
    // Flag 1 only: the relation folder and group indexes are left as they are.
    EXPECT_TRUE(zadmintest::Exists(Data("kaart_dir/m000099")));
    EXPECT_FALSE(zadmintest::Exists(Data("Kmkaart")));
    EXPECT_EQ(bron.Reorg({}, {}, 7), 0);
    EXPECT_FALSE(zadmintest::Exists(Data("kaart_dir/m000099")));
    EXPECT_FALSE(zadmintest::Exists(Data("kaart_dir/m000099.pnt")));
    EXPECT_TRUE(zadmintest::Exists(Data("kaart_dir/notities.txt")));
    EXPECT_TRUE(zadmintest::Exists(Data("kaart_dir/m000007")));

    const auto voor = Bestanden();
    zttest::AnnuleerLockWacht(driver, Data("kaart.lck"));  // another workstation holds it
    EXPECT_EQ(bron.Reorg({}, {}, 7), -1);
    zadmintest::WriteFile(Data("kaart.lck"), "0   ");
    EXPECT_EQ(Bestanden(), voor);
}

TEST_F(ReorgTest, AReorgStoppedPartWayEndsAsOneThatWasNot) {
    Beschadigd();
    const auto beschadigd = Bestanden();
    {
        TBestSource bron("kaart");
        TestDriver driver;
        ASSERT_EQ(bron.Reorg({}, {}, 7), 0);
    }
    const auto hersteld = Bestanden();
    for (int n : {1, 3, 6, 9, 12, 20, 40, 80, 160}) {
        SCOPED_TRACE("stop at record write " + std::to_string(n));
        for (const auto& e : std::filesystem::recursive_directory_iterator(Data()))
            if (e.is_regular_file() && !beschadigd.count(e.path().string()) &&
                e.path().filename() != "ztw.log")
                std::filesystem::remove(e.path());
        for (const auto& [pad, bytes] : beschadigd) zadmintest::WriteFile(pad, bytes);
        const pid_t kind = fork();
        if (kind == 0) {
            ztlib::ArmStorageFault(ztlib::StorageEvent::RecordWrite, n, ztlib::StorageFault::Die);
            try {
                TBestSource bron("kaart");
                bron.Reorg({}, {}, 7);
            } catch (...) {
                _exit(2);
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(kind, &status, 0), kind);
        ASSERT_TRUE(WIFEXITED(status));
        std::remove(Data("kaart.lck").c_str());
        TBestSource bron("kaart");
        TestDriver driver;
        ASSERT_EQ(bron.Reorg({}, {}, 7), 0);
        EXPECT_EQ(Bestanden(), hersteld);
    }
}

}  // namespace
