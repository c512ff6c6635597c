// The till's article source: field roles found on hand-made card layouts,
// prices and their fallbacks, the revenue split, courses, stock and barcodes.
#include "Devudo/ArtikelSource.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Devudo/Gangen.h"
#include "Devudo/Locaties.h"
#include "Zelto/articles/ArtikelOmzetLijst.h"
#include "Zelto/articles/BtwGroepen.h"
#include "Zelto/articles/ExtraBarcodes.h"
#include "Zelto/cardlayouts/BestLayout.h"
#include "Zelto/settings/MachineSettings.h"
#include "Zelto/text/Getallen.h"
#include "devudo_fixture.h"
#include "rtl/Classes.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

namespace {

using Devudo::ArtikelId;
using Devudo::ArtikelSource;

// Label and length per slot from 1 on; the card number and barcode follow.
using Velden = std::vector<std::pair<const char*, int>>;

const Velden kVolledig = {
    {"Artikel", 20},        {"Bruto", 12},          {"Verkoopprijs", 12},  {"Inkoopprijs", 12},
    {"Omzetgroep", 4},      {"Subgroep", 4},        {"Btw.code", 2},       {"Omzetgroep 2", 4},
    {"Percentage 2", 8},    {"Btw 2", 2},           {"Locatie", 12},       {"Gang", 12},
    {"Bon tekst", 20},      {"Verv. tekst", 20},    {"Besteltekst", 20},   {"Bestel tekst 1", 20},
    {"Bestel tekst 2", 20}, {"Bestel tekst 3", 20}, {"In voorraad", 12},   {"Vrije voorraad", 12},
    {"In order", 12},       {"In bestelling", 12},  {"Min voorraad", 12},  {"Max voorraad", 12},
    {"Eenheid", 8},         {"Prijs per", 6},       {"Bestel eenheid", 8}, {"Op bon", 2},
    {"PLU-groep", 6},       {"PLU-aantal", 6},      {"PLU-groep2", 6},     {"Kleur", 12},
    {"Maat", 12},           {"Punt prijs", 8},      {"Supp.prijs", 8},     {"Activiteit", 6},
    {"Korting", 8},         {"vrd.locatie 1", 12},  {"Relat.nr", 8},
};

class ArtikelSourceTest : public devudotest::AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        // VAT code 1 at 9 %, code 2 at 21 % in 2024.
        std::string grb;
        for (int r = 1; r <= 14; ++r) {
            char regel[64];
            if (r <= 9)
                std::snprintf(regel, sizeof regel, "%04d", r);
            else if (r <= 13)
                std::snprintf(regel, sizeof regel, "80%02d 81%02d %.2f", r, r,
                              r == 10   ? 9.0
                              : r == 11 ? 21.0
                                        : 0.0);
            else
                std::snprintf(regel, sizeof regel, "7");
            grb += std::string(regel) + "\r\n";
        }
        devudotest::WriteFile(Data("stdgrb24.bst"), grb);
    }
    void TearDown() override {
        Devudo::Locaties::DestroyObject();
        Devudo::GangenLijst::DestroyObject();
        ztlib::BtwGroepen::DestroyObject();
        ztlib::BestLayoutRegistry::Reset();
        AdminTest::TearDown();
    }
    // The barcode index (slot 43) is the memo code of the field `barcode`
    // (whole, in lower case); without it the default memo code.
    void Layout(const Velden& velden, int barcode = 0) {
        std::string dbs;
        int regel = 1;
        for (const auto& [label, lengte] : velden) {
            char data[32];
            std::snprintf(data, sizeof data, "%02d/%02d/01/20", lengte, regel++);
            dbs += std::string(label) + ":\r\n" + data + "\r\n";
        }
        char opmaak[16] = "";
        if (barcode > 0) std::snprintf(opmaak, sizeof opmaak, "*%02d13", barcode);
        dbs += "[42]Nummer:\r\n06/60/01/20\r\n[43]Barcode:\r\n13/61/01/20" + std::string(opmaak) + "\r\n";
        devudotest::WriteFile(Data("voor.dbs"), dbs);
        labels_ = velden;
    }
    // A card by label; returns its record number.
    long Kaart(long nummer, std::initializer_list<std::pair<const char*, const char*>> waarden) {
        ArtikelSource bron;
        TStringList velden;
        for (int i = 0; i < 48; ++i) velden.Add("");
        for (const auto& [label, tekst] : waarden) velden.Put(Slot(label), tekst);
        velden.Put(42, IntToStr(static_cast<int>(nummer)));
        const long recnr = bron.InsertRecordS(&velden);
        EXPECT_GT(recnr, 0);
        return recnr;
    }
    int Slot(const std::string& label) const {
        for (size_t i = 0; i < labels_.size(); ++i)
            if (label == labels_[i].first) return static_cast<int>(i) + 1;
        ADD_FAILURE() << "no field " << label;
        return 1;
    }
    Velden labels_;
    const TDateTime datum = EncodeDate(2024, 3, 1);
};

