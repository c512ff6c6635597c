// A booked transaction built from a receipt: the account lines that make it
// balance (cash rounding, underpayment and deferral, second-hand goods, loan
// money, down payments), the refusal of one that does not balance, points,
// payments read back from the account lines, and the small value types.
#include "Devudo/TolvarMutatie.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Devudo/BetaalWijzen.h"
#include "Devudo/OrvSettings.h"
#include "Devudo/SpaarPunten.h"
#include "bonregel_fixture.h"
#include "rtl/Exception.h"

namespace {

using namespace Devudo;

using Lijnen = std::vector<std::pair<int, double>>;

class TolvarMutatieTest : public devudotest::BonRegelTest {
protected:
    void TearDown() override {
        delete OrvSettings::s_Object;
        OrvSettings::s_Object = nullptr;
        SpaarPunten::DestroyObject();
        BetaalWijzen::DestroyObject();
        BonRegelTest::TearDown();
    }
    static t_BonRegel Speciaal(e_SpeciaalArtikel code, double bedrag) {
        t_BonRegel r;
        r.SetSpeciaalArtikel(code);
        r.setPrijs(bedrag, ptHandmatig);
        r.aantal = 1;
        return r;
    }
    static t_BonRegel Verkoop2deHands(double bedrag, double inkoopWaarde) {
        auto r = Speciaal(saVerkoop2deHands, bedrag);
        OrvTweedeHands::stArt art;
        art.inkoopPrijs = inkoopWaarde;
        r.setTweedeHands(art);
        return r;
    }
    // A sale on 1 November 2012 (VAT code 2 at 21 %).
    static TolvarMutatie Verkoop(const std::vector<t_BonRegel>& regels,
                                 const std::vector<t_BetaalRegel>& betalingen, double uitgesteld = 0,
                                 const AanbetNummer& aanbetaling = AanbetNummer()) {
        return TolvarMutatie(2012, 306, 1, EncodeDate(2012, 11, 1) + EncodeTime(14, 5, 0, 0), 3, regels,
                             betalingen, RelatieId::NUL, ztlib::JaarNr(), 0, 7, uitgesteld, false,
                             aanbetaling);
    }
    static Lijnen Rek(const TolvarMutatie& m) {
        Lijnen l;
        for (const auto& r : m.getRekRegels()) l.emplace_back(r.RekNr, r.Bedrag);
        return l;
    }
};

TEST_F(TolvarMutatieTest, AccountLinesOfEachKindOfSale) {
    OrvSettings::Object()->ContantAfronden = false;
    const t_BetaalRegel contant20(bwContant, 20);
    struct Geval {
        const char* waarom;
        std::vector<t_BonRegel> regels;
        std::vector<t_BetaalRegel> betalingen;
        double uitgesteld;
        double totaal;
        Lijnen verwacht;
    };
    const std::vector<Geval> gevallen = {
        {"cash above the total: the change is not booked",
         {Regel(1, 1, 12.10, 1, 3, 2)},
         {contant20},
         0,
         12.10,
         {{1, 12.10}, {11, -2.10}, {103, -10.00}}},
        {"the rounding between gross and net lands on the first group",
         {Regel(1, 1, 10.00, 1, 3, 2)},
         {t_BetaalRegel(bwContant, 10)},
         0,
         10.00,
         {{1, 10.00}, {11, -1.73}, {103, -8.27}}},
        {"underpaid without a deferral line: the rest goes to account 30",
         {Regel(1, 1, 10.00, 1, 3, 0)},
         {t_BetaalRegel(bwContant, 6)},
         0,
         10.00,
         {{1, 6.00}, {30, 0}, {30, 4.00}, {103, -10.00}}},
        {"paid by card and deferral: each method moves money off account 1",
         {Regel(1, 1, 10.00, 1, 3, 0)},
         {t_BetaalRegel(bwContant, 6), t_BetaalRegel(bwUitgesteld, 4)},
         0,
         10.00,
         {{1, 10.00}, {30, 0}, {1, -4.00}, {30, 4.00}, {103, -10.00}}},
        {"an earlier deferral settled with this receipt",
         {Regel(1, 1, 10.00, 1, 3, 0)},
         {t_BetaalRegel(bwPin, 15)},
         5,
         10.00,
         {{1, 15.00}, {30, -5.00}, {30, 0}, {1, -15.00}, {20, 15.00}, {103, -10.00}}},
        {"second-hand sale at the day's high rate and a purchase from the customer",
         {Verkoop2deHands(121, 0), Speciaal(saInkoop2deHands, -30)},
         {t_BetaalRegel(bwContant, 91)},
         0,
         91.00,
         {{1, 91.00}, {220, 30.00}, {220, 0}, {230, -100.00}, {11, -21.00}}},
        {"loan money passes through account 51",
         {Speciaal(saLeengeld, 10)},
         {t_BetaalRegel(bwContant, 10)},
         0,
         10.00,
         {{1, 10.00}, {51, -10.00}, {1, -10.00}, {51, 10.00}}},
        {"deposits on lines and deposit articles",
         {[] {
              auto r = Regel(1, 1, 1.00, 2, 3, 0);
              r.statiegeld = 0.25;
              return r;
          }(),
          Speciaal(saStatiegeld, -0.30)},
         {t_BetaalRegel(bwContant, 2.20)},
         0,
         2.20,
         {{1, 2.20}, {103, -2.00}, {210, -0.50}, {211, 0.30}}},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.waarom);
        const TolvarMutatie m = Verkoop(g.regels, g.betalingen, g.uitgesteld);
        EXPECT_DOUBLE_EQ(m.getTotaalBedrag(), g.totaal);
        const Lijnen l = Rek(m);
        ASSERT_EQ(l.size(), g.verwacht.size());
        for (size_t i = 0; i < l.size(); ++i) {
            EXPECT_EQ(l[i].first, g.verwacht[i].first) << i;
            EXPECT_NEAR(l[i].second, g.verwacht[i].second, 1e-9) << i;
        }
        EXPECT_EQ(m.getMuNr(), 0);
        EXPECT_EQ(m.getFinMutJnr(), ztlib::JaarNr());
    }
}

