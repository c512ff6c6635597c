#include "ZeltoService/Conversies.h"

#include <gtest/gtest.h>

#include <boost/lexical_cast.hpp>

#include "ZeltoService/Datum.h"
#include "rtl/Classes.h"
#include "rtl/Exception.h"

TEST(Conversies, RondAfRoundsHalfAwayFromZero) {
    struct {
        double value;
        int decimals;
        double expected;
    } cases[] = {{-2.5, 0, -3},    {0.125, 2, 0.13}, {2.4999999999, 0, 3}, {1234.5678, -1, 1235},
                 {2.675, 2, 2.68}, {1.005, 2, 1.01}, {-1.005, 2, -1.01},   {0.0, 2, 0.0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(RondAf(c.value, c.decimals), c.expected) << c.value;
}

TEST(Conversies, FormatsNumbers) {
    EXPECT_EQ(FormatDouble(2, 0), "2.");
    EXPECT_EQ(FormatDouble(3.14159, 2), "3.14");
    struct {
        double value;
        int width, precision;
        bool thousands, strip, blank;
        const char* text;
    } cases[] = {
        {1234567.891, 15, 2, true, false, false, "   1.234.567,89"},
        {-123.45, 8, 2, false, false, false, " -123,45"},
        {1234, 0, 0, true, false, false, "1.234"},
        {-1234567, 0, 0, true, false, false, "-1.234.567"},
        {-123, 0, 0, true, false, false, "-123"},
        {12.5, 6, 2, false, true, false, "  12,5"},
        {12, 6, 2, false, true, false, "    12"},
        {0, 5, 2, false, false, true, "     "},
        {0.001, 0, 2, false, false, true, ""},
        {2.675, 0, 2, false, false, false, "2,68"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Dbl2Str(c.value, c.width, c.precision, c.thousands, c.strip, c.blank), c.text) << c.value;
    EXPECT_EQ(Int2Str(7, 3, '0', true), "007");
    EXPECT_EQ(Int2Str(7, 3, '0', false), "7  ");
    EXPECT_EQ(Int2Str(-5, 3, '0', true), "0-5");
    EXPECT_EQ(Int2Str(12345, 3, '0', true), "12345");
}

TEST(Conversies, ReadsNumbers) {
    double d = -1;
    EXPECT_TRUE(Str2Dbl("1.234,56", d));
    EXPECT_DOUBLE_EQ(d, 1234.56);
    EXPECT_TRUE(Str2Dbl("1.5", d));
    EXPECT_DOUBLE_EQ(d, 15);
    d = -1;
    EXPECT_FALSE(Str2Dbl("12a", d));
    EXPECT_DOUBLE_EQ(d, -1);
    EXPECT_TRUE(Str2Dbl("  7  ", d));
    EXPECT_DOUBLE_EQ(d, 7);

    int32_t i = -1;
    EXPECT_TRUE(Str2Int(" 42 ", i));
    EXPECT_EQ(i, 42);
    EXPECT_FALSE(Str2Int("-1", i));
    EXPECT_EQ(i, 0);
    EXPECT_FALSE(Str2Int("12x", i));
    EXPECT_EQ(i, 12);
    EXPECT_TRUE(Str2Int("", i));
    EXPECT_EQ(i, 0);
    EXPECT_TRUE(Str2Long("2147483647", i));
    EXPECT_EQ(i, 2147483647);
    EXPECT_FALSE(Str2Long("2147483648", i));
}

TEST(Conversies, DatesAndNames) {
    EXPECT_DOUBLE_EQ(Str2Datum("5-3-2021").Value(), Datum(2021, 3, 5).Value());
    EXPECT_DOUBLE_EQ(Str2Datum("5-3").Value(), 0);
    EXPECT_DOUBLE_EQ(Str2Datum("5-x-2021").Value(), 0);
    EXPECT_THROW(Str2Datum("x-3-2021"), boost::bad_lexical_cast);
    EXPECT_THROW(Str2Datum("31-2-2021"), EZLTDatumEncode);

    std::string name = "Achternaam, Voornaam  ";
    EXPECT_EQ(OmkStr(name), 19);
    EXPECT_EQ(name, "Voornaam Achternaam");
    name = "Achternaam,";
    OmkStr(name);
    EXPECT_EQ(name, "Achternaam");
    name = "Achternaam";
    OmkStr(name);
    EXPECT_EQ(name, "Achternaam");
}

TEST(Conversies, LeesRegelReadsUpToLineFeed) {
    TStringStream in(AnsiString("eerste\r\ntweede\nrest"));
    EXPECT_EQ(LeesRegel(&in), "eerste\r");
    EXPECT_EQ(LeesRegel(&in), "tweede");
    try {
        LeesRegel(&in);
        FAIL() << "no exception at the end of the stream";
    } catch (const ESocketError& e) {
        EXPECT_EQ(e.Message, "Kan niet lezen van socket");
    }
}
