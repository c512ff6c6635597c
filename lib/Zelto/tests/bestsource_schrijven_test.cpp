// Adding, changing and deleting cards: the header and free list, card
// numbers and their ranges, groups, indexes, the database mirror hook, the
// journal scope and the locking wrappers.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Zelto/EZelto.h"
#include "Zelto/articles/Ean13.h"
#include "Zelto/dialogs/WachtenDlg.h"
#include "Zelto/files/Locks.h"
#include "Zelto/settings/Config.h"
#include "Zelto/storage/RecordJournal.h"
#include "ZeltoPostgres/PgException.h"
#include "bestsource_test_helper.h"
#include "forms/TestDriver.h"
#include "rtl/Classes.h"
#include "system/Clock.h"
#include "system/IniFiles.h"
#include "testsupport/Catch.h"
#include "testsupport/ProductNameGuard.h"

using ztlib::TBestSource;
using zttest::Catch;

namespace {

// Memo 8 (name 4, barcode 2, place 5), name 10, barcode 13, place 8, card
// number 6 and a second search key of 5 (the place).
const std::string kLayout = zcardtest::Crlf({"[0]Memo:", "08/18/01/11", "Naam:", "10/03/01/11",
                                             "Barcode:", "13/04/01/11", "Plaats:", "08/05/01/11",
                                             "[42]Nummer:", "06/19/01/11", "[43]Zoek:", "05/20/01/20*0305"});
const std::string kGroepen = zcardtest::Crlf({"@Relaties", "Klanten", "01/K", "Leveranciers", "02/L"});

class KaartSchrijvenTest : public zcardtest::CardTest {
protected:
    zttest::ProductNameGuard product_;
    void SetUp() override {
        CardTest::SetUp();
        product_.Set("ZeltoFB");  // a workstation number for the named locks
        Layout("kaart", kLayout);
    }
    void TearDown() override { CardTest::TearDown(); }
    // A card in synchronous order.
    static std::unique_ptr<TStringList> Kaart(const char* naam, long nummer, const char* plaats = "") {
        auto velden = std::make_unique<TStringList>();
        for (int i = 0; i < TBestSource::AANTAL_VELDEN; ++i) velden->Add("");
        velden->Put(1, naam);
        velden->Put(3, plaats);
        velden->Put(42, nummer ? AnsiString(nummer) : AnsiString());
        return velden;
    }
    static long Voeg(TBestSource& bron, const char* naam, long nummer, const bool* groepen = nullptr,
                     const char* plaats = "") {
        auto velden = Kaart(naam, nummer, plaats);
        return bron.InsertRecordBasis(velden.get(), true, groepen);
    }
    // Every file of the data folder with its bytes.
    std::map<std::string, std::string> Bestanden() { return zcardtest::Bestanden(Data()); }
    // The cards of an index in key order.
    static std::vector<long> Keten(ztlib::BestIndex& index) {
        std::vector<long> keten;
        for (long r = index.Zoek("", false); r != 0 && keten.size() < 100; r = index.Volgende(r))
            keten.push_back(r);
        return keten;
    }
};

TEST_F(KaartSchrijvenTest, FirstInsertMakesTheHeaderAndAFreedRecordIsTakenAgain) {
    TBestSource bron("kaart");
    auto velden = Kaart("Anna  ", 0);
    EXPECT_EQ(bron.InsertRecordBasis(velden.get(), true, nullptr), 2);
    EXPECT_EQ(bron.GetDirect(1, 0), "2");
    EXPECT_EQ(bron.GetDirect(1, 1), "0");
    EXPECT_EQ(bron.GetDirect(1, 42), "000001");
    // The list comes back with the stored values, the memo code not in it.
    EXPECT_EQ(velden->Get(42), "000001");
    EXPECT_EQ(velden->Get(1), "Anna");
    EXPECT_EQ(velden->Get(0), "");
    EXPECT_EQ(bron.GetDirect(2, 0), "anna");
    // Another card is current after an insert.
    EXPECT_NE(bron.GetRecordNummer(), 2);

    for (const char* naam : {"Bert", "Carl", "Dirk", "Eva"}) Voeg(bron, naam, 0);
    ASSERT_EQ(bron.AantalRecords(), 6);
    EXPECT_EQ(bron.RemoveRecordEx(5), 1);
    EXPECT_EQ(bron.GetDirect(1, 1), "5");
    EXPECT_EQ(bron.ReadKaartNr(4), 0);
    EXPECT_EQ(Voeg(bron, "Fien", 0), 5);
    EXPECT_EQ(bron.GetDirect(1, 1), "0");
    EXPECT_EQ(bron.GetDirect(5, 42), "000006");
    EXPECT_EQ(zcardtest::Gebreken(bron), "");
}

TEST_F(KaartSchrijvenTest, ValuesAreTrimmedOrCutAndTheAsynchronousOrderWorks) {
    TBestSource bron("kaart");
    TStringList async;
    // memo, name, barcode, place, number, search key
    for (const char* v : {"x", "Een veel te lange naam", "", "Utrecht   ", "42", ""}) async.Add(v);
    const long recnr = bron.InsertRecord(&async);
    ASSERT_EQ(recnr, 2);
    ASSERT_EQ(async.Count, 6);
    EXPECT_EQ(async.Get(1), "Een veel t");
    // A value cut to its slot keeps what it holds there.
    EXPECT_EQ(async.Get(3), "Utrecht ");
    EXPECT_EQ(async.Get(4), "000042");
    TStringList terug;
    EXPECT_EQ(bron.ReadKaartNrS(42, &terug), 2);
    EXPECT_EQ(terug.Get(1), "Een veel t");
    EXPECT_EQ(terug.Get(43), "utrec");
    EXPECT_EQ(terug.Get(0), "een   ut");
    EXPECT_EQ(bron.ReadKaartNr(43, &terug), 0);
    EXPECT_EQ(terug.Count, 0);
}

TEST_F(KaartSchrijvenTest, FreeNumberSearch) {
    TBestSource bron("kaart");
    EXPECT_EQ(bron.KaartNr2Str(42), "000042");
    EXPECT_EQ(bron.MaxKaartNr(), 999999);
    EXPECT_EQ(bron.VoorstelNieuwKaartNummer(), 1);
    for (long n : {1, 2, 3, 4, 5, 7, 999998, 999999}) Voeg(bron, "x", n);
    const struct {
        long gewenst, verwacht;
        const char* reden;
    } gevallen[] = {
        {3, 6, "taken: the next free after it"},      {8, 8, "free"},
        {7, 8, "taken, the next one free"},           {999998, 6, "the walk wraps to the lowest and goes on"},
        {0, 6, "outside the range: from the lowest"}, {1000000, 6, "beyond the largest: from the lowest"},
    };
    for (const auto& g : gevallen) EXPECT_EQ(bron.BepaalGeldigKaartNummer(g.gewenst), g.verwacht) << g.reden;
    // The header holds the last number added: 999999, so the proposal wraps.
    EXPECT_EQ(bron.VoorstelNieuwKaartNummer(), 6);
    EXPECT_EQ(Voeg(bron, "y", 3), 10);
    EXPECT_EQ(bron.GetDirect(10, 42), "000006");
}

TEST_F(KaartSchrijvenTest, OneDigitNumbersWrapAndRunOut) {
    Layout("kort", zcardtest::Crlf({"Naam:", "05/03/01/11", "[42]Nr:", "01/19/01/11"}));
    TBestSource bron("kort");
    EXPECT_EQ(bron.MaxKaartNr(), 9);
    for (long n = 1; n <= 8; ++n) Voeg(bron, "x", n);
    EXPECT_EQ(bron.BepaalGeldigKaartNummer(2), 9);
    EXPECT_EQ(bron.BepaalGeldigKaartNummer(9), 9);
    Voeg(bron, "x", 9);
    EXPECT_EQ(bron.BepaalGeldigKaartNummer(4), 0);
    const auto voor = Bestanden();
    std::string fout = Catch<Exception>([&] { Voeg(bron, "vol", 0); }).Message.str();
    EXPECT_EQ(fout, "Alle kaart nummers zijn in gebruik! Kan geen nieuwe kaarten toevoegen.");
    // Nothing was written: no record was taken off the free list.
    EXPECT_EQ(Bestanden(), voor);
}

TEST_F(KaartSchrijvenTest, GroupRangesAndTheirLastNumber) {
    zadmintest::WriteFile(Data("kaart.grl"), kGroepen);
    TBestSource bron("kaart");
    bool klant[16] = {true};
    bool leverancier[16] = {false, true};
    TBestSource::t_GroepenLayout layout;
    bron.GetGroepenLayout(layout);
    ASSERT_TRUE(layout.m_Actief);
    ASSERT_EQ(layout.m_Groepen[0].Omschrijving, "Klanten");
    // Without the range file: the range 1..999999, the file is not made.
    EXPECT_EQ(Voeg(bron, "a", 0, klant), 2);
    EXPECT_EQ(bron.GetDirect(2, 42), "000001");
    EXPECT_FALSE(zadmintest::Exists(Data("kaart_rng.ini")));

    zadmintest::WriteFile(Data("kaart_rng.ini"), "[Klanten]\r\nMin=100\r\nMax=102\r\n");
    Voeg(bron, "b", 5, klant);  // outside the range: from "Laatst" + 1 = Min
    Voeg(bron, "c", 0, klant);
    EXPECT_EQ(bron.GetDirect(3, 42), "000100");
    EXPECT_EQ(bron.GetDirect(4, 42), "000101");
    TIniFile ini(bron.GetRangeIniNaam());
    EXPECT_EQ(ini.ReadInteger("Klanten", "Laatst", 0), 101);
    // A group without a section has the whole range, searched from 1.
    Voeg(bron, "d", 0, leverancier);
    EXPECT_EQ(bron.GetDirect(5, 42), "000002");
    Voeg(bron, "e", 0, klant);
    EXPECT_EQ(bron.GetDirect(6, 42), "000102");
    EXPECT_EQ(bron.BepaalGeldigKaartNummer(150, 0), 0);
    EXPECT_EQ(bron.BepaalGeldigKaartNummer(5, 0), 0);
    EXPECT_EQ(bron.VoorstelNieuwKaartNummer(0), 0);
    EXPECT_EQ(Catch<Exception>([&] { Voeg(bron, "f", 101, klant); }).Message.str(),
              "Alle kaart nummers zijn in gebruik! Kan geen nieuwe kaarten toevoegen.");
    EXPECT_EQ(ini.ReadInteger("Klanten", "Laatst", 0), 102);
    EXPECT_EQ(zcardtest::Gebreken(bron), "");
}

TEST_F(KaartSchrijvenTest, NewRecordProposesTheNextNumber) {
    TBestSource bron("kaart");
    Voeg(bron, "a", 41);
    TStringList nieuw;
    bron.GetNewRecord(&nieuw);
    ASSERT_EQ(nieuw.Count, 6);
    EXPECT_EQ(nieuw.Get(4), "000042");
    for (int i : {0, 1, 2, 3, 5}) EXPECT_EQ(nieuw.Get(i), "");
}

// Moves 2 s at every reading and notes what the wait dialog shows.
class SpringKlok : public sys::ManualClock {
public:
    int64_t MonotonicNs() override {
        Advance(2000);
        if (driver) {
            if (auto* f = driver->tryFind<TfrmWachtenDlg>(); f && f->Visible()) {
                getoond = true;
                max = f->pbProgress->Max();
                positie = f->pbProgress->Position();
                titel = f->Caption();
            }
        }
        return ManualClock::MonotonicNs();
    }
    TestDriver* driver = nullptr;
    bool getoond = false;
    int max = 0, positie = 0;
    AnsiString titel;
};

TEST_F(KaartSchrijvenTest, ALongSearchShowsTheWaitDialog) {
    TBestSource bron("kaart");
    {
        // One scope for all of them: one commit.
        ztlib::RecordJournal journaal("kaart.jnl");
        for (long n = 1; n <= 450; ++n) Voeg(bron, "x", n);
        journaal.Commit();
    }
    TestDriver driver;
    SpringKlok klok;
    sys::ScopedClock scoped(klok);
    EXPECT_EQ(bron.BepaalGeldigKaartNummer(1), 451);
    klok.driver = &driver;
    EXPECT_EQ(bron.BepaalGeldigKaartNummer(1), 451);
    EXPECT_TRUE(klok.getoond);
    EXPECT_EQ(klok.titel, "Even geduld A.U.B.");
    EXPECT_EQ(klok.max, 451);
    EXPECT_GE(klok.positie, 200);
    EXPECT_EQ(driver.tryFind<TfrmWachtenDlg>(), nullptr);
}

TEST_F(KaartSchrijvenTest, ADamagedNumberStopsTheSearch) {
    TBestSource bron("kaart");
    Voeg(bron, "a", 1);
    Voeg(bron, "b", 2);
    bron.Get(3);
    bron.SetFieldTekst(42, "0000x2");
    bron.Put(3);
    EXPECT_EQ(Catch<Exception>([&] { bron.BepaalGeldigKaartNummer(1); }).Message.str(),
              "Kaart bestand is beschadigd!");
}

TEST_F(KaartSchrijvenTest, WriteFindsTheCardByNumberAndResortsItsIndexes) {
    zadmintest::WriteFile(Data("kaart.grl"), kGroepen);
    TBestSource bron("kaart");
    bool klant[16] = {true};
    Voeg(bron, "Bert", 1, klant, "Amersfoort");
    Voeg(bron, "Anna", 2, klant, "Zwolle");
    Voeg(bron, "Carl", 3);

    auto velden = std::make_unique<TStringList>();
    bron.ReadRecordS(velden.get(), 2);
    velden->Put(1, "Zeger  ");
    velden->Put(3, "Assen");
    EXPECT_EQ(bron.WriteRecordS(velden.get(), 2), 0);
    EXPECT_EQ(bron.GetDirect(2, 1), "Zeger");
    EXPECT_EQ(bron.GetDirect(2, 0), "zege  as");
    auto& memo = *bron.GetStdIndexen()[0];
    EXPECT_EQ(Keten(memo), (std::vector<long>{3, 4, 2}));
    // The groups stay when none are given; the group index follows the name.
    bool groepen[16];
    bron.GetGroepenData(2, groepen);
    EXPECT_TRUE(groepen[0]);
    bron.OpenGroepIndex(0);
    EXPECT_EQ(Keten(*bron.GetGrpIndexen(0)[0]), (std::vector<long>{3, 2}));

    // Given groups are stored and the group indexes follow them.
    bool leverancier[16] = {false, true};
    EXPECT_EQ(bron.WriteRecordBasis(velden.get(), 2, true, leverancier), 0);
    bron.GetGroepenData(2, groepen);
    EXPECT_FALSE(groepen[0]);
    EXPECT_TRUE(groepen[1]);
    EXPECT_EQ(Keten(*bron.GetGrpIndexen(0)[0]), (std::vector<long>{3}));
    bron.OpenGroepIndex(1);
    EXPECT_EQ(Keten(*bron.GetGrpIndexen(1)[0]), (std::vector<long>{2}));
    EXPECT_EQ(zcardtest::Gebreken(bron), "");
}

TEST_F(KaartSchrijvenTest, WriteWithANumberThatIsGoneOrTakenStoresNothing) {
    TBestSource bron("kaart");
    Voeg(bron, "Anna", 1);
    Voeg(bron, "Bert", 2);
    const auto voor = Bestanden();
    auto velden = std::make_unique<TStringList>();
    bron.ReadRecordS(velden.get(), 2);
    velden->Put(1, "Anja");

    velden->Put(42, "7");
    EXPECT_EQ(Catch<Exception>([&] { bron.WriteRecordBasis(velden.get(), 2, true, nullptr); }).Message.str(),
              "Kaart met nummer 7 kan niet worden gewijzigd, aangezien deze kaart zojuist vanaf een andere "
              "werkplek is verwijderd!\n");
    // The number of another card would overwrite that card: refused.
    velden->Put(42, "2");
    EXPECT_EQ(Catch<Exception>([&] { bron.WriteRecordBasis(velden.get(), 2, true, nullptr); }).Message.str(),
              "Kaartnummer 2 is al in gebruik bij een andere kaart; de kaart is niet opgeslagen.");
    EXPECT_EQ(Bestanden(), voor);

    // A card deleted on another workstation.
    velden->Put(42, "1");
    {
        TBestSource ander("kaart");
        ander.RemoveRecordEx(2);
    }
    EXPECT_NE(Catch<Exception>([&] { bron.WriteRecordBasis(velden.get(), 2, true, nullptr); }).Message.str(),
              "");
}

TEST_F(KaartSchrijvenTest, DeleteFreesTheRecordGroupsAndIndexEntries) {
    zadmintest::WriteFile(Data("kaart.grl"), kGroepen);
    TBestSource bron("kaart");
    bool beide[16] = {true, true};
    Voeg(bron, "Anna", 1, beide, "Ede");
    Voeg(bron, "Bert", 2, beide, "Ede");
    Voeg(bron, "Carl", 3, beide, "Ede");
    EXPECT_EQ(bron.RemoveRecordEx(3), 1);
    EXPECT_EQ(bron.GetDirect(3, 42), "000000");
    EXPECT_EQ(bron.GetDirect(3, 1), "0");
    EXPECT_EQ(bron.ReadKaartNr(2), 0);
    bool groepen[16];
    bron.GetGroepenData(3, groepen);
    EXPECT_FALSE(groepen[0] || groepen[1]);
    EXPECT_EQ(Keten(*bron.GetStdIndexen()[0]), (std::vector<long>{2, 4}));
    EXPECT_EQ(Keten(*bron.GetGrpIndexen(1)[0]), (std::vector<long>{2, 4}));
    EXPECT_EQ(zcardtest::Gebreken(bron), "");

    // A free record is no card: deleting it again changes nothing.
    const auto voor = Bestanden();
    EXPECT_EQ(Catch<Exception>([&] { bron.RemoveRecordEx(3); }).Message.str(),
              "Kaart 000000 in record 3 staat niet in de index en is niet verwijderd.");
    EXPECT_EQ(Bestanden(), voor);
}

TEST_F(KaartSchrijvenTest, UpdateRecordIndexWritesTheCurrentCardWithItsIndexes) {
    TBestSource bron("kaart");
    Voeg(bron, "Bert", 1);
    Voeg(bron, "Anna", 2);
    bron.ReadKaartNr(1);
    bron.SetFieldTekst(1, "Zeger");
    bron.UpdateRecordIndex();
    EXPECT_EQ(Keten(*bron.GetStdIndexen()[0]), (std::vector<long>{3, 2}));
    EXPECT_EQ(zcardtest::Gebreken(bron), "");
    TBestSource leeg("kaart");
    EXPECT_EQ(Catch<ztlib::EMLogic>([&] { leeg.UpdateRecordIndex(); }).Message.str().substr(0, 45),
              "Voorwaarde niet voldaan: m_CurrentRecord > 0\n");
}

TEST_F(KaartSchrijvenTest, AChangeJoinsTheCallersScope) {
    TBestSource bron("kaart");
    Voeg(bron, "Anna", 1);
    const auto voor = Bestanden();
    {
        ztlib::RecordJournal verkoop("verkoop.jnl");
        Voeg(bron, "Bert", 2);
        auto velden = Kaart("Anja", 1);
        bron.WriteRecordBasis(velden.get(), 2, true, nullptr);
        EXPECT_EQ(bron.ReadKaartNr(2), 3);
        // No commit: the caller's scope ends and takes the card writes along.
    }
    EXPECT_EQ(Bestanden(), voor);
    {
        ztlib::RecordJournal verkoop("verkoop.jnl");
        Voeg(bron, "Bert", 2);
        verkoop.Commit();
    }
    TBestSource ander("kaart");
    EXPECT_EQ(ander.ReadKaartNr(2), 3);
    EXPECT_EQ(zcardtest::Gebreken(ander), "");
}

TEST_F(KaartSchrijvenTest, TwoProcessesInsertingUnderTheLockGetDistinctNumbers) {
    ztlib::g_ProductName = "ZeltoFB";
    constexpr int kKaarten = 15;
    std::vector<pid_t> kinderen;
    for (int p = 0; p < 2; ++p) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int fouten = 0;
            try {
                TBestSource bron("kaart");
                for (int i = 0; i < kKaarten; ++i) {
                    int houder = 0;
                    if (!ztlib::LockFileNoGui(bron.GetBestNaam(), 101, houder, 30)) {
                        ++fouten;
                        continue;
                    }
                    Voeg(bron, p ? "b" : "a", 0);
                    ztlib::UnlockFileNoGui(bron.GetBestNaam(), 101);
                }
            } catch (...) {
                fouten = 100;
            }
            _exit(fouten);
        }
        kinderen.push_back(pid);
    }
    for (pid_t pid : kinderen) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ztlib::g_ProductName = "test";
    TBestSource bron("kaart");
    ASSERT_EQ(bron.AantalRecords(), 2 * kKaarten + 1);
    std::set<long> nummers;
    for (long r = 2; r <= bron.AantalRecords(); ++r) nummers.insert(StrToIntDef(bron.GetDirect(r, 42), 0));
    EXPECT_EQ(nummers.size(), 2u * kKaarten);
    EXPECT_EQ(*nummers.rbegin(), 2 * kKaarten);
    EXPECT_EQ(zcardtest::Gebreken(bron), "");
}

