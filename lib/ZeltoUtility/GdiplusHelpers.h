#pragma once
// Picture helpers over the imaging object model: loading, recolouring, transparency, grey,
// scaling, blur, masks, rounded-rectangle paths and drawing a picture fitted into a canvas.
// Every function that returns a picture returns a new one that the caller deletes.
#include <vector>

#include "draw/Gdiplus.h"
#include "forms/Graphics.h"
#include "rtl/AnsiString.h"

namespace ZeltoUtility {

// Null when the file is missing, cannot be read or does not decode. The file is read whole
// and closed at once. A picture that is not premultiplied comes back as a premultiplied copy.
Gdiplus::Image* LaadGdiplusImage(AnsiString fileName);
// The same without the conversion.
Gdiplus::Bitmap* LaadGdiplusBitmap(AnsiString fileName);

// These change the bitmap in place; "LockBits mislukt <status>" when it cannot be locked.
void Colorize(Gdiplus::Bitmap* bitmap, float hue, float saturation, float lightness);
void Transparency(Gdiplus::Bitmap* bitmap, unsigned char alpha);
void BitmapToGrayscale(Gdiplus::Bitmap* bitmap);

Gdiplus::Bitmap* CopyImageToBitmap(Gdiplus::Image* image);
Gdiplus::Bitmap* ScaleImage(Gdiplus::Image* image, int width, int height, bool keepAspect);
// The integer weights (per 1000) of the blur for offsets -r..r, r the radius truncated; a
// radius below 1 gives the single weight 1000, so such a blur is a plain copy.
std::vector<int> GaussianKernel(float radius);
Gdiplus::Bitmap* GaussianBlur(Gdiplus::Bitmap* bitmap, float radius);
Gdiplus::Bitmap* MaskFromPath(Gdiplus::GraphicsPath* path, int width, int height, int alpha);
Gdiplus::Bitmap* GetAlphaMask(Gdiplus::Image* image);
void GetRoundRectPath(Gdiplus::GraphicsPath* path, Gdiplus::Rect rect, int diameter);
void Maxpect(int sourceWidth, int sourceHeight, int& width, int& height, int& offsetX, int& offsetY);
void DrawGdiplusImageToCanvas(Gdiplus::Image* image, TCanvas* canvas, int width, int height);

// The hue, saturation and lightness (each 0 to 1) of a colour, and back to 0..255 channels;
// single precision, channels truncated.
void RgbToHsl(unsigned char red, unsigned char green, unsigned char blue, float& hue, float& saturation,
              float& lightness);
void HslToRgb(float hue, float saturation, float lightness, unsigned char& red, unsigned char& green,
              unsigned char& blue);

}  // namespace ZeltoUtility
