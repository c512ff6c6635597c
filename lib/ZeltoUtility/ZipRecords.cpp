#include "ZeltoUtility/ZipRecords.h"

#include <algorithm>

#include "rtl/SysUtils.h"

namespace ZeltoUtility::zip {

int64_t Pos(TStream* s) {
    return s->Position;
}
void SetPos(TStream* s, int64_t p) {
    s->Position = p;
}
int64_t SizeOf(TStream* s) {
    return s->Size;
}
int32_t ReadSome(TStream* s, void* buf, int32_t n) {
    return s->Read(buf, n);
}
int32_t WriteSome(TStream* s, const void* buf, int32_t n) {
    return s->Write(buf, n);
}

void WriteAll(TStream* s, const void* buf, size_t n, const char* error) {
    const auto* p = static_cast<const uint8_t*>(buf);
    while (n > 0) {
        int32_t part = static_cast<int32_t>(std::min<size_t>(n, kChunk));
        int32_t written = WriteSome(s, p, part);
        if (written != part) throw Exception(error);
        p += part;
        n -= static_cast<size_t>(part);
    }
}

// Reads up to n bytes, fewer only at the end of the stream.
int32_t ReadFull(TStream* s, void* buf, int32_t n) {
    auto* p = static_cast<uint8_t*>(buf);
    int32_t total = 0;
    while (total < n) {
        int32_t got = ReadSome(s, p + total, n - total);
        if (got <= 0) break;
        total += got;
    }
    return total;
}

void ToDos(TDateTime moment, uint16_t& date, uint16_t& time) {
    WORD y, m, d, h, n, s, ms;
    DecodeDate(moment, y, m, d);
    DecodeTime(moment, h, n, s, ms);
    date = y < 1980 ? 0 : static_cast<uint16_t>(((y - 1980) << 9) + (m << 5) + d);
    time = static_cast<uint16_t>((h << 11) + (n << 5) + s / 2);
}

TDateTime FromDos(uint16_t date, uint16_t time) {
    TDateTime day, clock;
    if (!TryEncodeDate(static_cast<WORD>((date >> 9) + 1980), static_cast<WORD>((date >> 5) & 0x0F),
                       static_cast<WORD>(date & 0x1F), day))
        return 0.0;
    if (!TryEncodeTime(static_cast<WORD>(time >> 11), static_cast<WORD>((time >> 5) & 0x3F),
                       static_cast<WORD>((time & 0x1F) * 2), 0, clock))
        return 0.0;
    return static_cast<double>(day) + static_cast<double>(clock);
}

uint16_t MethodCode(ZipFileDescriptor::CompressionMethod m) {
    switch (m) {
        case ZipFileDescriptor::MethodStored:
            return 0;
        case ZipFileDescriptor::MethodDeflated:
            return 8;
        default:
            throw Exception("Overwacht compressie methode");
    }
}

}  // namespace ZeltoUtility::zip
