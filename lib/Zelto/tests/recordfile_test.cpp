#include "Zelto/storage/RecordFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Zelto/EZelto.h"
#include "admin_fixture.h"
#include "forms/Dialogs.h"
#include "forms/StdCtrls.h"
#include "forms/TestDriver.h"
#include "system/Clock.h"

namespace {

using zadmintest::Exists;
using zadmintest::ReadFile;
using zadmintest::WriteFile;
using ztlib::RecordFileImpl;

class RecordFileTest : public zadmintest::AdminTest {};

TEST_F(RecordFileTest, RecordsLieEndToEndAndGapsFillWithZeroRecords) {
    RecordFileImpl f(4, "data\\r.dat", false, true);
    EXPECT_EQ(f.GetState(), RecordFileImpl::STATE_MISSING);
    EXPECT_TRUE(f.IsOpen());
    // Put(1) on a missing file creates it (and its folder) and returns 1.
    EXPECT_EQ(f.Put(1, "AAAA"), 1);
    EXPECT_EQ(f.Put(3, "CCCC"), 3);  // record 2 becomes zeros
    EXPECT_EQ(f.Put(5, "EEEE"), 5);  // record 4 too
    EXPECT_EQ(f.Put(2, "BBBB"), 5);  // inside: the count, not 2
    EXPECT_EQ(ReadFile(Data("data/r.dat")), std::string("AAAABBBBCCCC") + std::string(4, '\0') + "EEEE");
    EXPECT_EQ(f.GetAantal(), 5);
    EXPECT_EQ(f.GetFileSize(), 20);

    char buf[4];
    EXPECT_EQ(f.Get(3, buf), 5);
    EXPECT_EQ(std::string(buf, 4), "CCCC");
    std::memset(buf, 'x', 4);
    EXPECT_EQ(f.Get(6, buf), 0);
    EXPECT_EQ(std::string(buf, 4), std::string(4, '\0'));

    // Several at once: 3 left from record 3, the rest of the buffer zeroed.
    char many[40];
    std::memset(many, 'x', sizeof many);
    EXPECT_EQ(f.Get(3, 10, many), 3);
    EXPECT_EQ(std::string(many, 12), std::string("CCCC") + std::string(4, '\0') + "EEEE");
    EXPECT_EQ(std::string(many + 12, 28), std::string(28, '\0'));
    EXPECT_EQ(f.Get(9, 2, many), 0);
    EXPECT_EQ(std::string(many, 8), std::string(8, '\0'));

    EXPECT_EQ(f.Put(7, 2, "GGGGHHHH"), 2);
    EXPECT_EQ(ReadFile(Data("data/r.dat")).substr(20), std::string(4, '\0') + "GGGGHHHH");
    f.Truncate(3);
    EXPECT_EQ(ReadFile(Data("data/r.dat")), "AAAABBBB");
    f.Clear();
    EXPECT_EQ(ReadFile(Data("data/r.dat")), "");
}

TEST_F(RecordFileTest, OffsetsBeyondTwoGigabytesAreReached) {
    // A sparse file of 3 GiB in records of 1 MiB: record 3073 starts at 3 GiB.
    const int64_t size = int64_t(3) << 30;
    WriteFile(Data("big.dat"), "");
    ASSERT_EQ(::truncate(Data("big.dat").c_str(), size), 0);
    const uint32_t rs = 1u << 20;
    RecordFileImpl f(rs, "big.dat", false, false);
    EXPECT_EQ(f.GetAantal(), 3072);
    std::vector<char> rec(rs, 'z');
    EXPECT_EQ(f.Put(3073, rec.data()), 3073);
    std::vector<char> back(rs);
    EXPECT_EQ(f.Get(3073, back.data()), 3073);
    EXPECT_EQ(back, rec);
    EXPECT_EQ(f.GetFileSize(), size + rs);
    f.Close();
    std::filesystem::remove(Data("big.dat"));
}

TEST_F(RecordFileTest, MissingFileReadsEmptyAndAppearsOnceAnotherProcessMakesIt) {
    RecordFileImpl f(2, "sub\\later.dat", true, true);
    EXPECT_EQ(f.GetState(), RecordFileImpl::STATE_MISSING);
    // A reader changes nothing on disk: not even the folder.
    EXPECT_FALSE(Exists(Data("sub")));
    char buf[2] = {'x', 'x'};
    EXPECT_EQ(f.Get(1, buf), 0);
    EXPECT_EQ(std::string(buf, 2), std::string(2, '\0'));
    EXPECT_EQ(f.GetAantal(), 0);
    EXPECT_EQ(f.GetState(), RecordFileImpl::STATE_MISSING);

    pid_t child = fork();
    if (child == 0) {
        WriteFile(Data("sub/later.dat"), "abcd");
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(f.Get(2, buf), 2);
    EXPECT_EQ(std::string(buf, 2), "cd");
    EXPECT_EQ(f.GetState(), RecordFileImpl::STATE_OPEN);
}

TEST_F(RecordFileTest, RecordHalfWrittenByAnotherWorkstationReadsAsZeros) {
    WriteFile(Data("half.dat"), "aaaabbbb");
    RecordFileImpl f(4, "half.dat", true, true);
    // Another workstation is half-way through appending record 3.
    WriteFile(Data("half.dat"), "aaaabbbbcc");
    char buf[4];
    std::memset(buf, 'x', 4);
    EXPECT_EQ(f.Get(3, buf), 0);
    EXPECT_EQ(std::string(buf, 4), std::string(4, '\0'));
    std::memset(buf, 'x', 4);
    EXPECT_FALSE(f.Read(3, buf));
    EXPECT_EQ(std::string(buf, 4), std::string(4, '\0'));
    EXPECT_TRUE(f.Read(2, buf));
    EXPECT_EQ(std::string(buf, 4), "bbbb");
    char two[8];
    std::memset(two, 'x', 8);
    EXPECT_EQ(f.Get(2, 2, two), 1);
    EXPECT_EQ(std::string(two, 8), std::string("bbbb") + std::string(4, '\0'));
}

TEST_F(RecordFileTest, DamagedSizeRaisesAndLeavesTheObjectClosedAndUnlisted) {
    TListBox open(nullptr), trace(nullptr);
    ztlib::ZetBestandsLijst(&open, &trace);
    WriteFile(Data("bad.dat"), std::string(10, 'x'));
    RecordFileImpl f;
    try {
        f.Open(4, "bad.dat", false, true);
        FAIL() << "no exception";
    } catch (const ztlib::EMRFileCorrupt& e) {
        EXPECT_NE(std::string(e.Message.c_str()).find("Bestand C:\\zelto\\Admin001\\bad.dat is beschadigd."),
                  std::string::npos)
            << e.Message.c_str();
    }
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(open.Items()->GetCount(), 0);
    ztlib::ZetBestandsLijst(nullptr, nullptr);
}

TEST_F(RecordFileTest, ListShowsOpenFilesAndTraceLinesEachOpeningAndClosing) {
    TListBox open(nullptr), trace(nullptr);
    WriteFile(Data("a.dat"), "");
    RecordFileImpl a(1, "a.dat", false, false);
    ztlib::ZetBestandsLijst(&open, &trace);
    ASSERT_EQ(open.Items()->GetCount(), 1);
    EXPECT_EQ(open.Items()->Get(0), "C:\\zelto\\Admin001\\a.dat");
    {
        RecordFileImpl b(1, "b.dat", false, false);
        EXPECT_EQ(open.Items()->GetCount(), 1);  // missing: not open, not listed
        b.Put(1, "x");
        EXPECT_EQ(open.Items()->GetCount(), 2);
        EXPECT_EQ(open.Items()->Get(1), "C:\\zelto\\Admin001\\b.dat");
    }
    EXPECT_EQ(open.Items()->GetCount(), 1);
    ASSERT_EQ(trace.Items()->GetCount(), 2);
    EXPECT_EQ(trace.Items()->Get(0), "OPEN  C:\\zelto\\Admin001\\b.dat");
    EXPECT_EQ(trace.Items()->Get(1), "CLOSE C:\\zelto\\Admin001\\b.dat");
    ztlib::FlushAllFiles();
    ztlib::ZetBestandsLijst(nullptr, nullptr);
}

TEST_F(RecordFileTest, FullPathsStayAsGiven) {
    std::filesystem::create_directories(dir_ / "elders");
    RecordFileImpl f(2, "C:\\elders\\deel\\x.dat", false, true);
    f.Put(1, "hi");
    EXPECT_EQ(ReadFile(dir_ / "elders/deel/x.dat"), "hi");
    EXPECT_EQ(f.GetFullPath(), "C:\\elders\\deel\\x.dat");

    std::filesystem::create_directories(dir_ / "share");
    sys::SetUncMount("\\\\server\\data", dir_ / "share");
    RecordFileImpl unc(2, "\\\\server\\data\\map\\y.dat", false, true);
    unc.Put(2, "yo");
    EXPECT_EQ(ReadFile(dir_ / "share/map/y.dat"), std::string(2, '\0') + "yo");
    unc.Close();
    sys::SetUncMount("\\\\server\\data", "");
}

TEST_F(RecordFileTest, FolderInPlaceOfTheFileIsRetriedThenCancelled) {
    std::filesystem::create_directories(Data("bezet.dat"));
    TestDriver drv;  // manual clock: the waits between attempts advance it
    drv.expectMessage("Openen van bestand mislukt", IDRETRY);
    drv.expectMessage("Openen van bestand mislukt", IDCANCEL);
    const uint64_t start = GetTickCount64();
    RecordFileImpl f;
    try {
        f.Open(4, "bezet.dat", false, true);
        FAIL() << "no exception";
    } catch (const ztlib::EMRFileOpen& e) {
        EXPECT_EQ(std::string(e.Message.c_str())
                      .rfind("Openen van bestand mislukt: C:\\zelto\\Admin001\\bezet.dat\n", 0),
                  0u)
            << e.Message.c_str();
        EXPECT_NE(std::string(e.Message.c_str()).find("\nBestand openen"), std::string::npos);
    }
    // Two rounds of 5 attempts with 4 waits of 100 ms each.
    EXPECT_EQ(GetTickCount64() - start, 800u);
    ASSERT_EQ(drv.messages().size(), 2u);
    EXPECT_EQ(drv.messages()[0].caption, "Bestand openen");
    EXPECT_EQ(drv.messages()[0].flags & MB_TYPEMASK, MB_RETRYCANCEL);
    EXPECT_FALSE(f.IsOpen());
}

TEST_F(RecordFileTest, CreationThatKeepsFailingIsOfferedThenCancelled) {
    RecordFileImpl f(4, "nieuw.dat", false, true);
    ASSERT_EQ(f.GetState(), RecordFileImpl::STATE_MISSING);
    std::filesystem::create_directories(Data("nieuw.dat"));
    TestDriver drv;
    drv.expectMessage("Maken van bestand mislukt", IDCANCEL);
    const uint64_t start = GetTickCount64();
    try {
        f.Put(1, "abcd");
        FAIL() << "no exception";
    } catch (const ztlib::EMRFileOpen& e) {
        EXPECT_EQ(std::string(e.Message.c_str())
                      .rfind("Maken van bestand mislukt: C:\\zelto\\Admin001\\nieuw.dat\n", 0),
                  0u)
            << e.Message.c_str();
        EXPECT_NE(std::string(e.Message.c_str()).find("\nBestand maken"), std::string::npos);
    }
    EXPECT_EQ(GetTickCount64() - start, 400u);
    ASSERT_EQ(drv.messages().size(), 1u);
    EXPECT_EQ(drv.messages()[0].caption, "Bestand maken");
}

TEST_F(RecordFileTest, RefusesWhatWouldFailSilently) {
    EXPECT_THROW(RecordFileImpl(0, "nul.dat", false, true), ztlib::EMLogic);

    WriteFile(Data("ro.dat"), "abcd");
    RecordFileImpl ro(4, "ro.dat", true, true);
    try {
        ro.Put(1, "wxyz");
        FAIL() << "no exception";
    } catch (const ztlib::EMLogic& e) {
        EXPECT_EQ(std::string(e.Message.c_str())
                      .rfind("Voorwaarde niet voldaan: !m_ReadOnly msg: file: ro.dat\n", 0),
                  0u)
            << e.Message.c_str();
    }
    EXPECT_THROW(ro.Clear(), ztlib::EMLogic);
    EXPECT_THROW(ro.Truncate(1), ztlib::EMLogic);
    EXPECT_EQ(ReadFile(Data("ro.dat")), "abcd");

    RecordFileImpl rw(4, "ro.dat", false, true);
    rw.Close();
    EXPECT_THROW(rw.Clear(), ztlib::EMLogic);
    EXPECT_THROW(rw.Truncate(1), ztlib::EMLogic);
    EXPECT_THROW(rw.GetAantal(), ztlib::EMLogic);
    char buf[4];
    EXPECT_THROW(rw.Get(1, buf), ztlib::EMLogic);
    EXPECT_EQ(ReadFile(Data("ro.dat")), "abcd");

    RecordFileImpl open(4, "ro.dat", false, true);
    EXPECT_THROW(open.Get(0, buf), ztlib::EMLogic);
    EXPECT_THROW(open.Get(1, 0, buf), ztlib::EMLogic);
    EXPECT_THROW(open.Get(1, nullptr), ztlib::EMLogic);
}

TEST_F(RecordFileTest, FailedExtensionLeavesTheOldLength) {
    WriteFile(Data("groei.dat"), std::string(8, 'a'));
    pid_t child = fork();
    if (child == 0) {
        // In the child only: a file size limit makes the zero fill fail.
        signal(SIGXFSZ, SIG_IGN);
        rlimit lim{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &lim);
        int code = 1;
        try {
            RecordFileImpl f(4, "groei.dat", false, true);
            f.Put(1000, "zzzz");  // needs about 4000 bytes
        } catch (const ztlib::EMRuntime& e) {
            code =
                std::string(e.Message.c_str()).rfind("Fout tijdens het schrijven van het bestand\n", 0) == 0
                    ? 0
                    : 2;
        } catch (...) {
            code = 3;
        }
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFile(Data("groei.dat")), std::string(8, 'a'));
}

}  // namespace
