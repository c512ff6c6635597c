#include "Zelto/text/Getallen.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

namespace {

struct RondafCase {
    double value;
    int decimals;
    double expected;
};

TEST(Rondaf, RoundsHalvesAwayFromZeroAfterTheNudge) {
    const RondafCase cases[] = {
        {2.675, 2, 2.68},  // stored as 2.67499999...; the nudge lifts it
        {-2.675, 2, -2.68},    {-2.5, 0, -3.0},       {2.5, 0, 3.0},
        {1.005, 2, 1.01},      {0.125, 2, 0.13},      {1.4999999999, 0, 2.0},  // the nudge reaches the half
        {1.49999, 0, 1.0},     {2.4449, 2, 2.44},     {1.2345, 3, 1.235},
        {2.5, -1, 3.0},  // negative decimals count as 0
        {-1.5, -3, -2.0},      {0.0, 2, 0.0},         {123456789.125, 2, 123456789.13},
        {0.333333, 4, 0.3333}, {19.99 * 3, 2, 59.97},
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
        {"12\0"
         "34",
         5, 12},
    };
    for (const auto& c : cases) EXPECT_EQ(n_atoi(c.text, c.count), c.expected) << '"' << c.text << '"';
}

}  // namespace

namespace {

// Number texts follow the process-wide regional settings; every test starts
// from the Dutch ones and leaves them as it found them.
class NumberText : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = FormatSettings;
        DecimalSeparator = ',';
        ThousandSeparator = '.';
    }
    void TearDown() override { FormatSettings = saved_; }

private:
    TFormatSettings saved_;
};

struct Dbl2StrCase {
    double value;
    int width;
    int decimals;
    bool thousands;
    const char* expected;
};

TEST_F(NumberText, Dbl2StrPadsTrimsRefitsOrGivesHashes) {
    const Dbl2StrCase cases[] = {
        {1234.5, 10, 2, true, "  1.234,50"},
        {1234.5, -10, 2, true, "   1.234,5"},  // negative width drops decimal zeros
        {3, -10, 2, true, "         3"},       // and then the bare separator
        {1234.5, 10, 2, false, "   1234,50"},
        {-0.75, 8, 2, true, "   -0,75"},
        {0, 6, 2, true, "  0,00"},
        {0, 6, -2, true, ""},  // negative decimals: 0 is empty
        {0.5, -6, -2, false, "   0,5"},
        {2.675, 4, 2, false, "2,68"},  // 15 significant digits first, then the decimals
        {1.005, 4, 2, false, "1,01"},
        {-2.675, 6, 2, false, " -2,68"},
        {123456, 6, 2, true, "123456"},  // refit: no separators, zeros dropped, no padding
        {123456.78, 6, 2, true, "######"},
        {1200, 3, 0, false, "###"},  // no shortened number
        {1200.5, 6, 2, false, "1200,5"},
        {1200, 5, 2, true, "1200"},
        {1234.2, -5, 2, true, "#####"},  // already trimmed: no second trim
        {1234.5, -6, 3, false, "1234,5"},
        {1234.5678, -6, 3, false, "######"},
        {1234.5, 0, 2, true, ""},  // width 0: always empty
        {1234567.891, 14, 2, true, "  1.234.567,89"},
        {1234567.891, 10, 2, true, "1234567,89"},
        {0.1 + 0.2, 10, 2, false, "      0,30"},
    };
    for (const auto& c : cases) {
        std::string text = ztlib::Dbl2Str(c.value, c.width, c.decimals, c.thousands).str();
        EXPECT_EQ(text, c.expected) << c.value << " w" << c.width << " d" << c.decimals;
        EXPECT_LE(text.size(), static_cast<size_t>(std::abs(c.width)));
    }
}

TEST_F(NumberText, FormatDoubleAndBedragToStr) {
    EXPECT_EQ(ztlib::FormatDouble(2.5, 0, 2, false).str(), "2,5");
    EXPECT_EQ(ztlib::FormatDouble(2, 0, 2, false).str(), "2");
    EXPECT_EQ(ztlib::FormatDouble(2.125, 1, 3, false).str(), "2,125");
    EXPECT_EQ(ztlib::FormatDouble(2, 1, 3, false).str(), "2,0");    // at most max - min zeros go
    EXPECT_EQ(ztlib::FormatDouble(100, 0, 2, false).str(), "100");  // integer zeros stay
    EXPECT_EQ(ztlib::FormatDouble(2, 2, 2, true).str(), "2,00");
    EXPECT_EQ(ztlib::FormatDouble(1234.5, 0, 2, true).str(), "1.234,5");
    EXPECT_EQ(ztlib::FormatDouble(0, 0, -2, false).str(), "");

    EXPECT_EQ(ztlib::BedragToStr(1234.5).str(), "1.234,50");
    EXPECT_EQ(ztlib::BedragToStr(-0.75).str(), "-0,75");
    EXPECT_EQ(ztlib::BedragToStr(0).str(), "0,00");
    EXPECT_EQ(ztlib::BedragToStr(2.675).str(), "2,68");
    EXPECT_EQ(ztlib::BedragToStr(-1234567.891).str(), "-1.234.567,89");
}

TEST_F(NumberText, StrToDblRemovesThousandsSeparatorsWhereTheyBelong) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"1.234.567,89", true, 1234567.89},
        {"12,5", true, 12.5},
        {"12.5", true, 125},  // the point is a thousands separator
        {"  -1.000,5 ", true, -1000.5},
        {"1.234.56", true, 123456},  // the second point stands three further on
        {"1.2.3", false, 0},         // a point elsewhere stays and spoils the number
        {"   ", true, 0},
        {"", true, 0},
        {"abc", false, 0},
        {"12,5 kg", false, 0},
    };
    for (const auto& c : cases) {
        double value = 99.0;
        EXPECT_EQ(ztlib::StrToDbl(AnsiString(c.text), value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : 99.0) << '"' << c.text << '"';
        EXPECT_EQ(ztlib::StrToDbl(AnsiString(c.text)), c.ok ? c.value : 0.0) << '"' << c.text << '"';
    }
}

TEST_F(NumberText, StrToDblERaisesForEmptyAndBadText) {
    EXPECT_EQ(ztlib::StrToDblE(" 1.234,5 "), 1234.5);
    try {
        ztlib::StrToDblE("  ");
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message.str(), "Kan lege string niet naar decimaal getal converteren.");
    }
    EXPECT_THROW(ztlib::StrToDblE("12x"), EConvertError);
}

TEST_F(NumberText, FollowsTheRegionalSeparators) {
    DecimalSeparator = '.';
    ThousandSeparator = ',';
    EXPECT_EQ(ztlib::Dbl2Str(1234.5, 10, 2, true).str(), "  1,234.50");
    EXPECT_EQ(ztlib::Dbl2Str(1234.5, -10, 2, true).str(), "   1,234.5");
    EXPECT_EQ(ztlib::Dbl2Str(3, -4, 2, true).str(), "   3");
    EXPECT_EQ(ztlib::BedragToStr(1234.5).str(), "1,234.50");
    EXPECT_EQ(ztlib::FormatDouble(2, 0, 2, false).str(), "2");
    EXPECT_EQ(ztlib::StrToDbl(AnsiString("1,234,567.5")), 1234567.5);
    EXPECT_EQ(ztlib::StrToDbl(AnsiString("12,5")), 125);
}

}  // namespace
