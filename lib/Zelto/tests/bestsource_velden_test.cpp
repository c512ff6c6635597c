// Fields of a card by label and role, numeric texts, memo codes, invoice
// texts and display names.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Zelto/EZelto.h"
#include "bestsource_test_helper.h"
#include "forms/TestDriver.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"

using ztlib::TBestSource;

namespace {

class BestVeldTest : public zcardtest::CardTest {
protected:
    // Labels for slots 1, 2, ... in turn, each 20 long.
    TBestSource& Kaart(std::initializer_list<const char*> labels, const char* extra = "") {
        std::string dbs;
        int regel = 1;
        for (const char* label : labels) dbs += std::string(label) + "\r\n20/" + Twee(regel++) + "/01/20\r\n";
        Layout("kaart", dbs + extra);
        bron_ = std::make_unique<TBestSource>("kaart");
        return *bron_;
    }
    static std::string Twee(int n) { return std::string(1, char('0' + n / 10)) + char('0' + n % 10); }

    std::unique_ptr<TBestSource> bron_;
};

TEST_F(BestVeldTest, NormalSearchStopsAtTheFirstUndefinedSlot) {
    // Slot 5 has no layout line; slot 6 does.
    TBestSource& bron = Kaart({"Naam", "Adres", "Postcode", "Woonoord"}, "[6]Plaats\r\n20/06/01/20\r\n");
    EXPECT_EQ(bron.VeldZoek("plaats", TBestSource::zmBevat), 0);
    EXPECT_EQ(bron.VeldZoek("woon", TBestSource::zmBevat), 4);
    EXPECT_EQ(bron.VeldZoekU("plaats", "pla"), 6);
}

struct Zoek {
    const char* reden;
    const char* label;
    const char* tekst;
    TBestSource::t_ZoekMode mode;
    bool past;
};

TEST_F(BestVeldTest, LabelMatchingRules) {
    const Zoek gevallen[] = {
        {"equal after trailing colon", "Land:", "land", TBestSource::zmGelijk, true},
        {"equal after trailing blanks and dots, any case", "LAND . ", "land", TBestSource::zmGelijk, true},
        {"equal is not contains", "Afl-land", "land", TBestSource::zmGelijk, false},
        {"contains", "Afl-land", "land", TBestSource::zmBevat, true},
        {"? matches any one character", "Postcode", "post?ode", TBestSource::zmBevat, true},
        {"lower-case pattern matches upper case", "POSTKODE", "post?ode", TBestSource::zmBevat, true},
        {"upper-case pattern matches only itself", "naam", "Naam", TBestSource::zmBevat, false},
        {"begins with", "Telefoon", "telef", TBestSource::zmBegintMet, true},
        {"begins with, not inside", "Mobiele telefoon", "telef", TBestSource::zmBegintMet, false},
        {"pattern longer than the label", "Fax", "faxnummer", TBestSource::zmBevat, false},
    };
    for (const Zoek& geval : gevallen) {
        TBestSource& bron = Kaart({geval.label});
        EXPECT_EQ(bron.VeldZoek(geval.tekst, geval.mode), geval.past ? 1 : 0) << geval.reden;
    }
}

TEST_F(BestVeldTest, SpecialSearchLooksAtMemoCodeAndExtraIndexSlots) {
    TBestSource& bron = Kaart({"Naam"}, "[44]Zoeknaam\r\n10/20/01/20\r\n");
    EXPECT_EQ(bron.VeldZoek("memo", TBestSource::zmBevat, true), 0);
    EXPECT_EQ(bron.VeldZoek("zoek", TBestSource::zmBevat, true), 44);
    EXPECT_EQ(bron.VeldZoek("naam", TBestSource::zmGelijk, true), -1);
    EXPECT_EQ(bron.VeldZoekU("zoek", "naam", true), 44);
    EXPECT_EQ(bron.VeldZoekU("zoek", "adres", true), -1);
}

TEST_F(BestVeldTest, SearchPreconditions) {
    TBestSource& bron = Kaart({"Naam"});
    const struct {
        std::function<void()> zoek;
        const char* voorwaarde;
    } gevallen[] = {
        {[&] { bron.VeldZoek("", TBestSource::zmBevat); }, "!veldnaam.IsEmpty()"},
        {[&] { bron.VeldZoek("x", static_cast<TBestSource::t_ZoekMode>(3)); }, "mode >= 0 && mode <= 2"},
        {[&] { bron.VeldZoekU("", "x"); }, "!veldnaam1.IsEmpty()"},
        {[&] { bron.VeldZoekU("x", ""); }, "!veldnaam2.IsEmpty()"},
        {[&] { bron.GetFieldDOS(48); }, "(veldnr >= 0) && (veldnr <= 47)"},
        {[&] { bron.UpdateRecord(); }, "m_CurrentRecord > 0"},
        {[&] { bron.GetFactuurTekst(nullptr); }, "lst != 0"},
    };
    for (const auto& geval : gevallen) {
        try {
            geval.zoek();
            ADD_FAILURE() << geval.voorwaarde;
        } catch (const ztlib::EMLogic& e) {
            EXPECT_EQ(std::string(e.Message.c_str())
                          .rfind(std::string("Voorwaarde niet voldaan: ") + geval.voorwaarde, 0),
                      0u)
                << e.Message;
        }
    }
}

TEST_F(BestVeldTest, RelationRolesResolveByLabel) {
    TBestSource& bron =
        Kaart({"Naam", "Straat", "Postcode", "Plaats", "Land", "Contactpersoon", "Telefoon", "Fax", "E-mail",
               "Afl-adres", "Afl-postcode", "Afl-plaats", "Afl-land", "Bet.termijn", "Bank", "IBAN"});
    const struct {
        TBestSource::t_Field rol;
        int veld;
    } rollen[] = {
        {TBestSource::veldNaam, 1},         {TBestSource::veldAdres, 10},  // "adres" is in "Afl-adres"
        {TBestSource::veldPostcode, 3},     {TBestSource::veldPlaats, 4},
        {TBestSource::veldLand, 5},         {TBestSource::veldContactpersoon, 6},
        {TBestSource::veldTelefoon, 7},     {TBestSource::veldFax, 8},
        {TBestSource::veldEmail, 9},        {TBestSource::veldAflAdres, 10},
        {TBestSource::veldAflPostcode, 11}, {TBestSource::veldAflPlaats, 12},
        {TBestSource::veldAflLand, 13},     {TBestSource::veldNaamOmgekeerd, 1},
        {TBestSource::veldBetTerm, 14},     {TBestSource::veldNummer, 42},
        {TBestSource::veldBank, 15},        {TBestSource::veldIban, 16},
        {TBestSource::veldBarcode, 0},
    };
    for (const auto& r : rollen) EXPECT_EQ(bron.GetFieldNr(r.rol), r.veld) << int(r.rol);
    {
        TestDriver drv;
        drv.expectMessage("Onbekend veld-id (108) in GetFieldNr().", IDOK);
        drv.expectMessage("Onbekend veld-id (108) in GetFieldNr().", IDOK);
        EXPECT_EQ(bron.GetFieldNr(static_cast<TBestSource::t_Field>(108)), 0);
        EXPECT_EQ(bron.GetField(static_cast<TBestSource::t_Field>(108)), "");
        EXPECT_EQ(drv.messages().size(), 2u);
    }

    // Without any "adres" label the street is the address.
    TBestSource& zonder = Kaart({"Naam", "Straat"});
    EXPECT_EQ(zonder.GetFieldNr(TBestSource::veldAdres), 2);
}

TEST_F(BestVeldTest, ArticleRolesResolveByLabel) {
    TBestSource& bron = Kaart({"Omschrijving", "Barcode", "Omzet.code", "Btw.code", "Verkoopprijs incl",
                               "Verkoopprijs", "Inkoopprijs", "Factuurtekst", "Bruto", "Groep", "Relatienr.",
                               "Op voorraad", "Vrije voorraad"});
    const struct {
        TBestSource::t_Field rol;
        int veld;
    } rollen[] = {
        {TBestSource::veldArtikel, 1},  // no "artikel" label: slot 1
        {TBestSource::veldBarcode, 2},
        {TBestSource::veldOmzetcode, 3},
        {TBestSource::veldBtwcode, 4},
        {TBestSource::veldVerkoopprijs, 6},  // equal, so not "Verkoopprijs incl"
        {TBestSource::veldVerkoopprijsIncl, 5},
        {TBestSource::veldInkoopprijs, 7},
        {TBestSource::veldFactuurtekst, 8},
        {TBestSource::veldArtikelNummer, 42},
        {TBestSource::veldBruto, 9},
        {TBestSource::veldGroep, 10},
        {TBestSource::veldRelatieNr, 11},  // "relat.nr" finds nothing; the label begins with "relatienr"
        {TBestSource::veldVoorraad, 12},
        {TBestSource::veldVrijeVoorraad, 13},
    };
    for (const auto& r : rollen) EXPECT_EQ(bron.GetFieldNr(r.rol), r.veld) << int(r.rol);
}

TEST_F(BestVeldTest, FieldsOfTheCurrentCardByRoleAndLabel) {
    TBestSource& bron = Kaart({"Naam", "Plaats"});
    const struct {
        const char* naam;
        const char* omgekeerd;
    } gevallen[] = {{"Jansen, Piet", "Piet Jansen"}, {"Jansen,", "Jansen"}, {"Jansen", "Jansen"}};
    for (const auto& geval : gevallen) {
        bron.SetFieldTekst(1, geval.naam);
        EXPECT_EQ(bron.GetField(TBestSource::veldNaam), geval.naam);
        EXPECT_EQ(bron.GetField(TBestSource::veldNaamOmgekeerd), geval.omgekeerd);
    }
    bron.SetFieldTekst(2, "Utrecht");
    EXPECT_EQ(bron.GetField("plaats", TBestSource::zmGelijk), "Utrecht");
    EXPECT_EQ(bron.GetField("telefoon", TBestSource::zmBevat), "");
    EXPECT_EQ(bron.GetField(TBestSource::veldTelefoon), "");
}

TEST_F(BestVeldTest, SetFieldWritesTheCardBack) {
    TBestSource& bron = Kaart({"Naam", "Plaats"});
    bron.Get(2);
    bron.SetFieldTekst(1, "Jansen");
    bron.SetField(2, "Ede");
    TBestSource lezer("kaart");
    lezer.Get(2);
    EXPECT_EQ(lezer.GetFieldDOS(1), "Jansen");
    EXPECT_EQ(lezer.GetFieldDOS(2), "Ede");
}

struct Getal {
    const char* reden;
    int lengte;
    const char* opmaak;
    double waarde;
    bool rechts;
    int decimalen;
    const char* tekst;
};

TEST_F(BestVeldTest, NumbersInTheirTextForm) {
    const Getal gevallen[] = {
        {"thousands point, decimal comma, left-aligned", 10, "", 1234.5, false, 2, "1.234,50  "},
        {"trailing decimal zeros dropped", 10, "", 1234.5, true, 2, "1.234,5   "},
        {"whole number drops its comma too", 10, "", 12.0, true, 2, "12        "},
        {"option d3 raises the decimals", 10, "d3", 1.5, false, 2, "1,500     "},
        {"the caller's larger decimals win", 10, "d1", 1.5, false, 2, "1,50      "},
        {"too long without separators still fits", 7, "", 1234.5, false, 2, "1234,50"},
        {"does not fit at all", 8, "", 1234567.5, false, 2, "########"},
        {"negative", 10, "", -3.25, false, 2, "-3,25     "},
    };
    for (const Getal& geval : gevallen) {
        std::string dbs = "Bedrag\r\n" + std::string(1, char('0' + geval.lengte / 10)) +
                          char('0' + geval.lengte % 10) + "/03/01/20" + geval.opmaak + "\r\n";
        Layout("getal", dbs);
        TBestSource bron("getal");
        bron.SetFieldDbl(1, geval.waarde, geval.rechts, geval.decimalen);
        EXPECT_EQ(bron.GetFieldDOS(1), geval.tekst) << geval.reden;
    }
}

TEST_F(BestVeldTest, UpdateFieldDblAddsRoundedToTheDecimals) {
    Layout("getal", "Voorraad\r\n10/03/01/20d3\r\nPrijs\r\n10/04/01/20\r\n");
    TBestSource bron("getal");
    bron.SetFieldTekst(1, "1.000,250");
    bron.UpdateFieldDbl(1, 0.0005, false, 0);  // 1000.2505 to 3 decimals, half away from zero
    EXPECT_EQ(bron.GetFieldDOS(1), "1.000,251 ");
    bron.SetFieldTekst(2, "geen getal");
    bron.UpdateFieldDbl(2, 2.5, true, 2);
    EXPECT_EQ(bron.GetFieldDOS(2), "2,5       ");
    bron.UpdateFieldDbl(0, 1.0, false, 0);  // slot 0 is left alone
    EXPECT_EQ(bron.GetFieldDOS(0), "");
    EXPECT_EQ(bron.GetDecimalenVeld(1), 3);
    EXPECT_EQ(bron.GetDecimalenVeld(2), 0);
}

TEST_F(BestVeldTest, MemoCodesFromTheDefaultAndAComposedRecipe) {
    TBestSource& bron = Kaart({"Naam", "Voorletter", "Plaats"}, "[43]Zoek\r\n06/20/01/20*0303+0102\r\n");
    TStringList velden;
    for (int i = 0; i < 48; ++i) velden.Add("");
    velden.Put(1, "Jansen");
    velden.Put(2, "P");
    velden.Put(3, "Amsterdam");
    EXPECT_EQ(bron.GenereerMemoCode(&velden), 0);
    EXPECT_EQ(velden.Get(0), "jansp amste");  // (1,4) (2,2) (3,5), 11 long
    EXPECT_EQ(velden.Get(43), "amsja");       // "Ams" + "Ja", cut to 6 and trimmed

    // Without a list the current card gets them.
    bron.SetFieldTekst(1, "de Vries");
    bron.SetFieldTekst(3, "Ede");
    bron.GenereerMemoCode();
    EXPECT_EQ(bron.GetFieldDOS(0), "de v  ede");
    EXPECT_EQ(bron.GetFieldDOS(43), "edede");
}

TEST_F(BestVeldTest, ARecipeNamingSlotsOutsideTheCardTakesNothingFromThem) {
    TBestSource& bron = Kaart({"Naam"}, "[43]Zoek\r\n06/20/01/20*9903+01-2+0103\r\n");
    bron.SetFieldTekst(1, "Jansen");
    bron.GenereerMemoCode();
    EXPECT_EQ(bron.GetFieldDOS(43), "jan");
}

TEST_F(BestVeldTest, InvoiceTextLinesDropEmptyContinuations) {
    TBestSource& bron =
        Kaart({"Omschrijving", "Factuurtekst", "Verv.fact.1", "Verv.fact.2", "Prijs", "Verv.fact.3"});
    bron.SetFieldTekst(2, "Regel een");
    bron.SetFieldTekst(3, "");
    bron.SetFieldTekst(4, "Regel drie  ");
    bron.SetFieldTekst(6, "niet na Prijs");
    TStringList regels;
    regels.Add("oud");
    EXPECT_EQ(bron.GetFactuurTekst(&regels), 2);
    EXPECT_EQ(regels.GetTextStr(), "Regel een\r\nRegel drie\r\n");

    // The first line stays, even when empty.
    bron.SetFieldTekst(2, "");
    bron.SetFieldTekst(4, "");
    EXPECT_EQ(bron.GetFactuurTekst(&regels), 1);
    EXPECT_EQ(regels.Get(0), "");
}

TEST_F(BestVeldTest, DisplayNamesOfCardFiles) {
    EXPECT_EQ(TBestSource::GetBestOmschrijving("VOOR", true), "Artikel");
    EXPECT_EQ(TBestSource::GetBestOmschrijvingMv("voor", false), "artikelen");
    EXPECT_EQ(TBestSource::GetBestOmschrijving("suppcon", false), "supportcontract");
    EXPECT_EQ(TBestSource::GetBestOmschrijvingMv("Proj", true), "Projecten");
    EXPECT_EQ(TBestSource::GetBestOmschrijving("xyz", true), "Xyz");
    EXPECT_EQ(TBestSource::GetBestOmschrijving("XYZ", false), "xyz");
    int rijen = 0;
    while (TBestSource::s_BestToOms[rijen][0]) ++rijen;
    EXPECT_EQ(rijen, 6);

    Layout("medew", "");
    TBestSource bron("medew");
    EXPECT_EQ(bron.GetBestOmschrijving(true), "Medewerker");
    EXPECT_EQ(bron.GetBestOmschrijvingMv(false), "medewerkers");
    EXPECT_EQ(bron.GetRangeIniNaam(), "C:\\zelto\\Admin001\\medew_rng.ini");
}

TEST_F(BestVeldTest, TestRealPositiveFindsSlotEnds) {
    // Memo 11, then 20, 20: slot ends at 11, 31, 51 and the number at 57.
    TBestSource& bron = Kaart({"Naam", "Plaats"});
    const char record[64] = {};
    EXPECT_EQ(bron.TestRealPositive(record, 5, 10), record + 11);
    EXPECT_EQ(bron.TestRealPositive(record, 5, 6), nullptr);
    EXPECT_EQ(bron.TestRealPositive(record, 11, 30), record + 31);
    EXPECT_EQ(bron.TestRealPositive(record, 57, 3), record + 57);
    EXPECT_THROW(bron.GetDbId(), Exception);
}

}  // namespace
