#include "ZeltoUtility/GdiplusHelpers.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "rtl/Exception.h"
#include "rtl/SysUtils.h"
#include "system/FileIo.h"
#include "system/Files.h"
#include "system/Paths.h"

using namespace Gdiplus;

namespace ZeltoUtility {

namespace {

bool ReadWhole(const AnsiString& fileName, std::string& bytes) {
    if (!FileExists(fileName)) return false;
    std::string native = sys::NativePath(fileName);
    return !native.empty() && sys::ReadFile(native, bytes);
}

// Runs f over every pixel (blue, green, red, alpha; straight alpha) of the whole bitmap.
template <class F>
void EachPixel(Bitmap* bitmap, F f) {
    BitmapData data;
    Gdiplus::Rect whole(0, 0, static_cast<INT>(bitmap->GetWidth()), static_cast<INT>(bitmap->GetHeight()));
    Status s = bitmap->LockBits(&whole, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, &data);
    if (s != Ok) throw Exception("LockBits mislukt " + IntToStr(static_cast<int>(s)));
    int stride = std::abs(data.Stride);
    for (UINT y = 0; y < data.Height; ++y) {
        uint8_t* row = static_cast<uint8_t*>(data.Scan0) + static_cast<size_t>(y) * stride;
        for (UINT x = 0; x < data.Width; ++x) f(row + x * 4);
    }
    bitmap->UnlockBits(&data);
}

float HueToChannel(float p, float q, float t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (6 * t < 1) return p + (q - p) * 6 * t;
    if (2 * t < 1) return q;
    if (3 * t < 2) return p + (q - p) * (2.0f / 3.0f - t) * 6;
    return p;
}

// Truncation toward zero; values outside a byte (a lightness factor above 1) are held at the
// ends instead of wrapping.
unsigned char ToByte(float v) {
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<unsigned char>(v);
}

}  // namespace

void RgbToHsl(unsigned char red, unsigned char green, unsigned char blue, float& hue, float& saturation,
              float& lightness) {
    float r = red / 255.0f, g = green / 255.0f, b = blue / 255.0f;
    float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    lightness = (mx + mn) / 2;
    if (mx == mn) {
        hue = saturation = 0;
        return;
    }
    float d = mx - mn;
    saturation = lightness < 0.5f ? d / (mx + mn) : d / (2 - mx - mn);
    float dR = ((mx - r) / 6 + d / 2) / d, dG = ((mx - g) / 6 + d / 2) / d, dB = ((mx - b) / 6 + d / 2) / d;
    if (r == mx)
        hue = dB - dG;
    else if (g == mx)
        hue = 1.0f / 3.0f + dR - dB;
    else
        hue = 2.0f / 3.0f + dG - dR;
    if (hue < 0) hue += 1;
    if (hue > 1) hue -= 1;
}

void HslToRgb(float hue, float saturation, float lightness, unsigned char& red, unsigned char& green,
              unsigned char& blue) {
    if (saturation == 0) {
        red = green = blue = ToByte(lightness * 255);
        return;
    }
    float q =
        lightness < 0.5f ? lightness * (1 + saturation) : lightness + saturation - lightness * saturation;
    float p = 2 * lightness - q;
    red = ToByte(HueToChannel(p, q, hue + 1.0f / 3.0f) * 255);
    green = ToByte(HueToChannel(p, q, hue) * 255);
    blue = ToByte(HueToChannel(p, q, hue - 1.0f / 3.0f) * 255);
}

Image* LaadGdiplusImage(AnsiString fileName) {
    std::string bytes;
    if (!ReadWhole(fileName, bytes)) return nullptr;
    std::unique_ptr<Image> image(Image::FromBytes(bytes.data(), bytes.size()));
    if (image->GetLastStatus() != Ok) return nullptr;
    if (image->GetPixelFormat() == PixelFormat32bppPARGB) return image.release();
    INT w = static_cast<INT>(image->GetWidth()), h = static_cast<INT>(image->GetHeight());
    auto* bitmap = new Bitmap(w, h, PixelFormat32bppPARGB);
    Graphics g(bitmap);
    g.DrawImage(image.get(), 0, 0, w, h);
    return bitmap;
}

Bitmap* LaadGdiplusBitmap(AnsiString fileName) {
    std::string bytes;
    if (!ReadWhole(fileName, bytes)) return nullptr;
    std::unique_ptr<Bitmap> bitmap(Bitmap::FromBytes(bytes.data(), bytes.size()));
    if (bitmap->GetLastStatus() != Ok) return nullptr;
    return bitmap.release();
}

void Colorize(Bitmap* bitmap, float hue, float saturation, float lightness) {
    EachPixel(bitmap, [&](uint8_t* px) {
        float h, s, l;
        RgbToHsl(px[2], px[1], px[0], h, s, l);
        HslToRgb(hue, saturation, lightness * l, px[2], px[1], px[0]);
    });
}

void Transparency(Bitmap* bitmap, unsigned char alpha) {
    EachPixel(bitmap, [&](uint8_t* px) { px[3] = static_cast<uint8_t>((alpha * px[3] + 128) / 255); });
}

void BitmapToGrayscale(Bitmap* bitmap) {
    EachPixel(bitmap, [](uint8_t* px) {
        uint8_t grey = static_cast<uint8_t>((11 * px[0] + 59 * px[1] + 30 * px[2] + 50) / 100);
        px[0] = px[1] = px[2] = grey;
    });
}

Bitmap* CopyImageToBitmap(Image* image) {
    INT w = static_cast<INT>(image->GetWidth()), h = static_cast<INT>(image->GetHeight());
    auto* bitmap = new Bitmap(w, h, PixelFormat32bppPARGB);
    Graphics g(bitmap);
    g.Clear(Color(0x00FFFFFF));
    g.DrawImage(image, 0, 0, w, h);
    return bitmap;
}

Bitmap* ScaleImage(Image* image, int width, int height, bool keepAspect) {
    // A picture without size has no aspect to keep.
    if (keepAspect && image->GetWidth() > 0 && image->GetHeight() > 0 && height != 0) {
        float r = static_cast<float>(image->GetWidth()) / static_cast<float>(image->GetHeight());
        if (r > static_cast<float>(width) / static_cast<float>(height))
            height = static_cast<int>(static_cast<float>(width) / r);
        else
            width = static_cast<int>(r * static_cast<float>(height));
    }
    auto* bitmap = new Bitmap(width, height, PixelFormat32bppPARGB);
    Graphics g(bitmap);
    g.SetInterpolationMode(InterpolationModeHighQualityBicubic);
    g.DrawImage(image, Gdiplus::Rect(0, 0, width, height));
    return bitmap;
}

std::vector<int> GaussianKernel(float radius) {
    int r = static_cast<int>(radius);
    // Sigma would be 0 and the weights' sum 0: one full weight instead.
    if (r < 1) return {1000};
    float sigma = static_cast<float>(r) / 3.0f;
    std::vector<int> kernel;
    int sum = 0;
    for (int i = -r; i <= r; ++i) {
        float w = 1000.0f * std::exp(-static_cast<float>(i * i) / (2 * sigma * sigma)) /
                  std::sqrt(2 * std::numbers::pi_v<float> * sigma);
        kernel.push_back(static_cast<int>(w + 0.5f));
        sum += kernel.back();
    }
    for (int& w : kernel) w = sum > 0 ? w * 1000 / sum : 0;
    return kernel;
}

Bitmap* GaussianBlur(Bitmap* bitmap, float radius) {
    std::vector<int> kernel = GaussianKernel(radius);
    int r = static_cast<int>(kernel.size() / 2);
    INT width = static_cast<INT>(bitmap->GetWidth()), height = static_cast<INT>(bitmap->GetHeight());
    Gdiplus::Rect whole(0, 0, width, height);
    BitmapData src, mid, dst;
    bitmap->LockBits(&whole, ImageLockModeRead, PixelFormat32bppPARGB, &src);
    auto* intermediate = new Bitmap(width, height, PixelFormat32bppPARGB);
    auto* result = new Bitmap(width, height, PixelFormat32bppARGB);
    intermediate->LockBits(&whole, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppPARGB, &mid);
    result->LockBits(&whole, ImageLockModeWrite, PixelFormat32bppPARGB, &dst);
    int stride = std::abs(src.Stride);
    auto at = [stride](const BitmapData& d, int x, int y) {
        return static_cast<uint8_t*>(d.Scan0) + static_cast<size_t>(y) * stride + x * 4;
    };
    if (src.Scan0 && mid.Scan0 && dst.Scan0) {
        for (int pass = 0; pass < 2; ++pass) {
            const BitmapData& in = pass == 0 ? src : mid;
            const BitmapData& out = pass == 0 ? mid : dst;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    for (int c = 0; c < 4; ++c) {
                        int sum = 0;
                        for (int k = -r; k <= r; ++k) {
                            int w = kernel[k + r];
                            if (w == 0) continue;
                            int sx = pass == 0 ? x : std::clamp(x + k, 0, width - 1);
                            int sy = pass == 0 ? std::clamp(y + k, 0, height - 1) : y;
                            sum += w * at(in, sx, sy)[c];
                        }
                        at(out, x, y)[c] = static_cast<uint8_t>(std::clamp(sum / 1000, 0, 255));
                    }
        }
    }
    bitmap->UnlockBits(&src);
    intermediate->UnlockBits(&mid);
    result->UnlockBits(&dst);
    delete intermediate;
    return result;
}

Bitmap* MaskFromPath(GraphicsPath* path, int width, int height, int alpha) {
    auto* bitmap = new Bitmap(width, height, PixelFormat32bppPARGB);
    Graphics g(bitmap);
    SolidBrush brush(Color(static_cast<ARGB>(alpha & 0xFF) << 24));
    g.FillPath(&brush, path);
    return bitmap;
}

Bitmap* GetAlphaMask(Image* image) {
    INT w = static_cast<INT>(image->GetWidth()), h = static_cast<INT>(image->GetHeight());
    auto* bitmap = new Bitmap(w, h, PixelFormat32bppPARGB);
    ColorMatrix m;
    m.m[3][0] = m.m[3][1] = m.m[3][2] = -1;
    m.m[3][3] = 1;
    m.m[4][0] = m.m[4][1] = m.m[4][2] = 1;
    m.m[4][4] = 1;
    ImageAttributes attributes;
    attributes.SetColorMatrix(&m, ColorMatrixFlagsDefault, ColorAdjustTypeBitmap);
    Graphics g(bitmap);
    g.DrawImage(image, Gdiplus::Rect(0, 0, w, h), 0, 0, w, h, UnitPixel, &attributes);
    return bitmap;
}

void GetRoundRectPath(GraphicsPath* path, Gdiplus::Rect rect, int diameter) {
    int w = rect.Width, h = rect.Height;
    int d = std::min({diameter, w, h});
    Gdiplus::Rect box(rect.X, rect.Y, d, d);
    path->Reset();
    path->AddArc(box, 180, 90);
    if (d == 20) {
        box.Width += 1;
        box.Height += 1;
        w -= 1;
        h -= 1;
    }
    box.X += w - d - 1;
    path->AddArc(box, 270, 90);
    box.Y += h - d - 1;
    path->AddArc(box, 0, 90);
    box.X -= w - d - 1;
    path->AddArc(box, 90, 90);
    path->CloseFigure();
}

void Maxpect(int sourceWidth, int sourceHeight, int& width, int& height, int& offsetX, int& offsetY) {
    offsetX = offsetY = 0;
    if (sourceWidth == 0 || sourceHeight == 0) {
        width = height = 0;
        return;
    }
    // 32-bit arithmetic, wrapping like the integers it describes rather than overflowing.
    auto mulDiv = [](int a, int b, int c) {
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(a) * b)) / c;
    };
    if (static_cast<double>(width) / height > static_cast<double>(sourceWidth) / sourceHeight) {
        int w = mulDiv(height, sourceWidth, sourceHeight);
        offsetX = (width - w) / 2;
        width = w;
    } else {
        int h = mulDiv(width, sourceHeight, sourceWidth);
        offsetY = (height - h) / 2;
        height = h;
    }
}

void DrawGdiplusImageToCanvas(Image* image, TCanvas* canvas, int width, int height) {
    if (!image || !canvas) return;
    int w = width, h = height, ox, oy;
    Maxpect(static_cast<int>(image->GetWidth()), static_cast<int>(image->GetHeight()), w, h, ox, oy);
    Graphics g(canvas->Handle());
    g.SetInterpolationMode(InterpolationModeHighQualityBicubic);
    g.DrawImage(image, (width - w) / 2, (height - h) / 2, w, h);
}

}  // namespace ZeltoUtility
