// One journal scope over every kind of store (a record chain and its head,
// a blob file, a text list, a day index and a file the scope creates),
// stopped at every write and every sync, failed at every sync, stopped again
// while rolling back, and nested.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Zelto/EZelto.h"
#include "Zelto/settings/Config.h"
#include "Zelto/storage/BlobFile.h"
#include "Zelto/storage/DagIndex.h"
#include "Zelto/storage/FaultHook.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/storage/RecordJournal.h"
#include "Zelto/storage/TekstLijst.h"
#include "admin_fixture.h"
#include "rtl/DateTime.h"
#include "storage_crash_helper.h"
#include "testsupport/LinkedRecords.h"
#include "testsupport/ProductNameGuard.h"

namespace {

using zadmintest::Exists;
using zadmintest::ReadFile;
using zadmintest::WriteFile;
using ztlib::RecordCache;
using ztlib::RecordJournal;
using ztlib::StorageEvent;
using ztlib::StorageFault;
using Lijn = zstoragetest::Schakel;
using Kop = zstoragetest::DocKop;

// The files the workload touches, relative to the data folder, and the journal.
const std::vector<std::string> kFiles = {"doc/lijn.dat",  "doc/kop.dat",   "doc/blob.dat", "doc/tekst.dat",
                                         "doc/dag24.pnt", "doc/dag24.lst", "doc/nieuw.dat"};
const char* const kJournal = "doc\\doc.jnl";

using State = std::map<std::string, std::optional<std::string>>;

class JournalCrashTest : public zadmintest::AdminTest {
protected:
    zttest::ProductNameGuard product_;
    void SetUp() override {
        AdminTest::SetUp();
        product_.Set("ZeltoFB");  // a workstation number for the named locks
        {
            RecordCache<Lijn> lijnen("doc\\lijn.dat", ztlib::NONE, false, true);
            RecordCache<Kop> koppen("doc\\kop.dat", ztlib::NONE, false, true);
            koppen.Store(1, Kop{0, 0, 0});
            for (int i = 0; i < 3; ++i) {
                int32_t nr = lijnen.GetFreeRecord();
                lijnen.Store(nr, Lijn{0, 0, 10 * (i + 1)});
                lijnen.VoegAchterKetting(nr, 0, koppen, 1, 0);
            }
            lijnen.FreeRecord(lijnen.GetFreeRecord());
            ztlib::BlobFile blob("doc\\blob.dat", 64);
            blob.Nieuw(std::string(100, 'b').data(), 100);
            ztlib::SchrijfTekstLijst("doc\\tekst.dat", 0, std::vector<AnsiString>{std::string(120, 't')}, 1);
            ztlib::DagJaarNrLijst dag("doc\\dag");
            dag.Toevoegen(EncodeDate(2024, 3, 1), ztlib::JaarNr(2024, 5));
        }
        before = Snapshot();
        ASSERT_FALSE(before["doc/nieuw.dat"].has_value());
        // The committed state, from a run that is not stopped.
        ASSERT_EQ(RunChild([] {}), 0);
        after = Snapshot();
        ASSERT_NE(after, before);
        Restore(before);
    }
    void TearDown() override {
        ztlib::DisarmStorageFault();
        AdminTest::TearDown();
    }

    State Snapshot() {
        State s;
        for (const auto& f : kFiles)
            s[f] = Exists(Data(f)) ? std::optional<std::string>(ReadFile(Data(f))) : std::nullopt;
        s["doc/doc.jnl"] = Exists(Data("doc/doc.jnl")) ? std::optional<std::string>("") : std::nullopt;
        return s;
    }
    void Restore(const State& s) {
        for (const auto& [f, bytes] : s) {
            if (bytes && f != "doc/doc.jnl")
                WriteFile(Data(f), *bytes);
            else
                std::remove(Data(f).c_str());
        }
    }

