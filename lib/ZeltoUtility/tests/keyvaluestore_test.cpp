#include "ZeltoUtility/KeyValueStore.h"

#include <gtest/gtest.h>

#include <fstream>

#include "TestFiles.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"
#include "system/IniFiles.h"
#include "testsupport/TempDir.h"

using ZeltoUtility::KeyValueStore;

namespace {

TEST(KeyValueStore, KeysAreOneRegardlessOfCaseAccentsIncluded) {
    KeyValueStore s;
    s.SetValue("Baud", 9600);
    EXPECT_EQ(s.GetInt("BAUD").value(), 9600);
    EXPECT_EQ(s.GetAnsiString("baud").value(), "9600");
    // Windows-1252 letters: "\xC9" is E-acute upper case, "\xE9" its lower case.
    s.SetValue("POORT\xC9", "COM1");
    EXPECT_EQ(s.GetAnsiString("poort\xE9").value(), "COM1");
    s.SetValue("Poort\xE9", "COM2");
    EXPECT_EQ(s.GetAnsiStringDef("POORT\xC9", "x"), "COM2");
    s.DelValue("PoOrT\xC9");
    EXPECT_FALSE(s.GetAnsiString("poort\xE9"));
    s.DelValue("absent");
    EXPECT_EQ(s.GetIntDef("baud", 0), 9600);
}

TEST(KeyValueStore, AbsentKeysGiveEmptyResultsOrTheDefault) {
    const KeyValueStore s;
    EXPECT_FALSE(s.GetAnsiString("k"));
    EXPECT_FALSE(s.GetDouble("k"));
    EXPECT_FALSE(s.GetInt("k"));
    EXPECT_FALSE(s.GetInt64("k"));
    EXPECT_FALSE(s.GetBool("k"));
    EXPECT_EQ(s.GetAnsiStringDef("k", "def"), "def");
    EXPECT_EQ(s.GetDoubleDef("k", 2.5), 2.5);
    EXPECT_EQ(s.GetIntDef("k", -3), -3);
    EXPECT_EQ(s.GetInt64Def("k", 1LL << 40), 1LL << 40);
    EXPECT_TRUE(s.GetBoolDef("k", true));
}

TEST(KeyValueStore, TypedValuesAreStoredAsText) {
    KeyValueStore s;
    s.SetValue("t", true);
    s.SetValue("f", false);
    s.SetValue("big", int64_t{-9000000000});
    s.SetValue("leeg", "");
    EXPECT_EQ(s.GetAnsiString("t").value(), "-1");
    EXPECT_EQ(s.GetAnsiString("f").value(), "0");
    EXPECT_EQ(s.GetAnsiString("big").value(), "-9000000000");
    EXPECT_EQ(s.GetInt64("big").value(), -9000000000LL);
    // An empty text is a value like any other, not an absent key.
    EXPECT_EQ(s.GetAnsiStringDef("leeg", "def"), "");
}

TEST(KeyValueStore, BoolTexts) {
    KeyValueStore s;
    const std::pair<const char*, bool> cases[] = {{"-1", true},     {"1", true},     {"True", true},
                                                  {"true", true},   {"TRUE", true},  {"0", false},
                                                  {"False", false}, {"false", false}};
    for (const auto& [text, value] : cases) {
        s.SetValue("b", text);
        EXPECT_EQ(s.GetBool("b").value(), value) << text;
    }
}

TEST(KeyValueStore, BadTextRaisesAlsoInTheDefaultForms) {
    KeyValueStore s;
    s.SetValue("b", "ja");
    s.SetValue("i", "12a");
    s.SetValue("d", "x1");
    EXPECT_THROW(s.GetBoolDef("b", true), EConvertError);
    EXPECT_THROW(s.GetBool("b"), EConvertError);
    EXPECT_THROW(s.GetIntDef("i", 7), EConvertError);
    EXPECT_THROW(s.GetInt64Def("i", 7), EConvertError);
    EXPECT_THROW(s.GetDoubleDef("d", 1.0), EConvertError);
    // The failed conversion leaves the text in place.
    EXPECT_EQ(s.GetAnsiString("i").value(), "12a");
}

TEST(KeyValueStore, DoublesUseTheDecimalSeparatorOfTheSettings) {
    const char saved = FormatSettings.DecimalSeparator;
    KeyValueStore s;
    FormatSettings.DecimalSeparator = ',';
    s.SetValue("prijs", 1.5);
    EXPECT_EQ(s.GetAnsiString("prijs").value(), "1,5");
    EXPECT_EQ(s.GetDouble("prijs").value(), 1.5);
    FormatSettings.DecimalSeparator = '.';
    EXPECT_THROW(s.GetDouble("prijs"), EConvertError);
    s.SetValue("prijs", 1.5);
    EXPECT_EQ(s.GetAnsiString("prijs").value(), "1.5");
    EXPECT_EQ(s.GetDouble("prijs").value(), 1.5);
    FormatSettings.DecimalSeparator = saved;
}

TEST(KeyValueStore, SectionRoundTripThroughAnIniFile) {
    zttest::TempDir dir;
    const std::string path = dir / "drivers.ini";
    {
        std::ofstream out(path, std::ios::binary);
        out << "[Printer]\r\nPoort=COM3\r\nBAUD=9600\r\nLeeg=\r\nOud=weg\r\n[Andere]\r\nx=1\r\n";
    }
    TMemIniFile ini(path.c_str());
    KeyValueStore s;
    s.SetValue("vooraf", "wordt gewist");
    s.LeesVan(&ini, "printer");
    EXPECT_EQ(s.GetAnsiString("poort").value(), "COM3");
    EXPECT_EQ(s.GetInt("Baud").value(), 9600);
    EXPECT_FALSE(s.GetAnsiString("leeg"));    // empty values are not loaded
    EXPECT_FALSE(s.GetAnsiString("vooraf"));  // the store was emptied first

    s.DelValue("oud");
    s.SetValue("Zebra", "z");
    s.SetValue("Alfa", true);
    s.SetValue("nul", "");
    s.SchrijfNaar(&ini, "Printer");
    ini.UpdateFile();
    const std::string text = zutiltest::ReadAll(path);
    // Lower-case keys in byte order, the empty value written as an empty entry,
    // the key the store no longer holds gone, other sections untouched.
    EXPECT_NE(text.find("alfa=-1\r\nbaud=9600\r\nnul=\r\npoort=COM3\r\nzebra=z\r\n"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("Oud"), std::string::npos);
    EXPECT_EQ(text.find("oud="), std::string::npos);
    EXPECT_NE(text.find("[Andere]\r\nx=1"), std::string::npos);

    TMemIniFile again(path.c_str());
    KeyValueStore back;
    back.LeesVan(&again, "PRINTER");
    EXPECT_FALSE(back.GetAnsiString("nul"));
    EXPECT_TRUE(back.GetBool("alfa").value());
    back.LeesVan(&again, "ontbreekt");
    EXPECT_FALSE(back.GetAnsiString("poort"));
}

}  // namespace
