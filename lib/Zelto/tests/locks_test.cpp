#include "Zelto/files/Locks.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "Zelto/files/Bestanden.h"
#include "Zelto/settings/Config.h"
#include "Zelto/settings/ZtRegistry.h"
#include "admin_fixture.h"
#include "forms/TestDriver.h"
#include "system/Registry.h"
#include "testsupport/Catch.h"
#include "testsupport/ProductNameGuard.h"
#include "testsupport/ScopedRegistry.h"

using zttest::Catch;

using namespace ztlib;
using zadmintest::Exists;
using zadmintest::ReadFile;
using zadmintest::WriteFile;

namespace {

// Every claim and release of a lock file, by file name; the real claim and
// release still run underneath unless a name is made to fail.
struct FileCalls {
    static inline std::mutex lock;
    static inline std::vector<std::string> log;
    static inline std::string failClaim;  // claim of this file name gives failCode
    static inline int failCode = 0;

    static std::string Base(const AnsiString& file) {
        std::string s = file.str();
        return s.substr(s.find_last_of('\\') + 1);
    }
    static int32_t Claim(const AnsiString& file, int32_t owner, int32_t& holder) {
        {
            std::lock_guard<std::mutex> g(lock);
            log.push_back("claim " + Base(file));
            if (!failClaim.empty() && Base(file) == failClaim) return failCode;
        }
        int h = 0;
        int r = ClaimLockFile(file, owner, &h);
        holder = h;
        return r;
    }
    static int32_t Release(const AnsiString& file, int32_t owner, int32_t& holder) {
        {
            std::lock_guard<std::mutex> g(lock);
            log.push_back("release " + Base(file));
        }
        int h = 0;
        int r = ReleaseLockFile(file, owner, &h);
        holder = h;
        return r;
    }
};

class LocksTest : public zadmintest::AdminTest {
protected:
    zttest::ProductNameGuard product_;
    void SetUp() override {
        AdminTest::SetUp();
        product_.Set("ZeltoFB");  // workstation 995 without a table
        FileCalls::log.clear();
        FileCalls::failClaim.clear();
        ZtLockFile = &FileCalls::Claim;
        ZtUnlockFile = &FileCalls::Release;
    }
    void TearDown() override {
        ZtLockFile = &DefaultClaim;
        ZtUnlockFile = &DefaultRelease;
        AdminTest::TearDown();
    }
    static int32_t DefaultClaim(const AnsiString& f, int32_t o, int32_t& h) {
        int x = 0;
        int r = ClaimLockFile(f, o, &x);
        h = x;
        return r;
    }
    static int32_t DefaultRelease(const AnsiString& f, int32_t o, int32_t& h) {
        int x = 0;
        int r = ReleaseLockFile(f, o, &x);
        h = x;
        return r;
    }
    // Each test uses its own names: the in-process table lives as long as the process.
    std::string Name(const std::string& base) const {
        return base + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    std::string LockData(const std::string& name) const { return ReadFile(Data(name + ".lck")); }
    std::vector<std::string> Calls() {
        std::lock_guard<std::mutex> g(FileCalls::lock);
        return FileCalls::log;
    }
};

}  // namespace

TEST_F(LocksTest, NestedHoldsTouchTheFileOnlyAtTheOutermostLevel) {
    const AnsiString n = Name("finad");
    int holder = 0;
    ASSERT_TRUE(LockFileNoGui(n, 995, holder, 1));
    EXPECT_EQ(LockData(n.str()), "995 ");
    ASSERT_TRUE(LockFile(n));
    UnlockFileNoGui(n, 995);
    EXPECT_EQ(LockData(n.str()), "995 ");  // one hold left
    ASSERT_TRUE(UnlockFile(n));
    EXPECT_EQ(LockData(n.str()), "0   ");
    std::string file = n.str() + ".lck";
    EXPECT_EQ(Calls(), (std::vector<std::string>{"claim " + file, "release " + file}));

    // The release writes only the first three bytes; the rest still reads as free.
    ASSERT_TRUE(LockFileNoGui(n, 1234, holder, 0));
    EXPECT_EQ(LockData(n.str()), "1234 ");
    UnlockFileNoGui(n, 1234);
    EXPECT_EQ(LockData(n.str()), "0  4 ");
    EXPECT_EQ(ReadLockNumber(Data(n.str() + ".lck").c_str()), 0);
}

TEST_F(LocksTest, ASecondThreadTimesOutAndIsToldTheHolder) {
    const AnsiString n = Name("voor");
    ASSERT_TRUE(LockFile(n));
    auto attempt = std::async(std::launch::async, [&] {
        int holder = -1;
        auto start = std::chrono::steady_clock::now();
        bool ok = LockFileNoGui(n, 995, holder, 1);
        auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        return std::make_tuple(ok, holder, ms.count());
    });
    auto [ok, holder, ms] = attempt.get();
    EXPECT_FALSE(ok);
    EXPECT_EQ(holder, 995);
    EXPECT_GE(ms, 900);
    // Another thread's unlock is refused and leaves the hold alone.
    auto e = std::async(std::launch::async, [&] {
                 return Catch<LockException>([&] { UnlockFileNoGui(n, 995); });
             }).get();
    EXPECT_EQ(e.Code, -8);
    EXPECT_EQ(e.Message, "Fout tijdens unlocken van geheugen lock, lock was niet gezet");
    EXPECT_EQ(LockData(n.str()), "995 ");
    ASSERT_TRUE(UnlockFile(n));
}

TEST_F(LocksTest, AHolderThatEndedIsResetByTheNextOne) {
    const AnsiString n = Name("relatie");
    std::thread([&] {
        int holder = 0;
        ASSERT_TRUE(LockFileNoGui(n, 995, holder, 1));
        ASSERT_TRUE(LockFileNoGui(n, 995, holder, 1));
    }).join();
    EXPECT_EQ(LockData(n.str()), "995 ");
    int holder = 0;
    ASSERT_TRUE(LockFileNoGui(n, 995, holder, 1));
    // The dead thread's two holds are gone: one unlock frees the file.
    UnlockFileNoGui(n, 995);
    EXPECT_EQ(LockData(n.str()), "0   ");
    EXPECT_EQ(Catch<LockException>([&] { UnlockFileNoGui(n, 995); }).Code, -9);
}

TEST_F(LocksTest, ProcessesExcludeEachOther) {
    const std::string n = Name("teller");
    const std::string counter = Data(n + ".txt");
    WriteFile(counter, "0");
    constexpr int kProcesses = 3, kRounds = 15;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int failures = 0;
            for (int i = 0; i < kRounds; ++i) {
                int holder = 0;
                // Two of them share a workstation number, as two programs on one PC do.
                int werkplek = p == 2 ? 101 : 101 + p;
                if (!LockFileNoGui(AnsiString(n), werkplek, holder, 30)) {
                    ++failures;
                    continue;
                }
                int value = std::stoi(ReadFile(counter));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                WriteFile(counter, std::to_string(value + 1));
                UnlockFileNoGui(AnsiString(n), werkplek);
            }
            _exit(failures);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(ReadFile(counter), std::to_string(kProcesses * kRounds));
}

TEST_F(LocksTest, TheSwitchTurnsEverythingOffAndIsSeenWhenChanged) {
    const AnsiString n = Name("art");
    WriteFile(Data("roruzove.ini"), "[Locking]\r\nDisableLocking=1\r\n");
    EXPECT_TRUE(LockFile(n));
    EXPECT_TRUE(UnlockFile(n));  // even without a lock
    EXPECT_TRUE(UnlockFile(n));
    EXPECT_FALSE(Exists(Data(n.str() + ".lck")));
    EXPECT_TRUE(Calls().empty());

    WriteFile(Data("roruzove.ini"), "[Locking]\r\nDisableLocking=0\r\n");
    ASSERT_TRUE(LockFile(n));
    EXPECT_EQ(LockData(n.str()), "995 ");
    ASSERT_TRUE(UnlockFile(n));
}

TEST_F(LocksTest, TheSwitchFollowsTheSettingsDefinitions) {
    zttest::ScopedRegistry registry(dir_ / "reg");
    {
        ZtRegistry reg;
        ASSERT_TRUE(reg.OpenMachineKey("", KEY_ALL_ACCESS));
        ASSERT_TRUE(reg.WriteString("InstallPath", "C:\\inst"));
    }
    auto definitions = [&](const char* file, const char* value) {
        WriteFile(dir_ / ("inst/Settings/" + std::string(file)),
                  std::string(
                      "ztwini { sectie { Naam = \"Locking\"; value { Naam = \"DisableLocking\"; Default = ") +
                      value + "; } } }\n");
    };
    const AnsiString n = Name("def");
    struct Step {
        const char* what;
        std::function<void()> change;
        bool locking;
    } steps[] = {
        {"no definitions", [] {}, true},
        {"definition says off", [&] { definitions("ztwini.dat", "Ja"); }, false},
        {"the administration's own setting wins",
         [&] { WriteFile(Data("roruzove.ini"), "[Locking]\r\nDisableLocking=0\r\n"); }, true},
        {"setting removed", [&] { std::filesystem::remove(Data("roruzove.ini")); }, false},
        {"definition changed", [&] { definitions("ztwini.dat", "Nee"); }, true},
    };
    for (const Step& step : steps) {
        // Past the coarse steps of file times, so the kept value is trusted
        // until a file changes.
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        step.change();
        FileCalls::log.clear();
        ASSERT_TRUE(LockFile(n)) << step.what;
        ASSERT_TRUE(UnlockFile(n)) << step.what;
        EXPECT_EQ(Calls().size(), step.locking ? 2u : 0u) << step.what;
    }
}

TEST_F(LocksTest, MultiLockGivesBackInReverseOrderOnFailure) {
    const std::vector<AnsiString> names{Name("a"), Name("b"), Name("c")};
    FileCalls::failClaim = names[2].str() + ".lck";
    FileCalls::failCode = -5;
    auto e = Catch<LockException>([&] { MultiLockFileNoGui(names, 995, 0); });
    EXPECT_EQ(e.Code, -5);
    EXPECT_EQ(e.Message, "Fout bij zetten van lock Lock: " + names[2]);
    auto f = [](const AnsiString& n) { return n.str() + ".lck"; };
    EXPECT_EQ(Calls(), (std::vector<std::string>{"claim " + f(names[0]), "claim " + f(names[1]),
                                                 "claim " + f(names[2]), "release " + f(names[1]),
                                                 "release " + f(names[0])}));

    // The window form reports the error itself and gives back the same way.
    FileCalls::log.clear();
    FileCalls::failCode = -6;
    TestDriver drv;
    drv.expectMessage("Fout bij zetten van lock", IDOK);
    EXPECT_FALSE(MultiLockFile(names));
    ASSERT_EQ(drv.messages().size(), 1u);
    EXPECT_EQ(drv.messages()[0].caption, "Lock: " + names[2]);
    EXPECT_EQ(Calls().back(), "release " + f(names[0]));
    EXPECT_EQ(Calls()[Calls().size() - 2], "release " + f(names[1]));
    // Nothing of the list is still held.
    for (const AnsiString& n : names)
        EXPECT_EQ(Catch<LockException>([&] { UnlockFileNoGui(n, 995); }).Code, -9);

    FileCalls::failClaim.clear();
    ASSERT_TRUE(MultiLockFile(names));
    MultiUnlockFile(names);
    for (const AnsiString& n : names) EXPECT_EQ(LockData(n.str()), "0   ");
}

TEST_F(LocksTest, LockErrorsAndUnheldUnlocksAreShown) {
    struct Case {
        std::string name;
        std::function<bool()> call;
        const char* text;
        const char* caption;
    };
    const AnsiString missing = AnsiString("geenmap\\") + Name("x");
    const AnsiString unheld = Name("los");
    std::vector<Case> cases = {
        {"file cannot be created", [&] { return LockFile(missing); },
         "Fout bij zetten van lock Lock: geenmap\\", "Lock: geenmap\\"},
        {"unlock without lock", [&] { return UnlockFile(unheld); },
         "Fout tijdens unlocken van geheugen lock, lock was niet gezet", "Unlock: "},
    };
    TestDriver drv;
    for (const Case& c : cases) {
        drv.expectMessage(c.text, IDOK);
        EXPECT_FALSE(c.call()) << c.name;
        ASSERT_FALSE(drv.messages().empty()) << c.name;
        EXPECT_EQ(drv.messages().back().caption.str().rfind(c.caption, 0), 0u) << c.name;
    }
    // The failed claim left no hold behind.
    EXPECT_EQ(Catch<LockException>([&] {
                  int h = 0;
                  LockFileNoGui(missing, 995, h, 0);
              }).Code,
              -6);
    EXPECT_EQ(Catch<LockException>([&] { UnlockFileNoGui(missing, 995); }).Code, -9);
}

TEST_F(LocksTest, AnotherAdministrationsLockLiesInItsFolder) {
    std::filesystem::create_directories(Basis("admin012"));
    const AnsiString n = Name("x");
    ASSERT_TRUE(LockFile(12, n));
    EXPECT_EQ(ReadFile(Basis("admin012/" + n.str() + ".lck")), "995 ");
    ASSERT_TRUE(UnlockFile(12, n));
    EXPECT_EQ(ReadFile(Basis("admin012/" + n.str() + ".lck")), "0   ");
}

TEST_F(LocksTest, ALostLockFileGivesBackTheHold) {
    const AnsiString n = Name("finad");
    ASSERT_TRUE(LockFile(n));
    WriteFile(Data(n.str() + ".lck"), "42 ");  // cleared by hand and taken by 42
    auto e = Catch<UnlockException>([&] { UnlockFileNoGui(n, 995); });
    EXPECT_EQ(e.Code, -4);
    EXPECT_EQ(e.Message, "Lock was niet in bezit. Unlock: " + n);
    EXPECT_EQ(Catch<LockException>([&] { UnlockFileNoGui(n, 995); }).Code, -9);
    // Another thread can take it once the file is free again.
    WriteFile(Data(n.str() + ".lck"), "0   ");
    bool taken = std::async(std::launch::async, [&] {
                     int h = 0;
                     bool ok = LockFileNoGui(n, 995, h, 1);
                     if (ok) UnlockFileNoGui(n, 995);
                     return ok;
                 }).get();
    EXPECT_TRUE(taken);
}

TEST_F(LocksTest, RemovingTheMemoryLockSparesAnotherThreadsHold) {
    const AnsiString n = Name("kassa");
    std::promise<void> held, removed;
    std::future<void> removedF = removed.get_future();
    auto other = std::async(std::launch::async, [&] {
        int h = 0;
        bool ok = LockFileNoGui(n, 995, h, 1);
        held.set_value();
        removedF.wait();
        if (ok) UnlockFileNoGui(n, 995);  // still its own hold
        return ok;
    });
    held.get_future().wait();
    VerwijderMemoryLock(n);
    int h = 0;
    EXPECT_FALSE(LockFileNoGui(n, 995, h, 0));  // still held by the other thread
    removed.set_value();
    EXPECT_TRUE(other.get());
    EXPECT_EQ(LockData(n.str()), "0   ");

    // The own holds go, the file stays as it was.
    ASSERT_TRUE(LockFileNoGui(n, 995, h, 0));
    ASSERT_TRUE(LockFileNoGui(n, 995, h, 0));
    VerwijderMemoryLock(n);
    EXPECT_EQ(LockData(n.str()), "995 ");
    EXPECT_EQ(Catch<LockException>([&] { UnlockFileNoGui(n, 995); }).Code, -9);
    VerwijderMemoryLock(Name("onbekend"));  // nothing to do
}

TEST_F(LocksTest, RepeatingFormsStopOnShutdown) {
    const AnsiString inProcess = Name("binnen"), onFile = Name("bestand");
    ASSERT_TRUE(LockFile(inProcess));
    WriteFile(Data(onFile.str() + ".lck"), "42 ");
    auto single = std::async(std::launch::async, [&] { return LockFileNoGui(inProcess); });
    auto multi = std::async(std::launch::async, [&] { return MultiLockFileNoGui({Name("vrij"), onFile}); });
    EXPECT_EQ(single.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    // The multi form holds its first name and waits for the second.
    for (int i = 0; i < 500 && LockData(Name("vrij")) != "995 "; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(LockData(Name("vrij")), "995 ");
    StopLockWaits();
    EXPECT_EQ(single.wait_for(std::chrono::seconds(3)), std::future_status::ready);
    EXPECT_EQ(multi.wait_for(std::chrono::seconds(3)), std::future_status::ready);
    StopLockWaits(false);
    EXPECT_FALSE(single.get());
    EXPECT_FALSE(multi.get());
    EXPECT_EQ(LockData(Name("vrij")), "0   ");  // given back
    ASSERT_TRUE(UnlockFile(inProcess));

    // A terminated application stops them as well.
    Application->Terminate();
    EXPECT_FALSE(LockFileNoGui(onFile));
    Application->Reset();
}

TEST_F(LocksTest, TheWaitDialogRetriesUntilTheHolderLetsGo) {
    const AnsiString n = Name("voor");
    WriteFile(Data(n.str() + ".lck"), "42 ");
    TestDriver drv;
    drv.expectModal<TLockForm>([&](TLockForm* f) {
        EXPECT_EQ(f->lblLock->Caption(), n);
        EXPECT_EQ(f->Caption(), "Lock " + n);
        EXPECT_EQ(f->lblEigenaar->Caption(), "42");
        EXPECT_EQ(f->lblWerkplek->Caption(), "995");
        EXPECT_FALSE(f->btnAfbreken->Enabled());
        // The holder lets go after 15 s; the dialog's retries run in between.
        TTimer release(nullptr);
        int attempts = 0;
        release.SetInterval(1000);
        release.SetOnTimer([&](TObject*) {
            if (++attempts == 15) WriteFile(Data(n.str() + ".lck"), "0   ");
        });
        uint64_t before = GetTickCount64();
        drv.advance(20);
        EXPECT_GE(GetTickCount64() - before, 15000u);
        EXPECT_EQ(f->ModalResult(), mrOk);
    });
    EXPECT_TRUE(LockFile(n));
    EXPECT_EQ(LockData(n.str()), "995 ");
    EXPECT_TRUE(drv.messages().empty());
    ASSERT_TRUE(UnlockFile(n));
}

TEST_F(LocksTest, TheWaitCanBeGivenUpAfterTwoMinutes) {
    const AnsiString n = Name("finad");
    WriteFile(Data(n.str() + ".lck"), "995 ");  // left by an earlier run of this workstation
    TestDriver drv;
    drv.expectModal<TLockForm>([&](TLockForm* f) {
        EXPECT_EQ(f->lblEigenaar->Caption(), "995");
        TTimer poll(nullptr);
        bool clicked = false;
        poll.SetInterval(1000);
        poll.SetOnTimer([&](TObject*) {
            if (clicked || !f->btnAfbreken->Enabled()) return;
            EXPECT_GT(f->Progress->Position(), -1);
            clicked = true;
            drv.click(f->btnAfbreken);
        });
        uint64_t before = GetTickCount64();
        drv.advance(20);
        EXPECT_TRUE(clicked);
        EXPECT_GT(GetTickCount64() - before, 120000u);
        EXPECT_EQ(f->ModalResult(), mrCancel);
    });
    drv.expectMessage("Kan " + n + " niet locken.", IDOK);
    EXPECT_FALSE(LockFile(n));
    ASSERT_EQ(drv.messages().size(), 1u);
    EXPECT_EQ(drv.messages()[0].caption, "Lock: " + n);
    EXPECT_EQ(LockData(n.str()), "995 ");
}
