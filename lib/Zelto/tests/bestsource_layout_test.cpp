// The layout file and the extra layout file of a card file, the field orders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Zelto/EZelto.h"
#include "bestsource_test_helper.h"
#include "forms/TestDriver.h"
#include "rtl/Classes.h"

using ztlib::TBestSource;

namespace {

class BestLayoutTest : public zcardtest::CardTest {};

// Bare labels fill slots 1, 2, 3 in turn; "[42]" does not move that counter,
// so "Plaats" after it still goes to slot 3.
const std::string kKlanten = zcardtest::Crlf({
    "$ klantenkaart",
    "Naam:",
    "30/03/01/12",
    "Adres.",
    "30/04/01/12",
    "[42]Klantnummer",
    "08/19/01/11",
    "Plaats ",
    "20/05/01/12",
    "&opmerking",
    "[0]Memocode",
    "11/02/01/12*0104+0302",
});

TEST_F(BestLayoutTest, AFileWithoutLabelsKeepsMemoCodeAndNumberDefaults) {
    Layout("leeg", "");
    TBestSource bron("leeg");
    TBestSource::t_Layout layout = bron.GetLayout();
    EXPECT_EQ(layout.m_RecordLengte, 17);
    EXPECT_EQ(layout[0].Label, "Memocode");
    EXPECT_EQ(layout[0].LenGeg, 11);
    EXPECT_EQ(layout[0].Regel, 18);
    EXPECT_EQ(layout[0].PosLbl, 1);
    EXPECT_EQ(layout[0].PosGeg, 11);
    EXPECT_EQ(layout[42].Label, "Nummer");
    EXPECT_EQ(layout[42].LenGeg, 6);
    EXPECT_EQ(layout[42].Regel, 19);
    for (int i = 1; i < 48; ++i)
        if (i != 42) {
            EXPECT_EQ(layout[i].LenGeg, 0) << i;
        }
}

TEST_F(BestLayoutTest, ReadsLabelsSlotsNumbersAndOptions) {
    Layout("klant", kKlanten);
    TBestSource bron("klant");
    TBestSource::t_Layout layout = bron.GetLayout();
    EXPECT_EQ(layout[1].Label, "Naam");
    EXPECT_EQ(layout[2].Label, "Adres");
    EXPECT_EQ(layout[3].Label, "Plaats");
    EXPECT_EQ(layout[3].LenGeg, 20);
    EXPECT_EQ(layout[3].Regel, 5);
    EXPECT_EQ(layout[42].Label, "Klantnummer");
    EXPECT_EQ(layout[42].LenGeg, 8);
    EXPECT_EQ(layout[0].Opmaak, "*0104+0302");
    EXPECT_EQ(layout[0].Regel, 2);
    EXPECT_EQ(layout[0].PosGeg, 12);
    EXPECT_EQ(layout.m_RecordLengte, 11 + 30 + 30 + 20 + 8);

    TStringList lijst;
    EXPECT_EQ(bron.GetLayout(&lijst, TBestSource::mlLabel), 5);
    EXPECT_EQ(lijst.GetTextStr(), "Memocode\r\nNaam\r\nAdres\r\nPlaats\r\nKlantnummer\r\n");
    bron.GetLayout(&lijst, TBestSource::mlVeldNr);
    EXPECT_EQ(lijst.GetCommaText(), "0,1,2,3,42");
    bron.GetLayout(&lijst, TBestSource::mlLengte);
    EXPECT_EQ(lijst.GetCommaText(), "11,30,30,20,8");
    bron.GetLayout(&lijst, TBestSource::mlPosGeg);
    EXPECT_EQ(lijst.GetCommaText(), "12,12,12,12,11");
    bron.GetLayout(&lijst, static_cast<TBestSource::t_ModeLayout>(9));  // any other mode: the row
    EXPECT_EQ(lijst.GetCommaText(), "2,3,4,5,19");
    EXPECT_EQ(bron.GetVeldLabel(3), "Plaats");
    EXPECT_EQ(bron.GetVeldLengte(42), 8);
}

TEST_F(BestLayoutTest, WriterPutsMemoCodeByScreenPositionAndRoundTrips) {
    Layout("klant", kKlanten);
    TBestSource bron("klant");
    bron.GetLayout().Opslaan("kopie");
    // Slot 0 lies in row 2, above every other field: it comes first.
    EXPECT_EQ(zadmintest::ReadFile(Data("kopie.dbs")), zcardtest::Crlf({
                                                           "[0]Memocode:",
                                                           "11/02/01/12*0104+0302",
                                                           "Naam:",
                                                           "30/03/01/12",
                                                           "Adres:",
                                                           "30/04/01/12",
                                                           "Plaats:",
                                                           "20/05/01/12",
                                                           "[42]Klantnummer:",
                                                           "08/19/01/11",
                                                       }));
    TBestSource kopie("kopie");
    TBestSource::t_Layout a = bron.GetLayout(), b = kopie.GetLayout();
    EXPECT_EQ(a.m_RecordLengte, b.m_RecordLengte);
    for (int i = 0; i < 48; ++i) {
        EXPECT_EQ(a[i].Label, b[i].Label) << i;
        EXPECT_EQ(a[i].LenGeg, b[i].LenGeg) << i;
        EXPECT_EQ(a[i].Regel, b[i].Regel) << i;
        EXPECT_EQ(a[i].PosLbl, b[i].PosLbl) << i;
        EXPECT_EQ(a[i].PosGeg, b[i].PosGeg) << i;
        EXPECT_EQ(a[i].Opmaak, b[i].Opmaak) << i;
    }
}

TEST_F(BestLayoutTest, MemoCodeGoesBeforeTheFirstFieldBelowOrRightOfIt) {
    Layout("kaart", "");
    TBestSource bron("kaart");
    TBestSource::t_Layout layout = bron.GetLayout();
    layout[0] = TBestSource::t_Layout::t_Veld("Memo", 11, 3, 1, 20, "");
    layout[1] = TBestSource::t_Layout::t_Veld("Links", 5, 3, 1, 12, "");
    layout[2] = TBestSource::t_Layout::t_Veld("Rechts", 5, 3, 30, 40, "");
    layout[43] = TBestSource::t_Layout::t_Veld("Zoek", 5, 20, 1, 11, "");
    layout.Opslaan("kaart");
    EXPECT_EQ(zadmintest::ReadFile(Data("kaart.dbs")),
              zcardtest::Crlf({"Links:", "05/03/01/12", "[0]Memo:", "11/03/01/20", "Rechts:", "05/03/30/40",
                               "[42]Nummer:", "06/19/01/11", "[43]Zoek:", "05/20/01/11"}));

    // Nothing below or to the right of it: slot 0 comes last.
    layout[0].Regel = 21;
    layout.Opslaan("kaart");
    EXPECT_EQ(zadmintest::ReadFile(Data("kaart.dbs")),
              zcardtest::Crlf({"Links:", "05/03/01/12", "Rechts:", "05/03/30/40", "[42]Nummer:",
                               "06/19/01/11", "[43]Zoek:", "05/20/01/11", "[0]Memo:", "11/21/01/20"}));
}

TEST_F(BestLayoutTest, LabelsLoseTrailingBlanksDotsAndColons) {
    Layout("kaart", zcardtest::Crlf({"Naam:", "10/03/01/12", "Naam. ", "10/04/01/12"}));
    TBestSource bron("kaart");
    EXPECT_EQ(bron.GetVeldLabel(1), "Naam");
    EXPECT_EQ(bron.GetVeldLabel(2), "Naam");
    TStringList lijst;
    bron.GetLayout().VoegVeldToe(&lijst, 2);
    EXPECT_EQ(lijst.GetTextStr(), "Naam:\r\n10/04/01/12\r\n");
}

TEST_F(BestLayoutTest, LinesEndedByLfOnlyReadTheSame) {
    Layout("kaart", "Naam:\n10/03/01/12\n[42]Nr\n05/19/01/11");
    TBestSource bron("kaart");
    EXPECT_EQ(bron.GetVeldLengte(1), 10);
    EXPECT_EQ(bron.GetVeldLengte(42), 5);
}

// Slots 0..5, 42 and 43 defined.
const std::string kOrden =
    zcardtest::Crlf({"Een", "01/01/01/01", "Twee", "02/01/01/01", "Drie", "03/01/01/01", "Vier",
                     "04/01/01/01", "Vijf", "05/01/01/01", "[43]Zoek", "06/01/01/01"});

TEST_F(BestLayoutTest, SynchronousAndAsynchronousPositions) {
    Layout("orde", kOrden);
    TBestSource bron("orde");
    TBestSource::t_Layout layout = bron.GetLayout();
    EXPECT_EQ(layout.VeldNrSyncToAsync(42), 6);
    EXPECT_EQ(layout.VeldNrSyncToAsync(43), 7);
    EXPECT_EQ(layout.VeldNrSyncToAsync(3), 3);
    EXPECT_EQ(layout.VeldNrASyncToSync(6), 42);
    EXPECT_EQ(layout.VeldNrASyncToSync(7), 43);
    EXPECT_EQ(layout.VeldNrASyncToSync(8), 48);
    EXPECT_EQ(bron.BepaalNrVeld(false), 6);
    EXPECT_EQ(bron.BepaalNrVeld(true), 42);
}

TEST_F(BestLayoutTest, PackAndUnpackBetweenTheTwoOrders) {
    Layout("orde", kOrden);
    TBestSource bron("orde");
    TStringList sync;
    for (int i = 0; i < 48; ++i) sync.Add("s" + AnsiString(i));

    TStringList async;
    bron.TStringsPack(&sync, false, &async);
    EXPECT_EQ(async.GetCommaText(), "s0,s1,s2,s3,s4,s5,s42,s43");
    TStringList alle;
    bron.TStringsPack(&sync, true, &alle);
    EXPECT_EQ(alle.Count, 48);

    TStringList terug;
    terug.Add("oud");
    bron.TStringsUnpack(&async, false, &terug);
    ASSERT_EQ(terug.Count, 48);
    for (int i = 0; i < 48; ++i) {
        const bool gedefinieerd = i <= 5 || i == 42 || i == 43;
        EXPECT_EQ(terug.Get(i), gedefinieerd ? "s" + AnsiString(i) : AnsiString()) << i;
    }
    bron.TStringsUnpack(&sync, true, &terug);
    EXPECT_EQ(terug.Get(47), "s47");

    // A list shorter than the defined slots raises the list's index error.
    async.Delete(7);
    EXPECT_THROW(bron.TStringsUnpack(&async, false, &terug), EStringListError);
}

TEST_F(BestLayoutTest, IndexFieldsListCardNumberMemoAndExtraSlots) {
    Layout("orde", kOrden);
    TBestSource bron("orde");
    std::vector<TBestSource::stIndexVelden> velden;
    ASSERT_EQ(bron.GetIndexVelden(velden, true), 3);
    EXPECT_EQ(velden[0].VeldNr, 42);
    EXPECT_EQ(velden[0].Naam, "Nummer");
    EXPECT_EQ(velden[0].Lengte, 6);
    EXPECT_EQ(velden[1].VeldNr, 0);
    EXPECT_EQ(velden[2].VeldNr, 43);
    EXPECT_EQ(velden[2].Lengte, 6);
    EXPECT_EQ(bron.GetIndexVelden(velden, false), 2);
    EXPECT_EQ(bron.GetIndexVeldNamen(false), std::vector<AnsiString>{"Zoek"});
    EXPECT_EQ(bron.GetIndexVeldNamen(true), (std::vector<AnsiString>{"Memocode", "Zoek"}));
}

TEST_F(BestLayoutTest, CardFileOfAnotherAdministrationReadsItsOwnFolder) {
    zadmintest::WriteFile(Basis("Admin007/voor.dbs"), zcardtest::Crlf({"Omschrijving", "25/03/01/12"}));
    Layout("voor", "");
    TBestSource bron(7, "voor");
    EXPECT_EQ(bron.GetBestNaam(), "..\\admin007\\voor");
    EXPECT_EQ(bron.GetVeldLengte(1), 25);

    // Reopening on a name with a folder part.
    zadmintest::WriteFile(Data("kas_dir/voor.dbs"), zcardtest::Crlf({"Kort", "04/03/01/12"}));
    bron.InitBestSource("kas_dir\\voor");
    EXPECT_EQ(bron.GetBestNaam(), "kas_dir\\voor");
    EXPECT_EQ(bron.GetVeldLengte(1), 4);
}

TEST_F(BestLayoutTest, ExtraIndexSettingNamesASlotByLabel) {
    Layout("best", zcardtest::Crlf({"Naam", "10/03/01/12", "Relatienummer", "06/04/01/12"}));
    zadmintest::WriteFile(Data("roruzove.ini"), "[BestSourceBEST]\r\nExtraIndex=relatie\r\n");
    TBestSource bron("best");
    EXPECT_EQ(ztlib::BestSourceTestAccess::ExtraIndexVeld(bron), 2);
    zadmintest::WriteFile(Data("roruzove.ini"), "[BestSourceBEST]\r\nExtraIndex=onbekend\r\n");
    bron.InitBestSource("best");
    EXPECT_EQ(ztlib::BestSourceTestAccess::ExtraIndexVeld(bron), -1);
}

TEST_F(BestLayoutTest, MissingLayoutFileIsRefusedWithItsPath) {
    try {
        TBestSource bron("geen");
        FAIL() << "opened without a layout";
    } catch (const ztlib::EMRFileOpen& e) {
        EXPECT_EQ(std::string(e.Message.c_str())
                      .rfind("Openen van bestand mislukt: C:\\zelto\\Admin001\\geen.dbs\n", 0),
                  0u)
            << e.Message;
    }
}

TEST_F(BestLayoutTest, MissingLayoutFileIsOfferedForRetryThenCancelled) {
    TestDriver drv;  // manual clock: the waits between attempts advance it
    drv.expectMessage("Openen van bestand mislukt", IDRETRY);
    drv.expectMessage("Openen van bestand mislukt", IDCANCEL);
    const uint64_t start = GetTickCount64();
    EXPECT_THROW(TBestSource("geen"), ztlib::EMRFileOpen);
    // Two rounds of 5 attempts with 4 waits of 100 ms each.
    EXPECT_EQ(GetTickCount64() - start, 800u);
    ASSERT_EQ(drv.messages().size(), 2u);
    EXPECT_EQ(drv.messages()[0].caption, "Bestand openen");
    EXPECT_EQ(drv.messages()[0].flags & MB_TYPEMASK, MB_RETRYCANCEL);
}

struct SlechteLayout {
    const char* reden;
    std::string dbs;
    bool metUitleg;  // our own bounds explain themselves; the format's own errors do not
};

TEST_F(BestLayoutTest, DamagedLayoutFilesAreRefused) {
    const SlechteLayout gevallen[] = {
        {"[ without digits", zcardtest::Crlf({"[]Naam", "10/03/01/12"}), false},
        {"[ without ]", zcardtest::Crlf({"[12Naam", "10/03/01/12"}), false},
        {"nothing after ]", zcardtest::Crlf({"[12]", "10/03/01/12"}), false},
        {"label line without data line", zcardtest::Crlf({"Naam", "10/03/01/12", "Plaats"}), false},
        {"data line too short", zcardtest::Crlf({"Naam", "10/03/01/1"}), false},
        {"letter in a digit position", zcardtest::Crlf({"Naam", "1a/03/01/12"}), false},
        {"digit in a separator position", zcardtest::Crlf({"Naam", "10003/01/12"}), false},
        {"slot number past 47", zcardtest::Crlf({"[48]Naam", "10/03/01/12"}), true},
        {"slot number of three digits", zcardtest::Crlf({"[123]Naam", "10/03/01/12"}), true},
        {"field longer than its 80-byte buffer", zcardtest::Crlf({"Naam", "80/03/01/12"}), true},
        {"card number wider than 32 bits", zcardtest::Crlf({"[42]Nummer", "10/19/01/11"}), true},
        {"line longer than 83 characters",
         zcardtest::Crlf({"Naam", ("10/03/01/12" + std::string(73, 'x')).c_str()}), true},
    };
    for (const SlechteLayout& geval : gevallen) {
        Layout("slecht", geval.dbs);
        try {
            TBestSource bron("slecht");
            ADD_FAILURE() << geval.reden << ": accepted";
        } catch (const ztlib::EMRFileCorrupt& e) {
            const std::string tekst = e.Message.c_str();
            if (geval.metUitleg)
                EXPECT_EQ(tekst.rfind("Corrupt bestand.\nC:\\zelto\\Admin001\\slecht.dbs, regel ", 0), 0u)
                    << geval.reden << ": " << tekst;
            else
                EXPECT_EQ(tekst.rfind("Corrupt bestand.\nTBestSource::ReadLayout ", 0), 0u)
                    << geval.reden << ": " << tekst;
        }
    }

    // 48 bare labels: the last one would land past slot 47.
    std::string teVeel;
    for (int i = 0; i < 48; ++i) teVeel += "V\r\n01/01/01/01\r\n";
    Layout("slecht", teVeel);
    EXPECT_THROW(TBestSource("slecht"), ztlib::EMRFileCorrupt);
}

TEST_F(BestLayoutTest, DamagedLayoutKeepsWhatWasReadBefore) {
    Layout("kaart", kKlanten);
    TBestSource bron("kaart");
    Layout("kaart", zcardtest::Crlf({"Omschrijving", "12/03/01/12", "Prijs", "xx/04/01/12"}));
    EXPECT_THROW(bron.ReadLayout(), ztlib::EMRFileCorrupt);
    EXPECT_EQ(bron.GetVeldLabel(1), "Omschrijving");
    EXPECT_EQ(bron.GetVeldLabel(2), "Prijs");
    EXPECT_EQ(bron.GetVeldLengte(2), 0);
    EXPECT_EQ(bron.GetLayout().m_RecordLengte, 11 + 12 + 6);
}

// ---- extra layout

const std::string kExtra = zcardtest::Crlf({
    "# extra velden van artikelen",
    "type=1",
    "Aantal velden=4",
    "recordlengte=0",
    "",
    "{velden}",
    "Kleur...",
    "10/0/0/5/20!",
    "veldtype = 5:rood/groen/blauw",
    "Prijs",
    "8/1/2/6/20?!",
    "VELDTYPE=3.2",
    "Actief",
    "1/0/0/7/20",
    "veldtype=4j",
    "Stuks",
    "3/0/0/8/20",
    "veldtype=1",
});

TEST_F(BestLayoutTest, ExtraLayoutReadsFieldsTypesAndFlags) {
    Layout("voor", "");
    zadmintest::WriteFile(Data("voor.dbg"), kExtra);
    TBestSource bron("voor");
    ASSERT_EQ(bron.GetEFieldCount(), 4);
    TBestSource::t_ELayoutField kleur = bron.GetEFieldLayout(0);
    EXPECT_EQ(kleur.Naam, "Kleur");
    EXPECT_EQ(kleur.Lengte, 10);
    EXPECT_EQ(kleur.Veldtype, 5);
    EXPECT_TRUE(kleur.Uitroep);
    EXPECT_FALSE(kleur.Verborgen);
    EXPECT_EQ(kleur.Keuzes, (std::vector<AnsiString>{"rood", "groen"}));  // "blauw" has no "/"
    TBestSource::t_ELayoutField prijs = bron.GetEFieldLayout(1);
    EXPECT_EQ(prijs.Getal2, 1);
    EXPECT_EQ(prijs.Getal3, 2);
    EXPECT_EQ(prijs.Regel, 6);
    EXPECT_EQ(prijs.Kolom, 20);
    EXPECT_TRUE(prijs.Uitroep);
    EXPECT_TRUE(prijs.Verborgen);
    EXPECT_EQ(prijs.Veldtype, 3);
    EXPECT_EQ(prijs.Decimalen, 2);
    EXPECT_TRUE(bron.GetEFieldLayout(2).StandaardJa);
    EXPECT_FALSE(bron.GetEFieldLayout(3).StandaardJa);
    EXPECT_THROW(bron.GetEFieldLayout(4), ztlib::EMLogic);
    EXPECT_THROW(bron.GetEFieldLayout(-1), ztlib::EMLogic);
}

TEST_F(BestLayoutTest, NoExtraLayoutFileMeansNoExtraFields) {
    Layout("best", "");
    TBestSource bron("best");
    EXPECT_EQ(bron.GetEFieldCount(), 0);
}

TEST_F(BestLayoutTest, ExtraFieldSearchHasBeginsWithAndEqualsSwapped) {
    Layout("voor", "");
    zadmintest::WriteFile(
        Data("voor.dbg"),
        zcardtest::Crlf({"aantal velden=3", "{velden}", "Kleurcode", "2/0/0/1/1", "veldtype=0", "Kleur",
                         "2/0/0/2/1", "veldtype=0", "Maat kleur", "2/0/0/3/1", "veldtype=0"}));
    TBestSource bron("voor");
    EXPECT_EQ(bron.VeldEZoek("kleur", TBestSource::zmBevat), 0);
    EXPECT_EQ(bron.VeldEZoek("maat", TBestSource::zmGelijk), 2);  // mode 1: begins with
    EXPECT_EQ(bron.VeldEZoek("kleur", TBestSource::zmGelijk), 0);
    EXPECT_EQ(bron.VeldEZoek("KLEUR", TBestSource::zmBegintMet), 1);  // mode 2: equals, any case
    EXPECT_EQ(bron.VeldEZoek("leur", TBestSource::zmGelijk), -1);
    EXPECT_EQ(bron.VeldEZoek("maat", TBestSource::zmBegintMet), -1);
    EXPECT_THROW(bron.VeldEZoek("", TBestSource::zmBevat), ztlib::EMLogic);
    EXPECT_THROW(bron.VeldEZoek("x", static_cast<TBestSource::t_ZoekMode>(3)), ztlib::EMLogic);
}

struct SlechteExtra {
    const char* reden;
    std::string dbg;
    std::string tekst;
};

TEST_F(BestLayoutTest, DamagedExtraLayoutsNameFileAndLine) {
    const std::string pad = "C:\\zelto\\Admin001\\voor.dbg";
    const SlechteExtra gevallen[] = {
        {"type without =", zcardtest::Crlf({"type 1"}), "Fout in: " + pad + " regelnummer 1"},
        {"count without =", zcardtest::Crlf({"# x", "aantal velden 1"}),
         "Fout in: " + pad + " regelnummer: 2"},
        {"unknown header line", zcardtest::Crlf({"kleur=1"}), "Fout in: " + pad + " regelnummer: 1"},
        {"four numbers", zcardtest::Crlf({"aantal velden=1", "{velden}", "A", "1/2/3/4", "veldtype=0"}),
         "Fout in: " + pad + " regelnummer: 4"},
        {"negative length", zcardtest::Crlf({"aantal velden=1", "{velden}", "A", "-1/0/0/1/1", "veldtype=0"}),
         "Fout in: " + pad + " regelnummer: 4"},
        {"no veldtype", zcardtest::Crlf({"aantal velden=1", "{velden}", "A", "1/0/0/1/1", "type=0"}),
         "Fout in: " + pad + " regelnummer: 5"},
        {"type 6", zcardtest::Crlf({"aantal velden=1", "{velden}", "A", "1/0/0/1/1", "veldtype=6"}),
         "Fout in: " + pad + " ongeldig veldtype regelnummer: 5"},
        {"count differs", zcardtest::Crlf({"aantal velden=2", "{velden}", "A", "1/0/0/1/1", "veldtype=0"}),
         "Fout in " + pad +
             " het aantal gedefinieerde velden\nin het bestand komt niet overeen met het aantal "
             "gedeclareerde "
             "velden."},
        {"incomplete field dropped",
         zcardtest::Crlf({"aantal velden=2", "{velden}", "A", "1/0/0/1/1", "veldtype=0", "B", "1/0/0/2/1"}),
         "Fout in " + pad +
             " het aantal gedefinieerde velden\nin het bestand komt niet overeen met het aantal "
             "gedeclareerde "
             "velden."},
        {"record length differs",
         zcardtest::Crlf({"aantal velden=1", "recordlengte=5", "{velden}", "A", "4/0/0/1/1", "veldtype=0"}),
         "Fout in " + pad +
             " totaal lengte van alle velden\nstemt niet overeen met de opgegeven recordlengte."},
    };
    Layout("voor", "");
    for (const SlechteExtra& geval : gevallen) {
        zadmintest::WriteFile(Data("voor.dbg"), geval.dbg);
        try {
            TBestSource bron("voor");
            ADD_FAILURE() << geval.reden << ": accepted";
        } catch (const ztlib::EMRuntime& e) {
            EXPECT_EQ(std::string(e.Message.c_str()), geval.tekst + "\nTBestSource::ReadExtraLayout()")
                << geval.reden;
        }
    }
}

}  // namespace
