// Document languages, countries' languages and currency translations: golden
// records of the three files.
#include "Zelto/translation/TaalCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin_fixture.h"

namespace {

using zadmintest::ReadFile;
using zadmintest::WriteFile;
using ztlib::TaalCode;
using ztlib::ValTaal;

std::string Field(const std::string& text, size_t width) {
    std::string s = text;
    s.resize(width, '\0');
    return s;
}

class TaalCodeTest : public zadmintest::AdminTest {};

TEST_F(TaalCodeTest, LanguagesWithoutDutchInTheFile) {
    std::vector<TaalCode> codes{{"x", "y"}};
    ztlib::LeesTaalCodes(codes, true);
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0].Code, "NED");
    EXPECT_EQ(codes[0].Naam, "Nederlands");
    ztlib::LeesTaalCodes(codes, false);
    EXPECT_TRUE(codes.empty());

    ztlib::SchrijfTaalCodes(
        {{"NED", "Nederlands"}, {"DUIT", "Duits"}, {"ned", "Vijfentwintig tekens lang!"}, {"", ""}});
    EXPECT_EQ(ReadFile(Data("aanmtext/taalcode")), Field("DUI", 4) + Field("Duits", 22) + Field("ned", 4) +
                                                       Field("Vijfentwintig tekens", 22) +
                                                       std::string(26, '\0'));
    ztlib::LeesTaalCodes(codes, true);
    ASSERT_EQ(codes.size(), 4u);
    EXPECT_EQ(codes[1].Code, "DUI");
    EXPECT_EQ(codes[2].Naam, "Vijfentwintig tekens");
    EXPECT_EQ(codes[3].Code, "");

    // Rewriting empties the file first.
    ztlib::SchrijfTaalCodes({{"ENG", "Engels"}});
    EXPECT_EQ(ReadFile(Data("aanmtext/taalcode")), Field("ENG", 4) + Field("Engels", 22));
}

TEST_F(TaalCodeTest, CurrencyTexts) {
    EXPECT_EQ(ztlib::ValVertaling("ENG", "Euro"), "Euro");  // no file
    std::vector<ValTaal> lijst{
        {"Euro", "euro"}, {"Gulden", ""}, {"euro", "second"}, {"Vijfentwintig tekens lang", "x"}};
    ztlib::SchrijfValVertalingen("ENG", lijst);
    EXPECT_EQ(ReadFile(Data("aanmtext/val_ENG")),
              Field("Euro", 20) + Field("euro", 20) + Field("Gulden", 20) + std::string(20, '\0') +
                  Field("euro", 20) + Field("second", 20) + Field("Vijfentwintig tekens", 19) + '\0' +
                  Field("x", 20));

    EXPECT_EQ(ztlib::ValVertaling("ENG", "EURO"), "euro");  // first match, any case
    EXPECT_EQ(ztlib::ValVertaling("ENG", "Gulden"), "");
    EXPECT_EQ(ztlib::ValVertaling("ENG", "Dollar"), "Dollar");

    std::vector<ValTaal> back{{"a", "b"}};
    ztlib::LeesValVertalingen("ENG", back);
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[3].Tekst, "Vijfentwintig teken");  // the field less one byte
    EXPECT_TRUE(back[0] == "eUrO");

    ztlib::ValTaalAccess access;
    AnsiString t = "EURO";
    EXPECT_FALSE(access.Vertaling(t));  // nothing loaded
    access.SetTaal("ENG");
    EXPECT_TRUE(access.Vertaling(t));
    EXPECT_EQ(t, "euro");
    t = "gulden";
    EXPECT_FALSE(access.Vertaling(t));
    EXPECT_EQ(t, "gulden");
    t = "Dollar";
    EXPECT_FALSE(access.Vertaling(t));
}

TEST_F(TaalCodeTest, LanguageOfACountry) {
    // Record 1 is country 1, record 2 holds the wrong number.
    WriteFile(Data("taalland.dat"), std::string("\x01\x00"
                                                "NED\0",
                                                6) +
                                        std::string("\x03\x00"
                                                    "DUI\0",
                                                    6) +
                                        std::string("\x03\x00"
                                                    "FRA",
                                                    5) +
                                        '\0');
    EXPECT_EQ(ztlib::GetTaalLandCode(1), "NED");
    EXPECT_EQ(ztlib::GetTaalLandCode(2), "");
    EXPECT_EQ(ztlib::GetTaalLandCode(3), "FRA");
    EXPECT_EQ(ztlib::GetTaalLandCode(31), "");  // beyond the end
    EXPECT_EQ(ztlib::GetTaalLandCode(0), "");
    EXPECT_EQ(ztlib::GetTaalLandCode(1000), "");
    WriteFile(Data("taalland.dat"), "12345");  // damaged, but never opened for these
    EXPECT_EQ(ztlib::GetTaalLandCode(-1), "");
    EXPECT_EQ(ztlib::GetTaalLandCode(1000), "");
}

}  // namespace
