#include "ZeltoUtility/Zip.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "TestFiles.h"
#include "system/Process.h"
#include "testsupport/TempDir.h"

using namespace ZeltoUtility;
using zutiltest::ReadAll;

namespace {

void WriteFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

uint16_t U16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}
uint32_t U32(const std::string& b, size_t at) {
    return U16(b, at) | (static_cast<uint32_t>(U16(b, at + 2)) << 16);
}
uint64_t U64(const std::string& b, size_t at) {
    return U32(b, at) | (static_cast<uint64_t>(U32(b, at + 4)) << 32);
}

uint32_t Crc(const std::string& data) {
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

// Runs a shell command; returns its exit status and puts its output in `out`.
int Shell(const std::string& command, std::string* out = nullptr) {
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    int status = pclose(p);
    if (out) *out = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A pseudo-random, badly compressible text of n bytes.
std::string Noise(size_t n, uint32_t seed = 12345) {
    std::string s(n, '\0');
    for (auto& c : s) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return s;
}

std::string Extract(ZipReader::DescriptorIterator& it, const zttest::TempDir& dir) {
    const std::string path = dir / "extract.bin";
    {
        TFileStream target(path.c_str(), fmCreate);
        it.decompressData(&target);
    }
    return ReadAll(path);
}

// Reaches the descriptor's fields to build headers for sizes no test file has.
class Descriptor : public ZipFileDescriptor {
public:
    Descriptor(const char* name, uint64_t uncompressed, uint64_t compressed, uint64_t offset) {
        fileName_ = name;
        uncompressedSize_ = uncompressed;
        compressedSize_ = compressed;
        localHeaderOffset_ = offset;
        crc32_ = 0x12345678;
        method_ = MethodDeflated;
        lastModified_ = EncodeDateTime(2024, 3, 5, 14, 30, 58, 0);
    }
    void SetModified(TDateTime t) { lastModified_ = t; }
};

class ZipTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return dir_ / name; }
    zttest::TempDir dir_;
};

TEST_F(ZipTest, SmallStoredFileHasPlainHeadersAndNoZip64Records) {
    const std::string data = "Hallo wereld, hallo kassa";
    WriteFile(Path("hallo.txt"), data);
    {
        ZipWriter w;
        w.create(Path("a.zip").c_str());
        w.addFile(Path("hallo.txt").c_str(), "hallo.txt", false);
        w.close("");
    }
    const std::string z = ReadAll(Path("a.zip"));
    const size_t name = 9;
    ASSERT_EQ(z.size(), 30 + name + data.size() + 46 + name + 22);
    EXPECT_EQ(U32(z, 0), 0x04034b50u);
    EXPECT_EQ(U16(z, 4), 45);
    EXPECT_EQ(U16(z, 6), 0);
    EXPECT_EQ(U16(z, 8), 0);  // stored
    EXPECT_EQ(U32(z, 14), Crc(data));
    EXPECT_EQ(U32(z, 18), data.size());
    EXPECT_EQ(U32(z, 22), data.size());
    EXPECT_EQ(U16(z, 26), name);
    EXPECT_EQ(U16(z, 28), 0);
    EXPECT_EQ(z.substr(30, name), "hallo.txt");
    EXPECT_EQ(z.substr(30 + name, data.size()), data);
    const size_t cd = 30 + name + data.size();
    EXPECT_EQ(U32(z, cd), 0x02014b50u);
    EXPECT_EQ(U16(z, cd + 4), 45);
    EXPECT_EQ(U16(z, cd + 6), 45);
    EXPECT_EQ(U16(z, cd + 10), 0);
    EXPECT_EQ(U32(z, cd + 16), Crc(data));
    EXPECT_EQ(U16(z, cd + 30), 0);
    EXPECT_EQ(U32(z, cd + 42), 0u);
    const size_t end = cd + 46 + name;
    EXPECT_EQ(U32(z, end), 0x06054b50u);
    EXPECT_EQ(U16(z, end + 8), 1);
    EXPECT_EQ(U16(z, end + 10), 1);
    EXPECT_EQ(U32(z, end + 12), 46 + name);
    EXPECT_EQ(U32(z, end + 16), cd);
    EXPECT_EQ(U16(z, end + 20), 0);
    // The DOS date and time in both headers are the file's local modification time.
    struct stat st {};
    ASSERT_EQ(stat(Path("hallo.txt").c_str(), &st), 0);
    struct tm local {};
    localtime_r(&st.st_mtime, &local);
    EXPECT_EQ(U16(z, 12), ((local.tm_year + 1900 - 1980) << 9) + ((local.tm_mon + 1) << 5) + local.tm_mday);
    EXPECT_EQ(U16(z, 10), (local.tm_hour << 11) + (local.tm_min << 5) + local.tm_sec / 2);
    EXPECT_EQ(U16(z, cd + 12), U16(z, 10));
    EXPECT_EQ(U16(z, cd + 14), U16(z, 12));
}

