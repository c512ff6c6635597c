// Revenue per group and VAT code, and the five VAT lines of a receipt:
// deposits without VAT, second-hand sales under the margin scheme at the
// high rate of the day, purchases and loan money outside the VAT lines.
#include "Devudo/BtwRegels.h"

#include <gtest/gtest.h>

#include "Zelto/EZelto.h"
#include "bonregel_fixture.h"

namespace {

using Devudo::t_BonRegel;
using Devudo::t_BtwRegel;

class BtwRegelsTest : public devudotest::BonRegelTest {
protected:
    static t_BonRegel Speciaal(Devudo::e_SpeciaalArtikel code, double bedrag, double aantal = 1) {
        t_BonRegel r;
        r.SetSpeciaalArtikel(code);
        r.setPrijs(bedrag, Devudo::ptHandmatig);
        r.aantal = aantal;
        return r;
    }
    static t_BonRegel Verkoop2deHands(double bedrag, double inkoopWaarde) {
        auto r = Speciaal(Devudo::saVerkoop2deHands, bedrag);
        Devudo::OrvTweedeHands::stArt art;
        art.inkoopPrijs = inkoopWaarde;
        r.setTweedeHands(art);
        return r;
    }
    struct Uitkomst {
        t_BtwRegel btw[5];
        double totaalBtw = -1, totaalExcl = -1;
    };
    static Uitkomst Maak(const std::vector<t_BonRegel>& regels, TDateTime datum, bool excl = false) {
        Uitkomst u;
        Devudo::MaakBtwRegels(datum, regels, u.btw, u.totaalBtw, u.totaalExcl, excl);
        return u;
    }
};

TEST_F(BtwRegelsTest, GrossLineIsNettedPerGroupAndCode) {
    const auto u = Maak({Regel(1, 1, 12.10, 1, 3, 2)}, Dag(2012, 11, 1));
    for (int k = 0; k < 5; ++k) EXPECT_EQ(u.btw[k].BtwCode, k);
    EXPECT_DOUBLE_EQ(u.btw[1].BtwPerc, 6);
    EXPECT_DOUBLE_EQ(u.btw[2].BtwPerc, 21);
    EXPECT_DOUBLE_EQ(u.btw[2].Omzet, 10.00);
    EXPECT_DOUBLE_EQ(u.btw[2].BtwBedrag, 2.10);
    EXPECT_DOUBLE_EQ(u.totaalBtw, 2.10);
    EXPECT_DOUBLE_EQ(u.totaalExcl, 10.00);

    std::map<int, Devudo::t_OmzetGrp> groepen{{99, {}}};
    double d1 = 9, d2 = 9, d3 = 9, d4 = 9, d5 = 9, leen = 1.5;
    Devudo::VerzamelBedragen(Dag(2012, 11, 1), {Regel(1, 1, 12.10, 1, 3, 2)}, groepen, d1, d2, d3, d4, d5,
                             false, leen);
    ASSERT_EQ(groepen.size(), 1u) << "the map is emptied first";
    EXPECT_DOUBLE_EQ(groepen[3].bruto[2], 12.10);
    EXPECT_DOUBLE_EQ(groepen[3].netto[2], 10.00);
    EXPECT_DOUBLE_EQ(groepen[3].brutoTotaal, 12.10);
    EXPECT_DOUBLE_EQ(groepen[3].nettoTotaal, 10.00);
    EXPECT_EQ(d1 + d2 + d3 + d4 + d5, 0);
    EXPECT_DOUBLE_EQ(leen, 1.5) << "loan money adds to what the caller passes";
}

TEST_F(BtwRegelsTest, MixedReceiptWithMarginSchemeLine) {
    auto bier = Regel(1, 1, 1.21, 2, 1, 2);  // 2.42 at 21 %
    bier.statiegeld = 0.25;                  // 0.50 deposit inside the line
    const std::vector<t_BonRegel> regels{
        bier,
        Regel(2, 2, 5.30, 1, 2, 1),  // 5.00 + 0.30 at 6 %
        Speciaal(Devudo::saStatiegeld, 3.90),
        Verkoop2deHands(120, 60),
        Speciaal(Devudo::saInkoop2deHands, -30),
        Speciaal(Devudo::saLeengeld, 10),
        Speciaal(Devudo::saAanbetaling, 25),
    };
    std::map<int, Devudo::t_OmzetGrp> groepen;
    double inRegels, statiegeld, inkoop, verkoop, inkoopWaarde, leen = 0;
    Devudo::VerzamelBedragen(Dag(2012, 11, 1), regels, groepen, inRegels, statiegeld, inkoop, verkoop,
                             inkoopWaarde, false, leen);
    EXPECT_DOUBLE_EQ(inRegels, 0.50);
    EXPECT_DOUBLE_EQ(statiegeld, 3.90);
    EXPECT_DOUBLE_EQ(inkoop, -30);
    EXPECT_DOUBLE_EQ(verkoop, 120);
    EXPECT_DOUBLE_EQ(inkoopWaarde, 60);
    EXPECT_DOUBLE_EQ(leen, 10);
    EXPECT_EQ(groepen.size(), 2u) << "the down payment is no revenue";

    const auto u = Maak(regels, Dag(2012, 11, 1));
    // Margin 60 at 21 %: VAT round(60 - 60 x 100/121) = 10.41, net 49.59.
    EXPECT_DOUBLE_EQ(u.btw[0].Omzet, 60 + 0.50 + 3.90);
    EXPECT_DOUBLE_EQ(u.btw[0].BtwBedrag, 0);
    EXPECT_DOUBLE_EQ(u.btw[1].Omzet, 5.00);
    EXPECT_DOUBLE_EQ(u.btw[1].BtwBedrag, 0.30);
    EXPECT_DOUBLE_EQ(u.btw[2].Omzet, 2.00 + 49.59);
    EXPECT_DOUBLE_EQ(u.btw[2].BtwBedrag, 0.42 + 10.41);
    EXPECT_DOUBLE_EQ(u.totaalBtw, 0.30 + 0.42 + 10.41);
    EXPECT_DOUBLE_EQ(u.totaalExcl, 5.00 + 2.00 + 49.59 + 60 + 0.50 + 3.90);
}

TEST_F(BtwRegelsTest, MarginSchemeTaxesAtTheHighRateOfTheDay) {
    const struct {
        TDateTime datum;
        double verkoop, inkoop, code0, code2, btw2;
        const char* reden;
    } gevallen[] = {
        {EncodeDate(2012, 9, 30), 120, 60, 60, 50.42, 9.58, "19 % up to 30 September 2012"},
        {EncodeDate(2012, 10, 1), 120, 60, 60, 49.59, 10.41, "21 % from 1 October 2012"},
        {EncodeDate(2011, 5, 1), 120, 60, 60, 50.42, 9.58, "before the table: its first month"},
        {EncodeDate(2024, 5, 1), 120, 60, 60, 49.59, 10.41, "after the table: its last month"},
        {EncodeDate(2012, 11, 1), 50, 60, 50, 0, 0, "a loss: the sale is all code 0"},
        {EncodeDate(2012, 11, 1), 60, 60, 60, 0, 0, "no margin"},
    };
    for (const auto& g : gevallen) {
        const auto u = Maak({Verkoop2deHands(g.verkoop, g.inkoop)}, g.datum);
        EXPECT_DOUBLE_EQ(u.btw[0].Omzet, g.code0) << g.reden;
        EXPECT_DOUBLE_EQ(u.btw[2].Omzet, g.code2) << g.reden;
        EXPECT_DOUBLE_EQ(u.btw[2].BtwBedrag, g.btw2) << g.reden;
        EXPECT_DOUBLE_EQ(u.totaalBtw, g.btw2) << g.reden;
        EXPECT_DOUBLE_EQ(u.totaalExcl, g.code0 + g.code2) << g.reden;
    }
}

TEST_F(BtwRegelsTest, SecondHandSaleWithoutItsDataIsRefused) {
    auto r = Speciaal(Devudo::saVerkoop2deHands, 40);
    Uitkomst u;
    try {
        Devudo::MaakBtwRegels(Dag(2012, 11, 1), {Regel(1, 1, 2, 1), r}, u.btw, u.totaalBtw, u.totaalExcl,
                              false);
        FAIL() << "no error";
    } catch (const ztlib::EMRuntime& e) {
        EXPECT_EQ(std::string(e.Message.c_str())
                      .rfind("Bonregel corrupt, 2de hands verkoop gegevens ontbreken\n", 0),
                  0u);
    }
}

TEST_F(BtwRegelsTest, SkippedLinesAndUnknownCodes) {
    auto menuDish = Regel(1, 1, 0, 1);
    menuDish.SetMenu(1);
    auto nul = Regel(2, 2, 5, 0);
    nul.statiegeld = 0.10;
    auto vreemd = Regel(3, 3, 8, 1);
    vreemd.omzetten = ztlib::ArtikelOmzetLijst();
    vreemd.omzetten.AddOmzetGroep(4, 0, 100, 7);
    vreemd.prijsExclBtw = true;
    std::map<int, Devudo::t_OmzetGrp> groepen;
    double d1, d2, d3, d4, d5, leen = 0;
    Devudo::VerzamelBedragen(Dag(2012, 11, 1), {menuDish, nul, vreemd}, groepen, d1, d2, d3, d4, d5, true,
                             leen);
    ASSERT_EQ(groepen.size(), 1u) << "a free menu dish and a line of quantity 0 bring no revenue";
    EXPECT_DOUBLE_EQ(groepen[4].netto[0], 8) << "VAT code 7 counts as code 0";
    EXPECT_DOUBLE_EQ(groepen[4].nettoTotaal, 8);
    EXPECT_DOUBLE_EQ(groepen[4].bruto[0], 0) << "excluding VAT the gross amounts stay 0";
    EXPECT_DOUBLE_EQ(groepen[4].brutoTotaal, 0);
}

TEST_F(BtwRegelsTest, LineWithoutRevenueSplitIsGroupZeroWithoutVat) {
    auto tekst = Speciaal(Devudo::saVrijeTekst, 4.50);
    const auto u = Maak({tekst}, Dag(2012, 11, 1));
    EXPECT_DOUBLE_EQ(u.btw[0].Omzet, 4.50);
    EXPECT_DOUBLE_EQ(u.totaalExcl, 4.50);
    EXPECT_DOUBLE_EQ(u.totaalBtw, 0);
}

TEST(BtwRegelTest, FindPercentageOfACode) {
    const std::vector<t_BtwRegel> regels{{0, 0, 1, 0}, {2, 21, 10, 2.1}, {2, 19, 5, 0.95}};
    double perc = -1;
    EXPECT_TRUE(Devudo::FindBtwPerc(regels, 2, perc));
    EXPECT_DOUBLE_EQ(perc, 21);
    EXPECT_FALSE(Devudo::FindBtwPerc(regels, 3, perc));
    EXPECT_DOUBLE_EQ(perc, 21);
}

}  // namespace
