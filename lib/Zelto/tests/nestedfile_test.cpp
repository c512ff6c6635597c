#include "Zelto/formats/NestedFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "rtl/Exception.h"

namespace {

using ztlib::NestedFile;

std::unique_ptr<NestedFile> Read(const std::string& text) {
    auto nf = std::make_unique<NestedFile>();
    std::istringstream in(text);
    nf->Inlezen(in);
    return nf;
}

std::string ReadError(const std::string& text) {
    NestedFile nf;
    std::istringstream in(text);
    try {
        nf.Inlezen(in);
    } catch (const Exception& e) {
        return e.Message.str();
    }
    return "no error";
}

std::string Write(const NestedFile& nf) {
    std::ostringstream out;
    nf.Opslaan(out);
    return out.str();
}

TEST(NestedFile, EmptyDataHasNoTop) {
    for (const char* text : {"", "  \r\n\t", "// only a comment\n", "/* block\n comment */", "; = 5 \"x\""})
        EXPECT_EQ(Read(text)->GetTop(), nullptr) << text;
    NestedFile nf;
    EXPECT_EQ(Write(nf), "");
}

TEST(NestedFile, ValueKinds) {
    auto nf = Read(
        "T {\n i = 5; d = 5.0; p = 5.; n = -0.5; plus = +7; minus = -; dots = 1.2.3;\n"
        " id = ja; txt = \"ja\"; big = 99999999999; neg = -2147483648; s1 = ( a ); s2 = (a,b_2);\n}");
    NestedFile::Group* t = nf->GetTop();
    ASSERT_NE(t, nullptr);
    int i = -1;
    double d = -1;
    AnsiString s;
    std::vector<AnsiString> set;
    EXPECT_TRUE(t->GetIntegerValue("i", i));
    EXPECT_EQ(i, 5);
    EXPECT_FALSE(t->GetDoubleValue("i", d));
    EXPECT_EQ(d, -1);
    EXPECT_TRUE(t->GetDoubleValue("d", d));
    EXPECT_EQ(d, 5.0);
    i = 42;
    EXPECT_FALSE(t->GetIntegerValue("d", i));
    EXPECT_EQ(i, 42);  // the caller's default survives
    EXPECT_TRUE(t->GetDoubleValue("p", d));
    EXPECT_EQ(d, 5.0);
    EXPECT_TRUE(t->GetDoubleValue("n", d));
    EXPECT_EQ(d, -0.5);
    EXPECT_TRUE(t->GetIntegerValue("plus", i));
    EXPECT_EQ(i, 7);
    EXPECT_TRUE(t->GetIntegerValue("minus", i));
    EXPECT_EQ(i, 0);
    EXPECT_TRUE(t->GetDoubleValue("dots", d));
    EXPECT_DOUBLE_EQ(d, 1.23);
    EXPECT_TRUE(t->GetIdValue("id", s));
    EXPECT_EQ(s.str(), "ja");
    EXPECT_FALSE(t->GetTextValue("id", s));
    EXPECT_TRUE(t->GetTextValue("txt", s));
    EXPECT_FALSE(t->GetIdValue("txt", s));
    EXPECT_TRUE(t->GetIntegerValue("big", i));
    EXPECT_EQ(i, INT_MIN);
    EXPECT_TRUE(t->GetIntegerValue("neg", i));
    EXPECT_EQ(i, INT_MIN);
    EXPECT_TRUE(t->GetSetValue("s1", set));
    EXPECT_EQ(set, std::vector<AnsiString>{"a"});
    EXPECT_TRUE(t->GetSetValue("s2", set));
    EXPECT_EQ(set, (std::vector<AnsiString>{"a", "b_2"}));
    EXPECT_EQ(t->GetAantalValues(), 13);
    EXPECT_EQ(t->GetValueByIdx(12)->AsString().str(), "(a, b_2)");
    EXPECT_EQ(t->GetValueByIdx(13), nullptr);
}

TEST(NestedFile, TextsJoinAndUnescape) {
    auto nf = Read(
        "T {\n a = \"one \"  \"two\"\n\r\n \"three\"; b = \"a\\\"b\\\\c\\nd\\te\"; c = \"x\n\xE9\xFF\";\n }");
    AnsiString s;
    ASSERT_TRUE(nf->GetTop()->GetTextValue("a", s));
    EXPECT_EQ(s.str(), "one twothree");
    ASSERT_TRUE(nf->GetTop()->GetTextValue("b", s));
    EXPECT_EQ(s.str(), "a\"b\\c\r\ndte");
    ASSERT_TRUE(nf->GetTop()->GetTextValue("c", s));
    EXPECT_EQ(s.str(), "x\n\xE9\xFF");
    // The line breaks inside and between the texts still count: x is on line 5.
    EXPECT_EQ(ReadError("T {\n a = \"one\"\n\n \"two\"; b = \"p\nq\";\n x = ; }"),
              "Overwacht token op regel: 5");
}

TEST(NestedFile, ReadErrorsNameTheirLine) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"T { a = 1; }\nnaam", "Fout op regel: 2"},
        {"T { a = 1; }\n12", "Fout op regel: 2"},
        {"T { a = \"open; }", "Fout op regel: 1"},
        {"T { }\n// no line end", "Fout op regel: 2"},
        {"T { }\n/* open", "Fout op regel: 2"},
        {"T { a = 1 / 2; }", "Fout op regel: 1"},
        {"T { a = 1; #", "Fout op regel: 1"},
        {"T {\n a = 1;\n", "Fout in layout bestand, haken niet in balans."},
        {"}", "Te veel rechter haken regel: 1"},
        {"T { }\n\n}", "Te veel rechter haken regel: 3"},
        {"T { } U { }", "Onverwachte data na eind van data structuur."},
        {"a = 1;", "Onverwachte data na eind van data structuur."},
        {"T { a ; }", "Overwacht token op regel: 1"},
        {"T {\n a = { }", "Overwacht token op regel: 2"},
        {"T { s = (); }", "Onverwacht token op regel: 1"},
        {"T { s = (a,); }", "Onverwacht token op regel: 1"},
        {"T { s = (\"x\"); }", "Onverwacht token op regel: 1"},
        {"T { s = (a b); }", "Onverwacht token op regel: 1"},
        {"T {\n\n a = 1 }", "Fout in layout bestand, puntkomma verwacht, regel: 3"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadError(c.text), c.message) << c.text;
}