TEST_F(ZipTest, ArchivesPassUnzipAndPythonAndReadBack) {
    const std::string text(200000, 'k');
    const std::string noise = Noise(700000);
    WriteFile(Path("tekst.txt"), text);
    WriteFile(Path("ruis.bin"), noise);
    WriteFile(Path("leeg.txt"), "");
    {
        ZipWriter w;
        w.create(Path("b.zip").c_str());
        w.addFile(Path("tekst.txt").c_str(), "map/tekst.txt", true);
        w.addFile(Path("ruis.bin").c_str(), "ruis.bin", true);
        w.addFile(Path("leeg.txt").c_str(), "leeg.txt", true);
        w.addFile("", "map/", false);
        w.addFile(Path("tekst.txt").c_str(), "stored.txt", false);
        w.close("Kassa export");
    }
    const std::string z = ReadAll(Path("b.zip"));
    EXPECT_EQ(U16(z, 8), 8);  // the first entry is deflated
    EXPECT_LT(U32(z, 18), 2000u);
    std::string out;
    EXPECT_EQ(Shell("unzip -t " + Path("b.zip"), &out), 0) << out;
    EXPECT_EQ(Shell("python3 -c \"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1]); "
                    "assert z.testzip() is None; assert z.comment==b'Kassa export'; "
                    "assert z.read('map/tekst.txt')==b'k'*200000; "
                    "assert [i.filename for i in "
                    "z.infolist()]==['map/tekst.txt','ruis.bin','leeg.txt','map/','stored.txt']\" " +
                        Path("b.zip"),
                    &out),
              0)
        << out;

    ZipReader r;
    r.open(Path("b.zip").c_str());
    EXPECT_EQ(r.getNumberOfDescriptors(), 5u);
    auto it = r.getFirstDescriptor();
    EXPECT_EQ(it.getFileName(), "map/tekst.txt");
    EXPECT_EQ(it.getCompressionMethod(), ZipFileDescriptor::MethodDeflated);
    EXPECT_EQ(it.getUncompressedSize(), text.size());
    EXPECT_EQ(Extract(it, dir_), text);
    ++it;
    EXPECT_EQ(Extract(it, dir_), noise);
    ++it;
    EXPECT_EQ(it.getFileName(), "leeg.txt");
    EXPECT_EQ(Extract(it, dir_), "");
    ++it;
    EXPECT_EQ(it.getFileName(), "map/");
    EXPECT_EQ(it.getCompressionMethod(), ZipFileDescriptor::MethodStored);
    EXPECT_EQ(it.getUncompressedSize(), 0u);
    EXPECT_EQ(it.getCrc32(), 0u);
    EXPECT_EQ(Extract(it, dir_), "");
    ++it;
    EXPECT_EQ(it.getCompressionMethod(), ZipFileDescriptor::MethodStored);
    EXPECT_EQ(Extract(it, dir_), text);
    EXPECT_FALSE(it.atEnd());
    ++it;
    EXPECT_TRUE(it.atEnd());
    EXPECT_EQ(it.getFileName(), "");
    try {
        ++it;
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message.str(), "ZipReader::DescriptorIterator is al aan het einde");
    }
}

