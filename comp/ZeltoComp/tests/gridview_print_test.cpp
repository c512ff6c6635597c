#include <gtest/gtest.h>

#include <algorithm>

#include "ZeltoComp/MargeDlg.h"
#include "draw/Printers.h"
#include "gridview_test_helper.h"
#include "rtl/SysUtils.h"
#include "system/Registry.h"
#include "testsupport/ScopedRegistry.h"

namespace {

// Paper of 210 x 160 mm at 254 dots per inch (ten dots a millimetre), printable to its edges.
const draw::Paper kPapier{254, 2100, 1600, 0, 0};

struct Afdrukken : GridViewFixture {
    zttest::ScopedRegistry registry{dir.Path()};
    std::shared_ptr<draw::RecordingPrinter> printer =
        std::make_shared<draw::RecordingPrinter>("Kantoor", kPapier);
    std::shared_ptr<draw::RecordingPrinter> tweede =
        std::make_shared<draw::RecordingPrinter>("Magazijn on srv1");
    TPrinter prn;
    TPrinter* vorige = nullptr;

    explicit Afdrukken(int rijen = 45) {
        draw::PrinterList::Instance().Clear();
        draw::PrinterList::Instance().Add(printer);
        draw::PrinterList::Instance().Add(tweede);
        vorige = SetPrinter(&prn);
        grid->ztItemsAccentueren = true;
        // The print dialog takes the application's printer when it is made: a grid of its own.
        delete grid;
        grid = new TGridView(form.get());
        grid->SetName("gvLijst");
        grid->SetParent(form.get());
        grid->SetBounds(0, 0, 500, 300);
        grid->ztIniPath = "c:\\layouts";
        grid->ztItemsAccentueren = true;
        grid->Loaded();
        Layout(
            "[VOLGORDE KOLOMMEN]\r\nnr=1\r\nnaam=1\r\n"
            "[nr]\r\ntype=long\r\ntitel=Nr\r\n"
            "[naam]\r\ntype=ansistring\r\ntitel=Naam\r\n");
        grid->Execute(
            [rijen](TGridView* g) {
                for (int i = 1; i <= rijen; ++i) {
                    const AnsiString naam = "R" + IntToStr(i);
                    g->FillNewCol("nr", &i);
                    g->FillNewCol("naam", &naam);
                    g->EndGroup(0, true);
                }
                return 0;
            },
            true, false);
        grid->PrintZetKopRegels("Overzicht", nullptr);
    }
    ~Afdrukken() {
        SetPrinter(vorige);
        draw::PrinterList::Instance().Clear();
    }
    // The texts of one recorded page.
    static std::vector<std::string> Teksten(const TRecordingDevice& page) {
        std::vector<std::string> uit;
        for (const TCanvasOp& op : page.Ops())
            if (!op.text.IsEmpty()) uit.push_back(op.text.str());
        return uit;
    }
    static bool Heeft(const std::vector<std::string>& teksten, const std::string& t) {
        return std::find(teksten.begin(), teksten.end(), t) != teksten.end();
    }
};

}  // namespace