TEST_F(TolvarMutatieTest, CashRoundingToFiveCents) {
    OrvSettings::Object()->ContantAfronden = true;
    // 9.98 paid 10.00: 0.02 rounding received.
    auto m = Verkoop({Regel(1, 1, 9.98, 1, 3, 0)}, {t_BetaalRegel(bwContant, 10)});
    EXPECT_EQ(Rek(m), (Lijnen{{1, 10.00}, {50, -0.02}, {103, -9.98}}));
    // 9.97 paid 10.00: 0.05 back, 0.02 rounding given.
    m = Verkoop({Regel(1, 1, 9.97, 1, 3, 0)}, {t_BetaalRegel(bwContant, 10)});
    const Lijnen l = Rek(m);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_NEAR(l[0].second, 9.95, 1e-9);
    EXPECT_EQ(l[1].first, 50);
    EXPECT_NEAR(l[1].second, 0.02, 1e-9);

    // The rounding comes back first as method 99, then the cash.
    std::vector<t_BetaalRegel> betalingen;
    m.GetBetaalRegels(betalingen);
    ASSERT_EQ(betalingen.size(), 2u);
    EXPECT_EQ(betalingen[0].BetWijze, 99);
    EXPECT_NEAR(betalingen[0].Bedrag, 0.02, 1e-9);
    EXPECT_EQ(betalingen[1].BetWijze, bwContant);
    EXPECT_NEAR(betalingen[1].Bedrag, 9.95, 1e-9);
}