TEST_F(ZipTest, ArchivesOfTheZipToolReadBackWithTheirTimes) {
    const std::string one = "eerste bestand\n";
    const std::string two = Noise(300000, 7);
    WriteFile(Path("een.txt"), one);
    WriteFile(Path("twee.bin"), two);
    // 14:30:58 local on 5 March 2024.
    ASSERT_EQ(Shell("touch -t 202403051430.58 " + Path("een.txt")), 0);
    // The comment holds the end-record signature and would fool a naive scan.
    WriteFile(Path("comment.txt"), std::string("voor PK\x05\x06 na, en nog een stukje tekst"));
    std::string out;
    ASSERT_EQ(Shell("cd " + dir_.Path() + " && zip -q -z tool.zip een.txt twee.bin < comment.txt", &out), 0)
        << out;

    ZipReader r;
    r.open(Path("tool.zip").c_str());
    ASSERT_EQ(r.getNumberOfDescriptors(), 2u);
    auto it = r.getFirstDescriptor();
    EXPECT_EQ(it.getFileName(), "een.txt");
    EXPECT_EQ(Extract(it, dir_), one);
    Word y, m, d, h, n, s, ms;
    DecodeDate(it.getLastModified(), y, m, d);
    DecodeTime(it.getLastModified(), h, n, s, ms);
    EXPECT_EQ(y, 2024);
    EXPECT_EQ(m, 3);
    EXPECT_EQ(d, 5);
    EXPECT_EQ(h, 14);
    EXPECT_EQ(n, 30);
    EXPECT_EQ(s, 58);
    ++it;
    EXPECT_EQ(it.getFileName(), "twee.bin");
    EXPECT_EQ(Extract(it, dir_), two);
    ++it;
    EXPECT_TRUE(it.atEnd());
}

TEST_F(ZipTest, ItsOwnCommentWithTheSignatureReadsBack) {
    WriteFile(Path("x.txt"), "x");
    const std::string comments[] = {
        std::string("begin PK\x05\x06") + std::string(30, 'c') + " eind",
        // Even a signature in the last bytes of the file does not fool the scan.
        std::string("PK\x05\x06") + std::string(30, 'c') + "PK\x05\x06",
    };
    for (const std::string& comment : comments) {
        {
            ZipWriter w;
            w.create(Path("c.zip").c_str());
            w.addFile(Path("x.txt").c_str(), "x.txt", true);
            w.close(comment);
        }
        ZipReader r;
        r.open(Path("c.zip").c_str());
        auto it = r.getFirstDescriptor();
        EXPECT_EQ(Extract(it, dir_), "x");
        ++it;
        EXPECT_TRUE(it.atEnd());
    }
    // unzip and Python's zipfile take the signature inside such a comment for the
    // end record, so this case is ours alone to check.
}

TEST_F(ZipTest, DirectorySourceGivesADirectoryEntryWithItsTime) {
    ASSERT_EQ(Shell("mkdir -p " + Path("map") + " && touch -t 202201020304.06 " + Path("map")), 0);
    {
        ZipWriter w;
        w.create(Path("m.zip").c_str());
        w.addFile(Path("map").c_str(), "map/", true);
        w.close("");
    }
    const std::string z = ReadAll(Path("m.zip"));
    ASSERT_EQ(z.size(), 30 + 4 + 46 + 4 + 22u);
    EXPECT_EQ(U16(z, 8), 0);  // stored, whatever was asked
    EXPECT_EQ(U32(z, 14), 0u);
    EXPECT_EQ(U32(z, 18), 0u);
    EXPECT_EQ(U16(z, 12), ((2022 - 1980) << 9) + (1 << 5) + 2);
    EXPECT_EQ(U16(z, 10), (3 << 11) + (4 << 5) + 3);
}

TEST_F(ZipTest, ForeignAndBrokenFilesAreRefused) {
    struct Case {
        std::string bytes;
        const char* message;
    };
    WriteFile(Path("ok.txt"), "inhoud");
    {
        ZipWriter w;
        w.create(Path("ok.zip").c_str());
        w.addFile(Path("ok.txt").c_str(), "ok.txt", false);
        w.close("");
    }
    const std::string good = ReadAll(Path("ok.zip"));
    const Case cases[] = {
        {"PK\x03\x04 te kort", "Geen geldig zip bestand, bestand te klein"},
        {std::string(40, 'x'), "Geen geldig zip bestand, start signature mist"},
        // Trailing bytes after the end record: no candidate fits any more.
        {good + "rommel", "Geen geldig zip bestand, eind record niet gevonden"},
        {good.substr(0, good.size() - 22), "Geen geldig zip bestand, eind record niet gevonden"},
    };
    for (const Case& c : cases) {
        WriteFile(Path("bad.zip"), c.bytes);
        ZipReader r;
        try {
            r.open(Path("bad.zip").c_str());
            ADD_FAILURE() << c.message;
        } catch (const ENotAZipFile& e) {
            EXPECT_EQ(e.Message.str(), c.message);
        }
    }
}