TEST(GridViewPrint, FortyFiveRowsAtTwentyAPageMakeThreePages) {
    Afdrukken f;
    f.driver.expectModal<TMargeDlg>([&](TMargeDlg* d) {
        EXPECT_EQ(d->Caption(), "Afdrukken: Overzicht");
        EXPECT_EQ(d->lblPrinter->Caption(), "Kantoor");
        EXPECT_EQ(d->lstbxKolommen->Items()->Count, 2);
        EXPECT_EQ(d->edtLinks->Text(), "25");
        f.driver.click(d->btnOk);
    });
    EXPECT_EQ(f.grid->Print(), 0);
    ASSERT_EQ(f.printer->Jobs().size(), 1u);
    EXPECT_EQ(f.printer->Jobs()[0].pages, 3);
    EXPECT_EQ(f.printer->Jobs()[0].title, "Zelto overzicht");
    ASSERT_EQ(f.printer->Pages().size(), 3u);

    // 20 rows on the first two pages, the last 5 on the third, each page numbered.
    const int perPagina[] = {20, 20, 5};
    int rij = 1;
    for (int p = 0; p < 3; ++p) {
        const auto teksten = Afdrukken::Teksten(*f.printer->Pages()[static_cast<size_t>(p)]);
        int rijen = 0;
        for (const auto& t : teksten)
            if (t.size() > 1 && t[0] == 'R' && std::isdigit(static_cast<unsigned char>(t[1]))) ++rijen;
        EXPECT_EQ(rijen, perPagina[p]) << "page " << p + 1;
        EXPECT_TRUE(Afdrukken::Heeft(teksten, "R" + std::to_string(rij))) << p;
        rij += perPagina[p];
        const std::string kop = "Pagina: " + std::to_string(p + 1) + " van 3";
        EXPECT_TRUE(std::any_of(teksten.begin(), teksten.end(), [&](const std::string& t) {
            return t.find(kop) != std::string::npos;
        })) << kop;
        EXPECT_TRUE(Afdrukken::Heeft(teksten, "Overzicht"));
        EXPECT_TRUE(Afdrukken::Heeft(teksten, "Naam")) << "the header band on every page";
    }

    // Hundredths of a millimetre with y upwards: the title frame starts at the left margin
    // (25 mm) and the top margin (20 mm), and rows run down the page.
    const TRecordingDevice& eerste = *f.printer->Pages()[0];
    const TCanvasOp* frame = nullptr;
    std::vector<int> rijTop;
    for (const TCanvasOp& op : eerste.Ops()) {
        if (op.kind == "Polyline" && !frame) frame = &op;
        if (op.text == "R1" || op.text == "R2") rijTop.push_back(op.rect.Top);
    }
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->points.front(), (TPoint{250, 200}));
    ASSERT_EQ(rijTop.size(), 2u);
    EXPECT_GT(rijTop[1], rijTop[0]);
}

TEST(GridViewPrint, PageSetUpIsKeptInTheRegistryAlsoOnCancel) {
    Afdrukken f;
    f.grid->SetPrinterInstRegKey("Software\\Zelto", "Lijsten");
    f.driver.expectModal<TMargeDlg>([&](TMargeDlg* d) {
        f.driver.type(d->edtLinks, "\b\b30");
        f.driver.check(d->chkbxVerticaal, false);
        f.driver.click(d->rdbtnLiggend);
        f.driver.click(d->rdbtnSelectie);
        EXPECT_TRUE(d->lstbxKolommen->Visible());
        f.driver.checkItem(d->lstbxKolommen, 0, false);
        f.driver.click(d->btnAccentColMin);
        f.driver.click(d->btnAnnuleren);
    });
    EXPECT_EQ(f.grid->Print(), -1);
    EXPECT_TRUE(f.printer->Jobs().empty());
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("Software\\Zelto\\Lijsten\\gvLijst\\PrinterSettings", false));
        EXPECT_EQ(reg.ReadString("PrinterName"), "Kantoor");
        EXPECT_EQ(reg.ReadInteger("MargeL"), 30);
        EXPECT_EQ(reg.ReadInteger("MargeB"), 20);
        EXPECT_FALSE(reg.ReadBool("VertiGrid"));
        EXPECT_TRUE(reg.ReadBool("HorizGrid"));
        EXPECT_FALSE(reg.ReadBool("Staand"));
        EXPECT_TRUE(reg.ReadBool("AccentRij"));
        EXPECT_EQ(reg.ReadInteger("AccentColIndex"), 2);
        EXPECT_EQ(reg.ReadString("FontName"), "Times New Roman");
        EXPECT_EQ(reg.ReadInteger("FontSize"), 10);
        EXPECT_TRUE(reg.ReadBool("KolomSelectie"));
        ASSERT_TRUE(reg.OpenKey("Kolommen", false));
        EXPECT_FALSE(reg.ReadBool("Nr"));
        EXPECT_TRUE(reg.ReadBool("Naam"));
        // The second printer is chosen next time; its name is shown up to " on ".
        reg.OpenKey("\\Software\\Zelto\\Lijsten\\gvLijst\\PrinterSettings", false);
        reg.WriteString("PrinterName", "Magazijn on srv1");
    }
    f.driver.expectModal<TMargeDlg>([&](TMargeDlg* d) {
        EXPECT_EQ(d->edtLinks->Text(), "30");
        EXPECT_FALSE(d->chkbxVerticaal->Checked());
        EXPECT_TRUE(d->rdbtnSelectie->Checked());
        EXPECT_FALSE(d->lstbxKolommen->Checked(0)) << "the remembered selection";
        EXPECT_TRUE(d->lstbxKolommen->Checked(1));
        EXPECT_EQ(d->lblPrinter->Caption(), "Magazijn");
        EXPECT_EQ(d->lblPrinter->Hint(), "Magazijn on srv1");
        EXPECT_EQ(d->GetAccentKleur(), static_cast<TColor>(0xE0E0E0));
        f.driver.click(d->btnOk);
    });
    EXPECT_EQ(f.grid->Print(), 0);
    EXPECT_EQ(f.tweede->Jobs().size(), 1u);
    EXPECT_TRUE(f.tweede->Jobs()[0].landscape);
    // Only the selected column was printed.
    const auto teksten = Afdrukken::Teksten(*f.tweede->Pages()[0]);
    EXPECT_TRUE(Afdrukken::Heeft(teksten, "R1"));
    EXPECT_FALSE(Afdrukken::Heeft(teksten, "Nr"));
}

