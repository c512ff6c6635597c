// Article card fields linked to discount groups: the links in the layout,
// the values collected per group, and the group rules saved from them.
#include "Prelvin/GroepPrijzen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Prelvin/DiscountAccess.h"
#include "prelvin_fixture.h"
#include "rtl/Classes.h"
#include "rtl/Exception.h"

namespace {

using namespace Discount;

// A layout of the given slots: (slot, length, code text).
std::string Layout(const std::vector<std::tuple<int, int, const char*>>& velden) {
    std::string s;
    for (const auto& [slot, lengte, code] : velden) {
        char regel[64];
        std::snprintf(regel, sizeof regel, "[%d]Veld %d\r\n%02d/%02d/01/20%s\r\n", slot, slot, lengte,
                      slot % 20, code);
        s += regel;
    }
    return s + "[42]Nummer\r\n06/01/40/50\r\n";
}

std::string Koppelingen(const std::map<int, GroepKoppeling>& k) {
    std::string s;
    for (const auto& [veld, g] : k)
        s += std::to_string(veld) + ">" + std::to_string(g.groep) + "/" + std::to_string(int(g.type)) + " ";
    return s;
}

template <class F>
std::string MessageOf(F f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.Message.c_str();
    }
    return "<no exception>";
}

DiscountRule Regel(long groep, ArticleFilter* art, Specification* spec) {
    return DiscountRule(new RelationFilterGroup(groep), art, new DateTimeFilterNull(), spec);
}

// The group's rules in chain order: "n<nr>@<record>q<minimum>" or
// "g<group>", then ":" and the price kind with its value.
std::string Groep(long groep) {
    DiscountAccess a;
    std::vector<DiscountRule> regels;
    a.LoadRelGroupRules(groep, regels);
    std::string s;
    for (const DiscountRule& r : regels) {
        if (auto n = dynamic_cast<const ArticleFilterNumber*>(r.GetArtFilter()))
            s += "n" + std::to_string(n->GetNr()) + "@" + std::to_string(n->GetNrPnt()) + "q" +
                 std::to_string(int(n->GetCount()));
        else if (auto g = dynamic_cast<const ArticleFilterGroup*>(r.GetArtFilter()))
            s += "g" + std::to_string(g->GetGroup());
        char w[32];
        WIN_discount_struct rec{};
        r.GetSpecification()->AssignTo(rec);
        std::snprintf(w, sizeof w, ":%d/%g ", rec.spec_type, rec.spec_value);
        s += w;
    }
    return s;
}

class GroepPrijzenTest : public prelvintest::AdminTest {
protected:
    void Lay(const std::vector<std::tuple<int, int, const char*>>& velden) {
        Write("voor.dbs", Layout(velden));
    }
};

TEST_F(GroepPrijzenTest, LinksAreReadFromTheCodeTextsOfFields1To41) {
    Lay({{1, 10, "K3,vx"},
         {2, 10, "K,p"},
         {3, 10, "X3,p"},
         {4, 10, "K12,"},
         {5, 10, "Kab,p"},
         {6, 10, "K1000,p"},
         {7, 0, "K4,p"},
         {8, 10, "K12,vi"},
         {9, 10, "K0,p"},
         {10, 10, "K999,p"},
         {11, 10, "k5,p"},
         {12, 10, "K 7,p"},
         {43, 10, "K5,p"}});
    std::map<int, GroepKoppeling> k{{30, {1, dtPercentage}}};
    LeesKaartVeldNaarKlantGroepen(k);
    EXPECT_EQ(Koppelingen(k), "1>3/4 8>12/5 10>999/1 12>7/1 ")
        << "too short, no K, comma last, no number, beyond 999, length 0 and slots past 41 are no links";
    std::set<int> groepen{77};
    LeesReadOnlyKlantGroepen(groepen);
    EXPECT_EQ(groepen, (std::set<int>{3, 7, 12, 999}));

    Lay({{1, 10, "K3,vx"}, {2, 10, "K3,VX"}, {3, 10, "K4,p"}});
    EXPECT_EQ(MessageOf([&] { LeesKaartVeldNaarKlantGroepen(k); }),
              "Kortingstype voor gelinkte kortingsgroep niet herkend.");
    EXPECT_EQ(Koppelingen(k), "1>3/4 ") << "the links of the lower fields stay";
    EXPECT_EQ(MessageOf([&] { LeesReadOnlyKlantGroepen(groepen); }),
              "Kortingstype voor gelinkte kortingsgroep niet herkend.");
    EXPECT_TRUE(groepen.empty());
}