TEST_F(ArtikelSourceTest, FieldRolesAreFoundByTheirLabels) {
    Layout(kVolledig);
    const long rec =
        Kaart(17, {{"Artikel", " Koffie  "}, {"Bruto", "2,50"},       {"Inkoopprijs", "0,875"},
                   {"Omzetgroep", "4"},      {"Subgroep", "3"},       {"Btw.code", "1"},
                   {"Omzetgroep 2", "5"},    {"Percentage 2", "40"},  {"Bon tekst", "Koffie verkeerd"},
                   {"Verv. tekst", "groot"}, {"Besteltekst", "KOF"},  {"Bestel tekst 1", "a"},
                   {"Bestel tekst 3", "c"},  {"Eenheid", "kg"},       {"Prijs per", "1"},
                   {"PLU-groep", "12"},      {"PLU-groep2", "13"},    {"Kleur", "rood"},
                   {"Punt prijs", "250"},    {"Supp.prijs", "1,005"}, {"Activiteit", "x"},
                   {"Korting", "7,5"},       {"Bestel eenheid", "6"}});
    ArtikelSource a;
    ASSERT_EQ(a.Read(ArtikelId(17, rec)), a.AantalRecords());

    EXPECT_EQ(a.GetOmschrijving(), "Koffie");
    EXPECT_EQ(a.GetBonTekst(), (std::vector<AnsiString>{"Koffie verkeerd", "groot"}));
    EXPECT_EQ(a.GetBestelBonTekst(), std::vector<AnsiString>{"KOF"});
    std::vector<AnsiString> teksten{"oud"};
    a.GetBestelTeksten(teksten);
    EXPECT_EQ(teksten, (std::vector<AnsiString>{"a", "c"})) << "the empty middle text of the run is left out";
    EXPECT_EQ(a.GetInkoopPrijs(), 0.88);
    EXPECT_EQ(a.GetSupplementPrijs(), 1.01);
    EXPECT_EQ(a.GetPuntPrijs(), 250);
    EXPECT_EQ(a.GetKorting(), 7.5);
    EXPECT_EQ(a.GetActiviteit(), 0);
    EXPECT_EQ(a.GetBestelEenh(), 6.0);
    EXPECT_TRUE(a.GetOpBon());
    EXPECT_TRUE(a.IsKMB());
    EXPECT_EQ(a.GetKleurMaatString(), "K: rood");
    AnsiString eenheid;
    long per = 0;
    a.GetEenheid(eenheid, per);
    EXPECT_EQ(eenheid, "kg");
    EXPECT_EQ(per, 1);

    // Two revenue sets: set 1 takes what set 2 leaves.
    EXPECT_TRUE(a.HeeftArtikelGroepen());
    EXPECT_TRUE(a.HeeftSubgroepen());
    ASSERT_EQ(a.GetVnrsOmzetten().size(), 2u);
    EXPECT_EQ(a.GetVnrsOmzetten()[0].percentage, 0);
    EXPECT_EQ(a.GetArtikelGroep(), 4);
    ztlib::ArtikelOmzetLijst split;
    a.GetOmzetten(split);
    ASSERT_EQ(split.GetAantalRegels(), 2);
    EXPECT_EQ(split.GetOmzetRegel(0).omzetgroep, 4);
    EXPECT_EQ(split.GetOmzetRegel(0).subgroep, 3);
    EXPECT_EQ(split.GetOmzetRegel(0).percentage, 60.0);
    EXPECT_EQ(split.GetOmzetRegel(0).btw, 1);
    EXPECT_EQ(split.GetOmzetRegel(1).percentage, 40.0);
    EXPECT_EQ(split.GetOmzetRegel(1).btw, 1) << "set 2's empty VAT code takes set 1's";

    // "PLU-groep2" without "PLU-aantal2" ends the pairs; an empty quantity is 1.
    const Devudo::t_ArtPluGroepLijst plu = a.GetPluGroepen();
    ASSERT_EQ(plu.size(), 1u);
    EXPECT_EQ(plu[0].pluGroep, 12);
    EXPECT_EQ(plu[0].aantal, 1);
}