TEST_F(KaartSchrijvenTest, TheWrappersShowAFailureAndGiveTheLockBack) {
    Layout("kort", zcardtest::Crlf({"Naam:", "05/03/01/11", "[42]Nr:", "01/19/01/11"}));
    TBestSource bron("kort");
    for (long n = 1; n <= 9; ++n) Voeg(bron, "x", n);
    TestDriver driver;
    // memo code, name, card number
    TStringList async;
    for (const char* v : {"", "vol", ""}) async.Add(v);
    driver.expectMessage("Fout tijdens toevoegen van kaart.", IDOK);
    EXPECT_EQ(bron.InsertRecord(&async), 0);
    ASSERT_EQ(driver.messages().size(), 1u);
    EXPECT_EQ(
        driver.messages()[0].text.str(),
        "Fout tijdens toevoegen van kaart.\nAlle kaart nummers zijn in gebruik! Kan geen nieuwe kaarten "
        "toevoegen.");
    EXPECT_EQ(driver.messages()[0].caption.str(), "Fout");

    async.Put(2, "0");
    driver.expectMessage("Fout tijdens opslaan van kaart.", IDOK);
    EXPECT_EQ(bron.WriteRecord(&async, 2), 0);
    EXPECT_EQ(driver.messages().back().text.str(),
              "Fout tijdens opslaan van kaart.\nKaart met nummer 0 kan niet worden gewijzigd, aangezien deze "
              "kaart zojuist vanaf een andere werkplek is verwijderd!\n");
    // The lock is free again: another workstation gets it at once.
    int houder = 0;
    EXPECT_TRUE(ztlib::LockFileNoGui(bron.GetBestNaam(), 4242, houder, 1));
    ztlib::UnlockFileNoGui(bron.GetBestNaam(), 4242);

    async.Put(1, "Anna");
    async.Put(2, "1");
    EXPECT_EQ(bron.WriteRecord(&async, 2), 0);
    EXPECT_EQ(bron.GetDirect(2, 1), "Anna");
    EXPECT_EQ(driver.messages().size(), 2u);
}

