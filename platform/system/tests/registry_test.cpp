#include "system/Registry.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/FileSizeLimit.h"
#include "testsupport/ScopedRegistry.h"
#include "testsupport/TempDir.h"

namespace {

struct Stores {
    zttest::TempDir dir;
    zttest::ScopedRegistry registry{dir.Path()};
};

HKEY Create(HKEY root, const char* path, REGSAM access = KEY_ALL_ACCESS) {
    HKEY k = nullptr;
    EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    return k;
}

void SetString(HKEY k, const char* name, const std::string& v) {
    ASSERT_EQ(RegSetValueEx(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                            static_cast<DWORD>(v.size() + 1)),
              ERROR_SUCCESS);
}

void SetDword(HKEY k, const char* name, DWORD v) {
    ASSERT_EQ(RegSetValueEx(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4), ERROR_SUCCESS);
}

std::string GetString(HKEY k, const char* name) {
    char buf[4096];
    DWORD size = sizeof buf, type = 0;
    if (RegQueryValueEx(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) != ERROR_SUCCESS)
        return "<none>";
    EXPECT_EQ(type, REG_SZ);
    return std::string(buf, strnlen(buf, size));
}

TEST(Registry, TypedValuesRoundTripThroughTheStore) {
    Stores s;
    HKEY k = Create(HKEY_LOCAL_MACHINE, "Software\\Zelto\\Orvane\\1.0");
    SetString(k, "InstallPath", "C:\\Program Files\\Orvane");
    SetDword(k, "Level", 3);
    const BYTE blob[8] = {0, 1, 2, 0x25, 0x22, 0x0A, 0xFF, 0x5D};
    ASSERT_EQ(RegSetValueEx(k, "Datum", 0, REG_BINARY, blob, 8), ERROR_SUCCESS);
    RegCloseKey(k);

    // A fresh process sees the same through the file: drop the cache by re-pointing.
    sys::SetRegistryFolder(HKEY_LOCAL_MACHINE, s.dir / "machine");
    HKEY r = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\zelto\\ORVANE\\1.0", 0, KEY_READ, &r),
              ERROR_SUCCESS);
    EXPECT_EQ(GetString(r, "installpath"), "C:\\Program Files\\Orvane");
    DWORD level = 0, size = 4, type = 0;
    ASSERT_EQ(RegQueryValueEx(r, "LEVEL", nullptr, &type, reinterpret_cast<BYTE*>(&level), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(level, 3u);
    BYTE back[8] = {};
    size = 8;
    ASSERT_EQ(RegQueryValueEx(r, "Datum", nullptr, &type, back, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(std::memcmp(back, blob, 8), 0);
    // The names keep the spelling they were written with.
    char name[256];
    DWORD len = sizeof name;
    ASSERT_EQ(RegEnumValue(r, 0, name, &len, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::string(name, len), "InstallPath");
    RegCloseKey(r);
}

TEST(Registry, LongStringNeedsASecondRead) {
    Stores s;
    HKEY k = Create(HKEY_CURRENT_USER, "Software\\Zelto\\Orvane\\1.0\\Layout");
    std::string big(700, 'k');
    SetString(k, "Kolommen", big);
    char small[256];
    DWORD size = sizeof small;
    EXPECT_EQ(RegQueryValueEx(k, "Kolommen", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size),
              static_cast<LONG>(ERROR_MORE_DATA));
    EXPECT_EQ(size, 701u);
    std::vector<char> buf(size);
    ASSERT_EQ(RegQueryValueEx(k, "Kolommen", nullptr, nullptr, reinterpret_cast<BYTE*>(buf.data()), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::string(buf.data()), big);
    RegCloseKey(k);
}

TEST(Registry, OpeningDoesNotCreateAndWrongTypeIsRefused) {
    Stores s;
    HKEY k = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Zelto\\Ander\\1.0", 0, KEY_QUERY_VALUE, &k),
              static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(k, nullptr);
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software", 0, KEY_QUERY_VALUE, &k),
              static_cast<LONG>(ERROR_FILE_NOT_FOUND));

    HKEY w = Create(HKEY_LOCAL_MACHINE, "Software\\Zelto\\Orvane\\1.0\\Log");
    SetDword(w, "Level", 2);
    SetString(w, "Naam", "log");
    char text[32];
    DWORD size = sizeof text;
    EXPECT_EQ(RegGetValue(HKEY_LOCAL_MACHINE, "Software\\Zelto\\Orvane\\1.0\\Log", "Level", RRF_RT_REG_SZ,
                          nullptr, text, &size),
              static_cast<LONG>(ERROR_UNSUPPORTED_TYPE));
    DWORD level = 0;
    size = 4;
    EXPECT_EQ(RegGetValue(HKEY_LOCAL_MACHINE, "Software\\Zelto\\Orvane\\1.0\\Log", "Level", RRF_RT_REG_DWORD,
                          nullptr, &level, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(level, 2u);

    // A key opened for reading refuses writes.
    HKEY ro = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Zelto\\Orvane\\1.0\\Log", 0, KEY_QUERY_VALUE, &ro),
              ERROR_SUCCESS);
    DWORD v = 5;
    EXPECT_EQ(RegSetValueEx(ro, "Level", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4),
              static_cast<LONG>(ERROR_ACCESS_DENIED));
    RegCloseKey(ro);
    RegCloseKey(w);
    // The user root is a separate store.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Zelto", 0, KEY_READ, &k),
              static_cast<LONG>(ERROR_FILE_NOT_FOUND));
}

TEST(Registry, ListingAndDeleting) {
    Stores s;
    HKEY k = Create(HKEY_LOCAL_MACHINE, "Software\\Zelto\\Devices");
    RegCloseKey(Create(k, "Printer"));
    RegCloseKey(Create(k, "display"));
    RegCloseKey(Create(k, "Lade\\Sub"));
    DWORD disposition = 0;
    HKEY again = nullptr;
    RegCreateKeyEx(k, "PRINTER", 0, nullptr, 0, KEY_READ, nullptr, &again, &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(again);

    std::vector<std::string> names;
    char name[256];
    for (DWORD i = 0;; ++i) {
        DWORD len = sizeof name;
        LONG rc = RegEnumKeyEx(k, i, name, &len, nullptr, nullptr, nullptr, nullptr);
        if (rc == static_cast<LONG>(ERROR_NO_MORE_ITEMS)) break;
        ASSERT_EQ(rc, ERROR_SUCCESS);
        names.emplace_back(name, len);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"display", "Lade", "Printer"}));

    EXPECT_EQ(RegDeleteKey(k, "Lade"), static_cast<LONG>(ERROR_ACCESS_DENIED));  // has a sub-key
    EXPECT_EQ(RegDeleteKey(k, "lade\\sub"), ERROR_SUCCESS);
    HKEY printer = nullptr;
    ASSERT_EQ(RegOpenKeyEx(k, "Printer", 0, KEY_ALL_ACCESS, &printer), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(k, "printer"), ERROR_SUCCESS);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(printer, "x", nullptr, nullptr, nullptr, &size),
              static_cast<LONG>(ERROR_KEY_DELETED));
    RegCloseKey(printer);

    SetString(k, "a", "1");
    EXPECT_EQ(RegDeleteValue(k, "A"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(k, "A"), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    DWORD len = sizeof name;
    EXPECT_EQ(RegEnumValue(k, 0, name, &len, nullptr, nullptr, nullptr, nullptr),
              static_cast<LONG>(ERROR_NO_MORE_ITEMS));
    RegCloseKey(k);
}

// The store is kept between reads while its file keeps its stamp: another
// process rewriting the file in place with the same size, right after this
// process read it or once it had settled, is seen by the next read.
TEST(Registry, AStoreRewrittenInPlaceByAnotherProcessIsReadAgain) {
    for (bool settled : {true, false}) {
        Stores s;
        const std::string file = s.dir / "machine/registry.txt";
        std::filesystem::create_directories(s.dir / "machine");
        std::ofstream(file, std::ios::binary) << "ORVANE-REGISTRY 1\n[Software]\n\"Nummer\"=1:7\n";
        if (settled) std::this_thread::sleep_for(std::chrono::milliseconds(150));
        HKEY k = nullptr;
        ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &k), ERROR_SUCCESS);
        EXPECT_EQ(GetString(k, "Nummer"), "7");
        EXPECT_EQ(GetString(k, "Nummer"), "7");
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::ofstream(file, std::ios::binary | std::ios::trunc)
                << "ORVANE-REGISTRY 1\n[Software]\n\"Nummer\"=1:8\n";
            _exit(0);
        }
        ASSERT_EQ(waitpid(pid, nullptr, 0), pid);
        EXPECT_EQ(GetString(k, "Nummer"), "8") << (settled ? "settled" : "young");
        RegCloseKey(k);
    }
}

TEST(Registry, TwoProcessesWritingTheSameStoreLoseNothing) {
    Stores s;
    RegCloseKey(Create(HKEY_LOCAL_MACHINE, "Software\\Zelto\\Shared"));
    constexpr int kValues = 40;
    std::vector<pid_t> kids;
    for (int p = 0; p < 2; ++p) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            HKEY k = nullptr;
            if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Zelto\\Shared", 0, KEY_ALL_ACCESS, &k) !=
                ERROR_SUCCESS)
                _exit(2);
            for (int i = 0; i < kValues; ++i) {
                std::string name = "p" + std::to_string(p) + "_" + std::to_string(i);
                DWORD v = static_cast<DWORD>(i);
                if (RegSetValueEx(k, name.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4) !=
                    ERROR_SUCCESS)
                    _exit(3);
            }
            RegCloseKey(k);
            _exit(0);
        }
        kids.push_back(pid);
    }
    for (pid_t pid : kids) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Zelto\\Shared", 0, KEY_READ, &k), ERROR_SUCCESS);
    for (int p = 0; p < 2; ++p) {
        for (int i = 0; i < kValues; ++i) {
            std::string name = "p" + std::to_string(p) + "_" + std::to_string(i);
            DWORD v = 0xFFFF, size = 4;
            EXPECT_EQ(RegQueryValueEx(k, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size),
                      ERROR_SUCCESS)
                << name;
            EXPECT_EQ(v, static_cast<DWORD>(i));
        }
    }
    RegCloseKey(k);
}

}  // namespace

