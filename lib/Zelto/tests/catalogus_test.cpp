#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Zelto/settings/ZtRegistry.h"
#include "Zelto/translation/Taal.h"
#include "system/Paths.h"
#include "system/Registry.h"
#include "testsupport/ScopedRegistry.h"
#include "testsupport/TempDir.h"

namespace {

class Catalogus : public ::testing::Test {
protected:
    void SetUp() override {
        sys::SetDriveRoot('D', dir_ / "d");
        std::filesystem::create_directories(dir_ / "d/Orvane/Talen");
        ztlib::ZtRegistry reg;
        ASSERT_TRUE(reg.OpenMachineKey("", KEY_SET_VALUE | KEY_CREATE_SUB_KEY));
        ASSERT_TRUE(reg.WriteString("InstallPath", "D:\\Orvane"));
    }
    void TearDown() override {
        _TAAL_SetTaal("");
        sys::SetDriveRoot('D', "");
    }
    void Write(const std::string& name, const std::string& contents) {
        std::ofstream(dir_ / ("d/Orvane/Talen/" + name), std::ios::binary) << contents;
    }
    zttest::TempDir dir_;
    zttest::ScopedRegistry registry_{dir_.Path()};
};

std::string T(const char* text) {
    return _TAAL(text).str();
}

TEST_F(Catalogus, LanguagesFolderUnderTheInstallation) {
    EXPECT_EQ(_TAAL_GetTaalPad().str(), "D:\\Orvane\\Talen");
    sys::SetRegistryFolder(HKEY_LOCAL_MACHINE, dir_ / "empty");
    EXPECT_EQ(_TAAL_GetTaalPad().str(), ".\\Talen");
    // Without an installation folder and before any administration is
    // selected, selecting a language finds nothing and reports nothing.
    EXPECT_NO_THROW(_TAAL_SetTaal("en"));
    EXPECT_EQ(T("Bestand"), "Bestand");
}

TEST_F(Catalogus, MissingFilesLeaveTextsUnchanged) {
    _TAAL_SetTaal("xx");
    EXPECT_EQ(T("Bestand"), "Bestand");
    EXPECT_EQ(_TAAL_GetTaal().str(), "xx");
    _TAAL_SetTaal("test");
    EXPECT_EQ(T("Bestand"), "Bestand");
}

TEST_F(Catalogus, LineRules) {
    Write("main.en",
          "Bestand,File\r\n"
          "\"Naam, voluit\",\"Full \"\"name\"\"\"\n"
          "Leeg\n"
          "Spaties,   \t\n"
          "\n"
          "Rand, keeps blanks ,ignored third\n"
          "Regel,een\\ntwee\\q\\\\\\\"\n"
          "\"Twee\nregels\",Two lines\n"
          "\"ab\"cd,ef\n"
          "Laatste,Last");
    _TAAL_SetTaal("en");
    EXPECT_EQ(T("Bestand"), "File");
    EXPECT_EQ(T("Naam, voluit"), "Full \"name\"");
    EXPECT_EQ(T("Leeg"), "Leeg");
    EXPECT_EQ(T("Spaties"), "Spaties");
    EXPECT_EQ(T("Rand"), " keeps blanks ");
    EXPECT_EQ(T("Regel"), "een\ntweeq\\\"");
    EXPECT_EQ(T("Twee\nregels"), "Two lines");
    EXPECT_EQ(T("ab"), "cd");  // the text after a closing quote starts the next field
    EXPECT_EQ(T("Laatste"), "Last");
}

TEST_F(Catalogus, TestModeStoresUntranslatedLinesAndMarksUnlisted) {
    Write("main.test", "Bestand\nNaam,   \nPrijs,Price\n");
    _TAAL_SetTaal("test");
    EXPECT_EQ(T("Bestand"), "<?Bestand?>");
    EXPECT_EQ(T("Naam"), "<?Naam?>");
    EXPECT_EQ(T("Naam:"), "<?Naam?>:");
    EXPECT_EQ(T("Prijs"), "Price");
    EXPECT_EQ(T("Onbekend"), "<!Onbekend!>");
}

TEST_F(Catalogus, AllThreeGeneralFilesAreReadAndSorted) {
    Write("settings.nl_BE", "Zeta,Z\nAlfa,A\n");
    Write("menu.nl_BE", "\xE9\xE9n,een\nMenu,Menu BE\n");
    Write("MAIN.NL_be", "Bestand,Fichier\n");
    _TAAL_SetTaal("nl_BE");
    EXPECT_EQ(T("Zeta"), "Z");
    EXPECT_EQ(T("Alfa"), "A");
    EXPECT_EQ(T("\xE9\xE9n"), "een");
    EXPECT_EQ(T("Menu"), "Menu BE");
    EXPECT_EQ(T("Bestand"), "Fichier");  // found without regard to case
}

TEST_F(Catalogus, CardFileCatalogues) {
    Write("main.en", "Omschrijving,General\n");
    Write("dbs_artikel.en", "Omschrijving,Description\n");
    Write("DBS_Klant.en", "Omschrijving,Customer\n");
    Write("dbs_.en", "Omschrijving,Nothing\n");
    Write("dbs_artikel.de", "Omschrijving,Beschreibung\n");
    _TAAL_SetTaal("en");
    EXPECT_EQ(_TAALBEST("Artikel", "Omschrijving").str(), "Description");
    EXPECT_EQ(_TAALBEST("klant", "Omschrijving").str(), "Customer");
    EXPECT_EQ(_TAALBEST("", "Omschrijving").str(), "Omschrijving");
    EXPECT_EQ(_TAALBEST("leverancier", "Omschrijving").str(), "Omschrijving");
    EXPECT_EQ(T("Omschrijving"), "General");
    _TAAL_SetTaal("de");
    EXPECT_EQ(_TAALBEST("artikel", "Omschrijving").str(), "Beschreibung");
    EXPECT_EQ(T("Omschrijving"), "Omschrijving");  // the whole state was replaced
}

std::vector<std::string> g_Seen;
void Seen(const AnsiString& taal) {
    g_Seen.push_back(taal.str() + "=" + _TAAL("Bestand").str());
}

TEST_F(Catalogus, CallbacksRunAfterLoading) {
    Write("main.en", "Bestand,File\n");
    g_Seen.clear();
    _TAAL_RegisterOnSetTaal(Seen);
    _TAAL_RegisterOnSetTaal(Seen);
    _TAAL_SetTaal("en");
    _TAAL_SetTaal("en");
    _TAAL_UnregisterOnSetTaal(Seen);
    _TAAL_SetTaal("xx");
    EXPECT_EQ(g_Seen, (std::vector<std::string>{"en=File", "en=File"}));
}

TEST_F(Catalogus, BrokenQuoteEndsTheFile) {
    Write("main.en", "Eerste,First\n\"Open,Never closed\nTweede,Second\n");
    _TAAL_SetTaal("en");
    EXPECT_EQ(T("Eerste"), "First");
    EXPECT_EQ(T("Tweede"), "Tweede");
}

}  // namespace
