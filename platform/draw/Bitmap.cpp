#include "draw/Bitmap.h"

#include "system/FileIo.h"

namespace draw {

bool EncodePng(cairo_surface_t* surface, std::string& bytes) {
    bytes.clear();
    cairo_surface_flush(surface);
    auto write = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    return cairo_surface_write_to_png_stream(surface, write, &bytes) == CAIRO_STATUS_SUCCESS;
}

}  // namespace draw

TBitmap::TBitmap(int width, int height) {
    SetSize(width, height);
}

TBitmap::~TBitmap() {
    canvas_.SetDevice(nullptr);
    device_.reset();
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (surface_ && width == width_ && height == height_) return;
    canvas_.SetDevice(nullptr);
    device_.reset();
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
    width_ = width;
    height_ = height;
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr_ = cairo_create(surface_);
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
    TDeviceCaps caps;
    caps.width = width;
    caps.height = height;
    device_ = std::make_unique<draw::CairoDevice>(cr_, caps);
    canvas_.SetDevice(device_.get());
}

void TBitmap::flushCanvas() const {
    cairo_surface_flush(surface_);
}

TPixelView TBitmap::Pixels() const {
    flushCanvas();
    return TPixelView{cairo_image_surface_get_data(surface_), width_, height_,
                      cairo_image_surface_get_stride(surface_)};
}

uint8_t* TBitmap::ScanLine(int y) {
    if (y < 0 || y >= height_) return nullptr;
    flushCanvas();
    cairo_surface_mark_dirty(surface_);
    return cairo_image_surface_get_data(surface_) +
           static_cast<size_t>(y) * cairo_image_surface_get_stride(surface_);
}

bool TBitmap::SaveToPngFile(const std::string& nativePath) const {
    std::string bytes;
    return draw::EncodePng(surface_, bytes) && sys::ReplaceFileAtomically(nativePath, bytes);
}
