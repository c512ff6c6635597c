// Storing a reservation with three lines as one change of the hotel-reservation
// files, stopped at every write and every sync: afterwards the header, the
// lines and the day index are wholly as before or wholly as after.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "Zelto/admin/Administratie.h"
#include "Zelto/relations/Rsv.h"
#include "Zelto/relations/RsvCursor.h"
#include "Zelto/storage/FaultHook.h"
#include "Zelto/storage/RecordJournal.h"
#include "rsv_test_helper.h"
#include "storage_crash_helper.h"

using namespace ztlib;
using zadmintest::Exists;
using zadmintest::ReadFile;
using zadmintest::WriteFile;

namespace {

const std::vector<std::string> kFiles = {"rsv_reshfd26.dat", "rsv_resrgl26.dat", "rsv_dagrgl26.pnt",
                                         "rsv_resgeg26.tkt", "rsv_update.dat",   "rsv.jnl"};

using State = zstoragetest::FileState;

TDateTime D(int d, int m) {
    return EncodeDate(2026, static_cast<Word>(m), static_cast<Word>(d));
}

class RsvCrashTest : public zrsvtest::RsvTest {
protected:
    void SetUp() override {
        RsvTest::SetUp();
        {
            // One reservation already, and a freed line for the new one to reuse.
            RsvWijziging w;
            zrsvtest::ResBestanden b;
            zrsvtest::SlaReserveringOp(b, 2026, D(1, 3), D(4, 3),
                                       {{D(1, 3), D(4, 3), 12}, {D(1, 3), D(4, 3), 14}}, {"Eerste"});
            b.regels.FreeRecord(2026, b.regels.GetFreeRecord(2026));
            w.Commit();
        }
        before = Snapshot();
        ASSERT_EQ(RunChild([] {}), 0);
        after = Snapshot();
        ASSERT_NE(after, before);
        EXPECT_FALSE(after.at(Data("rsv.jnl")).has_value());
        Restore(before);
    }
    void TearDown() override {
        DisarmStorageFault();
        RsvTest::TearDown();
    }

    State Snapshot() {
        std::vector<std::string> natives;
        for (const auto& f : kFiles) natives.push_back(Data(f));
        return zstoragetest::SnapshotFiles(natives);
    }
    void Restore(const State& s) {
        for (const auto& [f, bytes] : s) {
            if (bytes)
                WriteFile(f, *bytes);
            else
                std::remove(f.c_str());
        }
    }

    // The new reservation: three rooms from 10 to 13 March, texts, one change.
    static void Workload() {
        RsvWijziging w;
        if (!w.Vergrendeld()) _exit(3);
        zrsvtest::ResBestanden b;
        w.Attach(b.koppen);
        w.Attach(b.regels);
        w.Attach(b.dagen);
        w.Attach(b.resGeg);
        zrsvtest::SlaReserveringOp(
            b, 2026, D(10, 3), D(13, 3),
            {{D(10, 3), D(13, 3), 3}, {D(10, 3), D(13, 3), 7}, {D(11, 3), D(13, 3), 12}}, {"Tweede", "gast"});
        w.Commit();
    }

    // A stopped process leaves its claim of the lock "rsv" in the lock file
    // under this workstation's number; the lock maintenance clears it, as here.
    void VrijLock() { WriteFile(Data("rsv.lck"), "0   "); }

    static int RunChild(const std::function<void()>& arm) {
        return zstoragetest::RunStoreChild(arm, Workload);
    }

