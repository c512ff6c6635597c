#include "Zelto/text/Controle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "Zelto/EZelto.h"
#include "Zelto/text/Getallen.h"

namespace {

TEST(ElfTest, BankAccountsAreNormalisedAndChecked) {
    struct Case {
        const char* account;
        bool valid;
        const char* normalised;
    };
    const Case cases[] = {
        {"12.34.56.789", true, "0123456789"},  // sum 165 = 15 x 11
        {"12.34.56.788", false, "0123456788"},
        {"NL 0417164300", true, "0417164300"},  // letters and blanks are dropped
        {"417164301", false, "0417164301"},
        {"P 1234", true, "P000001234"},
        {"P0", false, nullptr},
        {"P", false, nullptr},
        {"1P234", false, "0000001234"},  // a P after a digit is dropped
        {"", false, ""},
        {"abc", false, ""},
    };
    for (const auto& c : cases) {
        char out[32];
        std::fill(std::begin(out), std::end(out), 'x');
        EXPECT_EQ(ztlib::ElfTest(out, c.account), c.valid) << c.account;
        if (c.normalised != nullptr) {
            EXPECT_STREQ(out, c.normalised) << c.account;
        }
    }
}

TEST(ElfTest, OnlyTheFirstTenDigitsCount) {
    char out[32];
    EXPECT_TRUE(ztlib::ElfTest(out, sizeof out, "01234567899"));
    EXPECT_STREQ(out, "01234567899");
    EXPECT_TRUE(ztlib::ElfTest(out, sizeof out, "P123456789012"));  // longer giro numbers stay
    EXPECT_STREQ(out, "P123456789012");
}

TEST(ElfTest, ANumberThatDoesNotFitTheBufferIsRefusedAndNothingIsWrittenPastIt) {
    struct Case {
        const char* account;
        size_t size;
        bool valid;
        const char* normalised;
        const char* why;
    };
    const Case cases[] = {
        {"0123456789", 11, true, "0123456789", "ten digits and the zero fill 11 exactly"},
        {"01234567899", 11, false, "", "an eleventh digit has no room"},
        {"1234 5678 9012 3456 7890", 11, false, "", "a long number is refused, not cut"},
        {"P123456789", 11, true, "P123456789", "P and nine digits fill 11 exactly"},
        {"P1234567890", 11, false, "", "P and ten digits have no room"},
        {"01234567899", 12, true, "01234567899", "a larger buffer takes the longer number"},
        {"123", 4, false, "", "padding to ten needs room too"},
        {"123", 0, false, nullptr, "no room at all: nothing is written"},
    };
    for (const auto& c : cases) {
        char out[64];
        std::fill(std::begin(out), std::end(out), 'x');
        EXPECT_EQ(ztlib::ElfTest(out, c.size, c.account), c.valid) << c.account << ": " << c.why;
        if (c.normalised != nullptr) {
            EXPECT_STREQ(out, c.normalised) << c.account << ": " << c.why;
        }
        EXPECT_TRUE(std::all_of(out + c.size, std::end(out), [](char x) { return x == 'x'; }))
            << c.account << ": " << c.why;
    }

    // The form without a size writes at most 11 characters.
    char out[24];
    std::fill(std::begin(out), std::end(out), 'x');
    EXPECT_FALSE(ztlib::ElfTest(out, "12.34.56.789.012"));
    EXPECT_STREQ(out, "");
    EXPECT_TRUE(std::all_of(out + 11, std::end(out), [](char x) { return x == 'x'; }));
}

TEST(Modulus11, BerekenWeighsFromLengthPlusOneDownToTwo) {
    EXPECT_EQ(ztlib::BerekenModulus11("1"), 2);
    EXPECT_EQ(ztlib::BerekenModulus11("11122233"), 69 % 11);
    EXPECT_EQ(ztlib::BerekenModulus11("99999"), (6 + 5 + 4 + 3 + 2) * 9 % 11);
    EXPECT_EQ(ztlib::BerekenModulus11(""), 0);
}

TEST(Modulus11, GewogenGivesTheBarcodeCheckCharacter) {
    struct Case {
        const char* digits;
        char expected;
    };
    const Case cases[] = {
        {"1", '9'},            // sum 2, r 2, c 9
        {"0", '0'},            // r 0: c 11 becomes 0
        {"6", '1'},            // sum 12, r 1: c 10 becomes 1
        {"10", '7'},           // the second digit from the right weighs 4
        {"12345", '7'},        // 5x2 + 4x4 + 3x8 + 2x5 + 1x10 = 70, r 4
        {"1000000000", '1'},   // the tenth digit from the right weighs 1
        {"10000000000", '9'},  // the eleventh weighs 2 again
    };
    for (const auto& c : cases) EXPECT_EQ(ztlib::GewogenModulus11(c.digits), c.expected) << c.digits;
}

TEST(NumberTests, SofiBeconAndVat) {
    EXPECT_TRUE(ztlib::TestSofiNummer("111222333"));
    EXPECT_TRUE(ztlib::TestSofiNummer("123456782"));
    EXPECT_FALSE(ztlib::TestSofiNummer("123456783"));
    EXPECT_FALSE(ztlib::TestSofiNummer("000000000"));  // leading "000"
    EXPECT_FALSE(ztlib::TestSofiNummer("000000011"));
    EXPECT_FALSE(ztlib::TestSofiNummer("11122233"));
    EXPECT_FALSE(ztlib::TestSofiNummer("1112223333"));
    EXPECT_FALSE(ztlib::TestSofiNummer("11122233a"));
    // 9x1 + 2x1 = 11: r 0, so the ninth digit must be 0.
    EXPECT_TRUE(ztlib::TestSofiNummer("100000010"));
    // 9x2 + 3x1 = 21: r 10 never passes.
    for (char last = '0'; last <= '9'; ++last)
        EXPECT_FALSE(ztlib::TestSofiNummer(std::string("20000010") + last)) << last;

    EXPECT_TRUE(ztlib::TestBeconNummer("123456"));  // 6+10+12+12+10 = 50, r 6
    EXPECT_FALSE(ztlib::TestBeconNummer("123453"));
    EXPECT_TRUE(ztlib::TestBeconNummer("000050"));  // r 10 counts as 0
    EXPECT_FALSE(ztlib::TestBeconNummer("12345"));
    EXPECT_FALSE(ztlib::TestBeconNummer("12345a"));

    EXPECT_TRUE(ztlib::TestBTWidentNr("123456782B01"));
    EXPECT_FALSE(ztlib::TestBTWidentNr("123456782B00"));
    EXPECT_FALSE(ztlib::TestBTWidentNr("123456783B01"));
    EXPECT_FALSE(ztlib::TestBTWidentNr("123456782A01"));
    EXPECT_FALSE(ztlib::TestBTWidentNr("123456782B0x"));
    EXPECT_FALSE(ztlib::TestBTWidentNr("123456782B1"));
}

TEST(RondafVeelvoud, NearestMultipleHalvesUp) {
    EXPECT_DOUBLE_EQ(ztlib::RondafVeelvoud(1.23, 0.05), 1.25);
    EXPECT_DOUBLE_EQ(ztlib::RondafVeelvoud(1.22, 0.05), 1.20);
    EXPECT_DOUBLE_EQ(ztlib::RondafVeelvoud(-0.025, 0.05), 0.0);  // halves go towards +infinity
    EXPECT_DOUBLE_EQ(ztlib::RondafVeelvoud(-1.23, 0.05), -1.25);
    EXPECT_DOUBLE_EQ(ztlib::RondafVeelvoud(7.0, 5.0), 5.0);
    EXPECT_DOUBLE_EQ(ztlib::RondafVeelvoud(7.5, 5.0), 10.0);
    EXPECT_THROW(ztlib::RondafVeelvoud(1.0, 0.0), ztlib::EMLogic);
}

TEST(VerdeelBedrag, RemainderGoesToTheLastPartAndTheWholeIsKept) {
    struct Case {
        double amount;
        std::vector<double> percentages;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {100, {33.33, 33.33, 33.34}, {33.33, 33.33, 33.34}},
        {10, {33.333, 33.333, 33.333}, {3.33, 3.33, 3.34}},
        {10, {50, 50, 50}, {5.0, 5.0, 0.0}},  // the last percentage is not used
        {12.345, {}, {12.35}},                // empty list: the rounded whole
        {12.345, {25}, {12.35}},
        {-10, {33.333, 33.333, 33.333}, {-3.33, -3.33, -3.34}},
        {0.01, {50, 50}, {0.01, 0.0}},  // 0.005 rounds away from zero
    };
    for (const auto& c : cases) {
        std::vector<double> parts = {99.0};  // stale contents are cleared
        ztlib::VerdeelBedrag(c.amount, c.percentages, parts);
        EXPECT_EQ(parts, c.expected) << c.amount;
    }
}

TEST(VerdeelBedrag, PartsAlwaysAddUpToTheRoundedTotal) {
    const std::vector<double> percentages = {21.0, 9.0, 17.5, 0.3, 52.2};
    for (int cents = 1; cents < 20000; cents += 7) {
        double amount = cents / 100.0 + 0.004;
        std::vector<double> parts;
        ztlib::VerdeelBedrag(amount, percentages, parts);
        ASSERT_EQ(parts.size(), percentages.size());
        double sum = 0;
        for (double p : parts) {
            EXPECT_EQ(rondaf(p, 2), p);
            sum = rondaf(sum + p, 2);
        }
        ASSERT_EQ(sum, rondaf(amount, 2)) << amount;
    }
}

}  // namespace
