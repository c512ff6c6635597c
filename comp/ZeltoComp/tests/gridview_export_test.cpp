#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ZeltoComp/ExportDlg.h"
#include "forms/Clipbrd.h"
#include "forms/Menus.h"
#include "gridview_test_helper.h"
#include "system/Registry.h"
#include "testsupport/ScopedRegistry.h"

namespace {
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Export : GridViewFixture {
    zttest::ScopedRegistry registry{dir.Path()};
    Export() {
        grid->ztMultiSelection = true;
        Layout(
            "[VOLGORDE KOLOMMEN]\r\nnaam=1\r\nbedrag=1\r\n"
            "[naam]\r\ntype=cstring\r\ntitel=Naam#en plaats\r\n"
            "[bedrag]\r\ntype=double\r\ntitel=Bedrag\r\n");
        grid->Execute(
            [](TGridView* g) {
                const double b1 = 1234.5, b2 = 0;
                g->FillNewCol("naam", "12\"x");
                g->FillNewCol("bedrag", &b1);
                g->EndGroup(0, true);
                g->FillNewCol("naam", "De Vries");
                g->FillNewCol("bedrag", &b2);
                g->EndGroup(0, true);
                return 0;
            },
            true, false);
        grid->SetRijSel(1, true);
    }
    // Answers the export dialog: the file through the save dialog, then separator and quoting.
    void Answer(const AnsiString& file, int sep, bool quotes, const AnsiString& message = "") {
        driver.expectModal<TfrmExportDlg>([=, this](TfrmExportDlg* d) {
            driver.expectDialog<TSaveDialog>([=](TSaveDialog* s) {
                EXPECT_EQ(s->DefaultExt(), "TXT");
                s->SetFileName(file);
                return true;
            });
            driver.click(d->btnSelect);
            EXPECT_EQ(d->flblBestand->Caption(), file);
            driver.select(d->cmbxSep, sep);
            driver.check(d->chkbxVeldAh, quotes);
            if (!message.IsEmpty()) driver.expectMessage(message, IDOK);
            driver.click(d->btnOk);
        });
    }
};
}  // namespace

TEST(GridViewExport, WritesEveryRowWithoutTheSelectionColumn) {
    Export f;
    EXPECT_EQ(f.grid->GetRijSel(1), true);
    f.Answer("c:\\uit\\lijst.txt", 1, true);
    std::filesystem::create_directories(f.dir / "uit");
    EXPECT_EQ(f.grid->Export(), 0);
    EXPECT_EQ(ReadAll(f.dir / "uit/lijst.txt"),
              "\"Naam\nen plaats\";\"Bedrag\"\r\n"
              "\"12\"\"x\";\"1.234,50\"\r\n"
              "\"De Vries\";\"0,00\"\r\n");
    EXPECT_EQ(f.grid->ExportMap(), "c:\\uit");

    // Spaces without quotes: fields as they are; the choices were kept in the grid.
    f.Answer("c:\\uit\\spatie.txt", 3, false);
    EXPECT_EQ(f.grid->Export(), 0);
    EXPECT_EQ(ReadAll(f.dir / "uit/spatie.txt"),
              "Naam\nen plaats Bedrag\r\n12\"x 1.234,50\r\nDe Vries 0,00\r\n");
}

TEST(GridViewExport, NothingToExportOrCancelledWritesNothing) {
    GridViewFixture f;
    f.Layout("[VOLGORDE KOLOMMEN]\r\na=1\r\n[a]\r\ntype=long\r\n");
    EXPECT_EQ(f.grid->Export(), -1) << "no data: nothing shown";

    Export g;
    // OK without a file opens the file selection; cancelling it keeps the dialog open.
    g.driver.expectModal<TfrmExportDlg>([&](TfrmExportDlg* d) {
        g.driver.expectDialog<TSaveDialog>([](TSaveDialog*) { return false; });
        g.driver.click(d->btnOk);
        EXPECT_EQ(g.driver.pendingExpectations(), 0);
        EXPECT_TRUE(d->Visible());
        g.driver.click(d->btnAnnuleren);
    });
    EXPECT_EQ(g.grid->Export(), 0);
    // A proposed name opens the file selection at once; cancelling it cancels the export.
    g.driver.expectDialog<TSaveDialog>([](TSaveDialog* s) {
        EXPECT_EQ(s->FileName(), "c:\\voorstel.txt");
        return false;
    });
    g.driver.expectModal<TfrmExportDlg>([&](TfrmExportDlg*) { g.driver.processMessages(); });
    EXPECT_EQ(g.grid->Export("c:\\voorstel.txt"), 0);
    EXPECT_FALSE(std::filesystem::exists(g.dir / "voorstel.txt"));
}

