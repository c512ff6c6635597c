// The menu card in memory: courses and their articles, the linking test,
// copies that own their courses, and stored cards through the installed
// source.
#include "Devudo/MenuKaart.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Zelto/EZelto.h"

namespace {

using Devudo::ArtikelId;
using Devudo::MenuKaart;
using Devudo::MenuKaartGang;

std::string Fout(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        const std::string m = e.Message.c_str();
        return std::string(e.ClassName()) + ": " + m.substr(0, m.find('\n'));
    }
    return "geen fout";
}

TEST(MenuKaartTest, CoursesArticlesAndTheLinkingTest) {
    MenuKaart kaart(ArtikelId(100, 7));
    EXPECT_EQ(kaart.GangToevoegen(3), 0);
    EXPECT_EQ(kaart.GangToevoegen(1), 1);
    EXPECT_EQ(Fout([&] { kaart.GangToevoegen(3); }),
              "EMenuKaart: De opgegeven gang is reeds aanweizig op de menukaart.");
    EXPECT_EQ(kaart.GetAantalGangen(), 2);
    EXPECT_EQ(MenuKaart().GangToevoegen(3), 0) << "course 3 on another card";

    kaart.ArtikelToevoegen(0, ArtikelId(5, 50));
    kaart.ArtikelToevoegen(0, ArtikelId(5, 50));  // twice is allowed
    kaart.ArtikelToevoegen(0, ArtikelId(6, 60));
    EXPECT_EQ(kaart.GetGangArtikelen(0).size(), 3u);
    kaart.ArtikelVerwijderen(0, 1);
    EXPECT_EQ(kaart.GetGangArtikelen(0), (std::vector<ArtikelId>{ArtikelId(5, 50), ArtikelId(6, 60)}));

    MenuKaartGang vooraf(nullptr, 0);
    MenuKaartGang* gang = &vooraf;  // overwritten by every answer
    EXPECT_EQ(kaart.KanKoppelen(3, ArtikelId(6, 60), gang), 1);
    ASSERT_NE(gang, nullptr);
    EXPECT_EQ(gang->GetGang(), 3);
    EXPECT_EQ(gang->getMenuKaart(), &kaart);
    EXPECT_EQ(kaart.KanKoppelen(3, ArtikelId(6, 61), gang), 2) << "same number, other record";
    EXPECT_NE(gang, nullptr);
    EXPECT_EQ(kaart.KanKoppelen(2, ArtikelId(6, 60), gang), 0) << "no such course";
    EXPECT_EQ(gang, nullptr);
    kaart.GetGangOpGangNr(3)->SetBezet(true);
    EXPECT_EQ(kaart.KanKoppelen(3, ArtikelId(6, 60), gang), 0) << "occupied";
    EXPECT_EQ(gang, nullptr);

    kaart.GangVerwijderen(0);
    EXPECT_EQ(kaart.GetAantalGangen(), 1);
    EXPECT_EQ(kaart.GetGang(0), 1);
    EXPECT_EQ(kaart.GetGangOpGangNr(3), nullptr);
}

TEST(MenuKaartTest, PositionsOutsideTheCardAreBrokenPreconditions) {
    MenuKaart kaart(ArtikelId(1, 1));
    kaart.GangToevoegen(1);
    EXPECT_EQ(Fout([&] { kaart.GetGang(-1); }), "EMLogic: Voorwaarde niet voldaan: index >= 0");
    EXPECT_EQ(Fout([&] { kaart.GetGang(1); }),
              "EMLogic: Voorwaarde niet voldaan: index < (int)m_Gangen.size()");
    EXPECT_EQ(Fout([&] { kaart.ArtikelVerwijderen(0, 0); }),
              "EMLogic: Voorwaarde niet voldaan: a_index < (int)gang.m_Artikelen.size()");
    EXPECT_EQ(Fout([&] { kaart.ArtikelVerwijderen(2, -1); }),
              "EMLogic: Voorwaarde niet voldaan: g_index < (int)m_Gangen.size()");
}

TEST(MenuKaartTest, CopiesOwnTheirCoursesAndCompareByMenuArticle) {
    auto bron = std::make_unique<MenuKaart>(ArtikelId(100, 7));
    bron->GangToevoegen(2);
    bron->ArtikelToevoegen(0, ArtikelId(5, 50));
    MenuKaart kopie(*bron);
    MenuKaart toegewezen;
    toegewezen = *bron;
    EXPECT_TRUE(kopie == *bron) << "the same menu article";
    bron->GetGangOpGangNr(2)->SetBezet(true);
    bron.reset();
    for (MenuKaart* k : {&kopie, &toegewezen}) {
        MenuKaartGang* gang = nullptr;
        EXPECT_EQ(k->KanKoppelen(2, ArtikelId(5, 50), gang), 1);
        ASSERT_NE(gang, nullptr);
        EXPECT_EQ(gang->getMenuKaart(), k) << "the course points at its own card";
    }
    EXPECT_FALSE(MenuKaart(ArtikelId(100, 7)) == MenuKaart(ArtikelId(100, 8)));
}

TEST(MenuKaartTest, StoredCardsComeFromTheInstalledSource) {
    struct Bron : Devudo::MenuKaartBron {
        bool IsMenuKaart(const ArtikelId& a) override { return a.getArtNrPnt() == 7; }
        bool Inlezen(const ArtikelId& a, MenuKaart& kaart) override {
            if (a.getArtNrPnt() != 7) return false;
            kaart.GangToevoegen(4);
            return true;
        }
    } bron;
    MenuKaart kaart;
    kaart.GangToevoegen(9);
    EXPECT_FALSE(kaart.Inlezen(ArtikelId(100, 7))) << "no source installed: no menu cards";
    EXPECT_EQ(kaart.GetAantalGangen(), 0);
    EXPECT_FALSE(Devudo::IsMenuKaart(ArtikelId(100, 7)));

    Devudo::SetMenuKaartBron(&bron);
    EXPECT_TRUE(Devudo::IsMenuKaart(ArtikelId(100, 7)));
    EXPECT_FALSE(Devudo::IsMenuKaart(ArtikelId(0, 7))) << "an article without number";
    EXPECT_TRUE(kaart.Inlezen(ArtikelId(100, 7)));
    EXPECT_EQ(kaart.GetMenuKaartArtikelId(), ArtikelId(100, 7));
    ASSERT_EQ(kaart.GetAantalGangen(), 1);
    EXPECT_EQ(kaart.GetGang(0), 4);
    EXPECT_FALSE(kaart.Inlezen(ArtikelId(101, 8)));
    EXPECT_EQ(kaart.GetAantalGangen(), 0);
    EXPECT_EQ(kaart.GetMenuKaartArtikelId(), ArtikelId(101, 8));
    Devudo::SetMenuKaartBron(nullptr);
}

}  // namespace
