#pragma once
// Zip archives (PKWARE APPNOTE) with ZIP64 where sizes, offsets or counts need
// it: a writer for disk files and pipes, stored or raw-deflated, and a reader
// that walks the central directory and extracts with a CRC-32 check.
#include <cstdint>
#include <memory>
#include <vector>

#include "rtl/AnsiString.h"
#include "rtl/Classes.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"
#include "system/WinTypes.h"

namespace ZeltoUtility {

class EZipFileError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "EZipFileError"; }
};

class ENotAZipFile : public EZipFileError {
public:
    using EZipFileError::EZipFileError;
    const char* ClassName() const override { return "ENotAZipFile"; }
};

class ZipWriter;
class ZipReader;

// One entry: what its local header and central directory record hold.
class ZipFileDescriptor {
public:
    enum CompressionMethod : uint8_t { MethodUnknown = 0, MethodStored = 1, MethodDeflated = 2 };

    ZipFileDescriptor() = default;

    const AnsiString& getFileName() const { return fileName_; }
    TDateTime getLastModified() const { return lastModified_; }
    uint64_t getUncompressedSize() const { return uncompressedSize_; }
    uint64_t getCompressedSize() const { return compressedSize_; }
    uint32_t getCrc32() const { return crc32_; }
    CompressionMethod getCompressionMethod() const { return method_; }
    uint64_t getLocalHeaderOffset() const { return localHeaderOffset_; }
    // 30 + name, or 50 + name when the local header takes the ZIP64 form.
    int32_t getSizeAsLocalFileHeader() const;

    void writeAsLocalFileHeader(TStream* stream) const;
    void writeAsCentralDirectoryHeader(TStream* stream) const;
    // Reads the central record at the stream's position; returns the position after it.
    uint64_t readCentralDirectoryRecord(TStream* stream);
    // Takes the ZIP64 values that the 32-bit fields mark as 0xFFFFFFFF.
    void ParseExtraFields(const uint8_t* data, int32_t length);

    // The local header always carries the ZIP64 extra field: for entries whose
    // size is unknown when the header space is reserved.
    bool forceZip64 = false;

protected:
    friend class ZipWriter;

    bool LocalHeaderIsZip64() const;

    AnsiString fileName_;
    TDateTime lastModified_ = 0.0;
    uint64_t uncompressedSize_ = 0;
    uint64_t compressedSize_ = 0;
    uint32_t crc32_ = 0;
    CompressionMethod method_ = MethodStored;
    uint64_t localHeaderOffset_ = 0;
};

class ZipWriter {
public:
    ZipWriter() = default;
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Closes an open archive (empty comment), then creates or replaces the file.
    void create(const AnsiString& path);
    // A disk file, or a directory entry when the source is empty or a folder.
    void addFile(const AnsiString& source, const AnsiString& name, bool compress);
    // Everything readable from a pipe or file handle until its end.
    void addFromPipe(HANDLE handle, const AnsiString& name, bool compress);
    // Writes the central directory and the end records and closes the file.
    void close(const AnsiString& comment);
    void writeEndOfCentralDiretoryRecord(uint64_t directoryStart, uint64_t directoryEnd,
                                         const AnsiString& comment);

private:
    void FinishEntry(ZipFileDescriptor& d, uint64_t dataStart);

    std::unique_ptr<TFileStream> file_;
    std::vector<ZipFileDescriptor> descriptors_;
};

class ZipReader {
public:
    class DescriptorIterator : public ZipFileDescriptor {
    public:
        explicit DescriptorIterator(ZipReader& reader);
        void readNext();
        DescriptorIterator& operator++();
        bool atEnd() const { return next_ == 0; }
        // Writes the entry's data to the target, then checks its CRC-32.
        void decompressData(TStream* target);

    private:
        void Advance();

        ZipReader* reader_;
        uint64_t next_;
    };

    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    void open(const AnsiString& path);
    uint64_t getNumberOfDescriptors() const { return entries_; }
    DescriptorIterator getFirstDescriptor() { return DescriptorIterator(*this); }
    void close();

private:
    std::unique_ptr<TFileStream> file_;
    uint64_t directoryOffset_ = 0;
    uint64_t entries_ = 0;
    uint64_t zip64EndPos_ = 0;
    uint64_t endPos_ = 0;
};

}  // namespace ZeltoUtility
