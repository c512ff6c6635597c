#include "system/Paths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "system/Files.h"
#include "testsupport/TempDir.h"

namespace {

void Touch(const std::string& path, const std::string& text = "x") {
    std::ofstream(path) << text;
}

// Points drive C: into a temporary folder for one test.
struct DriveC {
    zttest::TempDir dir;
    DriveC() { sys::SetDriveRoot('C', dir.Path()); }
    ~DriveC() { sys::SetDriveRoot('C', ""); }
};

TEST(Wildcard, WindowsRules) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "abc", true},
        {"*.*", "abc.def", true},
        {"*", ".hidden", true},
        {"*.dbs", "BEST.DBS", true},
        {"*.DBS", "best.dbs", true},
        {"*.dbs", "best.dbsx", false},
        {"*.dbs", "best.db", false},
        {"best.*", "best", true},
        {"best.*", "best.dbs", true},
        {"best.*", "bestx", false},
        {"*.", "readme", true},
        {"*.", "readme.txt", false},
        {"*.txt", "a.b.txt", true},
        {"bs??.dbs", "bs24.dbs", true},
        {"bs??.dbs", "bs2.dbs", true},  // a "?" before the dot may match nothing
        {"bs??.dbs", "bs.dbs", true},
        {"bs??.dbs", "bs245.dbs", false},
        {"bs?4.dbs", "bs4.dbs", false},  // only at the end of a name part
        {"file?", "file", true},
        {"file?", "file1", true},
        {"file?", "file12", false},
        {"a?c", "a.c", true},  // a "?" inside a name matches the dot too
        {"log.txt_*.txt", "log.txt_2017-07-28_13-18-09.txt", true},
        {"log.txt_*.txt", "log.txt", false},
        {"\xe9t\xe9.*", "\xc9T\xc9.ini", true},  // é/É in Windows-1252
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sys::WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
    }
}

TEST(PathMapping, ResolvesDriveAndComponentsCaseInsensitively) {
    DriveC c;
    mkdir((c.dir / "data").c_str(), 0777);
    mkdir((c.dir / "data/admin001").c_str(), 0777);
    Touch(c.dir / "data/admin001/best.dbs");
    EXPECT_EQ(sys::NativePath("C:\\Data\\ADMIN001\\Best.dbs"), c.dir / "data/admin001/best.dbs");
    EXPECT_EQ(sys::NativePath("c:/DATA/admin001/BEST.DBS"), c.dir / "data/admin001/best.dbs");
    EXPECT_TRUE(FileExists("C:\\Data\\ADMIN001\\Best.dbs"));
    // Missing components keep their spelling, after the existing ones resolved.
    EXPECT_EQ(sys::NativePath("C:\\Data\\ADMIN001\\Nieuw\\X.dat"), c.dir / "data/admin001/Nieuw/X.dat");
    // Relative parts stay relative to the folder reached so far.
    EXPECT_EQ(sys::NativePath("C:\\Data\\Admin001\\..\\ADMIN001\\best.dbs"),
              c.dir / "data/admin001/../admin001/best.dbs");
    EXPECT_TRUE(FileExists("C:\\Data\\Admin001\\..\\ADMIN001\\best.dbs"));
}

TEST(PathMapping, ExactNameWinsOverOtherCase) {
    DriveC c;
    Touch(c.dir / "Kas.ini", "upper");
    Touch(c.dir / "kas.ini", "lower");
    EXPECT_EQ(sys::NativePath("C:\\kas.ini"), c.dir / "kas.ini");
    EXPECT_EQ(sys::NativePath("C:\\Kas.ini"), c.dir / "Kas.ini");
}