TEST(NestedFile, StrayTokensAreSkippedAndTheEndNeedsNoLineEnd) {
    auto nf = Read("; = 5 T { ; = ( ) , 7 \"x\" a = 1; }; =");
    ASSERT_NE(nf->GetTop(), nullptr);
    EXPECT_EQ(nf->GetTop()->GetAantalValues(), 1);
    EXPECT_NE(Read("T { }")->GetTop(), nullptr);
}

TEST(NestedFile, ErrorKeepsThePartReadAndNewReadReplacesTheTree) {
    NestedFile nf;
    std::istringstream bad("T { a = 1; K { b = 2 }");
    EXPECT_THROW(nf.Inlezen(bad), Exception);
    ASSERT_NE(nf.GetTop(), nullptr);
    EXPECT_NE(nf.GetTop()->GetValue("a"), nullptr);
    EXPECT_NE(nf.GetTop()->GetGroup("K"), nullptr);
    std::istringstream good("U { }");
    nf.Inlezen(good);
    EXPECT_EQ(nf.GetTop()->GetName().str(), "U");
    std::istringstream empty("");
    nf.Inlezen(empty);
    EXPECT_EQ(nf.GetTop(), nullptr);
}

TEST(NestedFile, WritesValuesBeforeGroupsWithCrLf) {
    auto nf = Read("Top { K1 { x = 1; } a = 1; K2 { } b = \"t\"; }");
    EXPECT_EQ(Write(*nf),
              "Top {\r\n"
              "    a = 1;\r\n"
              "    b = \"t\";\r\n"
              "    K1 {\r\n"
              "        x = 1;\r\n"
              "    }\r\n"
              "    K2 {\r\n"
              "    }\r\n"
              "}\r\n");
}

