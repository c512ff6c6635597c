// Revenue groups: descriptions, rubrics and subgroup chains; till ledger
// account names and the account conversion table, which survives a stop at
// any write of its store.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Devudo/BetaalWijzen.h"
#include "Devudo/KasRekeningen.h"
#include "Devudo/OmzetGroepen.h"
#include "Zelto/EZelto.h"
#include "Zelto/storage/FaultHook.h"
#include "Zelto/storage/RecordJournal.h"
#include "devudo_fixture.h"
#include "rtl/Classes.h"

namespace {

using namespace Devudo;

class OmzetGroepenTest : public devudotest::AdminTest {
protected:
    void TearDown() override {
        OmzetGroepen::DestroyObject();
        BetaalWijzen::DestroyObject();
        AdminTest::TearDown();
    }
    std::string RekConvBestand(int zadir = 1) {
        char map[32];
        std::snprintf(map, sizeof map, "tolva%03d/sksrekcv", zadir);
        return Data(map);
    }
    static std::string Rec(int16_t rek, int32_t ext) {
        tv_kas_rekconv r{rek, ext};
        return std::string(reinterpret_cast<const char*>(&r), sizeof r);
    }
    std::map<int, long> Tabel() {
        std::map<int, long> conv;
        LeesRekConv(1, conv);
        return conv;
    }
};

TEST_F(OmzetGroepenTest, DescriptionsFileCases) {
    devudotest::WriteFile(Data("artikel.grp"),
                          "7\tDranken\r\n100\tOverig\r\nabc\tX\r\ngeen tab\r\n\tleeg\r\n9\tmet\ttab\r\n");
    OmzetGroepen g;
    g.Inlezen();
    EXPECT_EQ(g.GetAantal(), 100);
    EXPECT_EQ(g.GetOmschrijving(7), "Dranken");
    EXPECT_EQ(g.GetOmschrijving(9), "met\ttab") << "only the first TAB separates";
    for (int i : {0, 1, 8, 99}) EXPECT_EQ(g.GetOmschrijving(i), "") << i;

    g.SetOmschrijving(3, "  Eten ");
    g.SetOmschrijving(4, "   ");
    g.Opslaan();
    EXPECT_EQ(devudotest::ReadFile(Data("artikel.grp")), "3\tEten\r\n7\tDranken\r\n9\tmet\ttab\r\n");
    OmzetGroepen terug;
    terug.Inlezen();
    EXPECT_EQ(terug.GetOmschrijving(3), "Eten");
    EXPECT_EQ(terug.GetOmschrijving(4), "");

    EXPECT_NO_THROW(g.GetOmschrijving(99));
    try {
        g.GetOmschrijving(100);
        FAIL();
    } catch (const ztlib::EMLogic& e) {
        EXPECT_NE(e.Message.Pos("Voorwaarde niet voldaan: groep >= 0 && groep < 100"), 0);
    }
    EXPECT_THROW(g.SetOmschrijving(-1, "x"), ztlib::EMLogic);
}

TEST_F(OmzetGroepenTest, RubricsArePaddedToAHundred) {
    devudotest::WriteFile(Data("grprubrieken.zltt"), "4\r\n5\r\n6\r\n");
    OmzetGroepen g;
    TStringList lijst;
    lijst.Add("oud");
    g.InlezenRubrieken(&lijst);
    ASSERT_EQ(lijst.GetCount(), 100);
    EXPECT_EQ(lijst.Get(2), "6");
    EXPECT_EQ(lijst.Get(3), "0");
    EXPECT_EQ(lijst.Get(99), "0");
    lijst.Put(99, "8");
    g.OpslaanRubrieken(&lijst);
    TStringList terug;
    g.InlezenRubrieken(&terug);
    EXPECT_EQ(terug.Get(99), "8");
}

TEST_F(OmzetGroepenTest, SubgroupChainsReuseFreedRecords) {
    OmzetGroepen g;
    const std::string lang(40, 'x');
    ASSERT_TRUE(g.SetSubgroepen(5, {{1, "Bier"}, {2, "Wijn"}, {3, lang.c_str()}}));
    ASSERT_TRUE(g.SetSubgroepen(6, {{9, "Koffie"}}));
    std::vector<OmzetSubgroep> lijst;
    g.GetSubgroepen(5, lijst);
    ASSERT_EQ(lijst.size(), 3u);
    EXPECT_EQ(lijst[1].Nummer, 2);
    EXPECT_EQ(lijst[1].Omschrijving, "Wijn");
    EXPECT_EQ(lijst[2].Omschrijving, std::string(30, 'x').c_str()) << "at most 30 characters are stored";

    // Stored layout: record 6 of the headers (group 5), record 2 the first subgroup.
    const std::string hfd = devudotest::ReadFile(Data("orv_omzetgroep.zltd"));
    ASSERT_GE(hfd.size(), 7u * 40);
    int32_t eerste = 0, laatste = 0;
    std::memcpy(&eerste, hfd.data() + 5 * 40, 4);
    std::memcpy(&laatste, hfd.data() + 5 * 40 + 4, 4);
    EXPECT_EQ(eerste, 2);
    EXPECT_EQ(laatste, 4);
    const std::string sub = devudotest::ReadFile(Data("orv_subgroep.zltd"));
    orv_subgroep rec;
    std::memcpy(&rec, sub.data() + 80, 80);
    EXPECT_EQ(rec.Groep, 5);
    EXPECT_EQ(rec.Nummer, 1);
    EXPECT_EQ(rec.Vorige, 0);
    EXPECT_EQ(rec.Volgende, 3);
    EXPECT_STREQ(rec.Omschrijving, "Bier");

    // Emptying frees the chain; the next subgroups take the freed records.
    ASSERT_TRUE(g.SetSubgroepen(5, {}));
    g.GetSubgroepen(5, lijst);
    EXPECT_TRUE(lijst.empty());
    ASSERT_TRUE(g.SetSubgroepen(7, {{1, "Thee"}}));
    EXPECT_EQ(devudotest::ReadFile(Data("orv_subgroep.zltd")).size(), 5u * 80) << "no record was added";
    g.GetSubgroepen(6, lijst);
    ASSERT_EQ(lijst.size(), 1u);
    EXPECT_EQ(lijst[0].Omschrijving, "Koffie");
    g.GetSubgroepen(42, lijst);
    EXPECT_TRUE(lijst.empty());

    EXPECT_TRUE(OmzetSubgroep(3, "a") < OmzetSubgroep(4, "b"));
    EXPECT_TRUE(OmzetSubgroep(3, "a") == 3);
    EXPECT_TRUE(OmzetSubgroep(3, "a") != 4);
}

TEST_F(OmzetGroepenTest, AccountNames) {
    devudotest::WriteFile(Data("artikel.grp"), "7\tDranken\r\n");
    struct Geval {
        int rek;
        const char* naam;
    } gevallen[] = {
        {1, "Zadir"},
        {3, "Kasverschil"},
        {8, ""},
        {10, "BTW-groep 1"},
        {13, "BTW-groep 4"},
        {20, "PIN"},
        {50, "Afrondingen"},
        {107, "Dranken"},
        {150, "Omzetgroep 50"},
        {200, "Breuk"},
        {207, "Tegenrek. Taptick verschil"},
        {208, ""},
        {210, "Statiegeld ontvangen"},
        {211, "Statiegeld uitgave"},
        {230, "Omzet Verk. 2e hands"},
        {231, ""},
        {-1, ""},
    };
    for (const Geval& g : gevallen) EXPECT_EQ(GetRekeningNaam(g.rek), g.naam) << g.rek;
    devudotest::WriteFile(Data("Tolvar.ini"), "[Interface]\r\nStatiegeldLabel=Emballage\r\n");
    EXPECT_EQ(GetRekeningNaam(211), "Emballage uitgave") << "the label is read anew on each call";

    std::vector<int> rekeningen{42};
    BestaandeRekeningen(rekeningen);
    ASSERT_EQ(rekeningen.size(), 145u);
    EXPECT_EQ(rekeningen.front(), 1);
    EXPECT_EQ(rekeningen.back(), 230);
}

TEST_F(OmzetGroepenTest, ConversionOfATillOverTillOne) {
    devudotest::WriteFile(RekConvBestand(1), Rec(1, 8000) + Rec(20, 1100) + Rec(1, 8001));
    devudotest::WriteFile(RekConvBestand(3), Rec(20, 1200));
    std::map<int, long> conv{{99, 99}};
    EXPECT_TRUE(LeesRekConv(3, conv));
    EXPECT_EQ(conv, (std::map<int, long>{{1, 8001}, {20, 1200}}))
        << "a later record overrides an earlier one";
    EXPECT_TRUE(LeesRekConv(1, conv));
    EXPECT_EQ(conv, (std::map<int, long>{{1, 8001}, {20, 1100}}));

    devudotest::WriteFile(RekConvBestand(1), "");
    EXPECT_FALSE(LeesRekConv(3, conv)) << "till 1's table is empty";
    EXPECT_EQ(conv, (std::map<int, long>{{20, 1200}}));
    EXPECT_FALSE(LeesRekConv(4, conv)) << "no files at all";
    EXPECT_TRUE(conv.empty());
}

TEST_F(OmzetGroepenTest, ReadingThenStoringTheTable) {
    devudotest::WriteFile(RekConvBestand(1), Rec(20, 1100) + Rec(1, 8000) + Rec(999, 5));
    RekConv r;
    r.Inlezen();
    EXPECT_EQ(r.GetExternNr(1), 8000);
    EXPECT_EQ(r.GetExternNr(2), 0);
    EXPECT_EQ(r.GetExternNr(999), 0) << "only existing accounts are kept";
    ASSERT_TRUE(r.Opslaan());

    std::vector<int> rekeningen;
    BestaandeRekeningen(rekeningen);
    std::string verwacht;
    for (int rek : rekeningen)
        verwacht += Rec(static_cast<int16_t>(rek), rek == 1 ? 8000 : rek == 20 ? 1100 : 0);
    EXPECT_EQ(devudotest::ReadFile(RekConvBestand(1)), verwacht);
    EXPECT_FALSE(devudotest::Exists(RekConvBestand(1) + ".jnl"));
}

// The store runs in a child that the storage fault hook stops at its n-th
// event of a kind; afterwards the journal is rolled back as at start-up.
int OpslaanInKind(ztlib::StorageEvent soort, int n, const std::map<int, long>& tabel) {
    const pid_t kind = fork();
    if (kind == 0) {
        ztlib::ArmStorageFault(soort, n, ztlib::StorageFault::Die);
        RekConv r;
        r.Tabel() = tabel;
        _exit(r.Opslaan() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(kind, &status, 0) != kind || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST_F(OmzetGroepenTest, AStopWhileStoringLeavesTheOldOrTheNewTable) {
    const std::map<int, long> oud{{1, 8000}, {20, 1100}, {100, 8100}};
    std::map<int, long> nieuw;
    for (int rek = 1; rek <= 7; ++rek) nieuw[rek] = 9000 + rek;
    std::string oudBestand;
    for (const auto& [rek, ext] : oud)
        oudBestand += Rec(static_cast<int16_t>(rek), static_cast<int32_t>(ext));

    for (ztlib::StorageEvent soort :
         {ztlib::StorageEvent::JournalWrite, ztlib::StorageEvent::RecordWrite, ztlib::StorageEvent::Sync}) {
        bool klaar = false;
        int gestopt = 0;
        for (int n = 1; n < 20 && !klaar; ++n) {
            devudotest::WriteFile(RekConvBestand(1), oudBestand);
            const int uitkomst = OpslaanInKind(soort, n, nieuw);
            ASSERT_TRUE(uitkomst == 0 || uitkomst == ztlib::kStorageFaultExit) << uitkomst;
            klaar = uitkomst == 0;
            if (!klaar) ++gestopt;
            // The stopped till's lock is given free, as after its restart.
            devudotest::WriteFile(RekConvBestand(1) + ".lck", "0   ");
            ztlib::RecordJournal::Recover(ztlib::Administratie::Object()->Pad());
            const std::map<int, long> gelezen = Tabel();
            EXPECT_TRUE(gelezen == oud || gelezen == nieuw)
                << "event " << static_cast<int>(soort) << " #" << n << ": " << gelezen.size() << " entries";
            if (klaar) {
                EXPECT_EQ(gelezen, nieuw);
            }
        }
        EXPECT_TRUE(klaar);
        EXPECT_GT(gestopt, 0) << "the store was stopped at least once";
    }
}

TEST_F(OmzetGroepenTest, AFailedWriteKeepsTheOldTableAndReportsIt) {
    devudotest::WriteFile(RekConvBestand(1), Rec(1, 8000));
    RekConv r;
    r.Tabel() = {{1, 1}, {2, 2}};
    ztlib::ArmStorageFault(ztlib::StorageEvent::RecordWrite, 1, ztlib::StorageFault::Fail);
    const bool gelukt = r.Opslaan();
    ztlib::DisarmStorageFault();
    EXPECT_FALSE(gelukt);
    EXPECT_EQ(Tabel(), (std::map<int, long>{{1, 8000}}));
    EXPECT_TRUE(r.Opslaan());
    EXPECT_EQ(Tabel(), (std::map<int, long>{{1, 1}, {2, 2}}));
}

}  // namespace
