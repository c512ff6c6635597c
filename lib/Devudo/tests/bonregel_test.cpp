// The receipt line: its amount rules with every rounding step, the tests
// on a line, owned deep copies, the FashionCheque preconditions, the wallet
// order line and the log dump.
#include "Devudo/BonRegel.h"

#include <gtest/gtest.h>

#include <sstream>

#include "Devudo/MenuKaart.h"
#include "Devudo/ProxyComm.h"
#include "Zelto/EZelto.h"
#include "bonregel_fixture.h"
#include "system/Clock.h"

namespace {

using Devudo::t_BonRegel;

class BonRegelBedragTest : public devudotest::BonRegelTest {};

TEST_F(BonRegelBedragTest, AmountRulesRoundWhereTheLineSays) {
    struct Geval {
        double prijs, aantal, korting;
        long prijsPer;
        const char* eenheid;
        double toeslag;  // one preparation method
        bool punten;
        double prijsUit, zkt, bedrag, kortingsBedrag;
        const char* reden;
    };
    const Geval gevallen[] = {
        {2.49, 375, 0, 1000, "kg", 0, false, 2.49, 0.93, 0.93, 0,
         "unit price: base rounded after the division"},
        {2.49, 375, 10, 1000, "kg", 0, false, 2.49, 0.93, 0.84, 0.09, "discount on the rounded base"},
        {2.49, 375, 10, 1000, "  ", 0, false, 2.49, 933.75, 840.38, 93.37, "a blank unit is no unit price"},
        {2.49, 375, 10, 0, "kg", 0, false, 2.49, 933.75, 840.38, 93.37, "prijsPer 0 is no unit price"},
        {3.335, 3, 0, 0, "", 0, false, 3.34, 10.02, 10.02, 0, "unit price rounded half away from zero first"},
        {1.005, 1, 0, 0, "", 0.125, false, 1.14, 1.14, 1.14, 0, "surcharge total 0.13 first, then 1.135 up"},
        {10, 1, -10, 0, "", 0, false, 10, 10, 11, -1, "a negative discount is a surcharge"},
        {9.99, -3, 15, 0, "", 0, false, 9.99, -29.97, -25.47, -4.5, "returns keep the sign"},
        {12.5, 4, 33.333, 0, "", 0, false, 12.5, 50, 33.33, 16.67, "discount amount rounds twice"},
        {7.5, 2, 10, 0, "", 1, true, 0, 0, 0, 0, "paid with points: everything 0"},
    };
    for (const auto& g : gevallen) {
        t_BonRegel r;
        r.setPrijs(g.prijs, Devudo::ptNormaal);
        r.aantal = g.aantal;
        r.korting = g.korting;
        r.prijsPer = g.prijsPer;
        r.eenheid = g.eenheid;
        r.betMetPunten = g.punten;
        if (g.toeslag != 0) r.bereidingswijzen.emplace_back("Extra kaas", u"", g.toeslag);
        EXPECT_DOUBLE_EQ(r.getPrijs(), g.prijsUit) << g.reden;
        EXPECT_DOUBLE_EQ(r.getBedragZKT(), g.zkt) << g.reden;
        EXPECT_DOUBLE_EQ(r.GetBedrag(), g.bedrag) << g.reden;
        EXPECT_DOUBLE_EQ(r.getKortingsBedrag(), g.kortingsBedrag) << g.reden;
    }
}

TEST_F(BonRegelBedragTest, PreparationSurchargesRoundAsARunningTotal) {
    t_BonRegel r;
    r.bereidingswijzen.emplace_back("a", u"", 0.125);
    r.bereidingswijzen.emplace_back("b", u"", 0.125);
    EXPECT_DOUBLE_EQ(Devudo::GetTotaleBereidingsToeslag(r.bereidingswijzen), 0.26);
    EXPECT_DOUBLE_EQ(r.getPrijs(), 0.26);
}

TEST_F(BonRegelBedragTest, VatViewsPurchaseAndMargin) {
    auto r = Regel(1, 1, 12.10, 2, 1, 2);  // 21 % in November 2012
    const TDateTime nov = Dag(2012, 11, 1);
    EXPECT_DOUBLE_EQ(r.getPrijsExcl(nov), 10.0);
    EXPECT_DOUBLE_EQ(r.getPrijsIncl(nov), 12.10);
    EXPECT_DOUBLE_EQ(r.getBedragExcl(nov), 20.0);
    r.prijsExclBtw = true;
    EXPECT_DOUBLE_EQ(r.getPrijsExcl(nov), 12.10);
    EXPECT_DOUBLE_EQ(r.getPrijsIncl(nov), 14.64);
    EXPECT_DOUBLE_EQ(r.getBedragIncl(nov), 29.28);
    // The margin nets the amount down whatever prijsExclBtw says.
    r.inkoopprijs = 4.125;
    EXPECT_DOUBLE_EQ(r.BepaalInkoopBedrag(), 8.25);
    EXPECT_DOUBLE_EQ(r.BepaalMargeBedrag(nov), 20.0 - 8.25);
    EXPECT_DOUBLE_EQ(r.BepaalMargePerc(nov), (20.0 - 8.25) * 100 / 20.0);
    // Per 1000 units for a unit price.
    r.prijsPer = 1000;
    r.eenheid = "g";
    r.aantal = 375;
    EXPECT_DOUBLE_EQ(r.BepaalInkoopBedrag(), 1.55);
}

TEST_F(BonRegelBedragTest, MarginPercentIsZeroNearZeroNetAmount) {
    auto r = Regel(1, 1, 0, 1);
    r.inkoopprijs = 5;
    EXPECT_DOUBLE_EQ(r.BepaalMargePerc(Dag(2012, 11, 1)), 0);
}

TEST_F(BonRegelBedragTest, UnderPurchasePriceComparesTheDiscountedNetUnitPrice) {
    auto r = Regel(1, 1, 12.10, 1);  // 10.00 net in November 2012
    const TDateTime nov = Dag(2012, 11, 1);
    EXPECT_FALSE(r.IsOnderInkoop(nov)) << "no purchase price";
    r.inkoopprijs = 9.5;
    EXPECT_FALSE(r.IsOnderInkoop(nov));
    r.korting = 10;  // 9.00 net
    EXPECT_TRUE(r.IsOnderInkoop(nov));
}

TEST_F(BonRegelBedragTest, PricePerUnitText) {
    t_BonRegel r;
    r.setPrijs(2.49, Devudo::ptNormaal);
    r.eenheid = "kg";
    r.prijsPer = 1;
    EXPECT_EQ(r.PrijsPerString(), "2,49/kg");
    r.eenheid = "g";
    r.prijsPer = 100;
    r.setPrijs(1234.5, Devudo::ptNormaal);
    EXPECT_EQ(r.PrijsPerString(), "1.234,50/100g");
}

TEST_F(BonRegelBedragTest, DiscountTestSeesDiscountMethodsLowerPricesAndPercentages) {
    t_BonRegel r;
    r.setPrijs(5, Devudo::ptNormaal);
    r.SetOrigPrijs(5);
    EXPECT_FALSE(r.HeeftKorting());
    r.bereidingswijzen.emplace_back("Kortingsbedrag 1,00", u"", -1);
    EXPECT_TRUE(r.HeeftKorting()) << "a method that carries a discount amount";
    r.bereidingswijzen.clear();
    r.SetOrigPrijs(6);
    EXPECT_TRUE(r.HeeftKorting()) << "price below the article's own";
    r.SetOrigPrijs(5);
    r.korting = -5;
    EXPECT_FALSE(r.HeeftKorting()) << "a surcharge is no discount";
    r.korting = 0.01;
    EXPECT_TRUE(r.HeeftKorting());
}

TEST_F(BonRegelBedragTest, MayMergeOnlyAPlainLine) {
    const struct {
        void (*zet)(t_BonRegel&);
        const char* reden;
    } gevallen[] = {
        {[](t_BonRegel& r) { r.SetNietVerdichten(true); }, "not-merge mark"},
        {[](t_BonRegel& r) { r.setReadonly(true); }, "read-only"},
        {[](t_BonRegel& r) { r.SetStuksRec(ztlib::JaarNr(2012, 4)); }, "piece stock"},
        {[](t_BonRegel& r) { r.SetSamengesteld(true); }, "head of a composed article"},
        {[](t_BonRegel& r) { r.SetComponent(true); }, "component"},
        {[](t_BonRegel& r) { r.SetMenu(2); }, "part of a menu"},
    };
    EXPECT_TRUE(t_BonRegel().MagVerdichten());
    for (const auto& g : gevallen) {
        t_BonRegel r;
        g.zet(r);
        EXPECT_FALSE(r.MagVerdichten()) << g.reden;
    }
}

TEST_F(BonRegelBedragTest, AccessorsWithARule) {
    t_BonRegel r;
    EXPECT_TRUE(r.GetOpBon());
    r.SetOpBon(false);
    EXPECT_FALSE(r.GetOpBon());
    r.setPrijs(0.01, Devudo::ptHandmatig);
    EXPECT_TRUE(r.GetOpBon()) << "a line with a price is always printed";
    r.SetInleveringPunten(true, 25);
    EXPECT_TRUE(r.GetInleveringPunten());
    r.SetPuntPrijs(30);
    EXPECT_FALSE(r.GetInleveringPunten());
    r.aantal = -2.9;
    EXPECT_EQ(r.GetPuntBedrag(), -87);
    r.aantal = 2.99;
    EXPECT_EQ(r.GetPuntBedrag(), 89);
}

class BonRegelKaartTest : public devudotest::BonRegelTest {};

TEST_F(BonRegelKaartTest, ConstructorTakesTheCardAndSpecialLinesDropIt) {
    t_BonRegel r(Kaart(1234, 17));
    EXPECT_EQ(r.GetArtNr(), 1234);
    EXPECT_EQ(r.GetArtNrPnt(), 17);
    EXPECT_TRUE(r == 17L);
    EXPECT_TRUE(r != 18L);
    ASSERT_NE(r.GetArticleCard(), nullptr);
    EXPECT_EQ(r.GetSpeciaalArtikel(), -1);
    EXPECT_FALSE(r.IsSpeciaalArtikel());
    EXPECT_EQ(r.getArtikelId(), Devudo::ArtikelId(1234, 17));

    r.SetSpeciaalArtikel(Devudo::saLeengeld);
    EXPECT_EQ(r.GetArticleCard(), nullptr);
    EXPECT_TRUE(r.IsSpeciaalArtikel());
    EXPECT_TRUE(r.IsSpeciaalArtikel(Devudo::saLeengeld));
    EXPECT_FALSE(r.IsSpeciaalArtikel(Devudo::saStatiegeld));
    EXPECT_EQ(r.GetSpeciaalArtikel(), 0x7FFFFFFA);

    t_BonRegel leeg;
    EXPECT_EQ(leeg.GetArtNr(), 0);
    EXPECT_EQ(leeg.aantal, 0);
    EXPECT_TRUE(leeg.IsSpeciaalArtikel());
}

TEST_F(BonRegelKaartTest, CopiesOwnTheirCardsSecondHandDataAndMenuCard) {
    auto bron = std::make_unique<t_BonRegel>(Kaart(5, 9, "Spaghetti"));
    Devudo::OrvTweedeHands::stArt art;
    art.omschrijving = "Fiets";
    art.inkoopPrijs = 60;
    art.tekst = {"Blauw"};
    bron->setTweedeHands(art);
    bron->LeesMenuKaart();  // an empty card of its own
    bron->bereidingswijzen.emplace_back("Al dente", u"", 0.5);
    bron->setRegels.push_back(Devudo::t_SetRegel{});
    bron->kaarten = {"123"};

    t_BonRegel kopie(*bron);
    t_BonRegel toegewezen;
    toegewezen.setTweedeHands(Devudo::OrvTweedeHands::stArt{});
    toegewezen = *bron;
    for (t_BonRegel* k : {&kopie, &toegewezen}) {
        EXPECT_NE(k->GetArticleCard(), bron->GetArticleCard());
        EXPECT_NE(k->getMenuKaart(), bron->getMenuKaart());
        EXPECT_NE(&k->bereidingswijzen[0], &bron->bereidingswijzen[0]);
        EXPECT_NE(&k->setRegels[0], &bron->setRegels[0]);
    }
    bron->bereidingswijzen[0].SetToeslag(9);
    bron->setRegels[0].aantal = 4;
    bron.reset();

    for (t_BonRegel* k : {&kopie, &toegewezen}) {
        ASSERT_NE(k->GetArticleCard(), nullptr);
        EXPECT_EQ(k->GetArticleCard()->GetValue(1), "Spaghetti");
        EXPECT_EQ(k->GetArtNr(), 5);
        Devudo::OrvTweedeHands::stArt terug;
        ASSERT_TRUE(k->getTweedeHands(terug));
        EXPECT_EQ(terug.omschrijving, "Fiets");
        EXPECT_EQ(terug.tekst, std::vector<AnsiString>{"Blauw"});
        ASSERT_NE(k->getMenuKaart(), nullptr);
        EXPECT_EQ(k->getMenuKaart()->GetMenuKaartArtikelId(), Devudo::ArtikelId(5, 9));
        EXPECT_DOUBLE_EQ(k->bereidingswijzen[0].GetToeslag(), 0.5);
        EXPECT_DOUBLE_EQ(k->setRegels[0].aantal, 0);
        EXPECT_EQ(k->GetKaart(), std::vector<AnsiString>{"123"});
    }

    kopie = kopie;  // assignment to itself keeps everything
    ASSERT_NE(kopie.GetArticleCard(), nullptr);
    kopie.clearTweedeHands();
    Devudo::OrvTweedeHands::stArt geen;
    EXPECT_FALSE(kopie.getTweedeHands(geen));
}

TEST_F(BonRegelKaartTest, FashionChequeNumberPreconditions) {
    t_BonRegel r;
    r.SetFashionChequeKaartNr("1234567890123456789");
    EXPECT_EQ(r.GetFashionChequeKaartNr(), "1234567890123456789");
    auto boodschap = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const ztlib::EMLogic& e) {
            std::string m = e.Message.c_str();
            return m.substr(0, m.find('\n'));
        }
        return std::string("geen fout");
    };
    EXPECT_EQ(boodschap([&] { r.SetFashionChequeKaartNr("12345678901234567890"); }),
              "Voorwaarde niet voldaan: kaartnr.Length() <= 19");
    EXPECT_EQ(r.GetFashionChequeKaartNr(), "1234567890123456789");
    r.SetCadeaukaartNr(ztlib::JaarNr(2012, 8));
    // The gift-card test comes first.
    EXPECT_EQ(boodschap([&] { r.SetFashionChequeKaartNr("12345678901234567890"); }),
              "Voorwaarde niet voldaan: CadeaukaartNr == JaarNr()");
    EXPECT_EQ(r.GetFashionChequeKaartNr(), "1234567890123456789");
}

