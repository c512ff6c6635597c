// Internal EAN-13 numbers and check digits.
#include <gtest/gtest.h>

#include "Zelto/articles/Ean13.h"
#include "admin_fixture.h"

namespace {

class Ean13Test : public zadmintest::AdminTest {};

TEST_F(Ean13Test, CheckDigitOfTwelveCharactersOnly) {
    const struct {
        const char* code;
        const char* uit;
        bool toegevoegd;
    } gevallen[] = {
        {"250000000000", "2500000000003", true},   {"259231000123", "2592310001238", true},
        {"400638133393", "4006381333931", true},  // a published EAN-13
        {"25000000000", "25000000000", false},    // 11 characters
        {"2500000000003", "2500000000003", false}, {"", "", false},
    };
    for (const auto& geval : gevallen) {
        AnsiString code = geval.code;
        EXPECT_EQ(ztlib::AddEan13CheckSum(code), geval.toegevoegd) << geval.code;
        EXPECT_EQ(code, geval.uit) << geval.code;
    }
    // Not digits: the raw character values count, the result is still one digit.
    AnsiString vreemd = "25ABCDEFGHIJ";
    EXPECT_TRUE(ztlib::AddEan13CheckSum(vreemd));
    EXPECT_TRUE(vreemd[13] >= '0' && vreemd[13] <= '9');
}

struct Code {
    const char* reden;
    const char* prefixBestand;  // null: no file
    int prefix, nummer, cijfers;
    const char* code;
};

TEST_F(Ean13Test, CodesFromPrefixNumberAndWidth) {
    const Code gevallen[] = {
        {"no prefix file", nullptr, 0, 123, 6, "2592310001238"},
        {"seven digits keep three prefix digits", nullptr, 0, 123, 7, "2592300001231"},
        {"ten digits keep no prefix", nullptr, 0, 123, 10, "2500000001239"},
        {"prefix below 1000", "123", 0, 123, 6, "2592310001238"},
        {"empty prefix file", "", 0, 123, 6, "2592310001238"},
        {"prefix followed by text", "4567 filiaal\r\n", 0, 1234, 6, "2545670012345"},
        {"prefix above 9999", "12345", 0, 1, 6, "2592310000019"},
        {"prefix given, not read", "4567", 12, 123, 6, "2512000123"},
        {"five digits: no check digit", nullptr, 0, 123, 5, "25923100123"},
        {"number wider than the digits", nullptr, 0, 1234567, 6, "2592311234567"},
    };
    for (const Code& geval : gevallen) {
        if (geval.prefixBestand)
            zadmintest::WriteFile(Data("pc_data.dat"), geval.prefixBestand);
        else
            std::remove(Data("pc_data.dat").c_str());
        EXPECT_EQ(ztlib::GenEan13Code(geval.prefix, geval.nummer, geval.cijfers), geval.code) << geval.reden;
    }
}

}  // namespace
