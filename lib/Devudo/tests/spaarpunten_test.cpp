// Loyalty points: settings and their one-time move out of the machine till
// ini, points on revenue in whole cents, points per piece, and which payments
// allow points.
#include "Devudo/SpaarPunten.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Devudo/BetaalWijzen.h"
#include "Zelto/EZelto.h"
#include "Zelto/cardlayouts/BestCard.h"
#include "Zelto/cardlayouts/BestLayout.h"
#include "devudo_fixture.h"
#include "system/IniFiles.h"

namespace {

using namespace Devudo;

class SpaarPuntenTest : public devudotest::AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        devudotest::WriteFile(Data("voor.dbs"),
                              "Artikel:\r\n20/01/01/20\r\nSpaarpunten:\r\n04/02/01/20\r\n"
                              "[42]Nummer:\r\n06/60/01/20\r\n");
    }
    void TearDown() override {
        SpaarPunten::DestroyObject();
        BetaalWijzen::DestroyObject();
        ztlib::BestLayoutRegistry::Reset();
        AdminTest::TearDown();
    }
    // A line of an article (record 5) in revenue group `groep`, with the
    // card's own loyalty points when kaartPunten is not null.
    static t_BonRegel Regel(double prijs, double aantal, int groep, const char* kaartPunten = nullptr) {
        ztlib::BestArticleCard* kaart = nullptr;
        if (kaartPunten) {
            std::vector<AnsiString> waarden(48);
            waarden[2] = kaartPunten;
            waarden[42] = "12";
            kaart = new ztlib::BestArticleCard(5, waarden);
        }
        t_BonRegel r(kaart);
        r.artNrPnt = 5;
        r.artNr = 12;
        r.aantal = aantal;
        r.setPrijs(prijs, ptNormaal);
        r.omzetten.AddOmzetGroep(static_cast<short>(groep), 0, 100, 2);
        return r;
    }
    SpaarPunten Settings(double puntwaarde) {
        SpaarPunten s;
        s.Inlezen();
        s.Puntwaarde = puntwaarde;
        return s;
    }
};

TEST_F(SpaarPuntenTest, DefaultsWithoutAnySettings) {
    SpaarPunten* s = SpaarPunten::Object();
    EXPECT_TRUE(s->UitZadirIni);
    EXPECT_EQ(s->Puntwaarde, 0.0);
    EXPECT_EQ(s->BarcIndex, 42);
    ASSERT_EQ(s->Groepen.size(), 100u);
    EXPECT_TRUE(s->Groepen[37].OpOmzet);
    EXPECT_EQ(s->Groepen[37].PuntenPerStuk, 0);
    ASSERT_EQ(s->BetaalToegestaan.size(), 21u);
    EXPECT_TRUE(s->BetaalToegestaan[20]);
    EXPECT_FALSE(s->KanSparen());
    s->Inlezen();
    EXPECT_EQ(s->Groepen.size(), 100u) << "reading again replaces, never appends";
    EXPECT_EQ(s->BetaalToegestaan.size(), 21u);
}

TEST_F(SpaarPuntenTest, SettingsMoveOnceOutOfTheMachineTillIni) {
    devudotest::WriteFile(Common("Tolvar.ini"),
                          "[Klant]\r\nPuntwaarde=2\r\nOmzetgroepPnt7=3\r\nBetaalwijze4=0\r\n"
                          "[PIN]\r\nType=1\r\n");
    SpaarPunten s;
    s.Inlezen();
    EXPECT_TRUE(s.UitZadirIni);
    EXPECT_EQ(s.Puntwaarde, 2.0);
    EXPECT_EQ(s.GetPuntenOpAantal(7), 3);
    EXPECT_FALSE(s.BetaalToegestaan[4]);
    s.Opslaan();
    EXPECT_TRUE(devudotest::Exists(Data("klantenkaart.ini")));
    TMemIniFile machine(Common("Tolvar.ini").c_str());
    EXPECT_FALSE(machine.SectionExists("Klant"));
    EXPECT_EQ(machine.ReadInteger("PIN", "Type", 0), 1);

    // A second start reads klantenkaart.ini and changes nothing.
    const std::string machineBytes = devudotest::ReadFile(Common("Tolvar.ini"));
    const std::string klantBytes = devudotest::ReadFile(Data("klantenkaart.ini"));
    SpaarPunten tweede;
    tweede.Inlezen();
    EXPECT_FALSE(tweede.UitZadirIni);
    EXPECT_EQ(tweede.Puntwaarde, 2.0);
    EXPECT_EQ(tweede.GetPuntenOpAantal(7), 3);
    EXPECT_FALSE(tweede.BetaalToegestaan[4]);
    tweede.Opslaan();
    EXPECT_EQ(devudotest::ReadFile(Common("Tolvar.ini")), machineBytes);
    EXPECT_EQ(devudotest::ReadFile(Data("klantenkaart.ini")), klantBytes);
}

TEST_F(SpaarPuntenTest, StoringWithoutAMachineFileMakesNone) {
    SpaarPunten s;
    s.Inlezen();
    s.Opslaan();
    EXPECT_FALSE(devudotest::Exists(Common("Tolvar.ini")));
    EXPECT_FALSE(s.UitZadirIni);
}

