// Day balances, bookings between till accounts, cash in and out and
// deferred-payment deposits: the records they write, their journal lines,
// the refusals that write nothing, the lock, and stops at every write and
// sync of the record engine.
#include "Devudo/KasBoekingen.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Devudo/BetaalWijzen.h"
#include "Devudo/Journaal.h"
#include "Devudo/KasBestanden.h"
#include "Devudo/KasRecords.h"
#include "Devudo/KasRekeningen.h"
#include "Zelto/cards/BestSource.h"
#include "Zelto/files/Locks.h"
#include "Zelto/storage/FaultHook.h"
#include "Zelto/storage/RecordJournal.h"
#include "Zelto/text/Kalender.h"
#include "devudo_fixture.h"
#include "rtl/Classes.h"
#include "system/Clock.h"
#include "testsupport/LockWait.h"

namespace {

using namespace Devudo;

constexpr int kKas = 7;
// 14-02-2024 14:05 in Amsterdam: booking day 45 of 2024.
constexpr int64_t kMoment = 1707915900LL * 1000000000LL;

class KasBoekingenTest : public devudotest::AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        clock_ = std::make_unique<sys::ScopedClock>(klok_);
        devudotest::WriteFile(Common("Tolvar.ini"), "[Journaal]\r\nActiveer=1\r\n");
    }
    void TearDown() override {
        BetaalWijzen::DestroyObject();
        clock_.reset();
        AdminTest::TearDown();
    }
    static TDateTime Dag() { return EncodeDate(2024, 2, 14); }
    static TDateTime Moment() { return EncodeDate(2024, 2, 14) + EncodeTime(14, 5, 0, 0); }

    static t_FileKasMut Muts() {
        return t_FileKasMut(SKAddDir(c_NaamKasMut, kKas), ztlib::YEAR2, true, true);
    }
    static std::vector<std::pair<int, double>> RekRegels(int32_t muNr) {
        t_FileKasMut muts = Muts();
        t_FileKasRekRgls rek(SKAddDir(c_NaamKasRekRgls, kKas), ztlib::YEAR2, true, true);
        std::vector<std::pair<int, double>> l;
        rek.LoopKeten(2024, 0, muts.Record(2024, muNr).eersteRek, [&](int32_t, const tv_kas_rek_rgls& r) {
            l.emplace_back(r.rekening, r.bedrag);
            return true;
        });
        return l;
    }
    static uint8_t Flag(int32_t muNr) {
        t_FileFbFlags f(SKAddDir(c_NaamKasMutFbFlags, kKas), ztlib::YEAR2, true, true);
        return f.Record(2024, muNr);
    }
    static tv_kas_dagvolgnr Volgnr(long volgNr) {
        t_FileKasDagPnt dagen(SKAddDir(c_NaamKasDagPnt, kKas), ztlib::YEAR2, true, true);
        t_FileKasDagVolgnr volgnrs(SKAddDir(c_NaamKasDagVolgnr, kKas), ztlib::YEAR2, true, true);
        const int32_t nr = ZoekDagVolgnr(volgnrs, 2024, static_cast<int32_t>(volgNr), dagen, 45);
        return nr > 0 ? volgnrs.Record(2024, nr) : ztlib::LeegRecord<tv_kas_dagvolgnr>();
    }
    std::string Journaal() { return devudotest::ReadFile(Data("tolva007/journaal/2024/045.csv")); }
    // The journal's lines without their time, "kind,day,nr,employee,text,amount".
    std::vector<std::string> JournaalRegels() {
        std::vector<std::string> uit;
        JournaalAccess j(kKas, true);
        j.Open(Dag());
        ztlib::StringList v;
        for (long nr = j.GetEersteTePrintenRegel(0, v); nr; nr = j.GetEersteTePrintenRegel(nr, v)) {
            std::string r;
            for (size_t i = 0; i < v.size(); ++i)
                if (i != 4) r += (r.empty() ? "" : ",") + v[i];
            uit.push_back(r);
        }
        return uit;
    }
    void Relatie(long nummer) {
        devudotest::WriteFile(Data("best.dbs"), "Naam:\r\n30/01/01/20\r\n[42]Nummer:\r\n06/60/01/20\r\n");
        ztlib::TBestSource bron("best");
        TStringList velden;
        for (int i = 0; i < 48; ++i) velden.Add("");
        velden.Put(1, "Jansen");
        velden.Put(42, IntToStr(static_cast<int>(nummer)));
        relatiePnt_ = bron.InsertRecordS(&velden);
        ASSERT_GT(relatiePnt_, 0);
    }

    sys::ManualClock klok_{1000000, kMoment};
    std::unique_ptr<sys::ScopedClock> clock_;
    long relatiePnt_ = 0;
};