    // Every header's lines belong to it and hang under their day; every line
    // of the day index belongs to a header; the cursor reads each whole.
    void Samenhangend(int verwacht) {
        RecordCache<WIN_rsv_res_hfd> koppen("rsv_reshfd.dat", YEAR2, true, true);
        RecordCache<WIN_rsv_res_rgl> regels("rsv_resrgl.dat", YEAR2, true, true);
        RecordCache<WIN_rsv_dagnr_rgl_pnt> dagen("rsv_dagrgl.pnt", YEAR2, true, true);
        const int aantal = koppen.RecordCount(2026);
        ASSERT_EQ(aantal, verwacht);
        std::set<int32_t> inKoppen, inDagen;
        for (int32_t h = 1; h <= aantal; ++h) {
            const WIN_rsv_res_hfd kop = koppen.Record(2026, h);
            int32_t laatste = 0;
            regels.LoopKeten(2026, WIN_rsv_res_rgl::knRes, kop.eersteRegel,
                             [&](int32_t nr, const WIN_rsv_res_rgl& r) {
                                 EXPECT_EQ(r.hfdNr, h);
                                 inKoppen.insert(nr);
                                 laatste = nr;
                                 return true;
                             });
            EXPECT_EQ(laatste, kop.laatsteRegel);
            RsvReserveringCursorRandom cursor;
            ASSERT_TRUE(cursor.At(2026, h, t_resReadOptions{resLeesAlles}));
            EXPECT_EQ(cursor->regels.size(), static_cast<size_t>(h == 1 ? 2 : 3));
        }
        for (int32_t dag = 1; dag <= dagen.RecordCount(2026); ++dag) {
            regels.LoopKeten(2026, WIN_rsv_res_rgl::knDag, dagen.Record(2026, dag).eerste,
                             [&](int32_t nr, const WIN_rsv_res_rgl& r) {
                                 EXPECT_EQ(r.dagNr, dag);
                                 inDagen.insert(nr);
                                 return true;
                             });
        }
        EXPECT_EQ(inKoppen, inDagen);
    }

    State before, after;
};

using zstoragetest::DiffFiles;
using zstoragetest::StoreEventName;

TEST_F(RsvCrashTest, AStopAnywhereLeavesTheReservationWhollyStoredOrNotAtAll) {
    const auto counts = zstoragetest::CountStoreEvents(Workload);
    std::map<StorageEvent, int> afters;
    for (const auto& [event, count] : counts) {
        ASSERT_GT(count, 0) << StoreEventName(event);
        for (int n = 1; n <= count; ++n) {
            SCOPED_TRACE(std::string("stop at ") + StoreEventName(event) + " " + std::to_string(n));
            Restore(before);
            ASSERT_EQ(RunChild([event, n] { ArmStorageFault(event, n, StorageFault::Die); }),
                      kStorageFaultExit);
            VrijLock();
            RecordJournal::Recover(Administratie::Object()->Pad());
            const State s = Snapshot();
            ASSERT_TRUE(s == before || s == after) << DiffFiles(s, before) << "/ " << DiffFiles(s, after);
            afters[event] += s == after;
            Samenhangend(s == after ? 2 : 1);
        }
    }
    // Every write belongs to the scope: only a stop at the journal's removal
    // or later (the syncs of the files as they close) leaves the reservation.
    EXPECT_EQ(afters[StorageEvent::JournalWrite], 0);
    EXPECT_EQ(afters[StorageEvent::RecordWrite], 0);
    EXPECT_GE(afters[StorageEvent::Sync], 1);
    // The next change of the files goes on from either state.
    Restore(before);
    ASSERT_EQ(RunChild([] {}), 0);
    EXPECT_EQ(Snapshot(), after);
    EXPECT_EQ(RsvGetUpdateCount(), 2);
}

TEST_F(RsvCrashTest, AChangeLeftBehindIsUndoneByTheNextChange) {
    const int writes = zstoragetest::CountStoreEvents(Workload).at(StorageEvent::RecordWrite);
    Restore(before);
    ASSERT_EQ(RunChild([&] { ArmStorageFault(StorageEvent::RecordWrite, writes, StorageFault::Die); }),
              kStorageFaultExit);
    VrijLock();
    ASSERT_TRUE(Exists(Data("rsv.jnl")));
    ASSERT_NE(Snapshot(), before);
    { RsvWijziging volgende; }
    EXPECT_EQ(Snapshot(), before);
    Samenhangend(1);
}

}  // namespace
