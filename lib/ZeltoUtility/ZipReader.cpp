#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "ZeltoUtility/TextModeFile.h"
#include "ZeltoUtility/Zip.h"
#include "ZeltoUtility/ZipRecords.h"
#include "ZeltoUtility/ZlibStream.h"
#include "rtl/SysUtils.h"
#include "system/Files.h"

namespace ZeltoUtility {

using namespace zip;

ZipReader::~ZipReader() {
    close();
}

void ZipReader::close() {
    file_.reset();
    directoryOffset_ = entries_ = zip64EndPos_ = endPos_ = 0;
}

void ZipReader::open(const AnsiString& path) {
    close();
    file_ = std::make_unique<TFileStream>(detail::NativeFileName(path), fmOpenRead | fmShareDenyWrite);
    try {
        TStream* s = file_.get();
        uint8_t head[30];
        if (ReadFull(s, head, 30) < 30) throw ENotAZipFile("Geen geldig zip bestand, bestand te klein");
        if (Get32(head) != kLocalSig) throw ENotAZipFile("Geen geldig zip bestand, start signature mist");

        const int64_t fileSize = SizeOf(s);
        const int64_t maxTail = kEndRecordSize + kMaxComment;
        const int64_t scanStart = fileSize > maxTail ? fileSize - maxTail : 0;
        std::vector<uint8_t> tail(static_cast<size_t>(fileSize - scanStart));
        SetPos(s, scanStart);
        const int32_t got = ReadFull(s, tail.data(), static_cast<int32_t>(tail.size()));
        tail.resize(static_cast<size_t>(got));
        int64_t found = -1;
        const int64_t last = static_cast<int64_t>(tail.size()) - kEndRecordSize;
        for (int64_t i = last; i >= 0; --i) {
            const uint8_t* p = tail.data() + i;
            if (Get32(p) != kEndSig) continue;
            const int64_t after = static_cast<int64_t>(tail.size()) - (i + kEndRecordSize);
            if (i == last || after == Get16(p + 20)) {
                found = i;
                break;
            }
        }
        if (found < 0) throw ENotAZipFile("Geen geldig zip bestand, eind record niet gevonden");
        const uint8_t* end = tail.data() + found;
        endPos_ = static_cast<uint64_t>(scanStart + found);
        directoryOffset_ = Get32(end + 16);
        entries_ = Get16(end + 10);
        const uint32_t directorySize = Get32(end + 12);
        if (directoryOffset_ != kMax32 && entries_ != 0xFFFF && directorySize != kMax32) return;

        uint8_t locator[20];
        if (endPos_ < 20) throw EZipFileError("Onverwachte fout bij lezen van ZIP64 EofCD locator");
        SetPos(s, static_cast<int64_t>(endPos_ - 20));
        if (ReadFull(s, locator, 20) < 20)
            throw EZipFileError("Onverwachte fout bij lezen van ZIP64 EofCD locator");
        if (Get32(locator) != kZip64LocatorSig)
            throw EZipFileError("Onverwachte fout ZIP64 EofCD locator signature niet gevonden.");
        const uint64_t zip64Pos = Get64(locator + 8);
        const uint64_t locatorPos = endPos_ - 20;
        if (zip64Pos > locatorPos || locatorPos - zip64Pos < 56)
            throw EZipFileError("Onverwachte fout bij lezen van ZIP64 EofCD");
        uint8_t record[56];
        SetPos(s, static_cast<int64_t>(zip64Pos));
        if (ReadFull(s, record, 56) < 56) throw EZipFileError("Onverwachte fout bij lezen van ZIP64 EofCD");
        if (Get32(record) != kZip64EndSig)
            throw EZipFileError("Onverwachte fout ZIP64 EofCD signature niet gevonden.");
        zip64EndPos_ = zip64Pos;
        if (directoryOffset_ == kMax32) directoryOffset_ = Get64(record + 48);
        if (entries_ == 0xFFFF) entries_ = Get64(record + 32);
    } catch (...) {
        close();
        throw;
    }
}

ZipReader::DescriptorIterator::DescriptorIterator(ZipReader& reader) : reader_(&reader), next_(0) {
    if (!reader.file_) throw Exception("Geen zip archief geopend");
    next_ = reader.directoryOffset_;
    Advance();
}

void ZipReader::DescriptorIterator::readNext() {
    TStream* s = reader_->file_.get();
    SetPos(s, static_cast<int64_t>(next_));
    next_ = readCentralDirectoryRecord(s);
}

void ZipReader::DescriptorIterator::Advance() {
    if ((reader_->zip64EndPos_ != 0 && next_ == reader_->zip64EndPos_) || next_ == reader_->endPos_) {
        next_ = 0;
        static_cast<ZipFileDescriptor&>(*this) = ZipFileDescriptor();
        return;
    }
    readNext();
}

ZipReader::DescriptorIterator& ZipReader::DescriptorIterator::operator++() {
    if (atEnd()) throw Exception("ZipReader::DescriptorIterator is al aan het einde");
    Advance();
    return *this;
}

void ZipReader::DescriptorIterator::decompressData(TStream* target) {
    TStream* in = reader_->file_.get();
    SetPos(in, static_cast<int64_t>(localHeaderOffset_));
    uint8_t h[30];
    if (ReadFull(in, h, 30) < 30) throw Exception("Onverwachte fout tijdens lezen van localheader");
    if (Get32(h) != kLocalSig) throw Exception("Localheader niet gevonden, archief corrupt?");
    SetPos(in, Pos(in) + Get16(h + 26) + Get16(h + 28));

    uint32_t crc = static_cast<uint32_t>(crc32(0, nullptr, 0));
    std::vector<uint8_t> buf(kChunk);
    uint64_t remaining = compressedSize_;
    // Never more than the declared size is written: a damaged or hostile
    // archive fails at that point instead of filling the disk.
    uint64_t written = 0;
    auto sizeError = [] {
        throw Exception("Uitgepakte grootte wijkt af van de opgegeven grootte, archief corrupt?");
    };
    auto write = [&](const uint8_t* data, uint32_t n) {
        const bool tooMuch = n > uncompressedSize_ - written;
        if (tooMuch) n = static_cast<uint32_t>(uncompressedSize_ - written);
        crc = static_cast<uint32_t>(crc32(crc, data, n));
        WriteAll(target, data, n, "Onverwachte fout tijdens schrijven van doel.");
        written += n;
        if (tooMuch) sizeError();
    };
    // A truncated archive ends the extraction instead of waiting for bytes that never come.
    auto readChunk = [&]() -> uint32_t {
        int32_t want = static_cast<int32_t>(std::min<uint64_t>(remaining, kChunk));
        int32_t got = ReadFull(in, buf.data(), want);
        if (got <= 0) throw Exception("Onverwachte fout tijdens lezen van archief, bestand te kort");
        remaining -= static_cast<uint64_t>(got);
        return static_cast<uint32_t>(got);
    };
    if (method_ == MethodStored) {
        while (remaining > 0) write(buf.data(), readChunk());
    } else if (method_ == MethodDeflated) {
        if (remaining > 0) {
            ZlibInflator inflator;
            std::vector<uint8_t> out(kChunk);
            bool ended = false;
            while (!ended) {
                if (inflator.AvailableInput() == 0) {
                    if (remaining == 0)
                        throw Exception("Onverwachte fout tijdens lezen van archief, bestand te kort");
                    inflator.SetInput(buf.data(), readChunk());
                }
                write(out.data(), inflator.Inflate(out.data(), kChunk, ended));
            }
        }
    } else {
        throw Exception("Niet ondersteund compressie algoritme gebruikt in archief.");
    }
    if (written != uncompressedSize_) sizeError();
    if (crc != crc32_) throw Exception("Checksum mismatch");
}

}  // namespace ZeltoUtility
