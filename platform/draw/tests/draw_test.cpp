#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "draw/Bitmap.h"
#include "draw/Fonts.h"
#include "draw/Printers.h"
#include "testsupport/TempDir.h"

namespace {

// The box of the pixels that are not white, inclusive; empty when there are none.
TRect InkBox(cairo_surface_t* img) {
    cairo_surface_flush(img);
    int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
    int stride = cairo_image_surface_get_stride(img);
    const uint8_t* data = cairo_image_surface_get_data(img);
    TRect box{w, h, -1, -1};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t px = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
            if ((px & 0xFFFFFF) == 0xFFFFFF || (px >> 24) == 0) continue;
            box = TRect{std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x),
                        std::max(box.Bottom, y)};
        }
    return box;
}

uint32_t PixelAt(cairo_surface_t* img, int x, int y) {
    cairo_surface_flush(img);
    const uint8_t* data = cairo_image_surface_get_data(img);
    return *reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(img) + x * 4) &
           0xFFFFFF;
}

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override { draw::PrinterList::Instance().Clear(); }
    void TearDown() override { draw::PrinterList::Instance().Clear(); }
    zttest::TempDir dir;
};

}  // namespace

TEST(Fonts, FaceNamesMapToTheInstalledFonts) {
    struct Row {
        const char* face;
        const char* family;
    };
    for (Row r : {Row{"Arial", "Liberation Sans"},
                  {"MS Sans Serif", "Liberation Sans"},
                  {"Courier New", "Liberation Mono"},
                  {"Times New Roman", "Liberation Serif"},
                  {"Tahoma", "DejaVu Sans"},
                  {"SimSun", "DejaVu Sans"},
                  {"Wingdings", "DejaVu Sans"}})
        EXPECT_EQ(draw::ResolveFamily(r.face), r.family) << r.face;
    // Text is Windows-1252 up to pango; the Wingdings symbols become Unicode symbols.
    EXPECT_EQ(draw::TextToUtf8("\xDF", "Wingdings"), "\u2190");
    EXPECT_EQ(draw::TextToUtf8("\xDF", "Arial"), "\u00DF");
    EXPECT_EQ(draw::TextToUtf8("\x80 5", "Arial"), "\u20AC 5");
}

TEST(CairoCanvas, DrawTextBreaksAndMeasuresWithThePinnedFont) {
    // Liberation Sans (Arial) at 10 points on a 96 dpi bitmap: an em of 13 pixels.
    TBitmap bmp(300, 200);
    TCanvas* c = bmp.Canvas();
    c->Font()->SetName("Arial");
    c->Font()->SetSize(10);
    EXPECT_EQ(c->TextHeight("0"), 15);
    EXPECT_EQ(c->TextWidth("Weet u het zeker?"), 106);
    EXPECT_EQ(c->TextWidth("W"), 12);
    // The first line breaks after "zeker?" in 110 pixels, after "het" in 100.
    TRect r{10, 10, 120, 10};
    int h = c->DrawText("Weet u het zeker? Ja of nee", r, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(h, 30);
    EXPECT_EQ(r, Rect(10, 10, 116, 40));
    EXPECT_EQ(c->LayoutLines("Weet u het zeker? Ja of nee", 100, DT_WORDBREAK),
              (std::vector<AnsiString>{"Weet u het", "zeker? Ja of nee"}));
    // Bold is wider, and a font turned by 90 degrees keeps its measures.
    c->Font()->SetStyle({fsBold});
    EXPECT_GT(c->TextWidth("Weet u het zeker?"), 106);
    TEXTMETRIC tm = c->GetTextMetrics();
    EXPECT_EQ(tm.tmHeight, 15);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, 15);
    EXPECT_EQ(tm.tmInternalLeading, 2);
}

