#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "draw/Bitmap.h"
#include "draw/Gdiplus.h"

using Gdiplus::Bitmap;
using Gdiplus::BitmapData;
using Gdiplus::Color;
using Gdiplus::Graphics;
using Gdiplus::GraphicsPath;
using Gdiplus::Image;
using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

std::string PngOf(int w, int h, bool alpha, uint32_t argb) {
    cairo_surface_t* s = cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                          (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::string bytes;
    auto write = [](void* c, const unsigned char* d, unsigned int n) {
        static_cast<std::string*>(c)->append(reinterpret_cast<const char*>(d), n);
        return CAIRO_STATUS_SUCCESS;
    };
    cairo_surface_write_to_png_stream(s, write, &bytes);
    cairo_surface_destroy(s);
    return bytes;
}

std::string JpegOf(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(w * 3);
    for (int x = 0; x < w; ++x) row[x * 3] = r, row[x * 3 + 1] = g, row[x * 3 + 2] = b;
    while (c.next_scanline < c.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&c, &p, 1);
    }
    jpeg_finish_compress(&c);
    std::string bytes(reinterpret_cast<char*>(out), size);
    jpeg_destroy_compress(&c);
    free(out);
    return bytes;
}

void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}

// A BMP file written by hand: the 14-byte file header, a 40-byte info header, the palette and
// rows padded to four bytes, bottom row first.
std::string Bmp(int w, int h, int bits, const std::string& palette, const std::string& rows) {
    std::string s = "BM";
    uint32_t off = 14 + 40 + static_cast<uint32_t>(palette.size());
    Put32(s, off + static_cast<uint32_t>(rows.size()));
    Put32(s, 0);
    Put32(s, off);
    Put32(s, 40);
    Put32(s, static_cast<uint32_t>(w));
    Put32(s, static_cast<uint32_t>(h));
    Put16(s, 1);
    Put16(s, static_cast<uint16_t>(bits));
    Put32(s, 0);  // BI_RGB
    Put32(s, static_cast<uint32_t>(rows.size()));
    Put32(s, 2835);
    Put32(s, 2835);
    Put32(s, static_cast<uint32_t>(palette.size() / 4));  // colours used
    Put32(s, 0);
    return s + palette + rows;
}

Gdiplus::ARGB PixelOf(Bitmap* b, int x, int y) {
    Color c;
    EXPECT_EQ(b->GetPixel(x, y, &c), Gdiplus::Ok);
    return c.GetValue();
}

}  // namespace

TEST(GdiplusImages, PngJpegAndBmpDecodeInTheirPixelFormats) {
    std::string png = PngOf(3, 2, true, 0x80FF0000);
    std::unique_ptr<Bitmap> a(Bitmap::FromBytes(png.data(), png.size()));
    ASSERT_EQ(a->GetLastStatus(), Gdiplus::Ok);
    EXPECT_EQ(a->GetWidth(), 3u);
    EXPECT_EQ(a->GetHeight(), 2u);
    EXPECT_EQ(a->GetPixelFormat(), Gdiplus::PixelFormat32bppARGB);
    EXPECT_EQ(PixelOf(a.get(), 2, 1), 0x80FF0000u);

    std::string rgb = PngOf(2, 2, false, 0xFF00FF00);
    std::unique_ptr<Bitmap> b(Bitmap::FromBytes(rgb.data(), rgb.size()));
    ASSERT_EQ(b->GetLastStatus(), Gdiplus::Ok);
    EXPECT_EQ(b->GetPixelFormat(), Gdiplus::PixelFormat24bppRGB);
    EXPECT_EQ(PixelOf(b.get(), 1, 1), 0xFF00FF00u);

    std::string jpg = JpegOf(16, 8, 0, 0, 255);
    std::unique_ptr<Bitmap> j(Bitmap::FromBytes(jpg.data(), jpg.size()));
    ASSERT_EQ(j->GetLastStatus(), Gdiplus::Ok);
    EXPECT_EQ(j->GetWidth(), 16u);
    EXPECT_EQ(j->GetPixelFormat(), Gdiplus::PixelFormat24bppRGB);
    Color c;
    j->GetPixel(5, 5, &c);
    EXPECT_LT(c.GetR(), 8);
    EXPECT_GT(c.GetB(), 245);

    // 24 bits: two pixels per row, blue green red, rows padded to 8 bytes; bottom row first.
    std::string rows24 = std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8) +
                         std::string("\xFF\x00\x00\xFF\xFF\xFF\x00\x00", 8);
    std::string bmp24 = Bmp(2, 2, 24, "", rows24);
    std::unique_ptr<Bitmap> m(Bitmap::FromBytes(bmp24.data(), bmp24.size()));
    ASSERT_EQ(m->GetLastStatus(), Gdiplus::Ok);
    EXPECT_EQ(m->GetPixelFormat(), Gdiplus::PixelFormat24bppRGB);
    EXPECT_EQ(PixelOf(m.get(), 0, 1), 0xFFFF0000u);  // bottom row, first pixel: red
    EXPECT_EQ(PixelOf(m.get(), 1, 1), 0xFF00FF00u);
    EXPECT_EQ(PixelOf(m.get(), 0, 0), 0xFF0000FFu);
    EXPECT_EQ(PixelOf(m.get(), 1, 0), 0xFFFFFFFFu);

    // 8 bits with a palette of two colours; one row of three pixels padded to four bytes.
    std::string palette = std::string("\x00\x00\x00\x00\x00\xFF\xFF\x00", 8);
    std::string bmp8 = Bmp(3, 1, 8, palette, std::string("\x01\x00\x01\x00", 4));
    std::unique_ptr<Bitmap> p(Bitmap::FromBytes(bmp8.data(), bmp8.size()));
    ASSERT_EQ(p->GetLastStatus(), Gdiplus::Ok);
    EXPECT_EQ(PixelOf(p.get(), 0, 0), 0xFFFFFF00u);
    EXPECT_EQ(PixelOf(p.get(), 1, 0), 0xFF000000u);
}

