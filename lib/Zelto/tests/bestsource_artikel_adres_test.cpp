// Stock and price fields of article cards; address blocks, house numbers,
// postal barcode texts and personal-data fields of relation cards.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bestsource_test_helper.h"
#include "rtl/Classes.h"

using ztlib::TBestSource;

namespace {

class ArtikelVeldTest : public zcardtest::CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        Layout("voor", zcardtest::Crlf({"Artikel:", "10/03/01/11", "In voorraad:", "10/04/01/11",
                                        "In prod.:", "08/05/01/11", "In order:", "08/06/01/11",
                                        "Inkoopprijs:", "10/07/01/11", "Gem.ink.prijs:", "10/08/01/11",
                                        "Stuksvoorraad:", "03/09/01/11"}));
        bron = std::make_unique<TBestSource>("voor");
        bron->Get(2);
    }
    std::unique_ptr<TBestSource> bron;
};

TEST_F(ArtikelVeldTest, StockSlotServiceArticlesAndFreeStock) {
    EXPECT_EQ(bron->GetVoorraadRegelNr(), 2);
    bron->SetFieldTekst(2, "10");
    bron->SetFieldTekst(3, "2");
    bron->SetFieldTekst(4, "3");
    EXPECT_FALSE(bron->IsDienstArtikel());
    EXPECT_DOUBLE_EQ(bron->GetVrijeVoorraad(), 5.0);
    bron->SetFieldTekst(2, "Dienst");
    EXPECT_TRUE(bron->IsDienstArtikel());
    EXPECT_DOUBLE_EQ(bron->GetVrijeVoorraad(), 0.0);
    bron->SetFieldTekst(5, "12,50");
    EXPECT_DOUBLE_EQ(bron->BepaalVvpInkoopPrijs(), 12.5);
    for (const auto& [tekst, stuks] :
         std::vector<std::pair<const char*, bool>>{{" J ", true}, {"ja", false}, {"", false}}) {
        bron->SetFieldTekst(7, tekst);
        EXPECT_EQ(bron->IsStuksVoorraad(), stuks) << tekst;
    }
}

TEST_F(ArtikelVeldTest, FreeStockSlotWins) {
    Layout("voor", zcardtest::Crlf({"Artikel:", "10/03/01/11", "In voorraad:", "10/04/01/11",
                                    "Vrije voorraad:", "08/05/01/11"}));
    TBestSource vrij("voor");
    vrij.Get(2);
    vrij.SetFieldTekst(2, "10");
    vrij.SetFieldTekst(3, "7");
    EXPECT_DOUBLE_EQ(vrij.GetVrijeVoorraad(), 7.0);
}

TEST_F(ArtikelVeldTest, AveragePurchasePrice) {
    const struct {
        const char* voorraad;
        double prijs, aantal;
        bool inVoorraad;
        const char* gip;
        const char* reden;
    } gevallen[] = {
        {"10", 5, 10, true, "5", "the stock already holds the receipt: stock before 0"},
        {"10", 5, 10, false, "4,5", "10 at 4 and 10 at 5"},
        {"10", 5, -3, false, "4", "a negative quantity counts 0"},
        {"0", 5, 0, false, "4", "nothing in stock and nothing received: unchanged"},
    };
    for (const auto& g : gevallen) {
        bron->SetFieldTekst(2, g.voorraad);
        bron->SetFieldTekst(6, "4");
        bron->SetFieldInkoopPrijs(g.prijs, g.aantal, g.inVoorraad);
        EXPECT_EQ(bron->GetFieldDOS(6).Trim().str(), g.gip) << g.reden;
        EXPECT_EQ(bron->GetFieldDOS(5).Trim().str(), "5") << g.reden;
    }
}

class AdresTest : public zcardtest::CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        Layout("best", zcardtest::Crlf({"Naam:",       "60/03/01/11", "Adres:",        "30/04/01/11",
                                        "Postcode:",   "08/05/01/11", "Plaats:",       "20/06/01/11",
                                        "Land:",       "10/07/01/11", "Contactpers.:", "20/08/01/11",
                                        "Afl-adres:",  "30/09/01/11", "Afl-postcode:", "08/10/01/11",
                                        "Afl-plaats:", "20/11/01/11", "Huisnr:",       "06/12/01/11"}));
        bron = std::make_unique<TBestSource>("best");
        bron->Get(2);
    }
    std::vector<std::string> Regels(bool aflever, bool contact) {
        TStringList lijst;
        lijst.Add("vooraf");
        if (aflever)
            bron->GetAfleverAdres(&lijst, contact);
        else
            bron->GetNAW(&lijst, contact);
        std::vector<std::string> r;
        for (int i = 0; i < lijst.Count; ++i) r.push_back(lijst.Get(i).str());
        return r;
    }
    std::unique_ptr<TBestSource> bron;
};

