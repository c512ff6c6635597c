#pragma once
// The little-endian records and stream calls that the zip reader, the
// writer and the entry records share; not for other units.
#include <cstdint>
#include <vector>

#include "ZeltoUtility/Zip.h"

namespace ZeltoUtility::zip {

inline constexpr uint32_t kChunk = 0x40000;
inline constexpr uint64_t kMax32 = 0xFFFFFFFFu;
inline constexpr uint32_t kLocalSig = 0x04034b50;
inline constexpr uint32_t kCentralSig = 0x02014b50;
inline constexpr uint32_t kEndSig = 0x06054b50;
inline constexpr uint32_t kZip64EndSig = 0x06064b50;
inline constexpr uint32_t kZip64LocatorSig = 0x07064b50;
inline constexpr uint16_t kVersion = 45;
inline constexpr int kEndRecordSize = 22;
inline constexpr int kMaxComment = 0xFFFF;

// ---- the stream calls, in one place ----

int64_t Pos(TStream* s);
void SetPos(TStream* s, int64_t p);
int64_t SizeOf(TStream* s);
int32_t ReadSome(TStream* s, void* buf, int32_t n);
int32_t WriteSome(TStream* s, const void* buf, int32_t n);
// Writes all n bytes or raises Exception(error).
void WriteAll(TStream* s, const void* buf, size_t n, const char* error);
// Reads up to n bytes, fewer only at the end of the stream.
int32_t ReadFull(TStream* s, void* buf, int32_t n);

// ---- little-endian records ----

class Bytes {
public:
    void U16(uint32_t v) {
        b_.push_back(static_cast<uint8_t>(v));
        b_.push_back(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void U64(uint64_t v) {
        U32(static_cast<uint32_t>(v));
        U32(static_cast<uint32_t>(v >> 32));
    }
    void Raw(const void* p, size_t n) {
        b_.insert(b_.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    }
    void WriteTo(TStream* s) const { WriteAll(s, b_.data(), b_.size(), "Error writing output"); }
    size_t Size() const { return b_.size(); }
    const std::vector<uint8_t>& Data() const { return b_; }

private:
    std::vector<uint8_t> b_;
};

inline uint16_t Get16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t Get32(const uint8_t* p) {
    return Get16(p) | (static_cast<uint32_t>(Get16(p + 2)) << 16);
}
inline uint64_t Get64(const uint8_t* p) {
    return Get32(p) | (static_cast<uint64_t>(Get32(p + 4)) << 32);
}

inline uint32_t Clamp32(uint64_t v) {
    return v >= kMax32 ? static_cast<uint32_t>(kMax32) : static_cast<uint32_t>(v);
}

// ---- DOS date and time, local time ----

void ToDos(TDateTime moment, uint16_t& date, uint16_t& time);
TDateTime FromDos(uint16_t date, uint16_t time);

uint16_t MethodCode(ZipFileDescriptor::CompressionMethod m);

}  // namespace ZeltoUtility::zip