TEST(NestedFile, ValueTexts) {
    std::ostringstream out;
    NestedFile::TextValue("t", "a\"b\\c\r\nd\ne\rf").Opslaan(out, 1);
    NestedFile::IntegerValue("i", -12).Opslaan(out, 0);
    NestedFile::DoubleValue("d", 2).Opslaan(out, 0);
    NestedFile::DoubleValue("e", -0.125).Opslaan(out, 0);
    NestedFile::DoubleValue("f", 1.0 / 3).Opslaan(out, 0);
    NestedFile::IdValue("id", "ENUM").Opslaan(out, 0);
    NestedFile::SetValue set("s");
    set.Add("a");
    set.Add("b");
    set.Opslaan(out, 0);
    NestedFile::SetValue("leeg").Opslaan(out, 0);
    EXPECT_EQ(out.str(),
              "    t = \"a\\\"b\\\\c\\nd\\ne\rf\";\r\n"
              "i = -12;\r\n"
              "d = 2.0;\r\n"
              "e = -0.125;\r\n"
              "f = 0.333333333333333;\r\n"
              "id = ENUM;\r\n"
              "s = ( a, b );\r\n");
    EXPECT_EQ(NestedFile::IntegerValue("i", -12).AsString().str(), "-12");
    EXPECT_EQ(NestedFile::DoubleValue("d", 2.5).AsString().str(), "2,5");  // regional separator
    EXPECT_EQ(NestedFile::TextValue("t", "x").AsString().str(), "x");
    EXPECT_EQ(set.AsString().str(), "(a, b)");
}

TEST(NestedFile, RoundTrip) {
    const double doubles[] = {0.0, 5.0, -0.5, 123456.789012345, 1e20, -1.5e-7, 2.5e15, 1234567890123456789.0};
    NestedFile nf;
    auto* top = new NestedFile::Group("Layout");
    top->AddValue(new NestedFile::TextValue("tekst", "regel 1\r\nregel \"2\"\\"));
    top->AddValue(new NestedFile::IntegerValue("min", INT_MIN));
    for (size_t i = 0; i < std::size(doubles); ++i)
        top->AddValue(new NestedFile::DoubleValue("d" + std::to_string(i), doubles[i]));
    auto* set = new NestedFile::SetValue("set");
    set->Add("x");
    set->Add("y");
    top->AddValue(set);
    auto* child = new NestedFile::Group("Kind");
    child->AddValue(new NestedFile::IdValue("actief", "nee"));
    top->AddGroup(child);
    nf.SetTop(top);

    const std::string written = Write(nf);
    auto back = Read(written);
    EXPECT_EQ(Write(*back), written);
    NestedFile::Group* t = back->GetTop();
    AnsiString s;
    ASSERT_TRUE(t->GetTextValue("tekst", s));
    EXPECT_EQ(s.str(), "regel 1\r\nregel \"2\"\\");
    int i;
    ASSERT_TRUE(t->GetIntegerValue("min", i));
    EXPECT_EQ(i, INT_MIN);
    for (size_t k = 0; k < std::size(doubles); ++k) {
        double d = -99;
        ASSERT_TRUE(t->GetDoubleValue("d" + std::to_string(k), d)) << k;
        EXPECT_NEAR(d, doubles[k], std::fabs(doubles[k]) * 1e-14) << k;
    }
    std::vector<AnsiString> elements;
    ASSERT_TRUE(t->GetSetValue("set", elements));
    EXPECT_EQ(elements, (std::vector<AnsiString>{"x", "y"}));
    ASSERT_TRUE(t->GetGroup("Kind")->GetIdValue("actief", s));
    EXPECT_EQ(s.str(), "nee");
    EXPECT_EQ(t->GetGroup("Kind")->Ascent(), t);
}