namespace {

TEST(Registry, AFullDiskFailsTheWriteAndKeepsTheStoreAsItWas) {
    Stores s;
    HKEY k = Create(HKEY_CURRENT_USER, "Software\\Zelto");
    SetString(k, "Kas", "1");
    const std::string file = s.dir / "user/registry.txt";
    std::ifstream in(file, std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string big(10000, 'x');
    {
        zttest::FileSizeLimit full(4096);
        EXPECT_EQ(RegSetValueEx(k, "Groot", 0, REG_SZ, reinterpret_cast<const BYTE*>(big.c_str()),
                                static_cast<DWORD>(big.size() + 1)),
                  static_cast<LONG>(ERROR_CANTWRITE));
    }
    EXPECT_EQ(GetString(k, "Groot"), "<none>");  // the cached change that was not stored is gone
    EXPECT_EQ(GetString(k, "Kas"), "1");
    std::ifstream again(file, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), before);
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(s.dir / "user"))
        left.push_back(e.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"registry.txt", "registry.txt.lock"}));
    RegCloseKey(k);
}

// A store file is outside input: a damaged or hostile one with a very deep
// key neither overflows the stack on the next write nor keeps the key.
TEST(Registry, KeysDeeperThanTheLimitAreRefusedAndPassedOver) {
    Stores s;
    std::string deep, limit;
    for (int i = 0; i < 100000; ++i) deep += "a\\";
    for (int i = 0; i < 512; ++i) limit += (i ? "\\k" : "k");
    std::filesystem::create_directories(s.dir / "machine");
    std::ofstream(s.dir / "machine/registry.txt", std::ios::binary)
        << "ORVANE-REGISTRY 1\n[" << deep << "]\n\"Diep\"=1:x\n[" << limit << "]\n\"Vol\"=1:y\n[Software]\n";

    // The next write rewrites the store without the deep key; the deepest
    // allowed key and its value stay.
    HKEY k = Create(HKEY_LOCAL_MACHINE, "Software\\Zelto");
    SetString(k, "Naam", "Piet");
    RegCloseKey(k);
    std::ifstream in(s.dir / "machine/registry.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("Diep"), std::string::npos);
    EXPECT_NE(text.find("\"Vol\"=1:y\n"), std::string::npos) << text.substr(text.size() - 200);
    EXPECT_LT(text.size(), 300000u);  // each level of the deepest key on a line with its full path
    HKEY full = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, limit.c_str(), 0, KEY_READ, &full), ERROR_SUCCESS);
    EXPECT_EQ(GetString(full, "Vol"), "y");
    RegCloseKey(full);

    // Creating one level more is refused and leaves the store alone.
    HKEY refused = nullptr;
    EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, (limit + "\\een").c_str(), 0, nullptr,
                             REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &refused, nullptr),
              static_cast<LONG>(ERROR_BADKEY));
    EXPECT_EQ(refused, nullptr);
}

