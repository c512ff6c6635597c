#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Zelto/EZelto.h"
#include "Zelto/formats/NestedFile.h"
#include "rtl/Classes.h"
#include "system/Paths.h"
#include "testsupport/TempDir.h"

namespace {

using ztlib::NestedFile;

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class NestedFileIo : public ::testing::Test {
protected:
    void SetUp() override { sys::SetDriveRoot('D', dir_.Path()); }
    void TearDown() override { sys::SetDriveRoot('D', ""); }
    zttest::TempDir dir_;
};

TEST_F(NestedFileIo, SaveCreatesFoldersAndReadsBack) {
    NestedFile nf;
    auto* top = new NestedFile::Group("Layout");
    top->AddValue(new NestedFile::DoubleValue("breedte", 12.5));
    top->AddGroup(new NestedFile::Group("Regel"));
    nf.SetTop(top);
    nf.Opslaan("D:\\Win_pl\\Sub\\layout.lay");
    EXPECT_EQ(Contents(dir_ / "Win_pl/Sub/layout.lay"),
              "Layout {\r\n    breedte = 12.5;\r\n    Regel {\r\n    }\r\n}\r\n");

    NestedFile back;
    back.Inlezen("D:\\WIN_PL\\sub\\LAYOUT.LAY");  // names resolve without regard to case
    ASSERT_NE(back.GetTop(), nullptr);
    double d = 0;
    EXPECT_TRUE(back.GetTop()->GetDoubleValue("breedte", d));
    EXPECT_EQ(d, 12.5);

    // Saving again replaces the whole file and leaves no temporary file.
    top->DelValue("breedte");
    nf.Opslaan("D:\\Win_pl\\Sub\\layout.lay");
    EXPECT_EQ(Contents(dir_ / "Win_pl/Sub/layout.lay"), "Layout {\r\n    Regel {\r\n    }\r\n}\r\n");
    const std::string longName(250, 'n');
    nf.Opslaan(AnsiString("D:\\Win_pl\\Sub\\") + AnsiString(longName));
    EXPECT_EQ(Contents(dir_ / ("Win_pl/Sub/" + longName)), "Layout {\r\n    Regel {\r\n    }\r\n}\r\n");
    std::filesystem::remove(dir_ / ("Win_pl/Sub/" + longName));
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir_ / "Win_pl/Sub")) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(NestedFileIo, MissingFileLeavesTheTree) {
    NestedFile nf;
    nf.SetTop(new NestedFile::Group("Blijft"));
    nf.Inlezen("D:\\bestaat\\niet.lay");
    ASSERT_NE(nf.GetTop(), nullptr);
    EXPECT_EQ(nf.GetTop()->GetName().str(), "Blijft");
}

TEST_F(NestedFileIo, AFileThatExistsButCannotBeReadRaisesAndLeavesTheTree) {
    std::filesystem::create_directories(dir_ / "map.lay");  // there, but no file to read
    NestedFile nf;
    nf.SetTop(new NestedFile::Group("Blijft"));
    try {
        nf.Inlezen("D:\\map.lay");
        ADD_FAILURE() << "a folder read as a nested file";
    } catch (const ztlib::EMRuntime& e) {
        EXPECT_NE(std::string(e.Message.c_str()).find("map.lay"), std::string::npos) << e.Message.c_str();
    }
    ASSERT_NE(nf.GetTop(), nullptr);
    EXPECT_EQ(nf.GetTop()->GetName().str(), "Blijft");

    // A folder missing on the way is as absent as a missing file.
    nf.Inlezen("D:\\bestaat\\niet\\ook.lay");
    EXPECT_EQ(nf.GetTop()->GetName().str(), "Blijft");
}

TEST_F(NestedFileIo, FailedSaveRaisesAndKeepsWhatWasThere) {
    std::filesystem::create_directories(dir_ / "bezet/users.dat");
    std::ofstream(dir_ / "bezet/users.dat/keep") << "x";
    NestedFile nf;
    nf.SetTop(new NestedFile::Group("Users"));
    EXPECT_THROW(nf.Opslaan("D:\\bezet\\users.dat"), ztlib::EMRuntime);
    EXPECT_EQ(Contents(dir_ / "bezet/users.dat/keep"), "x");
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir_ / "bezet")) (void)e, ++entries;
    EXPECT_EQ(entries, 1);  // no temporary file left behind
}

TEST_F(NestedFileIo, ReadErrorStillClosesAndKeepsThePartRead) {
    std::ofstream(dir_ / "kapot.lay", std::ios::binary) << "T { a = 1; ";
    NestedFile nf;
    EXPECT_THROW(nf.Inlezen("D:\\kapot.lay"), Exception);
    ASSERT_NE(nf.GetTop(), nullptr);
    EXPECT_NE(nf.GetTop()->GetValue("a"), nullptr);
}

TEST_F(NestedFileIo, NamesIntoAStringList) {
    std::istringstream in("T { b = 1; a = 2; K2 { } K1 { } }");
    NestedFile nf;
    nf.Inlezen(in);
    TStringList list;
    list.Add("eerder");
    nf.GetTop()->GetValues(&list);
    nf.GetTop()->GetGroups(&list);
    ASSERT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list.Get(0).str(), "eerder");
    EXPECT_EQ(list.Get(1).str(), "b");
    EXPECT_EQ(list.Get(2).str(), "a");
    EXPECT_EQ(list.Get(3).str(), "K2");
    EXPECT_EQ(list.Get(4).str(), "K1");
}

}  // namespace