TEST_F(ArtikelSourceTest, AbsentRolesReadAsNothing) {
    Layout({{"Omschrijving", 20}, {"Prijs", 10}});
    const long rec = Kaart(1, {{"Omschrijving", "Thee"}, {"Prijs", "3"}});
    ArtikelSource a;
    a.Read(ArtikelId(1, rec));
    EXPECT_EQ(a.GetOmschrijving(), "Thee") << "without an \"artikel\" label the description is field 1";
    EXPECT_EQ(a.GetBrutoPrijs(false, nullptr, datum), 0.0);
    EXPECT_EQ(a.GetNettoPrijs(false, datum), 0.0);
    EXPECT_EQ(a.GetInkoopPrijs(), 0.0);
    EXPECT_FALSE(a.HeeftArtikelGroepen());
    EXPECT_FALSE(a.HeeftSubgroepen());
    EXPECT_FALSE(a.HeeftVoorraad());
    EXPECT_FALSE(a.GetIsDienst());
    EXPECT_EQ(a.GetArtikelGroep(), 0);
    ztlib::ArtikelOmzetLijst split;
    a.GetOmzetten(split);
    EXPECT_EQ(split.GetAantalRegels(), 0);
    EXPECT_TRUE(a.GetPluGroepen().empty());
    EXPECT_EQ(a.GetLocatie(), "");
    EXPECT_EQ(a.GetGang(), 0);
    EXPECT_TRUE(a.GetOpBon());
    EXPECT_FALSE(a.IsKMB());
    EXPECT_EQ(a.GetKleurMaatString(), "");
    std::vector<AnsiString> teksten;
    a.GetBestelTeksten(teksten);
    EXPECT_TRUE(teksten.empty());
    EXPECT_EQ(a.GetBonTekst(), std::vector<AnsiString>{"Thee"});
    EXPECT_FALSE(a.GetSalesPrijs(datum).has_value());
    EXPECT_EQ(a.GetVraagOm(), "");
    EXPECT_EQ(a.GetMinLeeftijd(), 0);
    EXPECT_EQ(a.GetInhoud(), 0.0);
    // Stock updaters do nothing and write nothing.
    const std::string voor = devudotest::ReadFile(Data("voor"));
    a.BijwerkenVoorraad(-1);
    a.UpdateOrder(2);
    EXPECT_EQ(a.GetVrijeVoorraad(), 0.0);
    EXPECT_EQ(devudotest::ReadFile(Data("voor")), voor);
}

