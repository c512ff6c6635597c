#include <gtest/gtest.h>

#include "ZeltoComp/ZoekenDlg.h"
#include "forms/Menus.h"
#include "gridview_test_helper.h"

namespace {

// A drill-down that counts its runs and its destruction.
class Telling : public GVZoomIn {
public:
    Telling(const char* naam, int& zooms, int& weg) : naam_(naam), zooms_(zooms), weg_(weg) {}
    ~Telling() override { ++weg_; }
    AnsiString MenuNaam() override { return naam_; }
    void Zoom() override { ++zooms_; }

private:
    AnsiString naam_;
    int& zooms_;
    int& weg_;
};

const char* const kLayout =
    "[VOLGORDE KOLOMMEN]\r\nnr=1\r\nnaam=1\r\nbedrag=1\r\n"
    "[nr]\r\ntype=long\r\ntitel=Nr\r\n"
    "[naam]\r\ntype=cstring\r\ntitel=Naam\r\n"
    "[bedrag]\r\ntype=double\r\ntitel=Bedrag\r\n";

// Six rows "a".."f" (grid rows 1 to 6); row 2 carries one drill-down on its number and name.
struct Interactie : GridViewFixture {
    int zooms = 0, weg = 0, dubbel = 0;
    std::vector<int> geselecteerd;

    explicit Interactie(bool multi = true, bool data = false) {
        grid->ztMultiSelection = multi;
        grid->ztAllocDataCell = data;
        grid->ztMenuZoeken = grid->ztMenuAfdrukken = grid->ztMenuExporteren = true;
        Layout(kLayout);
        form->Show();
        grid->OnDblClick = [this](TObject*) { ++dubbel; };
        grid->OnSelecteerRij = [this](TObject*, int r) { geselecteerd.push_back(r); };
        Vul();
    }
    void Vul() {
        grid->Execute(
            [this](TGridView* g) {
                const char* namen[] = {"a", "b", "c", "d", "e", "f"};
                for (int i = 0; i < 6; ++i) {
                    const int nr = i + 1;
                    const double bedrag = nr * 1.5;
                    GVZoomIn* z = i == 1 ? new Telling("Factuur 2", zooms, weg) : nullptr;
                    g->FillNewCol("nr", &nr, z);
                    g->FillNewCol("naam", namen[i], z);
                    g->FillNewCol("bedrag", &bedrag);
                    g->EndGroup(0, true);
                }
                return 0;
            },
            true, false);
    }
    // The middle of a cell, in the grid's coordinates.
    TPoint Midden(int c, int r) const {
        TRect cr = grid->CellRect(c, r);
        return TPoint{cr.Left + cr.Width() / 2, cr.Top + cr.Height() / 2};
    }
    void Klik(int c, int r) {
        TPoint p = Midden(c, r);
        driver.click(grid, p.X, p.Y);
    }
    void Rechts(int c, int r) {
        TPoint p = Midden(c, r);
        driver.rightClick(grid, p.X, p.Y);
    }
    void Dubbel(int c, int r) {
        TPoint p = Midden(c, r);
        driver.dblClick(grid, p.X, p.Y);
    }
    TMenuItem* Kopie() const { return grid->Menu()->Items()->Items(0); }
};

}  // namespace

