#include "rtl/AnsiString.h"

#include <gtest/gtest.h>

#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

TEST(AnsiString, IndexIsOneBasedAndChecked) {
    AnsiString s("abc");
    EXPECT_EQ(s[1], 'a');
    EXPECT_EQ(s[3], 'c');
    EXPECT_THROW(s[0], ERangeError);
    EXPECT_THROW(s[4], ERangeError);
    s[2] = 'X';
    EXPECT_EQ(s, "aXc");
}

TEST(AnsiString, SubStringPosInsertDelete) {
    AnsiString s("Hello world");
    EXPECT_EQ(s.SubString(7, 5), "world");
    EXPECT_EQ(s.SubString(7, 100), "world");
    EXPECT_EQ(s.SubString(20, 1), "");
    EXPECT_EQ(s.Pos("o"), 5);
    EXPECT_EQ(s.Pos("z"), 0);
    EXPECT_EQ(s.Pos(""), 0);
    EXPECT_EQ(s.LastDelimiter("o"), 8);
    EXPECT_EQ(AnsiString(s).Insert("big ", 7), "Hello big world");
    EXPECT_EQ(AnsiString(s).Delete(6, 6), "Hello");
}

TEST(AnsiString, TrimAndCase) {
    EXPECT_EQ(AnsiString("\t a b \r\n").Trim(), "a b");
    EXPECT_EQ(AnsiUpperCase("\xe9t\xe9"), "\xc9T\xc9");
    EXPECT_EQ(UpperCase("\xe9t\xe9"), "\xe9T\xe9");
    EXPECT_TRUE(SameText("CAF\xc9", "caf\xe9"));
}

TEST(AnsiString, SprintfUsesPoint) {
    AnsiString s;
    s.sprintf("%.2f|%04d", 2.5, 7);
    EXPECT_EQ(s, "2.50|0007");
    s.cat_sprintf("%s", "x");
    EXPECT_EQ(s, "2.50|0007x");
}

TEST(AnsiString, IntegerConversions) {
    EXPECT_EQ(AnsiString(" 42 ").ToInt(), 42);
    EXPECT_EQ(AnsiString("$FF").ToInt(), 255);
    EXPECT_EQ(AnsiString("12a").ToIntDef(-1), -1);
    EXPECT_EQ(AnsiString("99999999999").ToIntDef(-1), -1);
    try {
        StrToInt("abc");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'abc' is not a valid integer value");
    }
}

TEST(WideString, Windows1252RoundTripAllBytes) {
    std::string all;
    for (int i = 1; i < 256; ++i) all.push_back(static_cast<char>(i));
    WideString w{AnsiString(all)};
    EXPECT_EQ(w.Length(), 255);
    EXPECT_EQ(w[0x80], u'\u20AC');
    EXPECT_EQ(w[0x81], u'\u0081');
    EXPECT_EQ(w.ToAnsi(), all);
    EXPECT_EQ(WideString(u"\u4e2d").ToAnsi(), "?");
}
