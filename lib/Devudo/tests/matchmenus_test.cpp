// Menu matching on a receipt and the queries over its lines. Articles live
// in a real article card file; menu cards come from a stand-in source.
#include "Devudo/MatchMenus.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Devudo/ArtikelSource.h"
#include "Devudo/MenuKaart.h"
#include "Zelto/cardlayouts/BestLayout.h"
#include "bonregel_fixture.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"

namespace {

using Devudo::ArtikelId;
using Devudo::MenuKaart;
using Devudo::t_BonRegel;

// Menu cards by the record number of their menu article.
class NepMenuKaarten : public Devudo::MenuKaartBron {
public:
    bool IsMenuKaart(const ArtikelId& a) override { return kaarten.count(a.getArtNrPnt()) != 0; }
    bool Inlezen(const ArtikelId& a, MenuKaart& kaart) override {
        auto it = kaarten.find(a.getArtNrPnt());
        if (it == kaarten.end()) return false;
        const MenuKaart& bron = it->second;
        for (int g = 0; g < bron.GetAantalGangen(); ++g) {
            const int pos = kaart.GangToevoegen(bron.GetGang(g));
            for (const auto& art : bron.GetGangArtikelen(g)) kaart.ArtikelToevoegen(pos, art);
        }
        ++gelezen;
        return true;
    }
    std::map<long, MenuKaart> kaarten;
    int gelezen = 0;
};

class MatchMenusTest : public devudotest::BonRegelTest {
protected:
    void SetUp() override {
        BonRegelTest::SetUp();
        devudotest::WriteFile(
            Data("voor.dbs"),
            "Artikel:\r\n20/01/01/20\r\nBruto:\r\n12/02/01/20\r\nSupp.prijs:\r\n12/03/01/20\r\n"
            "Leeftijd:\r\n04/04/01/20\r\n[42]Nummer:\r\n06/60/01/20\r\n");
        Devudo::SetMenuKaartBron(&menus);
    }
    void TearDown() override {
        Devudo::SetMenuKaartBron(nullptr);
        BonRegelTest::TearDown();
    }
    void Verdichten(int waarde) {
        devudotest::WriteFile(Common("Tolvar.ini"),
                              "[ZadirBon]\r\nVerdichten=" + std::to_string(waarde) + "\r\n");
    }

