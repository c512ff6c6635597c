// The hotel-reservation files' lock and change counter, one change of them
// as a whole, and the master data: rate kinds, room types, rooms, periods,
// rates, the rate matrix and the rate of a reservation line.
#include "Zelto/relations/Rsv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "Zelto/files/Bestanden.h"
#include "Zelto/files/Locks.h"
#include "Zelto/relations/RsvTarieven.h"
#include "forms/TestDriver.h"
#include "rsv_test_helper.h"

using namespace ztlib;
using zadmintest::Exists;
using zadmintest::ReadFile;
using zrsvtest::Rec;

namespace {

template <class T>
std::string Bytes(const T& rec) {
    return std::string(reinterpret_cast<const char*>(&rec), sizeof rec);
}

class RsvBestandenTest : public zrsvtest::RsvTest {};

// ---- lock, counter, status

TEST_F(RsvBestandenTest, TheCounterStartsAtZeroAndGrowsByOneInRecordOne) {
    EXPECT_EQ(RsvGetUpdateCount(), 0);
    EXPECT_FALSE(Exists(Data("rsv_update.dat")));
    EXPECT_EQ(RsvChangeUpdateCount(), 1);
    EXPECT_EQ(ReadFile(Data("rsv_update.dat")), Rec(84).I32(0, 1).Bytes());
    EXPECT_EQ(RsvChangeUpdateCount(), 2);
    EXPECT_EQ(RsvGetUpdateCount(), 2);
}

TEST_F(RsvBestandenTest, TheCounterKeepsTheRestOfItsRecord) {
    Rec rec(84);
    rec.I32(0, 41).Txt(4, "andere gegevens").U8(83, 0xEE);
    Bestand("rsv_update.dat", {rec});
    EXPECT_EQ(RsvChangeUpdateCount(), 42);
    EXPECT_EQ(ReadFile(Data("rsv_update.dat")), rec.I32(0, 42).Bytes());
}

TEST_F(RsvBestandenTest, AFileOfTheWrongSizeIsAnError) {
    zadmintest::WriteFile(Data("rsv_update.dat"), std::string(85, '\0'));
    EXPECT_THROW(RsvGetUpdateCount(), EMRFile);
    EXPECT_THROW(RsvChangeUpdateCount(), EMRFile);
}

TEST_F(RsvBestandenTest, StatusTexts) {
    const struct {
        int status;
        const char* tekst;
    } cases[] = {{0, "Niet ingechecked"}, {1, "Ingechecked"}, {2, "Uitgechecked"},
                 {99, "Geannuleerd"},     {5, "???"},         {255, "???"}};
    for (const auto& c : cases)
        EXPECT_EQ(RsvGetStatusOmschr(static_cast<e_ResStatus>(c.status)), c.tekst) << c.status;
}

TEST_F(RsvBestandenTest, TheLockIsTheNamedLockRsv) {
    ASSERT_TRUE(RsvLock());
    EXPECT_TRUE(Exists(Data("rsv.lck")));
    // Another thread of this process must wait for it.
    bool ander = true;
    std::thread([&] {
        int holder = 0;
        ander = LockFileNoGui("rsv", 995, holder, 1);
    }).join();
    EXPECT_FALSE(ander);
    EXPECT_TRUE(RsvUnlock());
    std::thread([&] {
        int holder = 0;
        ander = LockFileNoGui("rsv", 995, holder, 1);
        if (ander) UnlockFileNoGui("rsv", 995);
    }).join();
    EXPECT_TRUE(ander);
}

// ---- one change as a whole

class RsvWijzigingTest : public zrsvtest::RsvTest {
protected:
    // Another thread gets the lock at once: nobody holds it.
    static bool Vrij() {
        bool vrij = false;
        std::thread([&] {
            int holder = 0;
            vrij = LockFileNoGui("rsv", 995, holder, 1);
            if (vrij) UnlockFileNoGui("rsv", 995);
        }).join();
        return vrij;
    }
    static void SchrijfType(RsvWijziging& w, int32_t nr, const char* code) {
        RecordCache<WIN_rsv_kamertype> types("rsv_kamertype.dat", NONE, false, true);
        w.Attach(types);
        stKamerType t;
        t.code = code;
        types.Store(nr, t.GetRcd());
    }
};

TEST_F(RsvWijzigingTest, ACommitMakesTheStoresFinalAndRaisesTheCounter) {
    {
        RsvWijziging w;
        ASSERT_TRUE(w.Vergrendeld());
        EXPECT_FALSE(Vrij());
        SchrijfType(w, 2, "suite");
        SchrijfType(w, 3, "dubbel");
        EXPECT_EQ(w.Commit(), 1);
    }
    EXPECT_TRUE(Vrij());
    EXPECT_FALSE(Exists(Data("rsv.jnl")));
    EXPECT_EQ(RsvGetUpdateCount(), 1);
    std::vector<stKamerType> types;
    ASSERT_TRUE(InlezenKamerTypes(types));
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].code, "dubbel");
}

