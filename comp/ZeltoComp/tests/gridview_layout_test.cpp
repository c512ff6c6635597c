#include <gtest/gtest.h>

#include "gridview_test_helper.h"
#include "rtl/SysUtils.h"
#include "testsupport/Catch.h"

namespace {
const char* const kBasis =
    "[VOLGORDE KOLOMMEN]\r\n"
    "a=1\r\n"
    "b=0\r\n"
    "c=1\r\n"
    "d=\r\n"
    "e=ja\r\n"
    "[a]\r\ntitel=Artikel\r\ntype=cstring\r\n"
    "[b]\r\ntype=long\r\n"
    "[c]\r\ntitel=Prijs\r\ntype=Double\r\n"
    "[d]\r\ntype=long\r\n"
    "[e]\r\ntype=long\r\n";
}  // namespace

TEST(GridViewLayout, VisibleColumnsTakeGridColumnsInFileOrder) {
    for (bool multi : {false, true}) {
        GridViewFixture f;
        f.grid->ztMultiSelection = multi;
        f.Layout(kBasis);
        const int eerste = multi ? 1 : 0;
        EXPECT_EQ(f.grid->AantalKolommen(), 2);
        EXPECT_EQ(f.grid->ColCount(), 2 + eerste);
        EXPECT_EQ(f.grid->FixedCols(), eerste);
        EXPECT_EQ(f.grid->GetKolomNummer("a"), eerste);
        EXPECT_EQ(f.grid->GetKolomNummer("b"), -1) << "value 0: hidden";
        EXPECT_EQ(f.grid->GetKolomNummer("c"), eerste + 1);
        EXPECT_EQ(f.grid->GetKolomNummer("d"), -1) << "an empty value: hidden";
        EXPECT_EQ(f.grid->GetKolomNummer("e"), -1) << "not a number: hidden";
        EXPECT_EQ(f.grid->Cells(eerste, 0), "Artikel");
        EXPECT_EQ(f.grid->Cells(eerste + 1, 0), "Prijs");
        EXPECT_EQ(f.grid->GetKolomStruct("c")->Type, TGridView::tDouble) << "kind names ignore case";
        EXPECT_EQ(f.grid->GetKolomStruct("c")->Uitlijning, TGridView::uRechts);
        EXPECT_EQ(f.grid->GetKolomStruct("a")->Uitlijning, TGridView::uLinks);
        EXPECT_EQ(f.grid->GetKolomStruct("b")->Titel, "b") << "the section name is the default title";
        EXPECT_EQ(f.grid->GetKolomStruct("A"), nullptr)
            << "names are stored lower case and looked up exactly";
        EXPECT_EQ(f.grid->RowCount(), 2) << "a header and one empty data row";
        if (multi) {
            EXPECT_EQ(f.grid->ColWidths(0), 16);
        }
    }
}

