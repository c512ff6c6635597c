#include "draw/ImageDecode.h"

// jpeglib.h needs FILE declared first.
#include <cstdio>

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstring>

namespace draw {

namespace {

bool SizeOk(int64_t w, int64_t h) {
    return w > 0 && h > 0 && w <= 65535 && h <= 65535 && w * h <= kMaxPixels;
}

uint32_t Le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

DecodeResult DecodeImage(const void* data, size_t size, DecodedImage& out) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    out = DecodedImage{};
    if (size >= 8 && std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) == 0) return DecodePng(p, size, out);
    if (size >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) return DecodeJpeg(p, size, out);
    if (size >= 2 && p[0] == 'B' && p[1] == 'M') return DecodeBmp(p, size, out);
    return DecodeResult::UnknownFormat;
}

DecodeResult DecodePng(const uint8_t* data, size_t size, DecodedImage& out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return DecodeResult::Damaged;
    if (!SizeOk(image.width, image.height)) {
        png_image_free(&image);
        return DecodeResult::Damaged;
    }
    out.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_BGRA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.bgra.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    if (!png_image_finish_read(&image, nullptr, out.bgra.data(), out.width * 4, nullptr)) {
        png_image_free(&image);
        out = DecodedImage{};
        return DecodeResult::Damaged;
    }
    return DecodeResult::Ok;
}

namespace {

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void JpegFail(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}
// A warning means damaged or missing data, which is refused anyway; stopping at the first one
// keeps a few hundred bytes that claim a huge picture from costing seconds of decoding.
void JpegWarning(j_common_ptr cinfo, int level) {
    if (level < 0) std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

}  // namespace

DecodeResult DecodeJpeg(const uint8_t* data, size_t size, DecodedImage& out) {
    // Everything the jump skips is plain data, so leaving by longjmp leaks nothing but what
    // jpeg_destroy_decompress frees.
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegFail;
    err.mgr.emit_message = JpegWarning;
    std::vector<uint8_t>* pixels = &out.bgra;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        pixels->clear();
        return DecodeResult::Damaged;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    if (!SizeOk(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return DecodeResult::Damaged;
    }
    cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    int w = static_cast<int>(cinfo.output_width), h = static_cast<int>(cinfo.output_height);
    pixels->assign(static_cast<size_t>(w) * h * 4, 0);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels->data() + static_cast<size_t>(cinfo.output_scanline) * w * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    out.width = w;
    out.height = h;
    out.hasAlpha = false;
    return DecodeResult::Ok;
}

DecodeResult DecodeBmp(const uint8_t* data, size_t size, DecodedImage& out) {
    // File header (14 bytes), then an info header of 12 (core) or at least 40 bytes.
    if (size < 26) return DecodeResult::Damaged;
    uint32_t offBits = Le32(data + 10);
    uint32_t infoSize = Le32(data + 14);
    if (infoSize != 12 && infoSize < 40) return DecodeResult::Damaged;
    if (14 + static_cast<uint64_t>(infoSize) > size) return DecodeResult::Damaged;
    const uint8_t* info = data + 14;
    int64_t width, height;
    int bits, planes;
    uint32_t compression = 0, colorsUsed = 0;
    if (infoSize == 12) {
        width = Le16(info + 4);
        height = static_cast<int16_t>(Le16(info + 6));
        planes = Le16(info + 8);
        bits = Le16(info + 10);
    } else {
        width = static_cast<int32_t>(Le32(info + 4));
        height = static_cast<int32_t>(Le32(info + 8));
        planes = Le16(info + 12);
        bits = Le16(info + 14);
        compression = Le32(info + 16);
        colorsUsed = Le32(info + 32);
    }
    bool topDown = height < 0;
    if (topDown) height = -height;
    if (planes != 1 || !SizeOk(width, height)) return DecodeResult::Damaged;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return DecodeResult::Damaged;
    // Only uncompressed rows and bit fields; run-length coded files are not read.
    constexpr uint32_t BI_RGB = 0, BI_BITFIELDS = 3;
    if (compression != BI_RGB && !(compression == BI_BITFIELDS && (bits == 16 || bits == 32)))
        return DecodeResult::UnknownFormat;

    uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
    if (bits == 16 && compression == BI_RGB) {
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    } else if (bits == 32 && compression == BI_RGB) {
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    } else if (compression == BI_BITFIELDS) {
        // In the info header from version 4 on, else right after a 40-byte header.
        uint64_t at = 14 + 40;
        if (at + 12 > size) return DecodeResult::Damaged;
        masks[0] = Le32(data + at), masks[1] = Le32(data + at + 4), masks[2] = Le32(data + at + 8);
        if (infoSize >= 56) masks[3] = Le32(data + at + 12);
    }
    std::vector<uint32_t> palette;
    if (bits <= 8) {
        uint64_t entries = colorsUsed ? colorsUsed : (1u << bits);
        if (entries > 256) return DecodeResult::Damaged;
        int entrySize = infoSize == 12 ? 3 : 4;
        uint64_t at = 14 + static_cast<uint64_t>(infoSize);
        if (at + entries * entrySize > size) return DecodeResult::Damaged;
        for (uint64_t i = 0; i < entries; ++i) {
            const uint8_t* e = data + at + i * entrySize;
            palette.push_back(e[0] | (e[1] << 8) | (e[2] << 16) | 0xFF000000u);
        }
    }
    uint64_t rowBytes = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
    if (offBits > size || rowBytes * height > size - offBits) return DecodeResult::Damaged;

    auto channel = [](uint32_t v, uint32_t mask) -> uint8_t {
        if (!mask) return 0;
        int shift = 0;
        while (!((mask >> shift) & 1)) ++shift;
        uint32_t max = mask >> shift;
        return static_cast<uint8_t>(((v & mask) >> shift) * 255 / max);
    };
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.hasAlpha = masks[3] != 0;
    out.bgra.assign(static_cast<size_t>(width) * height * 4, 0);
    for (int64_t y = 0; y < height; ++y) {
        const uint8_t* src = data + offBits + rowBytes * (topDown ? y : height - 1 - y);
        uint8_t* dst = out.bgra.data() + y * width * 4;
        for (int64_t x = 0; x < width; ++x, dst += 4) {
            uint32_t px;
            if (bits <= 8) {
                int perByte = 8 / bits;
                int idx = (src[x / perByte] >> ((perByte - 1 - x % perByte) * bits)) & ((1 << bits) - 1);
                if (static_cast<size_t>(idx) >= palette.size()) {
                    out = DecodedImage{};
                    return DecodeResult::Damaged;
                }
                px = palette[idx];
                dst[0] = px & 0xFF, dst[1] = (px >> 8) & 0xFF, dst[2] = (px >> 16) & 0xFF, dst[3] = 255;
                continue;
            }
            if (bits == 24) {
                dst[0] = src[x * 3], dst[1] = src[x * 3 + 1], dst[2] = src[x * 3 + 2], dst[3] = 255;
                continue;
            }
            px = bits == 16 ? Le16(src + x * 2) : Le32(src + x * 4);
            dst[0] = channel(px, masks[2]);
            dst[1] = channel(px, masks[1]);
            dst[2] = channel(px, masks[0]);
            dst[3] = masks[3] ? channel(px, masks[3]) : 255;
        }
    }
    return DecodeResult::Ok;
}

}  // namespace draw
