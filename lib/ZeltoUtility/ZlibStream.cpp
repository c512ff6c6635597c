#include "ZeltoUtility/ZlibStream.h"

#include "rtl/Exception.h"

namespace ZeltoUtility {

ZlibDeflator::ZlibDeflator(int level, bool raw) {
    if (deflateInit2(&stream_, level, Z_DEFLATED, raw ? -MAX_WBITS : MAX_WBITS, 9, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw Exception("Deflator, initialisatie van compressie object mislukt.");
}

ZlibDeflator::~ZlibDeflator() {
    deflateEnd(&stream_);
}

void ZlibDeflator::SetInput(const void* data, uint32_t length) {
    stream_.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    stream_.avail_in = length;
}

uint32_t ZlibDeflator::Deflate(void* out, uint32_t outSize, int flush) {
    stream_.next_out = static_cast<Bytef*>(out);
    stream_.avail_out = outSize;
    if (deflate(&stream_, flush) == Z_STREAM_ERROR) throw Exception("Z_STREAM_ERROR");
    return outSize - stream_.avail_out;
}

ZlibInflator::ZlibInflator() {
    if (inflateInit2(&stream_, -MAX_WBITS) != Z_OK) throw Exception("Kan compressie niet starten");
}

ZlibInflator::~ZlibInflator() {
    inflateEnd(&stream_);
}

void ZlibInflator::SetInput(const void* data, uint32_t length) {
    stream_.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    stream_.avail_in = length;
}

uint32_t ZlibInflator::Inflate(void* out, uint32_t outSize, bool& ended) {
    stream_.next_out = static_cast<Bytef*>(out);
    stream_.avail_out = outSize;
    int rc = inflate(&stream_, Z_NO_FLUSH);
    switch (rc) {
        case Z_STREAM_ERROR:
            throw Exception("Zlib Inflate stream state clobbered");
        case Z_NEED_DICT:
        case Z_DATA_ERROR:
        case Z_MEM_ERROR:
            throw Exception("Onverwachte fout tijdens decompressie.");
        default:
            break;
    }
    ended = rc == Z_STREAM_END;
    return outSize - stream_.avail_out;
}

}  // namespace ZeltoUtility
