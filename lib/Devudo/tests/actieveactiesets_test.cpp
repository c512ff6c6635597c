// Applying today's promotion sets to receipt lines: normal sets that become
// one set line, EX sets that price the lines they match, the candidate
// list, and sets that could match for ever.
#include "Devudo/ActieveActieSets.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Devudo/ActieDataAccess.h"
#include "bonregel_fixture.h"
#include "rtl/Exception.h"

namespace {

using Devudo::ActieDataAccess;
using Devudo::ActieSet;
using Devudo::ActieSetGroep;
using Devudo::ActieveActieSets;
using Devudo::ArtikelId;
using Devudo::SetItem;
using Devudo::SetKandidaten;
using Devudo::t_BonRegel;

SetItem Item(long pnt, double aantal, SetItem::KortingsType type = SetItem::ktPercentage, double waarde = 0) {
    SetItem i;
    i.setArtikel(ArtikelId(pnt * 100, pnt));
    i.setAantal(aantal);
    i.setKorting(type, waarde);
    return i;
}

ActieSet Vast(const char* oms, double prijs, std::vector<SetItem> items) {
    ActieSet s;
    s.setEx(false);
    s.setOmschrijving(oms);
    s.setOmzetGroep(7);
    s.setBtwCode(2);
    s.setPrijs(prijs);
    for (const SetItem& i : items) s.AddItem(i);
    return s;
}

ActieSet Korting(const char* oms, double korting, std::vector<SetItem> items) {
    ActieSet s = Vast(oms, 0, items);
    s.setKorting(korting);
    return s;
}

ActieSet Ex(std::vector<SetItem> items) {
    ActieSet s;
    s.setOmschrijving("ex");
    for (const SetItem& i : items) s.AddItem(i);
    return s;
}

std::string Getal(double d) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", d);
    return b;
}

// "pnt x qty @price/kind -disc/kind", set lines as "set[...]".
std::string Beschrijf(const std::vector<t_BonRegel>& regels) {
    std::string s;
    for (const t_BonRegel& r : regels) {
        if (!s.empty()) s += ", ";
        if (r.IsSetRegel()) {
            s += std::string(r.omschrijving.c_str()) + "[";
            for (size_t i = 0; i < r.setRegels.size(); ++i)
                s += (i ? " " : "") + Getal(r.setRegels[i].artNrPnt) + "x" + Getal(r.setRegels[i].aantal);
            s += "]";
        } else {
            s += Getal(r.GetArtNrPnt());
        }
        s += "x" + Getal(r.aantal) + " @" + Getal(r.getBasisPrijs()) + "/" + Getal(r.getPrijsType());
        if (r.getKorting() != 0 || r.getKortingsType() != Devudo::kstNormaal)
            s += " -" + Getal(r.getKorting()) + "/" + Getal(r.getKortingsType());
    }
    return s;
}

class ActieveSetsTest : public devudotest::BonRegelTest {
protected:
    void TearDown() override {
        ActieveActieSets::DestroyObject();
        BonRegelTest::TearDown();
    }

    // One group valid around today holding the sets, in order.
    void Sets(const std::vector<ActieSet>& sets, bool actief = true) {
        ActieDataAccess toegang;
        ActieSetGroep groep;
        groep.setOmschrijving("vandaag");
        groep.setBeginDatum(Date() - 1);
        groep.setEindDatum(Date() + 1);
        groep.setActief(actief);
        toegang.Write(groep);
        for (ActieSet s : sets) toegang.Write(groep, s);
        ActieveActieSets::DestroyObject();
    }

    // Normal sets applied until none applies; the number of times.
    static int Normaal(std::vector<t_BonRegel>& regels) {
        int n = 0;
        while (ActieveActieSets::SetsToepassen(EncodeDate(2024, 3, 1), regels, 0)) {
            if (++n > 50) break;
        }
        return n;
    }

    // EX sets against the candidates of the normally priced lines.
    static bool ExModus(std::vector<t_BonRegel>& regels) {
        SetKandidaten k;
        for (const t_BonRegel& r : regels)
            if (r.getPrijsType() == Devudo::ptNormaal && r.getKortingsType() == Devudo::kstNormaal)
                k.AddKandidaat(r.GetArtNrPnt(), r.aantal);
        return ActieveActieSets::SetsExModusToepassen(regels, k);
    }

    static t_BonRegel L(long pnt, double aantal, double prijs) {
        return Regel(pnt * 100, pnt, prijs, aantal);
    }
};