TEST(NestedFile, GroupOperations) {
    auto nf = Read("T { a = 1; a = \"tweede\"; K1 { } K2 { } K3 { } }");
    NestedFile::Group* t = nf->GetTop();
    NestedFile::Group* k1 = t->Descent();
    ASSERT_NE(k1, nullptr);
    EXPECT_EQ(k1->GetName().str(), "K1");
    EXPECT_EQ(t->NextGroup(k1)->GetName().str(), "K2");
    EXPECT_EQ(t->NextGroup(t->GetGroup("K3")), nullptr);
    EXPECT_EQ(t->NextGroup(t), nullptr);
    EXPECT_EQ(k1->Descent(), nullptr);
    EXPECT_EQ(t->GetGroupCount(), 3);

    int i = 0;
    AnsiString s;
    EXPECT_TRUE(t->GetIntegerValue("a", i));
    EXPECT_FALSE(t->GetTextValue("a", s));  // only the first of a name counts
    t->DelValue("a");
    EXPECT_TRUE(t->GetTextValue("a", s));
    EXPECT_EQ(s.str(), "tweede");
    t->DelValue("bestaat_niet");
    EXPECT_EQ(t->GetAantalValues(), 1);

    t->DelGroup(t->GetGroup("K2"));
    NestedFile::Group stranger("K1");
    t->DelGroup(&stranger);
    EXPECT_EQ(t->GetGroupCount(), 2);
    EXPECT_EQ(t->NextGroup(t->Descent())->GetName().str(), "K3");

    NestedFile::Group copy(*t);
    EXPECT_EQ(copy.Ascent(), t->Ascent());
    EXPECT_EQ(copy.Descent()->Ascent(), &copy);
    copy.Descent()->SetName("Anders");
    EXPECT_EQ(t->Descent()->GetName().str(), "K1");
    ASSERT_TRUE(copy.GetTextValue("a", s));
    EXPECT_EQ(copy.GetValue("a") == t->GetValue("a"), false);
}

TEST(NestedFile, NamesAreValidated) {
    EXPECT_NO_THROW(NestedFile::Group("_a1"));
    struct Case {
        const char* name;
        const char* message;
    } cases[] = {
        {"", "Geen naam"}, {"1a", "Ongeldige naam"}, {"a b", "Ongeldige naam"}, {"\xE9t", "Ongeldige naam"}};
    for (const auto& c : cases) {
        try {
            NestedFile::IntegerValue v(c.name, 1);
            ADD_FAILURE() << c.name;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message.str(), c.message);
        }
    }
    NestedFile::Group g("Goed");
    EXPECT_THROW(g.SetName("niet goed"), Exception);
    EXPECT_EQ(g.GetName().str(), "Goed");
}

TEST(NestedFile, ReadsFromABufferedFile) {
    FILE* f = std::tmpfile();
    std::fputs("T {\r\n  x = 3;\r\n}\r\n", f);
    std::rewind(f);
    NestedFile nf;
    nf.Inlezen(f);
    std::fclose(f);
    int x = 0;
    ASSERT_NE(nf.GetTop(), nullptr);
    EXPECT_TRUE(nf.GetTop()->GetIntegerValue("x", x));
    EXPECT_EQ(x, 3);
}

TEST(NestedFile, NextTokenKinds) {
    NestedFile nf;
    std::istringstream in("naam \"t\" 12 1.5 { } ; = ( ) , @");
    std::vector<int> kinds;
    for (int k = 0; k < 13; ++k) kinds.push_back(nf.NextToken(in));
    EXPECT_EQ(kinds, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 9, 8}));
}

}  // namespace

namespace {

std::string Nested(int levels) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += "a{";
    return s + std::string(static_cast<size_t>(levels), '}');
}

}  // namespace