TEST(GdiplusImages, DamagedOrTruncatedPicturesGiveAStatusNeverACrash) {
    std::string png = PngOf(40, 40, true, 0xFF123456);
    std::string jpg = JpegOf(40, 40, 10, 20, 30);
    std::string rows24(8, '\0');
    rows24 += std::string(8, '\0');
    std::string bmp = Bmp(2, 2, 24, "", rows24);
    std::string palette8 = std::string("\x00\x00\x00\x00", 4);
    std::string bigBmp = bmp;
    bigBmp[18] = '\xFF', bigBmp[19] = '\xFF', bigBmp[20] = '\x00';  // width 65535: rows past the file's end
    std::string badOffset = bmp;
    badOffset[10] = '\xF0';  // pixel data said to start past the end
    std::string badIndex = Bmp(1, 1, 8, palette8, std::string("\x05\x00\x00\x00", 4));
    badIndex[46] = 1;  // one palette entry, index 5 used
    std::string badBits = bmp;
    badBits[28] = 7;
    std::string rle = bmp;
    rle[30] = 1;  // run-length coded
    std::string corruptPng = png;
    for (size_t i = 60; i < 90 && i < corruptPng.size(); ++i)
        corruptPng[i] = static_cast<char>(~corruptPng[i]);
    struct Row {
        const char* why;
        std::string bytes;
    };
    const Row rows[] = {
        {"PNG cut in half", png.substr(0, png.size() / 2)},
        {"PNG with only its signature", png.substr(0, 8)},
        {"PNG with damaged data", corruptPng},
        {"JPEG cut in half", jpg.substr(0, jpg.size() / 2)},
        {"JPEG with only its marker", jpg.substr(0, 3)},
        {"BMP without its last row", bmp.substr(0, bmp.size() - 8)},
        {"BMP with only its file header", bmp.substr(0, 14)},
        {"BMP whose width needs more rows than the file has", bigBmp},
        {"BMP whose pixels start past the end", badOffset},
        {"BMP using a colour its palette lacks", badIndex},
        {"BMP with 7 bits per pixel", badBits},
        {"run-length coded BMP", rle},
        {"a text file", "Dit is geen plaatje\r\n"},
        {"nothing", ""},
    };
    for (const Row& r : rows) {
        std::unique_ptr<Image> img(Image::FromBytes(r.bytes.data(), r.bytes.size()));
        EXPECT_NE(img->GetLastStatus(), Gdiplus::Ok) << r.why;
        EXPECT_EQ(img->GetWidth(), 0u) << r.why;
    }
}

