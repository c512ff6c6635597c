// A receipt line filled from the till's article source, and the print
// location of its article.
#include <gtest/gtest.h>

#include "Devudo/ArtikelSource.h"
#include "Devudo/BonRegel.h"
#include "Devudo/SpaarPunten.h"
#include "bonregel_fixture.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"

namespace {

using Devudo::ArtikelSource;
using Devudo::t_BonRegel;

// Slots 1 on, in this order; the card number in slot 42.
const char* const kLabels[] = {"Artikel", "Bruto",      "Inkoopprijs", "Omzetgroep", "Btw.code",
                               "Locatie", "Bon tekst",  "Activiteit",  "Eenheid",    "Prijs per",
                               "Op bon",  "Salesprijs", "Spaarpunten", "Inhoud"};

class VulVanArtKaartTest : public devudotest::BonRegelTest {
protected:
    void SetUp() override {
        BonRegelTest::SetUp();
        std::string dbs;
        int slot = 1;
        for (const char* label : kLabels) {
            char data[32];
            std::snprintf(data, sizeof data, "12/%02d/01/20", slot++);
            dbs += std::string(label) + ":\r\n" + data + "\r\n";
        }
        dbs += "[42]Nummer:\r\n06/60/01/20\r\n";
        devudotest::WriteFile(Data("voor.dbs"), dbs);
        devudotest::WriteFile(Data("klantenkaart.ini"), "[Klant]\r\nOmzetgroepPnt4=3\r\n");
    }
    void TearDown() override {
        Devudo::SpaarPunten::DestroyObject();
        BonRegelTest::TearDown();
    }
    long Kaart(long nr, std::initializer_list<std::pair<int, const char*>> waarden) {
        ArtikelSource bron;
        TStringList velden;
        for (int i = 0; i < 48; ++i) velden.Add("");
        for (const auto& [slot, tekst] : waarden) velden.Put(slot, tekst);
        velden.Put(42, IntToStr(static_cast<int>(nr)));
        return bron.InsertRecordS(&velden);
    }
    const TDateTime dag = EncodeDate(2012, 11, 1);
};

TEST_F(VulVanArtKaartTest, FillsTheLineFromTheCard) {
    const long rec = Kaart(4711, {{1, "Kaas"},
                                  {2, "12,10"},
                                  {3, "4,125"},
                                  {4, "4"},
                                  {5, "2"},
                                  {6, "Keuken"},
                                  {7, "Belegen"},
                                  {8, "12"},
                                  {9, "kg"},
                                  {10, "1"},
                                  {11, "J"},
                                  {13, "2"},
                                  {14, "0,5"}});
    ArtikelSource bron;
    ASSERT_GT(bron.Read(Devudo::ArtikelId(4711, rec)), 0);
    t_BonRegel r;
    r.setKorting(25, Devudo::kstHandmatig);
    r.VulVanArtKaart(bron, dag);
    EXPECT_EQ(r.GetArtNr(), 4711);
    EXPECT_EQ(r.GetArtNrPnt(), rec);
    ASSERT_NE(r.GetArticleCard(), nullptr);
    EXPECT_EQ(r.GetArticleCard()->GetValue(1).Trim(), "Kaas");
    EXPECT_EQ(r.omschrijving, "Kaas");
    EXPECT_EQ(r.bontekst, std::vector<AnsiString>{"Belegen"});
    EXPECT_DOUBLE_EQ(r.inkoopprijs, 4.13);
    EXPECT_EQ(r.activiteit, 12);
    EXPECT_DOUBLE_EQ(r.getKorting(), 0);
    EXPECT_EQ(r.getKortingsType(), Devudo::kstNormaal);
    EXPECT_DOUBLE_EQ(r.GetOrigPrijs(), 12.10);
    EXPECT_DOUBLE_EQ(r.getBasisPrijs(), 12.10);
    EXPECT_EQ(r.getPrijsType(), Devudo::ptNormaal);
    EXPECT_EQ(r.eenheid, "kg");
    EXPECT_EQ(r.prijsPer, 1);
    EXPECT_TRUE(r.GetNietVerdichten()) << "unit-price lines are never merged";
    EXPECT_EQ(r.omzetten.GetEersteGroep(), 4);
    EXPECT_EQ(r.omzetten.GetEersteBtw(), 2);
    EXPECT_EQ(r.punten, 3 + 2) << "points of the revenue group plus the card's own";
    EXPECT_DOUBLE_EQ(r.GetInhoud(), 0.5);

    EXPECT_EQ(r.BepaalLocatie(bron), "Keuken");
    t_BonRegel onbekend;
    onbekend.artNr = 999;
    EXPECT_EQ(onbekend.BepaalLocatie(bron), "") << "a number that is not on file";
    EXPECT_EQ(t_BonRegel().BepaalLocatie(bron), "");
}

TEST_F(VulVanArtKaartTest, SalesPriceOfTheDayWinsUnlessItIsZero) {
    const long metSales = Kaart(1, {{1, "Wijn"}, {2, "9,95"}, {12, "7,50"}});
    const long nulSales = Kaart(2, {{1, "Bier"}, {2, "1,95"}, {12, "0"}});
    ArtikelSource bron;
    bron.Read(Devudo::ArtikelId(1, metSales));
    t_BonRegel a;
    a.VulVanArtKaart(bron, dag);
    EXPECT_DOUBLE_EQ(a.getBasisPrijs(), 7.50);
    EXPECT_EQ(a.getPrijsType(), Devudo::ptSalesPrijs);
    EXPECT_DOUBLE_EQ(a.GetOrigPrijs(), 9.95);
    EXPECT_FALSE(a.GetNietVerdichten());
    bron.Read(Devudo::ArtikelId(2, nulSales));
    t_BonRegel b;
    b.VulVanArtKaart(bron, dag);
    EXPECT_DOUBLE_EQ(b.getBasisPrijs(), 1.95);
    EXPECT_EQ(b.getPrijsType(), Devudo::ptNormaal);
}

}  // namespace