TEST_F(ActieveSetsTest, SetCases) {
    struct Geval {
        const char* reden;
        std::vector<ActieSet> sets;
        std::vector<t_BonRegel> regels;
        bool ex;
        int toegepast;  // normal: how often; EX: 1 when any applied
        const char* na;
    };
    const Geval gevallen[] = {
        {"a fixed-price set takes its articles into one set line",
         {Vast("Duo", 10, {Item(1, 2), Item(2, 1)})},
         {L(1, 3, 2.50), L(2, 1, 4.00)},
         false,
         1,
         "1x1 @2.5/1, Duo[1x2 2x1]x1 @10/5"},
        {"a discount set carries the sum of the prices and its discount",
         {Korting("Duo", 10, {Item(1, 2), Item(2, 1)})},
         {L(1, 3, 2.50), L(2, 1, 4.00)},
         false,
         1,
         "1x1 @2.5/1, Duo[1x2 2x1]x1 @9/5 -10/4"},
        {"only the first line of an article counts",
         {Vast("Duo", 10, {Item(1, 2)})},
         {L(1, 1, 2.50), L(1, 1, 2.50)},
         false,
         0,
         "1x1 @2.5/1, 1x1 @2.5/1"},
        {"a set applies as often as the receipt allows, earlier sets first",
         {Vast("Twee", 4, {Item(1, 2)}), Vast("Een", 1.5, {Item(1, 1)})},
         {L(1, 5, 2.50)},
         false,
         3,
         "Twee[1x2]x1 @4/5, Twee[1x2]x1 @4/5, Een[1x1]x1 @1.5/5"},
        {"EX sets are left to the EX pass",
         {Ex({Item(1, 1, SetItem::ktPrijs, 1)})},
         {L(1, 1, 2.50)},
         false,
         0,
         "1x1 @2.5/1"},
        {"an EX item prices the lines it takes, splitting the last",
         {Ex({Item(1, 3, SetItem::ktPrijs, 1)})},
         {L(1, 2, 2.50), L(1, 2, 2.50)},
         true,
         1,
         "1x2 @1/5, 1x1 @2.5/1, 1x1 @1/5"},
        {"an EX percentage item gives a set discount",
         {Ex({Item(1, 1, SetItem::ktPercentage, 20), Item(2, 1, SetItem::ktPrijs, 0.5)})},
         {L(1, 1, 2.50), L(2, 1, 4.00)},
         true,
         1,
         "1x1 @2.5/1 -20/4, 2x1 @0.5/5"},
        {"EX sets apply until the candidates run out",
         {Ex({Item(1, 1, SetItem::ktPrijs, 2)})},
         {L(1, 3, 2.50)},
         true,
         1,
         "1x1 @2/5, 1x1 @2/5, 1x1 @2/5"},
        {"an EX set without every item on the receipt does nothing",
         {Ex({Item(1, 1, SetItem::ktPrijs, 1), Item(3, 1, SetItem::ktPrijs, 1)})},
         {L(1, 1, 2.50)},
         true,
         0,
         "1x1 @2.5/1"},
    };
    for (const Geval& g : gevallen) {
        std::filesystem::remove_all(Data("setprijs.grp"));
        std::filesystem::remove_all(Data("setprijs.set"));
        std::filesystem::remove_all(Data("setprijs.rgl"));
        Sets(g.sets);
        std::vector<t_BonRegel> regels = g.regels;
        const int n = g.ex ? (ExModus(regels) ? 1 : 0) : Normaal(regels);
        EXPECT_EQ(n, g.toegepast) << g.reden;
        EXPECT_EQ(Beschrijf(regels), g.na) << g.reden;
    }
}

TEST_F(ActieveSetsTest, ASetLineCarriesComponentsDepositAndRevenue) {
    Sets({Vast("Duo", 10, {Item(1, 2), Item(2, 1)})});
    std::vector<t_BonRegel> regels{L(1, 3, 2.50), L(2, 1, 4.00)};
    regels[0].statiegeld = 0.15;
    regels[0].setKorting(5, Devudo::kstAutomatisch);
    ASSERT_TRUE(ActieveActieSets::SetsToepassen(EncodeDate(2024, 3, 1), regels, 200));
    ASSERT_EQ(regels.size(), 2u);
    EXPECT_EQ(regels[0].getKorting(), 0) << "a matched line loses its discount";
    const t_BonRegel& set = regels[1];
    EXPECT_EQ(set.statiegeld, 0.30);
    EXPECT_TRUE(set.GetNietVerdichten());
    EXPECT_EQ(set.bontekst, std::vector<AnsiString>{"Duo"});
    EXPECT_EQ(set.omzetten.GetEersteGroep(), 7);
    EXPECT_EQ(set.omzetten.GetEersteBtw(), 2);
    EXPECT_EQ(set.setRegels[0].prijs, 2.50);
    EXPECT_EQ(set.setRegels[0].bedrag, 7.50)
        << "the line's amount over its whole quantity, without its discount";
    EXPECT_EQ(set.setRegels[0].statiegeld, 0.15);
    EXPECT_EQ(set.setRegels[1].artNr, 200);

    std::vector<t_BonRegel> andere{L(1, 3, 2.50), L(2, 1, 4.00)};
    EXPECT_FALSE(ActieveActieSets::SetsToepassen(0, andere, 300)) << "no set has an item of article 300";
}

