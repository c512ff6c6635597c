#include "ZeltoService/StrFunc.h"

#include <gtest/gtest.h>

TEST(StrFunc, StripRemovesSetAndAlwaysLineEnds) {
    std::string s = "  abc \r\n";
    StripStr(s, " ", true, true);
    EXPECT_EQ(s, "abc");
    EXPECT_EQ(StripStrR("  abc \r\n", " ", false, true), "  abc");
    EXPECT_EQ(StripStrR("\r\nab\r\n", "", true, true), "ab");
    EXPECT_EQ(StripStrR("   ", " ", true, false), "");
    EXPECT_EQ(StripStrR("xxaxx", "x", true, false), "axx");
}

TEST(StrFunc, EscapeAndQuoteRoundTrip) {
    const std::string text = "a\tb\"c\\d\r\ne";
    EXPECT_EQ(EscapeSpecialChars(text), "a\\tb\\\"c\\\\d\\r\\ne");
    EXPECT_EQ(UnescapeSpecialChars(EscapeSpecialChars(text)), text);
    EXPECT_EQ(UnescapeSpecialChars("\\x"), "x");
    EXPECT_EQ(UnescapeSpecialChars("ab\\"), "ab");
    EXPECT_EQ(QuoteString(""), "\"\"");
    EXPECT_EQ(UnquoteString("\"\""), "");
    EXPECT_EQ(UnquoteString("\""), "");
    EXPECT_EQ(UnquoteString("\"abc\""), "abc");
    EXPECT_EQ(UnquoteString("abc\""), "abc");
}

TEST(StrFunc, CaseAndWideConversions) {
    EXPECT_EQ(ToUpper("ab\xe9Z"), "AB\xe9Z");
    EXPECT_EQ(ToLower("AB\xc9z"), "ab\xc9z");
    std::u16string w;
    NormalToWide(w, "\xe9");
    EXPECT_EQ(w, std::u16string(1, char16_t(233)));
    std::string n;
    WideToNormal(n, u"\u20AC");
    EXPECT_EQ(n, "\xAC");
}

TEST(StrFunc, InStrTable) {
    struct {
        const char *text, *pattern;
        int32_t pos;
    } cases[] = {
        {"abcdef", "c?e", 3}, {"abc", "abcd", 0}, {"abc", "", 0},
        {"abcabc", "ca", 3},  {"ABC", "abc", 0},  // not case-insensitive: only the long-standing bit rule
        {"abc", "ABC", 0},    {"xyz", "???", 1},  {"", "a", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(InStr(c.text, c.pattern), c.pos) << c.text << " / " << c.pattern;
}
