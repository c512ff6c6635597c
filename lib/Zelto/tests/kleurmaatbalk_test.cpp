// Colour/size bars gathered from the article cards of one family, and
// document lines condensed per family.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Zelto/articles/KleurMaatBalk.h"
#include "bestsource_test_helper.h"

namespace {

using ztlib::stKleur;
using ztlib::stMaat;
using ztlib::TBestSource;

// Slots: 0 memo, 1 artikel, 2 kleur, 3 maat, 4 supplier article number,
// 5 selling price, 6 gross price, 7 stock, 42 card number.
const std::string kVoor =
    zcardtest::Crlf({"[0]Memo:", "06/18/01/11", "Artikel:", "20/03/01/11", "Kleur:", "10/03/02/11",
                     "Maat:", "06/03/03/11", "Artnr lev:", "10/03/04/11", "Verkoopprijs:", "10/03/05/11",
                     "Bruto:", "10/03/06/11", "In voorraad:", "10/03/07/11", "[42]Nr:", "05/19/01/11"});

class KleurMaatBalkTest : public zcardtest::CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        Layout("voor", kVoor);
    }
    long Kaart(int nr, const char* artikel, const char* kleur, const char* maat, const char* voorraad = "1",
               const char* lev = "", const char* memo = nullptr) {
        TBestSource bron("voor");
        const long recnr = bron.GetFreeRecord();
        bron.Get(recnr);
        bron.SetFieldTekst(
            0, memo ? AnsiString(memo) : AnsiLowerCase(AnsiString(artikel).Trim()).SubString(1, 6));
        bron.SetFieldTekst(1, artikel);
        bron.SetFieldTekst(2, kleur);
        bron.SetFieldTekst(3, maat);
        bron.SetFieldTekst(4, lev);
        bron.SetFieldTekst(5, "12,50");
        bron.SetFieldTekst(6, "15,1234");
        bron.SetFieldTekst(7, voorraad);
        bron.SetFieldTekst(42, AnsiString().sprintf("%05d", nr));
        bron.Put(recnr);
        bron.InsertStdIndexen(recnr);
        return recnr;
    }
    void MaatLijst(std::vector<AnsiString> items) {
        ztlib::MaatLijst lijst("lijst", 0);
        ztlib::MaatLijstToevoegen(lijst);
        ztlib::MaatLijstSchrijfItems(lijst, items);
    }
    static std::string Balk(const std::vector<stKleur>& kleuren) {
        std::string s;
        for (const stKleur& k : kleuren) {
            s += (s.empty() ? "" : " ") + k.naam.str() + ":";
            for (const stMaat& m : k.maten) s += m.naam.str() + "#" + std::to_string(m.kaartNr) + ",";
        }
        return s;
    }
    static std::string Maten(const std::vector<stMaat>& maten) {
        std::string s;
        for (const stMaat& m : maten) s += (s.empty() ? "" : " ") + m.naam.str();
        return s;
    }
};

TEST_F(KleurMaatBalkTest, FamilyWithASizeList) {
    Kaart(1, "Pyjama", "rood", "S", "3");
    const long rm = Kaart(2, "Pyjama", "rood", "M");
    Kaart(3, "Pyjama", "blauw", "M");
    Kaart(4, " pyjama ", "blauw", "L");
    Kaart(5, "Pyjamabroek", "rood", "S");               // same memo code, other description
    Kaart(7, "Pyjama", "wit", "M", "1", "", "pyjamz");  // another memo code ends the walk
    MaatLijst({"S", "M", "L", "XL"});
    std::vector<stKleur> kleuren;
    std::vector<stMaat> maten;
    ASSERT_TRUE(ztlib::KleurMaatBalkMaakLijst(rm, "pyjama", kleuren, &maten, false));
    EXPECT_EQ(Balk(kleuren), "blauw:M#3,L#4, rood:S#1,M#2,");
    EXPECT_EQ(Maten(maten), "S M L");
    const stMaat& s = kleuren[1].maten[0];
    EXPECT_EQ(s.recNr, 2);
    EXPECT_EQ(s.prijs, 12.5);
    EXPECT_EQ(s.bruto, 15.123);
    EXPECT_EQ(s.voorraad, 3);

    // Without a list that holds every size they sort by name.
    TBestSource bron("voor");
    ASSERT_TRUE(ztlib::KleurMaatBalkMaakLijstEx(rm, "pyjama", kleuren, &maten, false, bron, {}));
    EXPECT_EQ(Balk(kleuren), "blauw:L#4,M#3, rood:M#2,S#1,");
    EXPECT_EQ(Maten(maten), "L M S");

    // A second card of red M: one entry when the size list applies, two
    // when it does not or no sizes are asked for.
    Kaart(6, "Pyjama", "rood", "M");
    ASSERT_TRUE(ztlib::KleurMaatBalkMaakLijst(rm, "pyjama", kleuren, &maten, false));
    EXPECT_EQ(kleuren[1].maten.size(), 2u);
    ASSERT_TRUE(ztlib::KleurMaatBalkMaakLijstEx(rm, "pyjama", kleuren, &maten, false, bron, {}));
    ASSERT_EQ(kleuren[1].maten.size(), 3u);
    EXPECT_EQ(kleuren[1].maten[0].naam, "M");
    EXPECT_EQ(kleuren[1].maten[1].naam, "M");
    EXPECT_EQ(kleuren[1].maten[0].kaartNr + kleuren[1].maten[1].kaartNr, 8);
    ASSERT_TRUE(ztlib::KleurMaatBalkMaakLijst(rm, "pyjama", kleuren, nullptr, false));
    EXPECT_EQ(kleuren[1].maten.size(), 3u);
}

