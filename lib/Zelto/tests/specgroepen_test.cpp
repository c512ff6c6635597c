// The catalogue of characteristic groups and items: record bytes, chains,
// free records and the synchronising writes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Zelto/EZelto.h"
#include "Zelto/articles/SpecGroepen.h"
#include "admin_fixture.h"

namespace {

using ztlib::SpecGroep;
using ztlib::SpecItem;

// A record of zeros with int32 fields and texts put in at their offsets.
struct Rec {
    explicit Rec(size_t n) : b(n, '\0') {}
    Rec& I(size_t off, int32_t v) {
        std::memcpy(&b[off], &v, 4);
        return *this;
    }
    Rec& T(size_t off, const std::string& s) {
        std::memcpy(&b[off], s.data(), s.size());
        return *this;
    }
    Rec& B(size_t off, char c) {
        b[off] = c;
        return *this;
    }
    std::string b;
};
std::string operator+(const Rec& a, const Rec& b) {
    return a.b + b.b;
}
std::string operator+(const std::string& a, const Rec& b) {
    return a + b.b;
}

// Group record: name, vorige, volgende, eersteItem, laatsteItem.
Rec Grp(const std::string& naam, int32_t v, int32_t a, int32_t e, int32_t l) {
    return Rec(57).T(0, naam).I(41, v).I(45, a).I(49, e).I(53, l);
}
// Item record: group, name, flags, vorige, volgende.
Rec Item(int32_t groep, const std::string& naam, char vlag, int32_t v, int32_t a) {
    return Rec(54).I(0, groep).T(4, naam).B(45, vlag).I(46, v).I(50, a);
}

class SpecGroepenTest : public zadmintest::AdminTest {
protected:
    std::string Grp() { return zadmintest::ReadFile(Data("artspec.grp")); }
    std::string Rgl() { return zadmintest::ReadFile(Data("artspec.rgl")); }
    std::vector<std::string> Namen() {
        std::vector<SpecGroep> groepen;
        EXPECT_TRUE(ztlib::ArtSpecLeesGroepen(groepen));
        std::vector<std::string> namen;
        for (const SpecGroep& g : groepen) namen.push_back(g.naam.str() + "@" + std::to_string(g.id));
        return namen;
    }
    SpecGroep Nieuw(const char* naam) {
        SpecGroep g{0, naam};
        EXPECT_TRUE(ztlib::ArtSpecGroepToevoegen(g));
        return g;
    }
    std::vector<std::string> Items(const SpecGroep& g) {
        std::vector<SpecItem> items;
        EXPECT_TRUE(ztlib::ArtSpecLeesItems(g, items));
        std::vector<std::string> uit;
        for (const SpecItem& i : items) uit.push_back(i.naam.str() + (i.vlag ? "+" : ""));
        return uit;
    }
};

TEST_F(SpecGroepenTest, FirstGroupsAndItemsGiveTheseBytes) {
    EXPECT_TRUE(Namen().empty());
    EXPECT_FALSE(zadmintest::Exists(Data("artspec.grp")));

    SpecGroep kleur = Nieuw("Kleur");
    EXPECT_EQ(kleur.id, 3);
    EXPECT_EQ(Grp(), Rec(57) + ::Grp("", 0, 0, 3, 3) + ::Grp("Kleur", 0, 0, 0, 0));
    SpecGroep stof = Nieuw("Stof");
    EXPECT_EQ(Grp(),
              Rec(57) + ::Grp("", 0, 0, 3, 4) + ::Grp("Kleur", 0, 4, 0, 0) + ::Grp("Stof", 3, 0, 0, 0));

    ASSERT_TRUE(ztlib::ArtSpecSchrijfItems(kleur, {{"rood", true}, {"blauw", false}}));
    EXPECT_EQ(Rgl(), Rec(54) + Item(3, "rood", 1, 0, 3) + Item(3, "blauw", 0, 2, 0));
    EXPECT_EQ(Grp(),
              Rec(57) + ::Grp("", 0, 0, 3, 4) + ::Grp("Kleur", 0, 4, 2, 3) + ::Grp("Stof", 3, 0, 0, 0));
    EXPECT_EQ(Items(kleur), (std::vector<std::string>{"rood+", "blauw"}));
    EXPECT_TRUE(Items(stof).empty());
    EXPECT_EQ(Namen(), (std::vector<std::string>{"Kleur@3", "Stof@4"}));
}

TEST_F(SpecGroepenTest, NamesAreCutToFortyAndShorterNamesLeaveOldBytes) {
    SpecGroep g = Nieuw("123456789012345678901234567890123456789012345");
    EXPECT_EQ(Namen(), std::vector<std::string>{"1234567890123456789012345678901234567890@3"});
    g.naam = "Maat";
    ASSERT_TRUE(ztlib::ArtSpecGroepWijzigen(g));
    EXPECT_EQ(Namen(), std::vector<std::string>{"Maat@3"});
    EXPECT_EQ(Grp().substr(2 * 57, 41),
              std::string("Maat") + '\0' + "67890123456789012345678901234567890" + '\0');
}

TEST_F(SpecGroepenTest, DeletedGroupGivesItsRecordAndItemsBack) {
    SpecGroep a = Nieuw("A");
    SpecGroep b = Nieuw("B");
    ASSERT_TRUE(ztlib::ArtSpecSchrijfItems(a, {{"x", false}, {"y", false}}));
    ASSERT_TRUE(ztlib::ArtSpecGroepVerwijderen(a));
    EXPECT_EQ(Namen(), std::vector<std::string>{"B@4"});
    // Items 2 and 3 are free, in chain order; record 3 heads the group free list.
    EXPECT_EQ(Rgl(), Rec(54).I(50, 2) + Rec(54).I(50, 3) + Rec(54));
    EXPECT_EQ(Grp(), Rec(57).I(45, 3) + ::Grp("", 0, 0, 4, 4) + Rec(57) + ::Grp("B", 0, 0, 0, 0));

    SpecGroep c = Nieuw("C");
    EXPECT_EQ(c.id, 3);
    ASSERT_TRUE(ztlib::ArtSpecSchrijfItems(c, {{"p", false}, {"q", false}}));
    EXPECT_EQ(Rgl().size(), 3u * 54);
    EXPECT_EQ(Namen(), (std::vector<std::string>{"B@4", "C@3"}));
    EXPECT_EQ(Items(b), std::vector<std::string>{});
}

TEST_F(SpecGroepenTest, RewritingItemsReusesTheirRecords) {
    SpecGroep g = Nieuw("G");
    ASSERT_TRUE(ztlib::ArtSpecSchrijfItems(g, {{"a", false}, {"b", false}, {"c", false}}));
    ASSERT_TRUE(ztlib::ArtSpecSchrijfItems(g, {{"d", true}, {"e", false}, {"f", false}}));
    EXPECT_EQ(Rgl().size(), 4u * 54);
    EXPECT_EQ(Items(g), (std::vector<std::string>{"d+", "e", "f"}));

    ASSERT_TRUE(ztlib::ArtSpecSchrijfItems(g, {}));
    EXPECT_TRUE(Items(g).empty());
    EXPECT_EQ(Grp().substr(2 * 57 + 49, 8), std::string(8, '\0'));
    EXPECT_EQ(Rgl(), Rec(54).I(50, 2) + Rec(54).I(50, 3) + Rec(54).I(50, 4) + Rec(54));
}

TEST_F(SpecGroepenTest, SaveGroepenTakesOnlyAReorderingOfTheStoredGroups) {
    for (const char* n : {"A", "B", "C"}) Nieuw(n);
    std::vector<SpecGroep> groepen;
    ztlib::ArtSpecLeesGroepen(groepen);
    const std::vector<SpecGroep> omgekeerd(groepen.rbegin(), groepen.rend());

    std::vector<SpecGroep> kort(omgekeerd.begin(), omgekeerd.end() - 1);
    EXPECT_FALSE(ztlib::SaveGroepen(kort));
    std::vector<SpecGroep> vreemd = omgekeerd;
    vreemd[0].id = 99;
    EXPECT_FALSE(ztlib::SaveGroepen(vreemd));
    std::vector<SpecGroep> extra = omgekeerd;
    extra.push_back(SpecGroep{0, "D"});
    EXPECT_FALSE(ztlib::SaveGroepen(extra));
    EXPECT_EQ(Namen(), (std::vector<std::string>{"A@3", "B@4", "C@5"}));

    EXPECT_TRUE(ztlib::SaveGroepen(omgekeerd));
    EXPECT_EQ(Namen(), (std::vector<std::string>{"C@5", "B@4", "A@3"}));
    EXPECT_EQ(Grp().substr(57, 57), ::Grp("", 0, 0, 5, 3).b);
}

TEST_F(SpecGroepenTest, SchrijfGroepenRenamesRemovesAndAppends) {
    SpecGroep a = Nieuw("A");
    SpecGroep b = Nieuw("B");
    SpecGroep c = Nieuw("C");
    ASSERT_TRUE(ztlib::ArtSpecSchrijfItems(b, {{"x", false}, {"y", false}}));
    ASSERT_TRUE(ztlib::ArtSpecSchrijfItems(c, {{"z", false}}));

    ASSERT_TRUE(ztlib::ArtSpecSchrijfGroepen({{c.id, "C2"}, {a.id, "A2"}, {0, "D"}, {a.id, "A3"}}));
    // Stored order kept, the removed group's record reused first, then a new one.
    EXPECT_EQ(Namen(), (std::vector<std::string>{"A2@3", "C2@5", "D@4", "A3@6"}));
    EXPECT_EQ(Items(c), std::vector<std::string>{"z"});
    // The removed group's items went back to the free list: new items reuse
    // them and the item file does not grow.
    const size_t lengte = Rgl().size();
    ASSERT_TRUE(ztlib::ArtSpecSchrijfItems(SpecGroep{4, "D"}, {{"p", false}, {"q", false}}));
    EXPECT_EQ(Rgl().size(), lengte);
    EXPECT_EQ(Items(SpecGroep{4, "D"}), (std::vector<std::string>{"p", "q"}));
}

TEST_F(SpecGroepenTest, BadGroupIdsAndDamagedChainsAreRefused) {
    std::vector<SpecItem> items;
    for (int32_t id : {0, -1}) {
        EXPECT_THROW(ztlib::ArtSpecLeesItems(SpecGroep{id, ""}, items), ztlib::EMLogic);
        EXPECT_THROW(ztlib::ArtSpecSchrijfItems(SpecGroep{id, ""}, {}), ztlib::EMLogic);
        EXPECT_THROW(ztlib::ArtSpecGroepWijzigen(SpecGroep{id, ""}), ztlib::EMLogic);
        EXPECT_THROW(ztlib::ArtSpecGroepVerwijderen(SpecGroep{id, ""}), ztlib::EMLogic);
    }
    Nieuw("A");
    Nieuw("B");
    std::vector<SpecGroep> groepen;
    const std::string goed = Grp();
    // B links back to A: a circle.
    zadmintest::WriteFile(Data("artspec.grp"), goed.substr(0, 3 * 57) + ::Grp("B", 3, 3, 0, 0));
    EXPECT_THROW(ztlib::ArtSpecLeesGroepen(groepen), ztlib::EMRCorrupt);
    // A links past the end of the file.
    zadmintest::WriteFile(Data("artspec.grp"),
                          goed.substr(0, 2 * 57) + ::Grp("A", 0, 9, 0, 0) + goed.substr(3 * 57));
    EXPECT_THROW(ztlib::ArtSpecLeesGroepen(groepen), ztlib::EMRCorrupt);
}

}  // namespace
