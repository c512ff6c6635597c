#include "Zelto/articles/ArtikelSpecsTree.h"

#include <gtest/gtest.h>

#include <memory>

#include "forms/Forms.h"
#include "forms/TestDriver.h"

namespace {

using ztlib::SpecGroepDb;
using ztlib::SpecItemArtikel;
using ztlib::SpecItemDb;

// Group G (id 1) with Kleur (TEXT, choices A and B, another allowed), Lengte
// (DECI, choices 2,5 and 3), Bio (BOOL), Datum (DATE), Notitie (TEXT, no
// choices, another allowed) and a child group H (id 2) with Merk (TEXT).
SpecItemDb* DataOf(TTreeNode* n) {
    return static_cast<ArtikelSpecsTree::NodeData*>(n->Data())->spec;
}

struct Boom {
    ztlib::SpecGroepDbLst groepen;
    TForm form{nullptr};
    TTreeView* tv = new TTreeView(&form);
    Boom() {
        tv->SetParent(&form);
        tv->SetBounds(0, 0, 400, 400);
        auto* g = new SpecGroepDb(1, "G");
        auto* h = new SpecGroepDb(2, "H");
        h->SetParent(g);
        g->AddItem(new SpecItemDb(10, "Kleur", SpecItemDb::soText, true, 1, {"A", "B"}), -1);
        g->AddItem(new SpecItemDb(11, "Lengte", SpecItemDb::soDeci, false, 1, {"2,5", "3"}), -1);
        g->AddItem(new SpecItemDb(12, "Bio", SpecItemDb::soBool, false, 1, {}), -1);
        g->AddItem(new SpecItemDb(13, "Datum", SpecItemDb::soDate, false, 1, {}), -1);
        g->AddItem(new SpecItemDb(14, "Notitie met een lange naam", SpecItemDb::soText, true, 1, {}), -1);
        h->AddItem(new SpecItemDb(20, "Merk", SpecItemDb::soText, false, 2, {"X"}), -1);
        groepen.push_back(g);
    }
    ~Boom() {
        tv->Items()->Clear();
        for (auto* g : groepen) delete g;
    }
    std::vector<std::string> Kinderen(TTreeNode* n) {
        std::vector<std::string> k;
        for (int i = 0; i < n->Count(); ++i) k.push_back(n->Item(i)->Text().str());
        return k;
    }
};

TEST(ArtikelSpecsTree, SpecificationsComeBeforeChildGroupsAndChoicesFollowTheMode) {
    struct Case {
        e_SpecsTreeMode mode;
        std::vector<std::string> kleur;
        std::vector<std::string> lengte;
    } cases[] = {
        {stmKeuzes, {"A", "B"}, {"2,5", "3"}},
        {stmKeuzesAnders, {"A", "B", "[ANDERS]"}, {"2,5", "3"}},
        {stmGeenKeuzes, {}, {}},
    };
    for (const auto& c : cases) {
        Boom b;
        ArtikelSpecsTree tree(b.tv, c.mode);
        tree.BuildTree(b.groepen, nullptr);
        TTreeNode* g = b.tv->Items()->GetFirstNode();
        EXPECT_EQ(b.Kinderen(g), (std::vector<std::string>{"Kleur", "Lengte", "Bio", "Datum",
                                                           "Notitie met een lange naam", "H"}));
        EXPECT_EQ(b.Kinderen(g->Item(0)), c.kleur) << c.mode;
        EXPECT_EQ(b.Kinderen(g->Item(1)), c.lengte) << c.mode;
        EXPECT_EQ(g->Item(4)->Count(), 0) << c.mode;  // no choices: no "[ANDERS]" either
        EXPECT_EQ(b.Kinderen(g->Item(5)), (std::vector<std::string>{"Merk"}));
        // Image and state indexes by kind.
        EXPECT_EQ(g->ImageIndex(), 0);
        EXPECT_EQ(g->StateIndex(), 1);
        const int beelden[] = {3, 2, 1, 4, 3};
        const int staten[] = {9, 9, 6, 9, 9};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(g->Item(i)->ImageIndex(), beelden[i]);
            EXPECT_EQ(g->Item(i)->SelectedIndex(), beelden[i]);
            EXPECT_EQ(g->Item(i)->StateIndex(), staten[i]);
        }
        if (g->Item(0)->Count() > 0) {
            EXPECT_EQ(g->Item(0)->Item(0)->ImageIndex(), 5);
            EXPECT_EQ(g->Item(0)->Item(0)->StateIndex(), 3);
        }
    }
}

