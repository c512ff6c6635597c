// Card layouts and their registry, and the roles of article and relation
// layouts.
#include "Zelto/cardlayouts/BestLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Zelto/EZelto.h"
#include "Zelto/cardlayouts/ArticleLayout.h"
#include "bestsource_test_helper.h"
#include "forms/TestDriver.h"
#include "rtl/Classes.h"

namespace {

using ztlib::ArticleLayout;
using ztlib::BestLayout;
using ztlib::BestLayoutRegistry;
using ztlib::RelationLayout;

class BestLayoutRegistryTest : public zcardtest::CardTest {
protected:
    void TearDown() override {
        BestLayoutRegistry::Reset();
        CardTest::TearDown();
    }
    // A layout of plain labels, one field per label, each 10 long.
    void Labels(const std::string& soort, std::initializer_list<const char*> labels) {
        std::string dbs;
        int regel = 1;
        for (const char* label : labels) {
            char data[32];
            std::snprintf(data, sizeof data, "10/%02d/01/20", regel++ % 100);
            dbs += std::string(label) + "\r\n" + data + "\r\n";
        }
        Layout(soort, dbs);
    }
};

// Slot 0 and 42 are named; "[0]" does not move the running slot counter.
const std::string kArtikelen = zcardtest::Crlf({
    "Omschrijving:",
    "30/02/01/20",
    "[0]Memocode",
    "11/01/01/20",
    "Verkoopprijs:",
    "10/03/01/20!",
    "Seizoencode",
    "03/04/01/20?!",
    "Kleur",
    "10/05/01/20?",
    "[42]Artikelnummer",
    "06/01/40/55",
    "Leeg",
    "00/06/01/20",
});

TEST_F(BestLayoutRegistryTest, OneLayoutPerKindInAnyCaseReadOnce) {
    Layout("voor", kArtikelen);
    BestLayout* layout = BestLayoutRegistry::GetLayout("Voor");
    EXPECT_EQ(BestLayoutRegistry::GetLayout("voor"), layout);
    EXPECT_EQ(layout->GetSoort(), "voor");
    EXPECT_NE(dynamic_cast<ArticleLayout*>(layout), nullptr);
    EXPECT_EQ(BestLayoutRegistry::GetArticleLayout(), layout);

    ASSERT_NE(layout->GetVeldData(2), nullptr);
    const BestLayout::VeldData* prijs = layout->GetVeldData(2);
    EXPECT_EQ(prijs->GetLabel(), "Verkoopprijs");
    EXPECT_EQ(prijs->GetVeldNr(), 2);
    EXPECT_EQ(prijs->GetLenGeg(), 10);
    EXPECT_TRUE(prijs->IsReadOnly());
    EXPECT_FALSE(prijs->IsHidden());
    EXPECT_TRUE(layout->GetVeldData(3)->IsHidden() && layout->GetVeldData(3)->IsReadOnly());
    EXPECT_TRUE(layout->GetVeldData(4)->IsHidden() && !layout->GetVeldData(4)->IsReadOnly());
    EXPECT_EQ(layout->GetVeldData(0)->GetLabel(), "Memocode");
    EXPECT_EQ(layout->GetVeldData(42)->GetLenGeg(), 6);
    EXPECT_EQ(layout->GetVeldData(5)->GetLabel(), "Leeg");
    EXPECT_EQ(layout->GetVeldData(6), nullptr);
    EXPECT_EQ(layout->GetTotaleLengte(), 30 + 11 + 10 + 3 + 10 + 6);
    const auto* veld = dynamic_cast<const BestLayout::t_Veld*>(layout->GetVeldData(42));
    ASSERT_NE(veld, nullptr);
    EXPECT_EQ(veld->GetRegel(), 1);
    EXPECT_EQ(veld->GetPosLbl(), 40);
    EXPECT_EQ(veld->GetPosGeg(), 55);

    Layout("Medew", zcardtest::Crlf({"Naam", "20/01/01/20"}));
    BestLayout* medew = BestLayoutRegistry::GetLayout("MEDEW");
    EXPECT_EQ(typeid(*medew), typeid(BestLayout));
    EXPECT_EQ(medew->GetVeldData(1)->GetLabel(), "Naam");
}

TEST_F(BestLayoutRegistryTest, ANewAdministrationReadsItsOwnLayouts) {
    Labels("best", {"Naam"});
    const RelationLayout* eerste = BestLayoutRegistry::GetRelationLayout();
    EXPECT_EQ(eerste->GetVeldData(1)->GetLabel(), "Naam");
    std::filesystem::create_directories(Basis("Admin002"));
    zadmintest::WriteFile(Basis("Admin002/best.dbs"), zcardtest::Crlf({"Bedrijf", "20/01/01/20"}));
    ztlib::Administratie::Object()->SetAdmin("C:\\zelto", 2);
    ztlib::Administratie::Object()->CallCallbacks();
    EXPECT_TRUE(BestLayoutRegistry::s_Registry.empty());
    EXPECT_EQ(BestLayoutRegistry::GetRelationLayout()->GetVeldData(1)->GetLabel(), "Bedrijf");
}

TEST_F(BestLayoutRegistryTest, SlotsFollowTheFileAndBracketsKeepTheCounter) {
    std::string dbs;
    for (int i = 1; i <= 41; ++i) {
        dbs += "Veld" + std::to_string(i) + "\r\n01/01/01/01\r\n";
        if (i == 20) dbs += "[0]Memo\r\n05/01/01/01\r\n";
    }
    dbs += "[42]Nummer\r\n06/01/01/01\r\n";
    Layout("lang", dbs);
    BestLayout* layout = BestLayoutRegistry::GetLayout("lang");
    EXPECT_EQ(layout->GetVeldData(21)->GetLabel(), "Veld21");
    EXPECT_EQ(layout->GetVeldData(41)->GetLabel(), "Veld41");
    EXPECT_EQ(layout->GetVeldData(42)->GetLabel(), "Nummer");
    EXPECT_EQ(layout->GetVeldData(0)->GetLabel(), "Memo");
    EXPECT_THROW(layout->GetVeldData(48), ztlib::EMLogic);
}

TEST_F(BestLayoutRegistryTest, DamagedOrMissingFilesAreRefusedAndNotKept) {
    const std::string gevallen[] = {
        zcardtest::Crlf({"Naam", "10/03/01/1"}),   // data line too short
        zcardtest::Crlf({"Naam", "1003/01/12"}),   // digit in a separator position
        zcardtest::Crlf({"Naam", "10/0a/01/12"}),  // letter in a digit position
        zcardtest::Crlf({"Naam", "10/03/01/12", "Plaats"}),
        zcardtest::Crlf({"[]Naam", "10/03/01/12"}),
        zcardtest::Crlf({"[3Naam", "10/03/01/12"}),
        zcardtest::Crlf({"[3]", "10/03/01/12"}),
    };
    for (const std::string& dbs : gevallen) {
        Layout("slecht", dbs);
        try {
            BestLayoutRegistry::GetLayout("slecht");
            ADD_FAILURE() << dbs << " accepted";
        } catch (const ztlib::EMRFileCorrupt& e) {
            EXPECT_EQ(std::string(e.Message.c_str()).rfind("Corrupt bestand.\n", 0), 0u) << e.Message;
        }
        EXPECT_TRUE(BestLayoutRegistry::s_Registry.empty());
    }
    EXPECT_THROW(BestLayoutRegistry::GetLayout("geen"), ztlib::EMRFileOpen);
    EXPECT_TRUE(BestLayoutRegistry::s_Registry.empty());
}

TEST_F(BestLayoutRegistryTest, FindingFieldsByLabel) {
    Labels("kaart", {"Verkoopprijs:", "Postkode", "Post code", "Telef.nr", "Korting", "Omzetgroep 1"});
    const BestLayout* layout = BestLayoutRegistry::GetLayout("kaart");
    EXPECT_EQ(layout->GetVeldData(1)->GetLabel(), "Verkoopprijs");
    EXPECT_EQ(layout->VeldZoek("verkoopprijs", BestLayout::zmGelijk, false), 1);
    EXPECT_EQ(layout->VeldZoek("VERKOOPPRIJS", BestLayout::zmGelijk, false), 1)
        << "the name is put in lower case";
    EXPECT_EQ(layout->VeldZoek("prijs", BestLayout::zmBegintMet, false), -1);
    EXPECT_EQ(layout->VeldZoek("verkoop", BestLayout::zmBegintMet, false), 1);
    EXPECT_EQ(layout->VeldZoek("post?ode", BestLayout::zmBevat, false), 2);
    EXPECT_EQ(layout->VeldZoek("ost?ode", BestLayout::zmBevat, false), 2);
    EXPECT_EQ(layout->VeldZoek("rabat", BestLayout::zmBevat, false), -1);
    EXPECT_EQ(layout->VeldZoek("memo", BestLayout::zmBevat, true), -1);
    EXPECT_EQ(layout->VeldZoekU("omzetgroep", "1", false), 6);
    EXPECT_EQ(layout->VeldZoekU("omzetgroep", "2", false), -1);
    EXPECT_THROW(layout->VeldZoek("", BestLayout::zmBevat, false), ztlib::EMLogic);
    EXPECT_THROW(layout->VeldZoek("x", static_cast<BestLayout::t_ZoekMode>(3), false), ztlib::EMLogic);
    EXPECT_THROW(layout->VeldZoekU("x", "", false), ztlib::EMLogic);

    struct Rol {
        BestLayout::t_Field veld;
        int slot;
    } rollen[] = {
        {BestLayout::veldPostcode, 2},     {BestLayout::veldTelefoon, 4}, {BestLayout::veldNummer, 42},
        {BestLayout::veldArtikel, 1},  // no "artikel": slot 1
        {BestLayout::veldVerkoopprijs, 1}, {BestLayout::veldGroep, 6},    {BestLayout::veldNaam, -1},
    };
    for (const Rol& rol : rollen) EXPECT_EQ(layout->GetFieldNr(rol.veld), rol.slot) << int(rol.veld);

    TestDriver td;
    td.expectMessage("Onbekend veld-id (108) in GetFieldNr().", IDOK);
    EXPECT_EQ(layout->GetFieldNr(static_cast<BestLayout::t_Field>(108)), -1);
    ASSERT_EQ(td.messages().size(), 1u);
    EXPECT_EQ(td.messages()[0].caption, "BestLayout::GetFieldNr");
}

TEST_F(BestLayoutRegistryTest, SeasonCodesAndListFieldsShowTheirChoices) {
    Layout("voor", kArtikelen);
    zadmintest::WriteFile(Data("seizoencodes.zltt"),
                          "5\tZomer\r\n1000\tTe groot\r\n-1\tNegatief\r\ngeen tab\r\n12\tWinter\r\n");
    const BestLayout* layout = BestLayoutRegistry::GetArticleLayout();
    const auto* seizoen = dynamic_cast<const BestLayout::VeldDataLijst*>(layout->GetVeldData(3));
    ASSERT_NE(seizoen, nullptr);
    const auto& keuzes = seizoen->GetKeuzes();
    ASSERT_EQ(keuzes.size(), 3u);
    EXPECT_EQ(keuzes[0].Tekst, "(n.v.t.)");
    EXPECT_EQ(keuzes[0].Waarde, "");
    EXPECT_EQ(keuzes[1].Tekst, "005. Zomer");
    EXPECT_EQ(keuzes[1].Waarde, "5");
    EXPECT_EQ(keuzes[2].Tekst, "012. Winter");
    EXPECT_EQ(seizoen->DataNaarScherm("12"), "012. Winter");
    EXPECT_EQ(seizoen->DataNaarScherm("7"), "7");
    zadmintest::WriteFile(Data("seizoencodes.zltt"), "");
    EXPECT_EQ(seizoen->GetKeuzes().size(), 3u) << "built once";

    BestLayout::VeldDataBestLijst lijst("Land", 3, 1, 1, 20, "");
    zadmintest::WriteFile(Data("landen.lst"), "Code en naam\r\nNLD Nederland\r\nBEL Belgie\r\n");
    lijst.Inlezen("landen.lst", 3);
    ASSERT_EQ(lijst.GetKeuzes().size(), 3u);
    EXPECT_EQ(lijst.GetKeuzes()[0].Tekst, "");
    EXPECT_EQ(lijst.GetKeuzes()[1].Tekst, "NLD Nederland");
    EXPECT_EQ(lijst.GetKeuzes()[1].Waarde, "NLD");
    BestLayout::VeldDataBestLijst zonder("Land", 3, 1, 1, 20, "");
    zonder.Inlezen("geen.lst", 3);
    EXPECT_EQ(zonder.GetKeuzes().size(), 1u);

    // Visiting: every field in slot order, the season code as a list.
    struct Bezoeker : BestLayout::VeldVisitor {
        void VisitTekst(const BestLayout::VeldDataTekst& v) override {
            gezien.push_back("T" + std::to_string(v.GetVeldNr()));
        }
        void VisitLijst(const BestLayout::VeldDataLijst& v) override {
            gezien.push_back("L" + std::to_string(v.GetVeldNr()));
        }
        std::vector<std::string> gezien;
    } bezoeker;
    layout->VisitVelden(bezoeker);
    EXPECT_EQ(bezoeker.gezien, (std::vector<std::string>{"T0", "T1", "T2", "L3", "T4", "T5", "T42"}));
}

TEST_F(BestLayoutRegistryTest, WritingBackLeavesOutEmptyFieldsAndPlacesTheMemoCodeByScreen) {
    Layout("voor", kArtikelen);
    const BestLayout* layout = BestLayoutRegistry::GetLayout("voor");
    layout->Opslaan();
    EXPECT_EQ(zadmintest::ReadFile(Data("voor.dbs")), zcardtest::Crlf({
                                                          "[0]Memocode:",
                                                          "11/01/01/20",
                                                          "Omschrijving:",
                                                          "30/02/01/20",
                                                          "Verkoopprijs:",
                                                          "10/03/01/20!",
                                                          "Seizoencode:",
                                                          "03/04/01/20?!",
                                                          "Kleur:",
                                                          "10/05/01/20?",
                                                          "[42]Artikelnummer:",
                                                          "06/01/40/55",
                                                      }));
    TStringList regels;
    layout->VoegVeldToe(&regels, 6);
    EXPECT_EQ(regels.Count, 0);
    layout->VoegVeldToe(&regels, 1);
    EXPECT_EQ(regels.GetTextStr(), "Omschrijving:\r\n30/02/01/20\r\n");

    // Without slot 0 none is written.
    Labels("kaart", {"Naam"});
    BestLayoutRegistry::GetLayout("kaart")->Opslaan();
    EXPECT_EQ(zadmintest::ReadFile(Data("kaart.dbs")), zcardtest::Crlf({"Naam:", "10/01/01/20"}));
}

// ---- roles

TEST_F(BestLayoutRegistryTest, RelationRoles) {
    Labels("best", {"Naam", "Staffelkorting", "Korting:", "Pasnr."});
    const RelationLayout* layout = BestLayoutRegistry::GetRelationLayout();
    EXPECT_EQ(layout->GetKlantKortingsGroepVeld(), 2);
    EXPECT_EQ(layout->GetKortingVeld(), 3);
    EXPECT_EQ(layout->GetPasNrVeld(), 4);
    BestLayoutRegistry::Reset();
    Labels("best", {"Prijsgroep", "Klantkortingsgroep", "Kortingspercentage"});
    const RelationLayout* ander = BestLayoutRegistry::GetRelationLayout();
    EXPECT_EQ(ander->GetKlantKortingsGroepVeld(), 2);
    EXPECT_EQ(ander->GetKortingVeld(), -1);
    EXPECT_EQ(ander->GetPasNrVeld(), -1);
}

TEST_F(BestLayoutRegistryTest, ArticleRolesAndTurnoverLines) {
    Labels("voor", {"Omschrijving",  "Omzetgroep 1", "Subgroep 1",
                    "Btw 1",         "Omzetgroep 2", "Subgroep 2",
                    "Percentage 2",  "Btw 2",        "Kortingspercentage",
                    "Korting:",      "Besteltekst",  "Besteltekst 1",
                    "Besteltekst 2", "Leverancier",  "Besteltekst 3",
                    "Min. leeftijd", "Spaarpunten",  "Btw.code B",
                    "Brutoprijs B",  "Verkoopprijs", "Bruto",
                    "Inkoopprijs",   "Kleur",        "Maat",
                    "Reg. actie"});
    const ArticleLayout* layout = BestLayoutRegistry::GetArticleLayout();
    EXPECT_EQ(layout->GetArtikelVeld(), 1) << "no label holds \"artikel\"";
    const auto& omzetten = layout->GetOmzetEnBtwVelden();
    ASSERT_EQ(omzetten.size(), 2u);
    EXPECT_EQ(omzetten[0].omzetgroep, 2);
    EXPECT_EQ(omzetten[0].subgroep, 3);
    EXPECT_EQ(omzetten[0].percentage, 0);
    EXPECT_EQ(omzetten[0].btw, 18) << "the VAT-code role: the first label holding \"btw.?ode\"";
    EXPECT_EQ(omzetten[1].omzetgroep, 5);
    EXPECT_EQ(omzetten[1].subgroep, 6);
    EXPECT_EQ(omzetten[1].percentage, 7);
    EXPECT_EQ(omzetten[1].btw, 8);
    EXPECT_EQ(layout->GetKortingVeld(), 10) << "\"Kortingspercentage\" is not equal to \"korting\"";
    EXPECT_EQ(layout->GetEersteBestelTekstVeld(), 12);
    EXPECT_EQ(layout->GetAantalBestelTekstVelden(), 2) << "the run ends at Leverancier";
    EXPECT_EQ(layout->GetMinLeeftijdVeld(), 16);
    EXPECT_EQ(layout->GetSpaarpuntenVeld(), 17);
    EXPECT_EQ(layout->GetBtwBVeld(), 18);
    EXPECT_EQ(layout->GetBrutoPrijsBVeld(), 19);
    EXPECT_EQ(layout->GetVerkoopPrijsVeld(), 20);
    EXPECT_EQ(layout->GetBrutoPrijsVeld(), 19) << "the first label holding \"bruto\"";
    EXPECT_EQ(layout->GetInkoopPrijsVeld(), 22);
    EXPECT_EQ(layout->GetKleurVeld(), 23);
    EXPECT_EQ(layout->GetMaatVeld(), 24);
    EXPECT_EQ(layout->GetRegActieVeld(), 25);
    EXPECT_EQ(layout->GetFashionChequeVeld(), -1);
    EXPECT_EQ(layout->GetSalesPrijsVeld(), -1);
}

TEST_F(BestLayoutRegistryTest, TurnoverLinesWithoutNumbersAndRunsWithGaps) {
    Labels("voor", {"Artikelnummer", "Omzetgroep", "Subgroep", "Btw.code"});
    const ArticleLayout* layout = BestLayoutRegistry::GetArticleLayout();
    EXPECT_EQ(layout->GetArtikelVeld(), 1);
    ASSERT_EQ(layout->GetOmzetEnBtwVelden().size(), 1u);
    EXPECT_EQ(layout->GetOmzetEnBtwVelden()[0].omzetgroep, 2);
    EXPECT_EQ(layout->GetOmzetEnBtwVelden()[0].subgroep, 3);
    EXPECT_EQ(layout->GetOmzetEnBtwVelden()[0].btw, 4);
    EXPECT_EQ(layout->GetEersteBestelTekstVeld(), 0);
    EXPECT_EQ(layout->GetAantalBestelTekstVelden(), -1);

    BestLayoutRegistry::Reset();
    Layout("voor", zcardtest::Crlf({"Naam", "10/01/01/20", "Artikelgroep", "02/02/01/20", "Bestel tekst a",
                                    "10/03/01/20", "Vrij", "00/04/01/20", "Bestel tekst b", "10/05/01/20"}));
    const ArticleLayout* ander = BestLayoutRegistry::GetArticleLayout();
    ASSERT_EQ(ander->GetOmzetEnBtwVelden().size(), 1u);
    EXPECT_EQ(ander->GetOmzetEnBtwVelden()[0].omzetgroep, 2) << "the first label holding \"groep\"";
    EXPECT_EQ(ander->GetOmzetEnBtwVelden()[0].btw, -1);
    EXPECT_EQ(ander->GetEersteBestelTekstVeld(), 3);
    EXPECT_EQ(ander->GetAantalBestelTekstVelden(), 2) << "a zero-length slot does not end the run";
}

}  // namespace