    // The model workload: frees a chain, writes a new one, rewrites the
    // head, changes a blob, a text list and a day index, and creates a file.
    static void Workload(RecordJournal& j) {
        RecordCache<Lijn> lijnen("doc\\lijn.dat", ztlib::NONE, false, true);
        RecordCache<Kop> koppen("doc\\kop.dat", ztlib::NONE, false, true);
        ztlib::BlobFile blob("doc\\blob.dat", 64);
        ztlib::t_TekstCache tekst("doc\\tekst.dat", ztlib::NONE, false, true);
        ztlib::DagJaarNrLijst dag("doc\\dag");
        RecordCache<Lijn> nieuw("doc\\nieuw.dat", ztlib::NONE, false, true);
        j.Attach(lijnen);
        j.Attach(koppen);
        j.Attach(blob);
        j.Attach(tekst);
        j.Attach(dag);
        j.Attach(nieuw);
        lijnen.VerwijderKetting(0, koppen, 1, 0);
        for (int32_t bedrag : {5, 7}) {
            int32_t nr = lijnen.GetFreeRecord();
            lijnen.Store(nr, Lijn{0, 0, bedrag});
            lijnen.VoegAchterKetting(nr, 0, koppen, 1, 0);
        }
        Kop k = koppen.Record(1);
        k.totaal = 12;
        koppen.Store(1, k);
        blob.Vervang(2, std::string(200, 'B').data(), 200);
        ztlib::SchrijfTekstLijstFile(tekst, 2, std::vector<AnsiString>{std::string(250, 'T')}, 2);
        dag.Toevoegen(EncodeDate(2024, 3, 1), ztlib::JaarNr(2024, 3));
        nieuw.Store(2, Lijn{1, 2, 3});
    }

    // Runs the workload and its commit in a child after `arm`; the child's
    // exit status (kStorageFaultExit when the hook stopped it).
    static int RunChild(const std::function<void()>& arm) { return zstoragetest::RunStoreChild(arm, Scope); }
    // The number of events of each kind in one unstopped run.
    static std::map<StorageEvent, int> Count() { return zstoragetest::CountStoreEvents(Scope); }
    static void Scope() {
        RecordJournal j(kJournal);
        Workload(j);
        j.Commit();
    }

    void Recover() { ztlib::RecordJournal::Recover(ztlib::Administratie::Object()->Pad()); }

    // Every chain, free list, blob, text and day of the files walks to its
    // end without finding damage.
    void WalksCleanly() {
        RecordCache<Lijn> lijnen("doc\\lijn.dat", ztlib::NONE, true, true);
        RecordCache<Kop> koppen("doc\\kop.dat", ztlib::NONE, true, true);
        Lijn l;
        int steps = 0;
        for (int32_t n = lijnen.EersteRecord(l, koppen, 1, 0); n != 0; n = lijnen.NextRecord(0, l))
            ASSERT_LE(++steps, lijnen.RecordCount());
        std::set<int32_t> vrij;
        for (int32_t n = lijnen.Record(1).an; n != 0; n = lijnen.Record(n).an)
            ASSERT_TRUE(vrij.insert(n).second) << "free list loops at " << n;
        ztlib::BlobFile blob("doc\\blob.dat", 64);
        std::string data(static_cast<size_t>(blob.Grote(2)), '\0');
        EXPECT_NO_THROW(blob.Inlezen(2, data.data()));
        std::vector<AnsiString> regels;
        EXPECT_NO_THROW(ztlib::LeesTekstLijst("doc\\tekst.dat", 2, regels));
        std::vector<ztlib::JaarNr> keys;
        ztlib::DagJaarNrLijst dag("doc\\dag");
        EXPECT_NO_THROW(dag.Opvragen(EncodeDate(2024, 3, 1), keys));
    }

