#include "rtl/CodePage.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::string AllBytes() {
    std::string s;
    for (int i = 0; i < 256; ++i) s.push_back(static_cast<char>(i));
    return s;
}

// Restores the OEM code page a test changes.
class OemGuard {
public:
    OemGuard() : saved_(rtl::OemCodePage()) {}
    ~OemGuard() { rtl::SetOemCodePage(saved_); }

private:
    int saved_;
};

}  // namespace

TEST(CodePage, Windows1252RoundTripsEveryByte) {
    const std::string all = AllBytes();
    std::u16string wide = rtl::AnsiToWide(all);
    ASSERT_EQ(wide.size(), 256u);
    EXPECT_EQ(wide[0x80], u'\u20AC');
    EXPECT_EQ(wide[0x8A], u'\u0160');
    EXPECT_EQ(wide[0x9F], u'\u0178');
    for (int undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(wide[static_cast<size_t>(undefined)], undefined);
    EXPECT_EQ(wide[0xE9], u'\u00E9');
    EXPECT_EQ(rtl::WideToAnsi(wide), all);

    std::string utf8 = rtl::AnsiToUtf8(all);
    EXPECT_EQ(rtl::Utf8ToAnsi(utf8), all);
    EXPECT_EQ(rtl::Utf8ToWide(utf8), wide);
    EXPECT_EQ(rtl::WideToUtf8(wide), utf8);
    EXPECT_EQ(rtl::AnsiToUtf8("\x80"), "\xE2\x82\xAC");
    EXPECT_EQ(rtl::Utf8ToAnsi("\xE2\x82\xAC 5"), "\x80 5");
    EXPECT_EQ(AnsiToUtf8(AnsiString("caf\xe9")), "caf\xc3\xa9");
    EXPECT_EQ(UTF8Decode(UTF8Encode(WideString(u"\u20AC\U0001F600"))).str(), u"\u20AC\U0001F600");
}

TEST(CodePage, CharactersOutside1252BecomeQuestionMarks) {
    EXPECT_EQ(rtl::WideToAnsi(u"a\u4e2d\u0080\U0001F600b"),
              "a??"
              "??b");  // the emoji is two units
    EXPECT_EQ(rtl::Utf8ToAnsi("\xC5\x81\xC3\xB3"
                              "dz"),
              "?\xf3"
              "dz");
}

TEST(CodePage, IllFormedUtf8BecomesReplacementCharacters) {
    struct Case {
        const char* bytes;
        std::u16string wide;
    } cases[] = {
        {"a\x80z", u"a\uFFFDz"},        // stray continuation byte
        {"\xC0\xAF", u"\uFFFD\uFFFD"},  // overlong lead bytes are never valid
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\xE2\x82", u"\uFFFD"},                            // cut off at the end: one replacement
        {"\xE2\x82z", u"\uFFFDz"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xFF", u"\uFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(rtl::Utf8ToWide(c.bytes), c.wide) << c.bytes;
    EXPECT_EQ(rtl::WideToUtf8(u"x\xD800y"), "x\xEF\xBF\xBDy");  // unpaired surrogate
    EXPECT_EQ(rtl::WideToUtf8(std::u16string(1, u'\xDC00')), "\xEF\xBF\xBD");
}

TEST(CodePage, Oem850AndWindows1252) {
    EXPECT_EQ(rtl::OemCodePage(), 850);
    // Every character both pages have survives the way there and back.
    const std::string all = AllBytes();
    std::string oem = rtl::AnsiToOem(all);
    std::string back = rtl::OemToAnsi(oem);
    int kept = 0;
    for (int i = 0; i < 256; ++i) {
        bool inBoth = i < 0x80 || i >= 0xA0 || i == 0x83;  // Latin-1 and the florin
        if (inBoth) {
            EXPECT_EQ(static_cast<unsigned char>(back[static_cast<size_t>(i)]), i) << i;
            ++kept;
        }
    }
    EXPECT_EQ(kept, 225);
    EXPECT_EQ(rtl::AnsiToOem("\xe9\xeb\xc7\xfc\xdf\xa3"), "\x82\x89\x80\x81\xe1\x9c");
    EXPECT_EQ(rtl::OemToAnsi("\x82\x89\x80\x81\xe1\x9c"), "\xe9\xeb\xc7\xfc\xdf\xa3");
    // Characters 850 lacks get a look-alike.
    EXPECT_EQ(rtl::AnsiToOem("\x80\x8a\x93x\x94\x96\x81"), "ES\"x\"-?");
    EXPECT_EQ(rtl::OemToAnsi("\xc9\xcd\xbb\xb3\xd5"), "+-+|i");
    EXPECT_EQ(rtl::OemToWide("\xb3\xd5"), u"\u2502\u0131");
    EXPECT_EQ(rtl::WideToOem(u"\u2502\u20AC"),
              "\xb3"
              "E");
}

TEST(CodePage, OemCodePageIsOneSetting) {
    OemGuard guard;
    EXPECT_FALSE(rtl::SetOemCodePage(1252));
    EXPECT_EQ(rtl::OemCodePage(), 850);
    ASSERT_TRUE(rtl::SetOemCodePage(858));
    EXPECT_EQ(rtl::AnsiToOem("\x80"), "\xd5");
    EXPECT_EQ(rtl::OemToAnsi("\xd5"), "\x80");
    ASSERT_TRUE(rtl::SetOemCodePage(437));
    EXPECT_EQ(rtl::AnsiToOem("\xe9\xc0"),
              "\x82"
              "A");  // 437 has no A-grave
    EXPECT_EQ(rtl::OemToAnsi("\x9b"), "\xa2");
}

TEST(CodePage, CharToOemAndBack) {
    char text[] = "Caf\xe9 \x80";
    char oem[sizeof text];
    ASSERT_TRUE(CharToOem(text, oem));
    EXPECT_STREQ(oem, "Caf\x82 E");
    ASSERT_TRUE(OemToChar(oem, oem));  // in place
    EXPECT_STREQ(oem, "Caf\xe9 E");
    char buffer[4] = {'\xe9', '\0', '\xe8', 'x'};
    ASSERT_TRUE(CharToOemBuff(buffer, buffer, 3));
    EXPECT_EQ(std::string(buffer, 4), std::string("\x82\0\x8ax", 4));
    EXPECT_FALSE(CharToOem(nullptr, oem));
}
