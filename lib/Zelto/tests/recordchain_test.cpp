// Free records and chains: golden bytes written from the record layouts of
// testsupport/LinkedRecords.h, and a model run of random operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Zelto/EZelto.h"
#include "Zelto/storage/RecordCache.h"
#include "admin_fixture.h"
#include "testsupport/LinkedRecords.h"

namespace {

using zadmintest::ReadFile;
using zadmintest::WriteFile;
using ztlib::JaarNr;
using ztlib::RecordCache;

using zstoragetest::Enkel;
using zstoragetest::Kop;
using zstoragetest::Regel;

// Little-endian bytes of 32-bit words.
std::string Words(std::initializer_list<int32_t> words) {
    std::string s;
    for (int32_t w : words)
        for (int i = 0; i < 4; ++i) s += static_cast<char>((static_cast<uint32_t>(w) >> (8 * i)) & 0xFF);
    return s;
}

class RecordChainTest : public zadmintest::AdminTest {
protected:
    // A file of Regel records: record 1 the header, the rest as given.
    void Layout(const std::string& name, const std::vector<std::vector<int32_t>>& records) {
        std::string bytes;
        for (const auto& r : records) bytes += Words({r[0], r[1], r[2], r[3]});
        WriteFile(Data(name), bytes);
    }
};

TEST_F(RecordChainTest, FirstFreeRecordOfANewFileWritesTheReservedRecords) {
    RecordCache<Regel> een("een.dat", ztlib::NONE, false, true);
    EXPECT_EQ(een.GetFreeRecord(), 2);
    EXPECT_EQ(ReadFile(Data("een.dat")), std::string(32, '\0'));
    RecordCache<Enkel> twee("twee.dat", ztlib::YEAR2, false, true);
    EXPECT_EQ(twee.GetFreeRecord(2024), 3);
    EXPECT_EQ(ReadFile(Data("twee24.dat")), std::string(24, '\0'));
    // Without a free list nothing is written and the next number comes back.
    RecordCache<int32_t> plat("plat.dat", ztlib::NONE, false, true);
    EXPECT_EQ(plat.GetFreeRecord(), 1);
    EXPECT_EQ(plat.GetFreeRecord(), 1);
}

TEST_F(RecordChainTest, FreedRecordsComeBackLastFreedFirst) {
    Layout("vrij.dat", {{0, 0, 0, 0},
                        {0, 0, 12, 102},
                        {0, 0, 13, 103},
                        {0, 0, 14, 104},
                        {0, 0, 15, 105},
                        {0, 0, 16, 106},
                        {0, 0, 17, 107},
                        {0, 0, 18, 108}});
    RecordCache<Regel> c("vrij.dat", ztlib::NONE, false, true);
    c.FreeRecord(5);
    c.FreeRecord(7);
    std::string bytes = ReadFile(Data("vrij.dat"));
    EXPECT_EQ(bytes.substr(0, 16), Words({0, 7, 0, 0}));
    EXPECT_EQ(bytes.substr(4 * 16, 16), Words({0, 0, 0, 0}));
    EXPECT_EQ(bytes.substr(6 * 16, 16), Words({0, 5, 0, 0}));
    EXPECT_EQ(bytes.substr(5 * 16, 16), Words({0, 0, 16, 106}));

    EXPECT_EQ(c.GetFreeRecord(), 7);
    EXPECT_EQ(ReadFile(Data("vrij.dat")).substr(0, 16), Words({0, 5, 0, 0}));
    EXPECT_EQ(ReadFile(Data("vrij.dat")).substr(6 * 16, 16), std::string(16, '\0'));
    EXPECT_EQ(c.GetFreeRecord(), 5);
    EXPECT_EQ(ReadFile(Data("vrij.dat")).substr(0, 16), Words({0, 0, 0, 0}));
    EXPECT_EQ(c.GetFreeRecord(), 9);
    EXPECT_EQ(c.RecordCount(), 9);
    EXPECT_EQ(ReadFile(Data("vrij.dat")).substr(8 * 16), std::string(16, '\0'));

    // The header and the reserved records are never handed to the free list.
    EXPECT_THROW(c.FreeRecord(1), ztlib::EMLogic);
    EXPECT_EQ(ReadFile(Data("vrij.dat")).substr(0, 16), Words({0, 0, 0, 0}));
}

TEST_F(RecordChainTest, FreeingAChainPutsItBeforeTheOldFreeList) {
    // Chain 4 -> 9 -> 2, free list 6.
    Layout("ketting.dat", {{0, 6, 0, 0},
                           {9, 0, 22, 1},
                           {0, 0, 33, 1},
                           {0, 9, 44, 1},
                           {0, 0, 55, 1},
                           {0, 0, 0, 0},
                           {0, 0, 77, 1},
                           {0, 0, 88, 1},
                           {4, 2, 99, 1}});
    RecordCache<Regel> c("ketting.dat", ztlib::NONE, false, true);
    int32_t eerste = 4, laatste = 2;
    c.VerwijderKetting(0, eerste, laatste);
    EXPECT_EQ(eerste, 0);
    EXPECT_EQ(laatste, 0);
    EXPECT_EQ(ReadFile(Data("ketting.dat")), Words({0, 4, 0, 0}) +       // header: free list 4
                                                 Words({0, 6, 0, 0}) +   // 2 -> 6
                                                 Words({0, 0, 33, 1}) +  // untouched
                                                 Words({0, 9, 0, 0}) +   // 4 -> 9
                                                 Words({0, 0, 55, 1}) +  //
                                                 Words({0, 0, 0, 0}) +   // 6, end
                                                 Words({0, 0, 77, 1}) +  //
                                                 Words({0, 0, 88, 1}) +  //
                                                 Words({0, 2, 0, 0}));   // 9 -> 2
    EXPECT_EQ(c.GetFreeRecord(), 4);
    EXPECT_EQ(c.GetFreeRecord(), 9);
    EXPECT_EQ(c.GetFreeRecord(), 2);
    EXPECT_EQ(c.GetFreeRecord(), 6);
    EXPECT_EQ(c.GetFreeRecord(), 10);
}

TEST_F(RecordChainTest, LinkingWritesBothLinks) {
    RecordCache<Regel> c("link.dat", ztlib::YEAR4, false, true);
    for (int i = 2; i <= 5; ++i) c.Store(2024, i, Regel{0, 0, 10 * i, 0});
    int32_t eerste = 0, laatste = 0;
    c.VoegAchterKetting(2024, 3, 0, eerste, laatste);
    c.VoegAchterKetting(2024, 5, 0, eerste, laatste);
    c.VoegVoorKetting(2024, 2, 0, eerste, laatste);
    c.VoegTussenKetting(2024, 4, 0, eerste, laatste);  // key 40 goes between 30 and 50
    EXPECT_EQ(eerste, 2);
    EXPECT_EQ(laatste, 5);
    EXPECT_EQ(ReadFile(Data("link2024.dat")), std::string(16, '\0') + Words({0, 3, 20, 0}) +
                                                  Words({2, 4, 30, 0}) + Words({3, 5, 40, 0}) +
                                                  Words({4, 0, 50, 0}));
    // Walking both ways.
    Regel r = c.Record(2024, eerste);
    std::vector<int32_t> seen{eerste};
    for (int32_t n; (n = c.NextRecord(2024, 0, r)) != 0;) seen.push_back(n);
    EXPECT_EQ(seen, (std::vector<int32_t>{2, 3, 4, 5}));
    EXPECT_EQ(r.sleutel, 50);  // unchanged at the end
    EXPECT_EQ(c.PrevRecord(2024, 0, r), 4);
    EXPECT_EQ(c.Zoek(2024, 0, eerste, 40), 4);
    EXPECT_EQ(c.Zoek(2024, 0, eerste, 41), 0);

    c.NeemUitKetting(2024, 3, 0, eerste, laatste);
    EXPECT_EQ(ReadFile(Data("link2024.dat")).substr(16),
              Words({0, 4, 20, 0}) + Words({0, 0, 30, 0}) + Words({2, 5, 40, 0}) + Words({4, 0, 50, 0}));
    c.NeemUitKetting(2024, 5, 0, eerste, laatste);
    EXPECT_EQ(laatste, 4);
}

TEST_F(RecordChainTest, OrderedInsertPutsEqualKeysFirst) {
    RecordCache<Regel> c("orde.dat", ztlib::NONE, false, true);
    c.Store(2, Regel{0, 0, 7, 1});
    c.Store(3, Regel{0, 0, 7, 2});
    int32_t eerste = 0, laatste = 0;
    c.VoegTussenKetting(2, 0, eerste, laatste);
    c.VoegTussenKetting(3, 0, eerste, laatste);
    EXPECT_EQ(eerste, 3);
    EXPECT_EQ(laatste, 2);
}

TEST_F(RecordChainTest, BrokenChainsAreReportedWithTheirRecord) {
    RecordCache<Regel> c("breuk.dat", ztlib::YEAR4, false, true);
    c.Store(2025, 2, Regel{0, 3, 0, 0});
    c.Store(2025, 3, Regel{2, 0, 0, 0});
    c.Store(2025, 4, Regel{0, 0, 0, 0});
    int32_t eerste = 2, laatste = 3;
    try {
        c.NeemUitKetting(2025, 4, 0, eerste, laatste);
        FAIL() << "no exception";
    } catch (const ztlib::EMRuntime& e) {
        EXPECT_STREQ(e.Message.c_str(),
                     "vn is 0 terwijl eerste ongelijk aan recnr is!Bestand: breuk.dat eerste = 2 recnr = 4\n"
                     "RecordCache<tp_Rec>::NeemUitKetting(int,long,int,long,long)");
    }
    RecordCache<Regel> p("breuk.dat", ztlib::NONE, false, true);
    p.Store(2, Regel{0, 3, 0, 0});
    p.Store(3, Regel{2, 0, 0, 0});
    p.Store(4, Regel{3, 0, 0, 0});  // claims to follow 3, but 3 ends the chain
    eerste = 2, laatste = 3;
    try {
        p.NeemUitKetting(4, 0, eerste, laatste);
        FAIL() << "no exception";
    } catch (const ztlib::EMRuntime& e) {
        EXPECT_STREQ(e.Message.c_str(),
                     "an is 0 terwijl laatste ongelijk aan recnr is!\n"
                     "RecordCache<tp_Rec>::NeemUitKetting(long,int,long,long)");
    }
    // The only record: both ends empty.
    eerste = 2, laatste = 2;
    p.Store(2, Regel{0, 0, 0, 0});
    p.NeemUitKetting(2, 0, eerste, laatste);
    EXPECT_EQ(eerste, 0);
    EXPECT_EQ(laatste, 0);
}

TEST_F(RecordChainTest, ChainsThatLoopRaiseInsteadOfRunningForever) {
    // 2 -> 3 -> 2, in a file of 3 records.
    Layout("rond.dat", {{0, 0, 0, 0}, {3, 3, 1, 0}, {2, 2, 2, 0}});
    const std::string before = ReadFile(Data("rond.dat"));
    RecordCache<Regel> c("rond.dat", ztlib::NONE, false, true);
    int32_t eerste = 2, laatste = -1;
    EXPECT_THROW(c.VoegAchterKetting(3, 0, eerste, laatste), ztlib::EMRCorrupt);
    EXPECT_THROW(c.Zoek(0, 2, 99), ztlib::EMRCorrupt);
    EXPECT_THROW(c.VerwijderKetting(0, eerste, laatste), ztlib::EMRCorrupt);
    EXPECT_EQ(ReadFile(Data("rond.dat")), before);  // nothing freed half-way
    int32_t l = 0;
    c.Store(4, Regel{0, 0, 5, 0});
    EXPECT_THROW(c.VoegTussenKetting(4, 0, eerste, l), ztlib::EMRCorrupt);
}

TEST_F(RecordChainTest, ChainWithoutPreviousLinksOrLastWalksFromTheFirst) {
    RecordCache<Enkel> c("enkel.dat", ztlib::NONE, false, true);
    int32_t eerste = 0, laatste = -1;
    std::vector<int32_t> nrs;
    for (int i = 0; i < 4; ++i) {
        nrs.push_back(c.GetFreeRecord());
        c.Store(nrs.back(), Enkel{0, i});
        c.VoegAchterKetting(nrs.back(), 0, eerste, laatste);
    }
    EXPECT_EQ(nrs, (std::vector<int32_t>{3, 4, 5, 6}));
    EXPECT_EQ(laatste, -1);
    c.NeemUitKetting(5, 0, eerste, laatste);
    c.NeemUitKetting(3, 0, eerste, laatste);
    EXPECT_EQ(eerste, 4);
    EXPECT_EQ(ReadFile(Data("enkel.dat")).substr(16),
              Words({0, 0}) + Words({6, 1}) + Words({0, 2}) + Words({0, 3}));
}

TEST_F(RecordChainTest, HeadRecordIsWrittenOnlyWhenAnEndChanges) {
    RecordCache<Regel> c("lid.dat", ztlib::NONE, false, true);
    RecordCache<Kop> koppen("kop.dat", ztlib::NONE, false, true);
    koppen.Store(3, Kop{{0, 0}, {0, -1}});
    for (int i = 2; i <= 4; ++i) c.Store(i, Regel{0, 0, i, 0});
    c.VoegAchterKetting(2, 0, koppen, 3, 1);
    c.VoegAchterKetting(3, 0, koppen, 3, 1);
    EXPECT_EQ(ReadFile(Data("kop.dat")).substr(32), Words({0, 2, 0, -1}));
    // A read-only view of the heads: any write would raise.
    RecordCache<Kop> alleenLezen("kop.dat", ztlib::NONE, true, true);
    c.VoegAchterKetting(4, 0, alleenLezen, 3, 1);  // the last is not kept: nothing to write
    c.NeemUitKetting(3, 0, alleenLezen, 3, 1);     // a middle record
    EXPECT_THROW(c.VoegVoorKetting(3, 0, alleenLezen, 3, 1), ztlib::EMLogic);

    Regel r;
    EXPECT_EQ(c.EersteRecord(r, koppen, 3, 1), 2);
    EXPECT_EQ(r.sleutel, 2);
    EXPECT_EQ(c.NextRecord(0, r), 4);
    EXPECT_EQ(c.LaatsteRecord(r, koppen, 3, 1), -1);
    EXPECT_EQ(c.Zoek(0, 4, koppen, 3, 1), 4);
    c.VerwijderKetting(0, koppen, 3, 1);
    EXPECT_EQ(ReadFile(Data("kop.dat")).substr(32), Words({0, 0, 0, -1}));
    EXPECT_EQ(c.EersteRecord(r, koppen, 3, 1), 0);
}

// The header, record 1, holds both the free list and the ends of a chain.
#pragma pack(push, 1)
struct Eigen {
    int32_t an;
    int32_t eerste;
    static int ReservedRecs() { return 1; }
    int32_t GetVrijeLijst() const { return an; }
    void SetVrijeLijst(int32_t v) { an = v; }
    int32_t GetAn(int) const { return an; }
    void SetAn(int, int32_t v) { an = v; }
    int32_t GetVn(int) const { return -1; }
    void SetVn(int, int32_t) {}
    int32_t GetEerste(int) const { return eerste; }
    int32_t GetLaatste(int) const { return -1; }
    void SetEerste(int, int32_t v) { eerste = v; }
    void SetLaatste(int, int32_t) {}
};
#pragma pack(pop)

TEST_F(RecordChainTest, HeadInTheHeaderKeepsTheFreeListJustWritten) {
    RecordCache<Eigen> c("eigen.dat", ztlib::NONE, false, true);
    const int32_t a = c.GetFreeRecord(), b = c.GetFreeRecord();
    c.VoegAchterKetting(a, 0, c, 1, 0);
    c.VoegAchterKetting(b, 0, c, 1, 0);
    EXPECT_EQ(ReadFile(Data("eigen.dat")), Words({0, 2, 3, 0, 0, 0}));
    // Freeing the chain writes the free list into the header, then the
    // chain's new (empty) ends into the same record.
    c.VerwijderKetting(0, c, 1, 0);
    EXPECT_EQ(ReadFile(Data("eigen.dat")), Words({2, 0, 3, 0, 0, 0}));
    EXPECT_EQ(c.GetFreeRecord(), 2);
    EXPECT_EQ(c.GetFreeRecord(), 3);
}

// Year-number chains run through the files of several years.
#pragma pack(push, 1)
struct Boeking {
    JaarNr vn, an;
    int32_t bedrag;
    JaarNr GetAn(int) const { return an; }
    void SetAn(int, JaarNr v) { an = v; }
    JaarNr GetVn(int) const { return vn; }
    void SetVn(int, JaarNr v) { vn = v; }
};
struct KopJ {
    JaarNr eerste, laatste;
    JaarNr GetEerste(int) const { return eerste; }
    JaarNr GetLaatste(int) const { return laatste; }
    void SetEerste(int, JaarNr v) { eerste = v; }
    void SetLaatste(int, JaarNr v) { laatste = v; }
};
#pragma pack(pop)

TEST_F(RecordChainTest, YearNumberChainsCrossYearFiles) {
    RecordCache<Boeking> c("boek.dat", ztlib::YEAR2, false, true);
    RecordCache<KopJ> koppen("bkop.dat", ztlib::YEAR2, false, true);
    c.Store(2023, 5, Boeking{{}, {}, 1});
    c.Store(2024, 2, Boeking{{}, {}, 2});
    c.Store(2024, 3, Boeking{{}, {}, 3});
    const JaarNr kop(2024, 1);
    c.VoegAchterKettingJ(2023, 5, 0, koppen, kop, 0);
    c.VoegAchterKettingJ(2024, 3, 0, koppen, kop, 0);
    JaarNr eerste = koppen.Record(kop).eerste, laatste = koppen.Record(kop).laatste;
    c.VoegVoorKettingJ(2024, 2, 0, eerste, laatste);
    EXPECT_EQ(eerste, JaarNr(2024, 2));
    EXPECT_EQ(laatste, JaarNr(2024, 3));
    // 2024/3 follows 2023/5 in the 2023 file.
    EXPECT_EQ(ReadFile(Data("boek23.dat")).substr(4 * 20), Words({2024, 2, 2024, 3, 1}));
    Boeking b{};
    koppen.Store(kop, KopJ{eerste, laatste});
    EXPECT_EQ(c.EersteRecordJ(b, koppen, kop, 0), JaarNr(2024, 2));
    std::vector<int32_t> bedragen{b.bedrag};
    while (c.NextRecordJ(0, b) != JaarNr()) bedragen.push_back(b.bedrag);
    EXPECT_EQ(bedragen, (std::vector<int32_t>{2, 1, 3}));
}

TEST_F(RecordChainTest, ScansReadBlocksOf64KiBForwardAndBack) {
    struct R70 {
        char b[70];
    };
    struct R8 {
        int64_t v;
    };
    struct Groot {
        char b[70000];
    };
    EXPECT_EQ(RecordCache<R70>::ScanBlock(), 936);
    EXPECT_EQ(RecordCache<R8>::ScanBlock(), 8192);
    EXPECT_EQ(RecordCache<Groot>::ScanBlock(), 1);

    RecordCache<int32_t> c("scan.dat", ztlib::YEAR4, false, false);
    std::vector<int32_t> values(40000);
    for (int i = 0; i < 40000; ++i) values[i] = i + 1;
    c.Storen(2024, 1, 40000, values.data());
    std::vector<int32_t> seen;
    c.Scan(2024, 16380, [&](int year, int32_t nr, const int32_t& v) {
        EXPECT_EQ(year, 2024);
        EXPECT_EQ(v, nr);
        seen.push_back(nr);
        return nr < 32770;
    });
    ASSERT_EQ(seen.size(), 32770u - 16380 + 1);
    EXPECT_EQ(seen.back(), 32770);
    seen.clear();
    c.ScanRev(2024, [&](int, int32_t nr, int32_t& v) {
        EXPECT_EQ(v, nr);
        seen.push_back(nr);
        return true;
    });
    ASSERT_EQ(seen.size(), 40000u);
    EXPECT_TRUE(std::is_sorted(seen.rbegin(), seen.rend()));

    RecordCache<Groot> groot("groot.dat", ztlib::NONE, false, false);
    Groot g{};
    for (int i = 1; i <= 3; ++i) {
        g.b[0] = static_cast<char>('0' + i);
        groot.Store(i, g);
    }
    std::string order;
    groot.Scan(1, [&](int32_t, const Groot& r) {
        order += r.b[0];
        return true;
    });
    groot.ScanRev([&](int32_t, const Groot& r) {
        order += r.b[0];
        return true;
    });
    EXPECT_EQ(order, "123321");
}

TEST_F(RecordChainTest, ScanCoversTheRecordsThereWhenItStarted) {
    RecordCache<int32_t> c("groei.dat", ztlib::NONE, false, false);
    std::vector<int32_t> values(20000);
    for (int i = 0; i < 20000; ++i) values[i] = i + 1;
    c.Storen(1, 20000, values.data());
    int32_t visited = 0;
    c.Scan(1, [&](int32_t nr, const int32_t&) {
        if (nr == 1) c.Store(20001, 20001);  // added meanwhile: not visited
        visited = nr;
        return true;
    });
    EXPECT_EQ(visited, 20000);
    // Cut short while the scan runs: it ends at the next block.
    visited = 0;
    c.Scan(1, [&](int32_t nr, const int32_t&) {
        if (nr == 1) c.Truncate(100);
        visited = nr;
        return true;
    });
    EXPECT_EQ(visited, RecordCache<int32_t>::ScanBlock());
}

// ---- model run -------------------------------------------------------------

// Two chains per record: chain 0 with its ends in the test's variables and a
// kept last record, chain 1 with its ends in a head record and no last kept.
#pragma pack(push, 1)
struct Lid {
    int32_t vn[2];
    int32_t an[2];  // an[0] doubles as the free-list field
    int32_t sleutel;
    static int ReservedRecs() { return 1; }
    int32_t GetVrijeLijst() const { return an[0]; }
    void SetVrijeLijst(int32_t v) { an[0] = v; }
    int32_t GetAn(int k) const { return an[k]; }
    void SetAn(int k, int32_t v) { an[k] = v; }
    int32_t GetVn(int k) const { return vn[k]; }
    void SetVn(int k, int32_t v) { vn[k] = v; }
    bool KleinerDan(int, const Lid& o, int32_t, int32_t) const { return sleutel < o.sleutel; }
};
#pragma pack(pop)

struct Model {
    int32_t count = 0;                    // records in the file
    std::vector<int32_t> vrij;            // free list, top last
    std::map<int32_t, int32_t> sleutels;  // records in use and their keys
    std::vector<int32_t> keten[2];

