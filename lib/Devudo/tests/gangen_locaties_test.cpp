// Courses and print locations: their files, defaults and lookups.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Devudo/Gangen.h"
#include "Devudo/Locaties.h"
#include "Zelto/EZelto.h"
#include "devudo_fixture.h"
#include "rtl/Exception.h"
#include "system/IniFiles.h"

namespace {

using Devudo::GangenLijst;
using Devudo::Locaties;

class GangenTest : public devudotest::AdminTest {
protected:
    void TearDown() override {
        GangenLijst::DestroyObject();
        AdminTest::TearDown();
    }
};

TEST_F(GangenTest, MissingFileGetsTheThreeDefaultCourses) {
    GangenLijst* g = GangenLijst::GetObjectA();
    EXPECT_EQ(g->GetAantal(), 3);
    EXPECT_EQ(g->GetDefaultGang(), 2);
    EXPECT_EQ(GangenLijst::GangToChar(2), 'H');
    EXPECT_EQ(GangenLijst::GangToChar(0), ' ');
    EXPECT_EQ(GangenLijst::GangToChar(99), ' ');
    EXPECT_EQ(g->GetGangByName("hoofd"), 2);
    EXPECT_EQ(g->GetGangByName("HOOFD"), 2);
    EXPECT_EQ(g->GetGangByName("  "), 0);
    EXPECT_EQ(g->GetGangByName(" Hoofd"), 0) << "a leading blank matches neither a description nor a word";
    TMemIniFile ini(Data("Gangen.ini").c_str());
    EXPECT_EQ(ini.ReadString("Gang_3", "BestelBon", ""), "Na");
}

TEST_F(GangenTest, DefaultsAndWordsByNumberOfCourses) {
    struct Geval {
        const char* ini;
        int standaard;
        int voor, hoofd, na;
    } gevallen[] = {
        {"[Gangen]\r\nAantal=5\r\n", 3, 1, 3, 5},
        {"[Gangen]\r\nAantal=4\r\n", 0, 0, 0, 0},
        {"[Gangen]\r\nAantal=7\r\n", 4, 2, 4, 5},
        {"[Gangen]\r\nAantal=3\r\nDefault=1\r\n", 1, 1, 2, 3},
    };
    for (const Geval& g : gevallen) {
        devudotest::WriteFile(Data("Gangen.ini"), g.ini);
        GangenLijst::DestroyObject();
        GangenLijst* lijst = GangenLijst::GetObjectA();
        EXPECT_EQ(lijst->GetDefaultGang(), g.standaard) << g.ini;
        EXPECT_EQ(lijst->GetGangByName("voor"), g.voor) << g.ini;
        EXPECT_EQ(lijst->GetGangByName("hoofd"), g.hoofd) << g.ini;
        EXPECT_EQ(lijst->GetGangByName("na"), g.na) << g.ini;
    }
    // Without a letter a course is known by its number.
    devudotest::WriteFile(Data("Gangen.ini"), "[Gangen]\r\nAantal=4\r\n");
    GangenLijst::DestroyObject();
    EXPECT_EQ(GangenLijst::GangToChar(4), '4');
    EXPECT_EQ(GangenLijst::GetObjectA()->GetGang(4).GetDescription(), "4");
}

TEST_F(GangenTest, SetGangExtendsAndPreconditionsHold) {
    GangenLijst* g = GangenLijst::GetObjectA();
    g->SetGang(5, Devudo::Gang('D', "Dessert"));
    EXPECT_EQ(g->GetAantal(), 5);
    EXPECT_EQ(g->GetGang(4).letter, ' ');
    EXPECT_EQ(g->GetGangByName("dessert"), 5);
    try {
        g->GetGang(6);
        FAIL();
    } catch (const ztlib::EMLogic& e) {
        EXPECT_NE(e.Message.Pos("Voorwaarde niet voldaan: gang <= (int)m_Gangen.size()"), 0);
    }
    EXPECT_THROW(g->GetGang(0), ztlib::EMLogic);
    EXPECT_THROW(g->SetGang(0, Devudo::Gang()), ztlib::EMLogic);
    g->GangenOpslaan();
    GangenLijst::DestroyObject();
    EXPECT_EQ(GangenLijst::GetObjectA()->GetGangByName("Dessert"), 5);
}

class LocatiesTest : public devudotest::AdminTest {
protected:
    void TearDown() override {
        Locaties::DestroyObject();
        AdminTest::TearDown();
    }
};

TEST_F(LocatiesTest, ReadingNamesAndSettings) {
    devudotest::WriteFile(Data("loc.lst"), "kop\r\nKeuken\r\nBar\r\n\r\nTerras\r\n");
    devudotest::WriteFile(Common("Settings.ini"), "[Bestelbon]\r\nWitRegels=2\r\n");
    devudotest::WriteFile(Common("locprn.ini"),
                          "[Keuken]\r\nPrinter=3\r\nPrinter2=5\r\nprinters=x\r\nTaal=300\r\n"
                          "[Bar]\r\nCafetaria=0\r\nWitRegelsBoven=4\r\n");
    Locaties* l = Locaties::Object();
    ASSERT_EQ(l->getAantal(), 2) << "reading stops at the first empty line";
    const Devudo::Locatie& keuken = l->getLocatie(0);
    EXPECT_EQ(keuken.Printers, (std::vector<int32_t>{3, 5, 0}));
    EXPECT_EQ(keuken.Taal, 44) << "kept in 8 bits";
    EXPECT_TRUE(keuken.Cafetaria) << "a kitchen is a cafeteria counter unless its key says otherwise";
    EXPECT_EQ(keuken.WitRegelsBoven, 2);
    EXPECT_EQ(keuken.Kopieen, 1);
    const Devudo::Locatie& bar = l->getLocatie(1);
    EXPECT_FALSE(bar.Cafetaria);
    EXPECT_EQ(bar.WitRegelsBoven, 4);
    EXPECT_EQ(l->getPrinter("Keuken"), 3);
    EXPECT_EQ(l->getPrinter("Bar"), 0) << "no printer key: no printers";
    EXPECT_EQ(l->getPrinter("Onbekend"), 3) << "the first location's";
    EXPECT_EQ(l->BepaalLocatie("Bar"), "Bar");
    EXPECT_EQ(l->BepaalLocatie("bar"), "Keuken");
    EXPECT_THROW(l->getLocatie(2), ERangeError);

    EXPECT_FALSE(l->GetVerdeelGangen("Terras"));
    l->SetVerdeelGangen("Terras", true);
    EXPECT_EQ(l->getAantal(), 3);
    EXPECT_TRUE(l->GetVerdeelGangen("Terras"));
    EXPECT_EQ(l->getLocatie(2).Kopieen, 1);
}

TEST_F(LocatiesTest, StoringReplacesBothFiles) {
    devudotest::WriteFile(Data("loc.lst"), "kop\r\nKeuken\r\nBar\r\n");
    devudotest::WriteFile(Common("locprn.ini"), "[Bar]\r\nPrinter=2\r\n");
    Locaties* l = Locaties::Object();
    Devudo::LocatieLst lijst;
    l->getLocatieLst(lijst);
    lijst.pop_back();
    lijst[0].Printers = {1, 2, 3};
    lijst[0].DefOntvangTekst = true;
    l->setLocatieLst(lijst);
    EXPECT_EQ(devudotest::ReadFile(Data("loc.lst")), "kop\r\nKeuken\r\n");
    TMemIniFile ini(Common("locprn.ini").c_str());
    EXPECT_FALSE(ini.SectionExists("Bar"));
    EXPECT_EQ(ini.ReadInteger("Keuken", "Printer3", 0), 3);
    std::set<AnsiString> tekst;
    l->getDefTekstLocaties(tekst);
    EXPECT_EQ(tekst, std::set<AnsiString>{"Keuken"});
    Locaties::DestroyObject();
    EXPECT_EQ(Locaties::Object()->getLocatie(0).Printers, (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(LocatiesTest, WithoutLocations) {
    Locaties* l = Locaties::Object();
    EXPECT_EQ(l->getAantal(), 0);
    Devudo::Locatie uit;
    EXPECT_FALSE(l->getLocatie("Keuken", uit));
    EXPECT_EQ(l->BepaalLocatie("Keuken"), "");
    EXPECT_EQ(l->getPrinter("Keuken"), 1);
}

}  // namespace
