#include <zlib.h>

#include <string>

#include "ZeltoUtility/TextModeFile.h"
#include "ZeltoUtility/Zip.h"
#include "ZeltoUtility/ZipRecords.h"
#include "ZeltoUtility/ZlibStream.h"
#include "rtl/SysUtils.h"
#include "system/Files.h"
#include "system/Process.h"

namespace ZeltoUtility {

using namespace zip;

namespace {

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

}  // namespace ZeltoUtility
