// The entry records of a zip archive: local header, central directory record
// and their extra fields.
#include <cstring>

#include "ZeltoUtility/Zip.h"
#include "ZeltoUtility/ZipRecords.h"

namespace ZeltoUtility {

using namespace zip;

bool ZipFileDescriptor::LocalHeaderIsZip64() const {
    return forceZip64 || uncompressedSize_ >= kMax32 || compressedSize_ >= kMax32;
}

int32_t ZipFileDescriptor::getSizeAsLocalFileHeader() const {
    return fileName_.Length() + (LocalHeaderIsZip64() ? 50 : 30);
}

void ZipFileDescriptor::writeAsLocalFileHeader(TStream* stream) const {
    uint16_t date, time;
    ToDos(lastModified_, date, time);
    bool zip64 = LocalHeaderIsZip64();
    Bytes b;
    b.U32(kLocalSig);
    b.U16(kVersion);
    b.U16(0);
    b.U16(MethodCode(method_));
    b.U16(time);
    b.U16(date);
    b.U32(crc32_);
    b.U32(zip64 ? static_cast<uint32_t>(kMax32) : static_cast<uint32_t>(compressedSize_));
    b.U32(zip64 ? static_cast<uint32_t>(kMax32) : static_cast<uint32_t>(uncompressedSize_));
    b.U16(static_cast<uint16_t>(fileName_.Length()));
    b.U16(zip64 ? 20 : 0);
    b.Raw(fileName_.c_str(), static_cast<size_t>(fileName_.Length()));
    if (zip64) {
        b.U16(0x0001);
        b.U16(16);
        b.U64(uncompressedSize_);
        b.U64(compressedSize_);
    }
    b.WriteTo(stream);
}

void ZipFileDescriptor::writeAsCentralDirectoryHeader(TStream* stream) const {
    uint16_t date, time;
    ToDos(lastModified_, date, time);
    Bytes extra;
    if (uncompressedSize_ >= kMax32) extra.U64(uncompressedSize_);
    if (compressedSize_ >= kMax32) extra.U64(compressedSize_);
    if (localHeaderOffset_ >= kMax32) extra.U64(localHeaderOffset_);
    Bytes b;
    b.U32(kCentralSig);
    b.U16(kVersion);
    b.U16(kVersion);
    b.U16(0);
    b.U16(MethodCode(method_));
    b.U16(time);
    b.U16(date);
    b.U32(crc32_);
    b.U32(Clamp32(compressedSize_));
    b.U32(Clamp32(uncompressedSize_));
    b.U16(static_cast<uint16_t>(fileName_.Length()));
    b.U16(extra.Size() ? static_cast<uint16_t>(4 + extra.Size()) : 0);
    for (int i = 0; i < 5; ++i) b.U16(0);  // comment length, disk, internal attributes, external (2 words)
    b.U32(Clamp32(localHeaderOffset_));
    b.Raw(fileName_.c_str(), static_cast<size_t>(fileName_.Length()));
    if (extra.Size()) {
        b.U16(0x0001);
        b.U16(static_cast<uint16_t>(extra.Size()));
        b.Raw(extra.Data().data(), extra.Size());
    }
    b.WriteTo(stream);
}

uint64_t ZipFileDescriptor::readCentralDirectoryRecord(TStream* stream) {
    uint8_t h[46];
    if (ReadFull(stream, h, 46) != 46)
        throw Exception("Overwachte fout tijdens het lezen van central directory file header");
    if (Get32(h) != kCentralSig) throw Exception("Central directory header niet gevonden, archief corrupt?");
    uint16_t nameLength = Get16(h + 28);
    uint16_t extraLength = Get16(h + 30);
    uint16_t commentLength = Get16(h + 32);
    std::string name(nameLength, '\0');
    if (ReadFull(stream, name.data(), nameLength) != nameLength)
        throw Exception("Overwachte fout tijdens het lezen van bestandsnaam uit cd");
    fileName_ = AnsiString(std::move(name));
    lastModified_ = FromDos(Get16(h + 14), Get16(h + 12));
    crc32_ = Get32(h + 16);
    compressedSize_ = Get32(h + 20);
    uncompressedSize_ = Get32(h + 24);
    localHeaderOffset_ = Get32(h + 42);
    switch (Get16(h + 10)) {
        case 0:
            method_ = MethodStored;
            break;
        case 8:
            method_ = MethodDeflated;
            break;
        default:
            method_ = MethodUnknown;
            break;
    }
    if (compressedSize_ != kMax32 && uncompressedSize_ != kMax32 && localHeaderOffset_ != kMax32) {
        SetPos(stream, Pos(stream) + extraLength);
    } else {
        if (extraLength == 0) throw Exception("Verwachte extra zip64 data maar deze is niet aanwezig");
        std::vector<uint8_t> extra(extraLength);
        if (ReadFull(stream, extra.data(), extraLength) != extraLength)
            throw Exception("Onverwachte lees fout tijdens lezen extra data");
        ParseExtraFields(extra.data(), extraLength);
    }
    SetPos(stream, Pos(stream) + commentLength);
    return static_cast<uint64_t>(Pos(stream));
}

void ZipFileDescriptor::ParseExtraFields(const uint8_t* data, int32_t length) {
    int32_t block = 0;
    while (length - block > 8) {
        uint16_t id = Get16(data + block);
        uint16_t size = Get16(data + block + 2);
        int32_t p = block + 4;
        if (id == 0x0001) {
            // Never past the end of the field, whatever a block claims.
            if (uncompressedSize_ == kMax32 && size >= 8 && length - p >= 8) {
                uncompressedSize_ = Get64(data + p);
                p += 8;
            }
            if (compressedSize_ == kMax32 && length - p >= 8) {
                compressedSize_ = Get64(data + p);
                p += 8;
            }
            if (localHeaderOffset_ == kMax32 && length - p >= 8) {
                localHeaderOffset_ = Get64(data + p);
                p += 8;
            }
        }
        block += 4 + size;
    }
}

}  // namespace ZeltoUtility
