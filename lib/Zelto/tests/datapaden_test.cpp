#include "Zelto/settings/DataPaden.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "Zelto/EZelto.h"
#include "Zelto/settings/Config.h"
#include "Zelto/settings/ZtRegistry.h"
#include "system/Paths.h"
#include "system/Registry.h"
#include "testsupport/ProductNameGuard.h"
#include "testsupport/ScopedRegistry.h"
#include "testsupport/TempDir.h"

using namespace ztlib;

namespace {

bool IsFolder(const std::string& native) {
    struct stat st;
    return ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

class DataPadenTest : public ::testing::Test {
protected:
    zttest::ProductNameGuard product_;
    void SetUp() override {
        std::filesystem::create_directories(dir_ / "c");
        sys::SetDriveRoot('C', dir_ / "c");
        sys::SetFolderPath(sys::Folder::CommonAppData, dir_ / "shell/common");
        sys::SetFolderPath(sys::Folder::UserAppData, dir_ / "shell/roaming");
        sys::SetFolderPath(sys::Folder::UserLocalAppData, dir_ / "shell/local");
        product_.Set("Orvane");
        g_ProductVersion = "1.0";
    }
    void TearDown() override {
        for (auto f : {sys::Folder::CommonAppData, sys::Folder::UserAppData, sys::Folder::UserLocalAppData})
            sys::SetFolderPath(f, "");
        sys::SetDriveRoot('C', "");
        g_ProductVersion = "0.0";
    }
    // Makes every shell folder unavailable: its place is taken by a file.
    void BreakShellFolders() {
        std::ofstream(dir_ / "blocker") << "x";
        for (auto f : {sys::Folder::CommonAppData, sys::Folder::UserAppData, sys::Folder::UserLocalAppData})
            sys::SetFolderPath(f, dir_ / "blocker/shell");
    }
    void SetInstallPath(const AnsiString& pad) {
        ZtRegistry reg;
        ASSERT_TRUE(reg.OpenMachineKey("", KEY_ALL_ACCESS));
        ASSERT_TRUE(reg.WriteString("InstallPath", pad));
    }
    zttest::TempDir dir_;
    zttest::ScopedRegistry registry_{dir_ / "reg"};
};

}  // namespace

TEST_F(DataPadenTest, ShellFoldersGetTheProductFolderCreatedWithoutAnyRegistryKey) {
    AnsiString common = GetCommonAppDataPath();
    EXPECT_EQ(common, AnsiString(dir_ / "shell/common") + "\\Orvane");
    EXPECT_TRUE(IsFolder(dir_ / "shell/common/Orvane"));

    EXPECT_EQ(GetCommonAppDataPathProduct("ZeltoFB"), AnsiString(dir_ / "shell/common") + "\\ZeltoFB");
    EXPECT_TRUE(IsFolder(dir_ / "shell/common/ZeltoFB"));
    EXPECT_EQ(GetUserAppDataPath(), AnsiString(dir_ / "shell/roaming") + "\\Orvane");
    EXPECT_TRUE(IsFolder(dir_ / "shell/roaming/Orvane"));
    EXPECT_EQ(GetUserLocalAppDataPath(), AnsiString(dir_ / "shell/local") + "\\Orvane");
    EXPECT_TRUE(IsFolder(dir_ / "shell/local/Orvane"));
    // A second call finds what the first made.
    EXPECT_EQ(GetCommonAppDataPath(), common);
}

TEST_F(DataPadenTest, WithoutShellFolderTheInstallationSettingsFolderIsUsed) {
    SetInstallPath("C:\\Programma\\Orvane");
    BreakShellFolders();
    EXPECT_EQ(GetCommonAppDataPath(), "C:\\Programma\\Orvane\\Settings");
    EXPECT_TRUE(IsFolder(dir_ / "c/Programma/Orvane/Settings"));
    EXPECT_EQ(GetCommonAppDataPathProduct("ZeltoFB"), "C:\\Programma\\Orvane\\Settings");
    EXPECT_EQ(GetUserAppDataPath(), "C:\\Programma\\Orvane\\Settings");
    EXPECT_EQ(GetUserLocalAppDataPath(), "C:\\Programma\\Orvane\\Settings");
}

TEST_F(DataPadenTest, AFolderThatCannotBeMadeRaises) {
    SetInstallPath("C:\\inst");
    BreakShellFolders();
    std::filesystem::create_directories(dir_ / "c/inst");
    std::ofstream(dir_ / "c/inst/Settings") << "a file, not a folder";
    EXPECT_THROW(GetCommonAppDataPath(), EMRuntime);
}

TEST_F(DataPadenTest, InitZeltoLibSetsTheProductAndReadsTheDebugFlagOfItsMachineIni) {
    std::filesystem::create_directories(dir_ / "shell/common/Kassa");
    std::ofstream(dir_ / "shell/common/Kassa/mach.ini") << "[debug]\r\nDebugMode=1\r\n";

    InitZeltoLib("Kassa", "3.2");
    EXPECT_EQ(g_ProductName, "Kassa");
    EXPECT_EQ(g_ProductVersion, "3.2");
    EXPECT_EQ(g_CompanyName, "Zelto Software");
    EXPECT_TRUE(GetDebugMode());

    InitZeltoLib("Andere", "3.2");  // no mach.ini there
    EXPECT_FALSE(GetDebugMode());
    EXPECT_TRUE(IsFolder(dir_ / "shell/common/Andere"));
}

TEST(SystemInfoTest, FixedModernVersionRecord) {
    SystemInfo* info = SystemInfo::Create();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(SystemInfo::Create(), info);
    EXPECT_EQ(info->Info().dwOSVersionInfoSize, 148u);
    EXPECT_GE(info->Major(), 6);  // callers test "5 and higher" and "6 and higher"
    EXPECT_EQ(info->Platform(), 2);
    EXPECT_EQ(info->Minor(), 0);
    EXPECT_GT(info->Build(), 0);
    SystemInfo::Destroy();
    EXPECT_EQ(SystemInfo::s_Object, nullptr);
    EXPECT_EQ(SystemInfo::Create()->Major(), 10);
    SystemInfo::Destroy();
}
