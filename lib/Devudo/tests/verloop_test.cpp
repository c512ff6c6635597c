#include "Devudo/Verloop.h"

#include <gtest/gtest.h>

#include "draw/Bitmap.h"

using namespace Devudo;

namespace {

TColor Rgb(int r, int g, int b) {
    return r | g << 8 | b << 16;
}

TEST(Verloop, LightenDarkenAndSpreadsMatchTheWorkedExamples) {
    struct Case {
        const char* why;
        TColor got, want;
    } cases[] = {
        {"lighten black by half: 127.5 truncates", Lighten(clBlack, 0.5), Rgb(127, 127, 127)},
        {"darken white by half", Darken(clWhite, 0.5), Rgb(127, 127, 127)},
        {"darken pure red", Darken(Rgb(255, 0, 0), 0.5), Rgb(127, 0, 0)},
        {"lighten pure red", Lighten(Rgb(255, 0, 0), 0.5), Rgb(255, 127, 127)},
        {"factor 1 on grey 33 lands just below 33", Lighten(Rgb(33, 33, 33), 1.0), Rgb(32, 32, 32)},
        {"lighten factor 0 is white", Lighten(Rgb(10, 200, 30), 0.0), clWhite},
        {"darken factor 0 is black", Darken(Rgb(10, 200, 30), 0.0), clBlack},
        {"spread top", CalcVerloop(Rgb(200, 100, 50), 0.4).first, Rgb(223, 160, 128)},
        {"spread bottom", CalcVerloop(Rgb(200, 100, 50), 0.4).second, Rgb(118, 59, 29)},
        {"near black shifts up", CalcVerloop(Rgb(10, 10, 10), 0.4).first, Rgb(102, 102, 102)},
        {"near black bottom", CalcVerloop(Rgb(10, 10, 10), 0.4).second, clBlack},
        {"near white top", CalcVerloop(Rgb(250, 250, 250), 0.4).first, clWhite},
        {"near white shifts down", CalcVerloop(Rgb(250, 250, 250), 0.4).second, Rgb(153, 153, 153)},
        // A system colour is the current scheme's colour before any arithmetic.
        {"button face resolved", Lighten(clBtnFace, 1.0), Lighten(ColorToRGB(clBtnFace), 1.0)},
        {"button face spread", CalcVerloop(clBtnFace, 0.3).second,
         CalcVerloop(ColorToRGB(clBtnFace), 0.3).second},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.why;
    EXPECT_NE(Darken(clBtnFace, 0.5), Darken(clBtnFace & 0xFFFFFF, 0.5)) << "not the index as a colour";
}

TEST(Verloop, HslRoundTripsAndHueTies) {
    // Primary, secondary and mixed colours come back as they went in (within truncation).
    for (TColor c : {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(255, 255, 0), Rgb(0, 255, 255),
                     Rgb(128, 128, 128), Rgb(200, 100, 50), Rgb(12, 34, 56), clWhite, clBlack}) {
        double h, s, l;
        ccRGBtoHSL(c, &h, &s, &l);
        TColor back = -1;
        ccHSLtoRGB(h, s, l, back);
        for (int shift : {0, 8, 16})
            EXPECT_NEAR((back >> shift) & 0xFF, (c >> shift) & 0xFF, 1)
                << std::hex << c << " channel " << shift;
    }
    double h, s, l;
    ccRGBtoHSL(Rgb(0, 0, 255), &h, &s, &l);
    EXPECT_NEAR(h, 2.0 / 3.0, 1e-12);
    EXPECT_DOUBLE_EQ(s, 1.0);
    EXPECT_DOUBLE_EQ(l, 0.5);
    // Red wins a tie with blue: magenta's hue is measured from red.
    ccRGBtoHSL(Rgb(255, 0, 255), &h, &s, &l);
    EXPECT_NEAR(h, 5.0 / 6.0, 1e-12);
    // Grey: no hue, no saturation, lightness still written.
    ccRGBtoHSL(Rgb(51, 51, 51), &h, &s, &l);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(s, 0);
    EXPECT_NEAR(l, 0.2, 1e-12);
    // ccRGBtoHSL takes the three low bytes as they are, a system colour's index included.
    ccRGBtoHSL(clBtnFace, &h, &s, &l);
    double h2, s2, l2;
    ccRGBtoHSL(clBtnFace & 0xFFFFFF, &h2, &s2, &l2);
    EXPECT_EQ(l, l2);
}

TEST(Verloop, CanvasGradientRowsOnAnImage) {
    TBitmap bmp(6, 4);
    TRect r{0, 0, 6, 4};
    ZltDrawVerloop(bmp.Canvas(), r, clBlack, clWhite);
    const int want[4] = {0, 63, 127, 191};
    for (int y = 0; y < 4; ++y) {
        uint8_t* row = bmp.ScanLine(y);
        for (int x = 0; x < 6; ++x)
            for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(row[x * 4 + ch], want[y]) << "row " << y << " x " << x;
    }
    EXPECT_EQ(bmp.Canvas()->Pen()->Color, Rgb(191, 191, 191)) << "the last row's colour stays on the pen";
}

TEST(Verloop, EmptyRectangleDrawsNothingButSetsThePen) {
    TCanvas canvas;
    canvas.Pen()->Style = psDot;
    canvas.Pen()->Width = 4;
    for (TRect r : {TRect{0, 5, 10, 5}, TRect{0, 5, 10, 2}}) {
        ZltDrawVerloop(&canvas, r, VerloopKleur(clRed, clBlue));
        EXPECT_TRUE(canvas.Ops().empty());
        EXPECT_EQ(canvas.Pen()->Style, psSolid);
        EXPECT_EQ(canvas.Pen()->Width, 1);
    }
    // Each row is one line from left to right, the end point not painted.
    TRect r{2, 10, 8, 12};
    ZltDrawVerloop(&canvas, r, clBtnFace, clBtnFace);
    ASSERT_EQ(canvas.Ops().size(), 2u);
    EXPECT_EQ(canvas.Ops()[1].kind, "LineTo");
    EXPECT_EQ(canvas.Ops()[1].color, ColorToRGB(clBtnFace));
}

TEST(Verloop, GdiplusGradientFillsTheRectangle) {
    Gdiplus::Bitmap bmp(4, 10, Gdiplus::PixelFormat32bppARGB);
    Gdiplus::Graphics g(&bmp);
    Gdiplus::Rect r(0, 0, 4, 10);
    ZltDrawVerloop(&g, r, GdiplusVerloopKleur(Gdiplus::Color(255, 255, 255), Gdiplus::Color(0, 0, 0)));
    Gdiplus::Color top, bottom;
    bmp.GetPixel(1, 0, &top);
    bmp.GetPixel(1, 9, &bottom);
    EXPECT_EQ(top.GetA(), 255);
    EXPECT_GT(top.GetR(), 200);
    EXPECT_LT(bottom.GetR(), 50);
    EXPECT_GT(top.GetR(), bottom.GetR());
}

}  // namespace