TEST_F(TolvarMutatieTest, DownPaymentsBookOnOrderOrInvoiceAccount) {
    const std::vector<t_BonRegel> regels{Speciaal(saAanbetaling, 25)};
    auto order =
        Verkoop(regels, {t_BetaalRegel(bwContant, 25)}, 0, AanbetNummer(atOrder, ztlib::JaarNr(2012, 12)));
    EXPECT_DOUBLE_EQ(order.getTotaalBedrag(), 25);
    EXPECT_EQ(Rek(order), (Lijnen{{1, 25.00}, {6, -25.00}}));
    EXPECT_TRUE(order.IsAanbetaling());
    EXPECT_EQ(order.getMutatieSoort(), 4);
    auto factuur =
        Verkoop(regels, {t_BetaalRegel(bwContant, 25)}, 0, AanbetNummer(atFactuur, ztlib::JaarNr(2012, 3)));
    EXPECT_EQ(Rek(factuur), (Lijnen{{1, 25.00}, {7, -25.00}}));
}

TEST_F(TolvarMutatieTest, ASaleOutOfBalanceIsRefused) {
    // Partly deferred and still underpaid: nothing books the missing 4.00.
    try {
        Verkoop({Regel(1, 1, 10.00, 1, 3, 0)}, {t_BetaalRegel(bwContant, 2), t_BetaalRegel(bwUitgesteld, 4)});
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(AnsiString(e.Message), "Boeking niet in balans!\n(Details in log)");
    }
}

TEST_F(TolvarMutatieTest, PointsPaidWithRoundHalfUpDespiteBinaryFractions) {
    SpaarPunten::Object()->Betaalwaarde = 0.1;
    struct Geval {
        double bedrag;
        int punten;
    };
    // 0.25 / 0.1 is 2.4999999999999996 in binary.
    for (const Geval g : {Geval{0.25, 3}, Geval{0.3, 3}, Geval{0.24, 2}, Geval{0.7, 7}, Geval{0.35, 4}}) {
        const auto m = Verkoop({Regel(1, 1, g.bedrag, 1, 3, 0)}, {t_BetaalRegel(bwPunten, g.bedrag)});
        EXPECT_EQ(m.GetBetaalPunten(), g.punten) << g.bedrag;
    }
    SpaarPunten::Object()->Betaalwaarde = 0;
    EXPECT_EQ(Verkoop({Regel(1, 1, 1, 1, 3, 0)}, {t_BetaalRegel(bwPunten, 1)}).GetBetaalPunten(), 0);
}

TEST_F(TolvarMutatieTest, WithoutACustomerNoLineEarnsPoints) {
    auto regel = Regel(1, 1, 5, 2, 3, 0);
    regel.punten = 4;
    regel.SetPuntPrijs(10);
    auto inlevering = Regel(2, 2, 0, 1, 3, 0);
    inlevering.SetInleveringPunten(true, 30);
    const auto m = Verkoop({regel, inlevering}, {t_BetaalRegel(bwContant, 10)});
    EXPECT_EQ(m.getOmzetPunten(), 0);
    EXPECT_EQ(m.getBonRegels()[0].punten, 0);
    EXPECT_EQ(m.getBonRegels()[0].GetPuntPrijs(), 0);
    EXPECT_EQ(m.getBonRegels()[1].GetPuntPrijs(), 30) << "handed-in points stay";
    EXPECT_EQ(m.TotaalPuntenSaldo(), -30);
}

