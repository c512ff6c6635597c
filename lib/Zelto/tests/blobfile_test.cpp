// Blob files: golden bytes of the header, data and free blocks.
#include "Zelto/storage/BlobFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Zelto/EZelto.h"
#include "admin_fixture.h"
#include "rtl/Classes.h"

namespace {

using zadmintest::ReadFile;
using zadmintest::WriteFile;
using ztlib::BlobFile;

std::string Le(std::initializer_list<int32_t> words) {
    std::string s;
    for (int32_t w : words)
        for (int i = 0; i < 4; ++i) s += static_cast<char>((static_cast<uint32_t>(w) >> (8 * i)) & 0xFF);
    return s;
}

// A block of the given size: the words, then payload, then zeros.
std::string Block(int size, std::initializer_list<int32_t> words, const std::string& payload = "") {
    std::string b = Le(words) + payload;
    b.resize(static_cast<size_t>(size), '\0');
    return b;
}

std::string Pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 7 + i / 251);
    return s;
}

class BlobFileTest : public zadmintest::AdminTest {};

TEST_F(BlobFileTest, TenThousandBytesInBlocksOf4080) {
    const std::string data = Pattern(10000);
    long nr;
    {
        BlobFile f("scan.blb", 4080);
        EXPECT_EQ(ReadFile(Data("scan.blb")), Block(4080, {4080, 0}));
        nr = f.Nieuw(data.data(), static_cast<int>(data.size()));
        EXPECT_EQ(nr, 2);
        EXPECT_EQ(f.Grote(nr), 10000);
        std::string back(10000, 'x');
        f.Inlezen(nr, back.data());
        EXPECT_EQ(back, data);
    }
    const std::string want = Block(4080, {4080, 0}) + Block(4080, {10000, 3, 2, 1}, data.substr(0, 4064)) +
                             Block(4080, {10000, 4, 2, 2}, data.substr(4064, 4064)) +
                             Block(4080, {10000, 0, 2, 3}, data.substr(8128));
    ASSERT_EQ(ReadFile(Data("scan.blb")), want);
    EXPECT_EQ(data.size() - 8128, 1872u);

    // The stored block size wins; replacing by 100 bytes frees the tail in
    // its old order.
    BlobFile f("scan.blb", 1024);
    EXPECT_EQ(f.GetBlokGrootte(), 4080);
    EXPECT_EQ(f.GetDataGrootte(), 4064);
    f.Vervang(nr, data.data(), 100);
    EXPECT_EQ(ReadFile(Data("scan.blb")), Block(4080, {4080, 3}) +
                                              Block(4080, {100, 0, 2, 1}, data.substr(0, 100)) +
                                              Block(4080, {0, 4}) + Block(4080, {0, 0}));
    // Growing again takes the freed blocks, head first.
    f.Vervang(nr, data.data(), 5000);
    EXPECT_EQ(ReadFile(Data("scan.blb")).substr(4080, 16), Le({5000, 3, 2, 1}));
    EXPECT_EQ(ReadFile(Data("scan.blb")).substr(8160, 16), Le({5000, 0, 2, 2}));
    EXPECT_EQ(f.GetFreeRecord(), 4);
    EXPECT_EQ(f.GetFreeRecord(), 5);
    // Closed stays closed.
    f.CloseAll();
    EXPECT_THROW(f.Grote(nr), ztlib::EMLogic);
}

TEST_F(BlobFileTest, FreedChainGoesBeforeTheOldFreeList) {
    // Blocks of 32 (16 payload): blob 2 -> 5 -> 3, free list 7.
    std::string file = Block(32, {32, 7}) + Block(32, {40, 5, 2, 1}, "aaaaaaaaaaaaaaaa") +
                       Block(32, {40, 0, 2, 3}, "cccccccc") + Block(32, {}) +
                       Block(32, {40, 3, 2, 2}, "bbbbbbbbbbbbbbbb") + Block(32, {}) + Block(32, {0, 0}) +
                       Block(32, {});
    WriteFile(Data("t.blb"), file);
    BlobFile f("t.blb", 4096);
    ASSERT_EQ(f.GetBlokGrootte(), 32);
    std::string back(40, '\0');
    f.Inlezen(2, back.data());
    EXPECT_EQ(back, std::string(16, 'a') + std::string(16, 'b') + "cccccccc");
    f.Verwijder(2);
    EXPECT_EQ(ReadFile(Data("t.blb")), Block(32, {32, 2}) + Block(32, {0, 5}) + Block(32, {0, 7}) +
                                           Block(32, {}) + Block(32, {0, 3}) + Block(32, {}) +
                                           Block(32, {0, 0}) + Block(32, {}));
    // Reuse: 2, 5, 3, 7, then new blocks at the end.
    for (long want : {2, 5, 3, 7, 9}) EXPECT_EQ(f.GetFreeRecord(), want);
    f.Verwijder(0);  // nothing
    f.Verwijder(-3);
}

