#include "Zelto/files/Bestanden.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <set>
#include <thread>

#include "admin_fixture.h"
#include "rtl/Classes.h"
#include "system/Clock.h"
#include "system/ScopeExit.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/HoldingChild.h"

namespace {

using namespace zadmintest;
namespace fs = std::filesystem;

std::vector<std::string> Names(const TStrings& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.Count; ++i) out.push_back(list[i].str());
    return out;
}

// Runs body in a child process whose files may grow to at most limit bytes;
// the child's exit code is body's result.
int InChildWithFileLimit(rlim_t limit, const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
        zttest::FileSizeLimit full(limit);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

// Sets the last-write time of a native file to a local date and time.
void SetLocalMTime(const std::string& native, int y, int mo, int d, int h, int mi, int s) {
    tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    t.tm_isdst = -1;
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = mktime(&t);
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ASSERT_EQ(utimensat(AT_FDCWD, native.c_str(), times, 0), 0);
}

TEST(ExpandYear, WidensTwoDigitYearsAndKeepsFullOnes) {
    const std::pair<int, int> cases[] = {{0, 2000},  {7, 2007},  {79, 2079}, {80, 1980},
                                         {95, 1995}, {99, 1999}, {100, 100}, {2024, 2024}};
    for (auto [in, out] : cases) EXPECT_EQ(ztlib::ExpandYear(in), out) << in;
}

class FindFilesTest : public AdminTest {};

TEST_F(FindFilesTest, TwoDigitYearsSortByWidenedYearAndYearsAreSortedInNotCleared) {
    for (const char* n :
         {"omzet07.zltd", "omzet95.zltd", "omzetab.zltd", "omzet7.zltd", "omzet.zltd", "xomzet07.zltd"})
        WriteFile(Data(n), "x");
    TStringList list;
    list.Add("stale");
    std::vector<int> years{2020};
    EXPECT_TRUE(ztlib::FindFiles(AnsiString("omzet.zltd"), ztlib::YEAR2, &list, &years));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"omzet95.zltd", "omzet07.zltd"}));
    EXPECT_EQ(years, (std::vector<int>{1995, 2007, 2020}));
}

TEST_F(FindFilesTest, FourDigitYearsWithoutExtensionAndFolderInName) {
    for (const char* n : {"m2010", "m2009", "mabc", "m", "m201"}) WriteFile(Data(n), "x");
    for (const char* n : {"ah/ahb2024.zltd", "ah/ahb1999.zltd"}) WriteFile(Data(n), "x");
    std::vector<int> years;
    EXPECT_TRUE(ztlib::FindFiles(AnsiString("m"), ztlib::YEAR4, nullptr, &years));
    EXPECT_EQ(years, (std::vector<int>{2009, 2010}));

    TStringList list;
    EXPECT_TRUE(ztlib::FindFiles(AnsiString("ah\\ahb.zltd"), ztlib::YEAR4, &list, nullptr));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"ahb1999.zltd", "ahb2024.zltd"}));
}

TEST_F(FindFilesTest, PlainFormatOrNoMatchFindsNothing) {
    WriteFile(Data("omzet.zltd"), "x");
    TStringList list;
    list.Add("stale");
    std::vector<int> years;
    EXPECT_FALSE(ztlib::FindFiles(AnsiString("omzet.zltd"), ztlib::NONE, &list, &years));
    EXPECT_EQ(list.Count, 0);
    EXPECT_TRUE(years.empty());
    list.Add("stale");
    EXPECT_FALSE(ztlib::FindFiles(AnsiString("omzet.zltd"), ztlib::YEAR2, &list, &years));
    EXPECT_EQ(list.Count, 0);
}

TEST_F(FindFilesTest, PatternListsFilesFoldersAndDotEntries) {
    WriteFile(Data("a.txt"), "x");
    fs::create_directories(Data("sub"));
    TStringList list;
    list.Add("stale");
    EXPECT_TRUE(ztlib::FindFiles(AnsiString("*"), &list));
    std::set<std::string> got;
    for (auto& n : Names(list)) got.insert(n);
    EXPECT_TRUE(got.count("a.txt") && got.count("sub") && got.count(".") && got.count(".."));
    EXPECT_FALSE(got.count("stale"));

    EXPECT_FALSE(ztlib::FindFiles(AnsiString("*"), static_cast<TStrings*>(nullptr)));
    EXPECT_FALSE(ztlib::FindFiles(AnsiString("*.none"), &list));
    EXPECT_EQ(list.Count, 0);

    // An absolute pattern is taken as it is; the vector form clears first.
    std::vector<std::string> v{"stale"};
    EXPECT_TRUE(ztlib::FindFiles(std::string("C:\\zelto\\Admin001\\*.TXT"), v));
    EXPECT_EQ(v, std::vector<std::string>{"a.txt"});
}