TEST_F(ArtikelSourceTest, GrossPriceFallbacks) {
    Layout({{"Artikel", 20},
            {"Bruto", 12},
            {"Verkoopprijs", 12},
            {"Omzetgroep", 4},
            {"Btw.code", 2},
            {"Op bon", 2}});
    struct Geval {
        const char* waarom;
        const char* bruto;
        const char* netto;
        const char* opBon;
        double prijs;
        bool gratis;
        ArtikelSource::e_SepcialePrijs soort;
        double prijsZonderSoort;  // the variant without the kind
    } gevallen[] = {
        {"a plain gross price", "2,50", "", "", 2.50, false, ArtikelSource::spGeen, 2.50},
        {"rounded half away from zero", "2,675", "", "", 2.68, false, ArtikelSource::spGeen, 2.68},
        {"the exact word is free", "gratis", "10", "", 0, true, ArtikelSource::spGratis, 0},
        {"a capital G is no word: the net price is grossed up", "Gratis", "10", "", 12.10, false,
         ArtikelSource::spGeen, 12.10},
        {"\"-\" asks for the price; the plain variant grosses up the net price", "-", "10", "", 0, false,
         ArtikelSource::spGeenPrijs, 12.10},
        {"gross 0 falls back to net grossed up", "", "10", "", 12.10, false, ArtikelSource::spGeen, 12.10},
        {"no price at all", "", "", "", 0, false, ArtikelSource::spNulPrijs, 0},
        {"not printed on the receipt is free", "2,50", "", "N", 0, true, ArtikelSource::spGratis, 0},
        {"only \"n\" hides the article", "2,50", "", "j", 2.50, false, ArtikelSource::spGeen, 2.50},
    };
    long nr = 1;
    for (const Geval& g : gevallen) {
        const long rec = Kaart(nr, {{"Bruto", g.bruto},
                                    {"Verkoopprijs", g.netto},
                                    {"Omzetgroep", "1"},
                                    {"Btw.code", "2"},
                                    {"Op bon", g.opBon}});
        ArtikelSource a;
        a.Read(ArtikelId(nr++, rec));
        ArtikelSource::e_SepcialePrijs soort = ArtikelSource::spGeenPrijs;
        EXPECT_DOUBLE_EQ(a.GetBrutoPrijs(false, soort, datum), g.prijs) << g.waarom;
        EXPECT_EQ(soort, g.soort) << g.waarom;
        bool gratis = !g.gratis;
        EXPECT_DOUBLE_EQ(a.GetBrutoPrijs(true, &gratis, datum), g.prijsZonderSoort) << g.waarom;
        EXPECT_EQ(gratis, g.gratis) << g.waarom;
        EXPECT_DOUBLE_EQ(a.GetBrutoPrijs(false, nullptr, datum), g.prijsZonderSoort) << g.waarom;
    }
}

TEST_F(ArtikelSourceTest, TakeAwayAndEatInPricesWithoutAGrossField) {
    Layout({{"Artikel", 20},
            {"Afhaalprijs", 10},
            {"Restprijs", 10},
            {"Verkoopprijs", 10},
            {"Omzetgroep", 4},
            {"Btw.code", 2}});
    const long rec =
        Kaart(3, {{"Afhaalprijs", "2,18"}, {"Restprijs", "2,42"}, {"Omzetgroep", "7"}, {"Btw.code", "2"}});
    ArtikelSource a;
    a.Read(ArtikelId(3, rec));
    EXPECT_EQ(a.GetBrutoPrijs(true, nullptr, datum), 2.18);
    EXPECT_EQ(a.GetBrutoPrijs(false, nullptr, datum), 2.42);
    // The net price falls back to the chosen gross price netted down.
    EXPECT_EQ(a.GetNettoPrijs(false, datum), 2.0);
    EXPECT_EQ(a.GetNettoPrijs(true, datum), 1.80);
}

TEST_F(ArtikelSourceTest, RevenueSplitCases) {
    Layout({{"Artikel", 20},
            {"Omzetgroep", 4},
            {"Btw.code", 2},
            {"Omzetgroep 2", 4},
            {"Percentage 2", 8},
            {"Btw 2", 2}});
    struct Geval {
        const char* waarom;
        const char* groep1;
        const char* groep2;
        const char* perc2;
        const char* btw2;
        std::vector<std::pair<short, double>> regels;  // group and share
        short btwRegel2;
    } gevallen[] = {
        {"set 2 with 40 %", "4", "5", "40", "1", {{4, 60}, {5, 40}}, 1},
        {"an empty share leaves set 2 out", "4", "5", "", "1", {{4, 100}}, 0},
        {"a share of 0 leaves set 2 out", "4", "5", "0", "1", {{4, 100}}, 0},
        {"group 150 becomes 0", "150", "5", "40", "1", {{0, 60}, {5, 40}}, 1},
        {"VAT code 7 falls back to set 1's code", "4", "5", "40", "7", {{4, 60}, {5, 40}}, 2},
    };
    long nr = 1;
    for (const Geval& g : gevallen) {
        const long rec = Kaart(nr, {{"Omzetgroep", g.groep1},
                                    {"Btw.code", "2"},
                                    {"Omzetgroep 2", g.groep2},
                                    {"Percentage 2", g.perc2},
                                    {"Btw 2", g.btw2}});
        ArtikelSource a;
        a.Read(ArtikelId(nr++, rec));
        ztlib::ArtikelOmzetLijst split;
        split.AddOmzetGroep(99, 0, 50, 0);  // replaced, not added to
        a.GetOmzetten(split);
        ASSERT_EQ(split.GetAantalRegels(), static_cast<int>(g.regels.size())) << g.waarom;
        for (size_t i = 0; i < g.regels.size(); ++i) {
            EXPECT_EQ(split.GetOmzetRegel(static_cast<int>(i)).omzetgroep, g.regels[i].first) << g.waarom;
            EXPECT_EQ(split.GetOmzetRegel(static_cast<int>(i)).percentage, g.regels[i].second) << g.waarom;
        }
        if (g.regels.size() > 1) {
            EXPECT_EQ(split.GetOmzetRegel(1).btw, g.btwRegel2) << g.waarom;
        }
    }
    // Set 2 at 100 % leaves nothing for set 1: the split's error reaches the caller.
    const long rec = Kaart(9, {{"Omzetgroep", "4"}, {"Omzetgroep 2", "5"}, {"Percentage 2", "100"}});
    ArtikelSource a;
    a.Read(ArtikelId(9, rec));
    ztlib::ArtikelOmzetLijst split;
    EXPECT_THROW(a.GetOmzetten(split), Exception);
}

