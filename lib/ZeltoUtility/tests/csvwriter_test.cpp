#include "ZeltoUtility/CSVWriter.h"

#include <gtest/gtest.h>

#include <fstream>

#include "TestFiles.h"
#include "system/Paths.h"
#include "testsupport/TempDir.h"

using ZeltoUtility::CSVWriter;
using zutiltest::ReadAll;

namespace {

TEST(CSVWriter, QuotesOnlyCellsThatNeedItAndEndsLinesWithCrLf) {
    zttest::TempDir dir;
    const std::string path = dir / "out.csv";
    {
        CSVWriter w(path.c_str(), ';', '\'');
        for (const char* cell : {"a", "b c", "d;e", "f'g", ""}) w.WriteCell(cell);
        w.NextRow();
        EXPECT_EQ(w.GetSize(), 23);  // 21 characters, then CR and LF
    }
    EXPECT_EQ(ReadAll(path), "a;'b c';'d;e';'f''g';\r\n");
}

TEST(CSVWriter, LineBreakInsideACellIsQuotedAndStoredAsCrLf) {
    zttest::TempDir dir;
    const std::string path = dir / "out.csv";
    {
        CSVWriter w(path.c_str(), ',', '"');
        w.WriteCell("regel1\nregel2");
        w.WriteCell("cr\ronly");
        w.WriteCell("plain");
        w.NextRow();
    }
    EXPECT_EQ(ReadAll(path), "\"regel1\r\nregel2\",\"cr\ronly\",plain\r\n");
}

struct FillCase {
    int kols;
    std::vector<const char*> cells;
    const char* line;
};

class CSVWriterFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(CSVWriterFill, ShortRowsAreFilledUpLongRowsKept) {
    const FillCase& c = GetParam();
    zttest::TempDir dir;
    const std::string path = dir / "out.csv";
    {
        CSVWriter w(path.c_str(), ';', '\'');
        w.SetAantalKols(c.kols);
        for (const char* cell : c.cells) w.WriteCell(cell);
        w.NextRow();
    }
    EXPECT_EQ(ReadAll(path), std::string(c.line) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Rows, CSVWriterFill,
                         ::testing::Values(FillCase{4, {"x"}, "x;;;"}, FillCase{4, {}, ";;;"},
                                           FillCase{2, {"a", "b", "c"}, "a;b;c"},
                                           FillCase{3, {"a", "b", "c"}, "a;b;c"}, FillCase{0, {}, ""},
                                           FillCase{1, {}, ""}, FillCase{3, {"", ""}, ";;"}));

TEST(CSVWriter, OpeningAnotherFileClosesTheFirstAndTruncates) {
    zttest::TempDir dir;
    const std::string first = dir / "first.csv";
    const std::string second = dir / "second.csv";
    {
        std::ofstream old(second, std::ios::binary);
        old << "old contents that must go\r\n";
    }
    CSVWriter w(first.c_str(), ';', '"');
    w.WriteCell("one");
    w.NextRow();
    w.Open(second.c_str());
    // The first file is complete on disk as soon as the second is opened.
    EXPECT_EQ(ReadAll(first), "one\r\n");
    w.WriteCell("two");
    w.NextRow();
    EXPECT_EQ(w.GetSize(), 5);
    w.Close();
    EXPECT_EQ(ReadAll(second), "two\r\n");
}

TEST(CSVWriter, WithoutAFileNothingIsWrittenAndTheRowStillEnds) {
    zttest::TempDir dir;
    CSVWriter w("", ';', '"');
    EXPECT_EQ(w.GetSize(), 0);
    w.WriteCell("lost");
    w.NextRow();
    // A row begun before Open does not leak a separator into the file.
    const std::string path = dir / "late.csv";
    w.Open(path.c_str());
    w.WriteCell("first");
    w.NextRow();
    w.Close();
    EXPECT_EQ(ReadAll(path), "first\r\n");

    CSVWriter bad((dir / "no/such/folder/x.csv").c_str(), ';', '"');
    bad.WriteCell("x");
    bad.NextRow();
    EXPECT_EQ(bad.GetSize(), 0);
}

TEST(CSVWriter, WindowsFormPathsGoThroughTheDriveMapping) {
    zttest::TempDir dir;
    sys::SetDriveRoot('C', dir.Path());
    {
        CSVWriter w("C:\\export.csv", ';', '"');
        w.WriteCell("ok");
        w.NextRow();
    }
    sys::SetDriveRoot('C', "");
    EXPECT_EQ(ReadAll(dir / "export.csv"), "ok\r\n");
}

}  // namespace
