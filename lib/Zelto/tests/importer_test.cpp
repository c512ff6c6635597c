// Delimited and fixed-width import files, byte by byte as suppliers send them.
#include "Zelto/storage/Importer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "testsupport/TempDir.h"

namespace {

using ztlib::Importer;
using Lines = std::vector<std::vector<std::string>>;

class ImporterTest : public ::testing::Test {
protected:
    std::string Write(const std::string& bytes) {
        std::string path = dir_ / ("f" + std::to_string(++n_) + ".csv");
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Every line GetNextRegel gives, comma and double quote.
    Lines ReadAll(const std::string& bytes, bool* fileClosed = nullptr) {
        Importer imp;
        imp.SetBestandsType(1);
        imp.SetScheidingsTeken(',');
        imp.SetTekstIndicator('"');
        EXPECT_TRUE(imp.Open(Write(bytes).c_str()));
        Lines out;
        std::vector<AnsiString> v;
        while (imp.GetNextRegel(v)) {
            out.emplace_back();
            for (const AnsiString& f : v) out.back().push_back(f.str());
            if (out.size() > 100) break;
        }
        if (fileClosed) *fileClosed = !imp.GetNextRegel(v) && imp.GetFilePos() == 0;
        return out;
    }
    zttest::TempDir dir_;
    int n_ = 0;
};

TEST_F(ImporterTest, DelimitedLines) {
    struct Case {
        std::string bytes;
        Lines want;
    } cases[] = {
        {"a,,b\n", {{"a", "", "b"}}},
        {",b\n", {{"", "b"}}},
        {"a,\n", {{"a"}}},
        {"\n", {{}}},
        {"x\n\ny", {{"x"}, {}, {"y"}}},
        {"\"a,b\",c\n", {{"a,b", "c"}}},
        {"\"say \"\"hi\"\"\",x\n", {{"say \"hi\"", "x"}}},
        {"\"line1\nline2\",z\nnext\n", {{"line1\nline2", "z"}, {"next"}}},
        {"\"ab\"cd,e\n", {{"ab", "cd", "e"}}},
        {"a b , c\n", {{"a b ", " c"}}},
        {"a\"b\",c\n", {{"a\"b\"", "c"}}},
        {"a,b\r\nc\r\n", {{"a", "b"}, {"c"}}},
        {"a\rb,c\n", {{"a\rb", "c"}}},
        {"a\r\r\nb\n", {{"a\r"}, {"b"}}},
        {"ok\n\"open,never closed\n", {{"ok"}}},
        {"", {}},
        {std::string("\x00\xff,\x1a", 4) + "\n", {{std::string("\x00\xff", 2), "\x1a"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadAll(c.bytes), c.want) << c.bytes;
}

TEST_F(ImporterTest, EndOfFileClosesAndSizeIsMeasured) {
    Importer imp;
    imp.SetBestandsType(ztlib::BT_GESCHEIDEN);
    imp.SetScheidingsTeken(';');
    imp.SetTekstIndicator('"');
    std::vector<AnsiString> v;
    EXPECT_FALSE(imp.GetNextRegel(v));  // no file yet
    AnsiString f;
    EXPECT_EQ(imp.GetField(f), 3);

    EXPECT_FALSE(imp.Open((dir_ / "missing.csv").c_str()));
    EXPECT_EQ(imp.GetFileSize(), 0);
    EXPECT_FALSE(imp.Open(dir_.Path().c_str()));  // a folder

    const std::string path = Write("1;2\n3;4");
    ASSERT_TRUE(imp.Open(path.c_str()));
    EXPECT_EQ(imp.GetFileSize(), 7);
    EXPECT_EQ(imp.GetFilePos(), 0);
    ASSERT_TRUE(imp.GetNextRegel(v));
    EXPECT_EQ(v, (std::vector<AnsiString>{"1", "2"}));
    EXPECT_GE(imp.GetFilePos(), 4);
    ASSERT_TRUE(imp.GetNextRegel(v));
    EXPECT_EQ(v, (std::vector<AnsiString>{"3", "4"}));
    EXPECT_EQ(imp.GetFilePos(), 7);
    EXPECT_FALSE(imp.GetNextRegel(v));
    EXPECT_EQ(imp.GetFilePos(), 0);  // closed
    EXPECT_FALSE(imp.GetNextRegel(v));
    EXPECT_EQ(imp.GetField(f), 3);

    // Open again starts over.
    ASSERT_TRUE(imp.Open(path.c_str()));
    ASSERT_TRUE(imp.GetNextRegel(v));
    EXPECT_EQ(v[0], "1");
}

TEST_F(ImporterTest, FieldCodesAndLookAhead) {
    Importer imp;
    imp.SetScheidingsTeken('\t');
    imp.SetTekstIndicator(0);  // never enclosed
    ASSERT_TRUE(imp.Open(Write("\"a\tb\r\n").c_str()));
    EXPECT_EQ(imp.PeekChar(), '"');
    EXPECT_EQ(imp.GetChar(), '"');
    imp.PutBack('x');
    imp.PutBack('y');
    AnsiString f;
    EXPECT_EQ(imp.GetField(f), 0);
    EXPECT_EQ(f, "yxa");
    EXPECT_EQ(imp.GetField(f), 0);
    EXPECT_EQ(f, "b");
    EXPECT_EQ(imp.GetField(f), 2);
    EXPECT_EQ(imp.GetField(f), 1);
    EXPECT_EQ(imp.GetChar(), Importer::EINDE);

    imp.SetTekstIndicator('\'');
    ASSERT_TRUE(imp.Open(Write("'abc").c_str()));
    EXPECT_EQ(imp.GetField(f), 3);  // ran into the end inside the quotes
}

TEST_F(ImporterTest, FixedWidthLines) {
    Importer imp;
    imp.SetBestandsType(ztlib::BT_VAST);
    imp.SetVeldBreedtes({3, 2, 4});
    ASSERT_TRUE(imp.Open(Write("abcdefghijklm\r\nabcd\n\nxy").c_str()));
    std::vector<AnsiString> v;
    ASSERT_TRUE(imp.GetNextRegel(v));
    EXPECT_EQ(v, (std::vector<AnsiString>{"abc", "de", "fghi"}));
    ASSERT_TRUE(imp.GetNextRegel(v));
    EXPECT_EQ(v, (std::vector<AnsiString>{"abc", "d"}));
    ASSERT_TRUE(imp.GetNextRegel(v));
    EXPECT_TRUE(v.empty());
    ASSERT_TRUE(imp.GetNextRegel(v));
    EXPECT_EQ(v, (std::vector<AnsiString>{"xy"}));
    EXPECT_FALSE(imp.GetNextRegel(v));

    imp.SetBestandsType(7);  // no such type
    ASSERT_TRUE(imp.Open(Write("a\n").c_str()));
    EXPECT_FALSE(imp.GetNextRegel(v));
    EXPECT_EQ(imp.GetFilePos(), 0);
}

}  // namespace