TEST_F(KasBoekingenTest, CashInAndOutBookAgainstAccountFiveWithTheirJournalLines) {
    const auto in = MaakZadirInUitgave(kKas, 2024, 45, Moment(), 1, 3, 25.004, "Wisselgeld");
    EXPECT_EQ(in, ztlib::JaarNr(2024, 1));
    EXPECT_EQ(RekRegels(1), (std::vector<std::pair<int, double>>{{1, 25.00}, {5, -25.00}}));
    const tv_kas_mut m = Muts().Record(2024, 1);
    EXPECT_DOUBLE_EQ(m.totaal, 25.00);
    EXPECT_EQ(m.dagNr, 45);
    EXPECT_EQ(m.volgNr, 1);
    EXPECT_EQ(m.medewerker, 3);
    EXPECT_EQ(m.dag, 14);
    EXPECT_EQ(m.maand, 2);
    EXPECT_EQ(m.uur, 14);
    EXPECT_EQ(Flag(1), 0);

    // The first booking of a sequence creates it with begin 0.
    tv_kas_dagvolgnr dv = Volgnr(1);
    EXPECT_DOUBLE_EQ(dv.beginSaldo, 0);
    EXPECT_DOUBLE_EQ(dv.eindSaldo, 25.00);
    EXPECT_EQ(dv.medewerker, 3);
    EXPECT_EQ(dv.eersteMut, 1);

    EXPECT_EQ(MaakZadirInUitgave(kKas, 2024, 45, Moment(), 1, 3, -10, "Afroming"), ztlib::JaarNr(2024, 2));
    EXPECT_EQ(RekRegels(2), (std::vector<std::pair<int, double>>{{1, -10.00}, {5, 10.00}}));
    dv = Volgnr(1);
    EXPECT_DOUBLE_EQ(dv.eindSaldo, 15.00);
    EXPECT_EQ(dv.laatsteMut, 2);

    double saldo = -1;
    EXPECT_TRUE(GetEindSaldo(kKas, Dag(), 1, saldo));
    EXPECT_DOUBLE_EQ(saldo, 15.00);
    EXPECT_TRUE(GetBeginSaldo(kKas, Dag(), 1, saldo));
    EXPECT_DOUBLE_EQ(saldo, 0);
    EXPECT_FALSE(GetEindSaldo(kKas, Dag(), 2, saldo));
    EXPECT_DOUBLE_EQ(saldo, 0);

    EXPECT_EQ(JournaalRegels(),
              (std::vector<std::string>{"IN,45,1,3,Wisselgeld,25.00", "UIT,45,2,3,Afroming,-10.00"}));
}

TEST_F(KasBoekingenTest, ABookingOutOfBalanceIsRefusedWithNothingWritten) {
    const auto voor = std::filesystem::exists(Data("tolva007"));
    EXPECT_EQ(
        MaakBoeking(kKas, 2024, 45, Moment(), 1, 3, "Fout", {BoekingsRegel(1, 10), BoekingsRegel(6, -9.99)}),
        ztlib::JaarNr());
    EXPECT_EQ(std::filesystem::exists(Data("tolva007")), voor);
    EXPECT_FALSE(std::filesystem::exists(Data("tolva007/sks_mu24")));
}

TEST_F(KasBoekingenTest, ABookingBetweenOtherAccountsIsABkLineWithTheAccountName) {
    const auto k = MaakBoeking(kKas, 2024, 45, Moment(), 1, 3, "Aanbetaling",
                               {BoekingsRegel(6, -12.5), BoekingsRegel(1, 12.5)});
    EXPECT_EQ(k, ztlib::JaarNr(2024, 1));
    const auto regels = JournaalRegels();
    ASSERT_EQ(regels.size(), 1u);
    EXPECT_EQ(regels[0], "BK,45,1,3," + std::string(GetRekeningNaam(6).c_str()) + ",12.50");
    // The text is kept in the text file.
    t_FileKasTekst teksten(SKAddDir(c_NaamKasTekst, kKas), ztlib::YEAR2, true, true);
    EXPECT_EQ(teksten.Record(2024, Muts().Record(2024, 1).tekstRec).GetTekst(), "Aanbetaling");
}

