// The suppliers of an article as the till reads them, the preferred
// supplier, and the order proposal with its filters and rounding.
#include "Devudo/ArtikelLeveranciers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Devudo/ArtikelSource.h"
#include "Devudo/OrvSettings.h"
#include "Zelto/articles/LeveranciersPerArt.h"
#include "Zelto/cards/BestSource.h"
#include "devudo_fixture.h"
#include "rtl/Classes.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"
#include "system/IniFiles.h"

namespace {

using Devudo::ArtikelId;
using Devudo::ArtikelLeveranciersLijst;
using Devudo::ArtikelSource;
using Devudo::stOrvBestelVs;

const std::vector<const char*> kLabels = {"Artikel",        "In voorraad",  "In order",
                                          "In bestelling",  "Min voorraad", "Max voorraad",
                                          "Bestel eenheid", "Omzetgroep",   "Relat.nr"};

struct Artikel {
    long nummer;
    const char* voorraad;
    const char* inOrder;
    const char* inBestel;
    const char* min;
    const char* max;
    const char* eenheid;
    const char* omzetGroep;
    const char* relatie;
};

class LeveranciersTest : public devudotest::AdminTest {
protected:
    void Layout(const std::vector<const char*>& labels) {
        std::string dbs;
        int regel = 1;
        for (const char* label : labels) {
            char data[32];
            std::snprintf(data, sizeof data, "%02d/%02d/01/20", 12, regel++);
            dbs += std::string(label) + ":\r\n" + data + "\r\n";
        }
        dbs += "[42]Nummer:\r\n06/60/01/20\r\n";
        devudotest::WriteFile(Data("voor.dbs"), dbs);
        labels_ = labels;
    }
    long Kaart(const Artikel& a, const bool* groepen = nullptr) {
        ztlib::TBestSource bron("voor");
        TStringList velden;
        for (int i = 0; i < 48; ++i) velden.Add("");
        const char* waarden[] = {"Artikel", a.voorraad, a.inOrder,    a.inBestel, a.min,
                                 a.max,     a.eenheid,  a.omzetGroep, a.relatie};
        for (size_t i = 0; i < labels_.size() && i < 9; ++i) velden.Put(static_cast<int>(i) + 1, waarden[i]);
        velden.Put(42, IntToStr(static_cast<int>(a.nummer)));
        const long recnr = bron.InsertRecordS(&velden, groepen);
        EXPECT_GT(recnr, 0);
        return recnr;
    }
    void Relatie(long nummer, const char* naam) {
        devudotest::WriteFile(Data("best.dbs"), "Naam:\r\n30/01/01/20\r\n[42]Nummer:\r\n06/60/01/20\r\n");
        ztlib::TBestSource bron("best");
        TStringList velden;
        for (int i = 0; i < 48; ++i) velden.Add("");
        velden.Put(1, naam);
        velden.Put(42, IntToStr(static_cast<int>(nummer)));
        ASSERT_GT(bron.InsertRecordS(&velden), 0);
    }
    static ztlib::MultiInkPrijsLev Lev(int32_t nr, const char* naam) {
        ztlib::MultiInkPrijsLev l;
        l.relatienr = nr;
        l.naam = naam;
        return l;
    }
    // "artNr/recNr:aantal" per line.
    static std::string Tekst(const std::vector<stOrvBestelVs>& v) {
        std::string s;
        for (const auto& r : v) {
            char regel[64];
            std::snprintf(regel, sizeof regel, "%ld/%ld:%g ", r.artNr, r.recNr, r.aantal);
            s += regel;
        }
        return s;
    }
    std::vector<const char*> labels_;
};

TEST_F(LeveranciersTest, OrderProposalRounding) {
    Layout(kLabels);
    struct Geval {
        Artikel a;
        double verwacht;  // 0: not proposed
        const char* waarom;
    };
    const Geval gevallen[] = {
        {{1, "3", "0", "0", "5", "20", "6", "", ""}, 18, "17 up to whole units of 6"},
        {{2, "3", "0", "2", "5", "20", "6", "", ""}, 0, "2 on order: 5 is not below the minimum"},
        {{3, "5", "2", "0", "5", "20", "", "", ""}, 17, "stock minus customer orders counts"},
        {{4, "1", "0", "0", "0", "20", "", "", ""}, 0, "minimum 0 proposes nothing"},
        {{5, "1", "0", "0", "", "20", "", "", ""}, 0, "no minimum proposes nothing"},
        {{6, "1", "0", "0", "30", "20", "", "", ""}, 0, "minimum above maximum"},
        {{7, "1,255", "0", "0", "5", "10", "0", "", ""}, 8.75, "unit 0: 8,745 to two decimals only"},
        {{8, "1,2555", "0", "0", "5", "10", "", "", ""}, 8.74, "stock for ordering to 3 decimals, then 2"},
        {{9, "4", "0", "0", "5", "5", "", "", ""}, 1, "exactly the maximum"},
        {{10, "-2", "0", "0", "1", "4", "2,5", "", ""}, 7.5, "6 up to units of 2,5"},
        {{11, "dienst", "0", "0", "5", "20", "", "", ""}, 0, "a service keeps no stock"},
        {{12, "5", "0", "0", "5", "20", "", "", ""}, 0, "at the minimum"},
    };
    std::vector<std::pair<long, long>> records;
    for (const Geval& g : gevallen) records.emplace_back(g.a.nummer, Kaart(g.a));

    std::vector<stOrvBestelVs> voorstel{{99, 99, 99}};
    ASSERT_TRUE(Devudo::GetBestelVoorstel(voorstel, 0, -1));
    for (const Geval& g : gevallen) {
        const stOrvBestelVs* gevonden = nullptr;
        for (const auto& r : voorstel)
            if (r.artNr == g.a.nummer) gevonden = &r;
        if (g.verwacht == 0) {
            EXPECT_EQ(gevonden, nullptr) << g.waarom;
            continue;
        }
        ASSERT_NE(gevonden, nullptr) << g.waarom;
        EXPECT_NEAR(gevonden->aantal, g.verwacht, 1e-9) << g.waarom;
        for (const auto& [nr, rec] : records)
            if (nr == g.a.nummer) {
                EXPECT_EQ(gevonden->recNr, rec) << g.waarom;
            }
    }
    for (size_t i = 1; i < voorstel.size(); ++i) EXPECT_LT(voorstel[i - 1].artNr, voorstel[i].artNr);
}

TEST_F(LeveranciersTest, ProposalFiltersOnGroupSupplierAndRevenueGroupSorted) {
    Layout(kLabels);
    devudotest::WriteFile(Data("voor.grl"), "@Artikelen\r\nActief\r\n01/A\r\n");
    Relatie(1234, "Groothandel Zuid");
    const bool actief[16] = {true};
    const bool niet[16] = {};
    Kaart({30, "0", "0", "0", "1", "2", "", "4", "1234"}, actief);
    Kaart({20, "0", "0", "0", "1", "2", "", "", "1234"}, actief);
    Kaart({25, "0", "0", "0", "1", "2", "", "x", "77"}, actief);
    Kaart({10, "0", "0", "0", "1", "2", "", "4", "1234"}, niet);

    std::vector<stOrvBestelVs> voorstel;
    ASSERT_TRUE(Devudo::GetBestelVoorstel(voorstel, 0, -1));
    EXPECT_EQ(Tekst(voorstel), "20/3:2 25/4:2 30/2:2 ") << "outside the group \"actief\": never";
    ASSERT_TRUE(Devudo::GetBestelVoorstel(voorstel, 1234, -1));
    EXPECT_EQ(Tekst(voorstel), "20/3:2 30/2:2 ");
    ASSERT_TRUE(Devudo::GetBestelVoorstel(voorstel, 0, 0));
    EXPECT_EQ(Tekst(voorstel), "20/3:2 25/4:2 ") << "revenue group 0: empty or no number";
    ASSERT_TRUE(Devudo::GetBestelVoorstel(voorstel, 1234, 4));
    EXPECT_EQ(Tekst(voorstel), "30/2:2 ");
    EXPECT_FALSE(Devudo::GetBestelVoorstel(voorstel, 555, -1));
    EXPECT_TRUE(voorstel.empty());
}

TEST_F(LeveranciersTest, SuppliersFromThePurchasePricesElseFromTheCard) {
    Layout(kLabels);
    Relatie(77, "Groothandel Noord");
    const long metPrijzen = Kaart({40, "0", "0", "0", "", "", "", "", "77"});
    const long alleenKaart = Kaart({41, "0", "0", "0", "", "", "", "", "77"});
    const long onbekend = Kaart({42, "0", "0", "0", "", "", "", "", "1234"});
    const long geen = Kaart({43, "0", "0", "0", "", "", "", "", ""});
    ASSERT_TRUE(ztlib::LeveranciersPerArtAccess().OpslaanLijst(40, metPrijzen,
                                                               {Lev(5, "Vijf"), Lev(6, "Zes")}, 2, false));

    ArtikelSource bron;
    bron.Read(ArtikelId(40, metPrijzen));
    ArtikelLeveranciersLijst l = bron.GetLeveranciers();
    ASSERT_EQ(l.GetAantal(), 2);
    EXPECT_EQ(l.GetLev(0).relatienr, 5);
    EXPECT_EQ(l.voorkeur, 2);
    EXPECT_TRUE(l.BevatLev(6));
    EXPECT_FALSE(l.BevatLev(77)) << "the card's supplier counts only without prices";
    ztlib::MultiInkPrijsLev lev;
    ASSERT_TRUE(l.GetVoorkeurLev(lev));
    EXPECT_EQ(lev.relatienr, 6);

    bron.Read(ArtikelId(41, alleenKaart));
    l = bron.GetLeveranciers();
    ASSERT_EQ(l.GetAantal(), 1);
    EXPECT_EQ(l.GetLev(0).relatienr, 77);
    EXPECT_EQ(l.GetLev(0).relatiepnt, 2);
    EXPECT_EQ(l.GetLev(0).naam.Trim(), "Groothandel Noord");
    EXPECT_EQ(l.voorkeur, 0);

    bron.Read(ArtikelId(42, onbekend));
    l = bron.GetLeveranciers();
    ASSERT_EQ(l.GetAantal(), 1);
    EXPECT_EQ(l.GetLev(0).relatienr, 1234);
    EXPECT_EQ(l.GetLev(0).relatiepnt, 0);
    EXPECT_EQ(l.GetLev(0).naam, "");

    bron.Read(ArtikelId(43, geen));
    EXPECT_EQ(bron.GetLeveranciers().GetAantal(), 0);
    EXPECT_FALSE(bron.GetLeveranciers().GetVoorkeurLev(lev));
}

TEST_F(LeveranciersTest, PreferredSupplierFallsBackToTheIniKeyThenTheFirst) {
    const ArtikelLeveranciersLijst l(3, {Lev(5, "Vijf"), Lev(6, "Zes")});
    ztlib::MultiInkPrijsLev lev;
    ASSERT_TRUE(l.GetVoorkeurLev(lev));
    EXPECT_EQ(lev.relatienr, 5) << "no ini key: the first";
    {
        auto ini = Devudo::OpenAdminIni();
        ini->WriteInteger("VoorkeursLeverancier", "RelNr", 6);
        ini->UpdateFile();
    }
    ASSERT_TRUE(l.GetVoorkeurLev(lev));
    EXPECT_EQ(lev.relatienr, 6);
    {
        auto ini = Devudo::OpenAdminIni();
        ini->WriteInteger("VoorkeursLeverancier", "RelNr", 9);
        ini->UpdateFile();
    }
    ASSERT_TRUE(l.GetVoorkeurLev(lev));
    EXPECT_EQ(lev.relatienr, 5) << "a key naming no entry: the first";
    EXPECT_EQ(ArtikelLeveranciersLijst(1, {Lev(5, ""), Lev(6, "")}).GetLev(1).relatienr, 6);
}

}  // namespace
