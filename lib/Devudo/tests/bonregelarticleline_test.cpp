// A receipt line seen by the discount engine: which lines a rule may
// change, and prices written back in the basis the line keeps.
#include "Devudo/BonRegelArticleLine.h"

#include <gtest/gtest.h>

#include <functional>

#include "bonregel_fixture.h"

namespace {

using Devudo::BonRegelArticleLine;
using Devudo::t_BonRegel;

class BonRegelArticleLineTest : public devudotest::BonRegelTest {};

TEST_F(BonRegelArticleLineTest, WhichLinesADiscountMayChange) {
    struct Geval {
        const char* reden;
        std::function<void(t_BonRegel&)> zet;
        bool toegestaan;
    };
    using namespace Devudo;
    const Geval gevallen[] = {
        {"a normal line", [](t_BonRegel&) {}, true},
        {"a price already set by a rule", [](t_BonRegel& r) { r.setPrijs(1, ptKortingsGroep); }, true},
        {"an automatic discount", [](t_BonRegel& r) { r.setKorting(5, kstAutomatisch); }, true},
        {"read-only", [](t_BonRegel& r) { r.setReadonly(true); }, false},
        {"no-discount flag", [](t_BonRegel& r) { r.geenKorting = true; }, false},
        {"hand-entered discount", [](t_BonRegel& r) { r.setKorting(5, kstHandmatig); }, false},
        {"set discount", [](t_BonRegel& r) { r.setKorting(5, kstPrijsSet); }, false},
        {"piece-stock discount", [](t_BonRegel& r) { r.setKorting(5, kstStuks); }, false},
        {"hand-entered price", [](t_BonRegel& r) { r.setPrijs(1, ptHandmatig); }, false},
        {"activity price", [](t_BonRegel& r) { r.setPrijs(1, ptActiviteit); }, false},
        {"set price", [](t_BonRegel& r) { r.setPrijs(1, ptPrijsSet); }, false},
        {"menu dish", [](t_BonRegel& r) { r.setPrijs(1, ptMenuSupplement); }, false},
        {"second-hand sale", [](t_BonRegel& r) { r.setPrijs(1, ptVerkoop2deHands); }, false},
        {"price kind 9", [](t_BonRegel& r) { r.setPrijs(1, static_cast<t_PrijsType>(9)); }, true},
        {"price kind 10", [](t_BonRegel& r) { r.setPrijs(1, static_cast<t_PrijsType>(10)); }, false},
        {"offer price", [](t_BonRegel& r) { r.setPrijs(1, ptSalesPrijs); }, false},
        {"deposit line", [](t_BonRegel& r) { r.SetSpeciaalArtikel(saStatiegeld); }, false},
    };
    for (const Geval& g : gevallen) {
        t_BonRegel r = Regel(1, 1, 2.50, 1);
        g.zet(r);
        BonRegelArticleLine lijn;
        lijn.SetRegel(&r, Dag(2012, 11, 1));
        EXPECT_EQ(lijn.KortingToegestaan(), g.toegestaan) << g.reden;
    }
}

TEST_F(BonRegelArticleLineTest, PricesAreWrittenInTheBasisOfTheLine) {
    const TDateTime nov = Dag(2012, 11, 1);  // 21 %
    t_BonRegel incl = Regel(1, 1, 12.10, 2);
    incl.SetArticleCard(Kaart(1, 1));
    incl.inkoopprijs = 6;
    t_BonRegel excl = Regel(1, 1, 10.00, 2);
    excl.prijsExclBtw = true;
    BonRegelArticleLine lijn;

    lijn.SetRegel(&incl, nov);
    EXPECT_EQ(lijn.GetArticle(), incl.GetArticleCard());
    EXPECT_EQ(lijn.GetCount(), 2);
    EXPECT_FALSE(lijn.GetExclBtw());
    EXPECT_EQ(lijn.GetSalesPriceIncl(), 12.10);
    EXPECT_EQ(lijn.GetSalesPriceExcl(), 12.10) << "unconverted";
    EXPECT_EQ(lijn.GetPurchasePrice(), 6);
    EXPECT_EQ(lijn.BrutoToNetto(12.10), 10.00);
    EXPECT_EQ(lijn.NettoToBruto(10.00), 12.10);
    lijn.SetSalesPriceIncl(11.00);
    EXPECT_EQ(incl.getBasisPrijs(), 11.00);
    EXPECT_EQ(incl.getPrijsType(), Devudo::ptKortingsGroep);
    lijn.SetSalesPriceExcl(5.00);
    EXPECT_EQ(incl.getBasisPrijs(), 6.05);
    lijn.SetPercentage(12.5);
    EXPECT_EQ(incl.getKorting(), 12.5);
    EXPECT_EQ(incl.getKortingsType(), Devudo::kstAutomatisch);
    lijn.SetNoDiscount();
    EXPECT_EQ(incl.getKorting(), 0);
    EXPECT_EQ(incl.getKortingsType(), Devudo::kstNormaal);
    EXPECT_EQ(incl.getBasisPrijs(), 12.10);
    EXPECT_EQ(incl.getPrijsType(), Devudo::ptNormaal);

    lijn.SetRegel(&excl, nov);
    EXPECT_TRUE(lijn.GetExclBtw());
    EXPECT_EQ(lijn.GetArticle(), nullptr);
    lijn.SetSalesPriceIncl(12.10);
    EXPECT_EQ(excl.getBasisPrijs(), 10.00) << "the net equivalent";
    lijn.SetSalesPriceExcl(8.00);
    EXPECT_EQ(excl.getBasisPrijs(), 8.00);
}

}  // namespace