TEST_F(ZipTest, WrongCrcStillWritesTheDataThenRaises) {
    const std::string data = "gegevens met een verkeerde controle";
    WriteFile(Path("d.txt"), data);
    {
        ZipWriter w;
        w.create(Path("d.zip").c_str());
        w.addFile(Path("d.txt").c_str(), "d.txt", false);
        w.close("");
    }
    std::string z = ReadAll(Path("d.zip"));
    const size_t cd = 30 + 5 + data.size();
    z[cd + 16] = static_cast<char>(z[cd + 16] ^ 0x55);
    WriteFile(Path("d.zip"), z);
    ZipReader r;
    r.open(Path("d.zip").c_str());
    auto it = r.getFirstDescriptor();
    const std::string target = Path("out.txt");
    try {
        TFileStream out(target.c_str(), fmCreate);
        it.decompressData(&out);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message.str(), "Checksum mismatch");
    }
    EXPECT_EQ(ReadAll(target), data);
}

TEST_F(ZipTest, TruncatedDeflateDataEndsWithAnError) {
    WriteFile(Path("e.bin"), Noise(100000, 3));
    {
        ZipWriter w;
        w.create(Path("e.zip").c_str());
        w.addFile(Path("e.bin").c_str(), "e.bin", true);
        w.close("");
    }
    std::string z = ReadAll(Path("e.zip"));
    // Cut the data short but keep a valid directory that still claims it all.
    const size_t dataStart = 30 + 5;
    const uint32_t compressed = U32(z, 18);
    std::string cut = z.substr(0, dataStart + compressed / 2) + z.substr(dataStart + compressed);
    const size_t end = cut.size() - 22;
    const uint32_t cd = U32(cut, end + 16) - (compressed - compressed / 2);
    cut[end + 16] = static_cast<char>(cd);
    cut[end + 17] = static_cast<char>(cd >> 8);
    cut[end + 18] = static_cast<char>(cd >> 16);
    cut[end + 19] = static_cast<char>(cd >> 24);
    WriteFile(Path("e.zip"), cut);
    ZipReader r;
    r.open(Path("e.zip").c_str());
    auto it = r.getFirstDescriptor();
    EXPECT_THROW(Extract(it, dir_), Exception);
}

// An archive is outside input: one whose directory does not match its data
// fails, and never writes more than the size it declares.
TEST_F(ZipTest, DamagedDirectoriesFailInsteadOfWritingWithoutBound) {
    const std::string data = Noise(100000, 7) + std::string(400000, 'z');
    WriteFile(Path("f.bin"), data);
    WriteFile(Path("g.txt"), "tweede");
    {
        ZipWriter w;
        w.create(Path("f.zip").c_str());
        w.addFile(Path("f.bin").c_str(), "f.bin", true);
        w.addFile(Path("g.txt").c_str(), "g.txt", false);
        w.close("");
    }
    const std::string sound = ReadAll(Path("f.zip"));
    const size_t end = sound.size() - 22;
    const size_t cd = U32(sound, end + 16);
    const size_t second = cd + 46 + 5;  // after the first entry's header and its name "f.bin"

    auto put32 = [](std::string z, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) z[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
        return z;
    };
    struct Case {
        std::string archive;
        int entry;      // the entry extracted
        size_t atMost;  // bytes the extraction may write
        const char* message;
        const char* why;
    };
    const char* sizeText = "Uitgepakte grootte wijkt af van de opgegeven grootte, archief corrupt?";
    const char* cdText = "Central directory header niet gevonden, archief corrupt?";
    const Case cases[] = {
        {put32(sound, cd + 24, 1000), 0, 1000, sizeText, "declared small, inflating wrote all of it"},
        {put32(sound, cd + 24, 600000), 0, data.size(), sizeText, "declared larger than the data"},
        {put32(sound, second + 24, 3), 1, 3, sizeText, "a stored entry longer than declared"},
        {put32(sound, cd, 0x12345678), 0, 0, cdText, "the first directory entry without its signature"},
        {put32(sound, second, 0), 1, 0, cdText, "the second directory entry without its signature"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        WriteFile(Path("bad.zip"), c.archive);
        const std::string target = Path("out.bin");
        std::filesystem::remove(target);
        try {
            ZipReader r;
            r.open(Path("bad.zip").c_str());
            auto it = r.getFirstDescriptor();
            if (c.entry == 1) ++it;
            TFileStream out(target.c_str(), fmCreate);
            it.decompressData(&out);
            ADD_FAILURE() << "extracted";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message.str(), c.message);
        }
        EXPECT_LE(std::filesystem::exists(target) ? std::filesystem::file_size(target) : 0, c.atMost);
    }
}

