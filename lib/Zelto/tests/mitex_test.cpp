// The Mitex classification table and the period index of a stock age.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Zelto/articles/Mitex.h"
#include "admin_fixture.h"
#include "rtl/DateTime.h"

namespace {

class MitexTest : public zadmintest::AdminTest {};

TEST_F(MitexTest, BuiltInTableUntilOneIsStored) {
    std::vector<ztlib::stMitex> groepen;
    ASSERT_TRUE(ztlib::MitexLezen(groepen));
    ASSERT_EQ(groepen.size(), 25u);
    EXPECT_EQ(groepen[0].code, 'A');
    EXPECT_EQ(groepen[0].naam, "Kledingstoffen");
    EXPECT_TRUE(groepen[0].actief);
    EXPECT_EQ(std::vector<double>(groepen[0].percentages, groepen[0].percentages + 8),
              (std::vector<double>{10, 30, 50, 60, 70, 80, 80, 0}));
    EXPECT_EQ(groepen[16].code, 'Q');
    EXPECT_EQ(std::vector<double>(groepen[16].percentages, groepen[16].percentages + 8),
              (std::vector<double>{10, 20, 25, 30, 40, 55, 75, 0}));
    EXPECT_EQ(groepen[21].code, 'V');
    EXPECT_FALSE(groepen[21].actief);
    EXPECT_EQ(groepen[21].naam, "");
    EXPECT_EQ(groepen[24].naam, "Niet textiel");
    EXPECT_EQ(groepen[24].percentages[1], 25);
    EXPECT_FALSE(zadmintest::Exists(Data("mitex.zltd")));

    ASSERT_TRUE(ztlib::MitexOpslaan(groepen));
    const std::string bytes = zadmintest::ReadFile(Data("mitex.zltd"));
    ASSERT_EQ(bytes.size(), 25u * 188);
    std::string eerste(188, '\0');
    eerste[0] = 'A';
    eerste[1] = 1;
    std::memcpy(&eerste[2], "Kledingstoffen", 14);
    const double p[8] = {10, 30, 50, 60, 70, 80, 80, 0};
    std::memcpy(&eerste[84], p, sizeof p);
    EXPECT_EQ(bytes.substr(0, 188), eerste);

    groepen.resize(2);
    groepen[1].naam = std::string(90, 'n');
    groepen[1].percentages[7] = 12.5;
    groepen[1].actief = false;
    ASSERT_TRUE(ztlib::MitexOpslaan(groepen));
    std::vector<ztlib::stMitex> terug;
    ASSERT_TRUE(ztlib::MitexLezen(terug));
    ASSERT_EQ(terug.size(), 2u);
    EXPECT_EQ(terug[1].naam, std::string(80, 'n'));
    EXPECT_EQ(terug[1].percentages[7], 12.5);
    EXPECT_FALSE(terug[1].actief);

    ASSERT_TRUE(ztlib::MitexOpslaan({}));
    EXPECT_EQ(zadmintest::ReadFile(Data("mitex.zltd")), "");
    ASSERT_TRUE(ztlib::MitexLezen(terug));
    EXPECT_EQ(terug.size(), 25u);
}

TEST_F(MitexTest, PeriodIndexOfAgeAndDate) {
    auto dag = [](int j, int m, int d, int uur = 0) {
        return TDateTime(EncodeDate(j, m, d).Val + uur / 24.0);
    };
    const struct {
        const char* reden;
        TDateTime datum;
        int maanden, index;
    } gevallen[] = {
        {"young stock in summer", dag(2024, 7, 15), 2, 0},
        {"young stock in spring", dag(2024, 3, 15), 2, -1},
        {"30 December at midnight is not after its start", dag(2024, 12, 30), 0, -1},
        {"30 December at noon", dag(2024, 12, 30, 12), 0, 0},
        {"31 December", dag(2024, 12, 31), 0, 0},
        {"negative age in January", dag(2024, 1, 15), -1, 0},
        {"31 January at noon", dag(2024, 1, 31, 12), 1, 0},
        {"1 February", dag(2024, 2, 1), 1, -1},
        {"29 June at midnight", dag(2024, 6, 29), 2, -1},
        {"29 June at noon", dag(2024, 6, 29, 12), 2, 0},
        {"31 July", dag(2024, 7, 31, 6), 2, -1},
        {"3 months", dag(2024, 3, 15), 3, 1},
        {"5 months", dag(2024, 3, 15), 5, 1},
        {"6 months", dag(2024, 3, 15), 6, 2},
        {"11 months", dag(2024, 3, 15), 11, 3},
        {"12 months", dag(2024, 3, 15), 12, 4},
        {"17 months", dag(2024, 3, 15), 17, 4},
        {"18 months", dag(2024, 3, 15), 18, 5},
        {"24 months", dag(2024, 3, 15), 24, 6},
        {"many months", dag(2024, 3, 15), 600, 6},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(ztlib::MitexGetPeriodeIndex(g.datum, g.maanden), g.index) << g.reden;
}

}  // namespace
