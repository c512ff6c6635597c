// Activity locations in their record files: the current activity, one
// location by number, the locations valid on a date, and their name order.
#include "Zelto/branchdb/HnActiviteit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin_fixture.h"

namespace {

using zadmintest::ReadFile;
using zadmintest::WriteFile;
using ztlib::stHnActiviteit;

void Put32(std::string& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; i++)
        b[at + static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
}

struct Dag {
    int d = 0, m = 0, j = 0;
};

// One 229-byte location record, laid out by hand: name 0..129, ORV 130,
// PVK 131, start 132..135 and end 136..139 (day, month, year u16), layout
// branch 140, layout till 144, ask again 148, 80 bytes not read.
std::string Locatie(const std::string& naam, bool orv, bool pvk, Dag begin = {}, Dag eind = {},
                    int32_t filiaal = 0, int32_t kassa = 0, bool opnieuw = false) {
    std::string b(229, '\0');
    b.replace(0, naam.size(), naam);
    b[130] = orv ? 1 : 0;
    b[131] = pvk ? 7 : 0;  // any non-zero byte is true
    auto datum = [&](size_t at, Dag d) {
        b[at] = static_cast<char>(d.d);
        b[at + 1] = static_cast<char>(d.m);
        b[at + 2] = static_cast<char>(d.j & 0xFF);
        b[at + 3] = static_cast<char>(d.j >> 8);
    };
    datum(132, begin);
    datum(136, eind);
    Put32(b, 140, filiaal);
    Put32(b, 144, kassa);
    b[148] = opnieuw ? 1 : 0;
    for (size_t i = 149; i < 229; i++) b[i] = '\xAA';
    return b;
}

std::vector<std::string> Namen(const std::vector<stHnActiviteit>& lijst) {
    std::vector<std::string> namen;
    for (const auto& a : lijst) namen.push_back(a.locatienaam.str());
    return namen;
}

class HnActiviteitTest : public zadmintest::AdminTest {};

TEST_F(HnActiviteitTest, TheCurrentActivityIsRecordOneOfItsFile) {
    EXPECT_EQ(ztlib::GetHNActiviteitNr(), 0) << "no file yet";
    EXPECT_FALSE(zadmintest::Exists(Data("hncuractiviteit.zltd"))) << "reading creates nothing";

    ztlib::SetHNActiviteitNr(3);
    std::string verwacht(84, '\0');
    verwacht[0] = 3;
    EXPECT_EQ(ReadFile(Data("hncuractiviteit.zltd")), verwacht);
    EXPECT_EQ(ztlib::GetHNActiviteitNr(), 3);

    // Bytes 4..83 belong to others and survive a new number.
    std::string ander(84, '\0');
    for (size_t i = 4; i < 84; i++) ander[i] = static_cast<char>(i);
    WriteFile(Data("hncuractiviteit.zltd"), ander);
    ztlib::SetHNActiviteitNr(-2);
    std::string nu = ander;
    Put32(nu, 0, -2);
    EXPECT_EQ(ReadFile(Data("hncuractiviteit.zltd")), nu);
    EXPECT_EQ(ztlib::GetHNActiviteitNr(), -2);
}

TEST_F(HnActiviteitTest, OneLocationByNumber) {
    WriteFile(Data("hnactiviteit.zltd"),
              Locatie("Strand", true, false, {1, 3, 2025}, {31, 3, 2025}, 999, 4, true) +
                  Locatie("   ", true, true) + Locatie(" Bar ", false, true));
    stHnActiviteit a = ztlib::GetHNActiviteit(1);
    EXPECT_EQ(a.nr, 1);
    EXPECT_EQ(a.locatienaam, "Strand");
    EXPECT_TRUE(a.isOrv);
    EXPECT_FALSE(a.isPvk);
    EXPECT_EQ(a.beginDatum, TDateTime(2025, 3, 1));
    EXPECT_EQ(a.eindDatum, TDateTime(2025, 3, 31));
    EXPECT_EQ(a.knoppenlayoutFiliaalNr, 999);
    EXPECT_EQ(a.knoppenlayoutZadirNr, 4);
    EXPECT_TRUE(a.opnieuwVragen);

    EXPECT_EQ(ztlib::GetHNActiviteit(2).locatienaam, "(geen omschrijving 2)") << "blank names get a stand-in";
    EXPECT_TRUE(ztlib::GetHNActiviteit(2).isPvk);
    EXPECT_EQ(ztlib::GetHNActiviteit(3).locatienaam, " Bar ") << "other names stay untrimmed";

    stHnActiviteit voorbij = ztlib::GetHNActiviteit(9);
    EXPECT_EQ(voorbij.nr, 9);
    EXPECT_EQ(voorbij.locatienaam, "(geen omschrijving 9)");
    EXPECT_FALSE(voorbij.isOrv);
    EXPECT_FALSE(voorbij.isPvk);

    for (int nr : {0, -1}) {
        stHnActiviteit leeg = ztlib::GetHNActiviteit(nr);
        EXPECT_EQ(leeg.nr, 0);
        EXPECT_EQ(leeg.locatienaam, "");
        EXPECT_FALSE(leeg.isOrv);
        EXPECT_TRUE(leeg.isPvk);
        EXPECT_EQ(leeg.beginDatum, 0.0);
    }

    // A name filling its whole field is cut at the field's end.
    WriteFile(Data("hnactiviteit.zltd"), Locatie(std::string(130, 'x'), true, true));
    EXPECT_EQ(ztlib::GetHNActiviteit(1).locatienaam, std::string(130, 'x'));
}

TEST_F(HnActiviteitTest, LocationsValidOnADateCountTheirLastDayWhole) {
    const Dag maart1{1, 3, 2025}, maart31{31, 3, 2025};
    WriteFile(Data("hnactiviteit.zltd"),
              Locatie("maart", true, false, maart1, maart31) +            // 1
                  Locatie("tot eind maart", false, true, {}, maart31) +   // 2
                  Locatie("vanaf maart", true, true, maart1) +            // 3
                  Locatie("altijd", false, true) +                        // 4
                  Locatie("nergens", false, false) +                      // 5
                  Locatie("ongeldige datum", true, false, {30, 2, 2025})  // 6: no real date, so no start
    );
    struct Case {
        TDateTime datum;
        std::vector<std::string> namen;
        const char* why;
    } cases[] = {
        {TDateTime(2025, 3, 31),
         {"altijd", "maart", "ongeldige datum", "tot eind maart", "vanaf maart"},
         "the last day at midnight"},
        {TDateTime(2025, 3, 31) + 0.5,
         {"altijd", "maart", "ongeldige datum", "tot eind maart", "vanaf maart"},
         "and at noon: a location valid until today stays visible all day"},
        {TDateTime(2025, 4, 1), {"altijd", "ongeldige datum", "vanaf maart"}, "the day after"},
        {TDateTime(2025, 2, 28) + 0.99,
         {"altijd", "ongeldige datum", "tot eind maart"},
         "before the first day"},
        {TDateTime(2025, 3, 1),
         {"altijd", "maart", "ongeldige datum", "tot eind maart", "vanaf maart"},
         "the first day"},
        {TDateTime(2020, 1, 1),
         {"altijd", "ongeldige datum", "tot eind maart"},
         "an end alone lets earlier days in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<stHnActiviteit> lijst = {stHnActiviteit()};
        ztlib::HNActiviteitInlezen(c.datum, lijst);
        EXPECT_EQ(Namen(lijst), c.namen);
    }
    std::vector<stHnActiviteit> lijst;
    ztlib::HNActiviteitInlezen(TDateTime(2025, 3, 15), lijst);
    ASSERT_EQ(lijst.size(), 5u);
    EXPECT_EQ(lijst[1].nr, 1) << "numbers are the record numbers";
    EXPECT_EQ(lijst[1].locatienaam, "maart");
}

TEST_F(HnActiviteitTest, AMissingLocationFileListsNothing) {
    std::vector<stHnActiviteit> lijst = {stHnActiviteit()};
    ztlib::HNActiviteitInlezen(TDateTime(2025, 1, 1), lijst);
    EXPECT_TRUE(lijst.empty());
}

TEST(HnActiviteitSort, NamesInNaturalOrderWithoutRegardToCase) {
    struct Case {
        std::vector<std::string> in, uit;
        const char* why;
    } cases[] = {
        {{"Stand 10", "stand 9", "Stand 9a"}, {"stand 9", "Stand 9a", "Stand 10"}, "digit runs as numbers"},
        {{"b", "A", "c", "B2"}, {"A", "b", "B2", "c"}, "case is folded"},
        {{"x 05", "x 025", "x 03", "x 4"},
         {"x 025", "x 03", "x 05", "x 4"},
         "a run with a leading zero compares digit by digit, as a fraction"},
        {{"a 2", "a10", "a  1"}, {"a  1", "a 2", "a10"}, "white space is skipped"},
        {{"zeta", "\xC9t\xE9", "Alfa"}, {"\xC9t\xE9", "Alfa", "zeta"}, "bytes above 127 sort before ASCII"},
        {{"10", "9", "", "1"}, {"", "1", "9", "10"}, "the empty name first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<stHnActiviteit> lijst;
        for (const auto& n : c.in) {
            lijst.emplace_back();
            lijst.back().locatienaam = n.c_str();
        }
        ztlib::HNActiviteitSort(lijst);
        EXPECT_EQ(Namen(lijst), c.uit);
    }
}

}  // namespace
