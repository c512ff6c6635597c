#include "Zelto/files/TempBestanden.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "admin_fixture.h"

namespace {

using namespace zadmintest;
namespace fs = std::filesystem;

void ShiftMTime(const std::string& native, int seconds) {
    struct stat st;
    ASSERT_EQ(stat(native.c_str(), &st), 0);
    timespec times[2] = {st.st_atim, st.st_mtim};
    times[0].tv_sec += seconds;
    times[1].tv_sec += seconds;
    ASSERT_EQ(utimensat(AT_FDCWD, native.c_str(), times, 0), 0);
}

class TempBestandenTest : public AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        sys::SetFolderPath(sys::Folder::Temp, temp_.Path());
    }
    void TearDown() override {
        sys::SetFolderPath(sys::Folder::Temp, "");
        AdminTest::TearDown();
    }
    zttest::TempDir temp_;
};

TEST_F(TempBestandenTest, TemporaryNamesAreNewEmptyFilesWithThePrefix) {
    std::string a = ztlib::TempBestandsNaam().str();
    std::string b = ztlib::TempBestandsNaam().str();
    EXPECT_NE(a, b);
    for (const auto& name : {a, b}) {
        fs::path p(name);
        EXPECT_EQ(p.parent_path(), fs::path(temp_.Path()));
        EXPECT_EQ(p.filename().string().rfind("ztw", 0), 0u) << name;
        EXPECT_EQ(p.extension(), ".tmp");
        EXPECT_TRUE(fs::is_regular_file(p));
        EXPECT_EQ(fs::file_size(p), 0u);
    }
}

TEST_F(TempBestandenTest, ProgramFolderAndEmployeeOption) {
    std::string self = fs::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(ztlib::GetExePad().str(), fs::path(self).parent_path().string());
    EXPECT_FALSE(ztlib::CheckMedewerkerOptie());
    WriteFile(Data("medew.dbs"), "");
    EXPECT_TRUE(ztlib::CheckMedewerkerOptie());
}

TEST_F(TempBestandenTest, CacheNoticesNewerWritesMissingFilesAndAnotherAdministration) {
    WriteFile(Data("tabel.dat"), "x");
    WriteFile(Basis("gedeeld.dat"), "x");
    ztlib::CacheUtil cache;
    cache.VoegToe("tabel.dat");
    cache.AddBestand("C:\\zelto\\gedeeld.dat");
    EXPECT_FALSE(cache.IsGewijzigd());

    ShiftMTime(Data("tabel.dat"), 10);
    EXPECT_TRUE(cache.IsGewijzigd());
    EXPECT_FALSE(cache.IsGewijzigd());
    ShiftMTime(Basis("gedeeld.dat"), -3600);  // back in time: no change
    EXPECT_FALSE(cache.IsGewijzigd());

    fs::create_directories(Basis("Admin002"));
    ztlib::Administratie::Object()->SetAdmin("C:\\zelto", 2);
    EXPECT_TRUE(cache.IsGewijzigd());
    EXPECT_FALSE(cache.IsGewijzigd());

    fs::remove(Basis("gedeeld.dat"));
    EXPECT_TRUE(cache.IsGewijzigd());
    EXPECT_TRUE(cache.IsGewijzigd());
}

}  // namespace