TEST_F(FindFilesTest, FileDeleteIsInsideTheDataFolder) {
    WriteFile(Data("weg.dat"), "x");
    EXPECT_TRUE(ztlib::FileDelete("weg.dat"));
    EXPECT_FALSE(Exists(Data("weg.dat")));
    EXPECT_FALSE(ztlib::FileDelete("weg.dat"));
}

class FileCopyTest : public AdminTest {};

TEST_F(FileCopyTest, CopiesWholeContentOfAnySize) {
    for (size_t size : {size_t{0}, size_t{1}, size_t{16383}, size_t{16384}, size_t{16385}, size_t{100000}}) {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + size);
        WriteFile(Data("bron.bin"), bytes);
        WriteFile(Data("doel.bin"), "old content that is longer than some sources");
        EXPECT_TRUE(ztlib::FileCopy("bron.bin", "doel.bin")) << size;
        EXPECT_EQ(ReadFile(Data("doel.bin")), bytes) << size;
    }
    // Rule C: names as given.
    EXPECT_TRUE(ztlib::FileCopyN(AnsiString(Data("bron.bin")), AnsiString(Data("kopie.bin"))));
    EXPECT_EQ(ReadFile(Data("kopie.bin")).size(), 100000u);
    // A target name near the longest a folder entry may be.
    const std::string longName(250, 'n');
    EXPECT_TRUE(ztlib::FileCopy("bron.bin", AnsiString(longName)));
    EXPECT_EQ(ReadFile(Data(longName)).size(), 100000u);
}

TEST_F(FileCopyTest, MissingSourceOrTargetFolderFailsAndLeavesTargetAlone) {
    WriteFile(Data("doel.bin"), "keep");
    EXPECT_FALSE(ztlib::FileCopy("geen.bin", "doel.bin"));
    EXPECT_EQ(ReadFile(Data("doel.bin")), "keep");
    WriteFile(Data("bron.bin"), "x");
    EXPECT_FALSE(ztlib::FileCopy("bron.bin", "nergens\\doel.bin"));
}

TEST_F(FileCopyTest, FailedWriteReportsFalseAndKeepsTheOldTargetWhole) {
    std::string big(60000, 'b');
    WriteFile(Data("bron.bin"), big);
    WriteFile(Data("doel.bin"), "old target");
    const std::string src = Data("bron.bin"), dst = Data("doel.bin");
    int rc = InChildWithFileLimit(20000,
                                  [&] { return ztlib::FileCopyN(AnsiString(src), AnsiString(dst)) ? 1 : 0; });
    EXPECT_EQ(rc, 0) << "the copy must report the failed write";
    EXPECT_EQ(ReadFile(dst), "old target");
    std::vector<std::string> left;
    for (auto& e : fs::directory_iterator(Data())) left.push_back(e.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"ah", "bron.bin", "doel.bin", "kas_dir", "prod"}));
}

TEST_F(FileCopyTest, CopyByPatternWithAndWithoutSubFolders) {
    WriteFile(Basis("src/a.dbs"), "A");
    WriteFile(Basis("src/b.dbs"), "B");
    WriteFile(Basis("src/c.sel"), "C");
    WriteFile(Basis("src/sub/d.dbs"), "D");
    WriteFile(Basis("src/.hidden/e.dbs"), "E");
    fs::create_directories(Basis("dst"));
    EXPECT_TRUE(ztlib::FileCopyPat("C:\\zelto\\src", "*.dbs", "C:\\zelto\\dst"));
    EXPECT_EQ(ReadFile(Basis("dst/a.dbs")), "A");
    EXPECT_EQ(ReadFile(Basis("dst/b.dbs")), "B");
    EXPECT_FALSE(Exists(Basis("dst/c.sel")));
    EXPECT_FALSE(Exists(Basis("dst/sub")));

    fs::create_directories(Basis("rec"));
    EXPECT_TRUE(ztlib::FileCopyPat("C:\\zelto\\src\\", "*.dbs", "C:\\zelto\\rec\\", true));
    EXPECT_EQ(ReadFile(Basis("rec/sub/d.dbs")), "D");
    EXPECT_FALSE(Exists(Basis("rec/.hidden")));
    // A pattern that matches nothing counts as done.
    EXPECT_TRUE(ztlib::FileCopyPat("C:\\zelto\\src", "*.none", "C:\\zelto\\dst"));
}