TEST(TRegistryClass, OpensRelativeAndAbsoluteKeysAndChecksTypes) {
    Stores s;
    TRegistry reg;
    reg.RootKey = HKEY_CURRENT_USER;
    EXPECT_FALSE(reg.OpenKey("\\Software\\Zelto\\Orvane\\1.0\\Export", false));
    ASSERT_TRUE(reg.OpenKey("\\Software\\Zelto\\Orvane\\1.0\\Export", true));
    ASSERT_TRUE(reg.OpenKey("gvOverzicht\\ExportSettings", true));  // relative to the open key
    EXPECT_EQ(reg.CurrentPath(), "Software\\Zelto\\Orvane\\1.0\\Export\\gvOverzicht\\ExportSettings");
    reg.WriteString("pad", "C:\\Export");
    reg.WriteInteger("formaat", 2);
    reg.WriteBool("kop", true);
    reg.WriteFloat("factor", 1.25);
    reg.CloseKey();

    TRegistry ro(KEY_READ);
    ro.RootKey = HKEY_CURRENT_USER;
    ASSERT_TRUE(ro.OpenKeyReadOnly("Software\\ZELTO\\Orvane\\1.0\\Export\\GVOVERZICHT\\exportsettings"));
    EXPECT_EQ(ro.ReadString("PAD"), "C:\\Export");
    EXPECT_EQ(ro.ReadInteger("formaat"), 2);
    EXPECT_TRUE(ro.ReadBool("kop"));
    EXPECT_DOUBLE_EQ(ro.ReadFloat("factor"), 1.25);
    EXPECT_EQ(ro.ReadString("ontbreekt"), "");
    EXPECT_THROW(ro.ReadInteger("pad"), ERegistryException);  // a string is no integer
    EXPECT_THROW(ro.ReadString("formaat"), ERegistryException);
    EXPECT_THROW(ro.ReadInteger("ontbreekt"), ERegistryException);
    EXPECT_THROW(ro.WriteInteger("formaat", 3), ERegistryException);  // opened read-only
    TStringList names;
    ro.GetValueNames(&names);
    EXPECT_EQ(names.Count, 4);
    EXPECT_TRUE(ro.ValueExists("Factor"));
    EXPECT_TRUE(ro.KeyExists("\\Software\\Zelto"));
    EXPECT_FALSE(ro.HasSubKeys());
}

TEST(RegistryHandles, StaleHandlesAreRefused) {
    Stores s;
    HKEY k = Create(HKEY_CURRENT_USER, "Software\\X");
    EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(k), static_cast<LONG>(ERROR_INVALID_HANDLE));
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(k, "a", nullptr, nullptr, nullptr, &size),
              static_cast<LONG>(ERROR_INVALID_HANDLE));
}

}  // namespace