TEST_F(ZipTest, HeadersTakeTheZip64FormWhereSizesNeedIt) {
    struct Case {
        uint64_t uncompressed, compressed, offset;
        bool force;
        int32_t localSize;
        uint16_t centralExtra;
    } cases[] = {
        {100, 80, 0, false, 30 + 5, 0},
        {100, 80, 0, true, 50 + 5, 0},
        {0xFFFFFFFEull, 0xFFFFFFFEull, 0xFFFFFFFEull, false, 30 + 5, 0},
        {0xFFFFFFFFull, 1000, 0, false, 50 + 5, 4 + 8},
        {100, 0xFFFFFFFFull, 0, false, 50 + 5, 4 + 8},
        {5ull << 32, 4ull << 32, 6ull << 32, false, 50 + 5, 4 + 24},
        {100, 80, 0x100000000ull, false, 30 + 5, 4 + 8},
    };
    for (const Case& c : cases) {
        Descriptor d("a.bin", c.uncompressed, c.compressed, c.offset);
        d.forceZip64 = c.force;
        EXPECT_EQ(d.getSizeAsLocalFileHeader(), c.localSize) << c.uncompressed;
        const std::string path = Path("h.bin");
        {
            TFileStream s(path.c_str(), fmCreate);
            d.writeAsLocalFileHeader(&s);
            d.writeAsCentralDirectoryHeader(&s);
        }
        const std::string b = ReadAll(path);
        ASSERT_EQ(b.size(), static_cast<size_t>(c.localSize) + 46 + 5 + c.centralExtra);
        EXPECT_EQ(U16(b, 8), 8);
        if (c.localSize == 55) {
            EXPECT_EQ(U32(b, 18), 0xFFFFFFFFu);
            EXPECT_EQ(U32(b, 22), 0xFFFFFFFFu);
            EXPECT_EQ(U16(b, 28), 20);
            EXPECT_EQ(U16(b, 35), 1);
            EXPECT_EQ(U16(b, 37), 16);
            EXPECT_EQ(U64(b, 39), c.uncompressed);
            EXPECT_EQ(U64(b, 47), c.compressed);
        } else {
            EXPECT_EQ(U32(b, 18), c.compressed);
            EXPECT_EQ(U32(b, 22), c.uncompressed);
        }
        const size_t cd = static_cast<size_t>(c.localSize);
        EXPECT_EQ(U16(b, cd + 30), c.centralExtra);

        // The central record reads back to the same values.
        ZipFileDescriptor back;
        {
            TFileStream s(path.c_str(), fmOpenRead);
            s.Position = static_cast<int64_t>(cd);
            EXPECT_EQ(back.readCentralDirectoryRecord(&s), b.size());
        }
        EXPECT_EQ(back.getFileName(), "a.bin");
        EXPECT_EQ(back.getUncompressedSize(), c.uncompressed);
        EXPECT_EQ(back.getCompressedSize(), c.compressed);
        EXPECT_EQ(back.getLocalHeaderOffset(), c.offset);
        EXPECT_EQ(back.getCrc32(), 0x12345678u);
        EXPECT_EQ(back.getCompressionMethod(), ZipFileDescriptor::MethodDeflated);
        EXPECT_DOUBLE_EQ(static_cast<double>(back.getLastModified()),
                         static_cast<double>(EncodeDateTime(2024, 3, 5, 14, 30, 58, 0)));
    }
}