TEST(GdiplusBitmaps, LockBitsPresentsEveryFormatAndWritesBack) {
    Bitmap b(3, 2, Gdiplus::PixelFormat32bppPARGB);
    ASSERT_EQ(b.SetPixel(0, 0, Color(128, 255, 0, 0)), Gdiplus::Ok);
    BitmapData data;
    ASSERT_EQ(b.LockBits(nullptr, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite,
                         Gdiplus::PixelFormat32bppARGB, &data),
              Gdiplus::Ok);
    EXPECT_EQ(data.Stride, 12);
    EXPECT_EQ(data.Width, 3u);
    uint8_t* px = static_cast<uint8_t*>(data.Scan0);
    EXPECT_EQ(px[2], 255);  // straight red
    EXPECT_EQ(px[3], 128);
    BitmapData again;
    EXPECT_EQ(b.LockBits(nullptr, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat32bppARGB, &again),
              Gdiplus::WrongState);
    px[3] = 255;
    ASSERT_EQ(b.UnlockBits(&data), Gdiplus::Ok);
    EXPECT_EQ(PixelOf(&b, 0, 0), 0xFFFF0000u);

    // Premultiplied storage shows premultiplied values; 24 bits round rows up to four bytes.
    b.SetPixel(1, 0, Color(128, 255, 255, 255));
    ASSERT_EQ(b.LockBits(nullptr, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat32bppPARGB, &data),
              Gdiplus::Ok);
    EXPECT_EQ(static_cast<uint8_t*>(data.Scan0)[4], 128);
    b.UnlockBits(&data);
    Gdiplus::Rect part(1, 1, 2, 1);
    ASSERT_EQ(b.LockBits(&part, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat24bppRGB, &data),
              Gdiplus::Ok);
    EXPECT_EQ(data.Stride, 8);
    b.UnlockBits(&data);
    Gdiplus::Rect outside(2, 1, 2, 1);
    EXPECT_EQ(b.LockBits(&outside, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat32bppARGB, &data),
              Gdiplus::InvalidParameter);
    EXPECT_EQ(b.LockBits(nullptr, Gdiplus::ImageLockModeRead, 0x00030803, &data),
              Gdiplus::InvalidParameter);  // indexed
}

TEST(GdiplusGraphics, DrawsScaledPicturesAndFillsPathsOnBitmapsAndCanvases) {
    Bitmap src(2, 1, Gdiplus::PixelFormat32bppARGB);
    src.SetPixel(0, 0, Color(255, 255, 0, 0));
    src.SetPixel(1, 0, Color(255, 0, 0, 255));
    Bitmap dst(4, 2, Gdiplus::PixelFormat32bppPARGB);
    {
        Graphics g(&dst);
        g.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
        ASSERT_EQ(g.DrawImage(&src, Gdiplus::Rect(0, 0, 4, 2), 0, 0, 2, 1, Gdiplus::UnitPixel), Gdiplus::Ok);
    }
    EXPECT_EQ(PixelOf(&dst, 1, 1), 0xFFFF0000u);
    EXPECT_EQ(PixelOf(&dst, 2, 0), 0xFF0000FFu);

    // A rounded path filled without smoothing: corners stay empty, the middle is filled.
    Bitmap mask(20, 20, Gdiplus::PixelFormat32bppPARGB);
    GraphicsPath path;
    path.AddArc(0, 0, 10, 10, 180, 90);
    path.AddArc(9, 0, 10, 10, 270, 90);
    path.AddArc(9, 9, 10, 10, 0, 90);
    path.AddArc(0, 9, 10, 10, 90, 90);
    path.CloseFigure();
    EXPECT_EQ(path.GetPointCount(), 16);
    RectF bounds;
    path.GetBounds(&bounds);
    EXPECT_FLOAT_EQ(bounds.Width, 19);
    Gdiplus::SolidBrush black(Color(200, 0, 0, 0));
    Graphics(&mask).FillPath(&black, &path);
    EXPECT_EQ(PixelOf(&mask, 0, 0) >> 24, 0u);
    EXPECT_EQ(PixelOf(&mask, 10, 10), 0xC8000000u);

    // A gradient from white to black down four rows.
    Bitmap grad(1, 4, Gdiplus::PixelFormat32bppARGB);
    Gdiplus::LinearGradientBrush brush(Gdiplus::Point(0, 0), Gdiplus::Point(0, 4), Color(255, 255, 255),
                                       Color(0, 0, 0));
    Graphics(&grad).FillRectangle(&brush, 0, 0, 1, 4);
    Color top, bottom;
    grad.GetPixel(0, 0, &top);
    grad.GetPixel(0, 3, &bottom);
    EXPECT_GT(top.GetR(), bottom.GetR());

    // On a canvas the picture goes through the canvas in its logical units.
    TCanvas canvas;
    Graphics onCanvas(canvas.Handle());
    onCanvas.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    ASSERT_EQ(onCanvas.DrawImage(&src, 10, 20, 40, 20), Gdiplus::Ok);
    ASSERT_EQ(canvas.Ops().size(), 1u);
    EXPECT_EQ(canvas.Ops()[0].kind, "DrawImage");
    EXPECT_EQ(canvas.Ops()[0].rect, ::Rect(10, 20, 50, 40));
    EXPECT_EQ(canvas.Ops()[0].interpolation, TInterpolation::HighQualityBicubic);

    // And a bitmap canvas shows it.
    TBitmap target(60, 60);
    Graphics(target.Canvas()->Handle()).DrawImage(&src, 0, 0, 40, 20);
    const uint8_t* row = target.Pixels().data + 10 * target.Pixels().stride;
    EXPECT_EQ(row[5 * 4 + 2], 255);   // red at the left
    EXPECT_EQ(row[35 * 4 + 0], 255);  // blue at the right
    // Fills on a canvas go through a picture of their bounds.
    Gdiplus::LinearGradientBrush down(Gdiplus::Point(0, 30), Gdiplus::Point(0, 60), Color(255, 255, 255),
                                      Color(0, 0, 0));
    Graphics(target.Canvas()->Handle()).FillRectangle(&down, 0, 30, 60, 30);
    const TPixelView px = target.Pixels();
    EXPECT_GT(px.data[31 * px.stride + 4], 200);
    EXPECT_LT(px.data[58 * px.stride + 4], 40);
}

