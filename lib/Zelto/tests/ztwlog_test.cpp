#include "Zelto/files/ZtwLog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "Zelto/EZelto.h"
#include "Zelto/settings/Config.h"
#include "admin_fixture.h"
#include "system/Clock.h"
#include "system/Registry.h"
#include "testsupport/ProductNameGuard.h"
#include "testsupport/ScopedRegistry.h"

using namespace ztlib;
using zadmintest::Exists;
using zadmintest::ReadFile;
using zadmintest::WriteFile;

namespace {

// Workstation table whose record nr holds this machine's address.
std::string Table(int nr) {
    std::string t(static_cast<size_t>(nr) * 68, '\0');
    for (int i = 0; i < nr - 1; ++i)
        t.replace(static_cast<size_t>(i) * 68, 12, "0000000000" + std::string(i % 2 ? "0A" : "0B"));
    t.replace(static_cast<size_t>(nr - 1) * 68, 12, "001122334455");
    return t;
}

class ZtwLogTest : public zadmintest::AdminTest {
protected:
    zttest::ProductNameGuard product_;
    void SetUp() override {
        AdminTest::SetUp();
        product_.Set("Orvane");
        setenv("ORVANE_MAC_ADDRESSES", "001122334455", 1);
    }
    void TearDown() override {
        unsetenv("ORVANE_MAC_ADDRESSES");
        AdminTest::TearDown();
    }
    std::string Log() const { return ReadFile(Data("ztw.log")); }
    zttest::ScopedRegistry registry_{dir_ / "reg"};
};

}  // namespace

TEST_F(ZtwLogTest, LinesCarryTimeWorkstationAndLevel) {
    // 1 March 2024 09:05:03 in Amsterdam.
    sys::ManualClock clock(1000000, 1709280303LL * 1000000000LL);
    sys::ScopedClock scoped(clock);
    struct Case {
        int tty;
        int level;
        const char* text;
        const char* line;
    } cases[] = {
        {7, 2, "abc", "[2024-03-01 09:05.03][TTY:007][L:2]: abc\r\n"},
        {7, LOG_FOUT, "twee\r\nregels", "[2024-03-01 09:05.03][TTY:007][L:3]: twee\r\nregels\r\n"},
        {1234, 1, "", "[2024-03-01 09:05.03][TTY:1234][L:1]: \r\n"},
    };
    std::string expected;
    for (const Case& c : cases) {
        WriteFile(Basis("tty/tty.def"), Table(c.tty));
        if (c.level == LOG_FOUT)
            WriteLog(LOG_FOUT, c.text);
        else
            WriteLog(c.level, c.text);
        expected += c.line;
        EXPECT_EQ(Log(), expected) << c.tty;  // appended, earlier lines kept
    }
}

TEST_F(ZtwLogTest, ConcurrentWritersGiveWholeLines) {
    g_ProductName = "ZeltoFB";  // 995, no table lookups
    constexpr int kThreads = 4, kLines = 100;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                WriteLog(1, "draad " + AnsiString(t) + " regel " + AnsiString(i));
        });
    for (auto& th : threads) th.join();
    std::istringstream in(Log());
    std::regex line(R"(\[\d{4}-\d\d-\d\d \d\d:\d\d\.\d\d\]\[TTY:995\]\[L:1\]: draad \d regel \d+\r)");
    int n = 0;
    for (std::string l; std::getline(in, l); ++n) EXPECT_TRUE(std::regex_match(l, line)) << l;
    EXPECT_EQ(n, kThreads * kLines);
}

TEST_F(ZtwLogTest, AnUnwritableLogAppendsToTheCurrentFolder) {
    g_ProductName = "ZeltoFB";
    std::filesystem::create_directories(Data("ztw.log"));  // cannot be opened as a file
    std::string cwd = std::filesystem::current_path();
    std::filesystem::create_directories(dir_ / "cwd");
    std::filesystem::current_path(dir_ / "cwd");
    WriteFile(dir_ / "cwd/ztw.log", "eerder\r\n");
    WriteLog(3, "een");
    WriteLog(3, "twee");
    std::string fallback = ReadFile(dir_ / "cwd/ztw.log");
    std::filesystem::current_path(cwd);
    EXPECT_EQ(fallback.rfind("eerder\r\n[", 0), 0u);
    EXPECT_NE(fallback.find("[L:3]: een\r\n["), std::string::npos);
    EXPECT_NE(fallback.find("[L:3]: twee\r\n"), std::string::npos);
}

TEST_F(ZtwLogTest, NothingIsWrittenWithoutAnAdministrationOrWorkstation) {
    WriteFile(Basis("tty/tty.def"), Table(2));
    setenv("ORVANE_MAC_ADDRESSES", "aabbccddeeff", 1);  // not registered
    EXPECT_THROW(WriteLog(1, "x"), EMRNoTty);
    Administratie::Destroy();
    g_ProductName = "ZeltoFB";
    EXPECT_THROW(WriteLog(1, "x"), EMLogic);
    EXPECT_FALSE(Exists(Data("ztw.log")));
}

TEST_F(ZtwLogTest, TraceKeepsLevelsUpToFive) {
    WriteFile(dir_ / "exectrace.dat", "van een vorige keer\r\n");
    ZtTraceImpl(5, "vijf");
    ZtTraceImpl(6, "zes");
    ZtTraceImpl(0, "nul");
    EXPECT_EQ(ReadFile(dir_ / "exectrace.dat"), "L5: vijf\r\nL0: nul\r\n");
    TraceFree();
}

TEST_F(ZtwLogTest, TraceLinesFromManyThreadsStayWhole) {
    constexpr int kThreads = 8, kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                ZtTraceImpl(1, AnsiString("draad " + std::to_string(t) + " regel " + std::to_string(i)));
        });
    for (auto& th : threads) th.join();
    TraceFree();
    std::istringstream in(ReadFile(dir_ / "exectrace.dat"));
    std::regex whole(R"(L1: draad \d regel \d+\r)");
    int lines = 0;
    for (std::string line; std::getline(in, line); ++lines)
        EXPECT_TRUE(std::regex_match(line, whole)) << line;
    EXPECT_EQ(lines, kThreads * kLines);
}
