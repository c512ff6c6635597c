#include "ZeltoUtility/Uuid.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "rtl/Exception.h"

using ZeltoUtility::Uuid;

namespace {

const GUID kGuid = {0x0123ABCD, 0x0045, 0xE6F7, {0x08, 0x9A, 0xBC, 0x0D, 0xEF, 0x01, 0x23, 0x45}};
const char* const kGuidText = "0123ABCD0045E6F7089ABC0DEF012345";

std::string ParseError(const char* text) {
    try {
        Uuid u{AnsiString(text)};
        return "accepted as " + u.ToString().str();
    } catch (const Exception& e) {
        return std::string(e.ClassName()) + ": " + e.Message.str();
    }
}

}  // namespace

TEST(Uuid, NullIsEmptyAndSortsFirst) {
    Uuid null;
    EXPECT_TRUE(null.IsNull());
    EXPECT_EQ(null.ToString(), "");
    Uuid fromEmpty{AnsiString("")};
    EXPECT_TRUE(fromEmpty.IsNull());
    EXPECT_TRUE(null == fromEmpty);
    Uuid zero{AnsiString("00000000000000000000000000000000")};
    EXPECT_FALSE(zero.IsNull());
    EXPECT_TRUE(null < zero);
    EXPECT_FALSE(zero < null);
    EXPECT_TRUE(null != zero);
}

TEST(Uuid, GuidFieldsAreWrittenBigEndianInUpperCase) {
    EXPECT_EQ(Uuid::ConvertGuidToStr(kGuid), kGuidText);
    Uuid u(kGuid);
    EXPECT_EQ(u.ToString(), kGuidText);
    EXPECT_TRUE(Uuid(u.ToString()) == u);
    const GUID ones = {0xFFFFFFFF, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
    EXPECT_EQ(Uuid::ConvertGuidToStr(ones), "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF");
    const GUID zeros{};
    EXPECT_EQ(Uuid::ConvertGuidToStr(zeros), "00000000000000000000000000000000");
}

TEST(Uuid, ParsingKeepsTheDigitsInOrderAndSkipsEverythingElse) {
    struct Case {
        const char* text;
    } accepted[] = {
        {"{0123abcd-0045-e6f7-089a-bc0def012345}"}, {"0123ABCD-0045-E6F7-089A-BC0DEF012345"},
        {"0123abcd0045e6f7089abc0def012345"},       {"0123 ABCD 0045 E6F7 089A BC0D EF01 2345"},
        {"xz0123abcd0045e6f7089abc0def012345"},     {" {0123ABCD}-{0045}\t(e6f7) 089a:bc0d/ef01.2345\n"},
        {"gh0123abcd0045e6f7089abc0def012345ZZ"},
    };
    for (const auto& c : accepted) {
        Uuid u{AnsiString(c.text)};
        EXPECT_EQ(u.ToString(), kGuidText) << c.text;
        EXPECT_TRUE(u == Uuid(kGuid)) << c.text;
    }
}

TEST(Uuid, TextWithOtherThan32DigitsIsRefused) {
    const char* refused[] = {
        "-",
        "{--}",
        "0123abcd0045e6f7089abc0def01234",    // 31
        "0123abcd0045e6f7089abc0def0123456",  // 33
        "gggggggggggggggggggggggggggggggg",
        "0123abcd-0045-e6f7-089a-bc0def01234\xE9",  // a non-ASCII byte is no digit
    };
    for (const char* text : refused) EXPECT_EQ(ParseError(text), "Exception: Ongeldige UUID") << text;
}

TEST(Uuid, OrderingIsByteWiseOnTheText) {
    Uuid a{AnsiString("00000000000000000000000000000009")};
    Uuid b{AnsiString("0000000000000000000000000000000a")};
    Uuid c{AnsiString("A0000000000000000000000000000000")};
    // Lower-case input is stored upper-case, so "...9" < "...A" holds as it would for the stored text.
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b < c);
    EXPECT_FALSE(b < a);
    EXPECT_FALSE(a < a);
    std::set<Uuid> keys{c, a, b, Uuid(), a};
    EXPECT_EQ(keys.size(), 4u);
    EXPECT_TRUE(keys.begin()->IsNull());
}

TEST(Uuid, CopiesAreIndependent) {
    Uuid a(kGuid);
    Uuid b = a;
    a = Uuid();
    EXPECT_TRUE(a.IsNull());
    EXPECT_EQ(b.ToString(), kGuidText);
}

TEST(Uuid, CreateGivesDistinctRandomVersion4Values) {
    const std::regex form("[0-9A-F]{12}4[0-9A-F]{3}[89AB][0-9A-F]{15}");
    std::set<Uuid> seen;
    for (int i = 0; i < 1000; ++i) {
        Uuid u = Uuid::Create();
        ASSERT_TRUE(std::regex_match(u.ToString().str(), form)) << u.ToString();
        seen.insert(u);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(Uuid, CreateGuidFillsEveryByte) {
    // Over many draws every nibble position outside the fixed version and variant bits must vary.
    unsigned char orAll[16] = {}, andAll[16];
    std::fill(std::begin(andAll), std::end(andAll), 0xFF);
    for (int i = 0; i < 200; ++i) {
        GUID g;
        ASSERT_EQ(CreateGUID(g), 0);
        const auto* p = reinterpret_cast<const unsigned char*>(&g);
        for (int k = 0; k < 16; ++k) {
            orAll[k] |= p[k];
            andAll[k] &= p[k];
        }
    }
    for (int k = 0; k < 16; ++k) {
        unsigned char fixedMask = 0;
        if (k == 7) fixedMask = 0xF0;  // Data3 is little-endian in memory: its high byte is byte 7
        if (k == 8) fixedMask = 0xC0;
        EXPECT_EQ(orAll[k] | fixedMask, 0xFF) << k;
        EXPECT_EQ(andAll[k] & ~fixedMask & 0xFF, 0) << k;
    }
}
