// The day index: golden bytes of the day-pointer and list files per year.
#include "Zelto/storage/DagIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Zelto/EZelto.h"
#include "admin_fixture.h"

namespace {

using zadmintest::ReadFile;
using ztlib::JaarNr;
using Keys = std::vector<JaarNr>;

std::string I32(int32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}
std::string Entry(int16_t jaar, int32_t nr, int32_t vn, int32_t an) {
    std::string s;
    s += static_cast<char>(jaar & 0xFF);
    s += static_cast<char>((jaar >> 8) & 0xFF);
    return s + I32(nr) + I32(vn) + I32(an);
}
std::string Dag(int32_t eerste, int32_t laatste) {
    return I32(eerste) + I32(laatste);
}

class DagIndexTest : public zadmintest::AdminTest {};

TEST_F(DagIndexTest, EntriesInKeyOrderAndFreedRecordsReused) {
    ztlib::DagJaarNrLijst index("dagidx");
    const TDateTime dag = EncodeDate(2024, 1, 2);
    Keys keys{JaarNr(1, 1)};
    index.Opvragen(dag, keys);
    EXPECT_TRUE(keys.empty());
    EXPECT_FALSE(zadmintest::Exists(Data("dagidx24.lst")));

    index.Toevoegen(dag, JaarNr(24, 7));
    index.Toevoegen(dag, JaarNr(23, 100));
    index.Toevoegen(dag, JaarNr(24, 2));
    // Written through at once: the files are complete while the index is open.
    EXPECT_EQ(ReadFile(Data("dagidx24.lst")),
              Entry(0, 0, 0, 0) + Entry(24, 7, 4, 0) + Entry(23, 100, 0, 4) + Entry(24, 2, 3, 2));
    EXPECT_EQ(ReadFile(Data("dagidx24.pnt")), Dag(0, 0) + Dag(3, 2));
    index.Opvragen(dag, keys);
    EXPECT_EQ(keys, (Keys{JaarNr(23, 100), JaarNr(24, 2), JaarNr(24, 7)}));

    index.Verwijderen(EncodeDate(2024, 1, 3), JaarNr(24, 2));  // another day
    index.Verwijderen(dag, JaarNr(24, 3));                     // no such key
    EXPECT_EQ(ReadFile(Data("dagidx24.lst")).size(), 4 * 14u);
    index.Verwijderen(dag, JaarNr(24, 2));
    EXPECT_EQ(ReadFile(Data("dagidx24.lst")),
              Entry(0, 0, 4, 0) + Entry(24, 7, 3, 0) + Entry(23, 100, 0, 2) + Entry(0, 0, 0, 0));
    index.Verwijderen(dag, JaarNr(23, 100));  // the first of the day
    EXPECT_EQ(ReadFile(Data("dagidx24.pnt")), Dag(0, 0) + Dag(2, 2));

    index.Toevoegen(dag, JaarNr(25, 1));  // takes record 3, freed last
    EXPECT_EQ(ReadFile(Data("dagidx24.lst")).substr(2 * 14, 14), Entry(25, 1, 2, 0));
    index.Opvragen(dag, keys);
    EXPECT_EQ(keys, (Keys{JaarNr(24, 7), JaarNr(25, 1)}));
}

TEST_F(DagIndexTest, DuplicatesYearsAndLeapDays) {
    ztlib::DagJaarNrLijst index("sub\\idx");
    const TDateTime dag = EncodeDate(2024, 12, 31);
    index.Toevoegen(dag, JaarNr(24, 5));
    index.Toevoegen(dag, JaarNr(24, 5));
    index.Toevoegen(dag, JaarNr(24, 4));
    Keys keys;
    index.Opvragen(dag, keys);
    EXPECT_EQ(keys, (Keys{JaarNr(24, 4), JaarNr(24, 5), JaarNr(24, 5)}));
    // The newer of two equal keys stands first.
    EXPECT_EQ(ReadFile(Data("sub/idx24.lst")).substr(2 * 14, 14), Entry(24, 5, 4, 2));
    index.Verwijderen(dag, JaarNr(24, 5));
    index.Opvragen(dag, keys);
    EXPECT_EQ(keys, (Keys{JaarNr(24, 4), JaarNr(24, 5)}));

    EXPECT_EQ(ReadFile(Data("sub/idx24.pnt")).size(), 366 * 8u);
    index.Toevoegen(EncodeDate(2025, 1, 1), JaarNr(25, 1));
    EXPECT_EQ(ReadFile(Data("sub/idx25.pnt")), Dag(2, 2));
    index.Opvragen(EncodeDate(2025, 1, 1), keys);
    EXPECT_EQ(keys, Keys{JaarNr(25, 1)});

    EXPECT_THROW(index.Toevoegen(EncodeDate(2080, 1, 1), JaarNr(1, 1)), ztlib::EZelto);
}

TEST_F(DagIndexTest, LoopingDayChainRaises) {
    // Day 1 of 2024 starts at entry 2, which points back at itself.
    zadmintest::WriteFile(Data("lus24.pnt"), Dag(2, 2));
    zadmintest::WriteFile(Data("lus24.lst"), Entry(0, 0, 0, 0) + Entry(24, 1, 0, 2));
    ztlib::DagJaarNrLijst index("lus");
    Keys keys;
    EXPECT_THROW(index.Opvragen(EncodeDate(2024, 1, 1), keys), ztlib::EMRCorrupt);
}

}  // namespace

namespace {

TEST_F(DagIndexTest, LinkPastTheEndIsDamageNotAGap) {
    // Day 1 claims its first entry lies at record 100000 of a 2-record file.
    const std::string pnt = Dag(100000, 100000);
    const std::string lst = Entry(0, 0, 0, 0) + Entry(24, 1, 0, 0);
    zadmintest::WriteFile(Data("ver24.pnt"), pnt);
    zadmintest::WriteFile(Data("ver24.lst"), lst);
    ztlib::DagJaarNrLijst index("ver");
    EXPECT_THROW(index.Toevoegen(EncodeDate(2024, 1, 1), JaarNr(24, 5)), ztlib::EMRCorrupt);
    EXPECT_EQ(ReadFile(Data("ver24.pnt")), pnt);
    EXPECT_LE(ReadFile(Data("ver24.lst")).size(), 3 * 14u);  // at most the new entry's record
}

}  // namespace