TEST_F(BlobFileTest, EmptyBlobsFilesAndProgress) {
    BlobFile f("leeg.blb", 64);
    const long leeg = f.Nieuw(nullptr, 0);
    EXPECT_EQ(leeg, 2);
    EXPECT_EQ(ReadFile(Data("leeg.blb")).substr(64), std::string(64, '\0'));
    EXPECT_EQ(f.Grote(leeg), 0);

    WriteFile(Data("empty.bin"), "");
    const long imp = f.Import(0, Data("empty.bin").c_str(), {});
    EXPECT_EQ(imp, 3);
    EXPECT_EQ(ReadFile(Data("leeg.blb")).substr(128), Block(64, {0, 0, 3, 1}));

    // Exporting a blob of length 0 gives an empty file and ends at 100.
    std::vector<int> steps;
    auto record = [&](int p) { steps.push_back(p); };
    ASSERT_TRUE(f.Export(imp, Data("out0.bin").c_str(), record));
    EXPECT_EQ(ReadFile(Data("out0.bin")), "");
    EXPECT_EQ(steps, std::vector<int>{100});

    const std::string data = Pattern(100);  // 48 payload: 3 blocks
    WriteFile(Data("in.bin"), data);
    steps.clear();
    const long b = f.Import(0, Data("in.bin").c_str(), record);
    EXPECT_EQ(steps, (std::vector<int>{33, 66, 100}));
    steps.clear();
    ASSERT_TRUE(f.Export(b, Data("out.bin").c_str(), record));
    EXPECT_EQ(ReadFile(Data("out.bin")), data);
    EXPECT_EQ(steps, (std::vector<int>{33, 66, 100}));

    // Import into an existing blob keeps its number and frees the rest.
    WriteFile(Data("small.bin"), "xyz");
    EXPECT_EQ(f.Import(b, Data("small.bin").c_str(), {}), b);
    EXPECT_EQ(f.Grote(b), 3);

    EXPECT_EQ(f.Import(0, Data("missing.bin").c_str(), {}), 0);
    EXPECT_FALSE(f.Export(b, Data("no/such/folder/x.bin").c_str(), {}));
    EXPECT_THROW(f.Grote(0), ztlib::EMLogic);
    EXPECT_THROW(f.Vervang(0, "x", 1), ztlib::EMLogic);
}

TEST_F(BlobFileTest, Streams) {
    BlobFile f("s.blb", 40);  // 24 bytes payload
    TMemoryStream in;
    const std::string data = Pattern(60);
    in.WriteBuffer(data.data(), 60);
    in.SetPosition(0);
    const long b = f.Nieuw(&in);
    TMemoryStream out;
    f.Inlezen(b, &out);
    ASSERT_EQ(out.GetSize(), 60);
    EXPECT_EQ(std::string(static_cast<const char*>(out.Memory()), 60), data);

    // A stream that ends early leaves zeros in the rest.
    in.SetPosition(50);
    f.Vervang(b, &in);
    std::string back(60, 'x');
    f.Inlezen(b, back.data());
    EXPECT_EQ(back, data.substr(50) + std::string(50, '\0'));
}