TEST_F(KasBoekingenTest, BeginBalancesMoveTheEndBalanceAndAreJournalled) {
    // A sequence that does not exist yet: begin = end, old balance 0.
    ASSERT_TRUE(SetBeginSaldo(kKas, Dag(), 1, 50, 3));
    tv_kas_dagvolgnr dv = Volgnr(1);
    EXPECT_DOUBLE_EQ(dv.beginSaldo, 50);
    EXPECT_DOUBLE_EQ(dv.eindSaldo, 50);
    MaakZadirInUitgave(kKas, 2024, 45, Moment(), 1, 3, 30, "In");
    EXPECT_DOUBLE_EQ(Volgnr(1).eindSaldo, 80);
    // 50 -> 100 with 80 at the end: 130.
    ASSERT_TRUE(SetBeginSaldo(kKas, Dag(), 1, 100, 3));
    dv = Volgnr(1);
    EXPECT_DOUBLE_EQ(dv.beginSaldo, 100);
    EXPECT_DOUBLE_EQ(dv.eindSaldo, 130);
    EXPECT_EQ(JournaalRegels(),
              (std::vector<std::string>{"BS1,45,,3,Afboeking oude beginsaldo,0.00",
                                        "BS2,45,,3,Opboeking nieuwe beginsaldo,50.00", "IN,45,1,3,In,30.00",
                                        "BS1,45,,3,Afboeking oude beginsaldo,-50.00",
                                        "BS2,45,,3,Opboeking nieuwe beginsaldo,100.00"}));

    // The drawer line carries the end balance of sequence 1.
    JournaalAccess j(kKas, false);
    j.Open(Dag());
    j.AddLade(Dag(), 3);
    EXPECT_NE(Journaal().find("\"LAD\",45,,3,\"14:05\",\"Lade geopend\",,130.00\r\n"), std::string::npos);
}

TEST_F(KasBoekingenTest, ADepositOnTheDeferredAccountWritesItsMovementIndexAndJournal) {
    Relatie(42);
    const int nr =
        StortOpUitgesteld(kKas, 1, 3, Dag(), Moment(),
                          {t_BetaalRegel(bwContant, 10), t_BetaalRegel(bwPin, 20)}, relatiePnt_, 100);
    ASSERT_EQ(nr, 1);
    const auto regels = RekRegels(1);
    EXPECT_EQ(regels,
              (std::vector<std::pair<int, double>>{{1, 30}, {30, -100}, {30, 70}, {1, -20}, {20, 20}}));
    std::vector<t_RekRegel> rek;
    for (const auto& [r, b] : regels) rek.emplace_back(r, b);
    double totaal = 0, voor = 0, na = 0;
    EXPECT_TRUE(BepaalUitgesteldeBedragen(rek, totaal, voor, na));
    EXPECT_DOUBLE_EQ(totaal, -30);
    EXPECT_DOUBLE_EQ(voor, 100);
    EXPECT_DOUBLE_EQ(na, 70);

    const tv_kas_mut m = Muts().Record(2024, 1);
    EXPECT_EQ(m.relatiePnt, relatiePnt_);
    EXPECT_DOUBLE_EQ(m.totaal, 30);
    EXPECT_EQ(Flag(1), 0);
    EXPECT_DOUBLE_EQ(Volgnr(1).eindSaldo, 30);
    EXPECT_EQ(Volgnr(1).medewerker, 0);

    t_FileUitgesteld uitg(SKAddDir(c_NaamUitgesteld, kKas), ztlib::YEAR2, true, true);
    t_FileUitgesteldPnt uitgPnt(SKAddDir(c_NaamUitgesteldPnt, kKas), ztlib::YEAR2, true, true);
    const tv_kas_uitgesteld u = uitg.Record(2024, 1);
    EXPECT_DOUBLE_EQ(u.bedrag, -30);
    EXPECT_EQ(u.relatiePnt, relatiePnt_);
    EXPECT_EQ(u.jaar, 2024);
    EXPECT_EQ(uitgPnt.Record(2024, static_cast<int32_t>(relatiePnt_)).eerste, 1);

    t_FileRelIndexHfd hfd(SKAddDir(c_NaamRelIndexHfd, kKas), ztlib::YEAR2, true, true);
    t_FileRelIndexLst lst(SKAddDir(c_NaamRelIndexLst, kKas), ztlib::YEAR2, true, true);
    const int32_t laatste = hfd.Record(2024, static_cast<int32_t>(relatiePnt_)).laatste;
    ASSERT_GT(laatste, 0);
    EXPECT_EQ(lst.Record(2024, laatste).mutNr, 1);
    EXPECT_EQ(lst.Record(2024, laatste).relatieNr, 42);

    EXPECT_EQ(JournaalRegels(), (std::vector<std::string>{"MUT,45,1,3,,10.00"}));

    // Without account-30 lines there is nothing to tell.
    EXPECT_FALSE(BepaalUitgesteldeBedragen({t_RekRegel(1, 5), t_RekRegel(101, -5)}, totaal, voor, na));
    EXPECT_DOUBLE_EQ(totaal, 0);
}