    State before, after;
};

using zstoragetest::DiffFiles;
const auto Name = zstoragetest::StoreEventName;

TEST_F(JournalCrashTest, StopAtEveryWriteAndSyncLeavesBeforeOrAfter) {
    const auto counts = Count();
    // One journal write and a few syncs: the held scope writes out once.
    EXPECT_EQ(counts.at(StorageEvent::JournalWrite), 1);
    int afters = 0;
    for (const auto& [event, count] : counts) {
        for (int n = 1; n <= count; ++n) {
            SCOPED_TRACE(std::string("stop at ") + Name(event) + " " + std::to_string(n));
            Restore(before);
            ASSERT_EQ(RunChild([event, n] { ztlib::ArmStorageFault(event, n, StorageFault::Die); }),
                      ztlib::kStorageFaultExit);
            Recover();
            const State s = Snapshot();
            EXPECT_TRUE(s == before || s == after);
            afters += s == after;
            WalksCleanly();
        }
    }
    // Only a stop at the journal's removal leaves the committed state.
    EXPECT_EQ(afters, 1);
}

TEST_F(JournalCrashTest, StopDuringRollbackThenRecoverAgain) {
    // A scope stopped in its last record write: the journal and nearly
    // every change are on disk.
    const int writes = Count().at(StorageEvent::RecordWrite);
    ASSERT_GT(writes, 1);
    Restore(before);
    ASSERT_EQ(RunChild([&] { ztlib::ArmStorageFault(StorageEvent::RecordWrite, writes, StorageFault::Die); }),
              ztlib::kStorageFaultExit);
    ASSERT_TRUE(Exists(Data("doc/doc.jnl")));
    const State leftover = Snapshot();
    const std::string journal = ReadFile(Data("doc/doc.jnl"));

    // Recovery stopped at each of its own writes and syncs, then run again.
    for (StorageEvent event : {StorageEvent::RecordWrite, StorageEvent::Sync}) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string("rollback stopped at ") + Name(event) + " " + std::to_string(n));
            Restore(leftover);
            WriteFile(Data("doc/doc.jnl"), journal);
            pid_t child = fork();
            if (child == 0) {
                // The next opener's rollback: it takes no lock, so a stop
                // leaves no claim behind for the recovery after it.
                ztlib::ArmStorageFault(event, n, StorageFault::Die);
                { RecordJournal next(kJournal); }
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            Recover();
            EXPECT_EQ(DiffFiles(Snapshot(), before), "");
            if (WEXITSTATUS(status) == 0) break;  // the recovery ran past its last event
            ASSERT_LT(n, 100);
        }
    }

    // Recovery twice (the journal's removal lost) gives what one gives.
    Restore(leftover);
    WriteFile(Data("doc/doc.jnl"), journal);
    Recover();
    const State once = Snapshot();
    WriteFile(Data("doc/doc.jnl"), journal);
    Recover();
    EXPECT_EQ(Snapshot(), once);
    EXPECT_EQ(once, before);
}

TEST_F(JournalCrashTest, FailedSyncAtCommitRaisesAndRollsBack) {
    // Each sync of the commit in turn fails, until the commit gets past all.
    for (int n = 1;; ++n) {
        SCOPED_TRACE("sync " + std::to_string(n) + " of the commit fails");
        Restore(before);
        bool raised = false;
        {
            RecordJournal j(kJournal);
            Workload(j);
            ztlib::ArmStorageFault(StorageEvent::Sync, n, StorageFault::Fail);
            try {
                j.Commit();
            } catch (const ztlib::EMRFile&) {
                raised = true;
            }
            ztlib::DisarmStorageFault();
        }
        if (!raised) {
            EXPECT_EQ(DiffFiles(Snapshot(), after), "");
            EXPECT_GT(n, 3);  // the journal, its folder and a file at least
            break;
        }
        EXPECT_EQ(Snapshot(), before);
        ASSERT_LT(n, 100);
    }
}

