#include "Zelto/admin/Autorisatie.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "admin_fixture.h"

namespace {

using namespace zadmintest;
using ztlib::Autor;

class AutorTest : public AdminTest {
protected:
    std::string RightsFile(const std::string& user) const { return Data("win_usr/" + user + "/autor.dat"); }
};

TEST_F(AutorTest, DecisionTable) {
    struct Case {
        const char* file;  // the user's rights file
        const char* groep;
        const char* onderdeel;
        bool allowed;
    };
    const Case cases[] = {
        {"", "Zuvodividu", "RplLudmerk", true},
        {"", "facturering", "dispuut", false},
        {"", "FACTURERING", "Dispuut", false},
        // The refused start value of dispuut only gives way to its own flag
        // once "Admin" is allowed.
        {"[facturering]\r\ndispuut=1\r\n", "facturering", "dispuut", false},
        {"[_Extra]\r\nAdmin=1\r\n[facturering]\r\ndispuut=1\r\n", "facturering", "dispuut", true},
        {"[_Extra]\r\nAdmin=1\r\n[facturering]\r\ndispuut=1\r\n", "Facturering", "dispuut", false},
        {"[_Extra]\r\nAdmin=0\r\n[facturering]\r\ndispuut=1\r\n", "facturering", "dispuut", false},
        {"[Zuvodividu]\r\nRplLudmerk=0\r\n", "Zuvodividu", "RplLudmerk", false},
        {"[Zuvodividu]\r\nRplLudmerk=0\r\n", "zuvodividu", "RplLudmerk", true},
        {"[Zuvodividu]\r\nRplLudmerk=-3\r\n", "Zuvodividu", "RplLudmerk", true},
        {"[Zuvodividu]\r\nRplLudmerk=ja\r\n", "Zuvodividu", "RplLudmerk", false},
        {"[Zuvodividu]\r\nRplLudmerk=\r\n", "Zuvodividu", "RplLudmerk", false},
        {"[_Extra]\r\nAdmin=0\r\n[Zuvodividu]\r\nRplLudmerk=1\r\n", "Zuvodividu", "RplLudmerk", false},
        {"[_Extra]\r\nAdmin=0\r\n", "Artikelbeheer", "Wijzigen", false},
        {"[_Extra]\r\nAdmin=1\r\n", "facturering", "dispuut", false},
        {"[_Extra]\r\nAdmin=1\r\n[Artikelbeheer]\r\nWijzigen=0\r\n", "Artikelbeheer", "Wijzigen", false},
        {"[_extra]\r\nAdmin=0\r\n", "Artikelbeheer", "Wijzigen", true},     // "_Extra" needs its capital
        {"[Artikelbeheer]\r\nCode=0\r\n", "Artikelbeheer", "Code", false},  // an ordinary right here
    };
    for (const auto& c : cases) {
        WriteFile(RightsFile("piet"), c.file);
        Autor::SetUserObject("piet");
        EXPECT_EQ(Autor::ToegestaanZM(c.groep, c.onderdeel), c.allowed)
            << c.file << " " << c.groep << "/" << c.onderdeel;
    }
    Autor::Destroy();
    EXPECT_EQ(Autor::s_UserObject, nullptr);
    EXPECT_TRUE(Autor::ToegestaanZM("Artikelbeheer", "Wijzigen"));
    EXPECT_FALSE(Autor::ToegestaanZM("facturering", "dispuut"));
}

TEST_F(AutorTest, StoreAndReadShareTheIntegrityCode) {
    Autor a("piet");
    EXPECT_TRUE(a.Lees());  // no file: an empty table with an empty code
    EXPECT_TRUE(a.IsGeldig());
    a.Instellen("Artikelbeheer", "Wijzigen", false);
    a.Instellen("Artikelbeheer", "Toevoegen", true);
    a.Instellen("Zuvodividu", "RplLudmerk", true);
    a.Instellen("_Extra", "Admin", true);
    for (int i = 0; i < 9; ++i) a.Instellen("Groep", "Deel" + AnsiString(i), i % 3 == 0);
    a.Opslaan();

    Autor b("piet");
    EXPECT_TRUE(b.Lees());
    EXPECT_EQ(b.GetRechten(), a.GetRechten());
    EXPECT_FALSE(b.Toegang("Artikelbeheer", "Wijzigen"));

    // The code depends on the flags and on the name.
    Autor::t_Rechten changed = a.GetRechten();
    changed["Artikelbeheer"]["Wijzigen"] = true;
    const AnsiString code = Autor::Code(a.GetRechten(), "piet");
    EXPECT_FALSE(code.IsEmpty());
    EXPECT_NE(Autor::Code(changed, "piet"), code);
    EXPECT_NE(Autor::Code(a.GetRechten(), "klaas"), code);
    EXPECT_EQ(Autor::Code(Autor::t_Rechten(), "piet").str(), "");

    // A flag changed behind its back: the rights read are used, but the code fails.
    std::string text = ReadFile(RightsFile("piet"));
    auto pos = text.find("Wijzigen=0");
    ASSERT_NE(pos, std::string::npos);
    text.replace(pos, 10, "Wijzigen=1");
    WriteFile(RightsFile("piet"), text);
    Autor c("piet");
    EXPECT_FALSE(c.Lees());
    EXPECT_FALSE(c.IsGeldig());
    EXPECT_TRUE(c.Toegang("Artikelbeheer", "Wijzigen"));
}

TEST_F(AutorTest, ReadingKeepsNamesAndRewritesWholeNumbersAsOne) {
    WriteFile(RightsFile("piet"),
              "[Zuvodividu]\r\nRplLudmerk=-5\r\nPrinten=0\r\n[_extra]\r\nCode=XYZ\r\nAdmin=1\r\n");
    Autor a("piet");
    EXPECT_FALSE(a.Lees());
    const Autor::t_Rechten& r = a.GetRechten();
    EXPECT_EQ(r.size(), 2u);
    EXPECT_TRUE(r.at("Zuvodividu").at("RplLudmerk"));
    EXPECT_FALSE(r.at("Zuvodividu").at("Printen"));
    EXPECT_TRUE(r.at("_extra").at("Admin"));
    EXPECT_EQ(r.at("_extra").count("Code"), 0u);
    a.Opslaan();
    Autor b("piet");
    EXPECT_TRUE(b.Lees());
    EXPECT_NE(ReadFile(RightsFile("piet")).find("RplLudmerk=1"), std::string::npos);
}

TEST_F(AutorTest, SetNaamCopiesTheTableToAnotherUser) {
    Autor a("piet");
    a.Instellen("Relatiebeheer", "Verwijderen", false);
    a.Opslaan();
    a.SetNaam("klaas");
    a.Opslaan();
    Autor k("klaas");
    EXPECT_TRUE(k.Lees());
    EXPECT_FALSE(k.Toegang("Relatiebeheer", "Verwijderen"));
    Autor::SetUserObject("klaas");
    EXPECT_TRUE(Autor::s_UserObject->IsGeldig());
    EXPECT_FALSE(Autor::ToegestaanZM("Relatiebeheer", "Verwijderen"));
}

TEST_F(AutorTest, SelectingAnAdministrationLoadsTheRightsOfTheCurrentUser) {
    ztlib::Users::GetObjectA()->Login("piet", "");
    WriteFile(Basis("Admin002/win_usr/piet/autor.dat"), "[_Extra]\r\nAdmin=0\r\n");
    ztlib::Administratie::Object()->SetAdmin("C:\\zelto", 2);
    EXPECT_FALSE(Autor::ToegestaanZM("Artikelbeheer", "Wijzigen"));
    ztlib::Administratie::Object()->SetAdmin("C:\\zelto", 1);
    EXPECT_TRUE(Autor::ToegestaanZM("Artikelbeheer", "Wijzigen"));
}

TEST_F(AutorTest, RefusalTextNamesGroupDescriptionAndUser) {
    ztlib::Users::GetObjectA()->Login("piet", "");
    EXPECT_EQ(
        Autor::WeigeringsTekst("Zuvodividu", "RplLudmerk").str(),
        "U bent niet geautoriseerd voor dit onderdeel!\nAutorisatie groep: \"Zuvodividu\" onderdeel: \"\"\n"
        "Gebruikersnaam: piet");
    WriteFile(Basis("win_usr/autor.dat"), "[Zuvodividu]\r\nRplLudmerk=Raadplegen ludmerk\r\n");
    EXPECT_EQ(Autor::WeigeringsTekst("Zuvodividu", "RplLudmerk").str(),
              "U bent niet geautoriseerd voor dit onderdeel!\nAutorisatie groep: \"Zuvodividu\" onderdeel: "
              "\"Raadplegen ludmerk\"\nGebruikersnaam: piet");
}

}  // namespace