class FileTimesTest : public AdminTest {};

TEST_F(FileTimesTest, LastWriteInLocalTimeAtTwoSecondsAndZeroWhenMissing) {
    WriteFile(Data("t.dat"), "x");
    SetLocalMTime(Data("t.dat"), 2024, 3, 5, 10, 20, 31);
    TDateTime t = ztlib::GetFileDateTime(AnsiString(Data("t.dat")));
    EXPECT_DOUBLE_EQ(static_cast<double>(t), static_cast<double>(EncodeDateTime(2024, 3, 5, 10, 20, 30, 0)));
    EXPECT_EQ(static_cast<double>(ztlib::GetFileDateTime(AnsiString(Data("geen.dat")))), 0.0);
    EXPECT_EQ(static_cast<double>(ztlib::GetFileDateTime(AnsiString(Data()))), 0.0);  // a folder
}

TEST_F(FileTimesTest, TimesOverloadGivesUtcOfTheFirstMatch) {
    WriteFile(Data("t.dat"), "x");
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = 1700000000;  // 14-11-2023 22:13:20 UTC
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ASSERT_EQ(utimensat(AT_FDCWD, Data("t.dat").c_str(), times, 0), 0);
    TDateTime written, accessed;
    EXPECT_TRUE(ztlib::GetFileDateTime("t.dat", nullptr, &accessed, &written));
    const double expected = static_cast<double>(EncodeDateTime(2023, 11, 14, 22, 13, 20, 0));
    EXPECT_NEAR(static_cast<double>(written), expected, 1e-6);
    EXPECT_NEAR(static_cast<double>(accessed), expected, 1e-6);
    EXPECT_FALSE(ztlib::GetFileDateTime("geen.dat", nullptr, nullptr, &written));
}

TEST_F(FileTimesTest, RemoveFilesOlderThenCountsWholeDays) {
    WriteFile(Data("log/a.log"), "x");
    WriteFile(Data("log/b.log"), "x");
    WriteFile(Data("log/c.log"), "x");
    WriteFile(Data("log/keep.txt"), "x");
    fs::create_directories(Data("log/d.log"));
    time_t now = time(nullptr);
    tm t{};
    localtime_r(&now, &t);
    auto daysAgo = [&](const std::string& native, int days) {
        tm d = t;
        d.tm_mday -= days;
        d.tm_hour = 12;
        d.tm_isdst = -1;
        time_t s = mktime(&d);
        tm back{};
        localtime_r(&s, &back);
        SetLocalMTime(native, back.tm_year + 1900, back.tm_mon + 1, back.tm_mday, 12, 0, 0);
    };
    daysAgo(Data("log/a.log"), 3);
    daysAgo(Data("log/b.log"), 2);
    daysAgo(Data("log/c.log"), 1);
    ztlib::RemoveFilesOlderThen("log\\*.log", 2);
    EXPECT_FALSE(Exists(Data("log/a.log")));
    EXPECT_FALSE(Exists(Data("log/b.log")));
    EXPECT_TRUE(Exists(Data("log/c.log")));
    EXPECT_TRUE(Exists(Data("log/d.log")));
    WriteFile(Data("log/today.log"), "x");
    ztlib::RemoveFilesOlderThen("C:\\zelto\\Admin001\\log\\*.log", 0);
    EXPECT_FALSE(Exists(Data("log/c.log")));
    EXPECT_FALSE(Exists(Data("log/today.log")));
    EXPECT_TRUE(Exists(Data("log/keep.txt")));
    EXPECT_TRUE(Exists(Data("log/d.log")));
}

// ---------------------------------------------------------------- lock files

class LockFileTest : public AdminTest {
protected:
    AnsiString Lck() const { return "C:\\zelto\\Admin001\\kassa.lck"; }
    std::string Native() const { return Data("kassa.lck"); }
};

