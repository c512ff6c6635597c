#include "Zelto/text/TextUtil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "Zelto/EZelto.h"
#include "rtl/Exception.h"

namespace {

using Fields = std::vector<std::string>;

Fields Extract(const char* text, char sep) {
    std::vector<AnsiString> out{AnsiString("stale")};
    int n = ztlib::ExtractString(text, out, sep);
    EXPECT_EQ(n, static_cast<int>(out.size()));
    return Fields(out.begin(), out.end());
}

TEST(TextUtil, ExtractStringSplitsAtEverySeparatorAndTrims) {
    struct Case {
        const char* text;
        char sep;
        Fields expected;
        const char* why;
    } cases[] = {
        {"a; b", ';', {"a", "b"}, "fields are trimmed"},
        {"a;;b", ';', {"a", "", "b"}, "two separators in a row hold an empty field"},
        {"x,,,y", ',', {"x", "", "", "y"}, "every separator counts, also right after another"},
        {"a;", ';', {"a", ""}, "a closing separator ends on an empty field"},
        {"a;;", ';', {"a", "", ""}, "two closing separators end on two empty fields"},
        {";b", ';', {"", "b"}, "an opening separator starts with an empty field"},
        {"a; ;b", ';', {"a", "", "b"}, "a blank field trims to empty"},
        {"", ';', {}, "the empty text has no field"},
        {" \t one \r\n", ';', {"one"}, "control characters are trimmed as blanks"},
        {";", ';', {"", ""}, "a lone separator gives two empty fields"},
    };
    for (const auto& c : cases) EXPECT_EQ(Extract(c.text, c.sep), c.expected) << c.text << ": " << c.why;

    std::vector<AnsiString> fields{"stale"};
    EXPECT_EQ(ztlib::ExtractString(AnsiString("regel 1\n regel 2\n"), '\n', fields), 3);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(std::string(fields[1]), "regel 2");
    EXPECT_EQ(std::string(fields[2]), "");
}

TEST(TextUtil, ExtractStringWideMatchesNarrow) {
    std::vector<WideString> out;
    EXPECT_EQ(ztlib::ExtractString(WideString(u"\u20ac 1;;b; c;"), out, u';'), 5);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].str(), u"\u20ac 1");
    EXPECT_EQ(out[1].str(), u"");
    EXPECT_EQ(out[2].str(), u"b");
    EXPECT_EQ(out[3].str(), u"c");
    EXPECT_EQ(out[4].str(), u"");
}

TEST(TextUtil, BuildStringJoinsWithoutQuotingOrTrailingSeparator) {
    EXPECT_EQ(std::string(ztlib::BuildString({"a", "b c", "\"d\""}, ", ")), "a, b c, \"d\"");
    EXPECT_EQ(std::string(ztlib::BuildString({}, ";")), "");
    EXPECT_EQ(std::string(ztlib::BuildString({"", ""}, ";")), ";");
}

TEST(TextUtil, QuoteAndUnquote) {
    EXPECT_EQ(std::string(ztlib::QuoteString("a\"b")), "\"a\"b\"");
    EXPECT_EQ(std::string(ztlib::UnquoteString("\"abc\"")), "abc");
    EXPECT_EQ(std::string(ztlib::UnquoteString("\"\"")), "");
    EXPECT_EQ(std::string(ztlib::UnquoteString("\"")), "\"");
    EXPECT_EQ(std::string(ztlib::UnquoteString("\"abc")), "\"abc");
    EXPECT_EQ(std::string(ztlib::UnquoteString("abc\"")), "abc\"");
}

TEST(TextUtil, EscapeUnescape) {
    EXPECT_EQ(std::string(ztlib::EscapeSpecialChars("a\tb\nc\rd\"e\\f")), "a\\tb\\nc\\rd\\\"e\\\\f");
    EXPECT_EQ(std::string(ztlib::UnescapeSpecialChars("x\\n\\q\\\\\\\"y\\")), "x\nq\\\"y");
    const std::string samples[] = {
        "", "plain", "\\", "\\n", "\"\"", std::string("a\0b\t\r\n\\\"\xE9", 10), "ends in backslash\\"};
    for (const auto& s : samples) {
        EXPECT_EQ(ztlib::UnescapeSpecialChars(ztlib::EscapeSpecialChars(s)).str(), s);
        EXPECT_EQ(ztlib::EscapeSpecialChars(s).str().find_first_of("\t\r\n"), std::string::npos);
    }
}

