#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <numeric>

#include "ZeltoUtility/GdiplusHelpers.h"
#include "ZeltoUtility/ImagePainters.h"
#include "rtl/Exception.h"
#include "system/FileIo.h"
#include "testsupport/TempDir.h"

using Gdiplus::Bitmap;
using Gdiplus::BitmapData;
using Gdiplus::Color;
using Gdiplus::Graphics;
using Gdiplus::GraphicsPath;
using Gdiplus::Image;
using Gdiplus::PointF;
using Gdiplus::RectF;
using namespace ZeltoUtility;

namespace {

std::string RgbPng(int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0, 0.5, 1);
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

Bitmap* Filled(int w, int h, const Color& c, Gdiplus::PixelFormat f = Gdiplus::PixelFormat32bppARGB) {
    auto* b = new Bitmap(w, h, f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->SetPixel(x, y, c);
    return b;
}

Color At(Bitmap* b, int x, int y) {
    Color c;
    b->GetPixel(x, y, &c);
    return c;
}

// Counts the pictures alive, to see which a painter deletes.
struct Counted : Bitmap {
    static inline int alive = 0;
    Counted() : Bitmap(90, 67, Gdiplus::PixelFormat32bppPARGB) { ++alive; }
    ~Counted() override { --alive; }
};

}  // namespace

TEST(GdiplusHelpers, LoadersGiveAPremultipliedPictureOrNull) {
    zttest::TempDir dir;
    std::string png = RgbPng(30, 20);
    ASSERT_TRUE(sys::ReplaceFileAtomically(dir / "logo.png", png));
    ASSERT_TRUE(sys::ReplaceFileAtomically(dir / "tekst.png", "geen plaatje"));
    std::unique_ptr<Image> image(LaadGdiplusImage((dir / "logo.png").c_str()));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPixelFormat(), Gdiplus::PixelFormat32bppPARGB);
    EXPECT_EQ(image->GetWidth(), 30u);
    EXPECT_EQ(image->GetHeight(), 20u);
    // The file is not held: it can go at once, and the picture stays.
    std::filesystem::remove(dir / "logo.png");
    EXPECT_EQ(At(static_cast<Bitmap*>(image.get()), 5, 5).GetB(), 255);
    EXPECT_EQ(LaadGdiplusImage((dir / "logo.png").c_str()), nullptr);
    EXPECT_EQ(LaadGdiplusImage((dir / "tekst.png").c_str()), nullptr);
    EXPECT_EQ(LaadGdiplusBitmap((dir / "tekst.png").c_str()), nullptr);
    ASSERT_TRUE(sys::ReplaceFileAtomically(dir / "logo.png", png));
    std::unique_ptr<Bitmap> bitmap(LaadGdiplusBitmap((dir / "logo.png").c_str()));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetPixelFormat(), Gdiplus::PixelFormat24bppRGB);  // no conversion
}

TEST(GdiplusHelpers, PixelTreatmentsFollowTheirIntegerRules) {
    struct Row {
        const char* why;
        unsigned char alpha, pixelAlpha, expected;
    };
    for (Row r : {Row{"half of opaque is 128", 128, 255, 128},
                  {"255 keeps alpha", 255, 200, 200},
                  {"0 makes it transparent", 0, 255, 0},
                  {"(128 * 100 + 128) / 255", 128, 100, 50}}) {
        std::unique_ptr<Bitmap> b(Filled(2, 2, Color(r.pixelAlpha, 10, 20, 30)));
        Transparency(b.get(), r.alpha);
        EXPECT_EQ(At(b.get(), 1, 1).GetA(), r.expected) << r.why;
        EXPECT_EQ(At(b.get(), 1, 1).GetR(), 10) << r.why;
    }
    std::unique_ptr<Bitmap> red(Filled(1, 1, Color(255, 0, 0)));
    BitmapToGrayscale(red.get());
    EXPECT_EQ(At(red.get(), 0, 0).GetValue(), 0xFF4D4D4Du);  // grey 77

    // Saturation 0 gives grey at 255 x (factor x own lightness), truncated: red has lightness 0.5.
    std::unique_ptr<Bitmap> c(Filled(1, 1, Color(200, 255, 0, 0)));
    Colorize(c.get(), 0.3f, 0.0f, 1.0f);
    EXPECT_EQ(At(c.get(), 0, 0).GetValue(), 0xC87F7F7Fu);  // alpha kept, 127.5 -> 127
    Colorize(c.get(), 0.0f, 1.0f, 1.0f);  // pure red at the pixel's lightness 127/255: red 2 x 127
    EXPECT_EQ(At(c.get(), 0, 0).GetR(), 254);
    EXPECT_EQ(At(c.get(), 0, 0).GetG(), 0);

    // A bitmap that cannot be locked leaves the error with its status.
    Bitmap broken(0, 0);
    try {
        Colorize(&broken, 0, 0, 1);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "LockBits mislukt 2");
    }
}

