// Card objects: article and relation cards read by role through their
// layouts, prices through the turnover split and the VAT table.
#include "Zelto/cardlayouts/BestCard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Zelto/articles/ArtikelOmzetLijst.h"
#include "Zelto/cards/BestSource.h"
#include "btw_fixture.h"
#include "rtl/Classes.h"

namespace {

using ztlib::BestArticleCard;
using ztlib::BestCard;
using ztlib::BestLayoutRegistry;
using ztlib::BestRelationCard;

// Slots 1..19 in order, 42 the number.
const char* const kArtikelLabels[] = {
    "Omschrijving", "Verkoopprijs", "Bruto",      "Omzetgroep 1",  "Btw.code",
    "Omzetgroep 2", "Percentage 2", "Btw 2",      "Kleur",         "Maat",
    "Korting",      "Inkoopprijs",  "Reg. actie", "Besteltekst 1", "Besteltekst 2",
    "Btw.code B",   "Brutoprijs B", "Omzet.code", "Spaarpunten",
};

class BestCardTest : public zbtwtest::BtwTest {
protected:
    void SetUp() override {
        BtwTest::SetUp();
        StdGrb(2024, 9, 21);  // code 1 at 9 %, code 2 at 21 %
        std::string dbs;
        int regel = 1;
        for (const char* label : kArtikelLabels) {
            char data[32];
            std::snprintf(data, sizeof data, "12/%02d/01/20", regel++);
            dbs += std::string(label) + "\r\n" + data + "\r\n";
        }
        dbs += "[42]Nummer\r\n06/01/40/50\r\n";
        zadmintest::WriteFile(Data("voor.dbs"), dbs);
        zadmintest::WriteFile(Data("best.dbs"),
                              "Naam\r\n20/01/01/20\r\nStaffel\r\n03/02/01/20\r\n"
                              "Korting\r\n05/03/01/20\r\n[42]Nummer\r\n06/01/40/50\r\n");
    }
    void TearDown() override {
        BestLayoutRegistry::Reset();
        BtwTest::TearDown();
    }
    // An article card: Omzetgroep 1 = 4, VAT code 2, the rest as given.
    BestArticleCard Artikel(std::initializer_list<std::pair<int, const char*>> waarden) {
        std::vector<AnsiString> v(48);
        v[4] = "4";
        v[5] = "2";
        for (const auto& [slot, tekst] : waarden) v[static_cast<size_t>(slot)] = tekst;
        return BestArticleCard(7, v);
    }
    const TDateTime datum = EncodeDate(2024, 3, 1);
};

TEST_F(BestCardTest, GrossAndNetPricesGoThroughTheTurnoverSplit) {
    bool gratis = false;
    EXPECT_EQ(Artikel({{2, "10"}, {3, "gratis"}}).GetBrutoPrijs(&gratis, datum), 0.0);
    EXPECT_TRUE(gratis);
    EXPECT_EQ(Artikel({{2, "10"}, {3, "Gratis"}}).GetBrutoPrijs(&gratis, datum), 12.10)
        << "only the exact word is free; the amount 0 is computed from the sales price";
    EXPECT_FALSE(gratis);
    EXPECT_EQ(Artikel({{2, "10"}}).GetBrutoPrijs(nullptr, datum), 12.10);
    EXPECT_EQ(Artikel({{2, "10"}, {3, "14,994"}}).GetBrutoPrijs(nullptr, datum), 14.99);
    EXPECT_EQ(Artikel({}).GetBrutoPrijs(nullptr, datum), 0.0);

    EXPECT_EQ(Artikel({{3, "12,10"}}).GetNettoPrijs(datum), 10.0);
    EXPECT_EQ(Artikel({{2, "10,005"}, {3, "99"}}).GetNettoPrijs(datum), 10.01)
        << "the sales price itself, rounded";
    EXPECT_EQ(Artikel({}).GetNettoPrijs(datum), 0.0);
    // A split of 70 % at 21 and 30 % at 9: composite 17.4 %.
    EXPECT_EQ(Artikel({{2, "100"}, {6, "8"}, {7, "30"}, {8, "1"}}).GetBrutoPrijs(nullptr, datum), 117.40);

    EXPECT_EQ(Artikel({{12, "3,456"}}).GetInkoopPrijs(), 3.46);
    EXPECT_EQ(Artikel({{11, "12,345"}}).GetKorting(), 12.345) << "not rounded";
}

TEST_F(BestCardTest, TheTurnoverSplitFromTheCard) {
    ztlib::ArtikelOmzetLijst split;
    split.AddOmzetGroep(99, 0, 100, 1);
    Artikel({{6, "8"}, {7, "30"}}).GetOmzetten(split);
    ASSERT_EQ(split.GetAantalRegels(), 2) << "emptied first";
    EXPECT_EQ(split.GetOmzetRegel(0).omzetgroep, 4);
    EXPECT_EQ(split.GetOmzetRegel(0).percentage, 70.0);
    EXPECT_EQ(split.GetOmzetRegel(1).omzetgroep, 8);
    EXPECT_EQ(split.GetOmzetRegel(1).percentage, 30.0);
    EXPECT_EQ(split.GetOmzetRegel(1).btw, 2) << "no VAT code of its own: the first line's";

    Artikel({{4, "150"}, {6, "8"}, {7, "25"}, {8, "7"}}).GetOmzetten(split);
    EXPECT_EQ(split.GetOmzetRegel(0).omzetgroep, 0) << "a group outside 0..99";
    EXPECT_EQ(split.GetOmzetRegel(1).btw, 2) << "code 7 is replaced by the first line's";
    Artikel({{6, "8"}, {7, "0"}, {8, "1"}}).GetOmzetten(split);
    EXPECT_EQ(split.GetAantalRegels(), 1) << "a line of 0 % is left out";

    EXPECT_THROW(Artikel({{6, "8"}, {7, "100"}}).GetOmzetten(split), Exception);

    const BestArticleCard kaart = Artikel({{4, "12"}, {18, "77"}, {19, "5"}});
    EXPECT_EQ(kaart.GetGroep(), 12);
    EXPECT_EQ(kaart.GetEersteBtwGroep(), 2);
    EXPECT_EQ(kaart.GetOmzetcode(), 77);
    EXPECT_EQ(kaart.GetSpaarpunten(), 5);
}

TEST_F(BestCardTest, TextsActionsAndNumbers) {
    EXPECT_EQ(Artikel({{9, "Rood"}}).GetKleurMaatString(), "K: Rood");
    EXPECT_EQ(Artikel({{10, " 42 "}}).GetKleurMaatString(), "M: 42");
    EXPECT_EQ(Artikel({{9, "Rood"}, {10, "42"}}).GetKleurMaatString(), "K: Rood / M: 42");
    EXPECT_EQ(Artikel({}).GetKleurMaatString(), "");

    struct Actie {
        const char* tekst;
        int actie;
    } acties[] = {{" dp ", 3}, {"DP", 0}, {"d", 1}, {"p", 2}, {"k", 4},
                  {"s", 5},    {"e", 6},  {"x", 0}, {"", 0}};
    for (const Actie& a : acties)
        EXPECT_EQ(Artikel({{13, a.tekst}}).GetRegistratieActie(), a.actie) << a.tekst;

    std::vector<AnsiString> teksten{"oud"};
    Artikel({{14, ""}, {15, "  bel vooraf  "}}).GetBestelTeksten(teksten);
    EXPECT_EQ(teksten, (std::vector<AnsiString>{"  bel vooraf"}));

    EXPECT_EQ(Artikel({{42, "000123"}}).GetNr(), 123);
    EXPECT_EQ(Artikel({}).GetNr(), 0);
    EXPECT_EQ(Artikel({}).GetNrPnt(), 7);
    EXPECT_EQ(Artikel({{1, "Stoel"}}).GetValue(1), "Stoel");

    for (const char* code : {"", "0", "x"}) EXPECT_EQ(Artikel({{16, code}}).GetBtwB(), 2) << code;
    EXPECT_EQ(Artikel({{16, "3"}}).GetBtwB(), 3);
    EXPECT_EQ(Artikel({{2, "10"}, {17, ""}}).GetBrutoPrijsB(datum), 12.10);
    EXPECT_EQ(Artikel({{2, "10"}, {17, "0"}}).GetBrutoPrijsB(datum), 12.10);
    EXPECT_EQ(Artikel({{2, "10"}, {17, "15,505"}}).GetBrutoPrijsB(datum), 15.505) << "not rounded";

    const BestArticleCard kopie(Artikel({{1, "Tafel"}}));
    EXPECT_EQ(kopie.GetValue(1), "Tafel");
    EXPECT_EQ(kopie.GetLayout(), BestLayoutRegistry::GetArticleLayout());
}

TEST_F(BestCardTest, RelationCards) {
    std::vector<AnsiString> v(48);
    v[2] = "4";
    v[3] = "7,5";
    const BestRelationCard klant(3, v);
    EXPECT_EQ(klant.GetKlantKortingsGroep(), 4);
    EXPECT_EQ(klant.GetKorting(), 7.5);

    // A "best" layout of another class is refused by every getter.
    BestLayoutRegistry::Reset();
    BestLayoutRegistry::s_Registry["best"] = std::make_unique<ztlib::BestLayout>("best");
    const BestRelationCard vreemd(3, v);
    try {
        vreemd.GetKorting();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Onverwachte fout in [BestRelationCard::GetLayout()]");
    }
    try {
        BestLayoutRegistry::GetRelationLayout();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Onverwachte fout in [BestLayoutRegistry::GetRelationLayout()]");
    }
}

TEST_F(BestCardTest, TheCardFileHandsOutItsCurrentCard) {
    zadmintest::WriteFile(Data("medew.dbs"), "Naam\r\n20/01/01/20\r\n[42]Nummer\r\n06/01/40/50\r\n");
    ztlib::TBestSource medew("medew");
    std::unique_ptr<BestCard> kaart(medew.GetAsBestCard());
    EXPECT_EQ(typeid(*kaart), typeid(BestCard));
    EXPECT_EQ(kaart->GetLayout(), BestLayoutRegistry::GetLayout("medew"));

    ztlib::TBestSource voor("voor");
    TStringList velden;
    for (int i = 0; i < 48; ++i) velden.Add("");
    velden.Put(1, "Stoel");
    velden.Put(2, "10");
    velden.Put(4, "4");
    velden.Put(5, "2");
    velden.Put(42, "17");
    const long recnr = voor.InsertRecordBasis(&velden, true, nullptr);
    ASSERT_GT(recnr, 0);
    voor.ReadRecord(nullptr, recnr);
    std::unique_ptr<BestCard> artikel(voor.GetAsBestCard());
    auto* a = dynamic_cast<BestArticleCard*>(artikel.get());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetNrPnt(), recnr);
    EXPECT_EQ(a->GetNr(), 17);
    EXPECT_EQ(a->GetValue(1), "Stoel");
    EXPECT_EQ(a->GetBrutoPrijs(nullptr, datum), 12.10);
}

}  // namespace