    bool InChain(int k, int32_t nr) const {
        return std::find(keten[k].begin(), keten[k].end(), nr) != keten[k].end();
    }
};

// The same calls on a plain file or on one year's file.
struct Ops {
    RecordCache<Lid>& c;
    RecordCache<Kop>& k;
    int y;  // 0: plain
    int32_t GetFree() { return y ? c.GetFreeRecord(y) : c.GetFreeRecord(); }
    void Free(int32_t nr) { y ? c.FreeRecord(y, nr) : c.FreeRecord(nr); }
    void Store(int32_t nr, const Lid& l) { y ? c.Store(y, nr, l) : c.Store(nr, l); }
    int32_t Count() { return y ? c.RecordCount(y) : c.RecordCount(); }
    void Read(int32_t count, Lid* to) { y ? c.Records(y, 1, count, to) : c.Records(1, count, to); }
    Kop Head() { return y ? k.Record(y, 1) : k.Record(1); }
    void SetHead(const Kop& h) { y ? k.Store(y, 1, h) : k.Store(1, h); }
    void Voor(int32_t nr, int32_t& e, int32_t& l) {
        y ? c.VoegVoorKetting(y, nr, 0, e, l) : c.VoegVoorKetting(nr, 0, e, l);
    }
    void Achter(int32_t nr, int32_t& e, int32_t& l) {
        y ? c.VoegAchterKetting(y, nr, 0, e, l) : c.VoegAchterKetting(nr, 0, e, l);
    }
    void Tussen(int32_t nr, int32_t& e, int32_t& l) {
        y ? c.VoegTussenKetting(y, nr, 0, e, l) : c.VoegTussenKetting(nr, 0, e, l);
    }
    void NeemUit(int32_t nr, int32_t& e, int32_t& l) {
        y ? c.NeemUitKetting(y, nr, 0, e, l) : c.NeemUitKetting(nr, 0, e, l);
    }
    void Verwijder(int32_t& e, int32_t& l) {
        y ? c.VerwijderKetting(y, 0, e, l) : c.VerwijderKetting(0, e, l);
    }
    void VoorK(int32_t nr) { y ? c.VoegVoorKetting(y, nr, 1, k, 1, 1) : c.VoegVoorKetting(nr, 1, k, 1, 1); }
    void AchterK(int32_t nr) {
        y ? c.VoegAchterKetting(y, nr, 1, k, 1, 1) : c.VoegAchterKetting(nr, 1, k, 1, 1);
    }
    void NeemUitK(int32_t nr) { y ? c.NeemUitKetting(y, nr, 1, k, 1, 1) : c.NeemUitKetting(nr, 1, k, 1, 1); }
    void VerwijderK() { y ? c.VerwijderKetting(y, 1, k, 1, 1) : c.VerwijderKetting(1, k, 1, 1); }
};

class RecordChainModelTest : public RecordChainTest, public ::testing::WithParamInterface<int> {};

TEST_P(RecordChainModelTest, RandomOperationsAgreeWithAModel) {
    const int year = GetParam();
    RecordCache<Lid> cache("model.dat", year ? ztlib::YEAR4 : ztlib::NONE, false, false);
    RecordCache<Kop> koppen("modelkop.dat", year ? ztlib::YEAR4 : ztlib::NONE, false, false);
    Ops c{cache, koppen, year};
    c.SetHead(Kop{{0, 0}, {0, -1}});
    int32_t eerste = 0, laatste = 0;
    Model m;
    std::mt19937 rng(20241217);
    auto pick = [&](const std::vector<int32_t>& v) { return v[rng() % v.size()]; };

    for (int step = 0; step < 3000; ++step) {
        std::vector<int32_t> unchained[2], loose;
        for (auto& [nr, key] : m.sleutels) {
            for (int k = 0; k < 2; ++k)
                if (!m.InChain(k, nr)) unchained[k].push_back(nr);
            if (!m.InChain(0, nr) && !m.InChain(1, nr)) loose.push_back(nr);
        }
        const int op = static_cast<int>(rng() % 9);
        const int k = static_cast<int>(rng() % 2);
        SCOPED_TRACE("step " + std::to_string(step) + " op " + std::to_string(op) + " chain " +
                     std::to_string(k));
        if (op == 0 || m.sleutels.empty()) {  // take a free record
            int32_t expect = m.vrij.empty() ? std::max(m.count, 1) + 1 : m.vrij.back();
            ASSERT_EQ(c.GetFree(), expect);
            if (m.vrij.empty())
                m.count = expect;
            else
                m.vrij.pop_back();
            const int32_t key = static_cast<int32_t>(rng() % 20);
            Lid l{};
            l.sleutel = key;
            c.Store(expect, l);
            m.sleutels[expect] = key;
        } else if (op == 1) {  // free a record in no chain
            if (loose.empty()) continue;
            int32_t nr = pick(loose);
            c.Free(nr);
            m.sleutels.erase(nr);
            m.vrij.push_back(nr);
        } else if (op <= 4) {  // link at the front, the end, or in order
            if (unchained[k].empty()) continue;
            int32_t nr = pick(unchained[k]);
            auto& chain = m.keten[k];
            const int how = k == 1 ? op % 2 : op - 2;  // no ordered insert without a last
            if (how == 0) {
                if (k == 0)
                    c.Voor(nr, eerste, laatste);
                else
                    c.VoorK(nr);
                chain.insert(chain.begin(), nr);
            } else if (how == 1) {
                if (k == 0)
                    c.Achter(nr, eerste, laatste);
                else
                    c.AchterK(nr);
                chain.push_back(nr);
            } else {
                c.Tussen(nr, eerste, laatste);
                auto at = std::find_if(chain.begin(), chain.end(),
                                       [&](int32_t q) { return !(m.sleutels[q] < m.sleutels[nr]); });
                chain.insert(at, nr);
            }
        } else if (op <= 7) {  // take one out
            if (m.keten[k].empty()) continue;
            int32_t nr = pick(m.keten[k]);
            if (k == 0)
                c.NeemUit(nr, eerste, laatste);
            else
                c.NeemUitK(nr);
            m.keten[k].erase(std::find(m.keten[k].begin(), m.keten[k].end(), nr));
        } else {  // free a whole chain whose records are in no other chain
            const auto& chain = m.keten[k];
            if (std::any_of(chain.begin(), chain.end(), [&](int32_t nr) { return m.InChain(1 - k, nr); }))
                continue;
            if (k == 0)
                c.Verwijder(eerste, laatste);
            else
                c.VerwijderK();
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                m.vrij.push_back(*it);
                m.sleutels.erase(*it);
            }
            m.keten[k].clear();
        }

        // The file against the model.
        const int32_t count = c.Count();
        ASSERT_EQ(count, m.count);
        std::vector<Lid> recs(count + 1);
        if (count > 0) c.Read(count, &recs[1]);
        // Ends.
        const Kop kop = c.Head();
        const int32_t ends[2][2] = {{eerste, laatste}, {kop.eerste[1], kop.laatste[1]}};
        for (int j = 0; j < 2; ++j) {
            const auto& chain = m.keten[j];
            ASSERT_EQ(ends[j][0], chain.empty() ? 0 : chain.front());
            if (j == 0)
                ASSERT_EQ(ends[j][1], chain.empty() ? 0 : chain.back());
            else
                ASSERT_EQ(ends[j][1], -1);
            // Links agree both ways.
            for (size_t i = 0; i < chain.size(); ++i) {
                const Lid& r = recs[chain[i]];
                ASSERT_EQ(r.an[j], i + 1 < chain.size() ? chain[i + 1] : 0) << "record " << chain[i];
                ASSERT_EQ(r.vn[j], i > 0 ? chain[i - 1] : 0) << "record " << chain[i];
            }
        }
        // The free list: a stack of records that are zero but their link.
        int32_t f = recs[1].an[0];
        for (auto it = m.vrij.rbegin(); it != m.vrij.rend(); ++it) {
            ASSERT_EQ(f, *it);
            const Lid& r = recs[f];
            ASSERT_TRUE(r.vn[0] == 0 && r.vn[1] == 0 && r.an[1] == 0 && r.sleutel == 0)
                << "free record " << f;
            f = r.an[0];
        }
        ASSERT_EQ(f, 0);
        // Every record is free or in use, never both; records in use keep their key.
        std::set<int32_t> vrij(m.vrij.begin(), m.vrij.end());
        ASSERT_EQ(vrij.size(), m.vrij.size());
        for (int32_t nr = 2; nr <= count; ++nr) {
            ASSERT_NE(vrij.count(nr) + m.sleutels.count(nr), 0u) << "record " << nr << " lost";
            ASSERT_NE(vrij.count(nr) + m.sleutels.count(nr), 2u) << "record " << nr << " free and used";
            if (m.sleutels.count(nr)) {
                ASSERT_EQ(recs[nr].sleutel, m.sleutels[nr]);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PlainAndPerYear, RecordChainModelTest, ::testing::Values(0, 2024));

}  // namespace
