#include "ZeltoService/ZtLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "Zelto/settings/Config.h"
#include "Zelto/settings/ZtRegistry.h"
#include "ZeltoService/ZtSocket.h"
#include "system/Clock.h"
#include "system/Paths.h"
#include "system/Registry.h"
#include "testsupport/ProductNameGuard.h"
#include "testsupport/ScopedRegistry.h"
#include "testsupport/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Local midnight of 28-07-2017 in Amsterdam (summer time) is 22:00 UTC the day before.
constexpr int64_t kMidnightUtcNs = 1501192800LL * 1000000000LL;

std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LogFixture : public ::testing::Test {
protected:
    zttest::ProductNameGuard product_;
    void SetUp() override {
        sys::SetFolderPath(sys::Folder::CommonAppData, dir_ / "common");
        product_.Set("Orvane");
        ztlog_detail::SetFreeSpaceProbe([this](const std::string&) { return freeSpace_; });
    }
    void TearDown() override {
        CloseLog();
        ztlog_detail::SetFreeSpaceProbe(nullptr);
        sys::SetFolderPath(sys::Folder::CommonAppData, "");
    }
    std::vector<std::string> Files() {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_ / "common/Orvane"))
            out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
    void SetLevel(int level) {
        ztlib::ZtRegistry reg;
        ASSERT_TRUE(reg.OpenMachineKey("Log", KEY_SET_VALUE | KEY_CREATE_SUB_KEY));
        reg.WriteInteger("Level", level);
    }

    zttest::TempDir dir_;
    zttest::ScopedRegistry registry_{dir_ / "registry"};
    int64_t freeSpace_ = 3LL << 30;
};

}  // namespace

TEST_F(LogFixture, WritesHeaderAndLinesAndRollsOverAtMidnight) {
    sys::ManualClock clock(1000000, kMidnightUtcNs - 3600LL * 1000000000LL + 9LL * 1000000000LL);  // 23:00:09
    sys::ScopedClock use(clock);
    Log(LogCritical, "before any open");
    OpenLog("log.txt");
    const std::string first = ztlog_detail::CurrentFileName();
    EXPECT_EQ(fs::path(first).filename(), "log.txt_2017-07-27_23-00-09.txt");
    clock.Advance(1234);
    Log(LogInfo, "eerste regel");
    Log(LogInfo, AnsiString());
    clock.AdvanceNs(3600LL * 1000000000LL);  // past local midnight
    Log(LogWarning, "na middernacht");
    const std::string second = ztlog_detail::CurrentFileName();
    EXPECT_EQ(fs::path(second).filename(), "log.txt_2017-07-28_00-00-10.txt");
    CloseLog();
    Log(LogCritical, "after close");

    const std::string a = ReadAll(first);
    std::regex firstFile(
        "Herstart: 27-07-2017 23:00\\.09\nLoglevel is: inf\n"
        "<inf><[0-9a-f]{4,}><[0-9a-f]{4,}><23:00:10\\.234> eerste regel\n"
        "<inf><[0-9a-f]{4,}><[0-9a-f]{4,}><23:00:10\\.234> \n");
    EXPECT_TRUE(std::regex_match(a, firstFile)) << a;
    const std::string b = ReadAll(second);
    std::regex secondFile(
        "Herstart: 28-07-2017 00:00\\.10\nLoglevel is: inf\n"
        "<war><[0-9a-f]{4,}><[0-9a-f]{4,}><00:00:10\\.234> na middernacht\n");
    EXPECT_TRUE(std::regex_match(b, secondFile)) << b;
}

TEST_F(LogFixture, LevelFromTheRegistryDropsLowerLines) {
    SetLevel(3);
    OpenLog("svc.txt", 14);
    Log(LogInfo, "inf");
    Log(LogDebug, "deb");
    Log(LogWarning, "war");
    Log(LogError, "err");
    Log(LogCritical, "cri");
    std::string text = ReadAll(ztlog_detail::CurrentFileName());
    EXPECT_NE(text.find("Loglevel is: war\n"), std::string::npos);
    EXPECT_EQ(text.find("> inf\n"), std::string::npos);
    EXPECT_EQ(text.find("> deb\n"), std::string::npos);
    for (const char* kept : {"> war\n", "> err\n", "> cri\n"}) EXPECT_NE(text.find(kept), std::string::npos);
}

TEST_F(LogFixture, LowDiskAtOpenSilencesUntilTheNextOpen) {
    freeSpace_ = (2LL << 30) - 1;
    OpenLog("log.txt");
    EXPECT_EQ(ztlog_detail::CurrentFileName(), "");
    freeSpace_ = 3LL << 30;
    Log(LogCritical, "dropped");
    EXPECT_EQ(ztlog_detail::CurrentFileName(), "");
    OpenLog("log.txt");
    EXPECT_NE(ztlog_detail::CurrentFileName(), "");
}