TEST_F(ArtikelSourceTest, SalesPriceAndLayoutNamedFields) {
    Layout({{"Artikel", 20},
            {"Salesprijs", 10},
            {"Sales begin", 10},
            {"Sales eind", 10},
            {"Vraag om", 10},
            {"Min. leeftijd", 4},
            {"Inhoud", 8},
            {"Reg. actie", 4}});
    struct Geval {
        const char* waarom;
        const char* prijs;
        const char* begin;
        const char* eind;
        TDateTime op;
        std::optional<double> verwacht;
    } gevallen[] = {
        {"the last day at midnight lies in the period", "1,50", "01-06-2024", "30-06-2024",
         EncodeDate(2024, 6, 30), 1.5},
        {"the last day in the afternoon does not", "1,50", "01-06-2024", "30-06-2024",
         EncodeDate(2024, 6, 30) + EncodeTime(14, 0, 0, 0), std::nullopt},
        {"before the begin", "1,50", "01-06-2024", "30-06-2024", EncodeDate(2024, 5, 31), std::nullopt},
        {"an unreadable begin leaves the start open", "1,50", "xx", "30-06-2024", EncodeDate(2020, 1, 1),
         1.5},
        {"begin after end never applies", "1,50", "30-06-2024", "01-06-2024", EncodeDate(2024, 6, 15),
         std::nullopt},
        {"no bounds: always, also a price of 0", "0", "", "", EncodeDate(2024, 6, 15), 0.0},
        {"an empty price is none", "", "", "", EncodeDate(2024, 6, 15), std::nullopt},
        {"a price that is no number is none", "abc", "", "", EncodeDate(2024, 6, 15), std::nullopt},
    };
    long nr = 1;
    for (const Geval& g : gevallen) {
        const long rec =
            Kaart(nr, {{"Salesprijs", g.prijs}, {"Sales begin", g.begin}, {"Sales eind", g.eind}});
        ArtikelSource a;
        a.Read(ArtikelId(nr++, rec));
        EXPECT_EQ(a.GetSalesPrijs(g.op), g.verwacht) << g.waarom;
    }
    const long rec =
        Kaart(20, {{"Vraag om", "maat"}, {"Min. leeftijd", "18"}, {"Inhoud", "0,75"}, {"Reg. actie", "dp"}});
    ArtikelSource a;
    a.Read(ArtikelId(20, rec));
    EXPECT_EQ(a.GetVraagOm(), "maat");
    EXPECT_EQ(a.GetMinLeeftijd(), 18);
    EXPECT_EQ(a.GetInhoud(), 0.75);
    EXPECT_EQ(a.GetRegistratieActie(), ztlib::BestArticleCard::raDP);
}