// A folder's listing is kept for names in another case while the folder
// keeps its stamp; each change of the folder's entries between two lookups,
// by this process or another, must show in the second. The folder settles
// before the first lookup, so the kept listing is trusted.
TEST(PathMapping, ALookupInAnotherCaseSeesEveryChangeOfTheFolder) {
    DriveC c;
    const std::string admin = c.dir / "data/admin001";
    std::filesystem::create_directories(admin);
    Touch(admin + "/Kassa.ini");
    auto inChild = [](std::function<void()> change) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            change();
            _exit(0);
        }
        ASSERT_EQ(waitpid(pid, nullptr, 0), pid);
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* lookup;
        const char* found;  // the entry, relative to the folder
    } steps[] = {
        {"first lookup", [] {}, "KASSA.INI", "Kassa.ini"},
        {"renamed to another case by another process",
         [&] { inChild([&] { std::filesystem::rename(admin + "/Kassa.ini", admin + "/KASSA.ini"); }); },
         "kassa.ini", "KASSA.ini"},
        {"renamed back by this process",
         [&] { std::filesystem::rename(admin + "/KASSA.ini", admin + "/kassa.INI"); }, "Kassa.Ini",
         "kassa.INI"},
        {"deleted", [&] { std::filesystem::remove(admin + "/kassa.INI"); }, "Kassa.ini", "Kassa.ini"},
        {"made in another case by another process", [&] { inChild([&] { Touch(admin + "/KASSA.INI"); }); },
         "kassa.ini", "KASSA.INI"},
    };
    for (const Step& step : steps) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        step.change();
        // The folder spelled exactly, and in another case.
        for (const char* folder : {"C:\\data\\admin001\\", "C:\\Data\\ADMIN001\\"}) {
            const std::string path = folder + std::string(step.lookup);
            for (int twice = 0; twice < 2; ++twice)
                EXPECT_EQ(sys::NativePath(path.c_str()), admin + "/" + step.found)
                    << step.what << ": " << path;
        }
    }
    // A missing folder and a missing file in a missing folder keep their spelling.
    EXPECT_EQ(sys::NativePath("C:\\Data\\Nieuw\\Kassa.ini"), c.dir / "data/Nieuw/Kassa.ini");
    EXPECT_EQ(sys::NativePath("C:\\Data\\Admin001\\Nieuw\\"), admin + "/Nieuw/");
}

TEST(PathMapping, UncSharesNeedAMount) {
    zttest::TempDir share;
    Touch(share / "Tarief.txt");
    EXPECT_EQ(sys::NativePath("\\\\server\\data\\tarief.txt"), "");
    EXPECT_EQ(GetLastError(), ERROR_BAD_NETPATH);
    sys::SetUncMount("\\\\SERVER\\Data", share.Path());
    EXPECT_EQ(sys::NativePath("\\\\server\\data\\tarief.txt"), share / "Tarief.txt");
    EXPECT_EQ(sys::NativePath("\\\\server\\database\\x"), "");  // a prefix of a name is not the share
    sys::SetUncMount("\\\\SERVER\\Data", "");
}

TEST(PathMapping, SpecialFoldersCanBePointedIntoATest) {
    zttest::TempDir t;
    sys::SetFolderPath(sys::Folder::CommonAppData, t / "common/");
    EXPECT_EQ(sys::FolderPath(sys::Folder::CommonAppData), t / "common");
    char buf[MAX_PATH];
    EXPECT_EQ(SHGetFolderPath(nullptr, CSIDL_COMMON_APPDATA, nullptr, 0, buf), E_FAIL);  // not there yet
    EXPECT_EQ(SHGetFolderPath(nullptr, CSIDL_COMMON_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, buf), S_OK);
    EXPECT_EQ(std::string(buf), t / "common");
    EXPECT_TRUE(DirectoryExists(AnsiString(buf)));
    sys::SetFolderPath(sys::Folder::CommonAppData, "");
    EXPECT_NE(sys::FolderPath(sys::Folder::CommonAppData), t / "common");

    sys::SetFolderPath(sys::Folder::Temp, t.Path());
    char tmp[MAX_PATH];
    DWORD n = GetTempPath(MAX_PATH, tmp);
    EXPECT_EQ(std::string(tmp, n), t.Path() + "/");
    EXPECT_EQ(GetTempPath(2, tmp), n + 1);
    sys::SetFolderPath(sys::Folder::Temp, "");
}