TEST_F(ActieveSetsTest, NoActiveGroupTodayLeavesTheLines) {
    Sets({Vast("Duo", 10, {Item(1, 1)}), Ex({Item(1, 1, SetItem::ktPrijs, 1)})}, false);
    std::vector<t_BonRegel> regels{L(1, 3, 2.50)};
    EXPECT_EQ(Normaal(regels), 0);
    EXPECT_FALSE(ExModus(regels));
    EXPECT_EQ(Beschrijf(regels), "1x3 @2.5/1");
}

TEST_F(ActieveSetsTest, EmptySetsAndSetsOfNoQuantityNeverMatch) {
    ActieSet leeg = Vast("Leeg", 1, {});
    ActieSet exLeeg = Ex({});
    Sets({leeg, exLeeg});
    // A quantity of 0 can only come from the files.
    {
        ActieDataAccess toegang;
        ActieSetGroep groep;
        ASSERT_TRUE(toegang.FindFirst(groep, {Devudo::agroActief}, {}, 0, 0));
        ActieSet nul = Vast("Nul", 1, {Item(1, 1)});
        toegang.Write(groep, nul);
        ActieSet exNul = Ex({Item(1, 1, SetItem::ktPrijs, 1)});
        toegang.Write(groep, exNul);
        ztlib::RecordCache<Devudo::set_item_strukt> items("setprijs.rgl", ztlib::NONE, false, true);
        for (int32_t nr = 2; nr <= items.RecordCount(); ++nr) {
            Devudo::set_item_strukt r = items.Record(nr);
            r.aantal = 0;
            items.Store(nr, r);
        }
        ActieveActieSets::DestroyObject();
    }
    ASSERT_EQ(ActieveActieSets::GetObjectA()->GetSets().size(), 4u);
    std::vector<t_BonRegel> regels{L(1, 3, 2.50)};
    EXPECT_EQ(Normaal(regels), 0) << "the loop ends at once";
    EXPECT_FALSE(ExModus(regels));
    EXPECT_EQ(Beschrijf(regels), "1x3 @2.5/1");
}

TEST_F(ActieveSetsTest, ExLinesThatCannotTakePartAndTheMatchingError) {
    Sets({Ex({Item(1, 2, SetItem::ktPrijs, 1)})});
    std::vector<t_BonRegel> regels{L(1, 1, 2.50), L(1, 1, 2.50), L(1, 1, 2.50)};
    regels[0].setPrijs(3, Devudo::ptHandmatig);
    regels[1].setReadonly(true);
    SetKandidaten k;
    k.AddKandidaat(1, 2);  // more than the lines that may take part hold
    try {
        ActieveActieSets::SetsExModusToepassen(regels, k);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(AnsiString(e.what()), "Logische fout tijdens matchen van set");
    }
    EXPECT_EQ(Beschrijf(regels), "1x1 @3/2, 1x1 @2.5/1, 1x1 @1/5") << "the one line that could take part did";
}

TEST_F(ActieveSetsTest, SetsAreLoadedOnceUntilDestroyed) {
    Sets({Vast("Een", 1, {Item(1, 1)})});
    std::vector<t_BonRegel> regels{L(1, 1, 2.50)};
    ASSERT_TRUE(ActieveActieSets::SetsToepassen(0, regels, 0));
    {
        ActieDataAccess toegang;
        ActieSetGroep groep;
        ASSERT_TRUE(toegang.FindFirst(groep, {Devudo::agroActief}, {}, 0, 0));
        toegang.Remove(groep);
    }
    std::vector<t_BonRegel> nog{L(1, 1, 2.50)};
    EXPECT_TRUE(ActieveActieSets::SetsToepassen(0, nog, 0)) << "the loaded sets stay until DestroyObject";
    ActieveActieSets::DestroyObject();
    std::vector<t_BonRegel> daarna{L(1, 1, 2.50)};
    EXPECT_FALSE(ActieveActieSets::SetsToepassen(0, daarna, 0)) << "loaded again, without the removed group";
}

TEST(SetKandidatenTest, QuantitiesAreRoundedToThreeDecimals) {
    SetKandidaten k;
    k.AddKandidaat(7, 0.3333);
    k.AddKandidaat(7, 0.3333);
    EXPECT_EQ(k.Lijst().at(7), 0.667);
    EXPECT_TRUE(k.Bevat(7, 0.667));
    EXPECT_FALSE(k.Bevat(7, 0.668));
    EXPECT_FALSE(k.Bevat(8, 0));
    k.Verwijder(7, 0.667);
    EXPECT_EQ(k.Lijst().at(7), 0) << "the entry stays with 0";
    struct {
        long pnt;
        double aantal;
        const char* tekst;
    } fouten[] = {
        {8, 1, "Logische fout in matchen van sets, artikel staat niet in kandidaten lijst."},
        {7, 0.001,
         "Logische fout in matchen van sets, artikel heeft een te laag aantal in kandidaten lijst."},
    };
    for (const auto& f : fouten) {
        try {
            k.Verwijder(f.pnt, f.aantal);
            ADD_FAILURE() << f.tekst;
        } catch (const Exception& e) {
            EXPECT_EQ(AnsiString(e.what()), f.tekst);
        }
    }
    EXPECT_EQ(k.Lijst().size(), 1u);
}

}  // namespace