// ---- the database mirror

struct Spiegel : ztlib::BestSourceKoppeling {
    std::vector<std::string>* log;
    bool nummerVrij = true;
    bool dbFout = false;
    void CheckConnected() override { log->push_back("connected"); }
    bool CheckNummerVrij(long nr) override {
        log->push_back("vrij " + std::to_string(nr));
        return nummerVrij;
    }
    int64_t Insert(const TStrings* kaart, const bool* groepen) override {
        log->push_back("insert " + kaart->Get(42).str() + " " + kaart->Get(2).str() +
                       (groepen[0] ? " K" : ""));
        if (dbFout) throw ZeltoPostgres::PgException("verbinding weg");
        return 0;
    }
    void Update(const TStrings* nieuw, const TStrings* oud, const bool* groepen,
                const ztlib::DOS_dbsgrp_strukt& oudeGroepen) override {
        log->push_back("update " + oud->Get(1).str() + ">" + nieuw->Get(1).str() + (groepen[1] ? " L" : "") +
                       (oudeGroepen.Groep[0] == 'K' ? " was K" : ""));
    }
    void Opgeslagen(bool gelukt) override { log->push_back(gelukt ? "opgeslagen" : "mislukt"); }
};

class KaartSpiegelTest : public KaartSchrijvenTest {
protected:
    void SetUp() override {
        KaartSchrijvenTest::SetUp();
        Layout("voor", kLayout);
        zadmintest::WriteFile(Data("voor.grl"), kGroepen);
        zadmintest::WriteFile(Data("ZeltoFB.ini"), "[Instellingen]\r\nActiveer=1\r\n");
        product_.Set("Zelto");
        ztlib::SetFiliaalFabriek([this](TBestSource&) {
            auto s = std::make_unique<Spiegel>();
            s->log = &log;
            spiegel = s.get();
            return s;
        });
    }
    void TearDown() override {
        ztlib::SetFiliaalFabriek({});
        KaartSchrijvenTest::TearDown();
    }
    std::vector<std::string> log;
    Spiegel* spiegel = nullptr;
};