TEST_F(TolvarMutatieTest, GoodsOnApprovalCarryTheirLinesAndNoAccountLines) {
    OpzichtRegel weg;
    weg.artNr = 12;
    weg.aantal = 2;
    OpzichtRegel terug = weg;
    terug.aantal = -1;
    const auto dag = EncodeDate(2012, 11, 1);
    const TolvarMutatie m(2012, 306, 1, dag, 3, {weg}, RelatieId::NUL, 7, 0);
    EXPECT_EQ(m.GetOpzichtRegels().size(), 1u);
    EXPECT_TRUE(m.getRekRegels().empty());
    EXPECT_DOUBLE_EQ(m.getTotaalBedrag(), 0);
    EXPECT_EQ(m.getMutatieSoort(), 6);
    EXPECT_EQ(TolvarMutatie(2012, 306, 1, dag, 3, {terug}, RelatieId::NUL, 7, 5).GetOpzichtRetourId(), 5u);

    struct Geval {
        std::vector<OpzichtRegel> regels;
        uint64_t retour;
        const char* melding;
    };
    for (const auto& g :
         {Geval{{}, 0, "Lege opzicht bon niet toegestaan."},
          Geval{{weg}, 5, "Er mogen geen positieve aantallen voorkomen in een opzicht retourboeking."},
          Geval{{terug}, 0, "Er mogen geen negatieve aantallen voorkomen in een opzichtboeking."}}) {
        try {
            TolvarMutatie(2012, 306, 1, dag, 3, g.regels, RelatieId::NUL, 7, g.retour);
            ADD_FAILURE() << g.melding;
        } catch (const Exception& e) {
            EXPECT_EQ(AnsiString(e.Message), g.melding);
        }
    }
}

TEST_F(TolvarMutatieTest, PostcodeIsStoredInTheDutchForm) {
    const std::vector<std::pair<const char*, const char*>> gevallen = {
        {"1234ab", "1234 AB"}, {" 1234 ab ", "1234 AB"}, {"12 34A B", "1234 AB"},
        {"12345", "12345"},    {"ab 1234", "AB 1234"},   {"", ""},
        {"   ", ""},           {"B-1000", "B-1000"},
    };
    TolvarMutatie m;
    for (const auto& [in, uit] : gevallen) {
        m.SetPostcode(in);
        EXPECT_EQ(m.GetPostcode(), uit) << in;
    }
}

TEST_F(TolvarMutatieTest, ValueTypes) {
    EXPECT_EQ(AanbetNummer().String(), "(geen)");
    EXPECT_EQ(AanbetNummer(atOrder, ztlib::JaarNr(2012, 12)).String(), "Order 12.000012");
    EXPECT_EQ(AanbetNummer(atFactuur, ztlib::JaarNr(2024, 7)).String(), "Factuur 24.000007");
    EXPECT_TRUE(AanbetNummer(atOrder, ztlib::JaarNr(2024, 1)) <
                AanbetNummer(atFactuur, ztlib::JaarNr(2000, 1)));
    EXPECT_TRUE(AanbetNummer(atOrder, ztlib::JaarNr(2023, 9)) <
                AanbetNummer(atOrder, ztlib::JaarNr(2024, 1)));
    EXPECT_TRUE(AanbetNummer(atOrder, ztlib::JaarNr(2024, 1)) <=
                AanbetNummer(atOrder, ztlib::JaarNr(2024, 1)));
    EXPECT_NE(AanbetNummer(atOrder, ztlib::JaarNr(2024, 1)), AanbetNummer(atFactuur, ztlib::JaarNr(2024, 1)));

    EXPECT_EQ(t_RekRegel(1, 12.5).toString(), "t_RekRegel[RekNr:001, Bedrag:12,50]");

    const Naw naw({"Jansen", "Dorpsstraat 1", "1234 AB"});
    const auto lijst = naw.getAsLijst();
    ASSERT_EQ(lijst.size(), 8u);
    EXPECT_EQ(lijst[2], "1234 AB");
    EXPECT_EQ(lijst[7], "");

    EXPECT_EQ(RelatieId(5, 7), RelatieId(5, 7));
    EXPECT_NE(RelatieId(5, 7), RelatieId(5, 8));
    EXPECT_TRUE(RelatieId(5, 7) < RelatieId(6, 1));
    EXPECT_EQ(RelatieId::NUL, RelatieId());

    TolvarMutatie leeg;
    EXPECT_EQ(leeg.getMutatieSoort(), 3) << "no account lines: another booking";
    leeg.setTekst("Beginbalans");
    EXPECT_FALSE(leeg.IsBeginBalansBoeking()) << "its date is no 1 January";
}

}  // namespace