TEST_F(RsvWijzigingTest, AChangeThatEndsWithoutCommitIsUndoneAndGivesTheLockBack) {
    {
        RsvWijziging w;
        SchrijfType(w, 2, "suite");
        w.Commit();
    }
    const std::string voor = ReadFile(Data("rsv_kamertype.dat"));
    const std::string teller = ReadFile(Data("rsv_update.dat"));
    try {
        RsvWijziging w;
        SchrijfType(w, 2, "anders");
        SchrijfType(w, 5, "nieuw");
        RsvChangeUpdateCount();
        throw EMRuntime("fout halverwege", "");
    } catch (const EMRuntime&) {
    }
    EXPECT_EQ(ReadFile(Data("rsv_kamertype.dat")), voor);
    EXPECT_EQ(ReadFile(Data("rsv_update.dat")), teller);
    EXPECT_TRUE(Vrij());
}

TEST_F(RsvWijzigingTest, ARefusedLockWritesNothing) {
    const t_ZtLockFileFunc gewoon = ZtLockFile;
    ZtLockFile = [](const AnsiString&, int32_t, int32_t& holder) -> int32_t {
        holder = 0;
        return -6;
    };
    {
        TestDriver drv;
        drv.expectMessage("lock", IDOK);
        RsvWijziging w;
        EXPECT_FALSE(w.Vergrendeld());
        EXPECT_EQ(drv.messages().size(), 1u);
    }
    ZtLockFile = gewoon;
    EXPECT_FALSE(Exists(Data("rsv.jnl")));
    EXPECT_FALSE(Exists(Data("rsv_update.dat")));
    EXPECT_TRUE(Vrij());
}

// ---- rate kinds, room types, rooms

TEST_F(RsvBestandenTest, MasterRecordsAreWrittenAtTheirOffsets) {
    stTariefSoort soort;
    soort.versie = 3;
    soort.code = "WEEKEND";
    soort.omschr = "Vrijdag en zaterdag";
    soort.weekDagen = {0, 0, 0, 0, 0, 1, 1};
    EXPECT_EQ(Bytes(soort.GetRcd()), Rec(166)
                                         .U8(8, 1)
                                         .Txt(9, "WEEKEND")
                                         .Txt(30, "Vrijdag en zaterdag")
                                         .U8(116, 1)
                                         .U8(117, 1)
                                         .I32(122, 3)
                                         .Bytes());

    stKamerType type;
    type.recNr = 4;  // not part of the record
    type.versie = 7;
    type.code = "DBL";
    type.omschr = "Tweepersoons";
    EXPECT_EQ(Bytes(type.GetRcd()),
              Rec(155).U8(8, 1).Txt(9, "DBL").Txt(30, "Tweepersoons").I32(111, 7).Bytes());

    stKamer kamer;
    kamer.versie = 2;
    kamer.kamerNr = 112;
    kamer.omschr = "Tuinzijde";
    kamer.kamerType = type;
    kamer.maxPers = 0x10003;  // only the low 16 bits are stored
    kamer.beginDat = EncodeDate(2026, 4, 1);
    EXPECT_EQ(Bytes(kamer.GetRcd()), Rec(142)
                                         .U8(8, 1)
                                         .I32(9, 112)
                                         .I32(13, 4)
                                         .Txt(17, "Tuinzijde")
                                         .I32(98, 2)
                                         .I16(102, 3)
                                         .Datum(104, 1, 4, 2026)
                                         .Bytes());
    // No date: all four bytes 0.
    kamer.beginDat = 0;
    EXPECT_EQ(Bytes(kamer.GetRcd().beginDat), std::string(4, '\0'));
}

