// Component lists of composed articles: stored quantities and their
// decimals, the chain and free records, and the look-ups of the deletion flow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "Zelto/EZelto.h"
#include "Zelto/articles/ComponentLijst.h"
#include "admin_fixture.h"

namespace {

using ztlib::ComponentLijst;
using ztlib::ComponentLijstAccess;

std::string Int(int32_t v) {
    return std::string(reinterpret_cast<const char*>(&v), 4);
}
// Component record: card record, card number, stored quantity, vorige, volgende.
std::string Comp(int32_t rec, int32_t art, int32_t aantal, int32_t v, int32_t a) {
    return Int(rec) + Int(art) + Int(aantal) + Int(v) + Int(a);
}

ComponentLijst Lijst(int decimalen, std::initializer_list<ComponentLijst::t_Element> elementen) {
    ComponentLijst l;
    l.decimalen = decimalen;
    l.elementen = elementen;
    return l;
}

class ComponentLijstTest : public zadmintest::AdminTest {
protected:
    std::string File(const char* naam) { return zadmintest::ReadFile(Data(naam)); }
};

TEST_F(ComponentLijstTest, EmptyFilesAndTheFirstList) {
    ComponentLijstAccess a;
    EXPECT_FALSE(a.IsSamengesteld(5));
    EXPECT_TRUE(a.SamengesteldeArtikelen().empty());
    EXPECT_FALSE(a.IsComponent(5));
    ComponentLijst l;
    a.LeesGegevens(5, l);
    EXPECT_EQ(l.recordNr, 5);
    EXPECT_TRUE(l.elementen.empty());
    EXPECT_EQ(l.decimalen, 2);

    ASSERT_TRUE(a.SchrijfGegevens(5, Lijst(3, {{12, 1012, 1.5}, {13, 1013, 2.25}})));
    EXPECT_EQ(File("cmplijst"),
              std::string(20, '\0') + Comp(12, 1012, 1500, 0, 3) + Comp(13, 1013, 2250, 2, 0));
    EXPECT_EQ(File("cmplijst.dec"), std::string("\0\3\3", 3));
    EXPECT_EQ(File("comp_pnt"), std::string(16, '\0') + Int(2));
    EXPECT_TRUE(a.IsSamengesteld(5));
    EXPECT_FALSE(a.IsSamengesteld(4));
    EXPECT_FALSE(a.IsSamengesteld(99));
    EXPECT_EQ(a.SamengesteldeArtikelen(), std::vector<int32_t>{5});
    EXPECT_TRUE(a.IsComponent(13));
    EXPECT_FALSE(a.IsComponent(1013));
}

TEST_F(ComponentLijstTest, QuantitiesKeepTheirOwnDecimals) {
    zadmintest::WriteFile(Data("roruzove.ini"), "[Componentenlijst]\r\nDeciAantal=4\r\n");
    {
        ComponentLijstAccess a;
        // 1.2345 with 2 decimals: 123.45 brought to 2 decimals, the fraction cut.
        ASSERT_TRUE(a.SchrijfGegevens(2, Lijst(2, {{7, 7, 1.2345}, {8, 8, -0.5}})));
        ASSERT_TRUE(a.SchrijfGegevens(3, Lijst(3, {{7, 7, 1.5}})));
    }
    EXPECT_EQ(File("cmplijst").substr(20),
              Comp(7, 7, 123, 0, 3) + Comp(8, 8, -50, 2, 0) + Comp(7, 7, 1500, 0, 0));

    ComponentLijstAccess a;
    ComponentLijst l;
    a.LeesGegevens(3, l);
    EXPECT_DOUBLE_EQ(l.elementen.at(0).aantal, 1.5);
    EXPECT_EQ(l.decimalen, 4);  // the setting
    a.LeesGegevensSpeciaal(3, l);
    EXPECT_EQ(l.decimalen, 3);  // the stored decimals
    a.LeesGegevensSpeciaal(2, l);
    EXPECT_DOUBLE_EQ(l.elementen.at(0).aantal, 1.23);
    EXPECT_DOUBLE_EQ(l.elementen.at(1).aantal, -0.5);

    // A decimals byte of 0 reads as 2: stored 250 is 2.5.
    std::string dec = File("cmplijst.dec");
    dec[2] = 0;
    zadmintest::WriteFile(Data("cmplijst.dec"), dec);
    ComponentLijstAccess b;
    b.LeesGegevensSpeciaal(2, l);
    EXPECT_DOUBLE_EQ(l.elementen.at(0).aantal, 1.23);
    EXPECT_EQ(l.decimalen, 2);
}

TEST_F(ComponentLijstTest, WholeQuantitiesWithoutDecimalsReadBackUnchanged) {
    ComponentLijstAccess a;
    ASSERT_TRUE(a.SchrijfGegevens(2, Lijst(0, {{7, 7, 3}})));
    // The byte 0 would stand for 2 decimals: stored as 300 with 2.
    EXPECT_EQ(File("cmplijst").substr(20, 12), Int(7) + Int(7) + Int(300));
    ComponentLijst l;
    a.LeesGegevensSpeciaal(2, l);
    EXPECT_DOUBLE_EQ(l.elementen.at(0).aantal, 3);
}

TEST_F(ComponentLijstTest, QuantitiesThatDoNotFitAreRefusedWithNothingWritten) {
    ComponentLijstAccess a;
    ASSERT_TRUE(a.SchrijfGegevens(2, Lijst(2, {{7, 7, 1}})));
    const std::string voor = File("cmplijst") + File("comp_pnt") + File("cmplijst.dec");
    const double gevallen[] = {21474836.48, -21474836.49, 1e300, std::nan(""), HUGE_VAL};
    for (double aantal : gevallen) {
        EXPECT_THROW(a.SchrijfGegevens(2, Lijst(2, {{8, 8, 5}, {9, 9, aantal}})), Exception) << aantal;
        EXPECT_EQ(File("cmplijst") + File("comp_pnt") + File("cmplijst.dec"), voor) << aantal;
    }
    // The largest quantities that fit.
    EXPECT_TRUE(a.SchrijfGegevens(2, Lijst(2, {{8, 8, 21474836.47}, {9, 9, -21474836.48}})));
    ComponentLijst l;
    a.LeesGegevensSpeciaal(2, l);
    EXPECT_DOUBLE_EQ(l.elementen.at(0).aantal, 21474836.47);
    EXPECT_THROW(a.SchrijfGegevens(2, Lijst(-1, {})), ztlib::EMLogic);
    EXPECT_THROW(a.SchrijfGegevens(0, Lijst(2, {})), ztlib::EMLogic);
    EXPECT_THROW(a.IsSamengesteld(0), ztlib::EMLogic);
}

TEST_F(ComponentLijstTest, RewritesReuseFreedRecordsAndEmptyListsDelete) {
    ComponentLijstAccess a;
    ASSERT_TRUE(a.SchrijfGegevens(2, Lijst(2, {{7, 7, 1}, {8, 8, 2}, {9, 9, 3}})));
    ASSERT_TRUE(a.SchrijfGegevens(3, Lijst(2, {{4, 4, 1}})));
    ASSERT_TRUE(a.SchrijfGegevens(2, Lijst(2, {{10, 10, 1}, {11, 11, 2}, {12, 12, 3}})));
    EXPECT_EQ(File("cmplijst").size(), 5u * 20);
    ComponentLijst l;
    a.LeesGegevens(2, l);
    ASSERT_EQ(l.elementen.size(), 3u);
    EXPECT_EQ(l.elementen[2].recordNr, 12);

    ASSERT_TRUE(a.SchrijfGegevens(2, Lijst(2, {})));
    EXPECT_FALSE(a.IsSamengesteld(2));
    EXPECT_EQ(File("comp_pnt").substr(4, 4), Int(0));
    // The freed chain heads the free list: records 2, 3, 4.
    EXPECT_EQ(File("cmplijst").substr(0, 20), Comp(0, 0, 0, 0, 2));
    EXPECT_EQ(File("cmplijst").substr(20, 20), Comp(0, 0, 0, 0, 3));
    EXPECT_EQ(a.SamengesteldeArtikelen(), std::vector<int32_t>{3});
    a.VerwijderGegevens(3);
    EXPECT_TRUE(a.SamengesteldeArtikelen().empty());
    EXPECT_FALSE(a.IsComponent(4));
}

TEST_F(ComponentLijstTest, IsComponentFindsTheVeryLastRecord) {
    ComponentLijstAccess a;
    ComponentLijst groot;
    groot.decimalen = 2;
    for (int32_t i = 0; i < 250; ++i) groot.elementen.push_back({100 + i, 100 + i, 1});
    ASSERT_TRUE(a.SchrijfGegevens(2, groot));
    EXPECT_TRUE(a.IsComponent(349));
    EXPECT_FALSE(a.IsComponent(350));
}

TEST_F(ComponentLijstTest, OccurrencesOfOneArticle) {
    ComponentLijst l = Lijst(2, {{1, 50, 1}, {2, 60, 2}, {3, 50, 3}});
    ComponentLijst::t_Element e;
    ztlib::CompLijstUtil teller;
    ASSERT_TRUE(l.GetComponent(50, teller.GetArtNrCount(50), e));
    EXPECT_EQ(e.recordNr, 1);
    ASSERT_TRUE(l.GetComponent(50, teller.GetArtNrCount(50), e));
    EXPECT_EQ(e.recordNr, 3);
    EXPECT_EQ(teller.GetArtNrCount(60), 1);
    EXPECT_FALSE(l.GetComponent(50, teller.GetArtNrCount(50), e));
    EXPECT_FALSE(l.GetComponent(50, 0, e));
    EXPECT_FALSE(l.GetComponent(70, 1, e));
}

}  // namespace