TEST(GridViewPrint, InvalidInputKeepsTheDialogOpen) {
    Afdrukken f;
    f.driver.expectModal<TMargeDlg>([&](TMargeDlg* d) {
        f.driver.click(d->rdbtnSelectie);
        f.driver.checkItem(d->lstbxKolommen, 0, false);
        f.driver.checkItem(d->lstbxKolommen, 1, false);
        f.driver.expectMessage("Er zijn nog geen kolommen geselecteerd!", IDOK);
        f.driver.click(d->btnOk);
        EXPECT_TRUE(d->Visible());
        f.driver.click(d->rdbtnAlle);
        d->edtBoven->SetText("abc");
        d->edtOnder->SetText("101");
        f.driver.expectMessage("Onder marge ongeldig.", IDOK);
        f.driver.click(d->btnOk);
        EXPECT_TRUE(d->Visible());
        EXPECT_EQ(d->FMargeBoven, 0) << "not a number counts as 0";
        d->edtOnder->SetText("100");
        f.driver.click(d->btnOk);
    });
    EXPECT_EQ(f.grid->Print(), 0);
    EXPECT_EQ(f.driver.messages()[1].caption, "Marges");
    EXPECT_EQ(f.printer->Jobs().size(), 1u);
}

TEST(GridViewPrint, NothingToPrintOrABusyPrinter) {
    Afdrukken f(0);
    EXPECT_EQ(f.grid->Print(), -2) << "no data: nothing shown";
    Afdrukken g;
    g.prn.BeginDoc();
    g.driver.expectMessage("Wacht totdat printer gereed is met afdrukken en\ndruk op \"Nogmaals\"", IDCANCEL);
    EXPECT_EQ(g.grid->Print(), -3);
    g.prn.Abort();
}

TEST(GridViewPrint, RowsThatCannotFitStillPrintOnePerPage) {
    Afdrukken f(3);
    f.driver.expectModal<TMargeDlg>([&](TMargeDlg* d) {
        // Margins of 80 and 75 mm leave 5 mm: not even the title block fits.
        d->edtBoven->SetText("80");
        d->edtOnder->SetText("75");
        f.driver.click(d->btnOk);
    });
    EXPECT_EQ(f.grid->Print(), 0);
    ASSERT_EQ(f.printer->Jobs().size(), 1u);
    EXPECT_EQ(f.printer->Jobs()[0].pages, 3);
    const auto laatste = Afdrukken::Teksten(*f.printer->Pages()[2]);
    EXPECT_TRUE(Afdrukken::Heeft(laatste, "R3"));
    EXPECT_TRUE(std::any_of(laatste.begin(), laatste.end(), [](const std::string& t) {
        return t.find("Pagina: 3 van 3") != std::string::npos;
    }));
}

