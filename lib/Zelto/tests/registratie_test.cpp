// Registration kinds: their files, the default items, the item definitions
// with their pick lists and the item-to-card-field pairs.
#include "Zelto/relations/Registratie.h"

#include <gtest/gtest.h>

#include "rsv_test_helper.h"

using namespace ztlib;
using zadmintest::Exists;
using zadmintest::ReadFile;
using zrsvtest::Rec;

namespace {

using Lijst = std::vector<AnsiString>;

class RegistratieTest : public zrsvtest::RsvTest {};

TEST_F(RegistratieTest, FileNamesPerKind) {
    const clRegistratie rg(RtRegistratie), cp(RtContactPersoon);
    const char* verwacht[2][9] = {{"rgitems.dat", "rgpnt.dat", "rgdata.dat", "rgitem.lst", "rgdata.lst",
                                   "rgregist", "rgkeuze.dat", "rgkeuze.lst", "rgitemskv.dat"},
                                  {"cpitems.dat", "cppnt.dat", "cpdata.dat", "cpitem.lst", "cpdata.lst",
                                   "cpersoon", "cpkeuze.dat", "cpkeuze.lst", "cpitemskv.dat"}};
    for (int t = 0; t < 9; ++t) {
        EXPECT_EQ(rg.GetFileName(static_cast<e_FileType>(t)), verwacht[0][t]);
        EXPECT_EQ(cp.GetFileName(static_cast<e_FileType>(t)), verwacht[1][t]);
    }
    EXPECT_EQ(cp.GetFileName(static_cast<e_FileType>(9)), "");
    EXPECT_EQ(clRegistratie(static_cast<e_RegType>(2)).GetFileName(FtItems), "");
    EXPECT_TRUE(ContactPersoonVasteItems());
}

TEST_F(RegistratieTest, ANewAdministrationGetsTheDefaultItems) {
    std::vector<stCpItem> items(2);
    std::vector<stCpKeuze> keuzes(2);
    clRegistratie(RtContactPersoon).LeesItems(items, keuzes);
    EXPECT_TRUE(items.empty() && keuzes.empty());
    EXPECT_FALSE(Exists(Data("cpitems.dat")));

    Lijst namen;
    ASSERT_TRUE(CpGetContactPersoonItems(namen));
    EXPECT_EQ(namen, Lijst({"Naam", "Mobiel", "E-mail"}));
    EXPECT_EQ(ReadFile(Data("cpitems.dat")), Rec(43).Txt(0, "Naam").U8(42, 1).Bytes() +
                                                 Rec(43).Txt(0, "Mobiel").U8(42, 1).Bytes() +
                                                 Rec(43).Txt(0, "E-mail").U8(42, 1).Bytes());
    ASSERT_TRUE(clRegistratie(RtRegistratie).GetItems(namen));
    EXPECT_EQ(namen, Lijst({"Werknummer"}));
    // An existing file is left alone.
    Bestand("rgitems.dat", {Rec(43).Txt(0, "Eigen")});
    ASSERT_TRUE(clRegistratie(RtRegistratie).GetItems(namen));
    EXPECT_EQ(namen, Lijst({"Eigen"}));
}

TEST_F(RegistratieTest, ItemsAndPickListsAreStoredAndReadTogether) {
    const clRegistratie rg(RtRegistratie);
    std::vector<stCpItem> items = {{" Kleur\t", 3}, {std::string(45, 'n'), 0}, {"Maat", 1}};
    std::vector<stCpKeuze> keuzes = {{true, {"rood", "blauw"}}, {false, {"genegeerd"}}};
    rg.OpslaanItems(items, keuzes);
    EXPECT_EQ(ReadFile(Data("rgitems.dat")), Rec(43).Txt(0, "Kleur").U8(42, 3).Bytes() +
                                                 Rec(43).Txt(0, std::string(40, 'n')).Bytes() +
                                                 Rec(43).Txt(0, "Maat").U8(42, 1).Bytes());
    std::vector<stCpItem> terug;
    std::vector<stCpKeuze> terugKeuzes;
    rg.LeesItems(terug, terugKeuzes);
    ASSERT_EQ(terug.size(), 3u);
    EXPECT_EQ(terug[0].Naam, "Kleur");
    EXPECT_EQ(terug[0].Vlag, 3);
    EXPECT_EQ(terug[1].Naam, std::string(40, 'n'));
    // Two pick-list records for three items: the third comes back empty.
    ASSERT_EQ(terugKeuzes.size(), 3u);
    EXPECT_TRUE(terugKeuzes[0].HeeftKeuzes);
    EXPECT_EQ(terugKeuzes[0].Keuzes, Lijst({"rood", "blauw"}));
    EXPECT_FALSE(terugKeuzes[1].HeeftKeuzes);
    EXPECT_FALSE(terugKeuzes[2].HeeftKeuzes);
}

TEST_F(RegistratieTest, StoringContactItemsKeepsThePickListOfEachName) {
    const clRegistratie cp(RtContactPersoon);
    cp.OpslaanItems({{"Naam", 1}, {"Functie", 0}, {"Mobiel", 1}},
                    {{false, {}}, {true, {"inkoper", "directeur"}}, {true, {"06"}}});
    std::vector<stCpItem> items;
    CpLeesItems(items);
    ASSERT_EQ(items.size(), 3u);
    // Another order, one item gone, one new.
    CpOpslaanItems({{"Mobiel", 1}, {"Nieuw", 0}, {"Functie", 0}});
    std::vector<stCpKeuze> keuzes;
    cp.LeesItems(items, keuzes);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(keuzes[0].Keuzes, Lijst({"06"}));
    EXPECT_FALSE(keuzes[1].HeeftKeuzes);
    EXPECT_EQ(keuzes[2].Keuzes, Lijst({"inkoper", "directeur"}));
}

TEST_F(RegistratieTest, CardFieldPairsArePaddedToAMinimum) {
    ASSERT_TRUE(CpOpslaanItemsKaartVelden(
        {{"Naam", "Naam"}, {"Telefoon", "Telefoon"}, {"E-mail", ""}, {std::string(41, 'i'), "Fax"}}));
    EXPECT_EQ(ReadFile(Data("cpitemskv.dat")).substr(0, 124),
              Rec(124).Txt(0, "Naam").Txt(42, "Naam").Bytes());
    std::vector<stCpItemKaartVeld> velden;
    ASSERT_TRUE(CpLeesItemsKaartVelden(velden, 10));
    ASSERT_EQ(velden.size(), 10u);
    EXPECT_EQ(velden[1].VeldLabel, "Telefoon");
    EXPECT_EQ(velden[3].Item, std::string(40, 'i'));
    EXPECT_EQ(velden[9].Item, "");
    ASSERT_TRUE(CpLeesItemsKaartVelden(velden, 0));
    EXPECT_EQ(velden.size(), 4u);
}

}  // namespace