TEST_F(RsvBestandenTest, TextsAreCutToTheirFields) {
    stTariefSoort soort;
    soort.code = std::string(25, 'C');
    soort.omschr = std::string(100, 'O');
    stTariefSoort terug;
    terug.PutRcd(9, soort.GetRcd());
    EXPECT_EQ(terug.recNr, 9);
    EXPECT_EQ(terug.code, std::string(20, 'C'));
    EXPECT_EQ(terug.omschr, std::string(80, 'O'));
}

TEST_F(RsvBestandenTest, RateKindTexts) {
    const struct {
        std::array<uint8_t, 7> dagen;
        int32_t aantal;
        const char* tekst;
        bool weekDag;
    } cases[] = {
        {{1, 1, 1, 1, 1, 1, 1}, 7, "7 dagen", true},  // a block kind ignores its flags
        {{1, 1, 1, 1, 1, 1, 1}, 0, "zo, ma, di, wo, do, vr, za", true},
        {{0, 0, 0, 0, 0, 1, 1}, 0, "vr, za", true},
        {{0, 0, 0, 0, 0, 0, 0}, 0, "", false},
        {{0, 0, 0, 0, 0, 0, 0}, 1, "1 dagen", false},
    };
    for (const auto& c : cases) {
        stTariefSoort s;
        s.weekDagen = c.dagen;
        s.aantalDagen = c.aantal;
        EXPECT_EQ(s.GetSoortOmschr(), c.tekst);
        EXPECT_EQ(s.IsWeekDag(), c.weekDag) << c.tekst;
    }
}

TEST_F(RsvBestandenTest, MissingFilesReadAsEmpty) {
    std::vector<stTariefSoort> soorten(1);
    std::vector<stKamerType> types(1);
    std::vector<stKamer> kamers(1);
    EXPECT_TRUE(InlezenTariefSoorten(soorten));
    EXPECT_FALSE(InlezenKamerTypes(types));
    EXPECT_FALSE(InlezenKamers(kamers));
    EXPECT_TRUE(soorten.empty() && types.empty() && kamers.empty());
}

TEST_F(RsvBestandenTest, RateKindsComeInRecordOrderWithoutFreedRecords) {
    Bestand("rsv_tariefsoort.dat", {Rec(166).I32(4, 3),  // head of the free list: record 3
                                    Rec(166).U8(8, 1).Txt(9, "Standaard").I32(118, 1).I32(122, 5),
                                    Rec(166),  // freed
                                    Rec(166).U8(8, 1).Txt(9, "Weekend").U8(116, 1).U8(117, 1)});
    std::vector<stTariefSoort> soorten;
    ASSERT_TRUE(InlezenTariefSoorten(soorten));
    ASSERT_EQ(soorten.size(), 2u);
    EXPECT_EQ(soorten[0].recNr, 2);
    EXPECT_EQ(soorten[0].code, "Standaard");
    EXPECT_EQ(soorten[0].aantalDagen, 1);
    EXPECT_EQ(soorten[0].versie, 5);
    EXPECT_EQ(soorten[1].recNr, 4);
    EXPECT_EQ(soorten[1].GetSoortOmschr(), "vr, za");
}

TEST_F(RsvBestandenTest, RoomTypesSortByCodeIgnoringCaseKeepingRecordOrderAmongEquals) {
    Bestand("rsv_kamertype.dat", {Rec(155), Rec(155).U8(8, 1).Txt(9, "b"), Rec(155).U8(8, 1).Txt(9, "A"),
                                  Rec(155).U8(8, 1).Txt(9, "a"), Rec(155).Txt(9, "0")});
    std::vector<stKamerType> types;
    ASSERT_TRUE(InlezenKamerTypes(types));
    ASSERT_EQ(types.size(), 3u);
    EXPECT_EQ(types[0].code, "A");
    EXPECT_EQ(types[0].recNr, 3);
    EXPECT_EQ(types[1].code, "a");
    EXPECT_EQ(types[2].code, "b");
    EXPECT_TRUE(types[2] == 2L);
}

