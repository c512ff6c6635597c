// The colour/size overview of document lines, read from article cards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Zelto/articles/KleurMaatOverzicht.h"
#include "bestsource_test_helper.h"

namespace {

using ztlib::stKMBOvArt;
using ztlib::stKMBOvProduct;
using ztlib::TBestSource;

// Slots: 0 memo, 1 artikel, 2 kleur, 3 maat, 4 supplier article number,
// 5 invoice text, 42 card number.
const std::string kVoor = zcardtest::Crlf(
    {"[0]Memo:", "20/18/01/11", "Artikel:", "20/03/01/11", "Kleur:", "10/03/02/11", "Maat:", "06/03/03/11",
     "Artnr lev:", "10/03/04/11", "Factuurtekst:", "20/03/05/11", "[42]Nr:", "05/19/01/11"});

class KmbOverzichtTest : public zcardtest::CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        Layout("voor", kVoor);
    }
    // A card as a card insert leaves it; returns its record number.
    long Kaart(int nr, const char* artikel, const char* kleur, const char* maat, const char* lev = "",
               const char* tekst = "") {
        TBestSource bron("voor");
        const long recnr = bron.GetFreeRecord();
        bron.Get(recnr);
        bron.SetFieldTekst(0, AnsiLowerCase(artikel));
        bron.SetFieldTekst(1, artikel);
        bron.SetFieldTekst(2, kleur);
        bron.SetFieldTekst(3, maat);
        bron.SetFieldTekst(4, lev);
        bron.SetFieldTekst(5, tekst);
        bron.SetFieldTekst(42, AnsiString().sprintf("%05d", nr));
        bron.Put(recnr);
        bron.InsertStdIndexen(recnr);
        return recnr;
    }
    static stKMBOvArt Regel(int kaartNr, double aantal, double prijs = 0, double korting = 0) {
        stKMBOvArt r;
        r.kaartNr = kaartNr;
        r.prijs = prijs;
        r.korting = korting;
        r.aantallen[0] = aantal;
        return r;
    }
    static std::string Kolommen(const stKMBOvProduct& p) {
        std::string s;
        for (const auto& m : p.maten) s += (s.empty() ? "" : " ") + m.maat.str();
        return s;
    }
    static std::string Cellen(const ztlib::stKMBOvKleur& k) {
        std::string s;
        for (const auto& c : k.maten)
            s += (s.empty() ? "" : " ") + std::to_string(static_cast<int>(c.aantallen[0]));
        return s;
    }
    std::vector<ztlib::stAlleMaatLijsten> lijsten;
};

TEST_F(KmbOverzichtTest, OneProductWithNumericSizesInOrder) {
    const long r40 = Kaart(101, "Jurk Bella", "rood", "40", "", "Jurk Bella katoen");
    Kaart(102, "Jurk Bella", "rood", "38");
    Kaart(103, "jurk bella ", "Blauw", "42");
    std::vector<stKMBOvArt> regels = {Regel(101, 2, 50, 10), Regel(102, 1, 50), Regel(103, 3, 40)};
    regels[0].stukWaarde = 20;
    regels[0].aantallen[1] = 1.5;
    regels[1].recNr = r40 + 1;
    std::vector<stKMBOvProduct> producten;
    EXPECT_EQ(ztlib::KMBOvMaakLijst(regels, producten, lijsten, true, false, false), 3);
    EXPECT_EQ(regels[0].recNr, r40);  // found by card number and written back
    ASSERT_EQ(producten.size(), 1u);
    const stKMBOvProduct& p = producten[0];
    EXPECT_EQ(p.artikel, "Jurk Bella");
    EXPECT_EQ(p.tekst, "Jurk Bella katoen");
    EXPECT_EQ(p.kaartNr, 101);
    EXPECT_EQ(p.recNr, r40);
    EXPECT_EQ(Kolommen(p), "38 40 42");
    ASSERT_EQ(p.kleuren.size(), 2u);
    EXPECT_EQ(p.kleuren[0].kleur, "rood");
    EXPECT_EQ(Cellen(p.kleuren[0]), "1 2 0");
    EXPECT_EQ(p.kleuren[0].maten[1].aantallen[1], 1.5);
    EXPECT_EQ(p.kleuren[0].maten[1].kaartNr, 101);
    EXPECT_EQ(Cellen(p.kleuren[1]), "0 0 3");
    // Rows are not split on price: no price, no amount.
    EXPECT_EQ(p.kleuren[0].prijs, 0);
    EXPECT_EQ(p.kleuren[0].bedrag, 0);
    EXPECT_EQ(p.kleuren[0].aantal, 3);
    EXPECT_EQ(p.kleuren[0].waardeTotaal, 40);
    EXPECT_EQ(p.aantal, 6);
    EXPECT_EQ(p.waardeTotaal, 40);
}