TEST(ArtikelSpecsTree, ValuesAreMarkedAndTheTextValuesStay) {
    Boom b;
    ArtikelSpecsTree tree(b.tv, stmKeuzesAnders);
    tree.BuildTree(b.groepen, nullptr);
    b.tv->FullExpand();
    std::map<int, stNodeSpec> index;
    tree.BuildSpecIndex(index);
    ASSERT_EQ(index.size(), 6u);
    TTreeNode* g = b.tv->Items()->GetFirstNode();
    EXPECT_EQ(tree.FindSpecNode(13), g->Item(3));
    EXPECT_EQ(tree.FindSpecNode(99), nullptr);
    // One text column per group: 8 right of the widest caption among its children.
    int rechts = 0;
    for (int i = 0; i < g->Count(); ++i) rechts = std::max(rechts, g->Item(i)->DisplayRect(true).Right);
    EXPECT_EQ(index[10].textX, rechts + 8);
    EXPECT_EQ(index[13].textX, rechts + 8);
    EXPECT_EQ(index[20].node, g->Item(5)->Item(0));

    const TDateTime dag = EncodeDate(2024, 3, 5);
    const std::vector<SpecItemArtikel> alle = {SpecItemArtikel(1, 10, AnsiString("C")),
                                               SpecItemArtikel(1, 11, 2.5),
                                               SpecItemArtikel(1, 12, true),
                                               SpecItemArtikel(1, 13, dag),
                                               SpecItemArtikel(1, 14, AnsiString("let op")),
                                               SpecItemArtikel(1, 99, AnsiString("zonder knoop"))};
    std::vector<SpecItemArtikel> waarden = alle;
    tree.DisplaySpecs(waarden, false);
    ASSERT_EQ(waarden.size(), 2u);
    EXPECT_EQ(waarden[0].GetSpecId(), 13);
    EXPECT_EQ(waarden[1].GetSpecId(), 14);
    TTreeNode* kleur = g->Item(0);
    EXPECT_EQ(kleur->Item(2)->Text().str(), "C");  // the "[ANDERS]" node shows the value
    EXPECT_EQ(kleur->Item(2)->StateIndex(), 4);
    EXPECT_EQ(kleur->Item(0)->StateIndex(), 3);
    EXPECT_EQ(kleur->StateIndex(), 10);
    EXPECT_EQ(g->Item(1)->Item(0)->StateIndex(), 4);  // 2.5 is the choice "2,5"
    EXPECT_EQ(g->Item(1)->Item(1)->StateIndex(), 3);
    EXPECT_EQ(g->Item(2)->StateIndex(), 7);
    EXPECT_EQ(g->Item(3)->StateIndex(), 10);
    EXPECT_EQ(g->Item(4)->StateIndex(), 10);

    std::vector<SpecItemArtikel> onwaar = {SpecItemArtikel(1, 12, false)};
    tree.DisplaySpecs(onwaar, false);
    EXPECT_EQ(g->Item(2)->StateIndex(), 5);
    EXPECT_TRUE(onwaar.empty());
    std::vector<SpecItemArtikel> ongewijzigd = alle;
    tree.DisplaySpecs(ongewijzigd, true);
    EXPECT_EQ(ongewijzigd.size(), alle.size());

    AnsiString tekst;
    EXPECT_TRUE(tree.GetItemValue(alle, DataOf(g->Item(1)), tekst));
    EXPECT_EQ(tekst.str(), "2,5");
    EXPECT_TRUE(tree.GetItemValue(alle, DataOf(g->Item(2)), tekst));
    EXPECT_EQ(tekst.str(), "????");
    EXPECT_TRUE(tree.GetItemValue(alle, DataOf(g->Item(3)), tekst));
    EXPECT_EQ(tekst.str(), "????");
    EXPECT_FALSE(tree.GetItemValue({}, DataOf(g->Item(0)), tekst));
    EXPECT_TRUE(tekst.IsEmpty());
    TDateTime datum;
    EXPECT_TRUE(tree.GetItemValueDatum(alle, DataOf(g->Item(3)), datum));
    EXPECT_EQ(datum, dag);

    // The driver selects a node like a user would.
    TestDriver td;
    b.form.Show();
    td.select(b.tv, g->Item(4));
    EXPECT_EQ(b.tv->Selected(), g->Item(4));
}