TEST_F(RsvBestandenTest, RoomsSortByNumberWithTheirTypes) {
    Bestand("rsv_kamertype.dat",
            {Rec(155), Rec(155).U8(8, 1).Txt(9, "DBL").Txt(30, "Tweepersoons").I32(111, 4), Rec(155)});
    Bestand("rsv_kamer.dat",
            {Rec(142), Rec(142).U8(8, 1).I32(9, 12).I32(13, 2).Txt(17, "Twaalf").I16(102, -1),
             Rec(142).U8(8, 1).I32(9, 3).Datum(104, 15, 5, 2026), Rec(142).I32(9, 99),  // not in use
             Rec(142).U8(8, 1).I32(9, 7).I32(13, 3),                                    // type record freed
             Rec(142).U8(8, 1).I32(9, 3).Txt(17, "tweede drie")});
    std::vector<stKamer> kamers;
    ASSERT_TRUE(InlezenKamers(kamers));
    ASSERT_EQ(kamers.size(), 4u);
    // Equal room numbers keep their record order.
    EXPECT_EQ(kamers[0].kamerNr, 3);
    EXPECT_EQ(kamers[0].recNr, 3);
    EXPECT_EQ(kamers[0].beginDat, EncodeDate(2026, 5, 15));
    EXPECT_EQ(kamers[0].kamerType.recNr, 0);
    EXPECT_EQ(kamers[1].omschr, "tweede drie");
    EXPECT_EQ(kamers[2].kamerNr, 7);
    EXPECT_EQ(kamers[2].kamerType.recNr, 3);
    EXPECT_EQ(kamers[2].kamerType.code, "");
    EXPECT_EQ(kamers[3].kamerNr, 12);
    EXPECT_EQ(kamers[3].maxPers, -1);
    EXPECT_EQ(kamers[3].beginDat, 0.0);
    EXPECT_EQ(kamers[3].kamerType.code, "DBL");
    EXPECT_EQ(kamers[3].kamerType.versie, 4);
    EXPECT_TRUE(kamers[3] == 12L);
    EXPECT_TRUE(kamers[3] != 3L);
}

// ---- periods, rates and the matrix

TEST_F(RsvBestandenTest, PeriodsEndTheDayBeforeTheNextBegins) {
    Bestand("rsv_periode26.dat", {Rec(127).U8(0, 1).Txt(1, "Hoog").Datum(83, 1, 5, 2026),
                                  Rec(127).U8(0, 1).Txt(1, "Laag").Datum(83, 1, 1, 2026),
                                  Rec(127).Txt(1, "weg").Datum(83, 1, 3, 2026),
                                  Rec(127).U8(0, 1).Txt(1, "Najaar").Datum(83, 1, 10, 2026)});
    std::vector<stPeriode> periodes;
    ASSERT_TRUE(InlezenPeriodes(2026, periodes));
    ASSERT_EQ(periodes.size(), 3u);
    EXPECT_EQ(periodes[0].omschr, "Laag");
    EXPECT_EQ(periodes[0].recNr, 2);
    EXPECT_EQ(periodes[0].eindDat, EncodeDate(2026, 4, 30));
    EXPECT_EQ(periodes[1].eindDat, EncodeDate(2026, 9, 30));
    EXPECT_EQ(periodes[2].eindDat, EncodeDate(2026, 12, 31));
    EXPECT_TRUE(periodes[2] == 4L);
    EXPECT_TRUE(periodes[2] == EncodeDate(2026, 10, 1));
    EXPECT_FALSE(InlezenPeriodes(2027, periodes));
    EXPECT_TRUE(periodes.empty());
}

TEST_F(RsvBestandenTest, PeriodRecordsRoundTrip) {
    stPeriode p;
    p.omschr = "Zomer";
    p.beginDat = EncodeDate(2026, 6, 1);
    p.eindDat = EncodeDate(2026, 8, 31);  // not stored
    EXPECT_EQ(Bytes(p.GetRcd()), Rec(127).U8(0, 1).Txt(1, "Zomer").Datum(83, 1, 6, 2026).Bytes());
}

