#include "ZeltoService/ISLocking.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "Zelto/admin/Administratie.h"
#include "Zelto/settings/Config.h"
#include "ZeltoService/ZtLog.h"
#include "system/Clock.h"
#include "system/Paths.h"
#include "system/Registry.h"
#include "testsupport/HoldingChild.h"
#include "testsupport/ProductNameGuard.h"
#include "testsupport/ScopedRegistry.h"
#include "testsupport/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LockFixture : public ::testing::Test {
protected:
    zttest::ProductNameGuard product_;
    void SetUp() override {
        sys::SetDriveRoot('C', dir_ / "c");
        sys::SetFolderPath(sys::Folder::CommonAppData, dir_ / "common");
        product_.Set("Orvane");
        fs::create_directories(Admin());
        ztlib::Administratie::Destroy();
        ztlib::Administratie::Object()->SetAdmin("C:\\zelto", 1);
        OpenLog("locks.txt");
    }
    void TearDown() override {
        CloseLog();
        InitISLocking(999);
        ztlib::Administratie::Destroy();
        sys::SetDriveRoot('C', "");
        sys::SetFolderPath(sys::Folder::CommonAppData, "");
    }
    fs::path Admin() const { return fs::path(dir_.Path()) / "c/zelto/Admin001"; }
    std::string LogText() { return ReadAll(ztlog_detail::CurrentFileName()); }
    void WriteLock(const std::string& name, const std::string& content) {
        std::ofstream(Admin() / (name + ".lck")) << content;
    }

    zttest::TempDir dir_;
    zttest::ScopedRegistry registry_{dir_ / "registry"};
};

}  // namespace