TEST_F(GroepPrijzenTest, CollectingAppendsEveryLinkedValueInFieldOrder) {
    const std::map<int, GroepKoppeling> k{
        {20, {4, dtSalesPriceIncl}}, {7, {4, dtPercentage}}, {9, {6, dtSalesPriceExcl}}};
    TStringList velden;
    for (int i = 0; i < 48; ++i) velden.Add("");
    velden.Put(7, " 12,5 ");
    velden.Put(20, "1.234,50");
    velden.Put(9, "geen getal");
    std::map<int, std::vector<DiscountGroupArticlePrice>> data;
    CollectDiscountGroupData(500, 7, &velden, k, data);
    CollectDiscountGroupData(501, 8, &velden, {}, data);
    ASSERT_EQ(data.size(), 2u);
    ASSERT_EQ(data[4].size(), 2u);
    EXPECT_EQ(data[4][0].artnr, 500);
    EXPECT_EQ(data[4][0].recnr, 7);
    EXPECT_EQ(data[4][0].waarde, 12.5);
    EXPECT_EQ(data[4][0].type, dtPercentage);
    EXPECT_EQ(data[4][1].waarde, 1234.5);
    EXPECT_EQ(data[4][1].type, dtSalesPriceIncl);
    ASSERT_EQ(data[6].size(), 1u);
    EXPECT_EQ(data[6][0].waarde, 0) << "a value 0 is collected too";
}

TEST_F(GroepPrijzenTest, SavingMakesEachValueTheArticlesRuleOfItsOwnKind) {
    Lay({{7, 10, "K4,p"}, {20, 10, "K4,vi"}, {9, 10, "K6,vx"}});
    {
        DiscountAccess a;
        a.SaveRelGroupRules(4, {Regel(4, new ArticleFilterNumber(500, 7, 0), new PercentageSpec(5)),
                                Regel(4, new ArticleFilterNumber(501, 8, 10), new PercentageSpec(7)),
                                Regel(4, new ArticleFilterNumber(502, 9, 0), new SalesPriceInclSpec(3)),
                                Regel(4, new ArticleFilterNumber(503, 10, 0), new PercentageSpec(0)),
                                Regel(4, new ArticleFilterGroup(12), new PercentageSpec(2))});
        a.SaveRelGroupRules(6, {Regel(6, new ArticleFilterNumber(600, 1, 0), new SalesPriceExclSpec(0)),
                                Regel(6, new ArticleFilterNull(), new PercentageSpec(1))});
    }
    std::map<int, std::vector<DiscountGroupArticlePrice>> data;
    data[4] = {
        {500, 7, 12.5, dtSalesPriceIncl},  // replaces the 5 %
        {501, 8, 9.99, dtSalesPriceIncl},  // beside the quantity rule
        {502, 9, 0, dtSalesPriceIncl},     // removes the rule
        {504, 11, 0, dtPercentage},        // adds nothing
        {505, 12, 10, dtPercentage},       // replaced by the next value
        {505, 12, 8, dtSalesPriceIncl},
        {506, 13, 10, dtPercentage},  // stays a percentage
        {507, 14, 6.5},               // no kind: the highest field's link
    };
    data[6] = {};
    SaveDiscountGroupData(data);
    EXPECT_EQ(Groep(4),
              "g12:1/2 n500@7q0:5/12.5 n501@8q0:5/9.99 n501@8q10:1/7 n505@12q0:5/8 n506@13q0:1/10 "
              "n507@14q0:5/6.5 ");
    EXPECT_EQ(Groep(6), ":1/1 ") << "an empty list still drops rules of value 0";
}

TEST_F(GroepPrijzenTest, SaveFailures) {
    Lay({{7, 10, "K4,p"}});
    DiscountAccess().SaveRelGroupRules(8, {Regel(8, new ArticleFilterGroup(1), new PercentageSpec(3))});
    std::map<int, std::vector<DiscountGroupArticlePrice>> data;
    data[4] = {{500, 7, 10}};
    data[8] = {{500, 7, 10}};  // no field links group 8
    data[9] = {{500, 7, 10, dtPercentage}};
    EXPECT_EQ(MessageOf([&] { SaveDiscountGroupData(data); }),
              "[Discount::SaveDiscountGroupData()] Onverwachts type");
    EXPECT_EQ(Groep(4), "n500@7q0:1/10 ") << "the groups before are saved";
    EXPECT_EQ(Groep(8), "g1:1/3 ");
    EXPECT_EQ(Groep(9), "");

    Lay({{7, 10, "K4,p"}, {8, 10, "K4,x"}});
    data.erase(8);
    data[4] = {{500, 7, 20}};
    EXPECT_EQ(MessageOf([&] { SaveDiscountGroupData(data); }),
              "Kortingstype voor gelinkte kortingsgroep niet herkend.");
    EXPECT_EQ(Groep(4), "n500@7q0:1/10 ") << "nothing written";
    EXPECT_EQ(Groep(9), "");
}

}  // namespace
