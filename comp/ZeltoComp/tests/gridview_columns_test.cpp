#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gridview_test_helper.h"
#include "rtl/SysUtils.h"
#include "testsupport/Catch.h"

namespace {
const char* const kLayout =
    "[VOLGORDE KOLOMMEN]\r\nnaam=1\r\nverborgen=0\r\naantal=1\r\nbedrag=1\r\nrel=1\r\n"
    "[naam]\r\ntype=cstring\r\ntitel=Naam\r\nsubkolom1=plaats\r\n"
    "[plaats]\r\ntype=cstring\r\ntitel=Plaats\r\n"
    "[verborgen]\r\ntype=long\r\n"
    "[aantal]\r\ntype=short\r\n"
    "[bedrag]\r\ntype=double\r\n"
    "[rel]\r\ntype=bestlayout\r\n";

struct Columns : GridViewFixture {
    stGvBestLayout rel{"rel", {{0, "Code", 6, "l"}, {2, "Woonplaats", 0, "l"}}};
    TGvBestLayouts layouts{&rel};
    Columns() {
        Write("k.gvl", kLayout);
        grid->SetIniFileName("k.gvl", layouts);
    }
    void FillRows(int n) {
        grid->Execute(
            [n](TGridView* g) {
                for (int i = 1; i <= n; ++i) {
                    g->FillNewCol("naam", ("  Naam " + std::to_string(i) + "  ").c_str());
                    int16_t a = static_cast<int16_t>(i);
                    g->FillNewCol("aantal", &a);
                    g->EndGroup(0, true);
                }
                return 0;
            },
            true, false);
    }
    std::string message(const std::function<void()>& f) { return zttest::Catch<Exception>(f).Message.str(); }
};
}  // namespace

TEST(GridViewColumns, LookupsByNameAndNumber) {
    Columns f;
    EXPECT_EQ(f.grid->GetKolomNummer("verborgen"), -1) << "hidden: -1, no error";
    EXPECT_EQ(f.grid->GetKolomNaam(1), "aantal");
    EXPECT_EQ(f.grid->GetKolomTitel(0), "Naam");
    EXPECT_EQ(f.grid->GetKolomNummer("*rel[1]"), 4);
    const struct {
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[&] { f.grid->GetKolomNummer("Naam"); }, "GetKolomNummer(): Ongeldige kolomnaam (Naam)"},
        {[&] { f.grid->GetKolomNaam(9); }, "GetKolomNaam(): Ongeldig kolomnr (9)"},
        {[&] { f.grid->GetKolomTitel(-1); }, "GetKolomTitel(): Ongeldig kolomnr (-1)"},
        {[&] { f.grid->SetKolomTitel("x", "X"); }, "SetKolomTitel(): Ongeldige kolomnaam: \"x\""},
        {[&] { f.grid->SetKolomDeci("x", 1); }, "SetKolomDeci(): Ongeldige kolomnaam: \"x\""},
        {[&] { f.grid->SetKolomType("x", 1); }, "SetKolomType(): Ongeldige kolomnaam: \"x\""},
        {[&] { f.grid->SetKolomNullenWeg("x", true); }, "SetKolomNullenWeg(): Ongeldige kolomnaam: \"x\""},
        {[&] { f.grid->SetKolomDuizendPunt("x", true); },
         "SetKolomDuizendPunt(): Ongeldige kolomnaam: \"x\""},
        {[&] { f.grid->SetKolomLengte("x", 3); }, "SetKolomLengte(): Ongeldige kolomnaam: \"x\""},
        {[&] { f.grid->IsKolomZichtbaar("x"); }, "IsKolomZichtbaar(): Kolom \"x\" niet aanwezig!"},
        {[&] { f.grid->IsKolomZichtbaar("plaats"); },
         "IsKolomZichtbaar(): Kolom \"plaats\" is een subkolom!"},
        {[&] { f.grid->KolomZichtbaar("x", true); }, "KolomZichtbaar(): Kolom \"x\" niet aanwezig!"},
        {[&] { f.grid->KolomZichtbaar("plaats", false); },
         "KolomZichtbaar(): Kolom \"plaats\" is een subkolom!"},
    };
    for (const auto& c : cases) EXPECT_EQ(f.message(c.call), c.message);
    f.grid->SetKolomType("naam", TGridView::tLong);
    EXPECT_EQ(f.grid->GetKolomStruct("naam")->Uitlijning, TGridView::uRechts);
}

