#pragma once
// Vertical two-colour gradients for the till's shaded buttons and cells, and the colour
// arithmetic behind them: lighter and darker shades that keep hue and saturation (HSL).
// Canvas colours that are system colours are resolved before any arithmetic; GDI+ colours
// are taken as they are.
#include "draw/Gdiplus.h"
#include "forms/Graphics.h"

namespace Devudo {

struct VerloopKleur {
    VerloopKleur(TColor boven, TColor onder) : first(boven), second(onder) {}
    TColor first;   // the top, lighter colour
    TColor second;  // the bottom, darker colour
};

struct GdiplusVerloopKleur {
    GdiplusVerloopKleur(const Gdiplus::Color& boven, const Gdiplus::Color& onder)
        : first(boven), second(onder) {}
    Gdiplus::Color first;
    Gdiplus::Color second;
};

// One pen line per row, each channel blended in integers; the bottom colour itself is
// never reached. The pen is left solid, one wide and in the last row's colour.
void ZltDrawVerloop(TCanvas* canvas, TRect& rect, TColor boven, TColor onder);
void ZltDrawVerloop(TCanvas* canvas, TRect& rect, const VerloopKleur& kleur);
void ZltDrawVerloop(Gdiplus::Graphics* graphics, Gdiplus::Rect& rect, Gdiplus::Color boven,
                    Gdiplus::Color onder);
void ZltDrawVerloop(Gdiplus::Graphics* graphics, Gdiplus::Rect& rect, const GdiplusVerloopKleur& kleur);

// Lightness becomes (1 - factor) + lightness * factor: 1 keeps the colour, 0 gives white.
TColor Lighten(TColor kleur, double factor);
// Lightness becomes lightness * factor: 1 keeps the colour, 0 gives black.
TColor Darken(TColor kleur, double factor);
// The colour's lightness spread by spread around its own, kept inside 0..1 by shifting.
VerloopKleur CalcVerloop(TColor kleur, double spread);

// Hue, saturation and lightness 0..1 of the three low bytes of kleur (no resolving here).
void ccRGBtoHSL(TColor kleur, double* hue, double* saturation, double* lightness);
// Channels truncated toward zero; values outside 0..1 are not clamped.
void ccHSLtoRGB(double hue, double saturation, double lightness, TColor& kleur);

}  // namespace Devudo