TEST_F(ArtikelSourceTest, CourseOnlyWhereTheLocationSplitsCourses) {
    Layout({{"Artikel", 20}, {"Locatie", 12}, {"Gang", 12}});
    devudotest::WriteFile(Data("loc.lst"), "kop\r\nKeuken\r\nBar\r\n");
    devudotest::WriteFile(Common("locprn.ini"), "[Keuken]\r\nSplitsVHN=1\r\n");
    struct Geval {
        const char* waarom;
        const char* locatie;
        const char* gang;
        int verwacht;
    } gevallen[] = {
        {"a location that does not split courses", "Bar", "3", 0},
        {"no location", "", "3", 0},
        {"an unknown location", "Terras", "3", 0},
        {"a course number", "Keuken", "3", 3},
        {"a course name, any case", " Keuken ", "HOOFD", 2},
        {"a Dutch course word", "Keuken", "na", 3},
        {"an empty course: the default", "Keuken", "", 2},
        {"a name no course has: the default", "Keuken", "dessert", 2},
    };
    long nr = 1;
    for (const Geval& g : gevallen) {
        const long rec = Kaart(nr, {{"Locatie", g.locatie}, {"Gang", g.gang}});
        ArtikelSource a;
        a.Read(ArtikelId(nr++, rec));
        EXPECT_EQ(a.GetGang(), g.verwacht) << g.waarom;
    }
    EXPECT_TRUE(devudotest::Exists(Data("Gangen.ini"))) << "the default courses were written";
}

TEST_F(ArtikelSourceTest, WithoutCourseFieldTheDefaultCourse) {
    Layout({{"Artikel", 20}, {"Locatie", 12}});
    devudotest::WriteFile(Data("loc.lst"), "kop\r\nKeuken\r\n");
    devudotest::WriteFile(Common("locprn.ini"), "[Keuken]\r\nSplitsVHN=1\r\n");
    devudotest::WriteFile(Data("Gangen.ini"), "[Gangen]\r\nAantal=5\r\n");
    const long rec = Kaart(1, {{"Locatie", "Keuken"}});
    ArtikelSource a;
    a.Read(ArtikelId(1, rec));
    EXPECT_EQ(a.GetGang(), 3) << "five courses without a default: course 3";
}

TEST_F(ArtikelSourceTest, StockFieldsAndBookings) {
    ztlib::MachineSettings("Admin").WriteInteger("VoorraadLocatieNr", 1);
    Layout(kVolledig);
    const long rec = Kaart(5, {{"In voorraad", "10"},
                               {"In order", "2,5"},
                               {"Vrije voorraad", "99"},
                               {"In bestelling", "4"},
                               {"Min voorraad", "1"},
                               {"Max voorraad", "20"},
                               {"vrd.locatie 1", "6"}});
    const long dienst = Kaart(6, {{"In voorraad", "Dienst"}});
    {
        ArtikelSource a;
        a.Read(ArtikelId(5, rec));
        EXPECT_TRUE(a.HeeftVoorraad());
        EXPECT_FALSE(a.GetIsDienst());
        EXPECT_EQ(a.GetVrijeVoorraad(), 7.5)
            << "stock minus customer orders, whatever the free-stock field holds";
        EXPECT_EQ(a.GetBestelVoorraad(), 11.5);
        EXPECT_EQ(a.GetMinVoorraad(), 1.0);
        EXPECT_EQ(a.GetMaxVoorraad(), 20.0);
        a.BijwerkenVoorraad(-1.5);
    }
    {
        ArtikelSource a;
        a.Read(ArtikelId(5, rec));
        EXPECT_EQ(a.GetOpVoorraad(), 8.5);
        EXPECT_EQ(ztlib::StrToDbl(a.GetField("vrije voorraad", ztlib::TBestSource::zmGelijk)), 97.5);
        EXPECT_EQ(ztlib::StrToDbl(a.GetField("vrd.locatie 1", ztlib::TBestSource::zmGelijk)), 4.5);
        // The other updaters change only the buffer.
        a.UpdateOrder(1);
        a.UpdateBestelling(2);
        EXPECT_EQ(a.GetInOrder(), 3.5);
        EXPECT_EQ(a.GetInBestel(), 6.0);
        a.UpdateLevering(2);
        EXPECT_EQ(a.GetOpVoorraad(), 10.5);
        EXPECT_EQ(a.GetInBestel(), 4.0);
        a.SetVoorraad(12);
        EXPECT_EQ(ztlib::StrToDbl(a.GetField("vrije voorraad", ztlib::TBestSource::zmGelijk)), 8.5);
        a.SetInorder(2);
        EXPECT_EQ(ztlib::StrToDbl(a.GetField("vrije voorraad", ztlib::TBestSource::zmGelijk)), 10.0);
        a.SetInbestel(0);
        EXPECT_EQ(a.GetInBestel(), 0.0);
    }
    {
        ArtikelSource a;
        a.Read(ArtikelId(5, rec));
        EXPECT_EQ(a.GetOpVoorraad(), 8.5) << "nothing was written";
        a.Read(ArtikelId(6, dienst));
        EXPECT_TRUE(a.GetIsDienst());
        const std::string voor = devudotest::ReadFile(Data("voor"));
        a.BijwerkenVoorraad(-1);
        EXPECT_EQ(devudotest::ReadFile(Data("voor")), voor) << "a service keeps no stock";
    }
}