TEST(GridViewColumns, VisibilityMovesColumnsAndTakesSubAndCardColumnsAlong) {
    Columns f;
    f.FillRows(2);
    int resets = 0;
    f.grid->OnResetGrid = [&](TObject*) { ++resets; };
    EXPECT_EQ(f.grid->KolomZichtbaar("naam", true), -1);
    EXPECT_EQ(resets, 0) << "no change, no reset";
    EXPECT_EQ(f.grid->KolomZichtbaar("naam", false), 0);
    EXPECT_EQ(resets, 1) << "rows are dropped when the columns change";
    EXPECT_FALSE(f.grid->IsKolomZichtbaar("naam"));
    EXPECT_EQ(f.grid->GetKolomStruct("plaats")->GridKolom, -1) << "its sub-column went with it";
    EXPECT_EQ(f.grid->GetKolomNummer("aantal"), 0);
    EXPECT_EQ(f.grid->AantalKolommen(), 4);
    EXPECT_EQ(f.grid->KolomZichtbaar("rel", false), 0);
    EXPECT_EQ(f.grid->GetKolomNummer("*rel[1]"), -1) << "card-field columns follow their card column";
    EXPECT_EQ(f.grid->AantalKolommen(), 2);
    EXPECT_EQ(f.grid->ColCount(), 2);
    EXPECT_EQ(f.grid->KolomZichtbaar("verborgen", true), 0);
    EXPECT_EQ(f.grid->GetKolomNummer("verborgen"), 0);
    EXPECT_EQ(f.grid->GetKolomNummer("aantal"), 1);
    EXPECT_EQ(f.grid->Cells(1, 0), "aantal");
}

TEST(GridViewColumns, TitlesWithLineBreaksAndAutomaticWidths) {
    Columns f;
    const int hoogte = f.grid->RowHeights(0);
    f.grid->SetKolomTitel("aantal", "Aantal#stuks");
    EXPECT_EQ(f.grid->Cells(1, 0), "Aantal\nstuks");
    EXPECT_EQ(f.grid->RowHeights(0), std::max(hoogte, 2 * (f.grid->DefaultRowHeight() - 2)));
    TCanvas measure;
    EXPECT_EQ(f.grid->ColWidths(1), measure.TextWidth("Aantal") + 6);
    EXPECT_EQ(f.grid->BepaalBreedtsteKopregel("a#bbbb\nccc", &measure), measure.TextWidth("bbbb"));
    f.grid->SetKolomTitels("verborgen", {"X"});
    f.FillRows(1);
    f.grid->SetCellValue("aantal", 1, static_cast<int16_t>(12345));
    f.grid->KolomBreedtesAanpassen();
    EXPECT_EQ(f.grid->ColWidths(1), measure.TextWidth("Aantal") + 6);
    f.grid->SetKolomTitel("aantal", "A");
    EXPECT_EQ(f.grid->ColWidths(1), measure.TextWidth("12345") + 6) << "the widest cell wins";
}