TEST_F(KasBoekingenTest, WhileAnotherWorkstationHoldsTheLockNothingIsBooked) {
    std::filesystem::create_directories(Data("tolva007"));
    TestDriver driver;
    zttest::AnnuleerLockWacht(driver, Data("tolva007/mutatie.lck"));
    EXPECT_EQ(MaakZadirInUitgave(kKas, 2024, 45, Moment(), 1, 3, 5, "In"), ztlib::JaarNr());
    EXPECT_EQ(driver.pendingExpectations(), 0);
    EXPECT_FALSE(std::filesystem::exists(Data("tolva007/sks_mu24")));

    Relatie(42);
    zttest::AnnuleerLockWacht(driver, Data("tolva007/mutatie.lck"));
    EXPECT_EQ(StortOpUitgesteld(kKas, 1, 3, Dag(), Moment(), {t_BetaalRegel(bwContant, 5)}, relatiePnt_, 50),
              0);
    zttest::AnnuleerLockWacht(driver, Data("tolva007/mutatie.lck"));
    EXPECT_FALSE(SetBeginSaldo(kKas, Dag(), 1, 50, 3));
    EXPECT_EQ(driver.pendingExpectations(), 0);
    EXPECT_FALSE(std::filesystem::exists(Data("tolva007/sks_mu24")));
    EXPECT_FALSE(std::filesystem::exists(Data("tolva007/sksvlg24")));
}

// Stops MaakZadirInUitgave and StortOpUitgesteld at each write and sync of
// the record engine; after the next writer (which finishes what a stop left)
// every booking is whole or absent, balances add up, no number is used twice
// and no flag stays 2.
TEST_F(KasBoekingenTest, StoppedAtEveryWriteAndSyncABookingIsWholeOrAbsent) {
    Relatie(42);
    const long relatie = relatiePnt_;
    auto boek = [&](int k) {
        if (k % 2 == 0)
            MaakZadirInUitgave(kKas, 2024, 45, Moment(), 1, 3, 10 + k, "In");
        else
            StortOpUitgesteld(kKas, 1, 3, Dag(), Moment(), {t_BetaalRegel(bwContant, 5)}, relatie, 50);
    };
    int gestopt = 0;
    int ronde = 0;
    for (auto soort :
         {ztlib::StorageEvent::JournalWrite, ztlib::StorageEvent::RecordWrite, ztlib::StorageEvent::Sync}) {
        for (int n = 1;; ++n, ++ronde) {
            const pid_t kind = fork();
            if (kind == 0) {
                ztlib::ArmStorageFault(soort, n, ztlib::StorageFault::Die);
                try {
                    boek(ronde);
                } catch (...) {
                    _exit(2);
                }
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(kind, &status, 0), kind);
            ASSERT_TRUE(WIFEXITED(status));
            const int uitkomst = WEXITSTATUS(status);
            ASSERT_TRUE(uitkomst == 0 || uitkomst == ztlib::kStorageFaultExit) << uitkomst;
            if (uitkomst == ztlib::kStorageFaultExit) {
                ++gestopt;
                // A lock file outlives the process that held it; clearing it
                // is part of starting again after a stop.
                std::filesystem::remove(Data("tolva007/mutatie.lck"));
            }

            // The next writer finishes what the stop left.
            {
                ztlib::LockFile(SKAddDir("mutatie", kKas));
                FinishMutaties(kKas);
                ztlib::UnlockFile(SKAddDir("mutatie", kKas));
            }
            // Every transaction whole: its account lines balance and sum to
            // its total on account 1; the sequence's end is begin + totals.
            t_FileKasMut muts = Muts();
            const int32_t aantal = muts.RecordCount(2024);
            double totalen = 0;
            for (int32_t nr = 1; nr <= aantal; ++nr) {
                const tv_kas_mut m = muts.Record(2024, nr);
                double som = 0, kas = 0;
                for (const auto& [r, b] : RekRegels(nr)) {
                    som += b;
                    if (r == 1) kas += b;
                }
                ASSERT_NEAR(som, 0, 1e-9) << "transaction " << nr;
                ASSERT_NEAR(kas, m.totaal, 1e-9) << "transaction " << nr;
                ASSERT_EQ(Flag(nr), 0) << "transaction " << nr;
                totalen += m.totaal;
            }
            const tv_kas_dagvolgnr dv = Volgnr(1);
            ASSERT_NEAR(dv.eindSaldo, dv.beginSaldo + totalen, 1e-6);
            // Each transaction once in the day's chain, in number order.
            int32_t verwacht = 1;
            muts.LoopKeten(2024, 0, dv.eersteMut, [&](int32_t nr, const tv_kas_mut&) {
                EXPECT_EQ(nr, verwacht++);
                return true;
            });
            ASSERT_EQ(verwacht, aantal + 1);
            // Each booking's journal line once.
            JournaalAccess j(kKas, true);
            j.Open(Dag());
            ASSERT_EQ(j.AantalRegels(), aantal);

            if (uitkomst == 0) break;
        }
    }
    EXPECT_GT(gestopt, 10);
}

}  // namespace