TEST_F(LogFixture, LowDiskAtARollOverIsTriedAgainLater) {
    sys::ManualClock clock(1000000, kMidnightUtcNs - 60LL * 1000000000LL);
    sys::ScopedClock use(clock);
    OpenLog("log.txt");
    freeSpace_ = 1;
    clock.AdvanceNs(120LL * 1000000000LL);
    Log(LogError, "lost at the roll-over");
    EXPECT_EQ(ztlog_detail::CurrentFileName(), "");
    freeSpace_ = 3LL << 30;
    Log(LogError, "too soon to try again");
    EXPECT_EQ(ztlog_detail::CurrentFileName(), "");
    clock.Advance(61000);
    Log(LogError, "back");
    ASSERT_NE(ztlog_detail::CurrentFileName(), "");
    std::string text = ReadAll(ztlog_detail::CurrentFileName());
    EXPECT_NE(text.find("> back\n"), std::string::npos);
    EXPECT_EQ(text.find("too soon"), std::string::npos);
}

TEST_F(LogFixture, OpenRemovesOnlyOldFilesOfItsOwnBaseName) {
    OpenLog("log.txt");
    CloseLog();
    const fs::path folder = dir_ / "common/Orvane";
    auto touch = [&](const std::string& name, int daysAgo) {
        std::ofstream(folder / name) << "x";
        fs::last_write_time(folder / name,
                            fs::file_time_type::clock::now() - std::chrono::hours(24 * daysAgo));
    };
    touch("log.txt_2000-01-01_00-00-00.txt", 20);
    touch("log.txt_2000-01-02_00-00-00.txt", 3);
    touch("ander.txt_2000-01-01_00-00-00.txt", 20);
    OpenLog("log.txt");
    auto files = Files();
    EXPECT_EQ(std::count(files.begin(), files.end(), "log.txt_2000-01-01_00-00-00.txt"), 0);
    EXPECT_EQ(std::count(files.begin(), files.end(), "log.txt_2000-01-02_00-00-00.txt"), 1);
    EXPECT_EQ(std::count(files.begin(), files.end(), "ander.txt_2000-01-01_00-00-00.txt"), 1);
}

TEST_F(LogFixture, LinesFromManyThreadsStayWhole) {
    OpenLog("mt.txt");
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) Log(LogInfo, std::string(50, static_cast<char>('a' + t)));
        });
    for (auto& t : threads) t.join();
    std::istringstream in(ReadAll(ztlog_detail::CurrentFileName()));
    std::string line;
    int count = 0;
    std::regex whole("<inf><[0-9a-f]{4,}><[0-9a-f]{4,}><\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d> ([a-h])\\1{49}");
    std::getline(in, line);
    std::getline(in, line);
    while (std::getline(in, line)) {
        EXPECT_TRUE(std::regex_match(line, whole)) << line;
        ++count;
    }
    EXPECT_EQ(count, 1600);
}

TEST_F(LogFixture, SocketCloseWritesOneLine) {
    OpenLog("sock.txt");
    {
        ZtSocket listener;
        listener.Bind(0);
        listener.Close();
        listener.Close();
    }
    std::string text = ReadAll(ztlog_detail::CurrentFileName());
    size_t first = text.find("> ZtSocket::Close\n");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find("> ZtSocket::Close\n", first + 1), std::string::npos);
}

TEST_F(LogFixture, RollsOverOnlyWhenTheFileHasGrownPastItsLimit) {
    constexpr uintmax_t kLimit = 104857600;
    sys::ManualClock clock(1000000, kMidnightUtcNs - 3600LL * 1000000000LL);
    sys::ScopedClock use(clock);
    OpenLog("groot.txt");
    const std::string first = ztlog_detail::CurrentFileName();
    const std::string block(1 << 20, 'x');
    uintmax_t before = fs::file_size(first);
    Log(LogInfo, block);
    const uintmax_t overhead = fs::file_size(first) - before - block.size();
    while (fs::file_size(first) + block.size() + overhead < kLimit) Log(LogInfo, block);
    // Fill up to the limit exactly: a file of just the limit is still written to.
    Log(LogInfo, std::string(kLimit - fs::file_size(first) - overhead, 'y'));
    ASSERT_EQ(fs::file_size(first), kLimit);
    Log(LogInfo, "op de grens");
    EXPECT_EQ(ztlog_detail::CurrentFileName(), first);
    clock.Advance(1000);
    Log(LogInfo, "erover");
    const std::string second = ztlog_detail::CurrentFileName();
    EXPECT_NE(second, first);
    EXPECT_EQ(fs::file_size(first), kLimit + overhead + std::string("op de grens").size());
    std::string text = ReadAll(second);
    EXPECT_EQ(text.rfind("Herstart: ", 0), 0u) << text;
    EXPECT_NE(text.find("> erover\n"), std::string::npos);
}