TEST(GridViewInteractie, PopupItemsFollowFillResetAndTheCellUnderARightClick) {
    Interactie f;
    TMenuItem* items = f.grid->Menu()->Items();
    ASSERT_EQ(items->Count(), 6);
    EXPECT_EQ(f.grid->PopupMenu(), f.grid->Menu());
    EXPECT_EQ(items->Items(0)->Caption(), "&Kopi\xEBren");
    EXPECT_EQ(items->Items(1), f.grid->ItemZoeken());
    EXPECT_EQ(items->Items(2), f.grid->ItemZoomIn());
    EXPECT_TRUE(f.grid->ItemZoomIn()->Default());
    EXPECT_EQ(items->Items(3)->Caption(), "-");
    EXPECT_EQ(items->Items(4)->Caption(), "Af&drukken");
    EXPECT_EQ(items->Items(5)->Caption(), "&Exporteren");

    // After the fill: copy, search, print and export enabled, with their shortcuts.
    for (int i : {0, 1, 4, 5}) EXPECT_TRUE(f.grid->GetMenuOptie(i)) << i;
    EXPECT_FALSE(f.grid->GetMenuOptie(6)) << "no such item";
    EXPECT_EQ(f.Kopie()->ShortCut(), ShortCut('C', {ssCtrl}));
    EXPECT_EQ(f.grid->ItemZoeken()->ShortCut(), ShortCut(VK_F3, {}));
    EXPECT_TRUE(f.grid->ItemZoeken()->Visible());

    // A cell with a drill-down: it becomes current and its caption is the default item,
    // followed by the separator because print and export are on.
    f.Rechts(2, 2);
    EXPECT_EQ(f.grid->Row(), 2);
    EXPECT_EQ(f.grid->Col(), 2);
    EXPECT_TRUE(f.grid->ItemZoomIn()->Visible());
    EXPECT_EQ(f.grid->ItemZoomIn()->Caption(), "Factuur 2");
    EXPECT_TRUE(f.grid->ItemLijn()->Visible());
    f.driver.click(f.grid->ItemZoomIn());
    EXPECT_EQ(f.zooms, 1);

    // A cell without one hides the item; the separator stays for search with print or export.
    f.Rechts(3, 4);
    EXPECT_FALSE(f.grid->ItemZoomIn()->Visible());
    EXPECT_EQ(f.grid->ItemZoomIn()->Caption(), "");
    EXPECT_TRUE(f.grid->ItemLijn()->Visible());
    f.grid->ztMenuZoeken = false;
    f.Rechts(3, 4);
    EXPECT_FALSE(f.grid->ItemLijn()->Visible());

    // Outside the data (the header): search and copy are off and lose their shortcuts.
    f.Rechts(2, 0);
    EXPECT_FALSE(f.grid->GetMenuOptie(0));
    EXPECT_FALSE(f.grid->GetMenuOptie(1));
    EXPECT_EQ(f.Kopie()->ShortCut(), 0);
    EXPECT_EQ(f.grid->ItemZoeken()->ShortCut(), 0);
    EXPECT_EQ(f.grid->Row(), 4) << "the current cell stays";

    // A reset disables every item again.
    f.grid->ResetGrid();
    for (int i : {0, 1, 4, 5}) EXPECT_FALSE(f.grid->GetMenuOptie(i)) << i;
    EXPECT_FALSE(f.grid->ItemZoeken()->Visible()) << "search was switched off";
    EXPECT_TRUE(f.grid->ItemAfdrukken()->Visible());
    EXPECT_EQ(f.weg, 1) << "the drill-down went with its last cell";
    f.grid->PopupMenuClick(nullptr);
    EXPECT_EQ(f.zooms, 1) << "the menu no longer points at it";
}

TEST(GridViewInteractie, HeaderClickMarksEveryRowThatMayBeSelected) {
    Interactie f;
    f.grid->OnCanRowSelect = [](TObject*, int r, bool& kan) { kan = r != 5; };
    f.Klik(0, 0);
    for (int r = 0; r <= 6; ++r) EXPECT_EQ(f.grid->Cells(0, r), r == 5 ? "" : "X") << r;
    f.grid->SetCells(0, 5, "X");
    f.Klik(0, 0);
    for (int r = 0; r <= 6; ++r) EXPECT_EQ(f.grid->Cells(0, r), r == 5 ? "X" : "") << r;
    EXPECT_EQ(f.geselecteerd, (std::vector<int>{0, 0}));

    // One row: a click toggles it; the veto holds for single rows too.
    f.Klik(0, 3);
    EXPECT_TRUE(f.grid->GetRijSel(3));
    f.Klik(0, 5);
    EXPECT_TRUE(f.grid->GetRijSel(5)) << "row 5 may not change";
    f.Klik(0, 3);
    EXPECT_FALSE(f.grid->GetRijSel(3));
    EXPECT_EQ(f.geselecteerd, (std::vector<int>{0, 0, 3, 3}));

    // Space on the current row toggles it as well.
    f.Klik(2, 4);
    f.driver.pressKey(VK_SPACE);
    EXPECT_TRUE(f.grid->GetRijSel(4));
    EXPECT_EQ(f.geselecteerd.back(), 4);
}