TEST_F(ArtikelSourceTest, BarcodeLookup) {
    Layout({{"Artikel", 20}, {"EAN", 13}}, 2);
    const long koffie = Kaart(1, {{"Artikel", "Koffie"}, {"EAN", "ABC123"}});
    const long thee = Kaart(2, {{"Artikel", "Thee"}, {"EAN", "9900"}});
    ztlib::ExBarcode extra;
    extra.nr = 2;
    extra.pnt = thee;
    extra.barcode = "ABC";
    extra.aantal = 6;
    extra.brutoprijs = 12.5;
    ASSERT_TRUE(ztlib::ExBarcodeAccess().ExtraBarcodesOpslaan(2, thee, {extra}, false));

    ArtikelSource a;
    double aantal = -1, prijs = -1;
    EXPECT_EQ(a.ZoekBarcode("abc123", aantal, prijs), koffie) << "letter case does not matter";
    EXPECT_EQ(aantal, 0.0);
    EXPECT_EQ(prijs, 0.0);
    EXPECT_EQ(a.GetOmschrijving(), "Koffie");

    EXPECT_EQ(a.ZoekBarcode("ABC", aantal, prijs), thee)
        << "the beginning of a card's barcode is not that card: the extra barcodes are asked";
    EXPECT_EQ(aantal, 6.0);
    EXPECT_EQ(prijs, 12.5);
    EXPECT_EQ(a.GetOmschrijving(), "Thee");

    EXPECT_EQ(a.ZoekBarcode("777", aantal, prijs), 0);
    EXPECT_EQ(aantal, 0.0);
    EXPECT_EQ(prijs, 0.0);
}

TEST(ArtikelIdTest, EqualityAndOrder) {
    const ArtikelId leeg;
    EXPECT_EQ(leeg.getArtNr(), 0);
    EXPECT_EQ(leeg.getArtNrPnt(), 0);
    EXPECT_TRUE(ArtikelId(5, 7) == ArtikelId(5, 7));
    EXPECT_TRUE(ArtikelId(5, 7) != ArtikelId(5, 8));
    EXPECT_FALSE(ArtikelId(5, 7) < ArtikelId(5, 2)) << "order by article number alone";
    EXPECT_TRUE(ArtikelId(4, 9) < ArtikelId(5, 2));
    EXPECT_TRUE(ArtikelId(6, 1) > ArtikelId(5, 2));
}

}  // namespace

namespace {

class ArtikelSourceRandTest : public ArtikelSourceTest {};

TEST_F(ArtikelSourceRandTest, UnitWithoutQuantityAndPluGroupWithoutQuantityField) {
    Layout({{"Artikel", 20}, {"Eenheid", 8}, {"Prijs per", 6}, {"PLU-groep", 6}, {"Kleur", 8}, {"Maat", 8}});
    const long rec = Kaart(1, {{"Eenheid", "kg"}, {"Prijs per", "0"}, {"PLU-groep", "12"}, {"Maat", "L"}});
    ArtikelSource a;
    a.Read(ArtikelId(1, rec));
    AnsiString eenheid = "x";
    long per = 9;
    a.GetEenheid(eenheid, per);
    EXPECT_EQ(eenheid, "");
    EXPECT_EQ(per, 0);
    EXPECT_TRUE(a.GetPluGroepen().empty()) << "a \"plu-groep\" field without \"plu-aantal\" makes no pairs";
    EXPECT_EQ(a.GetKleurMaatString(), "M: L");
    EXPECT_TRUE(a.IsKMB());
}

}  // namespace
