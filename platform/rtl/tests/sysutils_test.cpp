#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <cmath>

#include "rtl/Exception.h"
#include "testsupport/SettingsGuard.h"

using zttest::SettingsGuard;

TEST(FloatToStrF, TwoStageRoundingTable) {
    struct Case {
        double value;
        TFloatFormat format;
        int digits;
        const char* text;
    } cases[] = {
        {2.675, ffFixed, 2, "2,68"},  // 2.67499999... taken to 15 digits first
        {1.005, ffFixed, 2, "1,01"},
        {0.125, ffFixed, 2, "0,13"},
        {-2.5, ffFixed, 0, "-3"},
        {-0.001, ffFixed, 2, "0,00"},
        {0.0, ffFixed, 2, "0,00"},
        {1234.5, ffFixed, 2, "1234,50"},
        {1234.5, ffNumber, 2, "1.234,50"},
        {-1234567.891, ffNumber, 2, "-1.234.567,89"},
        {999.995, ffNumber, 2, "1.000,00"},
        {123456, ffNumber, 0, "123.456"},
        {0.5, ffFixed, 0, "1"},
        {1e20, ffFixed, 2, "1E20"},  // more integer digits than the precision
        {1.5, ffGeneral, 0, "1,5"},
        {1234.5, ffCurrency, 2, "\x80 1.234,50"},
        {-1234.5, ffCurrency, 2, "\x80 -1.234,50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToStrF(c.value, c.format, 15, c.digits), c.text) << c.value << " digits " << c.digits;
    EXPECT_EQ(FloatToStrF(12345.678, ffExponent, 4, 2), "1,235E+04");
    EXPECT_EQ(FloatToStrF(-0.00012, ffExponent, 3, 0), "-1,20E-4");
    EXPECT_EQ(FloatToStrF(NAN, ffFixed, 15, 2), "NAN");
    EXPECT_EQ(FloatToStrF(-INFINITY, ffFixed, 15, 2), "-INF");
}

TEST(FloatToStr, GeneralFormTable) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {1.5, "1,5"},
        {2.5, "2,5"},
        {0, "0"},
        {-0.0, "0"},
        {100, "100"},
        {0.1, "0,1"},
        {0.1 + 0.2, "0,3"},
        {1.0 / 3, "0,333333333333333"},
        {0.0001, "0,0001"},
        {0.00001, "1E-5"},
        {-0.000012345, "-1,2345E-5"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {1.5e20, "1,5E20"},
        {-42.25, "-42,25"},
    };
    for (const Case& c : cases) EXPECT_EQ(FloatToStr(c.value), c.text) << c.value;
    EXPECT_EQ(AnsiString(2.5), "2,5");
}

TEST(FloatText, FollowsFormatSettings) {
    SettingsGuard guard;
    FormatSettings.DecimalSeparator = '.';
    FormatSettings.ThousandSeparator = ',';
    EXPECT_EQ(FloatToStr(1.5), "1.5");
    EXPECT_EQ(FloatToStrF(1234.5, ffNumber, 15, 2), "1,234.50");
    EXPECT_DOUBLE_EQ(StrToFloat("1.25"), 1.25);
    EXPECT_EQ(DecimalSeparator, '.');
    DecimalSeparator = ',';
    EXPECT_EQ(FloatToStr(1.5), "1,5");
}

TEST(FormatFloat, PictureTable) {
    struct Case {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        {"0.00", 2.675, "2,68"},
        {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"#,##0.00", -1234.5, "-1.234,50"},
        {"#,##0.00", 0.5, "0,50"},
        {"0.##", 1.5, "1,5"},
        {"0.##", 2, "2"},
        {"#.##", 0.25, ",25"},
        {"000", 7, "007"},
        {"00", 1234, "1234"},
        {"#", 0, ""},
        {"0", 2.5, "3"},
        {"\"EUR \"0.00", 3, "EUR 3,00"},
        {"0.00;(0.00)", -3.5, "(3,50)"},
        {"0.00;(0.00);'nul'", 0.001, "nul"},
        {"0.00;;'nul'", -5, "-5,00"},
        {"0.00E+00", 12345, "1,23E+04"},
        {"0.0E-0", 0.00012, "1,2E-4"},
        {"", 1.5, "1,5"},
        {"0%", 12, "12%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(c.format, c.value), c.text) << c.format << " " << c.value;
}

TEST(StrToFloat, ReadsRegionalTextOnly) {
    EXPECT_DOUBLE_EQ(StrToFloat(" 12,5 "), 12.5);
    EXPECT_DOUBLE_EQ(StrToFloat("-1,5E3"), -1500);
    EXPECT_DOUBLE_EQ(StrToFloat(",5"), 0.5);
    EXPECT_DOUBLE_EQ(StrToFloat("7"), 7);
    for (const char* bad : {"", "12.5", "1.234,5", "abc", "inf", "nan", "0x10", "1e", "1,5x", ","}) {
        double v = 99;
        EXPECT_FALSE(TryStrToFloat(bad, v)) << bad;
        EXPECT_EQ(v, 99) << bad;
    }
    EXPECT_EQ(StrToFloatDef("x", 2.5), 2.5);
    try {
        StrToFloat("12.5");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'12.5' is not a valid floating point value");
    }
}

TEST(SysUtils, IntegerTexts) {
    EXPECT_EQ(IntToStr(-42), "-42");
    EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
    EXPECT_EQ(IntToHex(int64_t{-1}, 2), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(IntToHex(uint8_t{0xAB}, 1), "AB");
    EXPECT_EQ(StrToInt("-2147483648"), INT32_MIN);
    EXPECT_THROW(StrToInt("2147483648"), EConvertError);
    EXPECT_EQ(StrToInt("$FFFFFFFF"), -1);
    EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
    EXPECT_EQ(StrToIntDef("", 5), 5);
    EXPECT_EQ(StrToIntDef("1 2", 5), 5);
}

TEST(SysUtils, BooleanTexts) {
    EXPECT_EQ(BoolToStr(true), "-1");
    EXPECT_EQ(BoolToStr(false), "0");
    EXPECT_EQ(BoolToStr(true, true), "True");
    EXPECT_TRUE(StrToBool("-1"));
    EXPECT_TRUE(StrToBool("2"));
    EXPECT_FALSE(StrToBool("0"));
    EXPECT_TRUE(StrToBool("TRUE"));
    EXPECT_FALSE(StrToBool("false"));
    EXPECT_TRUE(StrToBoolDef("ja", true));
    try {
        StrToBool("ja");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'ja' is not a valid boolean value");
    }
}

TEST(SysUtils, CaseAndCompare) {
    EXPECT_EQ(AnsiUpperCase("\xe0\xe9\xff\x9a\xdf"), "\xc0\xc9\x9f\x8a\xdf");
    EXPECT_EQ(AnsiLowerCase("\xc0\xc9\x9f\x8a\xd7"), "\xe0\xe9\xff\x9a\xd7");
    EXPECT_EQ(LowerCase("\xc9"
                        "A"),
              "\xc9"
              "a");
    EXPECT_LT(AnsiCompareText("abc", "ABD"), 0);
    EXPECT_EQ(AnsiCompareText("\xc9t\xe9", "\xe9T\xc9"), 0);
    EXPECT_EQ(Trim("\x01 x \x7f"), "x \x7f");
    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
}

TEST(Format, SpecifierTable) {
    EXPECT_EQ(Format("%d-%s", 42, "x"), "42-x");
    EXPECT_EQ(Format("%5d|%-5d|%.3d", 7, 7, -7), "    7|7    |-007");
    EXPECT_EQ(Format("%.2f %f", 2.675, 1.0), "2,68 1,00");
    EXPECT_EQ(Format("%n", 1234567.5), "1.234.567,50");
    EXPECT_EQ(Format("%g", 0.5), "0,5");
    EXPECT_EQ(Format("%e", 1234.5), "1,23450000000000E+003");
    EXPECT_EQ(Format("%x %.4x", 255, 10), "FF 000A");
    EXPECT_EQ(Format("%x", -1), "FFFFFFFF");
    EXPECT_EQ(Format("%u", 4000000000u), "4000000000");
    EXPECT_EQ(Format("%.3s|%6s", AnsiString("abcdef"), std::string("ab")), "abc|    ab");
    EXPECT_EQ(Format("%1:s %0:s %s", "a", "b"), "b a b");
    EXPECT_EQ(Format("%*d", 4, 5), "   5");
    EXPECT_EQ(Format("100%%"), "100%");
    EXPECT_EQ(Format("%s", 'c'), "c");
    EXPECT_EQ(Format("%m", 12.5), "\x80 12,50");
    try {
        Format("%d", 1.5);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "Format '%d' invalid or incompatible with argument");
    }
    try {
        Format("%s %s", "a");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "No argument for format '%s %s'");
    }
    EXPECT_THROW(Format("%f", 3), EConvertError);
    EXPECT_THROW(Format("%q", 3), EConvertError);
}

TEST(SysUtils, AbortIsSilentException) {
    try {
        Abort();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.ClassName(), "EAbort");
    }
}

TEST(SysUtils, LocaleOrderOfTexts) {
    // Each text sorts strictly before the next.
    const char* ordered[] = {"",
                             " x",
                             "1",
                             "9",
                             "a",
                             "A",
                             "\xe1",
                             "\xc1",
                             "ab",
                             "\xe6",
                             "b",
                             "co",
                             "coop",
                             "co-op",
                             "C\xf4te",
                             "e",
                             "\xe9t\xe9",
                             "ezel",
                             "Ezel",
                             "o",
                             "\xf6",
                             "\xd6",
                             "sa",
                             "\x9a"
                             "a",
                             "\x9as",
                             "z"};
    const int n = sizeof ordered / sizeof ordered[0];
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            int c = AnsiCompareStr(ordered[i], ordered[j]);
            int expected = i < j ? -1 : i > j ? 1 : 0;
            EXPECT_EQ(c < 0 ? -1 : c > 0 ? 1 : 0, expected) << ordered[i] << " vs " << ordered[j];
        }
    EXPECT_EQ(AnsiCompareText("EZEL", "ezel"), 0);
    EXPECT_EQ(AnsiCompareText("\xc9T\xc9", "\xe9t\xe9"), 0);
    EXPECT_LT(AnsiCompareText("\xe9t\xe9", "ezel"), 0);
    EXPECT_GT(AnsiCompareText("Zand", "\xe9t\xe9"), 0);
    EXPECT_LT(AnsiCompareText("co-op", "Coq"), 0);
    EXPECT_NE(AnsiCompareText("coop", "co-op"), 0);
    EXPECT_GT(CompareStr("a", "B"), 0);  // the plain forms stay byte-wise
    EXPECT_EQ(CompareText("abc", "ABC"), 0);
}
