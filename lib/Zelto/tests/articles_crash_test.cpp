// Stores of the article data that change several records or a record and a
// blob, stopped at every write and every sync: after recovery each file is
// exactly as before the store or exactly as after it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Zelto/articles/ArtikelSpecs.h"
#include "Zelto/articles/ComponentLijst.h"
#include "Zelto/articles/SpecGroepen.h"
#include "Zelto/settings/Config.h"
#include "Zelto/storage/FaultHook.h"
#include "Zelto/storage/RecordJournal.h"
#include "admin_fixture.h"
#include "testsupport/ProductNameGuard.h"

namespace {

using ztlib::StorageEvent;
using ztlib::StorageFault;
using State = std::map<std::string, std::optional<std::string>>;

struct Geval {
    const char* naam;
    std::vector<std::string> bestanden;
    std::function<void()> begin;   // the state before, written normally
    std::function<void()> opslag;  // the store that is stopped
};

class ArticleCrashTest : public zadmintest::AdminTest {
protected:
    zttest::ProductNameGuard product_;
    void SetUp() override {
        AdminTest::SetUp();
        product_.Set("ZeltoFB");  // a workstation number for the named locks
    }
    void TearDown() override {
        ztlib::DisarmStorageFault();
        AdminTest::TearDown();
    }
    State Snapshot(const std::vector<std::string>& bestanden) {
        State s;
        for (const auto& f : bestanden)
            s[f] = zadmintest::Exists(Data(f)) ? std::optional<std::string>(zadmintest::ReadFile(Data(f)))
                                               : std::nullopt;
        return s;
    }
    void Restore(const State& s) {
        for (const auto& [f, bytes] : s) {
            if (bytes)
                zadmintest::WriteFile(Data(f), *bytes);
            else
                std::remove(Data(f).c_str());
        }
    }
    // Runs the store in a child after arming; its exit status.
    static int RunChild(const std::function<void()>& opslag, const std::function<void()>& arm) {
        pid_t child = fork();
        if (child == 0) {
            arm();
            try {
                opslag();
            } catch (...) {
                _exit(2);
            }
            _exit(0);
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }
    // How many events of a kind one unstopped store has.
    static int Count(const std::function<void()>& opslag, StorageEvent event) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        pid_t child = fork();
        if (child == 0) {
            ztlib::ArmStorageFault(event, 0, StorageFault::Die);
            opslag();
            const int n = ztlib::StorageEventCount(event);
            _exit(write(fds[1], &n, sizeof n) == sizeof n ? 0 : 1);
        }
        close(fds[1]);
        int n = 0;
        EXPECT_EQ(read(fds[0], &n, sizeof n), static_cast<ssize_t>(sizeof n));
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        return n;
    }

    void StopEverywhere(const Geval& g) {
        SCOPED_TRACE(g.naam);
        g.begin();
        const State voor = Snapshot(g.bestanden);
        ASSERT_EQ(RunChild(g.opslag, [] {}), 0);
        const State na = Snapshot(g.bestanden);
        ASSERT_NE(voor, na);
        int stops = 0;
        for (StorageEvent event :
             {StorageEvent::JournalWrite, StorageEvent::RecordWrite, StorageEvent::Sync}) {
            Restore(voor);
            const int count = Count(g.opslag, event);
            for (int n = 1; n <= count; ++n) {
                SCOPED_TRACE("event " + std::to_string(static_cast<int>(event)) + " number " +
                             std::to_string(n));
                Restore(voor);
                ASSERT_EQ(
                    RunChild(g.opslag, [event, n] { ztlib::ArmStorageFault(event, n, StorageFault::Die); }),
                    ztlib::kStorageFaultExit);
                ztlib::RecordJournal::Recover(ztlib::Administratie::Object()->Pad());
                const State s = Snapshot(g.bestanden);
                EXPECT_TRUE(s == voor || s == na);
                ++stops;
            }
        }
        EXPECT_GT(stops, 3);
    }
};

TEST_F(ArticleCrashTest, GroupRemovedWithItsItems) {
    StopEverywhere(Geval{"group with items",
                         {"artspec.grp", "artspec.rgl"},
                         [] {
                             ztlib::SpecGroep a{0, "A"}, b{0, "B"};
                             ztlib::ArtSpecGroepToevoegen(a);
                             ztlib::ArtSpecGroepToevoegen(b);
                             ztlib::ArtSpecSchrijfItems(a, {{"x", false}, {"y", true}, {"z", false}});
                         },
                         [] {
                             ztlib::ArtSpecSchrijfGroepen({{4, "B2"}, {0, "C"}});
                         }});
}

TEST_F(ArticleCrashTest, SpecificationsWithTheirBlock) {
    StopEverywhere(Geval{"values with their block",
                         {"artspec.pnt", "artspec.dat"},
                         [] {
                             ztlib::ArtikelSpecs s;
                             s.LeesSpecs(10, 3);
                             s.Add("kleur", "rood");
                             s.OpslaanSpecs();
                         },
                         [] {
                             ztlib::ArtikelSpecs s;
                             s.LeesSpecs(10, 3);
                             s.Add("omschrijving", std::string(700, 'o'));
                             s.OpslaanSpecs();
                         }});
}

TEST_F(ArticleCrashTest, ComponentListRewritten) {
    StopEverywhere(Geval{"component list",
                         {"comp_pnt", "cmplijst", "cmplijst.dec"},
                         [] {
                             ztlib::ComponentLijstAccess a;
                             ztlib::ComponentLijst l;
                             l.decimalen = 2;
                             l.elementen = {{5, 5, 1}, {6, 6, 2}};
                             a.SchrijfGegevens(3, l);
                         },
                         [] {
                             ztlib::ComponentLijstAccess a;
                             ztlib::ComponentLijst l;
                             l.decimalen = 3;
                             l.elementen = {{7, 7, 1.5}, {8, 8, 2.5}, {9, 9, 3.5}};
                             a.SchrijfGegevens(3, l);
                         }});
}

}  // namespace