TEST_F(RsvBestandenTest, ARoomTypesRatesFollowItsChain) {
    // Pointer record 2 (room type 2): first 4, last 2; chain 4 -> 3 -> 2.
    Bestand("rsv_tarief26.pnt", {Rec(48), Rec(48).I32(0, 4).I32(4, 2)});
    Bestand("rsv_tarief26.dat", {Rec(68), Rec(68).I32(0, 3).I32(8, 2).I32(12, 1).I32(16, 3).F64(20, 75.5),
                                 Rec(68).I32(0, 4).I32(4, 2).I32(8, 2).I32(12, 2).I32(16, 1).F64(20, 60),
                                 Rec(68).I32(4, 3).I32(8, 2).I32(12, 1).I32(16, 1).F64(20, 50)});
    stKamerType type;
    type.recNr = 2;
    type.tarieven.resize(5);
    ASSERT_TRUE(InlezenKamerTypeTarieven(2026, type));
    ASSERT_EQ(type.tarieven.size(), 3u);
    EXPECT_EQ(type.tarieven[0].recNr, 4);
    EXPECT_EQ(type.tarieven[0].tarief, 50);
    EXPECT_EQ(type.tarieven[1].recNr, 3);
    EXPECT_EQ(type.tarieven[1].tariefSoortNr, 2);
    EXPECT_EQ(type.tarieven[2].periodeNr, 3);
    EXPECT_EQ(type.tarieven[2].tarief, 75.5);
    // Another year, or a type without a pointer record: no rates.
    ASSERT_TRUE(InlezenKamerTypeTarieven(2027, type));
    EXPECT_TRUE(type.tarieven.empty());
    type.recNr = 9;
    ASSERT_TRUE(InlezenKamerTypeTarieven(2026, type));
    EXPECT_TRUE(type.tarieven.empty());
}

TEST_F(RsvBestandenTest, ARateChainThatLoopsIsReportedAsDamaged) {
    Bestand("rsv_tarief26.pnt", {Rec(48).I32(0, 2)});
    Bestand("rsv_tarief26.dat", {Rec(68), Rec(68).I32(4, 3), Rec(68).I32(4, 2)});
    stKamerType type;
    type.recNr = 1;
    EXPECT_THROW(InlezenKamerTypeTarieven(2026, type), EMRCorrupt);
}

class RsvMatrixTest : public zrsvtest::RsvTest {
protected:
    void SetUp() override {
        RsvTest::SetUp();
        Bestand("rsv_tariefsoort.dat", {Rec(166), Rec(166).U8(8, 1).Txt(9, "STD").I32(118, 1),
                                        Rec(166).U8(8, 1).Txt(9, "WEEK").I32(118, 7)});
        Bestand("rsv_periode26.dat", {Rec(127).U8(0, 1).Txt(1, "Zomer").Datum(83, 1, 6, 2026),
                                      Rec(127).U8(0, 1).Txt(1, "Winter").Datum(83, 1, 1, 2026)});
    }
};

TEST_F(RsvMatrixTest, OneRowPerRateKindWithEveryPeriodAndNoRates) {
    std::vector<stMatrix> matrix;
    ASSERT_TRUE(MaakTariefMatrix(2026, matrix));
    ASSERT_EQ(matrix.size(), 2u);
    EXPECT_EQ(matrix[0].gevuld, 1);
    EXPECT_EQ(matrix[0].tariefSoort.code, "STD");
    EXPECT_TRUE(matrix[1] == 3);
    ASSERT_EQ(matrix[1].periodes.size(), 2u);
    EXPECT_EQ(matrix[1].periodes[0].omschr, "Winter");
    EXPECT_EQ(matrix[1].tarieven, std::vector<double>({0.0, 0.0}));
    EXPECT_FALSE(MaakTariefMatrix(2025, matrix));
    EXPECT_TRUE(matrix.empty());
}