TEST_F(ZipTest, DosTimesBefore1980AndOddSeconds) {
    Descriptor old("o.bin", 1, 1, 0);
    old.forceZip64 = false;
    const std::string path = Path("o.bin");
    {
        TFileStream s(path.c_str(), fmCreate);
        old.writeAsCentralDirectoryHeader(&s);
    }
    std::string b = ReadAll(path);
    EXPECT_EQ(U16(b, 12), (14 << 11) + (30 << 5) + 29);  // 58 seconds stored as 29
    // A date of zero forms no valid day and reads back as 0.
    b[14] = 0;
    b[15] = 0;
    WriteFile(path, b);
    ZipFileDescriptor back;
    {
        TFileStream s(path.c_str(), fmOpenRead);
        back.readCentralDirectoryRecord(&s);
    }
    EXPECT_EQ(static_cast<double>(back.getLastModified()), 0.0);

    // A year before 1980 has no DOS date: the date is written as 0.
    Descriptor early("e.bin", 1, 1, 0);
    early.SetModified(EncodeDateTime(1975, 6, 1, 10, 0, 0, 0));
    {
        TFileStream out(path.c_str(), fmCreate);
        early.writeAsLocalFileHeader(&out);
    }
    b = ReadAll(path);
    EXPECT_EQ(U16(b, 12), 0);
    EXPECT_EQ(U16(b, 10), 10 << 11);
}

TEST_F(ZipTest, SixtyFiveThousandEntriesUseTheZip64EndRecords) {
    {
        ZipWriter w;
        w.create(Path("many.zip").c_str());
        for (int i = 0; i < 0xFFFF + 2; ++i) w.addFile("", ("d" + std::to_string(i) + "/").c_str(), false);
        w.close("veel");
    }
    const std::string z = ReadAll(Path("many.zip"));
    const size_t end = z.size() - 22 - 4;
    EXPECT_EQ(U32(z, end), 0x06054b50u);
    EXPECT_EQ(U16(z, end + 10), 0xFFFF);
    EXPECT_EQ(U32(z, end - 20), 0x07064b50u);
    EXPECT_EQ(U32(z, end - 20 - 56), 0x06064b50u);
    EXPECT_EQ(U64(z, end - 20 - 56 + 32), 0xFFFFu + 2);
    ZipReader r;
    r.open(Path("many.zip").c_str());
    EXPECT_EQ(r.getNumberOfDescriptors(), 0xFFFFu + 2);
    uint64_t count = 0;
    std::string last;
    for (auto it = r.getFirstDescriptor(); !it.atEnd(); ++it) {
        ++count;
        last = it.getFileName().str();
    }
    EXPECT_EQ(count, 0xFFFFu + 2);
    EXPECT_EQ(last, "d65536/");
    std::string out;
    EXPECT_EQ(Shell("python3 -c \"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1]); assert "
                    "len(z.infolist())==65537\" " +
                        Path("many.zip"),
                    &out),
              0)
        << out;
}

// Feeds `data` into a new pipe from a thread of its own, then closes the
// writing end; returns the reading end.
HANDLE PipeWith(const std::string& data, std::thread& writer) {
    HANDLE r = nullptr, w = nullptr;
    EXPECT_TRUE(CreatePipe(&r, &w, nullptr, 0));
    writer = std::thread([w, data] {
        size_t at = 0;
        while (at < data.size()) {
            DWORD n = 0;
            DWORD part = static_cast<DWORD>(std::min<size_t>(data.size() - at, 70000));
            if (!::WriteFile(w, data.data() + at, part, &n, nullptr)) break;
            at += n;
        }
        CloseHandle(w);
    });
    return r;
}

