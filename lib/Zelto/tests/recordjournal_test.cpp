#include "Zelto/storage/RecordJournal.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Zelto/EZelto.h"
#include "Zelto/storage/RecordCache.h"
#include "admin_fixture.h"
#include "testsupport/LinkedRecords.h"

namespace {

using zadmintest::Exists;
using zadmintest::ReadFile;
using zadmintest::WriteFile;
using ztlib::RecordCache;
using ztlib::RecordJournal;

using Lijn = zstoragetest::Schakel;  // the key field holds the amount
using Kop = zstoragetest::DocKop;

class RecordJournalTest : public zadmintest::AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        // A document of three lines (2 -> 3 -> 4) and a free record 5.
        RecordCache<Lijn> lijnen("doc\\lijn.dat", ztlib::NONE, false, true);
        RecordCache<Kop> koppen("doc\\kop.dat", ztlib::NONE, false, true);
        koppen.Store(1, Kop{0, 0, 0});
        for (int i = 0; i < 3; ++i) {
            int32_t nr = lijnen.GetFreeRecord();
            lijnen.Store(nr, Lijn{0, 0, 10 * (i + 1)});
            lijnen.VoegAchterKetting(nr, 0, koppen, 1, 0);
        }
        lijnen.FreeRecord(lijnen.GetFreeRecord());
        koppen.Store(1, Kop{koppen.Record(1).eerste, koppen.Record(1).laatste, 60});
        lijnBefore = ReadFile(Data("doc/lijn.dat"));
        kopBefore = ReadFile(Data("doc/kop.dat"));
    }

    // Rewrites the document: frees the old lines, writes two new ones and a
    // new total. Stops (as a crash would) before step `stop` when given.
    void Rewrite(RecordJournal& j, int stop = -1) {
        RecordCache<Lijn> lijnen("doc\\lijn.dat", ztlib::NONE, false, false);
        RecordCache<Kop> koppen("doc\\kop.dat", ztlib::NONE, false, false);
        j.Attach(lijnen);
        j.Attach(koppen);
        std::vector<std::function<void()>> steps = {
            [&] { lijnen.VerwijderKetting(0, koppen, 1, 0); },
            [&] {
                int32_t nr = lijnen.GetFreeRecord();
                lijnen.Store(nr, Lijn{0, 0, 5});
                lijnen.VoegAchterKetting(nr, 0, koppen, 1, 0);
            },
            [&] {
                int32_t nr = lijnen.GetFreeRecord();
                lijnen.Store(nr, Lijn{0, 0, 7});
                lijnen.VoegAchterKetting(nr, 0, koppen, 1, 0);
            },
            [&] {
                // Grows the file past its end too.
                lijnen.Store(12, Lijn{0, 0, 0});
                Kop k = koppen.Record(1);
                k.totaal = 12;
                koppen.Store(1, k);
            },
        };
        for (size_t i = 0; i < steps.size(); ++i) {
            if (static_cast<int>(i) == stop) _exit(0);
            steps[i]();
        }
        if (stop == static_cast<int>(steps.size())) _exit(0);
        j.Commit();
    }

    std::string lijnBefore, kopBefore;
};

TEST_F(RecordJournalTest, CommittedSequenceStaysAndLeavesNoJournal) {
    {
        RecordJournal j("doc\\doc.jnl");
        Rewrite(j);
        EXPECT_FALSE(Exists(Data("doc/doc.jnl")));
    }
    RecordJournal again("doc\\doc.jnl");  // nothing to roll back
    RecordCache<Kop> koppen("doc\\kop.dat", ztlib::NONE, true, true);
    RecordCache<Lijn> lijnen("doc\\lijn.dat", ztlib::NONE, true, true);
    EXPECT_EQ(koppen.Record(1).totaal, 12);
    EXPECT_EQ(lijnen.RecordCount(), 12);
    Lijn l;
    std::vector<int32_t> bedragen;
    for (int32_t n = lijnen.EersteRecord(l, koppen, 1, 0); n != 0; n = lijnen.NextRecord(0, l))
        bedragen.push_back(l.sleutel);
    EXPECT_EQ(bedragen, (std::vector<int32_t>{5, 7}));
}

TEST_F(RecordJournalTest, SequenceThatThrowsIsRolledBack) {
    {
        RecordJournal j("doc\\doc.jnl");
        RecordCache<Lijn> lijnen("doc\\lijn.dat", ztlib::NONE, false, true);
        RecordCache<Kop> koppen("doc\\kop.dat", ztlib::NONE, false, true);
        j.Attach(lijnen);
        j.Attach(koppen);
        lijnen.VerwijderKetting(0, koppen, 1, 0);
        lijnen.Store(20, Lijn{1, 2, 3});
        lijnen.Truncate(3);
        EXPECT_THROW(lijnen.Store(0, Lijn{}), ztlib::EMLogic);
        // Leaving the scope without Commit, as an exception would.
    }
    EXPECT_EQ(ReadFile(Data("doc/lijn.dat")), lijnBefore);
    EXPECT_EQ(ReadFile(Data("doc/kop.dat")), kopBefore);
    EXPECT_FALSE(Exists(Data("doc/doc.jnl")));
}

TEST_F(RecordJournalTest, StopAtAnyStepIsRolledBackByTheNextOpener) {
    for (int stop = 0; stop <= 4; ++stop) {
        SCOPED_TRACE("stop before step " + std::to_string(stop));
        pid_t child = fork();
        if (child == 0) {
            RecordJournal j("doc\\doc.jnl");
            Rewrite(j, stop);
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // The scope holds its writes until the commit: a stop before it
        // leaves the files as they were, with no journal to roll back.
        EXPECT_EQ(ReadFile(Data("doc/lijn.dat")), lijnBefore);
        EXPECT_EQ(ReadFile(Data("doc/kop.dat")), kopBefore);
        EXPECT_FALSE(Exists(Data("doc/doc.jnl")));
        { RecordJournal next("doc\\doc.jnl"); }
        EXPECT_EQ(ReadFile(Data("doc/lijn.dat")), lijnBefore);
        EXPECT_EQ(ReadFile(Data("doc/kop.dat")), kopBefore);
        EXPECT_FALSE(Exists(Data("doc/doc.jnl")));
    }
}

}  // namespace
