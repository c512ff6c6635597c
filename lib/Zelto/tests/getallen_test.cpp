#include "Zelto/Getallen.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

struct RondafCase {
    double value;
    int decimals;
    double expected;
};

TEST(Rondaf, RoundsHalvesAwayFromZeroAfterTheNudge) {
    const RondafCase cases[] = {
        {2.675, 2, 2.68},  // stored as 2.67499999...; the nudge lifts it
        {-2.675, 2, -2.68},
        {-2.5, 0, -3.0},
        {2.5, 0, 3.0},
        {1.005, 2, 1.01},
        {0.125, 2, 0.13},
        {1.4999999999, 0, 2.0},  // the nudge reaches the half
        {1.49999, 0, 1.0},
        {2.4449, 2, 2.44},
        {1.2345, 3, 1.235},
        {2.5, -1, 3.0},  // negative decimals count as 0
        {-1.5, -3, -2.0},
        {0.0, 2, 0.0},
        {123456789.125, 2, 123456789.13},
        {0.333333, 4, 0.3333},
        {19.99 * 3, 2, 59.97},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rondaf(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
}

TEST(Rondaf, EveryCentAmountRoundsToItself) {
    // The result must be the double nearest the decimal amount, or sums of
    // rounded amounts drift away from what the books print.
    for (int cents = -100000; cents <= 100000; ++cents) {
        double amount = cents / 100.0;
        ASSERT_EQ(rondaf(amount, 2), amount) << cents;
    }
}

TEST(Int2Str, SignedFormsPadAndPlaceTheMinusSign) {
    struct Case {
        long long value;
        int width;
        char fill;
        bool left;
        const char* expected;
    };
    const Case cases[] = {
        {7, 3, '0', true, "007"},
        {5, 3, ' ', false, "5  "},
        {-5, 4, '0', true, "-005"},
        {-12, 5, '0', true, "-0012"},
        {-12, 5, ' ', true, "  -12"},
        {-12, 5, '0', false, "-12  "},  // not left: blanks behind, whatever the fill
        {-123, 2, ' ', true, "-123"},   // the width never cuts
        {-7, 1, '0', true, "-7"},
        {-12, 3, '0', true, "-12"},  // digits shorter than the width, no room for fill
        {123456, 6, '0', true, "123456"},
        {42, 6, '0', true, "000042"},
        {0, 0, '0', true, "0"},
        {-2147483648LL, 0, ' ', true, "-2147483648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ztlib::Int2Str(c.value, c.width, c.fill, c.left).str(), c.expected) << c.value;
        if (c.value >= -2147483647LL - 1 && c.value <= 2147483647LL) {
            EXPECT_EQ(ztlib::Int2Str(static_cast<int>(c.value), c.width, c.fill, c.left).str(), c.expected);
            EXPECT_EQ(ztlib::Int2Str(static_cast<long>(c.value), c.width, c.fill, c.left).str(), c.expected);
        }
    }
    EXPECT_EQ(ztlib::Int2Str(-9223372036854775807LL - 1, 0, ' ', true).str(), "-9223372036854775808");
}

TEST(Int2Str, UnsignedFormHasNoSign) {
    EXPECT_EQ(ztlib::Int2Str(7u, 3, '0', true).str(), "007");
    EXPECT_EQ(ztlib::Int2Str(7u, 3, '0', false).str(), "7  ");
    EXPECT_EQ(ztlib::Int2Str(4294967295u, 3, '0', true).str(), "4294967295");
    std::vector<int> three(3);
    EXPECT_EQ(ztlib::Int2Str(three.size(), 2, '0', true).str(), "03");
}

TEST(Atodb, ReadsThousandsPointsAndDecimalComma) {
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"  -1.234,56", -1234.56},
        {"12.5", 125.0},  // a point after a digit is a thousands point
        {"", 0.0},
        {"+3,5", 3.5},
        {"1.234.567,891", 1234567.891},
        {"12,34,5", 12.34},  // only one comma
        {".5", 0.0},         // a point not after a digit ends the number
        {"1..2", 1.0},
        {"0,1", 0.1},
        {"42 kg", 42.0},
        {",75", 0.75},
    };
    for (const auto& c : cases) EXPECT_EQ(atodb(c.text), c.expected) << '"' << c.text << '"';
}

TEST(NAtoi, ReadsAtMostCountCharacters) {
    struct Case {
        const char* text;
        int count;
        int expected;
    };
    const Case cases[] = {
        {" -42x", 5, -42},
        {"0 5", 3, 5},  // a blank after a zero is still a leading blank
        {"12345", 3, 123},
        {"123", 0, 0},
        {"123", -1, 0},
        {"   7", 2, 0},
        {"-0 5", 4, 0},  // after a sign a blank ends the number
        {"4-2", 3, 4},
        {"+5", 2, 0},
        {"12\0" "34", 5, 12},
    };
    for (const auto& c : cases) EXPECT_EQ(n_atoi(c.text, c.count), c.expected) << '"' << c.text << '"';
}

}  // namespace
