// Day sequences of a till: the current number, closing only the day's last
// sequence, the begin-balance proposal with its look-back into the previous
// year's files, and a new sequence written in one journal scope.
#include "Devudo/DagVolgnrs.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "Devudo/KasBestanden.h"
#include "Devudo/KasRecords.h"
#include "Zelto/files/Bestanden.h"
#include "Zelto/storage/FaultHook.h"
#include "Zelto/text/Kalender.h"
#include "devudo_fixture.h"
#include "rtl/Classes.h"
#include "rtl/DateTime.h"

namespace {

using namespace Devudo;

class DagVolgnrsTest : public devudotest::AdminTest {
protected:
    static TDateTime Dag(int j, int m, int d) { return EncodeDate(j, m, d); }

    // A new sequence volgnr on the day, with a cash count when saldo or
    // afgestort is given (telling < 0: none), closed when asked.
    void Volgnr(TDateTime dag, int volgnr, double saldo = 0, double afgestort = 0, bool telling = false,
                bool gesloten = true) {
        const int32_t nr = BoekOpDagVolgnr(1, dag, volgnr, EncodeTime(9, 0, 0, 0), 10, 0);
        const int jaar = ztlib::Jaar(dag);
        t_FileKasDagVolgnr volgnrs(SKAddDir(c_NaamKasDagVolgnr, 1), ztlib::YEAR2, false, true);
        tv_kas_dagvolgnr rec = volgnrs.Record(jaar, nr);
        if (telling) {
            t_FileKasTelling tellingen(SKAddDir(c_NaamKasTelling, 1), ztlib::YEAR2, false, true);
            const int32_t t = std::max(2, tellingen.RecordCount(jaar) + 1);
            auto tel = ztlib::LeegRecord<tv_kas_telling>();
            tel.dagNr = ztlib::DagNr(dag);
            tel.volgNr = volgnr;
            tel.zadirSaldo = saldo;
            tel.afgestort = afgestort;
            tellingen.Store(jaar, t, tel);
            rec.telling = t;
        }
        if (gesloten) rec.vlaggen |= tv_kas_dagvolgnr::kGesloten;
        volgnrs.Store(jaar, nr, rec);
    }
};

TEST_F(DagVolgnrsTest, ADayWithoutSequences) {
    const TDateTime dag = Dag(2014, 3, 5);
    EXPECT_EQ(BepaalLaatsteVolgNr(1, dag), 1);
    EXPECT_EQ(KanVolgNrAfsluiten(1, dag), 0);
    EXPECT_EQ(VolgNrAfsluiten(1, dag), 0);
    std::vector<DagVolgnr> lijst(3);
    LeesVolgnrs(1, dag, lijst);
    EXPECT_TRUE(lijst.empty());
}

TEST_F(DagVolgnrsTest, SequencesAreChainedPerDayAndBalancesRun) {
    const TDateTime dag = Dag(2014, 3, 5);  // day 64
    const int32_t eerste = BoekOpDagVolgnr(1, dag, 1, EncodeTime(8, 15, 30, 0), 12.345, 100);
    EXPECT_EQ(eerste, 2) << "record 1 of the sequence file heads its free list";
    t_FileKasDagPnt dagen(SKAddDir(c_NaamKasDagPnt, 1), ztlib::YEAR2, true, false);
    EXPECT_EQ(dagen.Record(2014, 64).eerste, 2);
    EXPECT_EQ(dagen.Record(2014, 64).laatste, 2);

    EXPECT_EQ(BoekOpDagVolgnr(1, dag, 1, EncodeTime(9, 0, 0, 0), 0.01, 0), eerste) << "same sequence";
    const int32_t tweede = BoekOpDagVolgnr(1, dag, 2, EncodeTime(17, 0, 0, 0), -5, 50);
    EXPECT_EQ(dagen.Record(2014, 64).eerste, 2) << "the first stays";
    EXPECT_EQ(dagen.Record(2014, 64).laatste, tweede);

    t_FileKasDagVolgnr volgnrs(SKAddDir(c_NaamKasDagVolgnr, 1), ztlib::YEAR2, true, false);
    const tv_kas_dagvolgnr r = volgnrs.Record(2014, eerste);
    EXPECT_EQ(r.dagNr, 64);
    EXPECT_EQ(r.uur, 8);
    EXPECT_EQ(r.minuut, 15);
    EXPECT_EQ(r.seconde, 30);
    EXPECT_EQ(r.beginSaldo, 100);
    EXPECT_DOUBLE_EQ(r.eindSaldo, 112.36) << "rounded at every addition: 112.35 + 0.01";
    EXPECT_EQ(r.volgende, tweede);
    EXPECT_EQ(volgnrs.Record(2014, tweede).vorige, eerste);
    EXPECT_EQ(volgnrs.Record(2014, tweede).eindSaldo, 45);

    std::vector<DagVolgnr> lijst;
    TStringList items;
    LeesVolgnrs(1, dag, lijst, &items, true);
    ASSERT_EQ(lijst.size(), 2u);
    EXPECT_EQ(lijst[0].volgNr, 1);
    EXPECT_EQ(lijst[1].volgNr, 2);
    EXPECT_DOUBLE_EQ(static_cast<double>(lijst[0].tijd), static_cast<double>(EncodeTime(8, 15, 30, 0)));
    ASSERT_EQ(items.GetCount(), 3);
    EXPECT_EQ(items.Get(0), "(geheel)");
    EXPECT_EQ(items.Get(1), "1");
    EXPECT_EQ(items.Get(2), "2");
    LeesVolgnrs(0, dag, lijst, &items, true);
    EXPECT_EQ(items.GetCount(), 0) << "till 0 fills nothing";
    EXPECT_EQ(lijst.size(), 2u);
}

TEST_F(DagVolgnrsTest, OnlyTheDaysLastOpenSequenceIsClosed) {
    const TDateTime dag = Dag(2014, 3, 5);
    Volgnr(dag, 1, 0, 0, false, false);
    Volgnr(dag, 2, 0, 0, false, false);
    Volgnr(dag, 3, 0, 0, false, false);
    t_FileFbFlags flags(SKAddDir(c_NaamKasDagVolgnrFbFlags, 1), ztlib::YEAR2, false, true);
    for (int32_t nr = 2; nr <= 4; ++nr) flags.Store(2014, nr, uint8_t{1});  // uploaded

    EXPECT_EQ(BepaalLaatsteVolgNr(1, dag), 3);
    EXPECT_EQ(KanVolgNrAfsluiten(1, dag), 4);
    EXPECT_EQ(VolgNrAfsluiten(1, dag), 4);
    EXPECT_EQ(BepaalLaatsteVolgNr(1, dag), 4);
    EXPECT_EQ(KanVolgNrAfsluiten(1, dag), 0);
    EXPECT_EQ(VolgNrAfsluiten(1, dag), 0) << "nothing left to close";

    t_FileKasDagVolgnr volgnrs(SKAddDir(c_NaamKasDagVolgnr, 1), ztlib::YEAR2, true, false);
    EXPECT_EQ(volgnrs.Record(2014, 2).vlaggen, 0) << "earlier sequences stay open";
    EXPECT_EQ(volgnrs.Record(2014, 3).vlaggen, 0);
    EXPECT_EQ(volgnrs.Record(2014, 4).vlaggen, tv_kas_dagvolgnr::kGesloten);
    EXPECT_EQ(flags.Record(2014, 4), 0) << "the closed sequence is uploaded again";
    EXPECT_EQ(flags.Record(2014, 2), 1);
}

TEST_F(DagVolgnrsTest, BeginBalanceProposal) {
    // Sequence 1 of 10 March counted 250.00 with 200.00 deposited.
    Volgnr(Dag(2014, 3, 10), 1, 250, 200, true);
    TDateTime dag = Dag(2014, 3, 10);
    int volgnr = 0;
    double saldo = 0;
    ASSERT_TRUE(MaakBeginSaldoVoorstel(1, dag, volgnr, saldo)) << "the sequence before the current one";
    EXPECT_EQ(saldo, 50);
    EXPECT_EQ(volgnr, 1);
    EXPECT_EQ(static_cast<double>(dag), static_cast<double>(Dag(2014, 3, 10)));

    // Three days before 20 March: sequences 1 and 2, the count on 2.
    Volgnr(Dag(2014, 3, 17), 1, 99, 0, true);
    Volgnr(Dag(2014, 3, 17), 2, 120.456, 20, true);
    dag = Dag(2014, 3, 20);
    ASSERT_TRUE(MaakBeginSaldoVoorstel(1, dag, volgnr, saldo));
    EXPECT_DOUBLE_EQ(saldo, 100.46);
    EXPECT_EQ(volgnr, 2);
    EXPECT_EQ(static_cast<double>(dag), static_cast<double>(Dag(2014, 3, 17))) << "moved to the day found";

    dag = Dag(2014, 3, 25);  // the last sequence lies eight days back
    EXPECT_FALSE(MaakBeginSaldoVoorstel(1, dag, volgnr, saldo));

    Volgnr(Dag(2014, 4, 1), 1, 0, 0, true);  // both amounts 0
    dag = Dag(2014, 4, 2);
    EXPECT_FALSE(MaakBeginSaldoVoorstel(1, dag, volgnr, saldo));

    Volgnr(Dag(2014, 5, 1), 1, 80, 0, true);
    Volgnr(Dag(2014, 5, 2), 1);  // no count: no proposal, though the day before has one
    dag = Dag(2014, 5, 3);
    EXPECT_FALSE(MaakBeginSaldoVoorstel(1, dag, volgnr, saldo));
}

// Early January looks back into the previous year's files (the last day of a
// leap year is its day 366) instead of reading day 0 of the new year.
TEST_F(DagVolgnrsTest, JanuaryLooksBackIntoThePreviousYear) {
    struct Geval {
        int jaar;
        int oudJaar;       // the year of 31 December with the count, 0: none
        bool verwacht[8];  // 1 .. 8 January
    } gevallen[] = {
        {2025, 2024, {true, true, true, true, true, true, true, false}},  // 31-12-2024 is day 366
        {2024, 2023, {true, true, true, true, true, true, true, false}},  // 31-12-2023 is day 365
        {2023, 0, {false, false, false, false, false, false, false, false}},
    };
    for (const auto& g : gevallen) {
        if (g.oudJaar) Volgnr(Dag(g.oudJaar, 12, 31), 1, 300, 100, true);
        for (int d = 1; d <= 8; ++d) {
            TDateTime dag = Dag(g.jaar, 1, d);
            int volgnr = 0;
            double saldo = 0;
            EXPECT_EQ(MaakBeginSaldoVoorstel(1, dag, volgnr, saldo), g.verwacht[d - 1])
                << d << "-1-" << g.jaar;
            if (g.verwacht[d - 1]) {
                EXPECT_EQ(saldo, 200);
                EXPECT_EQ(static_cast<double>(dag), static_cast<double>(Dag(g.oudJaar, 12, 31)));
            }
        }
    }
    EXPECT_EQ(ztlib::DagNr(Dag(2024, 12, 31)), 366);
}

// A new sequence changes the free-list head, the record, the day pointer and
// the flag: a stop at any write leaves all of it or none of it once the next
// writer has rolled the journal back.
TEST_F(DagVolgnrsTest, NewSequenceIsWrittenInOneScope) {
    const TDateTime dag = Dag(2014, 3, 5);
    Volgnr(dag, 1);
    for (int n = 1;; ++n) {
        pid_t kind = fork();
        if (kind == 0) {
            // The stop would leave the lock file claimed by this workstation;
            // the child arbitrates nowhere instead.
            ztlib::ZtLockFile = [](const AnsiString&, int32_t, int32_t&) { return int32_t{0}; };
            ztlib::ZtUnlockFile = [](const AnsiString&, int32_t, int32_t&) { return int32_t{0}; };
            ztlib::ArmStorageFault(ztlib::StorageEvent::RecordWrite, n, ztlib::StorageFault::Die);
            try {
                BoekOpDagVolgnr(1, dag, 2, EncodeTime(12, 0, 0, 0), 7, 0);
            } catch (...) {
                _exit(2);
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(kind, &status, 0), kind);
        ASSERT_TRUE(WIFEXITED(status));
        const int rc = WEXITSTATUS(status);
        ASSERT_TRUE(rc == 0 || rc == ztlib::kStorageFaultExit) << n;
        { MutatieScope opruimen(1); }  // the next writer rolls back a leftover
        std::vector<DagVolgnr> lijst;
        LeesVolgnrs(1, dag, lijst);
        t_FileKasDagPnt dagen(SKAddDir(c_NaamKasDagPnt, 1), ztlib::YEAR2, true, false);
        if (rc == ztlib::kStorageFaultExit) {
            ASSERT_EQ(lijst.size(), 1u) << "stopped at write " << n;
            EXPECT_EQ(dagen.Record(2014, 64).laatste, 2) << n;
            continue;
        }
        ASSERT_EQ(lijst.size(), 2u);
        EXPECT_EQ(lijst[1].eindSaldo, 7);
        EXPECT_EQ(dagen.Record(2014, 64).laatste, 3);
        EXPECT_GT(n, 1) << "the scope writes at least once";
        break;
    }
}

}  // namespace
