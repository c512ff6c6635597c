#include "Devudo/Verloop.h"

#include <algorithm>
#include <cmath>

namespace Devudo {

namespace {

constexpr double eenDeel255 = 1.0 / 255.0;
constexpr double eenZesde = 1.0 / 6.0;
constexpr double eenDerde = 1.0 / 3.0;
constexpr double tweeDerde = 2.0 / 3.0;

int rood(TColor c) {
    return c & 0xFF;
}
int groen(TColor c) {
    return (c >> 8) & 0xFF;
}
int blauw(TColor c) {
    return (c >> 16) & 0xFF;
}

double hueNaarKanaal(double m1, double m2, double h) {
    if (h < 0 || std::isnan(h)) h += 1;
    if (h > 1) h -= 1;
    if (6 * h < 1) return (m2 - m1) * 6 * h + m1;
    if (2 * h < 1) return m2;
    if (3 * h < 2) return (m2 - m1) * (tweeDerde - h) * 6 + m1;
    return m1;
}

TColor metLichtheid(TColor kleur, double lichtheid) {
    double h = 0, s = 0, l = 0;
    ccRGBtoHSL(kleur, &h, &s, &l);
    TColor uit = 0;
    ccHSLtoRGB(h, s, lichtheid, uit);
    return uit;
}

}  // namespace

void ccRGBtoHSL(TColor kleur, double* hue, double* saturation, double* lightness) {
    double r = rood(kleur) * eenDeel255;
    double g = groen(kleur) * eenDeel255;
    double b = blauw(kleur) * eenDeel255;
    double mn = std::min(r, std::min(g, b));
    double mx = std::max(r, std::max(g, b));
    double d = mx - mn;
    *lightness = (mx + mn) * 0.5;
    if (d == 0) {
        *hue = 0;
        *saturation = 0;
        return;
    }
    *saturation = *lightness < 0.5 ? d / (mx + mn) : d / (2.0 - mx - mn);
    double dR = ((mx - r) * eenZesde + d * 0.5) / d;
    double dG = ((mx - g) * eenZesde + d * 0.5) / d;
    double dB = ((mx - b) * eenZesde + d * 0.5) / d;
    double h = 0;
    if (r == mx)
        h = dB - dG;
    else if (g == mx)
        h = eenDerde + dR - dB;
    else if (b == mx)
        h = tweeDerde + dG - dR;
    if (h < 0) h += 1;
    if (h > 1) h -= 1;
    *hue = h;
}

void ccHSLtoRGB(double hue, double saturation, double lightness, TColor& kleur) {
    double r, g, b;
    if (saturation == 0) {
        r = g = b = lightness * 255.0;
    } else {
        double m2 = lightness < 0.5 ? (1.0 + saturation) * lightness
                                    : (lightness + saturation) - saturation * lightness;
        double m1 = 2.0 * lightness - m2;
        r = hueNaarKanaal(m1, m2, hue + eenDerde) * 255.0;
        g = hueNaarKanaal(m1, m2, hue) * 255.0;
        b = hueNaarKanaal(m1, m2, hue - eenDerde) * 255.0;
    }
    // Beyond 0..1 a channel may pass 255 and spill into the next one, as the sum is taken whole.
    kleur =
        static_cast<TColor>(static_cast<int>(r) + static_cast<int>(g) * 256 + static_cast<int>(b) * 65536);
}

TColor Lighten(TColor kleur, double factor) {
    double h = 0, s = 0, l = 0;
    ccRGBtoHSL(ColorToRGB(kleur), &h, &s, &l);
    TColor uit = 0;
    ccHSLtoRGB(h, s, (1.0 - factor) + l * factor, uit);
    return uit;
}

TColor Darken(TColor kleur, double factor) {
    double h = 0, s = 0, l = 0;
    ccRGBtoHSL(ColorToRGB(kleur), &h, &s, &l);
    TColor uit = 0;
    ccHSLtoRGB(h, s, l * factor, uit);
    return uit;
}

VerloopKleur CalcVerloop(TColor kleur, double spread) {
    TColor rgb = ColorToRGB(kleur);
    double h = 0, s = 0, l = 0;
    ccRGBtoHSL(rgb, &h, &s, &l);
    double half = spread * 0.5;
    double hoog = l + half;
    double laag = l - half;
    if (laag < 0) {
        laag = 0;
        hoog = spread;
    } else if (hoog > 1) {
        hoog = 1;
        laag = 1.0 - spread;
    }
    return VerloopKleur(metLichtheid(rgb, hoog), metLichtheid(rgb, laag));
}

void ZltDrawVerloop(TCanvas* canvas, TRect& rect, TColor boven, TColor onder) {
    TColor a = ColorToRGB(boven);
    TColor b = ColorToRGB(onder);
    canvas->Pen()->Style = psSolid;
    canvas->Pen()->Width = 1;
    int n = rect.Bottom - rect.Top;
    for (int i = 0; i < n; ++i) {
        int r = (rood(a) * (n - i) + rood(b) * i) / n;
        int g = (groen(a) * (n - i) + groen(b) * i) / n;
        int bl = (blauw(a) * (n - i) + blauw(b) * i) / n;
        canvas->Pen()->Color = r + g * 256 + bl * 65536;
        canvas->MoveTo(rect.Left, rect.Top + i);
        canvas->LineTo(rect.Right, rect.Top + i);
    }
}

void ZltDrawVerloop(TCanvas* canvas, TRect& rect, const VerloopKleur& kleur) {
    ZltDrawVerloop(canvas, rect, kleur.first, kleur.second);
}

void ZltDrawVerloop(Gdiplus::Graphics* graphics, Gdiplus::Rect& rect, Gdiplus::Color boven,
                    Gdiplus::Color onder) {
    Gdiplus::LinearGradientBrush brush(Gdiplus::Point(0, rect.Y - 1), Gdiplus::Point(0, rect.Y + rect.Height),
                                       boven, onder);
    brush.SetWrapMode(Gdiplus::WrapModeTile);
    graphics->FillRectangle(&brush, rect.X, rect.Y, rect.Width, rect.Height);
}

void ZltDrawVerloop(Gdiplus::Graphics* graphics, Gdiplus::Rect& rect, const GdiplusVerloopKleur& kleur) {
    ZltDrawVerloop(graphics, rect, kleur.first, kleur.second);
}

}  // namespace Devudo