TEST_F(KmbOverzichtTest, RowsAndProductsSplitOnPriceAndDiscount) {
    Kaart(101, "Shirt", "wit", "M");
    Kaart(102, "Shirt", "wit", "L");
    std::vector<stKMBOvArt> regels = {Regel(101, 2, 10.0, 0), Regel(102, 3, 12.5, 10),
                                      Regel(101, 1, 10.0, 5)};
    std::vector<stKMBOvProduct> producten;
    ztlib::KMBOvMaakLijst(regels, producten, lijsten, false, true, false);
    ASSERT_EQ(producten.size(), 1u);
    ASSERT_EQ(producten[0].kleuren.size(), 2u);
    EXPECT_EQ(producten[0].kleuren[0].aantal, 3);
    EXPECT_EQ(producten[0].kleuren[0].bedrag, 30);
    EXPECT_EQ(producten[0].kleuren[1].bedrag, 37.5);
    EXPECT_EQ(producten[0].bedrag, 67.5);
    EXPECT_EQ(producten[0].prijs, 0);

    ztlib::KMBOvMaakLijst(regels, producten, lijsten, false, true, true);
    ASSERT_EQ(producten[0].kleuren.size(), 3u);
    EXPECT_EQ(producten[0].kleuren[1].bedrag, 33.75);  // 37.50 less 10%
    EXPECT_EQ(producten[0].kleuren[2].bedrag, 9.5);

    ztlib::KMBOvMaakLijst(regels, producten, lijsten, true, true, true);
    ASSERT_EQ(producten.size(), 3u);
    EXPECT_EQ(producten[1].prijs, 12.5);
    EXPECT_EQ(producten[1].korting, 10);
    EXPECT_EQ(producten[1].bedrag, 33.75);
}

TEST_F(KmbOverzichtTest, SizeColumnsSortByNumberByListOrNotAtAll) {
    Kaart(1, "Schoen", "zwart", "8");
    Kaart(2, "Schoen", "zwart", "7.5");
    Kaart(3, "Trui", "grijs", "l");
    Kaart(4, "Trui", "grijs", "s");
    Kaart(5, "Trui", "rood", "m");
    Kaart(6, "Sok", "rood", "B");
    Kaart(7, "Sok", "rood", "A");
    Kaart(8, "Sok", "wit", "C");
    lijsten.resize(2);
    lijsten[0].maten = {"S", "M"};
    lijsten[1].maten = {"S", "M", "L", "XL"};
    std::vector<stKMBOvArt> regels = {Regel(1, 1), Regel(2, 2), Regel(3, 1), Regel(4, 2),
                                      Regel(5, 3), Regel(6, 1), Regel(7, 2), Regel(8, 3)};
    std::vector<stKMBOvProduct> producten;
    EXPECT_EQ(ztlib::KMBOvMaakLijst(regels, producten, lijsten, true, false, false), 3);
    ASSERT_EQ(producten.size(), 3u);
    EXPECT_EQ(Kolommen(producten[0]), "7.5 8");
    EXPECT_EQ(Cellen(producten[0].kleuren[0]), "2 1");
    EXPECT_EQ(Kolommen(producten[1]), "s m l");
    EXPECT_EQ(Cellen(producten[1].kleuren[0]), "2 0 1");
    EXPECT_EQ(Cellen(producten[1].kleuren[1]), "0 3 0");
    // No number, no list: the order of the lines, rows keep their cells.
    EXPECT_EQ(Kolommen(producten[2]), "B A C");
    EXPECT_EQ(Cellen(producten[2].kleuren[0]), "1 2");
    EXPECT_EQ(Cellen(producten[2].kleuren[1]), "0 0 3");
}

TEST_F(KmbOverzichtTest, SupplierArticleNumbersSeparateProductsWhenSet) {
    Kaart(1, "Jas", "blauw", "M", "LEV-1");
    Kaart(2, "Jas", "blauw", "L", "lev-2");
    std::vector<stKMBOvArt> regels = {Regel(1, 1), Regel(2, 1)};
    std::vector<stKMBOvProduct> producten;
    EXPECT_EQ(ztlib::KMBOvMaakLijst(regels, producten, lijsten, true, false, false), 1);
    ASSERT_EQ(producten.size(), 2u);
    EXPECT_EQ(producten[0].levArtNr, "lev-1");
    // A single column is not sorted and gets no extra cells.
    EXPECT_EQ(producten[0].kleuren[0].maten.size(), 1u);

    zadmintest::WriteFile(Data("roruzove.ini"), "[KleurMaatbalken]\r\ncheckartnrlev=0\r\n");
    EXPECT_EQ(ztlib::KMBOvMaakLijst(regels, producten, lijsten, true, false, false), 2);
    ASSERT_EQ(producten.size(), 1u);
    EXPECT_EQ(producten[0].levArtNr, "");
}

TEST_F(KmbOverzichtTest, ALineWithoutAReadableCardHasEmptyTexts) {
    Kaart(1, "Jas", "blauw", "M", "", "Winterjas");
    std::vector<stKMBOvArt> regels = {Regel(1, 1), Regel(99, 2), Regel(0, 3)};
    std::vector<stKMBOvProduct> producten;
    ztlib::KMBOvMaakLijst(regels, producten, lijsten, true, false, false);
    EXPECT_EQ(regels[1].recNr, 0);
    ASSERT_EQ(producten.size(), 2u);
    EXPECT_EQ(producten[0].artikel, "Jas");
    EXPECT_EQ(producten[0].aantal, 1);
    EXPECT_EQ(producten[1].artikel, "");
    EXPECT_EQ(producten[1].tekst, "");
    EXPECT_EQ(producten[1].kleuren.at(0).kleur, "");
    EXPECT_EQ(producten[1].aantal, 5);

    regels = {};
    EXPECT_EQ(ztlib::KMBOvMaakLijst(regels, producten, lijsten, true, false, false), 0);
    EXPECT_TRUE(producten.empty());
}

}  // namespace