TEST_F(LockFileTest, ReadsTheLeadingNumberOfTheFirstBytes) {
    EXPECT_EQ(ztlib::ReadLockNumber(Lck()), 0);  // absent
    const std::pair<std::string, int> cases[] = {
        {"", 0},     {"12 ", 12}, {"  42abc", 42},
        {"-3 ", -3}, {"+8", 8},   {"abc 5", 0},
        {"0   ", 0}, {"7", 7},    {std::string(256, ' ') + "9", 0},  // beyond the first 256 bytes
    };
    for (const auto& [bytes, number] : cases) {
        WriteFile(Native(), bytes);
        EXPECT_EQ(ztlib::ReadLockNumber(Lck()), number) << '"' << bytes << '"';
    }
}

TEST_F(LockFileTest, ClaimWritesTheNumberAndReleaseOverwritesThreeBytes) {
    sys::ManualClock clock;
    sys::ScopedClock use(clock);
    int holder = -99;
    EXPECT_EQ(ztlib::ClaimLockFile(Lck(), 123, &holder), 0);
    EXPECT_EQ(ReadFile(Native()), "123 ");
    EXPECT_EQ(ztlib::ClaimLockFile(Lck(), 123, &holder), -3);
    EXPECT_EQ(holder, 123);
    EXPECT_EQ(ztlib::ReleaseLockFile(Lck(), 5, &holder), -4);
    EXPECT_EQ(holder, 123);
    EXPECT_EQ(ztlib::ReleaseLockFile(Lck(), 123, &holder), 0);
    EXPECT_EQ(ReadFile(Native()), "0   ");
    EXPECT_EQ(ztlib::ReadLockNumber(Lck()), 0);
    EXPECT_EQ(ztlib::ReleaseLockFile(Lck(), 123, &holder), -4);
    EXPECT_EQ(holder, 0);
    // A released file is claimed again from its start.
    EXPECT_EQ(ztlib::ClaimLockFile(Lck(), 7, &holder), 0);
    EXPECT_EQ(ReadFile(Native()), "7 ");
}

TEST_F(LockFileTest, ClaimOfAFileHeldByAnotherGivesUpAfterOneSecond) {
    sys::ManualClock clock;
    sys::ScopedClock use(clock);
    WriteFile(Native(), "7 ");
    int holder = 0;
    uint32_t start = GetTickCount();
    EXPECT_EQ(ztlib::ClaimLockFile(Lck(), 5, &holder), -4);
    EXPECT_EQ(holder, 7);
    uint32_t waited = GetTickCount() - start;
    EXPECT_GT(waited, 1000u);
    EXPECT_LE(waited, 1030u);
    EXPECT_EQ(ReadFile(Native()), "7 ");
}

TEST_F(LockFileTest, DefaultsOfTheReplaceablePointersClaimAndRelease) {
    sys::ManualClock clock;
    sys::ScopedClock use(clock);
    int32_t holder = 0;
    EXPECT_EQ(ztlib::ZtLockFile(Lck(), 9, holder), 0);
    EXPECT_EQ(ztlib::ZtLockFile(Lck(), 9, holder), -3);
    EXPECT_EQ(holder, 9);
    EXPECT_EQ(ztlib::ZtUnlockFile(Lck(), 8, holder), -4);
    EXPECT_EQ(holder, 9);
    EXPECT_EQ(ztlib::ZtUnlockFile(Lck(), 9, holder), 0);

    auto saved = ztlib::ZtLockFile;
    ztlib::ZtLockFile = [](const AnsiString&, int32_t, int32_t& h) -> int32_t {
        h = 77;
        return -2;
    };
    EXPECT_EQ(ztlib::ZtLockFile(Lck(), 9, holder), -2);
    EXPECT_EQ(holder, 77);
    ztlib::ZtLockFile = saved;
}

TEST_F(LockFileTest, ClaimFailsWhenTheFileCannotBeCreated) {
    sys::ManualClock clock;
    sys::ScopedClock use(clock);
    int holder = 42;
    EXPECT_EQ(ztlib::ClaimLockFile("C:\\zelto\\nergens\\x.lck", 1, &holder), -6);
    EXPECT_EQ(holder, 42);
}

