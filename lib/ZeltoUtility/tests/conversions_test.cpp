#include "ZeltoUtility/Conversions.h"

#include <gtest/gtest.h>

#include <climits>

#include "forms/ComCtrls.h"
#include "rtl/Exception.h"

using namespace ZeltoUtility;

namespace {

struct IntCase {
    std::string text;
    int value;
};

TEST(StrToInt, ReadsTheLeadingNumberAndClampsTo32Bits) {
    const IntCase cases[] = {
        {"12abc", 12},
        {" -7", -7},
        {"+42", 42},
        {"\t 9 10", 9},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999", INT_MAX},
        {"-99999999999999999999999", INT_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(str_to_int(c.text), c.value) << c.text;
}

TEST(StrToInt, TextWithoutANumberRaisesConvertError) {
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "Could not convert abc to integer"},
        {"", "Could not convert  to integer"},
        {"-", "Could not convert - to integer"},
        {" x1", "Could not convert  x1 to integer"},
    };
    for (const auto& [text, message] : cases) {
        try {
            str_to_int(text);
            ADD_FAILURE() << "no exception for '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message.str(), message);
        }
    }
}

TEST(StrToDbl, ReadsTheLeadingNumberWithAPoint) {
    EXPECT_DOUBLE_EQ(str_to_dbl("3.5x"), 3.5);
    EXPECT_DOUBLE_EQ(str_to_dbl(" -0.25"), -0.25);
    // The decimal point is always a point, whatever the Dutch settings say.
    EXPECT_DOUBLE_EQ(str_to_dbl("3,5"), 3.0);
    try {
        str_to_dbl("x");
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message.str(), "Could not convert x to double");
    }
    EXPECT_THROW(str_to_dbl(""), EConvertError);
}

TEST(NumberTexts, IntAndAmountFormats) {
    EXPECT_EQ(int_to_str(INT_MIN), "-2147483648");
    EXPECT_EQ(int_to_str(0), "0");
    EXPECT_EQ(int_to_str(1234), "1234");
    EXPECT_EQ(bedrag_to_str(-0.5), "-0.50");
    EXPECT_EQ(bedrag_to_str(1234567.891), "1234567.89");
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.2f", 2.005);
    EXPECT_EQ(bedrag_to_str(2.005), expected);
    // A text past 31 characters is cut, never written beyond the buffer.
    EXPECT_EQ(bedrag_to_str(1e40).size(), 31u);
}

TEST(StringReverseFind, FindsTheLastOccurrenceAtOrBeforeStart) {
    struct Case {
        const char* text;
        char c;
        int start;
        int pos;
    } cases[] = {
        {"a\\b\\c", '\\', -1, 4}, {"a\\b\\c", '\\', 3, 2}, {"a\\b\\c", '\\', 1, 0}, {"abc", 'x', -1, 0},
        {"xbc", 'x', -1, 1},      {"", 'x', -1, 0},        {"abc", 'a', 0, 0},      {"abc", 'a', -5, -5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringReverseFind(c.text, c.c, c.start), c.pos) << c.text << " " << c.start;
    EXPECT_THROW(StringReverseFind("abc", 'a', 4), ERangeError);
}

TEST(Double, BoxesAValue) {
    Double zero;
    EXPECT_EQ(static_cast<double>(zero), 0.0);
    Double d(2.75);
    EXPECT_EQ(static_cast<double>(d), 2.75);
}

TEST(AlleTabsOnzichtbaar, TrueOnlyWhileNoTabShows) {
    TPageControl pages(nullptr);
    EXPECT_TRUE(AlleTabsOnzichtbaar(&pages));
    auto* a = new TTabSheet(&pages);
    a->SetPageControl(&pages);
    auto* b = new TTabSheet(&pages);
    b->SetPageControl(&pages);
    EXPECT_FALSE(AlleTabsOnzichtbaar(&pages));
    a->SetTabVisible(false);
    EXPECT_FALSE(AlleTabsOnzichtbaar(&pages));  // the last page still shows its tab
    b->SetTabVisible(false);
    EXPECT_TRUE(AlleTabsOnzichtbaar(&pages));
    a->SetTabVisible(true);
    EXPECT_FALSE(AlleTabsOnzichtbaar(&pages));
}

TEST(Utf8, RoundTripsOutsideTheBasicPlaneAndReplacesBadInput) {
    // U+1F600 as a surrogate pair, and "e-acute".
    const WideString wide(u"a\u00E9\U0001F600");
    EXPECT_EQ(WideToUTF8(wide), "a\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(UTF8ToWide("a\xC3\xA9\xF0\x9F\x98\x80").str(), u"a\u00E9\U0001F600");
    EXPECT_EQ(WideToUTF8(WideString()), "");
    EXPECT_TRUE(UTF8ToWide("").IsEmpty());
    // A lone surrogate and a stray continuation byte are replaced, not refused.
    EXPECT_EQ(WideToUTF8(WideString(std::u16string(1, u'\xD800'))), "\xEF\xBF\xBD");
    EXPECT_EQ(UTF8ToWide("x\x80y").str(), u"x\uFFFDy");
}

TEST(ZeltoDateTime, SplitsAMomentAndDropsMilliseconds) {
    ZeltoDateTime empty;
    EXPECT_EQ(empty.year, 0);
    EXPECT_EQ(empty.second, 0);
    ZeltoDateTime t;
    t = EncodeDateTime(2023, 12, 31, 23, 59, 59, 999);
    EXPECT_EQ(t.second, 59);
    EXPECT_EQ(t.minute, 59);
    EXPECT_EQ(t.hour, 23);
    EXPECT_EQ(t.day, 31);
    EXPECT_EQ(t.month, 12);
    EXPECT_EQ(t.year, 2023);
    t = EncodeDateTime(2024, 2, 29, 7, 5, 3, 0);
    EXPECT_EQ(t.year, 2024);
    EXPECT_EQ(t.month, 2);
    EXPECT_EQ(t.day, 29);
    EXPECT_EQ(t.hour, 7);
    EXPECT_EQ(t.minute, 5);
    EXPECT_EQ(t.second, 3);

    ZeltoDate d;
    EXPECT_EQ(d.day, 0);
    d = EncodeDateTime(2023, 12, 31, 23, 59, 59, 999);
    EXPECT_EQ(d.day, 31);
    EXPECT_EQ(d.month, 12);
    EXPECT_EQ(d.year, 2023);
}

}  // namespace
