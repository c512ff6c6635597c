// Freeing twice, and free lists damaged into a loop on themselves, over the
// three stores that keep a free list: record caches, text lists and blob
// files. A second free must be refused with the file left as the first free
// left it, so the record is never handed out twice.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Zelto/EZelto.h"
#include "Zelto/storage/BlobFile.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/storage/TekstLijst.h"
#include "admin_fixture.h"
#include "testsupport/LinkedRecords.h"

namespace {

using zadmintest::ReadFile;
using zadmintest::WriteFile;
using ztlib::RecordCache;

class DoubleFreeTest : public zadmintest::AdminTest {};

struct Case {
    const char* reason;
    const char* file;  // in the data folder
    // Builds the file with one item in use, frees it once, and returns the
    // item's number.
    std::function<long()> setUp;
    // Frees the item again.
    std::function<void(long)> freeAgain;
    // Hands out two items for new data and returns their numbers.
    std::function<std::vector<long>()> takeTwo;
};

std::vector<Case> Cases() {
    using Rec = zstoragetest::Regel;
    return {
        {"record cache: FreeRecord of the free-list head", "rec.dat",
         [] {
             RecordCache<Rec> c("rec.dat", ztlib::NONE, false, true);
             for (int i = 0; i < 2; ++i) c.Store(c.GetFreeRecord(), Rec{0, 0, 7, 7});
             c.FreeRecord(3);
             return 3L;
         },
         [](long nr) {
             RecordCache<Rec> c("rec.dat", ztlib::NONE, false, true);
             c.FreeRecord(static_cast<int32_t>(nr));
         },
         [] {
             RecordCache<Rec> c("rec.dat", ztlib::NONE, false, true);
             const long a = c.GetFreeRecord();
             c.Store(static_cast<int32_t>(a), Rec{0, 0, 1, 1});
             const long b = c.GetFreeRecord();
             return std::vector<long>{a, b};
         }},
        {"text list: LeegTekstLijst of a text already emptied", "tekst.dat",
         [] {
             const long start = ztlib::SchrijfTekstLijst("tekst.dat", 0, std::vector<AnsiString>{"een"}, 1);
             ztlib::LeegTekstLijst("tekst.dat", start);
             return start;
         },
         [](long start) { ztlib::LeegTekstLijst("tekst.dat", start); },
         [] {
             const long a = ztlib::SchrijfTekstLijst("tekst.dat", 0, std::vector<AnsiString>{"twee"}, 2);
             const long b = ztlib::SchrijfTekstLijst("tekst.dat", 0, std::vector<AnsiString>{"drie"}, 3);
             return std::vector<long>{a, b};
         }},
        {"blob file: Verwijder of a blob already deleted", "blob.dat",
         [] {
             ztlib::BlobFile f("blob.dat", 64);
             const long b = f.Nieuw("abcdef", 6);
             f.Verwijder(b);
             return b;
         },
         [](long b) {
             ztlib::BlobFile f("blob.dat", 64);
             f.Verwijder(b);
         },
         [] {
             ztlib::BlobFile f("blob.dat", 64);
             const std::string veertig(40, 'x');
             const long a = f.Nieuw(veertig.data(), 40);
             const long b = f.Nieuw(veertig.data(), 40);
             return std::vector<long>{a, b};
         }},
    };
}

TEST_F(DoubleFreeTest, SecondFreeIsRefusedAndNothingIsHandedOutTwice) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.reason);
        const long nr = c.setUp();
        const std::string afterFirst = ReadFile(Data(c.file));
        EXPECT_THROW(c.freeAgain(nr), ztlib::EMRCorrupt);
        EXPECT_EQ(ReadFile(Data(c.file)), afterFirst);
        const std::vector<long> taken = c.takeTwo();
        EXPECT_NE(taken[0], taken[1]);
    }
}

// Damage on disk: the free-list head names a free record whose own link
// points at itself. Taking from such a list would hand the record out
// again on the next take, so it is refused before anything is written.
TEST_F(DoubleFreeTest, FreeRecordThatLinksToItselfIsCorrupt) {
    struct Damaged {
        const char* reason;
        const char* file;
        std::string bytes;
        std::function<void()> take;
    };
    auto word = [](int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    // Regel: vn, an (free link), key, data.
    std::string rec = word(0) + word(2) + word(0) + word(0);  // header: first free 2
    rec += word(0) + word(2) + word(0) + word(0);             // record 2 -> 2
    // Text record: 80 text bytes, owner, sequence, next at offset 85.
    auto tekst = [&](int32_t next) {
        return std::string(80, '\0') + word(0) + std::string(1, '\0') + word(next);
    };
    // Blob: block size 32, first free 2; block 2 free, linking to itself.
    std::string blob = word(32) + word(2) + std::string(24, '\0');
    blob += word(0) + word(2) + std::string(24, '\0');
    const std::vector<Damaged> cases = {
        {"record cache", "rec.dat", rec,
         [] {
             RecordCache<zstoragetest::Regel> c("rec.dat", ztlib::NONE, false, true);
             c.GetFreeRecord();
         }},
        {"text list", "tekst.dat", tekst(2) + tekst(2),
         [] { ztlib::SchrijfTekstLijst("tekst.dat", 0, std::vector<AnsiString>{"x"}, 1); }},
        {"blob file", "blob.dat", blob,
         [] {
             ztlib::BlobFile f("blob.dat", 32);
             f.GetFreeRecord();
         }},
    };
    for (const Damaged& d : cases) {
        SCOPED_TRACE(d.reason);
        WriteFile(Data(d.file), d.bytes);
        EXPECT_THROW(d.take(), ztlib::EMRCorrupt);
        EXPECT_EQ(ReadFile(Data(d.file)), d.bytes);
    }
}

}  // namespace
