// A card insert, write and delete stopped at every write and sync of the
// record-file engine (as a power cut would): after recovery the card file,
// its indexes and its groups are exactly as before the change or as after
// it, and sound.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "Zelto/admin/Administratie.h"
#include "Zelto/settings/Config.h"
#include "Zelto/storage/FaultHook.h"
#include "Zelto/storage/RecordJournal.h"
#include "bestsource_test_helper.h"
#include "rtl/Classes.h"
#include "testsupport/ProductNameGuard.h"

using ztlib::StorageEvent;
using ztlib::StorageFault;
using ztlib::TBestSource;

namespace {

const std::string kLayout = zcardtest::Crlf({"[0]Memo:", "06/18/01/11", "Naam:", "06/03/01/11",
                                             "[42]Nr:", "03/19/01/11", "[43]Zoek:", "04/20/01/20*0104"});
const std::string kGroepen = zcardtest::Crlf({"@Relaties", "Klanten", "01/K", "Leveranciers", "02/L"});

using Staat = std::map<std::string, std::string>;
using Wijziging = std::function<void(TBestSource&)>;

class KaartCrashTest : public zcardtest::CardTest {
protected:
    zttest::ProductNameGuard product_;
    void SetUp() override {
        CardTest::SetUp();
        product_.Set("ZeltoFB");  // a workstation number for the named locks
        Layout("kaart", kLayout);
        zadmintest::WriteFile(Data("kaart.grl"), kGroepen);
        TBestSource bron("kaart");
        const char* namen[] = {"Dirk", "Bea", "Ali", "Cor", "Eva", "Fred"};
        for (int i = 0; i < 6; ++i) {
            bool groepen[16] = {i % 2 == 0, i % 3 == 0};
            Voeg(bron, namen[i], groepen);
        }
    }
    void TearDown() override {
        ztlib::DisarmStorageFault();
        CardTest::TearDown();
    }
    static long Voeg(TBestSource& bron, const char* naam, const bool* groepen) {
        TStringList velden;
        for (int i = 0; i < TBestSource::AANTAL_VELDEN; ++i) velden.Add("");
        velden.Put(1, naam);
        return bron.InsertRecordBasis(&velden, true, groepen);
    }

    Staat Opname() { return zcardtest::Bestanden(Data()); }
    void Herstel(const Staat& s) {
        for (const auto& [pad, bytes] : Opname())
            if (!s.count(pad)) std::filesystem::remove(pad);
        for (const auto& [pad, bytes] : s) zadmintest::WriteFile(pad, bytes);
    }

    // Runs the change in a child after `arm`; the child's exit status.
    static int InKind(const Wijziging& wijziging, const std::function<void()>& arm) {
        const pid_t kind = fork();
        if (kind == 0) {
            arm();
            try {
                TBestSource bron("kaart");
                wijziging(bron);
            } catch (...) {
                _exit(2);
            }
            _exit(0);
        }
        int status = 0;
        if (waitpid(kind, &status, 0) != kind || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }

    // The events of each kind in one run that is not stopped.
    static std::map<StorageEvent, int> Tel(const Wijziging& wijziging) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        const pid_t kind = fork();
        if (kind == 0) {
            ztlib::ArmStorageFault(StorageEvent::Sync, 0, StorageFault::Die);
            TBestSource bron("kaart");
            wijziging(bron);
            int tellers[3] = {ztlib::StorageEventCount(StorageEvent::JournalWrite),
                              ztlib::StorageEventCount(StorageEvent::RecordWrite),
                              ztlib::StorageEventCount(StorageEvent::Sync)};
            _exit(write(fds[1], tellers, sizeof tellers) == sizeof tellers ? 0 : 1);
        }
        close(fds[1]);
        int tellers[3] = {};
        EXPECT_EQ(read(fds[0], tellers, sizeof tellers), static_cast<ssize_t>(sizeof tellers));
        close(fds[0]);
        int status = 0;
        waitpid(kind, &status, 0);
        return {{StorageEvent::JournalWrite, tellers[0]},
                {StorageEvent::RecordWrite, tellers[1]},
                {StorageEvent::Sync, tellers[2]}};
    }

    // Stops the change at every event; returns how many stops left it done.
    void StopOveral(const Wijziging& wijziging) {
        const Staat voor = Opname();
        ASSERT_EQ(InKind(wijziging, [] {}), 0);
        const Staat na = Opname();
        ASSERT_NE(na, voor);
        Herstel(voor);
        const auto tellers = Tel(wijziging);
        EXPECT_EQ(tellers.at(StorageEvent::JournalWrite), 1);
        Herstel(voor);
        int klaar = 0;
        for (const auto& [event, aantal] : tellers) {
            for (int n = 1; n <= aantal; ++n) {
                SCOPED_TRACE("event " + std::to_string(static_cast<int>(event)) + " number " +
                             std::to_string(n));
                Herstel(voor);
                ASSERT_EQ(
                    InKind(wijziging, [event, n] { ztlib::ArmStorageFault(event, n, StorageFault::Die); }),
                    ztlib::kStorageFaultExit);
                ztlib::RecordJournal::Recover(ztlib::Administratie::Object()->Pad());
                const Staat s = Opname();
                EXPECT_TRUE(s == voor || s == na);
                klaar += s == na;
                TBestSource bron("kaart");
                EXPECT_EQ(zcardtest::Gebreken(bron), "");
            }
        }
        // Only a stop at the journal's removal leaves the change done.
        EXPECT_EQ(klaar, 1);
    }
};

TEST_F(KaartCrashTest, InsertIsWhollyThereOrWhollyAbsent) {
    StopOveral([](TBestSource& bron) {
        bool groepen[16] = {true, true};
        Voeg(bron, "Gijs", groepen);
    });
}

TEST_F(KaartCrashTest, WriteIsWhollyDoneOrNotAtAll) {
    StopOveral([](TBestSource& bron) {
        TStringList velden;
        bron.ReadRecordS(&velden, 3);
        velden.Put(1, "Zeger");
        bool groepen[16] = {true, false};
        bron.WriteRecordBasis(&velden, 3, true, groepen);
    });
}

TEST_F(KaartCrashTest, DeleteIsWhollyDoneOrNotAtAll) {
    StopOveral([](TBestSource& bron) { bron.RemoveRecordEx(4); });
}

}  // namespace