TEST(GdiplusHelpers, ScalingFittingAndCopying) {
    std::unique_ptr<Bitmap> wide(Filled(200, 100, Color(255, 0, 128, 0)));
    std::unique_ptr<Bitmap> kept(ScaleImage(wide.get(), 100, 100, true));
    EXPECT_EQ(kept->GetWidth(), 100u);
    EXPECT_EQ(kept->GetHeight(), 50u);
    EXPECT_EQ(kept->GetPixelFormat(), Gdiplus::PixelFormat32bppPARGB);
    std::unique_ptr<Bitmap> stretched(ScaleImage(wide.get(), 100, 100, false));
    EXPECT_EQ(stretched->GetHeight(), 100u);
    EXPECT_EQ(At(stretched.get(), 50, 50).GetG(), 128);

    struct Row {
        const char* why;
        int sw, sh, w, h, ew, eh, ox, oy;
    };
    const Row rows[] = {
        {"wide source in a square box", 200, 100, 100, 100, 100, 50, 0, 25},
        {"tall source in a square box", 100, 200, 100, 100, 50, 100, 25, 0},
        {"same ratio fills the box", 40, 30, 80, 60, 80, 60, 0, 0},
        {"a source without width fits in nothing", 0, 100, 100, 100, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        int w = r.w, h = r.h, ox = -1, oy = -1;
        Maxpect(r.sw, r.sh, w, h, ox, oy);
        EXPECT_EQ(w, r.ew) << r.why;
        EXPECT_EQ(h, r.eh) << r.why;
        EXPECT_EQ(ox, r.ox) << r.why;
        EXPECT_EQ(oy, r.oy) << r.why;
    }

    TCanvas canvas;
    DrawGdiplusImageToCanvas(wide.get(), &canvas, 100, 100);
    DrawGdiplusImageToCanvas(nullptr, &canvas, 100, 100);
    ASSERT_EQ(canvas.Ops().size(), 1u);
    EXPECT_EQ(canvas.Ops()[0].rect, ::Rect(0, 25, 100, 75));
    EXPECT_EQ(canvas.Ops()[0].interpolation, TInterpolation::HighQualityBicubic);

    std::unique_ptr<Bitmap> copy(CopyImageToBitmap(wide.get()));
    EXPECT_EQ(copy->GetPixelFormat(), Gdiplus::PixelFormat32bppPARGB);
    EXPECT_EQ(At(copy.get(), 199, 99).GetValue(), 0xFF008000u);
}

TEST(GdiplusHelpers, BlurMasksAndRoundedPaths) {
    std::vector<int> k = GaussianKernel(3);
    ASSERT_EQ(k.size(), 7u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(k[i], k[6 - i]);
    EXPECT_LE(std::accumulate(k.begin(), k.end(), 0), 1000);
    EXPECT_GT(k[3], k[2]);
    // Below radius 1 there is no usable kernel: one full weight, no division by zero.
    EXPECT_EQ(GaussianKernel(0.5f), std::vector<int>{1000});
    std::unique_ptr<Bitmap> dot(Filled(5, 5, Color(0, 0, 0, 0), Gdiplus::PixelFormat32bppPARGB));
    dot->SetPixel(2, 2, Color(255, 0, 0, 0));
    std::unique_ptr<Bitmap> same(GaussianBlur(dot.get(), 0.5f));
    EXPECT_EQ(same->GetPixelFormat(), Gdiplus::PixelFormat32bppARGB);
    EXPECT_EQ(At(same.get(), 2, 2).GetA(), 255);
    EXPECT_EQ(At(same.get(), 2, 1).GetA(), 0);
    std::unique_ptr<Bitmap> soft(GaussianBlur(dot.get(), 1.9f));  // radius 1
    EXPECT_LT(At(soft.get(), 2, 2).GetA(), 255);
    EXPECT_GT(At(soft.get(), 2, 1).GetA(), 0);
    EXPECT_EQ(At(soft.get(), 2, 1).GetA(), At(soft.get(), 2, 3).GetA());
    EXPECT_EQ(At(soft.get(), 1, 2).GetA(), At(soft.get(), 3, 2).GetA());

    // The alpha mask: opaque parts black, transparent parts white, alpha kept.
    std::unique_ptr<Bitmap> half(Filled(2, 1, Color(255, 200, 100, 50)));
    half->SetPixel(1, 0, Color(0, 200, 100, 50));
    std::unique_ptr<Bitmap> mask(GetAlphaMask(half.get()));
    EXPECT_EQ(At(mask.get(), 0, 0).GetValue(), 0xFF000000u);
    EXPECT_EQ(At(mask.get(), 1, 0).GetA(), 0);

    // Rounded paths: four quarter arcs of four points each; a diameter of 20 makes the last
    // three arcs one pixel larger.
    auto arcWidths = [](GraphicsPath& p) {
        std::vector<PointF> pts(p.GetPointCount());
        p.GetPathPoints(pts.data(), p.GetPointCount());
        std::vector<float> widths;
        for (size_t a = 0; a + 3 < pts.size(); a += 4) {
            float lo = pts[a].X, hi = pts[a].X;
            for (size_t i = a; i < a + 4; ++i) lo = std::min(lo, pts[i].X), hi = std::max(hi, pts[i].X);
            widths.push_back(hi - lo);
        }
        return widths;
    };
    GraphicsPath path;
    GetRoundRectPath(&path, Gdiplus::Rect(0, 0, 100, 50), 20);
    ASSERT_EQ(path.GetPointCount(), 16);
    EXPECT_EQ(arcWidths(path), (std::vector<float>{10, 10.5f, 10.5f, 10.5f}));
    GetRoundRectPath(&path, Gdiplus::Rect(0, 0, 100, 50), 10);
    EXPECT_EQ(arcWidths(path), (std::vector<float>{5, 5, 5, 5}));
    GetRoundRectPath(&path, Gdiplus::Rect(0, 0, 30, 50), 80);  // the width limits the diameter
    RectF bounds;
    path.GetBounds(&bounds);
    EXPECT_EQ(arcWidths(path)[0], 15);
    EXPECT_FLOAT_EQ(bounds.Width, 29);

    std::unique_ptr<Bitmap> filled(MaskFromPath(&path, 30, 50, 100));
    EXPECT_EQ(At(filled.get(), 15, 25).GetValue(), 0x64000000u);
    EXPECT_EQ(At(filled.get(), 0, 0).GetA(), 0);
}

TEST(ImagePainters, NinePiecesOfA90By67PictureStretchTo300By100) {
    boost::intrusive_ptr<MImageCenterStretch> p(new MImageCenterStretch());
    EXPECT_EQ(p->RefCount(), 1);
    auto* picture = new Counted();
    p->Init(picture, true, 18, 72, 27, 40);
    TCanvas canvas;
    Graphics g(canvas.Handle());
    p->Paint(&g, 10, 20, 300, 100);
    const auto& ops = canvas.Ops();
    ASSERT_EQ(ops.size(), 9u);
    EXPECT_EQ(ops[0].rect, ::Rect(10, 20, 28, 47));  // top left, unscaled
    EXPECT_EQ(ops[0].source, ::Rect(0, 0, 18, 27));
    EXPECT_EQ(ops[2].rect, ::Rect(292, 20, 310, 47));           // the right column starts at 292, 18 wide
    EXPECT_EQ(ops[6].rect.Top, 93);                             // the bottom row
    EXPECT_EQ(ops[4].rect, ::Rect(28, 47, 28 + 264, 47 + 46));  // the centre, stretched
    EXPECT_EQ(ops[4].source, ::Rect(18, 27, 72, 40));           // 54 x 13 of the picture
    EXPECT_EQ(ops[8].rect, ::Rect(292, 93, 310, 120));
    canvas.ClearOps();
    p->Paint(&g, 10, 20, 300, 100, true);
    ASSERT_EQ(canvas.Ops().size(), 8u);
    for (const auto& op : canvas.Ops()) EXPECT_NE(op.rect, ::Rect(28, 47, 292, 93));

    // Init deletes an owned picture, never one it does not own.
    auto* second = new Counted();
    EXPECT_EQ(Counted::alive, 2);
    p->Init(second, false, 1, 2, 1, 2);
    EXPECT_EQ(Counted::alive, 1);
    p->Init(nullptr, false, 0, 0, 0, 0);
    EXPECT_EQ(Counted::alive, 1);
    delete second;

    // Without a picture, tinting does nothing and throws nothing.
    p->Colorize(0.5f, 0.5f, 0.5f);
    p->Transparency(10);
    EXPECT_EQ(p->GetImage(), nullptr);
    p->Paint(&g, 0, 0, 10, 10);
    EXPECT_EQ(canvas.Ops().size(), 8u);

    // A system colour resolves before it tints: the button face is grey 240 on white.
    p->Init(Filled(4, 4, Color(255, 255, 255)), true, 1, 3, 1, 3);
    p->Colorize(clBtnFace);
    Bitmap* tinted = static_cast<Bitmap*>(p->GetImage());
    EXPECT_EQ(At(tinted, 2, 2).GetValue(), 0xFFF0F0F0u);
    p->Transparency(128);
    EXPECT_EQ(At(static_cast<Bitmap*>(p->GetImage()), 2, 2).GetA(), 128);

    // The last pointer lets go: the painter and its owned picture go.
    boost::intrusive_ptr<MImageCenterStretch> q(new MImageCenterStretch());
    q->Init(new Counted(), true, 18, 72, 27, 40);
    boost::intrusive_ptr<MImageCenterStretch> r = q;
    EXPECT_EQ(q->RefCount(), 2);
    q.reset();
    EXPECT_EQ(Counted::alive, 1);
    r.reset();
    EXPECT_EQ(Counted::alive, 0);
}

TEST(ImagePainters, DropShadowLayersAndTheirFramePieces) {
    auto shadow = GenerateDropShadowLayer(4, 6, 0, 0, 128);
    EXPECT_EQ(shadow->getOuterLeftEdge(), 13);
    EXPECT_EQ(shadow->getOuterRightEdge(), 13);
    EXPECT_EQ(shadow->getOuterTopEdge(), 13);
    EXPECT_EQ(shadow->getOuterBottomEdge(), 13);
    EXPECT_EQ(shadow->GetImage()->GetWidth(), 34u);
    EXPECT_EQ(shadow->GetImage()->GetHeight(), 34u);
    EXPECT_EQ(shadow->getOuterLeftMargin(), 6);
    EXPECT_EQ(shadow->getOuterTopMargin(), 6);
    EXPECT_EQ(shadow->getOuterBottomMargin(), 6);
    Bitmap* picture = static_cast<Bitmap*>(shadow->GetImage());
    EXPECT_EQ(picture->GetPixelFormat(), Gdiplus::PixelFormat32bppARGB);
    int most = 0;
    for (int y = 0; y < 34; ++y)
        for (int x = 0; x < 34; ++x) most = std::max<int>(most, At(picture, x, y).GetA());
    EXPECT_LE(most, 128);
    EXPECT_GT(most, 100);
    EXPECT_EQ(At(picture, 0, 0).GetA(), 0);
    EXPECT_EQ(At(picture, 17, 17).GetR(), 0);  // black

    auto down = GenerateDropShadowLayer(4, 6, 0, 3, 128);
    EXPECT_EQ(down->getOuterTopMargin(), 0);
    EXPECT_EQ(down->getOuterBottomMargin(), 12);
    auto right = GenerateDropShadowLayer(4, 6, 3, 0, 128);
    EXPECT_EQ(right->getOuterLeftMargin(), 3);
    EXPECT_EQ(right->getOuterRightMargin(), 9);

    // The pieces: corners at their size, straights stretched along their length.
    TCanvas canvas;
    Graphics g(canvas.Handle());
    shadow->paintOuterTopRight(&g, 5, 6);
    shadow->paintOuterLeftStraight(&g, 0, 13, 50);
    shadow->paintOuterBottomStraight(&g, 13, 70, 40);
    const auto& ops = canvas.Ops();
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].rect, ::Rect(5, 6, 18, 19));
    EXPECT_EQ(ops[0].source, ::Rect(21, 0, 34, 13));
    EXPECT_EQ(ops[1].rect, ::Rect(0, 13, 13, 63));
    EXPECT_EQ(ops[1].source, ::Rect(0, 13, 13, 21));
    EXPECT_EQ(ops[2].rect, ::Rect(13, 70, 53, 83));
    EXPECT_EQ(ops[2].source, ::Rect(13, 21, 21, 34));
}
