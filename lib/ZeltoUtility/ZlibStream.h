#pragma once
// Thin owners of a zlib deflate and inflate stream, for the zip archives.
#include <cstdint>

#include <zlib.h>

namespace ZeltoUtility {

class ZlibDeflator {
public:
    // raw: no zlib header or trailer (window bits -15), as zip entries need.
    ZlibDeflator(int level, bool raw);
    ~ZlibDeflator();
    ZlibDeflator(const ZlibDeflator&) = delete;
    ZlibDeflator& operator=(const ZlibDeflator&) = delete;

    void SetInput(const void* data, uint32_t length);
    // Deflates into out and returns the bytes produced; flush is Z_NO_FLUSH or
    // Z_FINISH. A result below outSize means the deflater wants more input
    // (or, with Z_FINISH, is done).
    uint32_t Deflate(void* out, uint32_t outSize, int flush);

private:
    z_stream stream_{};
};

class ZlibInflator {
public:
    // Raw inflate (window bits -15).
    ZlibInflator();
    ~ZlibInflator();
    ZlibInflator(const ZlibInflator&) = delete;
    ZlibInflator& operator=(const ZlibInflator&) = delete;

    void SetInput(const void* data, uint32_t length);
    uint32_t AvailableInput() const { return stream_.avail_in; }
    // Inflates into out; returns the bytes produced and sets ended once the
    // end of the deflate stream has been reached.
    uint32_t Inflate(void* out, uint32_t outSize, bool& ended);

private:
    z_stream stream_{};
};

}  // namespace ZeltoUtility