TEST_F(KaartSpiegelTest, OnlyMirroredKindsGetOneAndOnlyWhenActive) {
    TBestSource kaart("kaart");
    EXPECT_EQ(kaart.GetFiliaalKoppeling(), nullptr);
    TBestSource voor("voor");
    EXPECT_EQ(voor.GetFiliaalKoppeling(), spiegel);
    zadmintest::WriteFile(Data("ZeltoFB.ini"), "[Instellingen]\r\nActiveer=0\r\n");
    TBestSource uit("voor");
    EXPECT_EQ(uit.GetFiliaalKoppeling(), nullptr);
    ztlib::g_ProductName = "Orvane";
    zadmintest::WriteFile(Data("ZeltoFB.ini"), "[Instellingen]\r\nActiveer=1\r\n");
    TBestSource kassa("voor");
    EXPECT_EQ(kassa.GetFiliaalKoppeling(), nullptr);
}

TEST_F(KaartSpiegelTest, InsertAndWriteGoThroughTheMirrorFirst) {
    TBestSource bron("voor");
    bool klant[16] = {true};
    auto velden = Kaart("Fiets", 1234);
    velden->Put(2, "$AUTO$");
    EXPECT_EQ(bron.InsertRecordBasis(velden.get(), true, klant), 2);
    const AnsiString ean = ztlib::GenEan13Code(0, 1234, 6);
    EXPECT_EQ(velden->Get(2), ean);
    EXPECT_EQ(bron.GetDirect(2, 2), ean);
    EXPECT_EQ(log, (std::vector<std::string>{"connected", "vrij 1234", "insert 001234 " + ean.str() + " K",
                                             "opgeslagen"}));

    log.clear();
    velden->Put(1, "Step");
    bool leverancier[16] = {false, true};
    bron.WriteRecordBasis(velden.get(), 2, true, leverancier);
    EXPECT_EQ(log, (std::vector<std::string>{"connected", "update Fiets>Step L was K", "opgeslagen"}));

    // A number the central database holds, or a database error: nothing stored.
    const auto voor = Bestanden();
    spiegel->nummerVrij = false;
    EXPECT_EQ(Catch<Exception>([&] { Voeg(bron, "Bel", 0); }).Message.str(),
              "In Filiaal DB is een artikel aanwezig dat niet lokaal aanwezig is!");
    spiegel->nummerVrij = true;
    spiegel->dbFout = true;
    EXPECT_EQ(Catch<Exception>([&] { Voeg(bron, "Bel", 0); }).Message.str(),
              "Kan kaart niet opslaan.\nverbinding weg");
    EXPECT_EQ(Bestanden(), voor);
}

TEST_F(KaartSpiegelTest, DeleteIsRefusedWithAMirrorButTheLocalDeleteWorks) {
    TBestSource bron("voor");
    Voeg(bron, "Fiets", 1);
    EXPECT_EQ(Catch<Exception>([&] { bron.RemoveRecord(2); }).Message.str(),
              "Bij gebruik making van dombrin kunnen er geen kaarten verwijderd worden.");
    EXPECT_EQ(bron.ReadKaartNr(1), 2);
    EXPECT_EQ(bron.RemoveRecordEx(2), 1);
    EXPECT_EQ(bron.ReadKaartNr(1), 0);
}

TEST_F(KaartSpiegelTest, UpdateRecordPassesOldAndNewValues) {
    TBestSource bron("voor");
    bool klant[16] = {true};
    Voeg(bron, "Fiets", 1, klant);
    log.clear();
    bron.ReadKaartNr(1);
    bron.SetFieldTekst(1, "Bel");
    bron.UpdateRecord();
    EXPECT_EQ(log, (std::vector<std::string>{"update Fiets>Bel was K"}));
    EXPECT_EQ(bron.GetDirect(2, 1), "Bel");
}

}  // namespace