TEST(TextUtil, BreekAfBreaksAfterBlankOrHard) {
    struct Case {
        const char* text;
        int width;
        Fields lines;
    } cases[] = {
        {"aaa bbb", 5, {"aaa ", "bbb"}},
        {"abcdefgh", 3, {"abc", "def", "gh"}},
        {"abc", 3, {"abc"}},
        {"", 4, {""}},
        {"ab cd ef gh", 6, {"ab cd ", "ef gh"}},
        {"abcdef", 3, {"abc", "def"}},
        {"abcd", 3, {"abc", "d"}},
    };
    for (const auto& c : cases) {
        std::vector<AnsiString> lines{AnsiString("stale")};
        ztlib::BreekAf(c.text, c.width, lines);
        EXPECT_EQ(Fields(lines.begin(), lines.end()), c.lines) << c.text << " / " << c.width;
    }
    std::vector<AnsiString> lines;
    EXPECT_THROW(ztlib::BreekAf("abc", 0, lines), ztlib::EMLogic);
}

TEST(TextUtil, FixedLengths) {
    AnsiString t = "abc";
    ztlib::WijzigLengte(t, 5, '.');
    EXPECT_EQ(std::string(t), "abc..");
    t = "abc";
    ztlib::WijzigLengte(t, 2, '.');
    EXPECT_EQ(std::string(t), "ab");
    ztlib::WijzigLengte(t, 0, '.');
    EXPECT_EQ(std::string(t), "");
    t = "abc";
    ztlib::WijzigLengte(t, -3, '.');
    EXPECT_EQ(std::string(t), "");
    t = "abcdef";
    ztlib::TruncLengte(t, 4);
    EXPECT_EQ(std::string(t), "abcd");
    ztlib::TruncLengte(t, 10);
    EXPECT_EQ(std::string(t), "abcd");
    ztlib::TruncLengte(t, -1);
    EXPECT_EQ(std::string(t), "");
}

TEST(TextUtil, Utf8Conversions) {
    std::wstring wide = L"a\u00e9\u20ac";
    wide += static_cast<wchar_t>(0x1F600);
    wide += L'\0';
    wide += L"z";
    std::string utf8 = ztlib::WStringToUTF8(wide);
    EXPECT_EQ(utf8, std::string("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\0z", 12));
    EXPECT_EQ(ztlib::UTF8ToWString(utf8), wide);
    EXPECT_EQ(ztlib::WStringToUTF8(L""), "");
    EXPECT_EQ(ztlib::UTF8ToWString(""), L"");
    // A pair of UTF-16 halves combines; a lone half and bad bytes become U+FFFD.
    std::wstring pair = {static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00)};
    EXPECT_EQ(ztlib::WStringToUTF8(pair), "\xF0\x9F\x98\x80");
    EXPECT_EQ(ztlib::WStringToUTF8(std::wstring(1, static_cast<wchar_t>(0xDC00))), "\xEF\xBF\xBD");
    EXPECT_EQ(ztlib::UTF8ToWString("a\xFF"
                                   "b\xC3"),
              L"a\uFFFDb\uFFFD");
    EXPECT_EQ(ztlib::UTF8ToWString("\xC0\xAF"), L"\uFFFD\uFFFD");
    EXPECT_EQ(ztlib::UTF8ToWString("\xE2\x82x"), L"\uFFFDx");
}

