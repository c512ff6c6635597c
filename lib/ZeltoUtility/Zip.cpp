#include "ZeltoUtility/Zip.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "ZeltoUtility/TextModeFile.h"
#include "ZeltoUtility/ZlibStream.h"
#include "rtl/SysUtils.h"
#include "system/Files.h"
#include "system/Process.h"

namespace ZeltoUtility {

namespace {

constexpr uint32_t kChunk = 0x40000;
constexpr uint64_t kMax32 = 0xFFFFFFFFu;
constexpr uint32_t kLocalSig = 0x04034b50;
constexpr uint32_t kCentralSig = 0x02014b50;
constexpr uint32_t kEndSig = 0x06054b50;
constexpr uint32_t kZip64EndSig = 0x06064b50;
constexpr uint32_t kZip64LocatorSig = 0x07064b50;
constexpr uint16_t kVersion = 45;
constexpr int kEndRecordSize = 22;
constexpr int kMaxComment = 0xFFFF;

// ---- the stream calls, in one place ----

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

uint16_t Get16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Get32(const uint8_t* p) {
    return Get16(p) | (static_cast<uint32_t>(Get16(p + 2)) << 16);
}
uint64_t Get64(const uint8_t* p) {
    return Get32(p) | (static_cast<uint64_t>(Get32(p + 4)) << 32);
}

uint32_t Clamp32(uint64_t v) {
    return v >= kMax32 ? static_cast<uint32_t>(kMax32) : static_cast<uint32_t>(v);
}

// ---- DOS date and time, local time ----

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

// One read from a pipe or file handle; 0 at the end of the input. Zero bytes
// also end a pipe: on Linux that only happens once every writer is gone.
uint32_t ReadHandle(HANDLE handle, uint8_t* buf, uint32_t max) {
    DWORD got = 0;
    if (ReadFile(handle, buf, max, &got, nullptr)) return got;
    DWORD err = GetLastError();
    if (err == ERROR_BROKEN_PIPE) return 0;
    throw Exception("Onverwachte fout tijdens lezen: " + IntToStr(static_cast<int64_t>(err)));
}

// The source's kind and last-write time (local); left as they are when the
// source cannot be found, so the open that follows reports the failure.
void SourceInfo(const AnsiString& path, bool& directory, TDateTime& modified) {
    if (DirectoryExists(path)) {
        directory = true;
        TSearchRec entry;
        if (FindFirst(ExcludeTrailingPathDelimiter(path), faDirectory, entry) == 0) {
            modified = entry.TimeStamp();
            FindClose(entry);
        }
        return;
    }
    TDateTime age;
    if (FileAge(path, age)) modified = age;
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

// Deflates everything `read` yields into the archive; returns the bytes written.
// `read` returns the bytes it placed in the buffer, 0 at the end of the input.
template <typename ReadFn>
uint64_t DeflateInto(TStream* out, ReadFn read, uint32_t& crc, uint64_t& inputSize) {
    ZlibDeflator deflator(9, true);
    std::vector<uint8_t> in(kChunk), buf(kChunk);
    uint64_t written = 0;
    bool last = false;
    while (!last) {
        uint32_t got = read(in.data(), kChunk);
        last = got == 0;
        if (got) {
            crc = static_cast<uint32_t>(crc32(crc, in.data(), got));
            inputSize += got;
        }
        deflator.SetInput(in.data(), got);
        uint32_t produced;
        do {
            produced = deflator.Deflate(buf.data(), kChunk, last ? Z_FINISH : Z_NO_FLUSH);
            WriteAll(out, buf.data(), produced, "Error writing output");
            written += produced;
        } while (produced == kChunk);
    }
    return written;
}

template <typename ReadFn>
uint64_t CopyInto(TStream* out, ReadFn read, uint32_t& crc, uint64_t& inputSize) {
    std::vector<uint8_t> in(kChunk);
    uint64_t written = 0;
    for (;;) {
        uint32_t got = read(in.data(), kChunk);
        if (got == 0) return written;
        crc = static_cast<uint32_t>(crc32(crc, in.data(), got));
        inputSize += got;
        WriteAll(out, in.data(), got, "Error writing output");
        written += got;
    }
}

}  // namespace

// ---- ZipFileDescriptor ----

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

// ---- ZipWriter ----

ZipWriter::~ZipWriter() {
    try {
        close("");
    } catch (...) {
        // A destructor must not throw; an archive that cannot be finished stays incomplete.
    }
}

void ZipWriter::create(const AnsiString& path) {
    close("");
    file_ = std::make_unique<TFileStream>(detail::NativeFileName(path), fmCreate);
}

void ZipWriter::FinishEntry(ZipFileDescriptor& d, uint64_t dataStart) {
    uint64_t end = static_cast<uint64_t>(Pos(file_.get()));
    d.compressedSize_ = end - dataStart;
    SetPos(file_.get(), static_cast<int64_t>(d.localHeaderOffset_));
    d.writeAsLocalFileHeader(file_.get());
    SetPos(file_.get(), static_cast<int64_t>(end));
    descriptors_.push_back(d);
}

void ZipWriter::addFile(const AnsiString& source, const AnsiString& name, bool compress) {
    if (!file_) throw Exception("Geen zip archief geopend");
    ZipFileDescriptor d;
    d.fileName_ = name;
    bool directory = source.IsEmpty();
    d.lastModified_ = Now();
    if (!directory) SourceInfo(source, directory, d.lastModified_);
    d.localHeaderOffset_ = static_cast<uint64_t>(Pos(file_.get()));
    if (directory) {
        d.method_ = ZipFileDescriptor::MethodStored;
        d.writeAsLocalFileHeader(file_.get());
        descriptors_.push_back(d);
        return;
    }
    TFileStream src(detail::NativeFileName(source), fmOpenRead | fmShareDenyWrite);
    const uint64_t size = static_cast<uint64_t>(SizeOf(&src));
    d.uncompressedSize_ = size;
    // Deflate can grow incompressible data a little: when the result may reach
    // 4 GiB, reserve the ZIP64 header now, as it cannot grow after the data.
    if (compress && compressBound(size) >= kMax32) d.forceZip64 = true;
    const uint64_t dataStart = d.localHeaderOffset_ + static_cast<uint64_t>(d.getSizeAsLocalFileHeader());
    SetPos(file_.get(), static_cast<int64_t>(dataStart));
    uint64_t consumed = 0;
    auto read = [&](uint8_t* buf, uint32_t max) -> uint32_t {
        uint64_t left = size - consumed;
        if (left == 0) return 0;
        int32_t want = static_cast<int32_t>(std::min<uint64_t>(left, max));
        int32_t got = ReadSome(&src, buf, want);
        // A file that shrinks while it is added must not leave the loop waiting.
        if (got <= 0) throw Exception("Onverwachte fout tijdens lezen: bestand korter dan verwacht");
        consumed += static_cast<uint64_t>(got);
        return static_cast<uint32_t>(got);
    };
    uint32_t crc = static_cast<uint32_t>(crc32(0, nullptr, 0));
    uint64_t inputSize = 0;
    if (compress) {
        d.method_ = ZipFileDescriptor::MethodDeflated;
        DeflateInto(file_.get(), read, crc, inputSize);
    } else {
        d.method_ = ZipFileDescriptor::MethodStored;
        CopyInto(file_.get(), read, crc, inputSize);
    }
    d.crc32_ = crc;
    FinishEntry(d, dataStart);
}

void ZipWriter::addFromPipe(HANDLE handle, const AnsiString& name, bool compress) {
    if (!file_) throw Exception("Geen zip archief geopend");
    ZipFileDescriptor d;
    d.fileName_ = name;
    d.forceZip64 = true;
    d.lastModified_ = Now();
    d.localHeaderOffset_ = static_cast<uint64_t>(Pos(file_.get()));
    const uint64_t dataStart = d.localHeaderOffset_ + static_cast<uint64_t>(d.getSizeAsLocalFileHeader());
    SetPos(file_.get(), static_cast<int64_t>(dataStart));
    auto read = [&](uint8_t* buf, uint32_t max) -> uint32_t { return ReadHandle(handle, buf, max); };
    uint32_t crc = static_cast<uint32_t>(crc32(0, nullptr, 0));
    uint64_t inputSize = 0;
    // Stored entries keep their data too: the header alone would lose the input.
    if (compress) {
        d.method_ = ZipFileDescriptor::MethodDeflated;
        DeflateInto(file_.get(), read, crc, inputSize);
    } else {
        d.method_ = ZipFileDescriptor::MethodStored;
        CopyInto(file_.get(), read, crc, inputSize);
    }
    d.crc32_ = crc;
    d.uncompressedSize_ = inputSize;
    FinishEntry(d, dataStart);
}

void ZipWriter::close(const AnsiString& comment) {
    if (!file_) return;
    // Whatever happens below, the archive counts as closed afterwards, so a
    // second close (the destructor's) never writes a directory twice.
    struct Reset {
        ZipWriter& w;
        ~Reset() {
            w.file_.reset();
            w.descriptors_.clear();
        }
    } reset{*this};
    uint64_t start = static_cast<uint64_t>(Pos(file_.get()));
    for (const ZipFileDescriptor& d : descriptors_) d.writeAsCentralDirectoryHeader(file_.get());
    uint64_t end = static_cast<uint64_t>(Pos(file_.get()));
    writeEndOfCentralDiretoryRecord(start, end, comment);
}

void ZipWriter::writeEndOfCentralDiretoryRecord(uint64_t directoryStart, uint64_t directoryEnd,
                                                const AnsiString& comment) {
    const uint64_t count = descriptors_.size();
    const uint64_t size = directoryEnd - directoryStart;
    if (directoryStart >= kMax32 || count >= 0xFFFF || size >= kMax32) {
        uint64_t zip64Pos = static_cast<uint64_t>(Pos(file_.get()));
        Bytes r;
        r.U32(kZip64EndSig);
        r.U64(44);
        r.U16(kVersion);
        r.U16(kVersion);
        r.U32(0);
        r.U32(0);
        r.U64(count);
        r.U64(count);
        r.U64(size);
        r.U64(directoryStart);
        r.U32(kZip64LocatorSig);
        r.U32(0);
        r.U64(zip64Pos);
        r.U32(1);
        r.WriteTo(file_.get());
    }
    const size_t commentLength = std::min<size_t>(static_cast<size_t>(comment.Length()), kMaxComment);
    Bytes e;
    e.U32(kEndSig);
    e.U16(0);
    e.U16(0);
    e.U16(count >= 0xFFFF ? 0xFFFF : static_cast<uint16_t>(count));
    e.U16(count >= 0xFFFF ? 0xFFFF : static_cast<uint16_t>(count));
    e.U32(Clamp32(size));
    e.U32(Clamp32(directoryStart));
    e.U16(static_cast<uint16_t>(commentLength));
    e.Raw(comment.c_str(), commentLength);
    e.WriteTo(file_.get());
}

// ---- ZipReader ----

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
    // A truncated archive ends the extraction instead of waiting for bytes that never come.
    auto readChunk = [&]() -> uint32_t {
        int32_t want = static_cast<int32_t>(std::min<uint64_t>(remaining, kChunk));
        int32_t got = ReadFull(in, buf.data(), want);
        if (got <= 0) throw Exception("Onverwachte fout tijdens lezen van archief, bestand te kort");
        remaining -= static_cast<uint64_t>(got);
        return static_cast<uint32_t>(got);
    };
    if (method_ == MethodStored) {
        while (remaining > 0) {
            uint32_t got = readChunk();
            crc = static_cast<uint32_t>(crc32(crc, buf.data(), got));
            WriteAll(target, buf.data(), got, "Error writing output");
        }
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
                uint32_t produced = inflator.Inflate(out.data(), kChunk, ended);
                crc = static_cast<uint32_t>(crc32(crc, out.data(), produced));
                if (produced && WriteSome(target, out.data(), static_cast<int32_t>(produced)) !=
                                    static_cast<int32_t>(produced))
                    throw Exception("Onverwachte fout tijdens schrijven van doel.");
            }
        }
    } else {
        throw Exception("Niet ondersteund compressie algoritme gebruikt in archief.");
    }
    if (crc != crc32_) throw Exception("Checksum mismatch");
}

}  // namespace ZeltoUtility
