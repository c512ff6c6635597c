#include "ZeltoPostgres/PgText.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ZeltoPostgres;

TEST(PgText, AnsiAndWideTextBecomeSharedUtf8Arrays) {
    struct Case {
        const char* ansi;
        const char* utf8;
    } cases[] = {
        {"", ""},
        {"SELECT 1", "SELECT 1"},
        {"caf\xE9", "caf\xC3\xA9"},
        {"\x80 5,00", "\xE2\x82\xAC 5,00"},
        {"\x81\x8D\x8F\x90\x9D",
         "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // the bytes 1252 leaves undefined
        {"\xFF\x9F", "\xC3\xBF\xC5\xB8"},
    };
    for (const auto& c : cases) {
        boost::shared_array<char> a = AnsiToUtf8Array(c.ansi);
        EXPECT_STREQ(a.get(), c.utf8) << c.ansi;
        boost::shared_array<char> copy = a;
        a.reset();
        EXPECT_STREQ(copy.get(), c.utf8);
        EXPECT_EQ(Utf8BytesToAnsi(c.utf8, std::strlen(c.utf8)), c.ansi);
    }
    EXPECT_STREQ(WideToUtf8Array(WideString(u"\u20AC \U0001F600")).get(), "\xE2\x82\xAC \xF0\x9F\x98\x80");
    EXPECT_STREQ(WideToUtf8Array(WideString()).get(), "");
    EXPECT_EQ(Utf8BytesToWide("\xE2\x82\xAC", 3).str(), u"\u20AC");
    // Characters 1252 lacks, and malformed bytes, do not stop the conversion.
    EXPECT_EQ(Utf8BytesToAnsi("a\xE2\x88\x9A"
                              "b",
                              5),
              "a?b");
    EXPECT_EQ(Utf8BytesToAnsi("a\xFF"
                              "b",
                              3)
                  .Length(),
              3);
}