TEST(CairoCanvas, ShapesAndTextLandInsideTheirBoxes) {
    TBitmap bmp(200, 100);
    TCanvas* c = bmp.Canvas();
    c->Brush()->Color = clRed;
    c->Pen()->Color = clBlack;
    c->Rectangle(20, 20, 80, 60);
    TPixelView px = bmp.Pixels();
    cairo_surface_t* img = cairo_image_surface_create_for_data(
        const_cast<uint8_t*>(px.data), CAIRO_FORMAT_ARGB32, px.width, px.height, px.stride);
    EXPECT_EQ(InkBox(img), Rect(20, 20, 79, 59));  // right and bottom are outside
    EXPECT_EQ(PixelAt(img, 50, 40), 0xFF0000u);    // red, in memory order blue green red
    EXPECT_EQ(PixelAt(img, 20, 40), 0x000000u);    // the outline
    // Rotated text draws above its anchor.
    c->Brush()->Style = bsClear;
    c->Font()->SetName("Arial");
    c->Font()->SetSize(12);
    c->Font()->SetOrientation(900);
    c->Font()->SetColor(clBlue);
    c->TextOut(150, 90, "Tekst");
    cairo_surface_t* region = cairo_surface_create_for_rectangle(img, 120, 0, 80, 100);
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 80, 100);
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, region, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    TRect ink = InkBox(copy);
    EXPECT_GE(ink.Left, 150 - 120);
    EXPECT_LE(ink.Right, 150 - 120 + c->TextHeight("Tekst"));
    EXPECT_LE(ink.Bottom, 90);
    EXPECT_GE(ink.Top, 90 - c->TextWidth("Tekst") - 1);
    cairo_surface_destroy(copy);
    cairo_surface_destroy(region);
    cairo_surface_destroy(img);

    zttest::TempDir dir;
    ASSERT_TRUE(bmp.SaveToPngFile(dir / "bitmap.png"));
    cairo_surface_t* back = cairo_image_surface_create_from_png((dir / "bitmap.png").c_str());
    ASSERT_EQ(cairo_surface_status(back), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(back), 200);
    EXPECT_EQ(cairo_image_surface_get_height(back), 100);
    EXPECT_EQ(PixelAt(back, 50, 40), 0xFF0000u);
    cairo_surface_destroy(back);
}

TEST_F(PrinterTest, PagesOfAJobBecomePngFilesWithCopiesAndOrientation) {
    auto printer = std::make_shared<draw::PngFolderPrinter>("Testprinter", dir.Path());
    draw::PrinterList::Instance().Add(printer);
    TPrinter p;
    ASSERT_EQ(p.Printers()->Count, 1);
    EXPECT_EQ(p.Printers()->Strings[0], "Testprinter");
    // Before a job the canvas answers for the printer already.
    EXPECT_EQ(GetDeviceCaps(p.Handle(), LOGPIXELSY), 150);
    EXPECT_EQ(GetDeviceCaps(p.Handle(), PHYSICALHEIGHT), 1754);
    EXPECT_EQ(p.Canvas()->Font()->PixelsPerInch(), 150);
    p.SetCopies(2);
    p.Title = "Factuur";
    p.BeginDoc();
    // 150 dpi, printable from (25, 25): a box of 0.01 mm at (1000, 1000)-(3000, 2000).
    EXPECT_EQ(GetDeviceCaps(p.Handle(), LOGPIXELSX), 150);
    EXPECT_EQ(GetDeviceCaps(p.Handle(), PHYSICALOFFSETX), 25);
    EXPECT_EQ(p.PageWidth(), 1240 - 50);
    SetMapMode(p.Handle(), MM_ISOTROPIC);
    SetWindowExtEx(p.Handle(), 2540, 2540, nullptr);
    SetViewportExtEx(p.Handle(), 150, 150, nullptr);
    p.Canvas()->Brush()->Color = clBlack;
    p.Canvas()->FillRect(TRect{1000, 1000, 3000, 2000});
    p.NewPage();
    EXPECT_EQ(GetMapMode(p.Handle()), MM_TEXT);  // a new page starts with the defaults
    p.Canvas()->Brush()->Color = clBlack;
    p.Canvas()->FillRect(TRect{0, 0, 10, 10});
    EXPECT_EQ(p.PageNumber(), 2);
    p.EndDoc();
    EXPECT_FALSE(p.Printing());
    for (const char* name :
         {"0001-0001-0001.png", "0001-0001-0002.png", "0001-0002-0001.png", "0001-0002-0002.png"})
        EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
    cairo_surface_t* page = cairo_image_surface_create_from_png((dir / "0001-0002-0001.png").c_str());
    ASSERT_EQ(cairo_surface_status(page), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(page), 1240);
    EXPECT_EQ(cairo_image_surface_get_height(page), 1754);
    // 1000 units are 59 dots, 3000 are 177, 2000 are 118; plus the unprintable 25.
    EXPECT_EQ(InkBox(page), Rect(25 + 59, 25 + 59, 25 + 177 - 1, 25 + 118 - 1));
    cairo_surface_destroy(page);
    page = cairo_image_surface_create_from_png((dir / "0001-0001-0002.png").c_str());
    EXPECT_EQ(InkBox(page), Rect(25, 25, 34, 34));
    cairo_surface_destroy(page);

    // Landscape turns the paper; an aborted job leaves no file.
    p.SetCopies(1);
    p.SetOrientation(poLandscape);
    p.BeginDoc();
    EXPECT_EQ(GetDeviceCaps(p.Handle(), PHYSICALWIDTH), 1754);
    p.Abort();
    EXPECT_TRUE(p.Aborted());
    EXPECT_FALSE(std::filesystem::exists(dir / "0002-0001-0001.png"));
    p.BeginDoc();
    p.EndDoc();
    page = cairo_image_surface_create_from_png((dir / "0002-0001-0001.png").c_str());
    EXPECT_EQ(cairo_image_surface_get_width(page), 1754);
    cairo_surface_destroy(page);
}

