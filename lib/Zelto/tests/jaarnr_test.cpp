#include "Zelto/storage/JaarNr.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using ztlib::JaarNr;
using ztlib::JaarNr64;

TEST(JaarNr, ReadsTwoYearDigitsAndUpToSixNumberDigits) {
    struct Case {
        const char* text;
        int jaar;
        int nr;
    };
    const Case cases[] = {
        {"24.000123", 2024, 123},
        {"79.1", 2079, 1},
        {"80.1", 1980, 1},
        {"99.5", 1999, 5},
        {"ab.cd", 2000, 0},
        {"", 2000, 0},
        {"0", 2000, 0},
        {"24/000042", 2024, 42},       // the separator is not checked
        {"99.1234567", 1999, 123456},  // characters 4 to 9 only
        {"24.0x12", 2024, 0},          // no hexadecimal
        {"24.12ab", 2024, 0},
    };
    for (const auto& c : cases) {
        JaarNr key{AnsiString(c.text)};
        EXPECT_EQ(key.jaar, c.jaar) << c.text;
        EXPECT_EQ(key.nr, c.nr) << c.text;
    }
}

TEST(JaarNr, WritesYearModuloAndZeroFilledNumber) {
    EXPECT_EQ(JaarNr(2024, 123).String(2, 6).str(), "24.000123");
    EXPECT_EQ(JaarNr(1999, 1234567).String(2, 6).str(), "99.1234567");
    EXPECT_EQ(JaarNr(2024, 12).String(2, 5).str(), "24.00012");
    EXPECT_EQ(JaarNr(2007, 123).String(2, 6).str(), "07.000123");
    EXPECT_EQ(JaarNr(2024, 7).String(4, 2).str(), "2024.07");
    EXPECT_EQ(JaarNr().String(2, 6).str(), "00.000000");
    EXPECT_EQ(JaarNr(-2024, 5).String(2, 2).str(), "-24.05");  // the modulo keeps the sign
    // The text never grows beyond 39 characters.
    EXPECT_EQ(JaarNr(2024, 1).String(2, 60).str(), "24." + std::string(35, '0') + "0");
    // Text form and back.
    JaarNr key(2031, 456789);
    EXPECT_EQ(JaarNr(key.String(2, 6)), key);
}

TEST(JaarNr, EmptyKeyAndOrderByYearThenNumber) {
    EXPECT_EQ(JaarNr(), JaarNr(0, 0));
    EXPECT_NE(JaarNr(), JaarNr(0, 1));
    EXPECT_NE(JaarNr(2024, 1), JaarNr(2023, 1));
    EXPECT_LT(JaarNr(2023, 900), JaarNr(2024, 1));
    EXPECT_LT(JaarNr(2024, 1), JaarNr(2024, 2));
    EXPECT_GT(JaarNr(2024, 2), JaarNr(2024, 1));
    EXPECT_GE(JaarNr(2024, 2), JaarNr(2024, 2));
    EXPECT_FALSE(JaarNr(2024, 1) < JaarNr(2024, 1));
    EXPECT_LT(JaarNr(2024, -1), JaarNr(2024, 0));  // signed comparison
    std::set<JaarNr> keys = {{2024, 2}, {2023, 9}, {2024, 1}};
    EXPECT_EQ(keys.begin()->jaar, 2023);
    EXPECT_EQ(keys.rbegin()->nr, 2);
}

TEST(JaarNr64, ReadsYearBeforeThePointAndA64BitNumber) {
    struct Case {
        const char* text;
        int jaar;
        int64_t nr;
    };
    const Case cases[] = {
        {"2024.12345678901", 2024, 12345678901LL},
        {"24.5", 2024, 5},
        {"85.5", 1985, 5},
        {"12345", 0, 12345},
        {"abcd.5", 0, 5},
        {"2024.x", 2024, 0},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        JaarNr64 key{AnsiString(c.text)};
        EXPECT_EQ(key.jaar, c.jaar) << c.text;
        EXPECT_EQ(key.nr, c.nr) << c.text;
    }
    EXPECT_EQ(JaarNr64(2024, 12345678901LL).String(2, 6).str(), "24.12345678901");
    EXPECT_EQ(JaarNr64(2024, 5).String(4, 3).str(), "2024.005");
}

}  // namespace

// The key list other packages pass around is a plain vector of keys, in
// namespace ztlib and without it.
static_assert(std::is_same_v<t_JaarNrLst, std::vector<ztlib::JaarNr>>);
static_assert(std::is_same_v<ztlib::t_JaarNrLst, std::vector<ztlib::JaarNr>>);
