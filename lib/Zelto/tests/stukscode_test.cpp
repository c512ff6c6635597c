#include "Zelto/articles/StuksCode.h"

#include <gtest/gtest.h>

#include "rtl/Exception.h"

namespace {

using ztlib::JaarNr;

TEST(StuksCode, KeysBecomeCodesWithTheirCheckDigit) {
    struct Case {
        int jaar;
        int nr;
        const char* code;
    } cases[] = {
        {2024, 123, "SV7E81231"},
        {2023, 1, "SV7E715"},
        {2008, 1234, "SV7D812345"},
    };
    for (const auto& c : cases) {
        const AnsiString code = ztlib::StkVrdRecNrToStuksCode(JaarNr(c.jaar, c.nr));
        EXPECT_EQ(code.str(), c.code);
        EXPECT_EQ(ztlib::StkVrdStuksCodeToRecNr(code), JaarNr(c.jaar, c.nr)) << c.code;
    }
}

TEST(StuksCode, CodesReadBackOrGiveTheEmptyKey) {
    struct Case {
        const char* why;
        const char* code;
        JaarNr key;
    } cases[] = {
        {"capitals", "SV7E81231", JaarNr(2024, 123)},
        {"small letters", "sv7e81231", JaarNr(2024, 123)},
        {"seven characters is long enough", "SV7E811", JaarNr(2024, 1)},
        {"wrong check digit", "SV7E81232", JaarNr()},
        {"six characters", "SV7E81", JaarNr()},
        {"letter in the number", "SV7E8A11", JaarNr()},
        {"no SV", "XV7E81231", JaarNr()},
        {"not hexadecimal year", "SV7G81231", JaarNr()},
        {"blank inside", "SV7E 1231", JaarNr()},
        {"leading blank is not removed", " SV7E81231", JaarNr()},
        {"empty", "", JaarNr()},
    };
    for (const auto& c : cases) EXPECT_EQ(ztlib::StkVrdStuksCodeToRecNr(c.code), c.key) << c.why;
}

TEST(StuksCode, ANumberBeyond32BitsRaisesTheConversionError) {
    EXPECT_THROW(ztlib::StkVrdStuksCodeToRecNr("SV7E8999999999990"), Exception);
}

TEST(StuksCode, RemarksOfOneArticleAndPriceAreJoinedOnce) {
    std::vector<ztlib::stStuksRetourInfo> lijst = {
        {2024, 1, 10, 5.0, "Kras"},
        {2024, 2, 10, 5.0, "kras"},  // same remark in other letter case
        {2024, 3, 10, 5.0, ""},      // empty remark adds nothing
        {2024, 4, 11, 5.0, "Ander artikel"},
        {2024, 5, 10, 5.01, "Andere prijs"},
        {2024, 6, 10, 5.0, "Deuk"},
    };
    EXPECT_EQ(ztlib::StkVrdGetRetourToelichting(lijst, 10, 5.0).str(), "Kras / Deuk");
    EXPECT_EQ(ztlib::StkVrdGetRetourToelichting(lijst, 12, 5.0).str(), "");
    EXPECT_EQ(ztlib::StkVrdGetRetourToelichting({}, 10, 5.0).str(), "");
}

}  // namespace