TEST_F(RsvMatrixTest, StoredRatesFillTheMatrixAndComeBackAsRates) {
    std::vector<stMatrix> matrix;
    ASSERT_TRUE(MaakTariefMatrix(2026, matrix));
    const std::vector<stTarief> tarieven = {
        {11, 2, 2, 80.0},   // STD, Winter
        {12, 3, 1, 500.0},  // WEEK, Zomer
        {13, 9, 1, 1.0},    // no such rate kind
        {14, 2, 7, 2.0},    // no such period
        {15, 2, 2, 85.0},   // a later rate for the same cell wins
    };
    VulTariefMatrix(matrix, tarieven);
    EXPECT_EQ(matrix[0].tarieven, std::vector<double>({85.0, 0.0}));
    EXPECT_EQ(matrix[1].tarieven, std::vector<double>({0.0, 500.0}));

    matrix[1].tarieven[0] = std::numeric_limits<double>::quiet_NaN();
    std::vector<stTarief> terug(3);
    MaakTariefLijst(matrix, terug);
    ASSERT_EQ(terug.size(), 2u);
    EXPECT_EQ(terug[0].recNr, 0);
    EXPECT_EQ(terug[0].tariefSoortNr, 2);
    EXPECT_EQ(terug[0].periodeNr, 2);
    EXPECT_EQ(terug[0].tarief, 85.0);
    EXPECT_EQ(terug[1].tariefSoortNr, 3);
    EXPECT_EQ(terug[1].periodeNr, 1);
}

// ---- the rate of a line

stMatrix Rij(int32_t nr, const char* code, int32_t dagen, std::array<uint8_t, 7> weekDagen,
             std::vector<double> tarieven) {
    stMatrix rij;
    rij.gevuld = 1;
    rij.tariefSoort.recNr = nr;
    rij.tariefSoort.code = code;
    rij.tariefSoort.aantalDagen = dagen;
    rij.tariefSoort.weekDagen = weekDagen;
    stPeriode p1, p2;
    p1.recNr = 1;
    p1.omschr = "Voorjaar";
    p1.beginDat = EncodeDate(2026, 3, 1);
    p1.eindDat = EncodeDate(2026, 5, 31);
    p2.recNr = 2;
    p2.omschr = "Zomer";
    p2.beginDat = EncodeDate(2026, 6, 1);
    p2.eindDat = EncodeDate(2026, 12, 31);
    rij.periodes = {p1, p2};
    rij.tarieven = std::move(tarieven);
    return rij;
}

constexpr std::array<uint8_t, 7> kGeen{};
constexpr std::array<uint8_t, 7> kVrZa{0, 0, 0, 0, 0, 1, 1};
constexpr std::array<uint8_t, 7> kAlle{1, 1, 1, 1, 1, 1, 1};