TEST(GridViewLayout, KeysOfAColumnSection) {
    GridViewFixture f;
    f.Layout(
        "[VOLGORDE KOLOMMEN]\r\nnr=1\r\nnaam=1\r\nlijn=1\r\nbedrag=1\r\nhex=1\r\n"
        "[nr]\r\ntype=short\r\ngroep=0\r\nbreedte=10\r\nfontstyle=bold\r\nuitlijn=C\r\n"
        "[naam]\r\ntype=ansistring\r\ntitel=Naam#Tweede regel\r\nforecolor=255\r\n"
        "[lijn]\r\ntype=char\r\nbreedte=9999\r\ntitel=Lijn\r\n"
        "[bedrag]\r\ntype=double\r\ngroep=3\r\nlengte=8\r\ndeci=1\r\n1000punt=0\r\ndispnul=0\r\n"
        "[hex]\r\ntype=long\r\nbackcolor=$00FF00\r\nrowbackcolor=0x10\r\n");
    const auto* nr = f.grid->GetKolomStruct("nr");
    EXPECT_EQ(nr->Groep, 20) << "group 0 means the innermost level 20";
    EXPECT_EQ(nr->Lengte, 6);
    EXPECT_EQ(nr->Uitlijning, TGridView::uCentreren);
    EXPECT_TRUE(nr->FontStijl.Contains(fsBold));
    EXPECT_TRUE(nr->FontStijl.Contains(fsUnderline)) << "\"bold\" holds the letters b, o and d";
    EXPECT_TRUE(nr->FontStijl.Contains(fsStrikeOut));
    EXPECT_FALSE(nr->FontStijl.Contains(fsItalic));
    EXPECT_EQ(nr->Breedte, 70) << "10 units of 7 pixels";
    EXPECT_EQ(f.grid->ColWidths(0), 70) << "an 8-point font leaves the width as it is";

    const auto* naam = f.grid->GetKolomStruct("naam");
    EXPECT_EQ(naam->Voorgrond, 255);
    EXPECT_EQ(naam->Achtergrond, clWindow) << "the colour not given is the grid's own";
    EXPECT_EQ(f.grid->Cells(1, 0), "Naam\nTweede regel");
    EXPECT_EQ(f.grid->RowHeights(0), 2 * (f.grid->DefaultRowHeight() - 2));
    TCanvas measure;
    EXPECT_EQ(f.grid->ColWidths(1), measure.TextWidth("Tweede regel") + 6) << "widest header line plus 6";

    EXPECT_EQ(f.grid->ColWidths(2), 2) << "a line column";
    EXPECT_EQ(f.grid->Cells(2, 0), "");
    EXPECT_EQ(f.grid->GetKolomStruct("lijn")->Uitlijning, TGridView::uGeen);

    const auto* bedrag = f.grid->GetKolomStruct("bedrag");
    EXPECT_EQ(bedrag->Groep, 3);
    EXPECT_EQ(bedrag->Lengte, 8);
    EXPECT_EQ(bedrag->Deci, 1);
    EXPECT_FALSE(bedrag->DuizendPunt);
    EXPECT_FALSE(bedrag->DispNul);

    const auto* hex = f.grid->GetKolomStruct("hex");
    EXPECT_EQ(hex->Achtergrond, 0x00FF00) << "\"$\" hexadecimal";
    EXPECT_EQ(hex->RijAchtergrond, 0x10) << "\"0x\" hexadecimal";
    EXPECT_EQ(hex->Lengte, 12);
}

TEST(GridViewLayout, ErrorsAreShownWithTheFileAndRaised) {
    const struct {
        const char* sectie;
        const char* message;
    } cases[] = {
        {"type=long\r\nbreedte=-1\r\n", "[x]: breedte niet gedefinieerd of onjuist!"},
        {"titel=X\r\n", "[x]: type niet gedefinieerd of onjuist!"},
        {"type=long\r\ngroep=21\r\n", "[x]: groep is groter dan 20!"},
        {"type=float\r\n", "[x]: onjuist type!"},
        {"type=long\r\nsoort=bon\r\n", "[x]: onjuist soort!"},
        {"type=long\r\nuitlijn=x\r\n", "[x]: onjuiste uitlijning!"},
        {"type=cstring\r\nminlen=5\r\nmaxlen=3\r\n", "[x]: maxlen < minlen!"},
        {"type=long\r\nsubkolom1=s\r\n[s]\r\ntype=long\r\nbreedte=10\r\n",
         "[s]: breedte is nvt in subkolom!"},
        {"type=long\r\nsubkolom1=s\r\n[s]\r\ntype=long\r\nuitlijn=r\r\n",
         "[s]: uitlijning is nvt in subkolom!"},
    };
    for (const auto& c : cases) {
        GridViewFixture f;
        f.Write("fout.gvl", std::string("[VOLGORDE KOLOMMEN]\r\nx=1\r\n[x]\r\n") + c.sectie);
        f.driver.expectMessage(c.message, IDOK);
        auto e = zttest::Catch<Exception>([&] { f.grid->CheckIniFileName("fout.gvl"); });
        EXPECT_EQ(e.Message, "TGridView") << c.message;
        ASSERT_EQ(f.driver.messages().size(), 1u) << c.message;
        EXPECT_EQ(f.driver.messages()[0].caption, "Fout:");
        EXPECT_EQ(f.driver.messages()[0].text,
                  AnsiString("gvLijst: Fout in C:\\LAYOUTS\\FOUT.GVL\n") + c.message);
    }
    // Whole-file errors.
    const struct {
        const char* file;
        const char* message;
    } files[] = {
        {"[a]\r\ntype=long\r\n", "Sectie VOLGORDE KOLOMMEN niet aanwezig of leeg!"},
        {"[VOLGORDE KOLOMMEN]\r\na=0\r\n[a]\r\ntype=long\r\n", "Geen zichtbare kolommen gedefinieerd!"},
    };
    for (const auto& c : files) {
        GridViewFixture f;
        f.Write("fout.gvl", c.file);
        f.driver.expectMessage(c.message, IDOK);
        EXPECT_THROW(f.grid->CheckIniFileName("fout.gvl"), Exception);
        EXPECT_EQ(f.driver.pendingExpectations(), 0) << c.message;
    }
}