    // An article card; returns its identity.
    ArtikelId Artikel(long nr, const char* naam, const char* bruto, const char* supplement) {
        Devudo::ArtikelSource bron;
        TStringList velden;
        for (int i = 0; i < 48; ++i) velden.Add("");
        velden.Put(1, naam);
        velden.Put(2, bruto);
        velden.Put(3, supplement);
        velden.Put(42, IntToStr(static_cast<int>(nr)));
        const long rec = bron.InsertRecordS(&velden);
        EXPECT_GT(rec, 0);
        return ArtikelId(nr, rec);
    }
    // A menu card of article `menu` with one course listing the dishes.
    void MenuKaartVan(const ArtikelId& menu, int gang, std::initializer_list<ArtikelId> gerechten) {
        MenuKaart kaart(menu);
        const int pos = kaart.GangToevoegen(gang);
        for (const auto& g : gerechten) kaart.ArtikelToevoegen(pos, g);
        menus.kaarten[menu.getArtNrPnt()] = kaart;
    }
    static t_BonRegel Lijn(const ArtikelId& a, double prijs, double aantal, long gang = 0) {
        t_BonRegel r = Regel(a.getArtNr(), a.getArtNrPnt(), prijs, aantal);
        r.gang = gang;
        return r;
    }
    const TDateTime dag = EncodeDate(2012, 11, 1);
    NepMenuKaarten menus;
};

TEST_F(MatchMenusTest, ReceiptWithoutMenusIsLeftAlone) {
    Verdichten(1);
    const auto cola = Artikel(1, "Cola", "2,50", "0");
    std::vector<t_BonRegel> regels{Lijn(cola, 2.5, 1), Lijn(cola, 2.5, 1)};
    Devudo::MatchMenus(regels, dag);
    ASSERT_EQ(regels.size(), 2u) << "equal lines stay separate";
    EXPECT_EQ(regels[0].aantal, 1);
}

TEST_F(MatchMenusTest, MenuOfTwoTakesOnePiecePerCourse) {
    const auto soep = Artikel(10, "Soep", "6,00", "2,00");
    const auto menu = Artikel(100, "Menu", "25,00", "0");
    MenuKaartVan(menu, 1, {soep});
    std::vector<t_BonRegel> regels{Lijn(soep, 6, 3, 1), Lijn(menu, 25, 2)};
    Devudo::MatchMenus(regels, dag);
    ASSERT_EQ(regels.size(), 4u);
    EXPECT_EQ(regels[0].GetArtNr(), 100) << "the menu line first";
    ASSERT_NE(regels[0].getMenuKaart(), nullptr);
    for (int i : {1, 2}) {
        EXPECT_EQ(regels[i].aantal, 1) << i;
        EXPECT_DOUBLE_EQ(regels[i].getBasisPrijs(), 2.0) << i;
        EXPECT_EQ(regels[i].getPrijsType(), Devudo::ptMenuSupplement) << i;
        EXPECT_EQ(regels[i].GetMenu(), 1) << i;
    }
    EXPECT_EQ(regels[3].aantal, 1);
    EXPECT_DOUBLE_EQ(regels[3].getBasisPrijs(), 6.0);
    EXPECT_EQ(regels[3].GetMenu(), 0);
}

TEST_F(MatchMenusTest, MenuQuantitiesMakeWholeInstances) {
    const auto soep = Artikel(10, "Soep", "6,00", "2,00");
    const auto menu = Artikel(100, "Menu", "25,00", "0");
    MenuKaartVan(menu, 1, {soep});
    auto gekoppeld = [](const std::vector<t_BonRegel>& regels) {
        int n = 0;
        for (const auto& r : regels) n += r.GetMenu() == 1 ? static_cast<int>(r.aantal) : 0;
        return n;
    };
    std::vector<t_BonRegel> twee{Lijn(menu, 25, 1), Lijn(soep, 6, 5, 1), Lijn(menu, 25, 1)};
    Devudo::MatchMenus(twee, dag);
    EXPECT_EQ(gekoppeld(twee), 2) << "two lines of the same card give two menus";
    std::vector<t_BonRegel> anderhalf{Lijn(menu, 25, 1.5), Lijn(soep, 6, 5, 1)};
    Devudo::MatchMenus(anderhalf, dag);
    EXPECT_EQ(gekoppeld(anderhalf), 1) << "1.5 menus give one";
}

TEST_F(MatchMenusTest, HighestSavingWinsEarliestOnATieNeverZero) {
    const auto a = Artikel(11, "Biefstuk", "20,00", "14,00");  // saves 6.00
    const auto b = Artikel(12, "Vis", "18,00", "13,50");       // saves 4.50
    const auto c = Artikel(13, "Kip", "15,00", "9,00");        // saves 6.00
    const auto d = Artikel(14, "Pasta", "12,00", "12,00");     // saves nothing
    const auto menu = Artikel(100, "Menu", "30,00", "0");
    MenuKaartVan(menu, 2, {a, b, c, d});
    std::vector<t_BonRegel> regels{Lijn(menu, 30, 1), Lijn(b, 18, 1, 2), Lijn(a, 20, 1, 2),
                                   Lijn(c, 15, 1, 2)};
    Devudo::MatchMenus(regels, dag);
    EXPECT_EQ(regels[2].GetMenu(), 1) << "6.00 beats 4.50 and, earlier, the other 6.00";
    EXPECT_EQ(regels[1].GetMenu() + regels[3].GetMenu(), 0);

    std::vector<t_BonRegel> nul{Lijn(menu, 30, 1), Lijn(d, 12, 1, 2)};
    Devudo::MatchMenus(nul, dag);
    EXPECT_EQ(nul[1].GetMenu(), 0) << "a dish that saves nothing is never coupled";
    EXPECT_DOUBLE_EQ(nul[1].getBasisPrijs(), 12.0);

    std::vector<t_BonRegel> andereGang{Lijn(menu, 30, 1), Lijn(a, 20, 1, 3)};
    Devudo::MatchMenus(andereGang, dag);
    EXPECT_EQ(andereGang[1].GetMenu(), 0) << "another course";
}

TEST_F(MatchMenusTest, ReturnedMenuCouplesReturnedDishesOnly) {
    const auto soep = Artikel(10, "Soep", "6,00", "2,00");
    const auto menu = Artikel(100, "Menu", "25,00", "0");
    MenuKaartVan(menu, 1, {soep});
    std::vector<t_BonRegel> plus{Lijn(menu, 25, -1), Lijn(soep, 6, 2, 1)};
    Devudo::MatchMenus(plus, dag);
    EXPECT_EQ(plus[1].GetMenu(), 0);

    std::vector<t_BonRegel> regels{Lijn(menu, 25, -1), Lijn(soep, 6, -3, 1)};
    Devudo::MatchMenus(regels, dag);
    ASSERT_EQ(regels.size(), 3u);
    EXPECT_EQ(regels[1].aantal, -1);
    EXPECT_EQ(regels[1].GetMenu(), 1);
    EXPECT_DOUBLE_EQ(regels[1].getBasisPrijs(), 2.0);
    EXPECT_EQ(regels[2].aantal, -2);
    EXPECT_EQ(regels[2].GetMenu(), 0);
}

TEST_F(MatchMenusTest, CheaperMenuChoosesFirst) {
    const auto x = Artikel(21, "X", "10,00", "5,00");  // saves 5
    const auto y = Artikel(22, "Y", "10,00", "7,00");  // saves 3
    const auto duur = Artikel(101, "Duur", "40,00", "0");
    const auto goedkoop = Artikel(102, "Goedkoop", "20,00", "0");
    MenuKaartVan(duur, 1, {x, y});
    MenuKaartVan(goedkoop, 1, {x});
    std::vector<t_BonRegel> regels{Lijn(duur, 40, 1), Lijn(goedkoop, 20, 1), Lijn(x, 10, 1, 1),
                                   Lijn(y, 10, 1, 1)};
    Devudo::MatchMenus(regels, dag);
    // Had the dear menu chosen first it would have taken X and left Y.
    EXPECT_EQ(regels[2].GetMenu(), 1);
    EXPECT_EQ(regels[3].GetMenu(), 1);
}

TEST_F(MatchMenusTest, MergingBeforeAndCondensingAfterCoupling) {
    const auto cola = Artikel(1, "Cola", "2,50", "0");
    const auto soep = Artikel(10, "Soep", "6,00", "2,00");
    const auto menuA = Artikel(100, "Menu A", "25,00", "0");
    const auto menuB = Artikel(101, "Menu B", "27,00", "0");
    MenuKaartVan(menuA, 1, {soep});
    MenuKaartVan(menuB, 1, {soep});
    auto vast = [&](const ArtikelId& a, double aantal) {
        auto r = Lijn(a, 27, aantal);
        r.SetNietVerdichten(true);
        return r;
    };
    for (int verdichten : {0, 1}) {
        Verdichten(verdichten);
        std::vector<t_BonRegel> regels{Lijn(cola, 2.5, 2), Lijn(menuA, 25, 1),  Lijn(soep, 6, 2, 1),
                                       vast(menuB, 1),     Lijn(cola, 2.5, -2), vast(menuB, -1)};
        Devudo::MatchMenus(regels, dag);
        std::string s;
        for (const auto& r : regels)
            s += std::to_string(r.GetArtNr()) + "x" + std::to_string(static_cast<int>(r.aantal)) +
                 (r.GetMenu() ? "m " : " ");
        if (verdichten == 0)
            EXPECT_EQ(s, "100x1 101x1 101x-1 1x0 10x1m 10x1 ")
                << "equal input lines merge and stay at 0; menu lines keep their not-merge mark";
        else
            EXPECT_EQ(s, "100x1 1x0 10x1m 10x1 ") << "condensing removes the two menu-B lines that come to 0";
    }
}

TEST_F(MatchMenusTest, MenuLinesMoveUpInTheirOwnOrder) {
    const auto cola = Artikel(1, "Cola", "2,50", "0");
    const auto menuA = Artikel(100, "Menu A", "25,00", "0");
    const auto menuB = Artikel(101, "Menu B", "27,00", "0");
    MenuKaartVan(menuA, 1, {});
    MenuKaartVan(menuB, 1, {});
    std::vector<t_BonRegel> regels{Lijn(menuB, 27, 1), Lijn(cola, 2.5, 1, 4), Lijn(menuA, 25, 1),
                                   Lijn(cola, 2.5, 1, 5)};
    Devudo::MatchMenus(regels, dag);
    ASSERT_EQ(regels.size(), 4u);
    EXPECT_EQ(regels[0].GetArtNr(), 101);
    EXPECT_EQ(regels[1].GetArtNr(), 100);
    EXPECT_EQ(regels[2].gang, 4);
    EXPECT_EQ(regels[3].gang, 5);
}

TEST_F(MatchMenusTest, QueriesOverTheLines) {
    t_BonRegel gewogen = Regel(1, 1, 2.49, 0);
    gewogen.eenheid = "kg";
    gewogen.prijsPer = 1;
    EXPECT_TRUE(Devudo::TestAllesGewogen({}));
    EXPECT_FALSE(Devudo::TestAllesGewogen({Regel(2, 2, 1, 1), gewogen}));
    gewogen.aantal = 0.001;
    EXPECT_TRUE(Devudo::TestAllesGewogen({gewogen}));

    auto a = Regel(1, 1, 1, 1);
    a.SetMedewerker(4);
    auto b = Regel(2, 2, 1, 1);
    b.SetMedewerker(0);
    auto c = Regel(3, 3, 1, 1);
    c.SetMedewerker(9);
    c.kaarten = {"K1", "x"};
    EXPECT_EQ(Devudo::BepaalMedewerkers({a, b, c, a}), (std::set<long>{4, 9}));
    EXPECT_TRUE(Devudo::IsKaartInBonRegels({a, c}, {"K1", "y"}));
    EXPECT_FALSE(Devudo::IsKaartInBonRegels({a, c}, {"k1"}));
    EXPECT_FALSE(Devudo::IsKaartInBonRegels({a, c}, {}));
}

TEST_F(MatchMenusTest, MinimumAgeFromTheArticleCards) {
    EXPECT_EQ(Devudo::BepaalMinimumLeeftijd({Regel(1, 1, 1, 1)}), 0);
    devudotest::WriteFile(
        Data("voor.dbs"),
        "Artikel:\r\n20/01/01/20\r\nMin. leeftijd:\r\n04/02/01/20\r\n[42]Nummer:\r\n06/60/01/20\r\n");
    ztlib::BestLayoutRegistry::Reset();
    const int veld = ztlib::BestLayoutRegistry::GetArticleLayout()->GetMinLeeftijdVeld();
    ASSERT_GT(veld, 0);
    auto kaart = [&](const char* leeftijd) {
        std::vector<AnsiString> v(48);
        v[static_cast<size_t>(veld)] = leeftijd;
        return new ztlib::BestArticleCard(1, v);
    };
    std::vector<t_BonRegel> regels;
    regels.emplace_back(kaart("16"));
    regels.emplace_back(kaart("18"));
    regels.emplace_back(kaart("geen"));
    regels.emplace_back();
    EXPECT_EQ(Devudo::BepaalMinimumLeeftijd(regels), 18);
}

TEST_F(MatchMenusTest, WalletArticleByItsTrimmedLowerCaseKey) {
    // The key (slot 0) is the whole description in lower case.
    devudotest::WriteFile(Data("voor.dbs"),
                          "Artikel:\r\n20/01/01/20\r\nBruto:\r\n12/02/01/20\r\nSupp.prijs:\r\n12/03/01/20\r\n"
                          "[0]Zoekcode:\r\n20/62/01/20*0120\r\n[42]Nummer:\r\n06/60/01/20\r\n");
    const auto w = Artikel(55, "wallet saldo", "0", "0");
    Artikel(56, "andere", "0", "0");
    EXPECT_EQ(Devudo::PvGetWalletArtikel("  Wallet Saldo "), w.getArtNrPnt());
    EXPECT_EQ(Devudo::PvGetWalletArtikel("onbekend"), 0);
}

}  // namespace
