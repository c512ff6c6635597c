#include "ZeltoUtility/ImagePainters.h"

#include <algorithm>
#include <memory>

#include "ZeltoUtility/GdiplusHelpers.h"
#include "forms/Graphics.h"

using namespace Gdiplus;

namespace ZeltoUtility {

MImageCenterStretch::~MImageCenterStretch() {
    if (owned_) delete image_;
}

void MImageCenterStretch::Init(Image* image, bool owned, int x1, int x2, int y1, int y2) {
    if (owned_ && image_ != image) delete image_;
    image_ = image;
    owned_ = owned;
    x1_ = x1, x2_ = x2, y1_ = y1, y2_ = y2;
}

Bitmap* MImageCenterStretch::copy() const {
    INT w = static_cast<INT>(image_->GetWidth()), h = static_cast<INT>(image_->GetHeight());
    auto* bitmap = new Bitmap(w, h, PixelFormat32bppPARGB);
    Graphics g(bitmap);
    g.Clear(Color(0x00FFFFFF));
    g.DrawImage(image_, 0, 0, w, h);
    return bitmap;
}

void MImageCenterStretch::replace(Bitmap* copy) {
    if (owned_) delete image_;
    image_ = copy;
    owned_ = true;
}

void MImageCenterStretch::Colorize(TColor color) {
    uint32_t rgb = static_cast<uint32_t>(color);
    if (rgb & 0x80000000u) rgb = GetSysColor(static_cast<int>(rgb & 0xFFFFFF));
    float h, s, l;
    RgbToHsl(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF, h, s, l);
    Colorize(h, s, l);
}

void MImageCenterStretch::Colorize(Color color) {
    float h, s, l;
    RgbToHsl(color.GetR(), color.GetG(), color.GetB(), h, s, l);
    Colorize(h, s, l);
}

void MImageCenterStretch::Colorize(float hue, float saturation, float lightness) {
    if (!image_) return;
    std::unique_ptr<Bitmap> c(copy());
    ZeltoUtility::Colorize(c.get(), hue, saturation, lightness);
    replace(c.release());
}

void MImageCenterStretch::Transparency(unsigned char alpha) {
    if (!image_) return;
    std::unique_ptr<Bitmap> c(copy());
    ZeltoUtility::Transparency(c.get(), alpha);
    replace(c.release());
}

void MImageCenterStretch::Paint(Graphics* g, int width, int height) {
    Paint(g, 0, 0, width, height, false);
}

void MImageCenterStretch::Paint(Graphics* g, int x, int y, int width, int height) {
    Paint(g, x, y, width, height, false);
}

void MImageCenterStretch::Paint(Graphics* g, int x, int y, int width, int height, bool withoutCentre) {
    if (!image_ || !g) return;
    int W = static_cast<int>(image_->GetWidth()), H = static_cast<int>(image_->GetHeight());
    int right = W - x2_, bottom = H - y2_, midW = x2_ - x1_, midH = y2_ - y1_;
    int rx = width - right, by = height - bottom;
    auto piece = [&](int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh) {
        g->DrawImage(image_, Gdiplus::Rect(dx, dy, dw, dh), sx, sy, sw, sh, UnitPixel);
    };
    piece(x, y, x1_, y1_, 0, 0, x1_, y1_);
    piece(x + x1_, y, rx - x1_, y1_, x1_, 0, midW, y1_);
    piece(x + rx, y, right, y1_, x2_, 0, right, y1_);
    piece(x, y + y1_, x1_, by - y1_, 0, y1_, x1_, midH);
    if (!withoutCentre) piece(x + x1_, y + y1_, rx - x1_, by - y1_, x1_, y1_, midW, midH);
    piece(x + rx, y + y1_, right, by - y1_, x2_, y1_, right, midH);
    piece(x, y + by, x1_, bottom, 0, y2_, x1_, bottom);
    piece(x + x1_, y + by, rx - x1_, bottom, x1_, y2_, midW, bottom);
    piece(x + rx, y + by, right, bottom, x2_, y2_, right, bottom);
}

BlitCornersAndStraights::~BlitCornersAndStraights() {
    if (owned_) delete image_;
}

void BlitCornersAndStraights::InitOuter(Image* image, bool owned, int leftEdge, int rightEdge, int topEdge,
                                        int bottomEdge, int leftMargin, int rightMargin, int topMargin,
                                        int bottomMargin) {
    image_ = image;
    owned_ = owned;
    left_ = leftEdge, right_ = rightEdge, top_ = topEdge, bottom_ = bottomEdge;
    middleWidth_ = image ? static_cast<int>(image->GetWidth()) - leftEdge - rightEdge : 0;
    middleHeight_ = image ? static_cast<int>(image->GetHeight()) - topEdge - bottomEdge : 0;
    leftMargin_ = leftMargin, rightMargin_ = rightMargin, topMargin_ = topMargin,
    bottomMargin_ = bottomMargin;
}

void BlitCornersAndStraights::blit(Graphics* g, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                                   int sh) {
    if (!image_ || !g) return;
    g->DrawImage(image_, Gdiplus::Rect(dx, dy, dw, dh), sx, sy, sw, sh, UnitPixel);
}

void BlitCornersAndStraights::paintOuterTopLeft(Graphics* g, int x, int y) {
    blit(g, x, y, left_, top_, 0, 0, left_, top_);
}
void BlitCornersAndStraights::paintOuterTopRight(Graphics* g, int x, int y) {
    blit(g, x, y, right_, top_, left_ + middleWidth_, 0, right_, top_);
}
void BlitCornersAndStraights::paintOuterBottomLeft(Graphics* g, int x, int y) {
    blit(g, x, y, left_, bottom_, 0, top_ + middleHeight_, left_, bottom_);
}
void BlitCornersAndStraights::paintOuterBottomRight(Graphics* g, int x, int y) {
    blit(g, x, y, right_, bottom_, left_ + middleWidth_, top_ + middleHeight_, right_, bottom_);
}
void BlitCornersAndStraights::paintOuterTopStraight(Graphics* g, int x, int y, int length) {
    blit(g, x, y, length, top_, left_, 0, middleWidth_, top_);
}
void BlitCornersAndStraights::paintOuterBottomStraight(Graphics* g, int x, int y, int length) {
    blit(g, x, y, length, bottom_, left_, top_ + middleHeight_, middleWidth_, bottom_);
}
void BlitCornersAndStraights::paintOuterLeftStraight(Graphics* g, int x, int y, int length) {
    blit(g, x, y, left_, length, 0, top_, left_, middleHeight_);
}
void BlitCornersAndStraights::paintOuterRightStraight(Graphics* g, int x, int y, int length) {
    blit(g, x, y, right_, length, left_ + middleWidth_, top_, right_, middleHeight_);
}

boost::intrusive_ptr<BlitCornersAndStraights> GenerateDropShadowLayer(int radius, int blur, int offsetX,
                                                                      int offsetY, int alpha) {
    int a = radius, b = blur, c = offsetX, d = offsetY;
    int half = (b + 1) / 2;
    int left = std::max(b - c, 0), right = std::max(b + c, 0);
    int mt = std::max(b - d, 0), mb = std::max(b + d, 0);
    int L = a + left + (c > -half ? half + c : 0);
    int R = a + right + (c < half ? half - c : 0);
    int T = a + mt + (d > -half ? half + d : 0);
    int B = a + mb + (d < half ? half - d : 0);
    int width = L + R + 8, height = T + B + 8;
    GraphicsPath path(FillModeAlternate);
    GetRoundRectPath(&path, Gdiplus::Rect(b + 1, b + 1, width - 2 * b, height - 2 * b), 2 * a);
    std::unique_ptr<Bitmap> mask(MaskFromPath(&path, width, height, alpha));
    Bitmap* blurred = GaussianBlur(mask.get(), static_cast<float>(b));
    boost::intrusive_ptr<BlitCornersAndStraights> painter(new BlitCornersAndStraights());
    painter->InitOuter(blurred, true, L, R, T, B, left, right, mt - d, mb + d);
    return painter;
}

}  // namespace ZeltoUtility