TEST(GridViewLayout, AThousandVisibleColumnsAreTheLimit) {
    std::string file = "[VOLGORDE KOLOMMEN]\r\n";
    std::string sections;
    for (int i = 0; i < 1000; ++i) {
        file += "k" + std::to_string(i) + "=1\r\n";
        sections += "[k" + std::to_string(i) + "]\r\ntype=long\r\n";
    }
    {
        GridViewFixture f;
        f.Layout(file + sections);
        EXPECT_EQ(f.grid->ColCount(), 1000);
    }
    GridViewFixture f;
    f.grid->ztMultiSelection = true;
    f.Write("groot.gvl", file + sections);
    f.driver.expectMessage("Meer dan 1000 zichtbare kolommen gedefinieerd!", IDOK);
    EXPECT_THROW(f.grid->CheckIniFileName("groot.gvl"), Exception);
}

TEST(GridViewLayout, ClonesSubColumnsAndCardLayouts) {
    GridViewFixture f;
    stGvBestLayout rel{"kol_rel", {{3, "Naam", 10, "l"}, {5, "Plaats", 0, "R"}, {7, "Land", -2, "m"}}};
    TGvBestLayouts layouts{&rel};
    f.Write("k.gvl",
            "[VOLGORDE KOLOMMEN]\r\nmnd=1\r\neen=1\r\ngeen=1\r\nKol_Rel=1\r\norder=1\r\n"
            "[mnd]\r\ntitel=Maand (Clone= 3 )\r\ntype=double\r\nsubkolom1=mndsub\r\n"
            "[mndsub]\r\ntype=double\r\ntitel=Vorig\r\n"
            "[een]\r\ntitel=Een (clone=1)\r\ntype=long\r\n"
            "[geen]\r\ntitel=Geen(clone=0)\r\ntype=long\r\n"
            "[kol_rel]\r\ntype=bestlayout\r\n"
            "[order]\r\ntype=long\r\ngroep=1\r\nsubkolom1=regel\r\nsubkolom2=leeg\r\nsubkolom4=nooit\r\n"
            "[regel]\r\ntype=cstring\r\ntitel=Regel\r\n"
            "[leeg]\r\ntype=cstring\r\ntitel=\r\n");
    f.grid->SetIniFileName("k.gvl", layouts);
    ASSERT_TRUE(f.grid->Geinitialiseerd());
    for (int i = 0; i < 3; ++i) {
        const AnsiString naam = "mnd_c" + IntToStr(i);
        ASSERT_NE(f.grid->GetKolomStruct(naam), nullptr) << naam.str();
        EXPECT_EQ(f.grid->GetKolomNummer(naam), i);
        EXPECT_EQ(f.grid->Cells(i, 0), naam + "\nVorig") << "each clone has its own sub-column";
    }
    EXPECT_EQ(f.grid->GetKolomStruct("mnd"), nullptr);
    EXPECT_EQ(f.grid->GetKolomNummer("een"), 3);
    EXPECT_EQ(f.grid->Cells(3, 0), "Een");
    EXPECT_EQ(f.grid->GetKolomStruct("geen"), nullptr) << "a count of 0 gives no column";
    // The card layout: the first field in the column itself, the others after it.
    EXPECT_EQ(f.grid->GetKolomNummer("kol_rel"), 4);
    EXPECT_EQ(f.grid->Cells(4, 0), "Naam");
    EXPECT_EQ(f.grid->GetKolomNummer("*kol_rel[1]"), 5);
    EXPECT_EQ(f.grid->GetKolomStruct("*kol_rel[1]")->Uitlijning, TGridView::uRechts);
    EXPECT_EQ(f.grid->GetKolomStruct("*kol_rel[2]")->Uitlijning, TGridView::uCentreren);
    EXPECT_EQ(f.grid->GetKolomStruct("*kol_rel[2]")->Breedte, 0);
    EXPECT_EQ(f.grid->GetKolomStruct("kol_rel")->Breedte, 70);
    // Sub-columns read up to the first missing key; empty trailing titles leave no line.
    EXPECT_EQ(f.grid->GetKolomNummer("order"), 7);
    EXPECT_EQ(f.grid->Cells(7, 0), "order\nRegel");
    EXPECT_EQ(f.grid->GetKolomStruct("regel")->GridKolom, 7);
    EXPECT_EQ(f.grid->GetKolomStruct("regel")->Groep, 1) << "a sub-column takes its main column's level";
    EXPECT_EQ(f.grid->GetKolomStruct("nooit"), nullptr);
    EXPECT_EQ(f.grid->AantalKolommen(), 8);

    // A card column whose layout is missing.
    GridViewFixture g;
    g.Write("k.gvl", "[VOLGORDE KOLOMMEN]\r\nanders=1\r\n[anders]\r\ntype=bestlayout\r\n");
    auto e = zttest::Catch<Exception>([&] { g.grid->SetIniFileName("k.gvl", layouts); });
    EXPECT_EQ(e.Message, "FillNewCol(): Kolom anders is niet gekoppeld aan een layout!");
}