TEST_F(RsvBestandenTest, TheRateOfALine) {
    const stMatrix std = Rij(1, "STD", 1, kGeen, {10.125, 20.0});
    const stMatrix weekend = Rij(2, "WEEKEND", 0, kVrZa, {15.0, 30.0});
    const stMatrix alle = Rij(3, "ALLE", 0, kAlle, {9.0, 9.0});
    const stMatrix week = Rij(4, "WEEK", 7, kGeen, {100.0, 200.0});
    const stMatrix drie = Rij(5, "DRIE", 3, kGeen, {40.0, 80.0});
    const stMatrix vijfA = Rij(6, "VIJF-A", 5, kGeen, {50.0, 0.0});
    const stMatrix vijfB = Rij(7, "VIJF-B", 5, kGeen, {55.0, 0.0});
    const stMatrix geenDagen = Rij(8, "LEEG", 0, kGeen, {1.0, 2.0});
    const stMatrix nulDagen = Rij(9, "NUL", 0, kVrZa, {3.0, 4.0});

    const TDateTime vrijdag = EncodeDate(2026, 3, 6);
    const struct {
        const char* reden;
        std::vector<stMatrix> matrix;
        TDateTime begin;
        int nachten;
        int soort, periode;
        double prijs, bedrag;
        const char* tariefTekst;
    } cases[] = {
        {"Friday to Sunday takes the Friday-and-Saturday kind",
         {std, weekend, week},
         vrijdag,
         2,
         1,
         0,
         15.0,
         15.0,
         "WEEKEND"},
        {"the period of the arrival day prices it",
         {std, weekend},
         EncodeDate(2026, 6, 5),
         2,
         1,
         1,
         30.0,
         30.0,
         "WEEKEND"},
        {"10 nights: the 7-day block and 3 nights at the standard rate",
         {std, week, drie},
         vrijdag,
         10,
         1,
         0,
         100.0,
         130.38,
         "WEEK +3"},
        {"only the standard kind: 4 nights, no suffix", {std}, vrijdag, 4, 0, 0, 10.125, 40.5, "STD"},
        {"8 nights skip the weekday match", {std, alle}, vrijdag, 8, 0, 0, 10.125, 81.0, "STD"},
        {"7 nights match a kind of all days", {std, alle}, vrijdag, 7, 1, 0, 9.0, 9.0, "ALLE"},
        {"an exact block length wins over weekdays not matching",
         {std, weekend, drie},
         vrijdag,
         3,
         2,
         0,
         40.0,
         40.0,
         "DRIE"},
        {"two 5-day kinds: the first", {std, vijfA, vijfB}, vrijdag, 5, 1, 0, 50.0, 50.0, "VIJF-A"},
        {"0 nights: the weekday kind without days",
         {std, nulDagen, geenDagen},
         vrijdag,
         0,
         2,
         0,
         1.0,
         1.0,
         "LEEG"},
        {"0 nights: else the first kind of 0 days", {std, nulDagen}, vrijdag, 0, 1, 0, 3.0, 3.0, "NUL"},
        {"0 nights: else the standard kind", {std, week}, vrijdag, 0, 0, 0, 10.125, 10.13, "STD"},
    };
    for (const auto& c : cases) {
        std::vector<stRes> lijnen(2);
        stRes& r = lijnen[1];
        r.tariefMatrix = c.matrix;
        r.begin = c.begin;
        r.eind = c.begin + c.nachten;
        RsvBepaalHuidigTarief(lijnen.begin() + 1);
        EXPECT_EQ(r.soortIndex, c.soort) << c.reden;
        EXPECT_EQ(r.periodeIndex, c.periode) << c.reden;
        EXPECT_DOUBLE_EQ(r.tariefPrijs, c.prijs) << c.reden;
        EXPECT_DOUBLE_EQ(r.totaalPrijs, c.bedrag) << c.reden;
        EXPECT_EQ(r.tariefTekst, c.tariefTekst) << c.reden;
        EXPECT_EQ(r.periodeTekst, c.periode == 0 ? "Voorjaar" : "Zomer") << c.reden;
        EXPECT_EQ(lijnen[0].soortIndex, -1) << c.reden;
    }
}

TEST_F(RsvBestandenTest, AnArrivalOutsideThePeriodsKeepsThePriceAfterAnError) {
    std::vector<stRes> lijnen(1);
    stRes& r = lijnen[0];
    r.tariefMatrix = {Rij(1, "STD", 1, kGeen, {10.0, 20.0})};
    r.begin = EncodeDate(2026, 2, 27);
    r.eind = r.begin + 2;
    r.tariefPrijs = 7;
    r.totaalPrijs = 14;
    r.tariefTekst = "oud";
    TestDriver drv;
    drv.expectMessage("Onverwachte fout, periode niet gevonden!", IDOK);
    RsvBepaalHuidigTarief(lijnen.begin());
    ASSERT_EQ(drv.messages().size(), 1u);
    EXPECT_EQ(drv.messages()[0].caption, "Foutmelding");
    EXPECT_EQ(r.periodeIndex, -1);
    EXPECT_EQ(r.tariefPrijs, 7);
    EXPECT_EQ(r.totaalPrijs, 14);
    EXPECT_EQ(r.tariefTekst, "oud");

    // Without a matrix nothing changes and nothing is shown.
    r.tariefMatrix.clear();
    r.periodeIndex = 5;
    RsvBepaalHuidigTarief(lijnen.begin());
    EXPECT_EQ(r.periodeIndex, 5);
    EXPECT_EQ(drv.messages().size(), 1u);
}

}  // namespace