// Depth is bounded where the text is read, and every walk over a tree
// (destroying, copying, writing) works without the call stack, so a hostile
// or damaged file neither overflows the stack nor saves as hundreds of MB.
TEST(NestedFile, DeepNestingIsRefusedAndNeverOverflowsTheStack) {
    struct Case {
        std::string text;
        std::string expected;
        const char* why;
    };
    std::string opened;
    for (int i = 0; i < 300000; ++i) opened += "a{";
    const Case cases[] = {
        {opened, "Fout op regel: 1", "crashed in the group destructor, also on the error path"},
        {Nested(50000), "Fout op regel: 1", "crashed in writing under the sanitizer"},
        {Nested(257), "Fout op regel: 1", "one level past the limit"},
        {Nested(256), "no error", "the deepest nesting read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ReadError(c.text), c.expected);
    }
    // The deepest readable tree writes and reads back the same.
    const std::string written = Write(*Read(Nested(256)));
    EXPECT_EQ(Write(*Read(written)), written);
    EXPECT_LT(written.size(), 300000u);

    // A tree built in code may be deeper: it copies and goes without trouble,
    // and writing it is refused before anything is written.
    auto* top = new NestedFile::Group("top");
    NestedFile::Group* g = top;
    for (int i = 0; i < 100000; ++i) {
        auto* child = new NestedFile::Group("g");
        g->AddGroup(child);
        g = child;
    }
    {
        NestedFile::Group copy(*top);
        EXPECT_EQ(copy.Descent()->Ascent(), &copy);
    }
    NestedFile nf;
    nf.SetTop(top);
    std::ostringstream out;
    try {
        nf.Opslaan(out);
        ADD_FAILURE() << "a tree deeper than the reader takes was written";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message.str(), "Groepen te diep genest");
    }
    EXPECT_EQ(out.str(), "");
}

// At most 15 significant digits and never an exponent: a save and a load no
// longer add digits, and these values keep their text over saves.
TEST(NestedFile, NumbersAreWrittenAsTheReaderReadsThem) {
    struct Case {
        double value;
        const char* text;
        const char* why;
    };
    // clang-format off
    const Case cases[] = {
        {1e15,                   "1000000000000000.0",      "the first value the general form writes with an exponent"},
        {1.2345678901234567e18,  "1234567890123460000.0",   "written with 19 digits, drifting on every save"},
        {9007199254740993.0,     "9007199254740990.0",      "beyond the exact integers of a double"},
        {1e22,                   "10000000000000000000000.0", "a power of ten stays one"},
        {-123456789.123456789,   "-123456789.123457",       "fifteen digits on both sides of the point"},
        {1e-5,                   "0.00001",                 "small values without an exponent"},
        {-1.5e-10,               "-0.00000000015",          "small negative values"},
        {0.1 + 0.2,              "0.3",                     "a sum of binary fractions"},
        {2.0,                    "2.0",                     "a whole number keeps its point"},
        {0.0,                    "0.0",                     "zero"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::ostringstream out;
        NestedFile::DoubleValue("d", c.value).Opslaan(out, 0);
        EXPECT_EQ(out.str(), std::string("d = ") + c.text + ";\r\n");
        const std::string once = Write(*Read(std::string("T { d = ") + c.text + "; }"));
        EXPECT_EQ(Write(*Read(once)), once);
        EXPECT_NE(once.find(std::string("d = ") + c.text + ";"), std::string::npos) << once;
    }
}

TEST(NestedFile, InfiniteAndNaNValuesAreRefused) {
    // 309 digits read as infinity, which saved as "inf.0" and broke the whole file.
    EXPECT_EQ(ReadError("T {\n d = 1" + std::string(309, '0') + ".0;\n}"), "Fout op regel: 2");
    EXPECT_EQ(ReadError("T {\n d = 0." + std::string(400, '0') + "1;\n}"), "no error");  // tiny, not infinite
    for (double v : {HUGE_VAL, -HUGE_VAL, std::nan("")}) {
        try {
            NestedFile::DoubleValue d("d", v);
            ADD_FAILURE() << "accepted " << v;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message.str(), "Ongeldig getal");
        }
    }
}
