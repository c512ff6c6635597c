// A receipt as a whole: the merge test of a new line and merging two
// receipts, the totals with their rounding, manual prices and discounts.
#include "Devudo/BonRegels.h"

#include <gtest/gtest.h>

#include <functional>

#include "Devudo/OrvSettings.h"
#include "bonregel_fixture.h"

namespace {

using Devudo::t_BonRegel;

class BonRegelsTest : public devudotest::BonRegelTest {
protected:
    t_BonRegel Statiegeld(double bedrag, double aantal = 1) {
        t_BonRegel r;
        r.SetSpeciaalArtikel(Devudo::saStatiegeld);
        r.setPrijs(bedrag, Devudo::ptHandmatig);
        r.aantal = aantal;
        return r;
    }
};

TEST_F(BonRegelsTest, MergeTestRunsItsChecksInOrder) {
    const struct {
        std::function<void(t_BonRegel& a, t_BonRegel& b)> zet;
        bool verwacht;
        const char* reden;
    } gevallen[] = {
        {[](t_BonRegel&, t_BonRegel&) {}, true, "equal article lines"},
        {[](t_BonRegel&, t_BonRegel& b) { b.SetNietVerdichten(true); }, false, "the new line may not merge"},
        {[](t_BonRegel& a, t_BonRegel&) { a.SetMenu(1); }, false, "the existing line is a menu dish"},
        {[](t_BonRegel&, t_BonRegel& b) { b.SetMedewerker(4); }, false, "another employee"},
        {[](t_BonRegel& a, t_BonRegel&) { a.kaarten = {"1"}; }, false, "a line with a card"},
        {[](t_BonRegel&, t_BonRegel& b) { b.artNrPnt = 8; }, false, "another article"},
        {[](t_BonRegel&, t_BonRegel& b) { b.gang = 2; }, false, "another course"},
        {[](t_BonRegel&, t_BonRegel& b) { b.kenmerk1 = 1; }, false, "another first marker"},
        {[](t_BonRegel&, t_BonRegel& b) { b.kenmerk2 = 1; }, false, "another second marker"},
        {[](t_BonRegel&, t_BonRegel& b) { b.betMetPunten = true; }, false, "one paid with points"},
        {[](t_BonRegel&, t_BonRegel& b) { b.bereidingswijzen.emplace_back("Saus", u"", 0); }, false,
         "other preparation methods"},
        {[](t_BonRegel&, t_BonRegel& b) { b.statiegeld = 0.1; }, false, "another deposit"},
        {[](t_BonRegel&, t_BonRegel& b) { b.setKorting(0, Devudo::kstHandmatig); }, false, "discount kind 2"},
        {[](t_BonRegel&, t_BonRegel& b) { b.setKorting(0, Devudo::kstAutomatisch); }, true,
         "discount kind 3"},
        {[](t_BonRegel&, t_BonRegel& b) { b.setPrijs(2.5, Devudo::ptHandmatig); }, false, "price kind 2"},
        {[](t_BonRegel&, t_BonRegel& b) { b.setPrijs(2.5, Devudo::ptSalesPrijs); }, true, "price kind 13"},
        {[](t_BonRegel&, t_BonRegel& b) { b.setPrijs(2.5, Devudo::t_PrijsType(11)); }, true, "price kind 11"},
        {[](t_BonRegel&, t_BonRegel& b) { b.setPrijs(2.5, Devudo::t_PrijsType(9)); }, false, "price kind 9"},
        {[](t_BonRegel&, t_BonRegel& b) { b.setKorting(10, Devudo::kstAutomatisch); }, true,
         "a differing discount that is automatic"},
        {[](t_BonRegel&, t_BonRegel& b) { b.setKorting(10, Devudo::kstNormaal); }, false,
         "a differing discount of kind 1"},
        {[](t_BonRegel& a, t_BonRegel& b) {
             a.setKorting(10, Devudo::kstAutomatisch);
             b.setKorting(10.001, Devudo::kstNormaal);
         },
         true, "discounts equal to the cent"},
        {[](t_BonRegel&, t_BonRegel& b) { b.setPrijs(2.0, Devudo::ptKortingsGroep); }, true,
         "a discount-group price beside the normal one, same original price"},
        {[](t_BonRegel&, t_BonRegel& b) { b.setPrijs(2.0, Devudo::ptSalesPrijs); }, false,
         "another price of kind 13"},
        {[](t_BonRegel&, t_BonRegel& b) {
             b.setPrijs(2.0, Devudo::ptKortingsGroep);
             b.SetOrigPrijs(2.6);
         },
         false, "another original price"},
        {[](t_BonRegel&, t_BonRegel& b) { b.SetInhoud(0.33); }, false, "another content"},
        {[](t_BonRegel&, t_BonRegel& b) { b.SetCadeaukaartNr(ztlib::JaarNr(2012, 1)); }, false,
         "a gift card"},
        {[](t_BonRegel&, t_BonRegel& b) { b.SetFashionChequeKaartNr("77"); }, false, "a FashionCheque card"},
    };
    for (const auto& g : gevallen) {
        auto a = Regel(7, 7, 2.5, 1);
        auto b = Regel(7, 7, 2.5, 1);
        g.zet(a, b);
        EXPECT_EQ(Devudo::KanVerdichtenInvoer(a, b), g.verwacht) << g.reden;
    }
}

TEST_F(BonRegelsTest, DepositLinesAlwaysMergeOtherSpecialLinesNever) {
    auto a = Statiegeld(0.25);
    auto b = Statiegeld(3.90, 2);
    b.kenmerk1 = 4;
    b.setKorting(5, Devudo::kstHandmatig);
    EXPECT_TRUE(Devudo::KanVerdichtenInvoer(a, b));
    b.kaarten = {"1"};
    EXPECT_FALSE(Devudo::KanVerdichtenInvoer(a, b)) << "cards still count";
    auto leen = Statiegeld(5);
    leen.SetSpeciaalArtikel(Devudo::saLeengeld);
    EXPECT_FALSE(Devudo::KanVerdichtenInvoer(leen, leen));
    EXPECT_TRUE(Devudo::BonRegelArtNrNE(a, leen));
    EXPECT_FALSE(Devudo::BonRegelArtNrNE(a, b));
}

TEST_F(BonRegelsTest, MergingAddsQuantitiesAndDropsLinesThatComeToZero) {
    std::vector<t_BonRegel> doel{Regel(1, 1, 2, 2), Regel(2, 2, 3, 1.0005)};
    auto vast = Regel(3, 3, 1, 1);
    vast.SetNietVerdichten(true);
    doel.push_back(vast);
    const std::vector<t_BonRegel> bron{Regel(1, 1, 2, -2), Regel(2, 2, 3, 0.0001), vast, Regel(4, 4, 1, 1)};
    Devudo::MergeBonRegels(doel, bron);
    ASSERT_EQ(doel.size(), 4u);
    EXPECT_EQ(doel[0].GetArtNr(), 2);
    EXPECT_DOUBLE_EQ(doel[0].aantal, 1.001) << "rounded to 3 decimals after adding";
    EXPECT_EQ(doel[1].GetArtNr(), 3);
    EXPECT_EQ(doel[2].GetArtNr(), 3) << "a line that may not merge is appended";
    EXPECT_EQ(doel[3].GetArtNr(), 4);
}

TEST_F(BonRegelsTest, TotalsAddDepositsAndSplitDiscountsFromSurcharges) {
    auto bier = Regel(1, 1, 1.5, 6);
    bier.statiegeld = 0.15;  // 0.90 for six
    auto korting = Regel(2, 2, 10, 1);
    korting.setKorting(25, Devudo::kstHandmatig);
    auto toeslag = Regel(3, 3, 20, 1);
    toeslag.setKorting(-10, Devudo::kstHandmatig);
    auto leen1 = Regel(0, 0, 10.005, 1);
    leen1.SetSpeciaalArtikel(Devudo::saLeengeld);
    auto leen2 = leen1;
    const std::vector<t_BonRegel> regels{bier, korting, toeslag, leen1, leen2};

    EXPECT_DOUBLE_EQ(Devudo::BerekenBonTotaal(regels, Dag(2012, 11, 1)), 9 + 0.9 + 7.5 + 22 + 20.02);
    EXPECT_DOUBLE_EQ(Devudo::BerekenBonTotaalZKT(regels), 9 + 0.9 + 10 + 20 + 20.02);
    EXPECT_DOUBLE_EQ(Devudo::BerekenKortingTotaal(regels), 2.5);
    EXPECT_DOUBLE_EQ(Devudo::BerekenKortingOver(regels), 10);
    EXPECT_DOUBLE_EQ(Devudo::BerekenToeslagTotaal(regels), 2);
    EXPECT_DOUBLE_EQ(Devudo::BerekenToeslagOver(regels), 20);
    EXPECT_DOUBLE_EQ(Devudo::BerekenLeengeld(regels), 20.02);
    EXPECT_DOUBLE_EQ(Devudo::BerekenBonTotaal({}, Dag(2012, 11, 1)), 0);
}

TEST_F(BonRegelsTest, TotalExcludingVatIsTurnoverPlusVat) {
    auto* settings = Devudo::OrvSettings::Object();
    settings->ExclusiefBtw = true;
    struct Terug {
        ~Terug() { Devudo::OrvSettings::Object()->ExclusiefBtw = false; }
    } terug;
    auto a = Regel(1, 1, 10, 3, 1, 2);  // net 30.00 at 21 %
    a.prijsExclBtw = true;
    a.statiegeld = 0.25;                  // 0.75 without VAT
    auto b = Regel(2, 2, 3.33, 1, 1, 1);  // net 3.33 at 6 %
    b.prijsExclBtw = true;
    EXPECT_DOUBLE_EQ(Devudo::BerekenBonTotaal({a, b}, Dag(2012, 11, 1)), 30 + 6.3 + 0.75 + 3.33 + 0.2);
    EXPECT_DOUBLE_EQ(Devudo::BerekenBonTotaal({}, Dag(2012, 11, 1)), 0);
}

TEST_F(BonRegelsTest, ManualPricesAndDiscountsLeaveLoanMoneyAlone) {
    auto hand = Regel(1, 1, 3, 1);
    hand.SetOrigPrijs(4);
    hand.setPrijs(3, Devudo::ptHandmatig);
    hand.setKorting(15, Devudo::kstHandmatig);
    auto leen = Regel(0, 0, 50, 1);
    leen.SetSpeciaalArtikel(Devudo::saLeengeld);
    leen.setPrijs(50, Devudo::ptHandmatig);
    std::vector<t_BonRegel> regels{leen};
    EXPECT_FALSE(Devudo::HandmatigeKortingenOfPrijzenAanwezig(regels));
    regels.push_back(hand);
    EXPECT_TRUE(Devudo::HandmatigeKortingenOfPrijzenAanwezig(regels));
    Devudo::ResetHandmatigeKortingenOfPrijzen(regels);
    EXPECT_EQ(regels[0].getPrijsType(), Devudo::ptHandmatig);
    EXPECT_DOUBLE_EQ(regels[1].getBasisPrijs(), 4);
    EXPECT_EQ(regels[1].getPrijsType(), Devudo::ptNormaal);
    EXPECT_DOUBLE_EQ(regels[1].getKorting(), 0);
    EXPECT_EQ(regels[1].getKortingsType(), Devudo::kstNormaal);
    EXPECT_FALSE(Devudo::HandmatigeKortingenOfPrijzenAanwezig(regels));

    Devudo::SetBonKorting(regels, 10, Devudo::kstHandmatig);
    for (const auto& r : regels) {
        EXPECT_DOUBLE_EQ(r.getKorting(), 10);
        EXPECT_EQ(r.getKortingsType(), Devudo::kstHandmatig);
    }
}

}  // namespace