TEST_F(BonRegelKaartTest, WalletOrderLine) {
    sys::ManualClock klok(1000000, 1354320000LL * 1000000000LL);  // 1 December 2012
    sys::ScopedClock scope(klok);
    auto r = Regel(4711, 3, 2.5, 3.9);
    r.omschrijving = "Cola";
    Devudo::WalletOrderRegel w = r;
    EXPECT_EQ(w.NumberOfProducts, 3);
    EXPECT_EQ(w.ProductId, "4711");
    EXPECT_EQ(w.ProductDescription, "Cola");
    EXPECT_DOUBLE_EQ(w.TotalAmount, 9.75);
    EXPECT_DOUBLE_EQ(w.VatPercentage, 21);
    r.omschrijving = "Refund_Balance";
    w = r;
    EXPECT_DOUBLE_EQ(w.TotalAmount, -9.75);
}

TEST_F(BonRegelKaartTest, TextDumpForLogs) {
    std::vector<t_BonRegel> regels{Regel(12, 1, 2.5, 2), Regel(13, 2, 1, 1)};
    regels[0].omschrijving = "Cola";
    regels[1].bontekst = {"regel 1", "regel 2"};
    std::ostringstream een;
    een << regels[0];
    std::ostringstream adres;
    adres << static_cast<const void*>(&regels[0]);
    EXPECT_EQ(een.str(), "Devudo::t_BonRegel " + adres.str() +
                             " [artnr: 12, aantal: 2, prijs: 2.5, pt: 1, korting: 0, oms: Cola]");
    std::ostringstream alle;
    alle << regels;
    std::ostringstream vadres;
    vadres << static_cast<const void*>(&regels);
    const std::string s = alle.str();
    EXPECT_EQ(s.rfind("Devudo::t_BonRegels " + vadres.str() + " [\n  (0) => Devudo::t_BonRegel ", 0), 0u);
    EXPECT_NE(s.find("pt: 1, korting: 0, bontekst: regel 1]\n]\n"), std::string::npos);
}

TEST(BonNummerTest, EqualWhenTillAndNumberAgree) {
    Devudo::BonNummer leeg;
    EXPECT_EQ(leeg.getZadirNr(), 0);
    EXPECT_EQ(leeg.getBonNr(), ztlib::JaarNr());
    const Devudo::BonNummer a(3, ztlib::JaarNr(2012, 15));
    EXPECT_TRUE(a == Devudo::BonNummer(3, ztlib::JaarNr(2012, 15)));
    EXPECT_TRUE(a != Devudo::BonNummer(4, ztlib::JaarNr(2012, 15)));
    EXPECT_TRUE(a != Devudo::BonNummer(3, ztlib::JaarNr(2013, 15)));
}

}  // namespace
