#include "Zelto/translation/Taal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ztlib::taal_detail::Install;

t_Vertalingen Catalogue(std::vector<std::pair<std::string, std::string>> entries) {
    t_Vertalingen v;
    for (auto& [bron, vertaling] : entries) v.push_back({bron, vertaling});
    ztlib::taal_detail::Sort(v);
    return v;
}

class Taal : public ::testing::Test {
protected:
    void TearDown() override { Install("", {}, {}); }
};

TEST_F(Taal, NothingLoadedReturnsTextsUnchanged) {
    Install("", {}, {});
    EXPECT_EQ(std::string(_TAAL("Bestand")), "Bestand");
    EXPECT_EQ(std::string(_TAAL("")), "");
    EXPECT_EQ(std::string(_TAALBEST("artikel", "Omschrijving")), "Omschrijving");
    // The test mode shows nothing while its catalogue is empty.
    Install("test", {}, {});
    EXPECT_EQ(std::string(_TAAL("Bestand")), "Bestand");
    EXPECT_EQ(std::string(_TAAL_GetTaal()), "test");
}

TEST_F(Taal, LookupIsExactWithOneColonFallback) {
    Install("en",
            Catalogue({{"Bestand", "File"},
                       {"Naam", "Name"},
                       {"Naam:", "Name (own):"},
                       {":", "colon"},
                       {"Prijs", "Price"},
                       {"\xE9\xE9n", "one"}}),
            {});
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Bestand", "File"},
        {"bestand", "bestand"},    // no case folding
        {"Bestand ", "Bestand "},  // no trimming
        {"Bestand:", "File:"},     // stem plus colon
        {"Naam:", "Name (own):"},  // listed with its colon: its own entry wins
        {"Prijs::", "Prijs::"},    // only one colon comes off
        {":", "colon"},
        {"x:", "x:"},
        {"\xE9\xE9n", "one"},  // bytes above 127 sort unsigned
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(std::string(_TAAL(c.in)), c.out) << c.in;
    EXPECT_EQ(std::string(TAAL("Naam")), "Name");
}

TEST_F(Taal, TestModeMarksUnlistedTexts) {
    Install("TEST", Catalogue({{"Bestand", "<?Bestand?>"}, {"Naam", "Name"}}), {});
    EXPECT_EQ(std::string(_TAAL("Onbekend")), "<!Onbekend!>");
    EXPECT_EQ(std::string(_TAAL("Onbekend:")), "<!Onbekend:!>");
    EXPECT_EQ(std::string(_TAAL("Naam:")), "Name:");
    EXPECT_EQ(std::string(_TAAL("Bestand")), "<?Bestand?>");
    EXPECT_EQ(std::string(_TAAL("")), "");
    // Card-file lookups know no test marker.
    EXPECT_EQ(std::string(_TAALBEST("artikel", "Onbekend")), "Onbekend");
}

TEST_F(Taal, CardFileCatalogueMatchedByLowerCaseName) {
    t_BestVertalingen best;
    best.push_back({"artikel", Catalogue({{"Omschrijving", "Description"}})});
    best.push_back({"klant", Catalogue({{"Omschrijving", "Customer text"}})});
    Install("en", Catalogue({{"Omschrijving", "General"}}), best);
    EXPECT_EQ(std::string(_TAALBEST("Artikel", "Omschrijving")), "Description");
    EXPECT_EQ(std::string(_TAALBEST("KLANT", "Omschrijving")), "Customer text");
    EXPECT_EQ(std::string(_TAALBEST("artikel", "Omschrijving:")), "Omschrijving:");  // no colon rule
    EXPECT_EQ(std::string(_TAALBEST("leverancier", "Omschrijving")), "Omschrijving");
    EXPECT_EQ(std::string(_TAALBEST("artikel", "")), "");
    EXPECT_EQ(std::string(TAALBEST("Artikel", "Omschrijving")), "Description");
}

TEST_F(Taal, CStringsOutliveTheArgumentAndLanguageChanges) {
    Install("en", Catalogue({{"Bestand", "File"}, {"Naam", "Name"}}), {});
    const char* file;
    {
        AnsiString text = "Bestand";
        file = _TAALC(text);
    }
    const char* built = TAALC("Naam:");  // made by the colon rule
    const char* unlisted = _TAALC(AnsiString("Niet vertaald"));
    Install("de", Catalogue({{"Bestand", "Datei"}}), {});
    EXPECT_STREQ(_TAALC("Bestand"), "Datei");
    Install("", {}, {});
    EXPECT_STREQ(file, "File");
    EXPECT_STREQ(built, "Name:");
    EXPECT_STREQ(unlisted, "Niet vertaald");
    EXPECT_EQ(_TAALC("Bestand"), _TAALC(AnsiString("Bestand")));  // one copy per distinct text
}

std::vector<std::string> g_Calls;
void CallbackA(const AnsiString& taal) {
    g_Calls.push_back("A" + taal.str());
}
void CallbackB(const AnsiString& taal) {
    g_Calls.push_back("B" + taal.str());
}

TEST_F(Taal, CallbacksHeldOnceAndRemovable) {
    g_Calls.clear();
    _TAAL_RegisterOnSetTaal(CallbackA);
    _TAAL_RegisterOnSetTaal(CallbackB);
    _TAAL_RegisterOnSetTaal(CallbackA);
    ztlib::taal_detail::CallOnSetTaal("en");
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"Aen", "Ben"}));
    _TAAL_UnregisterOnSetTaal(CallbackA);
    _TAAL_UnregisterOnSetTaal(CallbackA);
    ztlib::taal_detail::CallOnSetTaal("de");
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"Aen", "Ben", "Bde"}));
    _TAAL_UnregisterOnSetTaal(CallbackB);
}

TEST_F(Taal, ExtractModeIsAFlagOnly) {
    Install("en", Catalogue({{"Bestand", "File"}}), {});
    EXPECT_FALSE(_TAAL_GetExtractMode());
    _TAAL_SetExtractMode(true);
    EXPECT_TRUE(_TAAL_GetExtractMode());
    EXPECT_EQ(std::string(_TAAL("Bestand")), "File");
    _TAAL_SetExtractMode(false);
    EXPECT_FALSE(_TAAL_GetExtractMode());
}

}  // namespace