// A rollback that fails in the destructor is written to the library log
// and leaves the journal, so the next opener finishes it.
TEST_F(JournalCrashTest, FailedRollbackIsLoggedAndFinishedByTheNextOpener) {
    {
        RecordJournal j(kJournal);
        Workload(j);
        // The first file's sync fails: journal and records are on disk.
        ztlib::ArmStorageFault(StorageEvent::Sync, 3, StorageFault::Fail);
        EXPECT_THROW(j.Commit(), ztlib::EMRFile);
        ztlib::ArmStorageFault(StorageEvent::RecordWrite, 1, StorageFault::Fail);
    }
    ztlib::DisarmStorageFault();
    EXPECT_TRUE(Exists(Data("doc/doc.jnl")));
    const std::string log = ReadFile(Data("ztw.log"));
    EXPECT_NE(log.find("[L:3]: RecordJournal doc\\doc.jnl: "), std::string::npos) << log;
    { RecordJournal next(kJournal); }
    EXPECT_EQ(DiffFiles(Snapshot(), before), "");
}

// The text-list functions that open the file themselves join the scope of
// their thread: they read what it holds, and it undoes their writes.
TEST_F(JournalCrashTest, TextListByFileNameJoinsTheScope) {
    const std::vector<AnsiString> nieuw = {"binnen", "de reeks"};
    for (bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "rolled back");
        Restore(before);
        {
            RecordJournal j(kJournal);
            EXPECT_EQ(ztlib::SchrijfTekstLijst("doc\\tekst.dat", 2, nieuw, 4), 2);
            std::vector<AnsiString> gelezen;
            EXPECT_EQ(ztlib::LeesTekstLijst("doc\\tekst.dat", 2, gelezen), 4);
            EXPECT_EQ(gelezen, nieuw);
            EXPECT_EQ(ReadFile(Data("doc/tekst.dat")), *before["doc/tekst.dat"]);
            if (commit) j.Commit();
        }
        std::vector<AnsiString> gelezen;
        ztlib::LeesTekstLijst("doc\\tekst.dat", 2, gelezen);
        if (commit)
            EXPECT_EQ(gelezen, nieuw);
        else
            EXPECT_EQ(ReadFile(Data("doc/tekst.dat")), *before["doc/tekst.dat"]);
    }
}

TEST_F(JournalCrashTest, SelectingTheAdministrationRollsBackALeftover) {
    ASSERT_EQ(RunChild([] { ztlib::ArmStorageFault(StorageEvent::RecordWrite, 2, StorageFault::Die); }),
              ztlib::kStorageFaultExit);
    ASSERT_NE(Snapshot(), before);
    ztlib::Administratie::Object()->SetAdmin("C:\\zelto", 1);
    EXPECT_EQ(Snapshot(), before);
}

// The sync budget of a commit: however many records change, it syncs the
// journal, its folder twice (created, removed) and each changed file once.
TEST_F(JournalCrashTest, OneSyncPerChangedFile) {
    ztlib::ArmStorageFault(StorageEvent::Sync, 0, StorageFault::Die);
    RecordJournal j(kJournal);
    RecordCache<Lijn> lijnen("doc\\lijn.dat", ztlib::NONE, false, true);
    j.Attach(lijnen);
    for (int32_t i = 0; i < 50; ++i) lijnen.Store(10 + i, Lijn{i, i, i});
    EXPECT_EQ(ztlib::StorageEventCount(StorageEvent::Sync), 0);
    j.Commit();
    EXPECT_EQ(ztlib::StorageEventCount(StorageEvent::Sync), 3 + 1);
    EXPECT_EQ(ztlib::StorageEventCount(StorageEvent::JournalWrite), 1);
}

