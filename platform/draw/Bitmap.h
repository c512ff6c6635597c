#pragma once
// A picture in memory with a canvas to draw on it.
#include <memory>
#include <string>

#include "draw/CairoDevice.h"
#include "forms/Graphics.h"

// 32-bit premultiplied pixels (blue, green, red, alpha in memory), white and opaque when
// created or resized; its canvas draws with cairo at 96 pixels per inch.
class TBitmap : public TGraphic {
public:
    TBitmap() : TBitmap(0, 0) {}
    TBitmap(int width, int height);
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetWidth(int v) { SetSize(v, height_); }
    void SetHeight(int v) { SetSize(width_, v); }
    // A new size starts a new, white picture.
    void SetSize(int width, int height);
    TPixelView Pixels() const override;
    // Row y of the pixels; null outside the picture.
    uint8_t* ScanLine(int y);
    TCanvas* Canvas() { return &canvas_; }
    // Writes the picture as PNG, replacing the file whole or leaving it as it was.
    bool SaveToPngFile(const std::string& nativePath) const;

private:
    void flushCanvas() const;
    int width_ = 0, height_ = 0;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    std::unique_ptr<draw::CairoDevice> device_;
    TCanvas canvas_;
};

namespace draw {
// The PNG bytes of an image surface (cairo's encoder: straight alpha, 8 bits per channel).
bool EncodePng(cairo_surface_t* surface, std::string& bytes);
}  // namespace draw