TEST(ArtikelSpecsTree, TextValuesAreDrawnInTheirColumn) {
    Boom b;
    ArtikelSpecsTree tree(b.tv, stmKeuzes);
    tree.BuildTree(b.groepen, nullptr);
    b.tv->FullExpand();
    std::map<int, stNodeSpec> index;
    tree.BuildSpecIndex(index);
    TTreeNode* g = b.tv->Items()->GetFirstNode();
    std::vector<SpecItemArtikel> waarden = {SpecItemArtikel(1, 13, EncodeDate(2024, 3, 5)),
                                            SpecItemArtikel(1, 14, AnsiString("  let op ")),
                                            SpecItemArtikel(1, 10, AnsiString("A"))};
    TCanvas* canvas = b.tv->Canvas();
    // Not marked yet (state 9): silver on F0F0F0.
    canvas->ClearOps();
    tree.SpecsDBCustomDrawItem(waarden, false, g->Item(4));
    ASSERT_EQ(canvas->Ops().size(), 1u);
    EXPECT_EQ(canvas->Ops()[0].text.str(), " let op ");
    EXPECT_EQ(canvas->Ops()[0].color, clSilver);
    EXPECT_EQ(canvas->Ops()[0].brush.Color, static_cast<TColor>(0xF0F0F0));
    EXPECT_EQ(canvas->Ops()[0].origin.X, index[14].textX);
    EXPECT_EQ(canvas->Ops()[0].origin.Y, g->Item(4)->DisplayRect(true).Top + 1);

    std::vector<SpecItemArtikel> getoond = waarden;
    tree.DisplaySpecs(getoond, false);
    canvas->ClearOps();
    tree.SpecsDBCustomDrawItem(waarden, false, g->Item(3));
    ASSERT_EQ(canvas->Ops().size(), 1u);
    EXPECT_EQ(canvas->Ops()[0].text.str(), " 05-03-2024 ");
    EXPECT_EQ(canvas->Ops()[0].color, clBlue);
    EXPECT_EQ(canvas->Ops()[0].brush.Color, static_cast<TColor>(0xE0E0E0));
    // Nothing for a characteristic with choices (unless all as text), for a
    // group or choice node, or without a value.
    canvas->ClearOps();
    tree.SpecsDBCustomDrawItem(waarden, false, g->Item(0));
    tree.SpecsDBCustomDrawItem(waarden, false, g);
    tree.SpecsDBCustomDrawItem(waarden, false, g->Item(0)->Item(0));
    tree.SpecsDBCustomDrawItem({}, true, g->Item(4));
    EXPECT_TRUE(canvas->Ops().empty());
    tree.SpecsDBCustomDrawItem(waarden, true, g->Item(0));
    ASSERT_EQ(canvas->Ops().size(), 1u);
    EXPECT_EQ(canvas->Ops()[0].text.str(), " A ");
}

TEST(ArtikelSpecsTree, NodesCanBeDeletedAfterTheTreeObjectIsGone) {
    Boom b;
    {
        ArtikelSpecsTree tree(b.tv, stmKeuzesAnders);
        tree.BuildTree(b.groepen, nullptr);
    }
    EXPECT_GT(b.tv->Items()->Count(), 10);
    b.tv->Items()->GetFirstNode()->Item(0)->Delete();
    b.tv->Items()->Clear();
    EXPECT_EQ(b.tv->Items()->Count(), 0);
}

}  // namespace