TEST_F(JournalCrashTest, NestedScopesCommitOnlyAtTheOutermost) {
    struct Case {
        const char* reason;
        bool innerCommits;
        bool outerCommits;
        bool changed;  // the files hold the workload afterwards
        bool outerRaises;
    };
    const Case cases[] = {
        {"both commit: final at the outer commit", true, true, true, false},
        {"inner commits, outer does not: all rolled back", true, false, false, false},
        {"inner ends without commit: the outer refuses to commit", false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        Restore(before);
        {
            RecordJournal outer("verkoop.jnl");
            RecordCache<Kop> koppen("doc\\kop.dat", ztlib::NONE, false, true);
            outer.Attach(koppen);
            koppen.Store(2, Kop{99, 0, 0});
            {
                RecordJournal inner(kJournal);  // a card write inside a sale
                Workload(inner);
                if (c.innerCommits) inner.Commit();
                // Nothing is final yet.
                EXPECT_EQ(ReadFile(Data("doc/lijn.dat")), *before["doc/lijn.dat"]);
            }
            if (c.outerCommits) {
                if (c.outerRaises)
                    EXPECT_THROW(outer.Commit(), ztlib::EMRuntime);
                else
                    outer.Commit();
            }
        }
        State s = Snapshot();
        if (c.changed) {
            EXPECT_EQ(s["doc/lijn.dat"], after["doc/lijn.dat"]);
            EXPECT_EQ(s["doc/nieuw.dat"], after["doc/nieuw.dat"]);
            RecordCache<Kop> koppen("doc\\kop.dat", ztlib::NONE, true, true);
            EXPECT_EQ(koppen.Record(1).totaal, 12);
            EXPECT_EQ(koppen.Record(2).eerste, 99);
        } else {
            EXPECT_EQ(s, before);
        }
        EXPECT_FALSE(Exists(Data("verkoop.jnl")));
    }
}

}  // namespace

namespace {

#pragma pack(push, 1)
struct Blok {
    char data[1000];
    static constexpr std::size_t kStoredSize = 1000;
};
#pragma pack(pop)

// A scope larger than what it holds in memory writes out early; a stop
// anywhere, before or after that, still rolls back to the state before.
class JournalSpillTest : public zadmintest::AdminTest {
protected:
    static Blok Make(char c) {
        Blok b;
        std::memset(b.data, c, sizeof b.data);
        return b;
    }
    static void Scope() {
        RecordJournal j("groot.jnl");
        RecordCache<Blok> c("groot.dat", ztlib::NONE, false, true);
        j.Attach(c);
        for (int32_t nr = 1; nr <= 9000; ++nr) c.Store(nr, Make(static_cast<char>('a' + nr % 26)));
        c.Truncate(4001);  // below the length before the scope
        c.Store(4500, Make('z'));
        j.Commit();
    }
    static int Run(StorageEvent event, int n) {
        pid_t child = fork();
        if (child == 0) {
            ztlib::ArmStorageFault(event, n, StorageFault::Die);
            Scope();
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(JournalSpillTest, StopBeforeOrAfterTheEarlyWriteOutRollsBack) {
    {
        RecordCache<Blok> c("groot.dat", ztlib::NONE, false, false);
        std::vector<Blok> blokken(5000, Make('o'));
        c.Storen(1, 5000, blokken.data());
    }
    const std::string before = ReadFile(Data("groot.dat"));
    ASSERT_EQ(Run(StorageEvent::Sync, 0), 0);
    const std::string after = ReadFile(Data("groot.dat"));
    ASSERT_EQ(after.size(), 4500u * 1000u);
    EXPECT_EQ(after.substr(4499 * 1000), std::string(1000, 'z'));
    EXPECT_EQ(after.substr(4000 * 1000, 1000), std::string(1000, '\0'));  // the cut, then a gap

    for (StorageEvent event : {StorageEvent::JournalWrite, StorageEvent::RecordWrite, StorageEvent::Sync}) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(Name(event)) + " " + std::to_string(n));
            WriteFile(Data("groot.dat"), before);
            const int status = Run(event, n);
            { RecordJournal next("groot.jnl"); }
            const std::string now = ReadFile(Data("groot.dat"));
            if (status == 0) {
                EXPECT_TRUE(now == after);
                // Two journal writes: the early one and the commit's.
                if (event == StorageEvent::JournalWrite) {
                    EXPECT_EQ(n, 3);
                }
                break;
            }
            ASSERT_EQ(status, ztlib::kStorageFaultExit);
            // Only the journal's removal (the last sync) leaves the result.
            EXPECT_TRUE(now == before || now == after);
            ASSERT_LT(n, 200);
        }
    }
}

}  // namespace