TEST_F(PrinterTest, APdfPrinterWritesOneDocumentWithEveryPage) {
    std::string pdf = dir / "uit.pdf";
    draw::PrinterList::Instance().Add(std::make_shared<draw::PdfFilePrinter>("PDF", pdf));
    TPrinter p;
    p.Title = "Lijst";
    p.BeginDoc();
    SetMapMode(p.Handle(), MM_ISOTROPIC);
    SetWindowExtEx(p.Handle(), 2540, 2540, nullptr);
    SetViewportExtEx(p.Handle(), 300, 300, nullptr);
    p.Canvas()->Brush()->Color = clBlack;
    p.Canvas()->FillRect(TRect{2540, 2540, 5080, 5080});  // one inch square, one inch in
    p.NewPage();
    p.Canvas()->Font()->SetName("Arial");
    p.Canvas()->TextOut(0, 0, "Pagina 2");
    p.EndDoc();

    std::string info = dir / "info.txt";
    ASSERT_EQ(std::system(("pdfinfo '" + pdf + "' > '" + info + "'").c_str()), 0);
    std::ifstream in(info);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_NE(s.str().find("Pages:           2"), std::string::npos) << s.str();
    EXPECT_NE(s.str().find("595.2 x 841.92 pts (A4)"), std::string::npos) << s.str();
    EXPECT_NE(s.str().find("Title:           Lijst"), std::string::npos) << s.str();

    // The first page at 100 dpi: the square from 50 + 100 dots (the margin is 50 at 300 dpi).
    ASSERT_EQ(std::system(("pdftoppm -r 100 -f 1 -l 1 -png '" + pdf + "' '" + (dir / "p") + "'").c_str()), 0);
    cairo_surface_t* page = cairo_image_surface_create_from_png((dir / "p-1.png").c_str());
    ASSERT_EQ(cairo_surface_status(page), CAIRO_STATUS_SUCCESS);
    TRect ink = InkBox(page);
    EXPECT_NEAR(ink.Left, 117, 1);
    EXPECT_NEAR(ink.Top, 117, 1);
    EXPECT_NEAR(ink.Right, 216, 1);
    EXPECT_NEAR(ink.Bottom, 216, 1);
    cairo_surface_destroy(page);
}

TEST_F(PrinterTest, SetupFilesSelectPrinterOrientationAndCopies) {
    draw::PrinterList::Instance().Add(std::make_shared<draw::PngFolderPrinter>("Eerste", dir.Path()));
    draw::PrinterList::Instance().Add(std::make_shared<draw::PngFolderPrinter>("Tweede", dir.Path()));
    TPrinter a;
    a.SetPrinterIndex(1);
    a.SetOrientation(poLandscape);
    a.SetCopies(3);
    ASSERT_TRUE(a.SaveSetup(AnsiString((dir / "Printer3.cfg").c_str())));
    TPrinter b;
    ASSERT_TRUE(b.LoadSetup(AnsiString((dir / "Printer3.cfg").c_str())));
    EXPECT_EQ(b.PrinterIndex(), 1);
    EXPECT_EQ(b.PrinterName(), "Tweede");
    EXPECT_EQ(b.Orientation(), poLandscape);
    EXPECT_EQ(b.Copies(), 3);
    EXPECT_EQ(GetDeviceCaps(b.Handle(), PHYSICALWIDTH), 1754);  // landscape
    TPrinter c;
    EXPECT_FALSE(c.LoadSetup(AnsiString((dir / "missing.cfg").c_str())));
    EXPECT_EQ(c.PrinterIndex(), -1);
    EXPECT_THROW(c.SetPrinterIndex(2), EPrinter);

    TPrinter* previous = SetPrinter(&b);
    EXPECT_EQ(Printer(), &b);
    SetPrinter(previous);
    EXPECT_EQ(Printer(), previous);

    draw::PrinterList::Instance().Clear();
    EXPECT_THROW(c.BeginDoc(), EPrinter);
}