TEST_F(LockFileTest, ClaimWaitsWhileAnotherClaimantIsWriting) {
    // Someone between reading "free" and writing holds the file's lock; a
    // claimant must not write until it is let go, and then sees the number.
    int fd = open(Native().c_str(), O_RDWR | O_CREAT, 0666);
    ASSERT_GE(fd, 0);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &fl), 0);
    std::atomic<int> result{1};
    int holder = 0;
    std::thread claimant([&] { result = ztlib::ClaimLockFile(Lck(), 5, &holder); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(ReadFile(Native()), "");
    ASSERT_EQ(pwrite(fd, "8 ", 2, 0), 2);
    close(fd);  // lets the lock go
    claimant.join();
    EXPECT_EQ(result.load(), -4);
    EXPECT_EQ(holder, 8);
    EXPECT_EQ(ReadFile(Native()), "8 ");
}

TEST_F(LockFileTest, ClaimantsInSeveralProcessesNeverHoldTogether) {
    const std::string lck = Native();
    const std::string inside = Data("inside");
    constexpr int kProcs = 6, kRounds = 12;
    std::vector<pid_t> pids;
    for (int p = 0; p < kProcs; ++p) {
        pid_t pid = fork();
        if (pid == 0) {
            int faults = 0, done = 0;
            while (done < kRounds) {
                int holder = 0;
                int r = ztlib::ClaimLockFile(AnsiString(lck), 100 + p, &holder);
                if (r == -4) continue;
                if (r != 0) _exit(100);
                int mark = open(inside.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666);
                if (mark < 0)
                    ++faults;
                else
                    close(mark);
                usleep(2000);
                unlink(inside.c_str());
                if (ztlib::ReleaseLockFile(AnsiString(lck), 100 + p, &holder) != 0) _exit(101);
                ++done;
            }
            _exit(faults == 0 ? 0 : 1);
        }
        pids.push_back(pid);
    }
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
}

TEST_F(LockFileTest, AClaimMadeUnderTheFileLockNeedsNoReadBackWait) {
    sys::ManualClock clock;
    sys::ScopedClock use(clock);
    int holder = 0;
    const uint32_t start = GetTickCount();
    EXPECT_EQ(ztlib::ClaimLockFile(Lck(), 12, &holder), 0);
    EXPECT_EQ(GetTickCount() - start, 0u);  // no sleep: the file lock already kept other claimants out
    EXPECT_EQ(ReadFile(Native()), "12 ");
    EXPECT_EQ(ztlib::ReleaseLockFile(Lck(), 12, &holder), 0);
    EXPECT_EQ(GetTickCount() - start, 0u);
    EXPECT_EQ(ReadFile(Native()), "0  ");
}

TEST_F(LockFileTest, WithReadBackSetAClaimIsWrittenThenReadBackTenMillisecondsLater) {
    // For a data folder whose file locks do not reach the other workstations.
    sys::ManualClock clock;
    sys::ScopedClock use(clock);
    ztlib::SetLockFileReadBack(true);
    sys::ScopeExit reset([] { ztlib::SetLockFileReadBack(false); });
    int holder = 0;
    const uint32_t start = GetTickCount();
    EXPECT_EQ(ztlib::ClaimLockFile(Lck(), 12, &holder), 0);
    EXPECT_GE(GetTickCount() - start, 10u);
    EXPECT_EQ(ReadFile(Native()), "12 ");
    EXPECT_EQ(ztlib::ReleaseLockFile(Lck(), 12, &holder), 0);
    EXPECT_EQ(ReadFile(Native()), "0  ");
}

// A child process that claims the lock file with `number` and holds it until
// told; it then ends without releasing it, as a crash would.
class ClaimingChild : public zttest::HoldingChild {
public:
    ClaimingChild(const AnsiString& file, int number)
        : HoldingChild([file, number] {
              int holder = 0;
              return ztlib::ClaimLockFile(file, number, &holder) == 0;
          }) {}
};

TEST_F(LockFileTest, OnlyAFileWhoseHolderEndedIsTakenOver) {
    {
        ClaimingChild child(Lck(), 5);
        EXPECT_EQ(ReadFile(Native()), "5 ");
        EXPECT_FALSE(ztlib::TakeOverLockFile(Lck(), 5));  // the holder lives
        child.Finish();                                   // ends without releasing
    }
    EXPECT_EQ(ReadFile(Native()), "5 ");
    EXPECT_FALSE(ztlib::TakeOverLockFile(Lck(), 6));  // another number's file is never taken
    ASSERT_TRUE(ztlib::TakeOverLockFile(Lck(), 5));
    EXPECT_FALSE(ztlib::TakeOverLockFile(Lck(), 5));  // now held here, so not again
    int holder = 0;
    EXPECT_EQ(ztlib::ReleaseLockFile(Lck(), 5, &holder), 0);
    EXPECT_EQ(ReadFile(Native()), "0  ");
    EXPECT_FALSE(ztlib::TakeOverLockFile(Lck(), 5));  // free: nothing to take over
    EXPECT_FALSE(ztlib::TakeOverLockFile("C:\\zelto\\Admin001\\nooit.lck", 5));
}

TEST_F(LockFileTest, AHolderWhoseNumberWasClearedStillKeepsOthersOut) {
    ClaimingChild child(Lck(), 5);
    WriteFile(Native(), "0  ");  // cleared by hand while the holder works on
    sys::ManualClock clock;
    sys::ScopedClock use(clock);
    int holder = -1;
    EXPECT_EQ(ztlib::ClaimLockFile(Lck(), 6, &holder), -4);
    EXPECT_EQ(holder, 0);
    EXPECT_EQ(ReadFile(Native()), "0  ");
}

TEST_F(LockFileTest, CreateSharedFileTruncates) {
    WriteFile(Native(), "123456");
    int fd = ztlib::CreateSharedFile(Lck());
    ASSERT_GE(fd, 0);
    EXPECT_EQ(write(fd, "ab", 2), 2);
    close(fd);
    EXPECT_EQ(ReadFile(Native()), "ab");
    EXPECT_EQ(ztlib::CreateSharedFile("C:\\zelto\\nergens\\x.dat"), -1);
}

// ---------------------------------------------------------------- StringList

class StringListTest : public AdminTest {};

TEST_F(StringListTest, LoadReadsTextLines) {
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"a\r\nb\r\n", {"a", "b", ""}},
        {"a\nb", {"a", "b"}},
        {"", {""}},
        {"x\ry\r\n", {"x\ry", ""}},
        {std::string(5000, 'l') + "\r\n", {std::string(5000, 'l'), ""}},
    };
    for (const auto& [bytes, lines] : cases) {
        WriteFile(Data("l.txt"), bytes);
        ztlib::StringList list{"old"};
        EXPECT_TRUE(list.LoadFromFile(Data("l.txt")));
        EXPECT_EQ(static_cast<std::vector<std::string>&>(list), lines);
    }
    ztlib::StringList list{"old"};
    EXPECT_FALSE(list.LoadFromFile(Data("geen.txt")));
    EXPECT_TRUE(list.empty());
    std::vector<std::string> plain{"old"};
    EXPECT_TRUE(ztlib::StringList::LoadFromFile(plain, "C:\\zelto\\Admin001\\l.txt"));
}