// Sets or clears environment variables for one test and puts them back.
class ScopedEnv {
public:
    void Set(const char* name, const char* value) {
        const char* old = getenv(name);
        m_Saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        for (auto it = m_Saved.rbegin(); it != m_Saved.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_Saved;
};

TEST(PathMapping, TheDataRootIsOrvaneDataElseAFolderItsUserCanShare) {
    ScopedEnv env;
    env.Set("ORVANE_DRIVE_C", nullptr);
    env.Set("XDG_DATA_HOME", nullptr);
    env.Set("HOME", "/home/kassa");
    env.Set("ORVANE_DATA", "/srv/orvane/");
    EXPECT_EQ(sys::DriveRoot('C'), "/srv/orvane/drive_c");
    env.Set("ORVANE_DATA", nullptr);
    // Root's home is closed to the database server's own user, so root's
    // data lies in the machine's state folder.
    EXPECT_EQ(sys::DriveRoot('C'),
              ::geteuid() == 0 ? "/var/lib/orvane/drive_c" : "/home/kassa/.local/share/orvane/drive_c");
}

TEST(FileNames, TakingPathsApart) {
    struct Case {
        const char* path;
        const char* dir;
        const char* file;
        const char* name;
        const char* ext;
    } cases[] = {
        {"C:\\Data\\admin001\\best.dbs", "C:\\Data\\admin001\\", "C:\\Data\\admin001", "best.dbs", ".dbs"},
        {"C:\\best", "C:\\", "C:\\", "best", ""},
        {"C:best.dbs", "C:", "C:", "best.dbs", ".dbs"},
        {"..\\admin002\\", "..\\admin002\\", "..\\admin002", "", ""},
        {"/tmp/x\\log.txt", "/tmp/x\\", "/tmp/x", "log.txt", ".txt"},
        {"dir.v2\\file", "dir.v2\\", "dir.v2", "file", ""},
        {"a.b.c", "", "", "a.b.c", ".c"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.path), c.dir) << c.path;
        EXPECT_EQ(ExtractFileDir(c.path), c.file) << c.path;
        EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
        EXPECT_EQ(ExtractFileExt(c.path), c.ext) << c.path;
    }
    EXPECT_EQ(ChangeFileExt("C:\\dir.v2\\best.dbs", ".idx"), "C:\\dir.v2\\best.idx");
    EXPECT_EQ(ChangeFileExt("C:\\dir.v2\\best", ".idx"), "C:\\dir.v2\\best.idx");
    EXPECT_EQ(ChangeFileExt("best.dbs", ""), "best");
    EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\Data"), "C:\\Data\\");
    EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\Data\\"), "C:\\Data\\");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("C:\\Data\\"), "C:\\Data");
    EXPECT_EQ(ExtractFileDrive("C:\\Data"), "C:");
    EXPECT_EQ(ExtractFileDrive("\\\\server\\share\\dir\\f"), "\\\\server\\share");
}

TEST(FileOps, CreateRenameDelete) {
    DriveC c;
    EXPECT_TRUE(ForceDirectories("C:\\Data\\Admin003\\win_usr\\tty_007"));
    EXPECT_TRUE(DirectoryExists("c:\\data\\ADMIN003\\WIN_USR\\TTY_007\\"));
    EXPECT_TRUE(ForceDirectories("C:\\DATA\\admin003"));  // exists in another case
    EXPECT_FALSE(FileExists("C:\\Data\\Admin003"));       // a folder is not a file
    Touch(c.dir / "Data/Admin003/a.txt");
    Touch(c.dir / "Data/Admin003/b.txt");
    EXPECT_FALSE(RenameFile("C:\\Data\\Admin003\\A.TXT", "C:\\Data\\Admin003\\b.txt"));  // target exists
    EXPECT_TRUE(RenameFile("C:\\Data\\Admin003\\A.TXT", "C:\\Data\\Admin003\\c.txt"));
    EXPECT_TRUE(FileExists("C:\\Data\\Admin003\\C.TXT"));
    EXPECT_FALSE(FileExists("C:\\Data\\Admin003\\a.txt"));
    EXPECT_TRUE(DeleteFile("C:\\Data\\Admin003\\C.txt"));
    EXPECT_FALSE(DeleteFile("C:\\Data\\Admin003\\C.txt"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(DeleteFile("C:\\Data\\Admin003"));
    EXPECT_FALSE(RemoveDir("C:\\Data\\Admin003"));  // not empty
    EXPECT_TRUE(RemoveDir("C:\\Data\\Admin003\\win_usr\\tty_007"));
}

TEST(FileOps, FindFirstListsMatchesWithAttributesAndTimes) {
    DriveC c;
    mkdir((c.dir / "adm").c_str(), 0777);
    mkdir((c.dir / "adm/sub.dir").c_str(), 0777);
    Touch(c.dir / "adm/BS24.DBS", "12345");
    Touch(c.dir / "adm/bs2025.dbs");
    Touch(c.dir / "adm/other.txt");

    std::set<std::string> files;
    TSearchRec sr;
    for (int r = FindFirst("C:\\ADM\\bs*.dbs", faAnyFile, sr); r == 0; r = FindNext(sr))
        files.insert(sr.Name.str());
    FindClose(sr);
    EXPECT_EQ(files, (std::set<std::string>{"BS24.DBS", "bs2025.dbs"}));

    ASSERT_EQ(FindFirst("C:\\adm\\bs24.dbs", faAnyFile, sr), 0);
    EXPECT_EQ(sr.Size, 5);
    EXPECT_EQ(sr.Attr & faDirectory, 0);
    EXPECT_NE(sr.Time, 0);
    EXPECT_NEAR(static_cast<double>(FileDateToDateTime(sr.Time)), static_cast<double>(Now()), 1.0 / 24);
    EXPECT_NEAR(static_cast<double>(FileTimeToDateTimeUtc(sr.FindData.ftLastWriteTime)),
                static_cast<double>(Now()), 3.0 / 24);
    FindClose(sr);

    // Without faDirectory folders (and "." and "..") are left out.
    std::set<std::string> all, plain;
    for (int r = FindFirst("C:\\adm\\*.*", faAnyFile, sr); r == 0; r = FindNext(sr))
        all.insert(sr.Name.str());
    FindClose(sr);
    for (int r = FindFirst("C:\\adm\\*.*", 0, sr); r == 0; r = FindNext(sr)) plain.insert(sr.Name.str());
    FindClose(sr);
    EXPECT_EQ(all, (std::set<std::string>{".", "..", "sub.dir", "BS24.DBS", "bs2025.dbs", "other.txt"}));
    EXPECT_EQ(plain, (std::set<std::string>{"BS24.DBS", "bs2025.dbs", "other.txt"}));

    EXPECT_EQ(FindFirst("C:\\adm\\*.xyz", faAnyFile, sr), static_cast<int>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FindFirst("C:\\nothere\\*.*", faAnyFile, sr), static_cast<int>(ERROR_PATH_NOT_FOUND));
}

TEST(FileOps, FileDatesRoundTrip) {
    TDateTime t = EncodeDateTime(2017, 7, 28, 13, 18, 9, 0);
    int32_t fd = DateTimeToFileDate(t);
    // Two-second steps: 09 becomes 08.
    EXPECT_DOUBLE_EQ(static_cast<double>(FileDateToDateTime(fd)),
                     static_cast<double>(EncodeDateTime(2017, 7, 28, 13, 18, 8, 0)));
    EXPECT_EQ(FileAge("C:\\does\\not\\exist"), -1);
}

TEST(FileOps, DiskFreeReadsTheVolume) {
    DriveC c;
    EXPECT_GT(DiskFree(3), 0);
    EXPECT_GE(DiskSize(3), DiskFree(3));
    ULARGE_INTEGER freeToCaller{}, total{}, totalFree{};
    ASSERT_TRUE(GetDiskFreeSpaceEx("C:\\", &freeToCaller, &total, &totalFree));
    EXPECT_GT(total.QuadPart, 0u);
    EXPECT_LE(freeToCaller.QuadPart, totalFree.QuadPart);
    EXPECT_EQ(DiskFree(27), -1);
}

}  // namespace

namespace {

TEST(PathMapping, WindowsNamesMeetUtf8NamesOnDisk) {
    DriveC c;
    Touch(c.dir / "Caf\xc3\xa9.ini");            // "Café.ini" as a Linux program writes it
    EXPECT_TRUE(FileExists("C:\\caf\xe9.ini"));  // the program's Windows-1252 name
    EXPECT_TRUE(FileExists("C:\\CAF\xc9.INI"));
    TSearchRec sr;
    ASSERT_EQ(FindFirst("C:\\*.ini", faAnyFile, sr), 0);
    EXPECT_EQ(sr.Name, "Caf\xe9.ini");
    FindClose(sr);
    // A new name is created in UTF-8; a name with Windows bytes on disk is still found.
    ForceDirectories("C:\\Bestellingen \x80");
    EXPECT_TRUE(DirectoryExists(AnsiString(c.dir / "Bestellingen \xe2\x82\xac")));
    Touch(c.dir / "oud\xe9.txt");
    EXPECT_TRUE(FileExists("C:\\OUD\xc9.TXT"));
}

}  // namespace

namespace {

TEST(FileOps, ForceDirectoriesMakesTheDriveFolderToo) {
    zttest::TempDir t;
    sys::SetDriveRoot('D', t / "nog/niet/daar");
    EXPECT_TRUE(ForceDirectories("D:\\Orvane\\Data\\"));
    EXPECT_TRUE(DirectoryExists(AnsiString(t / "nog/niet/daar/Orvane/Data")));
    EXPECT_FALSE(ForceDirectories(""));
    { std::ofstream(t / "bestand") << "x"; }
    sys::SetDriveRoot('D', t.Path());
    EXPECT_FALSE(ForceDirectories("D:\\bestand\\sub"));  // a file stands in the way
    sys::SetDriveRoot('D', "");
}

}  // namespace

namespace {

TEST(PathMapping, SerialPortDevicesMapToTheirDevice) {
    EXPECT_EQ(sys::NativePath("\\\\.\\COM1"), "/dev/ttyS0");
    sys::SetComPortDevice(3, "/dev/pts/7");
    EXPECT_EQ(sys::NativePath("\\\\.\\com3"), "/dev/pts/7");
    sys::SetComPortDevice(3, "");
    EXPECT_EQ(sys::NativePath("\\\\.\\COM3"), "/dev/ttyS2");
    EXPECT_EQ(sys::NativePath("\\\\.\\LPT1"), "");
    EXPECT_EQ(sys::NativePath("\\\\.\\COM0"), "");
}

}  // namespace

namespace {

TEST(PathMapping, DriveRelativeAndRepeatedSeparators) {
    DriveC c;
    Touch(c.dir / "best.dbs");
    EXPECT_EQ(sys::NativePath("C:best.dbs"), c.dir / "best.dbs");
    EXPECT_EQ(sys::NativePath("C:\\\\BEST.dbs"), c.dir / "best.dbs");
    EXPECT_EQ(sys::NativePath("C:\\\\best.dbs"), c.dir / "best.dbs");
    EXPECT_EQ(sys::NativePath("C:\\"), c.dir.Path() + "/");
}

}  // namespace