TEST(GridViewInteractie, DoubleClickAndEnterDrillDownWhereACellHasOne) {
    Interactie f;
    f.Dubbel(1, 2);
    EXPECT_EQ(f.zooms, 1);
    EXPECT_EQ(f.dubbel, 0) << "the drill-down stands for the double click";
    f.Dubbel(3, 2);
    EXPECT_EQ(f.zooms, 1) << "the amount of row 2 has no drill-down";
    EXPECT_EQ(f.dubbel, 1);
    f.Dubbel(0, 2);
    EXPECT_EQ(f.dubbel, 1) << "the selection column does nothing";

    f.Klik(2, 2);
    f.driver.pressKey(VK_RETURN);
    EXPECT_EQ(f.zooms, 2);
    f.Klik(2, 3);
    f.driver.pressKey(VK_RETURN);
    EXPECT_EQ(f.zooms, 2) << "no drill-down on row 3";
    f.grid->ztEnterZoomIn = false;
    f.Klik(2, 2);
    f.driver.pressKey(VK_RETURN);
    EXPECT_EQ(f.zooms, 2);
    f.grid->ztDblClickZoomIn = false;
    f.Dubbel(1, 2);
    EXPECT_EQ(f.zooms, 2);
    EXPECT_EQ(f.dubbel, 2);

    // A double click on a header sizes that column to its content when sizing is allowed.
    TGridOptions o = f.grid->Options();
    o.insert(goColSizing);
    f.grid->SetOptions(o);
    const int breedte = f.grid->ColWidths(2);
    f.grid->SetColWidths(2, 5);
    f.Dubbel(2, 0);
    EXPECT_EQ(f.grid->ColWidths(2), breedte);
}

TEST(GridViewInteractie, SearchRepeatsUntilFoundWithCloseOrNotFound) {
    Interactie f;
    f.Klik(2, 1);
    f.driver.expectModal<TZoekenDlg>([&](TZoekenDlg* d) {
        EXPECT_EQ(d->Caption(), "Zoeken in kolom \"Naam\"");
        f.driver.type(d->edtZoekTekst, "E");
        f.driver.check(d->chkbxSluiten, false);
        f.driver.click(d->btnVolgende);
    });
    // Found in row 5: the dialog comes back for the next one, which is not there.
    f.driver.expectModal<TZoekenDlg>([&](TZoekenDlg* d) {
        EXPECT_EQ(f.grid->Row(), 5);
        f.driver.expectMessage("'E' niet (meer) gevonden in kolom 'Naam'", IDOK);
        f.driver.click(d->btnVolgende);
    });
    f.driver.click(f.grid->ItemZoeken());
    EXPECT_EQ(f.driver.pendingExpectations(), 0);
    EXPECT_EQ(f.driver.messages().back().caption, "Zoeken");
    EXPECT_EQ(f.driver.messages().back().flags & MB_ICONMASK, MB_ICONINFORMATION);
    EXPECT_EQ(f.grid->Row(), 5) << "a failed search leaves the cursor";

    // Upwards, case-sensitive and closing on the first hit.
    f.driver.expectModal<TZoekenDlg>([&](TZoekenDlg* d) {
        f.driver.type(d->edtZoekTekst, "\bb");
        f.driver.check(d->chkbxSluiten, true);
        f.driver.check(d->chkbxIdentieke, true);
        d->rdgrpRichting->SetItemIndex(0);
        f.driver.click(d->btnVolgende);
    });
    f.grid->PopupMenuZoeken(nullptr);
    EXPECT_EQ(f.grid->Row(), 2);
}