TEST(GridViewPrint, HeaderLinesEditedInTheDialogStayWithTheGrid) {
    Afdrukken f(2);
    TStringList regels;
    regels.Add("Filiaal 1");
    f.grid->PrintZetKopRegels("Voorraad", &regels);
    f.driver.expectModal<TMargeDlg>([&](TMargeDlg* d) {
        EXPECT_EQ(d->memoKopregels->Lines()->Count, 1);
        f.driver.click(d->btnKopregels);
        EXPECT_TRUE(d->pnlKopRegels->Visible());
        EXPECT_EQ(d->btnKopregels->Caption(), "&Kopregels <<");
        d->memoKopregels->SetText("\r\n  \r\nFiliaal 2   \r\n\r\nWeek 3\r\n\r\n");
        f.driver.click(d->btnOk);
    });
    EXPECT_EQ(f.grid->Print(), 0);
    ASSERT_NE(f.grid->KopRegels(), nullptr);
    EXPECT_EQ(f.grid->KopRegels()->GetTextStr(), "Filiaal 2\r\n\r\nWeek 3\r\n");
    const auto teksten = Afdrukken::Teksten(*f.printer->Pages()[0]);
    EXPECT_TRUE(Afdrukken::Heeft(teksten, "Voorraad"));
    EXPECT_TRUE(Afdrukken::Heeft(teksten, "Week 3"));
}

TEST(GridViewPrint, PrinterAndFontDialogsAndAGridWithoutAccenting) {
    Afdrukken f(2);
    f.grid->ztItemsAccentueren = false;
    f.grid->SetPrinterInstRegKey("Software\\Zelto", "Lijsten");
    f.driver.expectModal<TMargeDlg>([&](TMargeDlg* d) {
        EXPECT_FALSE(d->chkbxAccentRijen->Enabled());
        EXPECT_FALSE(d->chkbxAccentRijen->Checked());
        EXPECT_FALSE(d->shpAccentCol->Visible());
        f.driver.expectDialog<TPrinterSetupDialog>([](TPrinterSetupDialog* p) {
            EXPECT_EQ(p->PrinterName(), "Kantoor");
            p->SetPrinterName("Magazijn on srv1");
            return true;
        });
        f.driver.click(d->lblPrinter);
        EXPECT_EQ(d->lblPrinter->Caption(), "Magazijn");
        f.driver.expectDialog<TFontDialog>([](TFontDialog* fd) {
            EXPECT_EQ(fd->Font()->Name(), "Times New Roman");
            fd->Font()->SetName("Arial");
            fd->Font()->SetSize(12);
            fd->Font()->SetStyle({fsBold});
            return true;
        });
        f.driver.click(d->btnLettertype);
        f.driver.click(d->btnOk);
    });
    EXPECT_EQ(f.grid->Print(), 0);
    ASSERT_EQ(f.tweede->Jobs().size(), 1u);
    // Cells print in the chosen font with their own (here empty) style.
    const TCanvasOp* r1 = nullptr;
    for (const TCanvasOp& op : f.tweede->Pages()[0]->Ops())
        if (op.text == "R1") r1 = &op;
    ASSERT_NE(r1, nullptr);
    EXPECT_EQ(r1->fontName, "Arial");
    EXPECT_FALSE(r1->fontStyle.Contains(fsBold));
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Zelto\\Lijsten\\gvLijst\\PrinterSettings", false));
    EXPECT_EQ(reg.ReadString("PrinterName"), "Magazijn on srv1");
    EXPECT_EQ(reg.ReadString("FontName"), "Arial");
    EXPECT_EQ(reg.ReadInteger("FontSize"), 12);
    EXPECT_TRUE(reg.ReadBool("FontStyleBold"));
    EXPECT_FALSE(reg.ValueExists("AccentRij")) << "no accenting: not stored";
    EXPECT_FALSE(reg.ValueExists("AccentColIndex"));
}

TEST(GridViewPrint, AccentGroupsShadeTheirRowsAndAHashGivesATwoLineHeader) {
    Afdrukken f(5);
    f.grid->Accenten = {0, 1, 1, 2, 3};
    f.grid->SetKolomTitel("naam", "Naam#plaats");
    f.driver.expectModal<TMargeDlg>([&](TMargeDlg* d) {
        EXPECT_EQ(d->lstbxKolommen->Items()->Strings[1], "Naam/plaats");
        f.driver.click(d->btnOk);
    });
    EXPECT_EQ(f.grid->Print(), 0);
    const TRecordingDevice& page = *f.printer->Pages()[0];
    // One shaded rectangle per printed column of each odd group: rows 2, 3 and 5.
    std::vector<int> tops;
    int band = -1, eersteRij = -1, polylines = 0;
    for (const TCanvasOp& op : page.Ops()) {
        if (op.kind == "FillRect" && op.color == static_cast<TColor>(0xF0F0F0)) tops.push_back(op.rect.Top);
        if (op.kind == "Polyline" && ++polylines == 2) band = op.points[2].Y - op.points[1].Y;
        if (op.text == "R1") eersteRij = op.rect.Bottom - op.rect.Top;
    }
    EXPECT_EQ(tops.size(), 6u);
    std::vector<std::string> geschaduwd;
    for (const TCanvasOp& op : page.Ops())
        if (!op.text.IsEmpty() && op.text.str()[0] == 'R')
            for (int t : tops)
                if (op.rect.Top > t - 10 && op.rect.Top < t + 10) {
                    geschaduwd.push_back(op.text.str());
                    break;
                }
    EXPECT_EQ(geschaduwd, (std::vector<std::string>{"R2", "R3", "R5"}));
    // A line is the text's height plus 1 mm (10 dots); the header band is two lines.
    ASSERT_GT(eersteRij, 0);
    EXPECT_NEAR(band, 2 * (eersteRij + 10), 2);
}