TEST(TextUtil, InstrMatchesWildcardAndUpperCaseOfPatternLetters) {
    struct Case {
        const char* string;
        const char* pattern;
        int pos;
    } cases[] = {
        {"ABC", "b?", 2},     {"abc", "B", 0},  {"abc", "b", 2},    {"ABC", "", 0},    {"AB", "ABC", 0},
        {"xyzAbC", "abc", 4}, {"a.b", "?.", 1}, {"12-34", "-3", 3}, {"aaAB", "ab", 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(instr(c.string, c.pattern), c.pos) << c.string << " / " << c.pattern;
    EXPECT_EQ(innstr("abcabc", "bc", 0), 2);
    EXPECT_EQ(innstr("abcabc", "bc", 2), 5);
    EXPECT_EQ(innstr("abcabc", "BC", 0), 0);
    EXPECT_EQ(innstr("abc", "c", 3), 0);
}

TEST(TextUtil, TrailingStripsAndNameReversal) {
    char a[] = "Totaal: . ";
    EXPECT_EQ(stripstr(a), 6);
    EXPECT_STREQ(a, "Totaal");
    char b[] = "abc . ";
    EXPECT_EQ(shrt_str(b), 5);
    EXPECT_STREQ(b, "abc .");
    char c[] = "   ";
    EXPECT_EQ(shrt_str(c), 0);

    AnsiString name = "  Jansen, Piet ";
    EXPECT_EQ(omk_str(name), 11);
    EXPECT_EQ(std::string(name), "Piet Jansen");
    name = "Jansen,Piet";  // no blank after the comma: nothing of the first name goes
    EXPECT_EQ(omk_str(name), 11);
    EXPECT_EQ(std::string(name), "Piet Jansen");
    name = "Jansen,";
    EXPECT_EQ(omk_str(name), 6);
    EXPECT_EQ(std::string(name), "Jansen");
    name = "Piet";
    EXPECT_EQ(omk_str(name), 4);
    EXPECT_EQ(std::string(name), "Piet");

    // The character-string form rewrites the buffer in place alike.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"  Jansen, Piet ", "Piet Jansen"},
                 {"Jansen,Piet", "Piet Jansen"},
                 {"Jansen,", "Jansen"},
                 {"Piet", "Piet"},
                 {"A,", "A"},
                 {"", ""}};
    for (const auto& c : cases) {
        char buffer[32];
        std::strcpy(buffer, c.in);
        EXPECT_EQ(omk_str(buffer), static_cast<int>(std::strlen(c.out))) << c.in;
        EXPECT_STREQ(buffer, c.out) << c.in;
    }
}

struct TmpFile {
    explicit TmpFile(const std::string& contents) : f(std::tmpfile()) {
        std::fwrite(contents.data(), 1, contents.size(), f);
        std::rewind(f);
    }
    ~TmpFile() {
        if (f) std::fclose(f);
    }
    FILE* f;
};

TEST(TextUtil, ScanfSReadsLinesAndRefusesOverflow) {
    TmpFile t("0123456789\n\nlast");
    char buf[64];
    EXPECT_EQ(scanf_s(t.f, buf, 11), 10);
    EXPECT_STREQ(buf, "0123456789");
    EXPECT_EQ(scanf_s(t.f, buf, 11), 0);
    EXPECT_EQ(scanf_s(t.f, buf), 4);
    EXPECT_STREQ(buf, "last");
    EXPECT_EQ(scanf_s(t.f, buf), -1);

    TmpFile t2("0123456789\n");
    char small[10];
    std::memset(small, 'x', sizeof small);
    try {
        scanf_s(t2.f, small, 10);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.Message), "[int scanf_s(FILE *, char *, int)] buffer te klein");
    }
}

TEST(TextUtil, FscanfSClosesAtTheEnd) {
    EXPECT_EQ(fscanf_s(nullptr, nullptr), -1);
    FILE* f = std::tmpfile();
    std::fputs("een\ntwee", f);
    std::rewind(f);
    char buf[16];
    EXPECT_EQ(fscanf_s(f, buf), 3);
    EXPECT_EQ(fscanf_s(f, buf), 4);
    EXPECT_STREQ(buf, "twee");
    EXPECT_EQ(fscanf_s(f, buf), -1);  // closes the file; it is not used again
}

}  // namespace