TEST(GridViewInteractie, DraggingAColumnRenumbersSoFillAndNamesStillFindIt) {
    Interactie f;
    TGridOptions o = f.grid->Options();
    o.insert(goColMoving);
    f.grid->SetOptions(o);
    const TPoint van = f.Midden(3, 0), naar = f.Midden(1, 0);
    Application->MouseDownAt(f.form.get(), van, mbLeft, {}, false);
    Application->MouseUpAt(f.form.get(), naar, mbLeft, {});
    EXPECT_EQ(f.grid->GetKolomNummer("bedrag"), 1);
    EXPECT_EQ(f.grid->GetKolomNummer("nr"), 2);
    EXPECT_EQ(f.grid->GetKolomNummer("naam"), 3);
    EXPECT_EQ(f.grid->Cells(1, 0), "Bedrag");
    EXPECT_EQ(f.grid->Cells(1, 1), "1,50");
    EXPECT_EQ(f.grid->Cells(3, 1), "a");

    // A new fill and the lookups by name reach the moved columns.
    f.Vul();
    EXPECT_EQ(f.grid->Cells(1, 6), "9,00");
    EXPECT_EQ(f.grid->Cells(2, 6), "6");
    AnsiString tekst;
    EXPECT_EQ(f.grid->GetCellString("naam", 6, tekst), 3);
    EXPECT_EQ(tekst, "f");
    EXPECT_NE(f.grid->GetCellZoomIn("naam", 2), nullptr);
}

TEST(GridViewInteractie, CellValuesByNameAndTheirErrors) {
    Interactie f(false, true);
    AnsiString tekst = "oud";
    EXPECT_TRUE(f.grid->GetCellData("bedrag", 3, tekst));
    EXPECT_EQ(tekst, "4,5");
    EXPECT_TRUE(f.grid->GetCellData("nr", 3, tekst));
    EXPECT_EQ(tekst, "3");
    EXPECT_TRUE(f.grid->GetCellData("naam", 3, tekst));
    EXPECT_EQ(tekst, "c");
    EXPECT_FALSE(f.grid->GetCellData("naam", 0, tekst)) << "the header has no value";
    EXPECT_EQ(tekst, "");
    EXPECT_EQ(f.grid->GetCellZoomIn("nr", 3), nullptr);
    EXPECT_NE(f.grid->GetCellZoomIn("nr", 2), nullptr);

    f.driver.expectMessage("GetCellData(): Kolom prijs niet aanwezig!", IDOK);
    EXPECT_THROW(f.grid->GetCellData("prijs", 1, tekst), Exception);
    f.grid->KolomZichtbaar("bedrag", false);
    f.driver.expectMessage("GetCellString(): Kolom bedrag niet zichtbaar!", IDOK);
    EXPECT_THROW(f.grid->GetCellString("bedrag", 1, tekst), Exception);
    f.driver.expectMessage("GetCellZoomIn(): Kolom x niet aanwezig!", IDOK);
    EXPECT_THROW(f.grid->GetCellZoomIn("x", 1), Exception);
    EXPECT_EQ(f.driver.messages().back().caption, "Fout:");

    // Without value copies no cell has data.
    Interactie g(false, false);
    EXPECT_FALSE(g.grid->GetCellData("nr", 1, tekst));
    EXPECT_EQ(tekst, "");
}

TEST(GridViewInteractie, CtrlAltShiftEndShowsTheColumnModel) {
    Interactie f(false);
    f.grid->KolomZichtbaar("bedrag", false);
    f.grid->SetFocus();
    f.driver.expectMessage("KolomStruct info:", IDOK);
    f.driver.pressKey(VK_END, {ssCtrl, ssAlt, ssShift});
    ASSERT_EQ(f.driver.pendingExpectations(), 0);
    EXPECT_EQ(f.driver.messages().back().caption, "Debug info:");
    EXPECT_EQ(f.driver.messages().back().text,
              "IniFileName: \"test.gvl\"  IniPath: \"c:\\layouts\"\n"
              "ColCount: 2 (0 fixed)  RowCount: 2 (1 fixed)\n"
              "KolomStruct info:\n"
              "(gridkolomnr, naam, titel, subkolom, breedte, lengte, deci, groep)\n\n"
              "0, \"nr\", \"Nr\", 0, 0, 12, 2, 20\n"
              "1, \"naam\", \"Naam\", 0, 0, 0, 2, 20\n"
              "-1, \"bedrag\", \"Bedrag\", 0, 0, 14, 2, 20 (niet zichtbaar)\n");
}