namespace {

TEST(GdiplusText, DrawStringWrapsAndCentresOnAPictureAndOnACanvas) {
    Gdiplus::FontFamily family(u"DejaVu Sans");
    Gdiplus::Font font(&family, 12, Gdiplus::FontStyleBold, Gdiplus::UnitPoint);
    Gdiplus::SolidBrush brush(Gdiplus::Color(255, 0, 0));
    Gdiplus::StringFormat centred;
    centred.SetAlignment(Gdiplus::StringAlignmentCenter);
    centred.SetLineAlignment(Gdiplus::StringAlignmentCenter);

    // On a picture: red ink only inside the middle band, none in the corners.
    Gdiplus::Bitmap bmp(120, 60, Gdiplus::PixelFormat32bppARGB);
    Gdiplus::Graphics g(&bmp);
    g.Clear(Gdiplus::Color(255, 255, 255));
    ASSERT_EQ(g.DrawString(u"Koffie", -1, &font, Gdiplus::RectF(0, 0, 120, 60), &centred, &brush),
              Gdiplus::Ok);
    int inkt = 0, randInkt = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x) {
            Gdiplus::Color c;
            bmp.GetPixel(x, y, &c);
            bool rood = c.GetR() > 150 && c.GetG() < 100;
            inkt += rood;
            if (rood && (y < 15 || y > 45 || x < 15 || x > 105)) ++randInkt;
        }
    EXPECT_GT(inkt, 20);
    EXPECT_EQ(randInkt, 0);

    // On a canvas: one text in the brush colour, wrapped at words and centred in the box.
    TCanvas canvas;
    Gdiplus::Graphics gc(canvas.Handle());
    ASSERT_EQ(
        gc.DrawString(u"een twee drie vier", -1, &font, Gdiplus::RectF(10, 10, 60, 100), &centred, &brush),
        Gdiplus::Ok);
    const auto& ops = canvas.Ops();
    ASSERT_GE(ops.size(), 2u) << "wrapped into lines";
    for (const auto& op : ops) {
        EXPECT_EQ(op.kind, "DrawText");
        EXPECT_EQ(op.color, clRed);
        EXPECT_TRUE(op.fontStyle.Contains(fsBold));
    }
    int regel = ops[1].rect.Top - ops[0].rect.Top;
    int h = regel * static_cast<int>(ops.size());
    EXPECT_EQ(ops[0].rect.Top, 10 + (100 - h) / 2);
    EXPECT_EQ(gc.DrawString(u"x", -1, nullptr, Gdiplus::RectF(0, 0, 1, 1), nullptr, &brush),
              Gdiplus::InvalidParameter);
}

}  // namespace