TEST(GridViewLayout, ANewNameRereadsAndAMissingFileLeavesAnEmptyGrid) {
    GridViewFixture f;
    f.Layout(kBasis);
    EXPECT_EQ(f.grid->ztIniFileName(), "test.gvl");
    f.Write("twee.gvl", "[VOLGORDE KOLOMMEN]\r\nz=1\r\n[z]\r\ntype=long\r\n");
    f.grid->CheckIniFileName("twee.gvl");
    EXPECT_EQ(f.grid->ColCount(), 1);
    EXPECT_EQ(f.grid->GetKolomNummer("z"), 0);

    f.driver.expectMessage("Layoutfile \"c:\\layouts\\weg.gvl\" niet gevonden!", IDOK);
    f.grid->CheckIniFileName("weg.gvl");
    EXPECT_FALSE(f.grid->Geinitialiseerd());
    EXPECT_EQ(f.grid->GetKolomStruct("z"), nullptr);
    EXPECT_EQ(f.grid->ztIniFileName(), "twee.gvl") << "the old name stays";
    f.driver.expectMessage("Execute(): IniFileName nog niet gezet en/of gelezen!", IDOK);
    EXPECT_THROW(f.grid->Execute([](TGridView*) { return 0; }, true, false), Exception);

    // An empty path is the current folder.
    f.grid->ztIniPath = "";
    EXPECT_EQ(f.grid->FileNaamAbsoluut("a.gvl"), ".\\a.gvl");
    f.grid->ztIniPath = "c:\\x\\";
    EXPECT_EQ(f.grid->FileNaamAbsoluut("a.gvl"), "c:\\x\\a.gvl");
}

TEST(GridViewLayout, BeforeLoadedANameIsOnlyStored) {
    TestDriver driver;
    TForm form(nullptr);
    auto* grid = new TGridView(&form);
    grid->CheckIniFileName("nergens.gvl");
    EXPECT_EQ(grid->ztIniFileName(), "nergens.gvl");
    EXPECT_FALSE(grid->Geinitialiseerd());
    EXPECT_EQ(grid->ColCount(), 1);
    EXPECT_EQ(grid->FixedCols(), 0);
    EXPECT_EQ(grid->DefaultRowHeight(), 16) << "an 8-point \"A\" is 13 high: 13 x 16 / 13";
    EXPECT_FALSE(grid->Options().count(goRangeSelect));
    EXPECT_TRUE(grid->Options().count(goThumbTracking));
    EXPECT_TRUE(grid->ztStatusPanel());
    grid->CheckProgress(true);
    grid->CheckStatusPanel(false);
    EXPECT_FALSE(grid->ztProgressBar()) << "no status panel, no progress bar";
    grid->CheckProgress(true);
    EXPECT_TRUE(grid->ztStatusPanel());
}