TEST_F(ZipTest, PipeEntriesOfSomeMegabytesCompressedAndStored) {
    // Half text, half noise: deflate has work to do and the result is still big.
    const std::string data = std::string(2 * 1024 * 1024, 'p') + Noise(3 * 1024 * 1024, 99);
    {
        ZipWriter w;
        w.create(Path("p.zip").c_str());
        std::thread writer;
        HANDLE r = PipeWith(data, writer);
        w.addFromPipe(r, "pijp.bin", true);
        writer.join();
        CloseHandle(r);
        r = PipeWith("opgeslagen zonder compressie", writer);
        w.addFromPipe(r, "stored.txt", false);
        writer.join();
        CloseHandle(r);
        w.close("");
    }
    const std::string z = ReadAll(Path("p.zip"));
    // The local header of a pipe entry is the ZIP64 form, with the real sizes in its extra field.
    EXPECT_EQ(U16(z, 8), 8);
    EXPECT_EQ(U32(z, 18), 0xFFFFFFFFu);
    EXPECT_EQ(U32(z, 22), 0xFFFFFFFFu);
    EXPECT_EQ(U16(z, 26), 8);
    EXPECT_EQ(U16(z, 28), 20);
    EXPECT_EQ(U16(z, 38), 1);
    EXPECT_EQ(U16(z, 40), 16);
    EXPECT_EQ(U64(z, 42), data.size());
    const uint64_t compressed = U64(z, 50);
    EXPECT_EQ(U32(z, 14), Crc(data));
    std::string out;
    EXPECT_EQ(Shell("unzip -t " + Path("p.zip"), &out), 0) << out;
    EXPECT_EQ(Shell("python3 -c \"import zipfile,sys,zlib; z=zipfile.ZipFile(sys.argv[1]); "
                    "assert z.testzip() is None; i=z.getinfo('pijp.bin'); "
                    "assert i.file_size==int(sys.argv[2]); assert i.compress_size==int(sys.argv[3]); "
                    "assert z.read('stored.txt')==b'opgeslagen zonder compressie'\" " +
                        Path("p.zip") + " " + std::to_string(data.size()) + " " + std::to_string(compressed),
                    &out),
              0)
        << out;

    ZipReader reader;
    reader.open(Path("p.zip").c_str());
    auto it = reader.getFirstDescriptor();
    EXPECT_EQ(it.getUncompressedSize(), data.size());
    EXPECT_EQ(it.getCompressedSize(), compressed);
    EXPECT_TRUE(Extract(it, dir_) == data);
    ++it;
    // A stored pipe entry keeps its data.
    EXPECT_EQ(it.getCompressionMethod(), ZipFileDescriptor::MethodStored);
    EXPECT_EQ(Extract(it, dir_), "opgeslagen zonder compressie");
}

TEST_F(ZipTest, FileHandlesEndAtTheirEndAndReadErrorsLeaveAClosableArchive) {
    const std::string data = Noise(100000, 5);
    WriteFile(Path("bron.bin"), data);
    WriteFile(Path("eerst.txt"), "eerste");
    {
        ZipWriter w;
        w.create(Path("f.zip").c_str());
        w.addFile(Path("eerst.txt").c_str(), "eerst.txt", false);
        HANDLE file = sys::FdToHandle(::open(Path("bron.bin").c_str(), O_RDONLY | O_CLOEXEC));
        w.addFromPipe(file, "bron.bin", true);
        CloseHandle(file);
        // A handle that cannot be read: the entry is dropped, the archive still closes.
        HANDLE bad = nullptr;
        try {
            w.addFromPipe(bad, "kapot.bin", true);
            ADD_FAILURE();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message.str(),
                      "Onverwachte fout tijdens lezen: " + std::to_string(ERROR_INVALID_HANDLE));
        }
        w.close("");
    }
    ZipReader reader;
    reader.open(Path("f.zip").c_str());
    EXPECT_EQ(reader.getNumberOfDescriptors(), 2u);
    auto it = reader.getFirstDescriptor();
    EXPECT_EQ(Extract(it, dir_), "eerste");
    ++it;
    EXPECT_EQ(Extract(it, dir_), data);
    ++it;
    EXPECT_TRUE(it.atEnd());
    std::string out;
    EXPECT_EQ(
        Shell(
            "python3 -c \"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1]); assert z.testzip() is None\" " +
                Path("f.zip"),
            &out),
        0)
        << out;
}

}  // namespace