TEST(GridViewColumns, SearchingAColumn) {
    Columns f;
    f.FillRows(5);
    const struct {
        int start;
        const char* text;
        bool forward, caseSensitive, whole;
        int expected;
        const char* reason;
    } cases[] = {
        {0, "NAAM 3", true, false, false, 3, "case-insensitive, inside blanks"},
        {0, "NAAM 3", true, true, false, -1, "case-sensitive"},
        {0, "Naam", true, false, true, -1, "whole text"},
        {0, "Naam 2", true, true, true, 2, "whole text matches the trimmed cell"},
        {5, "Naam", true, false, false, -1, "from the last row forward: nothing, no wrap"},
        {5, "Naam", false, false, false, 4, "backward"},
        {3, "Naam 3", false, false, false, -1, "the start row itself is skipped"},
        {0, "", true, false, false, -1, "an empty text is never contained"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(f.grid->ZoekInKolom(c.start, 0, c.text, c.forward, c.caseSensitive, c.whole), c.expected)
            << c.reason;
    EXPECT_EQ(f.grid->ZoekInKolom(0, 7, "x", true, false, false), -1) << "a column outside the grid";
}

TEST(GridViewColumns, SelectionMarksAndFocus) {
    GridViewFixture f;
    f.grid->ztMultiSelection = true;
    f.Layout(kLayout);
    f.grid->Execute(
        [](TGridView* g) {
            for (int i = 0; i < 30; ++i) {
                g->FillNewCol("naam", "x");
                g->EndGroup(0, true);
            }
            return 0;
        },
        true, false);
    EXPECT_FALSE(f.grid->GetRijSel(3));
    f.grid->SetRijSel(3, true);
    EXPECT_TRUE(f.grid->GetRijSel(3));
    f.grid->SetRijSel(0, true);
    for (int r = 1; r <= 30; ++r) EXPECT_TRUE(f.grid->GetRijSel(r)) << r;
    f.grid->SetRijSel(0, false);
    EXPECT_FALSE(f.grid->GetRijSel(3));
    EXPECT_FALSE(f.grid->GetRijSel(99));

    f.grid->FocusRij(25, 2);
    EXPECT_EQ(f.grid->Row(), 25);
    EXPECT_EQ(f.grid->Col(), 2);
    EXPECT_GE(25, f.grid->TopRow());
    EXPECT_LE(25, f.grid->TopRow() + f.grid->VisibleRowCount() - 1) << "scrolled into view";
    f.grid->FocusRij(1, -1);
    EXPECT_EQ(f.grid->TopRow(), 1);
    EXPECT_EQ(f.grid->Row(), 1);
}

TEST(GridViewColumns, TypedCellValues) {
    Columns f;
    f.FillRows(2);
    AnsiString s;
    int i = 0;
    long l = 0;
    double d = 0;
    EXPECT_TRUE(f.grid->GetCellValue("naam", 1, s));
    EXPECT_EQ(s, "  Naam 1") << "trailing blanks removed";
    EXPECT_TRUE(f.grid->GetCellValue("aantal", 2, i));
    EXPECT_EQ(i, 2);
    EXPECT_TRUE(f.grid->SetCellValue("bedrag", 1, 1234.5));
    EXPECT_EQ(f.grid->Cells(2, 1), "1.234,50");
    EXPECT_TRUE(f.grid->GetCellValue("bedrag", 1, d));
    EXPECT_DOUBLE_EQ(d, 1234.5);
    EXPECT_TRUE(f.grid->GetCellValue("bedrag", 2, d));
    EXPECT_EQ(d, 0) << "an empty cell reads 0";

    const struct {
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[&] { f.grid->GetCellValue("bedrag", 1, i); }, "GetCellValue(): ongeldig type!"},
        {[&] { f.grid->GetCellValue("aantal", 1, s); }, "GetCellValue(): ongeldig type!"},
        {[&] { f.grid->GetCellValue("verborgen", 1, l); },
         "GetValue(): Ongeldige kolomnaam of niet zichtbaar!"},
        {[&] { f.grid->SetCellValue("aantal", 1, 5); },
         "SetValue(): Type kolom [aantal] <> werkelijk type (3 <> 4)"},
        {[&] { f.grid->SetCellValue("geen", 1, 5); }, "SetValue(): Ongeldige kolomnaam of niet zichtbaar!"},
        {[&] { f.grid->SetCellValue("rel", 1, 5.0); },
         "SetValue(): Type kolom [rel] <> werkelijk type (7 <> 5)"},
    };
    for (const auto& c : cases) EXPECT_EQ(f.message(c.call), c.message);

    // A text longer than a cell holds is cut at 499 characters.
    const std::string lang(600, 'a');
    f.grid->SetCellValue("naam", 1, lang.c_str());
    EXPECT_EQ(f.grid->Cells(0, 1).Length(), 499);
}

TEST(GridViewColumns, CardRecordsFillTheCardFieldColumns) {
    Columns f;
    TStringList record;
    for (int i = 0; i < 48; ++i) record.Add("veld" + IntToStr(i) + "   ");
    f.grid->Execute(
        [&](TGridView* g) {
            g->FillNewCol("rel", &record, f.layouts);
            g->EndGroup(0, true);
            return 0;
        },
        true, false);
    EXPECT_EQ(f.grid->Cells(3, 1), "veld0");
    EXPECT_EQ(f.grid->Cells(4, 1), "veld2");
    record.Strings[2] = "Delft";
    EXPECT_TRUE(f.grid->SetCellValue("rel", 1, &record, f.layouts));
    EXPECT_EQ(f.grid->Cells(4, 1), "Delft");

    TStringList kort;
    for (int i = 0; i < 47; ++i) kort.Add("x");
    EXPECT_EQ(f.message([&] { f.grid->SetCellValue("rel", 1, &kort, f.layouts); }),
              "FillNewCol(): TStringList->Count <> 48\nGebruik ReadRecordS(..) of ReadKaartNrS(..)");
    EXPECT_EQ(f.message([&] {
        f.grid->Execute(
            [&](TGridView* g) {
                g->FillNewCol("rel", &kort, f.layouts);
                return 0;
            },
            true, false);
    }),
              "FillNewCol(): TStringList->Count <> 48\nGebruik ReadRecordS(..) i.p.v. ReadRecord(..)");
}