TEST_F(AdresTest, SplitAtAWordBoundary) {
    const struct {
        const char* tekst;
        const char* deel1;
        const char* deel2;
    } gevallen[] = {
        {"Jansen en Zonen Handelsmaatschappij voor Bouwmaterialen BV", "Jansen en Zonen Handelsmaatschappij",
         "voor Bouwmaterialen BV"},
        {"Stichting Administratiekantoor Noord-Holland Zuid", "Stichting Administratiekantoor Noord",
         "-Holland Zuid"},
        {"Abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrs", "Abcdefghijklmnopqrstuvwxyzabcdefghijklm",
         "nopqrs"},
        {"Kort   ", "Kort", ""},
    };
    for (const auto& g : gevallen) {
        AnsiString d1, d2;
        bron->SplitsString(g.tekst, 39, d1, d2);
        EXPECT_EQ(d1.str(), g.deel1);
        EXPECT_EQ(d2.str(), g.deel2);
    }
}

TEST_F(AdresTest, AddressBlocksFallBackLineByLine) {
    bron->SetFieldTekst(1, "Jansen en Zonen Handelsmaatschappij voor Bouwmaterialen BV");
    bron->SetFieldTekst(2, "Dorpsstraat 12 a");
    bron->SetFieldTekst(3, "1234 AB");
    bron->SetFieldTekst(4, "Ede");
    bron->SetFieldTekst(6, "Piet");
    const std::vector<std::string> naw = {"vooraf",
                                          "Jansen en Zonen Handelsmaatschappij",
                                          "voor Bouwmaterialen BV",
                                          "Dorpsstraat 12 a",
                                          "1234 AB Ede",
                                          ""};
    EXPECT_EQ(Regels(false, false), naw);
    EXPECT_EQ(Regels(true, false), naw);
    std::vector<std::string> metContact = naw;
    metContact.insert(metContact.begin() + 3, "Piet");
    EXPECT_EQ(Regels(false, true), metContact);
    bron->SetFieldTekst(7, "Laan 1");
    bron->SetFieldTekst(9, "Arnhem");
    EXPECT_EQ(Regels(true, false),
              (std::vector<std::string>{"vooraf", "Jansen en Zonen Handelsmaatschappij",
                                        "voor Bouwmaterialen BV", "Laan 1", "Arnhem", ""}));
}

TEST_F(AdresTest, HouseNumbersAndKix) {
    const struct {
        const char* adres;
        const char* postcode;
        const char* huisnr;
        const char* kix;
    } gevallen[] = {
        {"Dorpsstraat 12 a", "1234 ab", "12 a", "1234AB12Xa"},
        {"Dorpsstraat 12a", "1234AB", "12a", "1234AB12Xa"},
        {"Laan 1940-1945 3", "1234 AB", "3", "1234AB3"},
        {"Dorpsstraat 12", "1234", "12", ""},
        {"Dorpsstraat 12", "0000AB", "12", ""},
        {"Zonder nummer", "1234 AB", "7b", "1234AB7Xb"},
    };
    bron->SetFieldTekst(10, "7b");
    for (const auto& g : gevallen) {
        bron->SetFieldTekst(2, g.adres);
        bron->SetFieldTekst(3, g.postcode);
        EXPECT_EQ(bron->GetHuisNr().str(), g.huisnr) << g.adres;
        EXPECT_EQ(bron->GetKix().str(), g.kix) << g.adres;
    }
}

TEST_F(AdresTest, PersonalDataFieldsHaveDefaultsWrittenOnce) {
    const std::vector<AnsiString> velden = TBestSource::GetPersoonsVelden();
    ASSERT_EQ(velden.size(), 39u);
    EXPECT_EQ(velden.front(), "naam");
    EXPECT_EQ(velden.back(), "aanhef");
    const std::string ini = zadmintest::ReadFile(Data("best_persoonsvelden.ini"));
    EXPECT_NE(ini.find("veld1=naam"), std::string::npos);
    EXPECT_NE(ini.find("veld39=aanhef"), std::string::npos);
    TBestSource::SetPersoonsVelden({"Geb.datum", " pasn "});
    EXPECT_EQ(TBestSource::GetPersoonsVelden(), (std::vector<AnsiString>{"geb.datum", "pasn"}));
}

}  // namespace