TEST_F(KleurMaatBalkTest, SupplierNumberAndStockField) {
    const long a = Kaart(1, "Jas", "zwart", "M", "1", "AB-1");
    Kaart(2, "Jas", "zwart", "L", "1", "ab-1 ");
    Kaart(3, "Jas", "zwart", "XL", "1", "CD-2");
    std::vector<stKleur> kleuren;
    std::vector<stMaat> maten;
    ASSERT_TRUE(ztlib::KleurMaatBalkMaakLijst(a, "jas", kleuren, &maten, true));
    EXPECT_EQ(Balk(kleuren), "zwart:L#2,M#1,");
    ASSERT_TRUE(ztlib::KleurMaatBalkMaakLijst(a, "jas", kleuren, &maten, false));
    EXPECT_EQ(Maten(maten), "L M XL");
}

TEST_F(KleurMaatBalkTest, NoBarWithoutAStockField) {
    Layout("voor",
           zcardtest::Crlf({"[0]Memo:", "06/18/01/11", "Artikel:", "20/03/01/11", "[42]Nr:", "05/19/01/11"}));
    std::vector<stKleur> kleuren(1);
    std::vector<stMaat> maten(1);
    EXPECT_FALSE(ztlib::KleurMaatBalkMaakLijst(2, "jas", kleuren, &maten, false));
    EXPECT_TRUE(kleuren.empty());
    EXPECT_EQ(maten.size(), 1u);
}

TEST_F(KleurMaatBalkTest, DocumentLinesCondensedPerFamily) {
    const long rs = Kaart(1, "Rok", "rood", "S");
    const long rm = Kaart(2, "Rok", "rood", "M");
    const long bs = Kaart(3, "Blouse", "wit", "S");
    std::vector<ztlib::stKmbArt> regels = {
        {1, static_cast<int32_t>(rs), 20, 2, 7, 8},
        {3, static_cast<int32_t>(bs), 30, 1, 0, 0},
        {1, static_cast<int32_t>(rs), 25, 3, 0, 0},
        {2, static_cast<int32_t>(rm), 25, 1.5, 0, 0},
        {9, 0, 5, 4, 0, 0},  // no card
    };
    std::vector<ztlib::stProduct> producten;
    ztlib::KMB_MaakKmbVanArtLijst(regels, producten);
    ASSERT_EQ(producten.size(), 3u);
    const ztlib::stProduct& rok = producten[0];
    EXPECT_EQ(rok.omschrijving, "Rok");
    EXPECT_EQ(rok.kaartNr, 1);
    EXPECT_EQ(rok.prijs, 20);
    EXPECT_EQ(rok.extra1, 7);
    EXPECT_EQ(rok.extra2, 8);
    EXPECT_EQ(rok.aantal, 6.5);
    EXPECT_EQ(rok.bedrag, 130);
    EXPECT_EQ(Maten(rok.maten), "M S");
    ASSERT_EQ(rok.kleuren.size(), 1u);
    EXPECT_EQ(rok.kleuren[0].maten[0].voorraad, 1.5);
    EXPECT_EQ(rok.kleuren[0].maten[1].voorraad, 5);
    EXPECT_TRUE(rok.artikelen.empty());
    EXPECT_EQ(producten[1].aantal, 1);
    EXPECT_EQ(producten[2].omschrijving, "");
    EXPECT_TRUE(producten[2].kleuren.empty());
    EXPECT_EQ(producten[2].aantal, 0);

    ztlib::stProduct p = producten[0];
    EXPECT_EQ(ztlib::KMB_ClearVoorraadVeld(p), 1);
    EXPECT_EQ(p.kleuren[0].maten[1].voorraad, 0);
    EXPECT_FALSE(ztlib::KMB_ZoekArtikel(p, 3, 1));
}

}  // namespace