TEST_F(LockFixture, OwnerZeroUsesOnlyTheMutex) {
    InitISLocking(0);
    ASSERT_TRUE(ISLockFile("kas"));
    EXPECT_FALSE(fs::exists(Admin() / "kas.lck"));
    std::atomic<bool> second{false};
    std::thread t([&] {
        second = ISLockFile("kas");
        ISUnlockFile("kas");
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(second.load());  // still waiting for the first holder
    EXPECT_TRUE(ISUnlockFile("kas"));
    t.join();
    EXPECT_TRUE(second.load());
}

TEST_F(LockFixture, PositiveOwnerHoldsTheLockFileAndLogs) {
    InitISLocking(5);
    ASSERT_TRUE(ISLockFile("voorraad"));
    EXPECT_EQ(ReadAll(Admin() / "voorraad.lck"), "5 ");
    // A nested lock on the same thread finds its own number: refused, logged.
    EXPECT_FALSE(ISLockFile("voorraad"));
    EXPECT_TRUE(ISUnlockFile("voorraad"));
    EXPECT_EQ(ReadAll(Admin() / "voorraad.lck"), "0  ");
    EXPECT_TRUE(ISUnlockFile("nooit"));  // never locked: true, only a log line
    std::string log = LogText();
    EXPECT_NE(log.find("<deb>"), std::string::npos);
    EXPECT_NE(log.find("> Lock: voorraad\n"), std::string::npos);
    EXPECT_NE(log.find("> Lock reeds in bezit. Lock: voorraad\n"), std::string::npos);
    EXPECT_NE(log.find("> Unlock: voorraad\n"), std::string::npos);
    EXPECT_NE(log.find("> Lock was niet in bezit. Unlock: nooit\n"), std::string::npos);
}

TEST_F(LockFixture, HeldElsewhereIsRetriedForThirtyOneSeconds) {
    InitISLocking(5);
    WriteLock("kas", "7 ");
    sys::ManualClock clock;
    sys::ScopedClock use(clock);
    const uint32_t start = GetTickCount();
    EXPECT_FALSE(ISLockFile("kas"));
    const uint32_t waited = GetTickCount() - start;
    EXPECT_GE(waited, 31000u);
    EXPECT_LT(waited, 33500u);
    EXPECT_NE(LogText().find("<err>"), std::string::npos);
    EXPECT_NE(LogText().find("> Wachttijd te lang. Lock: kas\n"), std::string::npos);
    // The name's mutex was given back: another thread gets past it.
    WriteLock("kas", "0 ");
    bool other = false;
    std::thread t([&] {
        other = ISLockFile("kas");
        ISUnlockFile("kas");
    });
    t.join();
    EXPECT_TRUE(other);
}

TEST_F(LockFixture, OwnNumberLeftByACrashIsTakenOver) {
    InitISLocking(5);
    WriteLock("kas", "5 ");
    EXPECT_TRUE(ISLockFile("kas"));
    EXPECT_TRUE(ISUnlockFile("kas"));
    EXPECT_EQ(ReadAll(Admin() / "kas.lck"), "0  ");
}

// A second process of this workstation that takes the lock and holds it until
// told; it then gives it back, or ends without giving it back (a crash).
class HoldingProcess : public zttest::HoldingChild {
public:
    HoldingProcess(const std::string& name, bool giveBack)
        : HoldingChild(
              [name] {
                  InitISLocking(5);
                  return ISLockFile(name);
              },
              [name, giveBack] {
                  if (giveBack) ISUnlockFile(name);
              }) {}
};

TEST_F(LockFixture, ALiveProcessOfThisWorkstationIsWaitedForNotTakenOver) {
    HoldingProcess other("kas", true);
    EXPECT_EQ(ReadAll(Admin() / "kas.lck"), "5 ");
    InitISLocking(5);
    std::atomic<int> result{0};
    std::string held;
    std::thread t([&] {
        result = ISLockFile("kas") ? 1 : 2;
        held = ReadAll(Admin() / "kas.lck");
        if (result == 1) ISUnlockFile("kas");
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(result.load(), 0);  // still waiting: two processes never hold it together
    other.Finish();
    t.join();
    EXPECT_EQ(result.load(), 1);
    EXPECT_EQ(held, "5 ");
    EXPECT_EQ(ReadAll(Admin() / "kas.lck"), "0  ");
    EXPECT_EQ(LogText().find("overgenomen"), std::string::npos);
}

TEST_F(LockFixture, AProcessOfThisWorkstationThatEndedHoldingIsTakenOver) {
    HoldingProcess(std::string("kas"), false).Finish();  // ends holding
    EXPECT_EQ(ReadAll(Admin() / "kas.lck"), "5 ");
    InitISLocking(5);
    const uint32_t start = GetTickCount();
    EXPECT_TRUE(ISLockFile("kas"));
    EXPECT_LT(GetTickCount() - start, 1000u);
    EXPECT_NE(LogText().find("> Lock van vorige sessie overgenomen. Lock: kas\n"), std::string::npos);
    EXPECT_TRUE(ISUnlockFile("kas"));
    EXPECT_EQ(ReadAll(Admin() / "kas.lck"), "0  ");
}

TEST_F(LockFixture, WorkstationsExcludeEachOther) {
    const fs::path counter = Admin() / "teller.txt";
    std::ofstream(counter) << 0;
    auto child = [&](int owner) {
        InitISLocking(owner);
        for (int i = 0; i < 25; ++i) {
            if (!ISLockFile("teller")) _exit(2);
            int v = 0;
            std::ifstream(counter) >> v;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::ofstream(counter) << v + 1;
            ISUnlockFile("teller");
        }
        _exit(0);
    };
    pid_t a = fork();
    if (a == 0) child(1);
    pid_t b = fork();
    if (b == 0) child(2);
    int sa = 0, sb = 0;
    waitpid(a, &sa, 0);
    waitpid(b, &sb, 0);
    EXPECT_EQ(WEXITSTATUS(sa), 0);
    EXPECT_EQ(WEXITSTATUS(sb), 0);
    int total = 0;
    std::ifstream(counter) >> total;
    EXPECT_EQ(total, 50);
}

TEST_F(LockFixture, LockingBeforeInitUsesOwner999) {
    DeinitISLocking();
    InitISLocking(999);
    DeinitISLocking();
    ASSERT_TRUE(ISLockFile("vroeg"));
    EXPECT_EQ(ReadAll(Admin() / "vroeg.lck"), "999 ");
    EXPECT_TRUE(ISUnlockFile("vroeg"));
}