TEST(GridViewPrint, PaintToDrawsAWindowOfRowsInDevicePixels) {
    Afdrukken f(5);
    TRecordingDevice scherm(TDeviceCaps{254, 254, 2000, 2000, 0, 0, 0, 0, DT_RASDISPLAY});
    TCanvas canvas;
    canvas.SetDevice(&scherm);
    canvas.Font()->SetSize(10);
    // A line is 1 mm (10 pixels at 254 dpi) more than the text; the area holds a header line
    // and as many rows as fit.
    const int h = 10 + canvas.TextHeight("Pp");
    TRect gebied{0, 0, 1500, 4 * h + 3};
    EXPECT_EQ(f.grid->AantalRegels(&canvas, gebied), 3);
    f.grid->SetRectHoogte(&canvas, gebied, 2);
    EXPECT_EQ(gebied.Bottom, 3 * h);
    gebied.Bottom = 4 * h + 3;
    f.grid->PaintTo(&canvas, gebied, 4);
    std::vector<std::string> teksten;
    for (const TCanvasOp& op : scherm.Ops())
        if (!op.text.IsEmpty()) teksten.push_back(op.text.str());
    // From row 4 only two rows are left: the header and rows 4 and 5.
    EXPECT_EQ(teksten, (std::vector<std::string>{"Nr", "Naam", "4", "R4", "5", "R5"}));
    const TCanvasOp* rand = nullptr;
    for (const TCanvasOp& op : scherm.Ops())
        if (op.kind == "Rectangle") rand = &op;
    ASSERT_NE(rand, nullptr);
    EXPECT_EQ(rand->rect.Bottom, 3 * h) << "the outline ends under the last row drawn";
    EXPECT_EQ(f.grid->TotaalAantalRegels(), 5);
}

TEST(GridViewPrint, ATextColumnThatDoesNotFitIsCutAnotherIsLeftOut) {
    Afdrukken f(2);
    // Margins of 100 mm left and right leave 10 mm: the number column fits, the name does not.
    auto marges = [&](TMargeDlg* d) {
        d->edtLinks->SetText("100");
        d->edtRechts->SetText("100");
        f.driver.click(d->btnOk);
    };
    f.driver.expectModal<TMargeDlg>(marges);
    EXPECT_EQ(f.grid->Print(), 0);
    auto teksten = Afdrukken::Teksten(*f.printer->Pages()[0]);
    EXPECT_TRUE(Afdrukken::Heeft(teksten, "Nr"));
    bool randOpMarge = false;
    for (const TCanvasOp& op : f.printer->Pages()[0]->Ops())
        if (op.kind == "LineTo" && op.rect.Left == 1100 && op.rect.Right == 1100) randOpMarge = true;
    EXPECT_TRUE(randOpMarge) << "the name column ends at the right margin (110 mm)";

    // A number too wide for the space is left out, and every column after it.
    f.grid->SetCellValue("nr", 1, 123456);
    f.printer->Clear();
    f.driver.expectModal<TMargeDlg>(marges);
    EXPECT_EQ(f.grid->Print(), 0);
    teksten = Afdrukken::Teksten(*f.printer->Pages()[0]);
    EXPECT_FALSE(Afdrukken::Heeft(teksten, "Nr"));
    EXPECT_FALSE(Afdrukken::Heeft(teksten, "123456"));
    EXPECT_EQ(f.printer->Jobs().size(), 1u) << "the page still prints";
}