TEST_F(SpaarPuntenTest, PointsOnRevenueInWholeCents) {
    struct Geval {
        double puntwaarde;
        double bedrag;
        int punten;
    } gevallen[] = {
        {2.50, 12.49, 4},
        {2.50, 12.50, 5},
        {2.50, -12.50, -5},
        {2.50, -12.49, -4},
        {0.25, 10.00, 40},
        {0.30, 2.10, 7},  // floating division would give 39 and 6
        {0, 100, 0},
        {-1, 100, 0},
        // A point worth less than half a cent rounds to 0 cents: no points on
        // revenue, never a division by zero.
        {0.004, 100, 0},
        {0.005, 1.00, 100},
    };
    for (const Geval& g : gevallen) {
        const SpaarPunten s = Settings(g.puntwaarde);
        EXPECT_EQ(s.BepaalPuntenOpOmzet({Regel(g.bedrag, 1, 4)}), g.punten)
            << g.bedrag << " at " << g.puntwaarde;
    }
    SpaarPunten s = Settings(0.004);
    EXPECT_FALSE(s.KanSparen()) << "no points on revenue at all";
    s.Groepen[3].PuntenPerStuk = 1;
    EXPECT_TRUE(s.KanSparen());
}

TEST_F(SpaarPuntenTest, AmountsThatEarnAndThatMayBePaid) {
    SpaarPunten s = Settings(1);
    s.Groepen[9].OpOmzet = false;
    std::vector<t_BonRegel> regels{Regel(1.25, 1, 4), Regel(-0.40, 1, 5), Regel(2.00, 1, 9)};
    EXPECT_DOUBLE_EQ(s.BepaalSpaarBedrag(regels), 0.85);
    EXPECT_DOUBLE_EQ(s.BepaalBetaalbaarBedrag(regels), 2.85);

    // Lines of a group beyond 99 and special lines count in neither.
    regels.push_back(Regel(5, 1, 120));
    t_BonRegel speciaal = Regel(7, 1, 4);
    speciaal.artNrPnt = 0;
    speciaal.artNr = 0x7FFFFFF9;
    regels.push_back(speciaal);
    t_BonRegel tweedeHands = Regel(3, 1, 4);
    tweedeHands.artNrPnt = 0;
    tweedeHands.artNr = 0x7FFFFFFB;
    regels.push_back(tweedeHands);
    EXPECT_DOUBLE_EQ(s.BepaalSpaarBedrag(regels), 3.85) << "a second-hand line earns";
    EXPECT_DOUBLE_EQ(s.BepaalBetaalbaarBedrag(regels), 5.85);

    // Without points on discounted lines they still count towards paying.
    s.GeenPuntenBijKorting = true;
    t_BonRegel korting = Regel(10, 1, 4, "2");
    korting.setKorting(10, kstHandmatig);
    EXPECT_DOUBLE_EQ(s.BepaalSpaarBedrag({korting}), 0.0);
    EXPECT_DOUBLE_EQ(s.BepaalBetaalbaarBedrag({korting}), 9.0);
    EXPECT_EQ(s.BepaalPuntenOpAantal({korting}), 0) << "not even the card's own points";
}

TEST_F(SpaarPuntenTest, PointsPerPiece) {
    SpaarPunten s = Settings(0);
    s.Groepen[4].PuntenPerStuk = 2;
    EXPECT_EQ(s.BepaalPuntenOpAantal({Regel(1, 3, 4, "1")}), 9);
    EXPECT_EQ(s.BepaalPuntenOpAantal({Regel(1, 1.5, 4, "1")}), 4) << "each product truncated on its own";
    t_BonRegel gratis = Regel(1, 3, 4, "1");
    gratis.betMetPunten = true;
    EXPECT_EQ(s.BepaalPuntenOpAantal({gratis}), 3) << "a free line earns only its card's points";
    t_BonRegel inlevering = Regel(1, 3, 4, "1");
    inlevering.SetInleveringPunten(true, 50);
    EXPECT_EQ(s.BepaalPuntenOpAantal({inlevering}), 3);
    EXPECT_EQ(s.BepaalPuntenOpAantal({Regel(1, 3, 150, "1")}), 3) << "group beyond 99";
    EXPECT_EQ(s.BepaalPunten({Regel(1, 3, 4, "1")}), 9);
    EXPECT_EQ(s.GetPuntenOpAantal(4), 2);
    EXPECT_EQ(s.GetPuntenOpAantal(99), 0);
    try {
        s.GetPuntenOpAantal(100);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Ongeldig omzetgroep nummer in [SpaarPunten::GetPuntenOpAantal]");
    }
    EXPECT_THROW(s.GetPuntenOpAantal(-1), Exception);
}

TEST_F(SpaarPuntenTest, PaymentsThatAllowPoints) {
    SpaarPunten s = Settings(1);
    s.BetaalToegestaan[bwPin] = false;
    s.BetaalToegestaan[bwPunten] = false;
    EXPECT_TRUE(s.GetPuntenToegestaan({{bwContant, 5}}, false, false));
    EXPECT_FALSE(s.GetPuntenToegestaan({{bwContant, 5}, {bwPin, 5}}, false, false));
    EXPECT_FALSE(s.GetPuntenToegestaan({{bwContant, 5}}, true, false))
        << "points paid, even without a line of them";
    EXPECT_TRUE(s.GetPuntenToegestaan({}, false, true));
    s.BetaalToegestaan[bwKortingBedrag] = false;
    EXPECT_FALSE(s.GetPuntenToegestaan({}, false, true));
    // A payment method the settings know no flag of is refused.
    EXPECT_THROW(s.GetPuntenToegestaan({{static_cast<t_TvBetaalWijze>(21), 1}}, false, false),
                 ztlib::EMLOutOfRange);
    EXPECT_THROW(s.GetPuntenToegestaan({{static_cast<t_TvBetaalWijze>(-1), 1}}, false, false),
                 ztlib::EMLOutOfRange);
    EXPECT_EQ(t_BetaalRegel(bwContant, 12.5).toString(), "t_BetaalRegel[BetWijze:Contant, Bedrag:12,50]");
}

}  // namespace