TEST_F(StringListTest, SaveWritesCrLfLinesAndNeverHalfAFile) {
    ztlib::StringList list{"a", "", "b"};
    EXPECT_TRUE(list.SaveToFile(Data("s.txt")));
    EXPECT_EQ(ReadFile(Data("s.txt")), "a\r\n\r\nb\r\n");
    EXPECT_FALSE(list.SaveToFile(Data("nergens/s.txt")));

    const std::string target = Data("s.txt");
    int rc = InChildWithFileLimit(1000, [&] {
        ztlib::StringList big(100, std::string(100, 'x'));
        return big.SaveToFile(target) ? 1 : 0;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(ReadFile(target), "a\r\n\r\nb\r\n");
}

TEST(StringList, SplitBuildAndFind) {
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"", {}},          {"a;b", {"a", "b"}}, {"a;;b", {"a", "", "b"}},
        {"a;", {"a", ""}}, {";", {"", ""}},     {"abc", {"abc"}},
    };
    for (const auto& [text, pieces] : cases) {
        ztlib::StringList list{"old"};
        list.SplitString(text, ';');
        EXPECT_EQ(static_cast<std::vector<std::string>&>(list), pieces) << text;
        std::vector<std::string> target{"old"};
        ztlib::StringList::SplitString(target, text, ';');
        EXPECT_EQ(target, pieces) << text;
        if (!text.empty()) {
            EXPECT_EQ(list.BuildString(';'), text);
        }
    }
    EXPECT_EQ(ztlib::StringList{}.BuildString(';'), "");
    EXPECT_EQ(ztlib::StringList{""}.BuildString(';'), "");
    ztlib::StringList list{"a", "B", "b"};
    EXPECT_EQ(list.Find("b") - list.cbegin(), 2);
    EXPECT_EQ(list.Find("c"), list.cend());
}

}  // namespace