TEST(GridViewExport, ChoicesAreKeptPerGridInTheRegistry) {
    Export f;
    f.grid->SetPrinterInstRegKey("Software\\Zelto", "Overzicht");
    std::filesystem::create_directories(f.dir / "uit");
    f.Answer("c:\\uit\\a.csv", 2, false);
    EXPECT_EQ(f.grid->Export(), 0);
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("Software\\Zelto\\Overzicht\\gvLijst\\ExportSettings", false));
        EXPECT_EQ(reg.ReadString("FileNaam"), "c:\\uit\\a.csv");
        EXPECT_EQ(reg.ReadInteger("SepIndex"), 2);
        EXPECT_FALSE(reg.ReadBool("VeldAh"));
        reg.WriteInteger("SepIndex", 7);
    }
    // The stored choices come back; an index beyond the list selects nothing and means tab.
    f.driver.expectModal<TfrmExportDlg>([&](TfrmExportDlg* d) {
        EXPECT_EQ(d->flblBestand->Caption(), "c:\\uit\\a.csv");
        EXPECT_EQ(d->cmbxSep->ItemIndex(), -1);
        EXPECT_FALSE(d->chkbxVeldAh->Checked());
        f.driver.click(d->btnOk);
    });
    EXPECT_EQ(f.grid->Export(), 0);
    EXPECT_EQ(ReadAll(f.dir / "uit/a.csv"),
              "Naam\nen plaats\tBedrag\r\n12\"x\t1.234,50\r\nDe Vries\t0,00\r\n");
}

TEST(GridViewExport, AFileThatCannotBeWrittenIsReportedAndKeepsItsContent) {
    Export f;
    std::filesystem::create_directories(f.dir / "uit");
    // A folder where the file should go: it cannot be replaced.
    std::filesystem::create_directories(f.dir / "uit/bezet.txt");
    f.Answer(
        "c:\\uit\\bezet.txt", 0, true,
        "Het bestand \"c:\\uit\\bezet.txt\" kan niet geopend worden omdat\nhet mogelijk al in gebruik is.");
    EXPECT_EQ(f.grid->Export(), 0);
    EXPECT_EQ(f.driver.messages().back().caption, "Bestand kan niet geopend worden");
    EXPECT_TRUE(std::filesystem::is_directory(f.dir / "uit/bezet.txt"));
}

TEST(GridViewExport, CopyPutsTheCurrentCellOnTheClipboard) {
    Export f;
    f.grid->FocusRij(2, 1);
    f.grid->PopupMenuKopieren(nullptr);
    EXPECT_EQ(Clipboard()->AsText(), "De Vries");
    EXPECT_TRUE(f.grid->MenuItemCopyEnabled()) << "the grid's own menu starts with the copy item";
    f.grid->SetPopupMenu(nullptr);
    EXPECT_FALSE(f.grid->MenuItemCopyEnabled()) << "no popup menu";
    auto* menu = new TPopupMenu(f.form.get());
    auto* item = new TMenuItem(menu);
    item->SetCaption("Zoeken");
    menu->Items()->Add(item);
    f.grid->SetPopupMenu(menu);
    EXPECT_FALSE(f.grid->MenuItemCopyEnabled());
    item->SetCaption("&Kopi\xEBren");
    EXPECT_TRUE(f.grid->MenuItemCopyEnabled());
}
