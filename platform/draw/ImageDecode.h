#pragma once
// Decoding pictures into 32-bit pixels: PNG (libpng), JPEG (libjpeg) and BMP (our own
// reader). Damaged, truncated or oversized data is refused, never read past its end.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace draw {

struct DecodedImage {
    int width = 0, height = 0;
    bool hasAlpha = false;      // the picture carries its own alpha
    std::vector<uint8_t> bgra;  // straight alpha, rows width * 4 apart, alpha 255 when none
};

enum class DecodeResult { Ok, UnknownFormat, Damaged };

// Pictures larger than this many pixels are refused (a damaged header can claim anything).
constexpr int64_t kMaxPixels = 64 * 1024 * 1024;

DecodeResult DecodeImage(const void* data, size_t size, DecodedImage& out);
DecodeResult DecodePng(const uint8_t* data, size_t size, DecodedImage& out);
DecodeResult DecodeJpeg(const uint8_t* data, size_t size, DecodedImage& out);
DecodeResult DecodeBmp(const uint8_t* data, size_t size, DecodedImage& out);

}  // namespace draw