#include "forms/Dialogs.h"

namespace {

struct RecordingDialogs : TDialogService {
    std::vector<std::string> boxes;
    int MessageBox(const AnsiString& text, const AnsiString& caption, UINT flags) override {
        boxes.push_back(caption.str() + "|" + text.str() + "|" + std::to_string(flags));
        return IDOK;
    }
    bool InputQuery(const AnsiString&, const AnsiString&, AnsiString&) override { return false; }
    bool Execute(TCommonDialog*) override { return false; }
};

TEST_F(AutorTest, ToegestaanShowsARefusalInAnErrorBox) {
    RecordingDialogs dialogs;
    TDialogService* previous = SetDialogService(&dialogs);
    ztlib::Users::GetObjectA()->Login("piet", "");
    WriteFile(RightsFile("piet"), "[Zuvodividu]\r\nRplLudmerk=0\r\nPrinten=1\r\n");
    Autor::SetUserObject("piet");
    EXPECT_TRUE(Autor::Toegestaan("Zuvodividu", "Printen", "Afdrukken"));
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_FALSE(Autor::Toegestaan("Zuvodividu", "RplLudmerk", "Raadplegen rekeningkaart"));
    SetDialogService(previous);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0],
              "Raadplegen rekeningkaart|U bent niet geautoriseerd voor dit onderdeel!\nAutorisatie groep: "
              "\"Zuvodividu\" onderdeel: \"\"\nGebruikersnaam: piet|16");
}

}  // namespace
