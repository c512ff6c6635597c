// Registering shipments and receipts against the branch-management schema,
// with the local article cards: the whole order, ship and receive cycle, a
// second workstation refused after waiting at the lock, forwarding, and a
// stop at every write and sync leaving the cards changed exactly once when
// the database committed and not at all when it did not.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "Zelto/branchdb/KessaroOpslaan.h"
#include "Zelto/branchdb/KessaroRegistreren.h"
#include "Zelto/cards/BestSource.h"
#include "Zelto/storage/FaultHook.h"
#include "ZeltoPostgres/PgTransaction.h"
#include "bestsource_test_helper.h"
#include "dombrin_fixture.h"
#include "forms/TestDriver.h"
#include "testsupport/PgRows.h"

namespace {

using ztlib::JaarNr;
using ztlib::TBestSource;
using zttest::Rows;

// Article 100 has 10 in stock and 8 free; 200 is a service article; 300
// has no card.
const std::string kLayout =
    zcardtest::Crlf({"[0]Memo:", "08/18/01/11", "Artikel:", "30/03/01/11", "In voorraad:", "10/04/01/11",
                     "Vrije voorraad:", "10/05/01/11", "Maat:", "04/06/01/11", "Bontekst:", "20/07/01/11",
                     "[42]Nummer:", "06/19/01/11"});

class KessaroRegistrerenPgTest : public zadmintest::DombrinPgTest {
protected:
    void SetUp() override {
        DombrinPgTest::SetUp();
        // A till program with a fixed workstation number, for the card lock.
        product_.Set("PvZadir");
        ztlib::IniSettings("Dombrin", "C:\\zelto\\Admin001\\Tolvar.ini").WriteInteger("Filiaalnummer", 1);
        zadmintest::WriteFile(Data("voor.dbs"), kLayout);
        TBestSource bron("voor");
        for (auto [nummer, naam, voorraad, vrij, maat, bontekst] :
             {std::tuple{100, "Stoel", "10", "8", "", "Eiken"},
              std::tuple{200, "Montage aan huis door de monteur", "dienst", "5", "XL", ""}}) {
            TStringList velden;
            for (int i = 0; i < TBestSource::AANTAL_VELDEN; ++i) velden.Add("");
            velden.Put(1, naam);
            velden.Put(2, voorraad);
            velden.Put(3, vrij);
            velden.Put(4, maat);
            velden.Put(5, bontekst);
            velden.Put(42, AnsiString(nummer));
            bron.InsertRecordS(&velden);
        }
    }
    std::string Sql(const std::string& sql) { return Rows(*conn_, sql); }
    // Stock and free stock of a card, as their texts.
    std::string Kaart(int nummer) {
        TBestSource bron("voor");
        if (bron.ReadKaartNr(nummer) <= 0) return "<geen>";
        return bron.GetFieldDOS(2).Trim().str() + "/" + bron.GetFieldDOS(3).Trim().str();
    }
    // An order from branch 1: branch 2 gets 5 of article 100 and 1 of 200,
    // branch 3 gets 4 of 100.
    JaarNr NieuweOpdracht() {
        ztlib::IFOpdracht o;
        o.Jaar = 2024;
        o.Tijdstip = TDateTime(2024, 5, 1);
        o.Filiaal = 1;
        for (auto [filiaal, regels] : {std::pair{2, std::vector<ztlib::IFRegel>{{100, {}, 5}, {200, {}, 1}}},
                                       std::pair{3, std::vector<ztlib::IFRegel>{{100, {}, 4}}}}) {
            ztlib::IFOpdrachtBestemming b;
            b.Jaar = 2024;
            b.Filiaal = filiaal;
            b.Status = "OPEN";
            b.Regels = regels;
            o.Bestemmingen.push_back(b);
        }
        ZeltoPostgres::PgTransaction tx(conn_, "");
        ztlib::IFOpslaanNieuweOpdracht(conn_, o);
        tx.Commit();
        return JaarNr(o.Jaar, o.Nr);
    }
    KessaroOpdracht Lees(const JaarNr& nummer) {
        KessaroOpdrachtCursorRandom cursor(conn_);
        EXPECT_TRUE(cursor.At(nummer.jaar, nummer.nr, {ifoAlles}));
        return *cursor;
    }
    KessaroVerzending LeesVerzending(const JaarNr& nummer) {
        KessaroVerzendingCursorRandom cursor(conn_);
        EXPECT_TRUE(cursor.At(nummer.jaar, nummer.nr, {ifvAlles}));
        return *cursor;
    }
    // The shipping screen's lines for a destination: ship `nu` of each line.
    static stFiliaal Verzend(const KessaroOpdracht& o, size_t bestemming, std::vector<double> nu) {
        stFiliaal f;
        const auto& b = o.bestemmingen[bestemming];
        f.filiaal = b.filiaal;
        f.bestemming = b.nummer;
        for (size_t i = 0; i < b.regels.size(); i++) {
            stRegel r;
            r.artikel_nr = b.regels[i].artikel_nr;
            r.besteld = b.regels[i].aantal;
            r.verzonden = b.regels[i].verzonden;
            r.volgnr = b.regels[i].volgnr;
            r.aantal = nu[i];
            f.regels.push_back(r);
        }
        return f;
    }
    static std::vector<stVerzendingRegel> Ontvang(const KessaroVerzending& v, std::vector<double> nu) {
        std::vector<stVerzendingRegel> regels;
        for (size_t i = 0; i < v.regels.size(); i++) {
            stVerzendingRegel r;
            r.artikel_nr = v.regels[i].artikel_nr;
            r.verzonden = v.regels[i].aantal;
            r.ontvangen = v.regels[i].ontvangen;
            r.volgnr = v.regels[i].volgnr;
            r.aantal = nu[i];
            regels.push_back(r);
        }
        return regels;
    }
    // Stock per branch (-1: on the way) and article: aantal, inifopdracht, teontvangen.
    std::string Voorraad(int artikel) {
        return Sql(
            "SELECT COALESCE(filiaal_id, -1), aantal::float8, inifopdracht::float8, teontvangen::float8 "
            "FROM voorraad WHERE artikel_nr=" +
            std::to_string(artikel) + " ORDER BY 1");
    }
};

TEST_F(KessaroRegistrerenPgTest, AnOrderIsShippedAndReceivedInStepsUntilFullyReceived) {
    const JaarNr nummer = NieuweOpdracht();
    std::vector<JaarNr> nieuw;
    // Ship 3 of 5 to branch 2 (the service article in full); nothing to branch 3.
    KessaroOpdracht o = Lees(nummer);
    ASSERT_EQ(
        IfRegistreerVerzending(2024, 12, "eerste", {Verzend(o, 0, {3, 1}), Verzend(o, 1, {0})}, o, 1, nieuw),
        1);
    ASSERT_EQ(nieuw.size(), 1u) << "a destination without quantities gets no shipment";
    EXPECT_EQ(IfGetRegelStr(nieuw), "24.00001");
    EXPECT_EQ(Sql("SELECT nr, status FROM ifopdracht_bestemming ORDER BY nr"), "1,DVRZ;2,OPEN");
    EXPECT_EQ(Kaart(100), "7/5") << "this till is the sending branch";
    EXPECT_EQ(Kaart(200), "dienst/5") << "service articles keep no stock";

    // The rest: 2 of 100 to branch 2, 4 to branch 3.
    o = Lees(nummer);
    ASSERT_EQ(IfRegistreerVerzending(2024, 0, "", {Verzend(o, 0, {2, 0}), Verzend(o, 1, {4})}, o, 1, nieuw),
              1);
    EXPECT_EQ(IfGetRegelStr(nieuw), "24.00002, 24.00003");
    EXPECT_EQ(Sql("SELECT status FROM ifopdracht_bestemming ORDER BY nr"), "VVRZ;VVRZ");
    EXPECT_EQ(Lees(nummer).GetOpdrachtStatus(), ifoVVRZ);
    EXPECT_EQ(Kaart(100), "1/-1");

    // Branch 2 receives its first shipment in two steps; this till is not
    // branch 2, so the cards stay.
    KessaroVerzending v = LeesVerzending(JaarNr(2024, 1));
    int32_t ontvangst = -1;
    ASSERT_EQ(IfRegistreerOntvangst(14, "deel", Ontvang(v, {2, 1}), 1, v, ontvangst), 1);
    EXPECT_EQ(ontvangst, 1);
    EXPECT_EQ(Sql("SELECT status FROM ifverzending WHERE nr=1"), "DONT");
    EXPECT_EQ(Kaart(100), "1/-1");
    v = LeesVerzending(JaarNr(2024, 1));
    EXPECT_EQ(v.regels[0].ontvangen, 2.0);
    ASSERT_EQ(IfRegistreerOntvangst(14, "rest", Ontvang(v, {1, 0}), 2, v, ontvangst), 1);
    EXPECT_EQ(ontvangst, 2);
    EXPECT_EQ(Sql("SELECT status FROM ifverzending WHERE nr=1"), "VONT");
    EXPECT_EQ(Kaart(100), "2/0") << "this till is now the receiving branch";

    // The stock of article 100: reserved, shipped, on the way, received.
    EXPECT_EQ(Voorraad(100), "-1,6,0,0;1,-9,0,0;2,3,0,2;3,0,0,4");
    EXPECT_EQ(Sql("SELECT soort, count(*) FROM vrdhist GROUP BY 1 ORDER BY 1"), "17,6;19,8;21,6");
    EXPECT_EQ(Sql("SELECT count(*) FROM ifverzending_vrdhist"), "8");
    EXPECT_EQ(Sql("SELECT ontvangstnr, count(*) FROM ifontvangst_vrdhist GROUP BY 1 ORDER BY 1"), "1,4;2,2");
    EXPECT_EQ(Sql("SELECT count(*) FROM ifontvangst_regel WHERE ontvangstnr=2"), "1")
        << "a line received with 0 writes no receipt line";
    EXPECT_FALSE(zadmintest::Exists(Data("ifkaartwijz.zltd")) &&
                 !zadmintest::ReadFile(Data("ifkaartwijz.zltd")).empty())
        << "nothing stays pending";
}

TEST_F(KessaroRegistrerenPgTest, ASecondWorkstationWaitsAtTheLockAndIsThenRefused) {
    const JaarNr nummer = NieuweOpdracht();
    const KessaroOpdracht gezien = Lees(nummer);
    std::promise<void> vergrendeld;
    auto ander = std::async(std::launch::async, [&] {
        PgConnShrdPtr conn = ztlib::OpenDombrinConnection();
        ZeltoPostgres::PgTransaction tx(conn, "");
        for (const char* t : {"ifopdracht", "ifopdracht_bestemming", "ifopdracht_bestemming_regel",
                              "ifverzending", "ifverzending_regel"})
            IfLockTable(conn, t);
        vergrendeld.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        conn->Query("UPDATE ifopdracht_bestemming SET status='VANN' WHERE nr=2");
        tx.Commit();
    });
    vergrendeld.get_future().wait();
    TestDriver td;
    td.expectMessage("De opdracht is tussentijds (op een andere werkplek) gewijzigd.", IDOK);
    std::vector<JaarNr> nieuw;
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(IfRegistreerVerzending(2024, 0, "", {Verzend(gezien, 0, {5, 1})}, gezien, 1, nieuw), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(300));
    ander.get();
    EXPECT_EQ(td.pendingExpectations(), 0);
    EXPECT_TRUE(nieuw.empty());
    EXPECT_EQ(Sql("SELECT count(*) FROM ifverzending"), "0");
    EXPECT_EQ(Kaart(100), "10/8");
}

TEST_F(KessaroRegistrerenPgTest, ForwardingShipsAtOnceAndReceivesOnRequest) {
    std::vector<stRegel> regels(2);
    regels[0].artikel_nr = 100;
    regels[0].aantal = 2;
    regels[0].volgnr = 1;
    regels[1].artikel_nr = 300;
    regels[1].aantal = 0;
    regels[1].volgnr = 2;
    JaarNr opdracht, verzending;
    int32_t ontvangst = -1;
    ASSERT_EQ(IfRegistreerDoorlevering(1, 2, regels, 2024, 0, "door", opdracht, verzending, ontvangst, false),
              1);
    EXPECT_TRUE(opdracht == JaarNr(2024, 1));
    EXPECT_TRUE(verzending == JaarNr(2024, 1));
    EXPECT_EQ(ontvangst, 0);
    EXPECT_EQ(Sql("SELECT count(*) FROM ifopdracht_bestemming_regel"), "2") << "the 0 line is an order line";
    EXPECT_EQ(Sql("SELECT count(*) FROM ifverzending_regel"), "1") << "but not a shipment line";
    EXPECT_EQ(Sql("SELECT b.status, v.status FROM ifopdracht_bestemming b, ifverzending v"), "VVRZ,OPEN");
    EXPECT_EQ(Kaart(100), "8/6") << "this till (branch 1) sent it";

    ASSERT_EQ(IfRegistreerDoorlevering(1, 2, regels, 2024, 0, "door", opdracht, verzending, ontvangst, true),
              1);
    EXPECT_TRUE(verzending == JaarNr(2024, 2));
    EXPECT_EQ(ontvangst, 1);
    EXPECT_EQ(Sql("SELECT status FROM ifverzending WHERE nr=2"), "VONT");

    Sql("DROP TABLE ifopdracht_bestemming_regel CASCADE");
    TestDriver td;
    td.expectMessage("Kan interfiliale opdracht niet registreren.\n", IDOK);
    EXPECT_EQ(IfRegistreerDoorlevering(1, 2, regels, 2024, 0, "door", opdracht, verzending, ontvangst, true),
              0);
    EXPECT_EQ(td.pendingExpectations(), 0);
    EXPECT_EQ(Sql("SELECT count(*) FROM ifopdracht"), "2") << "the failed forwarding left nothing";
}

TEST_F(KessaroRegistrerenPgTest, TheShipmentNoteAtWidth40) {
    Sql("INSERT INTO relatie (filiaal, naam) VALUES (1, 'Centrum'), (2, 'Noord')");
    KessaroVerzending v;
    v.nummer = JaarNr(2024, 7);
    v.betreft = "Aanvulling";
    v.van_filiaal = 1;
    v.naar_filiaal = 2;
    v.tijdstip = TDateTime(2024, 5, 3) + TDateTime(14, 5, 0, 0);
    for (auto [artikel, aantal] :
         {std::pair{100, 3.0}, std::pair{0, 9.0}, std::pair{200, 1.25}, std::pair{300, 2.0}}) {
        KessaroVerzending::stRegel r;
        r.artikel_nr = artikel;
        r.aantal = aantal;
        v.regels.push_back(r);
    }
    const std::vector<AnsiString> bon = v.GetPrintBonRegels(40);
    const std::string streep(40, '-');
    const std::vector<std::string> verwacht = {
        std::string(40, '='),
        "Interfiliale verzending 24.00007",
        streep,
        "Betreft     : Aanvulling",
        "Van filiaal : 1. Centrum",
        "Naar filiaal: 2. Noord",
        "Datum       : 03-05-2024 (14:05)",
        "Medewerker  : 0.",
        streep,
        "Artikelnummer/naam        Maat    Aantal",
        streep,
        // The first column is exactly 40 - 14 = 26 wide, the size 8, the quantity 6.
        "Stoel" + std::string(21, ' ') + std::string(8, ' ') + "     3",
        "[#klein]Eiken",
        "[#klein]",
        // A longer name is cut to the first column's 26 characters.
        "Montage aan huis door de m" + std::string("XL      ") + "  1,25",
        "[#klein]",
        "[#klein]",
        // A line whose card is gone shows its article number.
        "300" + std::string(23, ' ') + std::string(8, ' ') + "     2",
        "[#klein]",
        "[#klein]",
        streep,
        "Totaal aantal artikelen: 6,25",
        streep,
        "Handtekening:",
        "",
        "",
        "",
        "",
        "",
        "",
        std::string(40, '='),
    };
    std::vector<std::string> gekregen;
    for (const AnsiString& regel : bon) gekregen.push_back(regel.str());
    EXPECT_EQ(gekregen, verwacht);
}

// Runs one shipment of 3 of article 100 in a child process that stops at
// the n-th storage event of the kind; the exit status of the child.
int VerzendInKind(KessaroRegistrerenPgTest* t, const KessaroOpdracht& o, ztlib::StorageEvent soort, int n,
                  stFiliaal f) {
    (void)t;
    const pid_t kind = fork();
    if (kind == 0) {
        ztlib::ArmStorageFault(soort, n, ztlib::StorageFault::Die);
        std::vector<JaarNr> nieuw;
        int r = 0;
        try {
            r = IfRegistreerVerzending(2024, 0, "", {f}, o, 1, nieuw);
        } catch (...) {
            _exit(3);
        }
        _exit(r == 1 ? 0 : 2);
    }
    int status = 0;
    waitpid(kind, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(KessaroRegistrerenPgTest, AStopAtAnyWriteOrSyncChangesTheCardsOnceOrNotAtAll) {
    const std::string kaarten = zadmintest::ReadFile(Data("voor"));
    int gestopt = 0;
    for (ztlib::StorageEvent soort :
         {ztlib::StorageEvent::RecordWrite, ztlib::StorageEvent::Sync, ztlib::StorageEvent::JournalWrite}) {
        for (int n = 1; n < 40; n++) {
            SCOPED_TRACE(testing::Message() << "event kind " << static_cast<int>(soort) << ", stop at " << n);
            zadmintest::WriteFile(Data("voor"), kaarten);
            const JaarNr nummer = NieuweOpdracht();
            const KessaroOpdracht o = Lees(nummer);
            const int uit = VerzendInKind(this, o, soort, n, Verzend(o, 0, {3, 0}));
            ASSERT_TRUE(uit == 0 || uit == ztlib::kStorageFaultExit) << uit;
            // A stopped holder leaves its lock file naming this workstation;
            // it is cleared as after any crash.
            std::remove(Data("voor.lck").c_str());
            // The next start finishes what the stop left.
            IfVoltooiKaartWijzigingen();
            const bool vastgelegd = Sql("SELECT count(*) FROM ifverzending v JOIN ifopdracht_bestemming b ON "
                                        "b.jaar=v.ifob_jaar AND "
                                        "b.nr=v.ifob_nr WHERE b.ifo_nr=" +
                                        std::to_string(nummer.nr)) == "1";
            EXPECT_EQ(Kaart(100), vastgelegd ? "7/5" : "10/8");
            if (uit == 0) break;
            ++gestopt;
        }
    }
    EXPECT_GT(gestopt, 3) << "the stops reached the pending file, the commit and the cards";
}

}  // namespace