TEST_F(BlobFileTest, DamagedFiles) {
    for (int32_t size : {16, 8, 0, -32}) {
        WriteFile(Data("bad.blb"), Block(32, {size, 0}));
        EXPECT_THROW(BlobFile("bad.blb", 64), ztlib::EMRFileCorrupt) << size;
    }
    EXPECT_THROW(BlobFile("nieuw.blb", 16), ztlib::EMLogic);

    // A file shorter than 20 bytes counts as new.
    WriteFile(Data("kort.blb"), "abc");
    EXPECT_THROW(BlobFile("kort.blb", 64), ztlib::EMRFileCorrupt);  // 3 bytes are no multiple of 64

    // Blob 2 loops 2 -> 3 -> 2; blob 4 links to the header.
    const std::string file =
        Block(32, {32, 0}) + Block(32, {40, 3, 2, 1}) + Block(32, {40, 2, 2, 2}) + Block(32, {40, 1, 4, 1});
    WriteFile(Data("loop.blb"), file);
    BlobFile f("loop.blb", 32);
    std::string buffer(64, '\0');
    EXPECT_THROW(f.Inlezen(2, buffer.data()), ztlib::EMRCorrupt);
    TMemoryStream out;
    EXPECT_THROW(f.Inlezen(2, &out), ztlib::EMRCorrupt);
    EXPECT_THROW(f.Export(2, Data("loop.bin").c_str(), {}), ztlib::EMRCorrupt);
    EXPECT_THROW(f.Verwijder(2), ztlib::EMRCorrupt);
    EXPECT_THROW(f.Vervang(2, "x", 1), ztlib::EMRCorrupt);
    EXPECT_THROW(f.Verwijder(4), ztlib::EMRCorrupt);
    EXPECT_THROW(f.Verwijder(1), ztlib::EMRCorrupt);
    f.Verwijder(1000);  // no blob past the end
    EXPECT_THROW(f.Vervang(1000, "x", 1), ztlib::EMLogic);
    EXPECT_EQ(ReadFile(Data("loop.blb")), file);  // nothing written

    // A free list that points at the header.
    WriteFile(Data("vrij.blb"), Block(32, {32, 1}) + Block(32, {}));
    BlobFile g("vrij.blb", 32);
    EXPECT_THROW(g.GetFreeRecord(), ztlib::EMRCorrupt);
}

TEST_F(BlobFileTest, OneFilePerYear) {
    ztlib::BlobFileJaar set("scan.blb", 128);
    BlobFile* f = set.GetBlobFile(2024);
    EXPECT_EQ(set.GetBlobFile(2024), f);
    const long b = f->Nieuw("hallo", 5);
    set.GetBlobFile(2003)->Nieuw("x", 1);
    set.CloseAll();
    EXPECT_EQ(ReadFile(Data("scan24.blb")).size(), 256u);
    EXPECT_TRUE(zadmintest::Exists(Data("scan03.blb")));
    char back[5];
    set.GetBlobFile(2024)->Inlezen(b, back);
    EXPECT_EQ(std::string(back, 5), "hallo");

    ztlib::BlobFileJaar sub("sub.dir\\plaat", 128);  // the point is no extension
    sub.GetBlobFile(1999)->Nieuw("x", 1);
    EXPECT_TRUE(zadmintest::Exists(Data("sub.dir/plaat99")));
}

}  // namespace

// A file that gives fewer bytes than its stated length (here a kernel
// attribute file: 4096 bytes by its size, a few when read) fails the import,
// whether into a new blob or over an existing one, and the blob file stays
// byte for byte as it was.
TEST_F(BlobFileTest, ShortReadFailsTheImportAndChangesNothing) {
    const std::string kort = "/sys/devices/system/cpu/online";
    struct stat st;
    ASSERT_EQ(::stat(kort.c_str(), &st), 0);
    ASSERT_GT(static_cast<size_t>(st.st_size), ReadFile(kort).size());

    BlobFile f("kort.blb", 64);
    const long b = f.Nieuw("bewaard", 7);
    const std::string before = ReadFile(Data("kort.blb"));
    EXPECT_EQ(f.Import(0, kort.c_str(), {}), 0);
    EXPECT_EQ(f.Import(b, kort.c_str(), {}), 0);
    EXPECT_EQ(ReadFile(Data("kort.blb")), before);
    char buffer[8] = {};
    f.Inlezen(b, buffer);
    EXPECT_EQ(std::string(buffer, 7), "bewaard");
}
