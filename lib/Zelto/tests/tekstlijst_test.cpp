// Text lists: golden 89-byte records, rewriting in place, the free list, the
// attribute codes of rich edits and their HTML form.
#include "Zelto/storage/TekstLijst.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Zelto/EZelto.h"
#include "admin_fixture.h"
#include "forms/ComCtrls.h"
#include "rtl/Classes.h"

namespace {

using zadmintest::ReadFile;
using zadmintest::WriteFile;
using ztlib::DOS_tkst_dsk_strukt;
using Lines = std::vector<AnsiString>;

// One record as stored: text (zero-filled), owner, place, next.
std::string Rec(const std::string& text, int32_t owner, uint8_t place, int32_t next) {
    std::string r = text;
    r.resize(80, '\0');
    for (int i = 0; i < 4; ++i) r += static_cast<char>((static_cast<uint32_t>(owner) >> (8 * i)) & 0xFF);
    r += static_cast<char>(place);
    for (int i = 0; i < 4; ++i) r += static_cast<char>((static_cast<uint32_t>(next) >> (8 * i)) & 0xFF);
    return r;
}
std::string Header(int32_t freeHead) {
    return Rec("", 0, 0, freeHead);
}

class TekstLijstTest : public zadmintest::AdminTest {
protected:
    std::string File() { return ReadFile(Data("memo.tkt")); }
    Lines Read(long start, int32_t* owner = nullptr) {
        Lines v{"stale"};
        const int32_t o = ztlib::LeesTekstLijst("memo.tkt", start, v);
        if (owner) *owner = o;
        return v;
    }
};

TEST_F(TekstLijstTest, LinesAreStoredWithCrAndTrimmed) {
    const long s = ztlib::SchrijfTekstLijst("memo.tkt", 0, Lines{"a", "", "b", ""}, 77);
    EXPECT_EQ(s, 2);
    EXPECT_EQ(File(), Header(0) + Rec("a\r\rb", 77, 1, 0));
    int32_t owner = 0;
    EXPECT_EQ(Read(s, &owner), (Lines{"a", "", "b"}));
    EXPECT_EQ(owner, 77);

    // From a string list: the blanks at the end of the last line go; the
    // rewrite keeps the record.
    TStringList list;
    list.Add("eerste\tregel");
    list.Add("laatste   \t ");
    EXPECT_EQ(ztlib::SchrijfTekstLijst("memo.tkt", s, &list, 5), s);
    EXPECT_EQ(File(), Header(0) + Rec("eerste\tregel\rlaatste", 5, 1, 0));
    TStringList back;
    back.Add("al");
    EXPECT_EQ(ztlib::LeesTekstLijst("memo.tkt", s, &back), 5);
    ASSERT_EQ(back.GetCount(), 3);  // appended
    EXPECT_EQ(back.Get(1), "eerste\tregel");
    EXPECT_EQ(back.Get(2), "laatste");
}

TEST_F(TekstLijstTest, PiecesOf80Bytes) {
    const std::string t80(80, 'x'), t81 = std::string(80, 'y') + "z";
    const long a = ztlib::SchrijfTekstLijst("memo.tkt", 0, Lines{t80}, 1);
    const long b = ztlib::SchrijfTekstLijst("memo.tkt", 0, Lines{t81}, 2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(File(), Header(0) + Rec(t80, 1, 1, 0) + Rec(std::string(80, 'y'), 2, 1, 4) + Rec("z", 2, 2, 0));
    EXPECT_EQ(Read(a), Lines{t80});
    EXPECT_EQ(Read(b), Lines{t81});

    // The place byte stops at 255.
    const std::string lang(256 * 80 + 1, 'q');
    const long c = ztlib::SchrijfTekstLijst("memo.tkt", 0, Lines{lang}, 3);
    const std::string f = File();
    ASSERT_EQ(f.size(), (4 + 257) * 89u);
    EXPECT_EQ(static_cast<uint8_t>(f[(c - 1 + 253) * 89 + 84]), 254);
    EXPECT_EQ(static_cast<uint8_t>(f[(c - 1 + 254) * 89 + 84]), 255);
    EXPECT_EQ(static_cast<uint8_t>(f[(c - 1 + 256) * 89 + 84]), 255);
    EXPECT_EQ(Read(c), Lines{lang});
}

TEST_F(TekstLijstTest, RewriteReusesAndFreesNewestFirst) {
    const std::string drie(200, 'd');
    const long s = ztlib::SchrijfTekstLijst("memo.tkt", 0, Lines{drie}, 9);  // records 2, 3, 4
    EXPECT_EQ(ztlib::SchrijfTekstLijst("memo.tkt", s, Lines{"kort"}, 9), s);
    EXPECT_EQ(File(), Header(4) + Rec("kort", 9, 1, 0) + Rec("", 0, 0, 0) + Rec("", 0, 0, 3));
    EXPECT_EQ(ztlib::SchrijfTekstLijst("memo.tkt", 0, Lines{"nieuw"}, 1), 4);
    EXPECT_EQ(ztlib::SchrijfTekstLijst("memo.tkt", 0, Lines{"nog"}, 1), 3);

    // An empty text with a start frees it; with start 0 it takes an empty record.
    EXPECT_EQ(ztlib::SchrijfTekstLijst("memo.tkt", s, Lines{" ", ""}, 1), 0);
    EXPECT_EQ(File().substr(0, 89), Header(2));
    EXPECT_EQ(ztlib::SchrijfTekstLijst("memo.tkt", 0, Lines{}, 1), 2);
    EXPECT_EQ(File().substr(89, 89), Rec("", 0, 0, 0));
    EXPECT_EQ(Read(2), Lines{});

    // Emptying walks the chain; a start below 2 empties nothing.
    const long t = ztlib::SchrijfTekstLijst("memo.tkt", 0, Lines{std::string(100, 'e')}, 1);
    const std::string before = File();
    ztlib::LeegTekstLijst("memo.tkt", 1);
    ztlib::LeegTekstLijst("memo.tkt", 0);
    EXPECT_EQ(File(), before);
    ztlib::LeegTekstLijst("memo.tkt", t);
    EXPECT_EQ(Read(t), Lines{});
    EXPECT_EQ(ztlib::SchrijfTekstLijst("memo.tkt", 0, Lines{"x"}, 1), t + 1);  // the last freed first
}

TEST_F(TekstLijstTest, NothingToReadAndOwners) {
    int32_t owner = -1;
    EXPECT_EQ(Read(2, &owner), Lines{});  // missing file
    EXPECT_EQ(owner, 0);
    EXPECT_FALSE(zadmintest::Exists(Data("memo.tkt")));
    // Records 2 -> 3 with owners 4 and 5.
    WriteFile(Data("memo.tkt"), Header(0) + Rec("een\r", 4, 1, 3) + Rec("twee", 5, 2, 0));
    EXPECT_EQ(Read(2, &owner), (Lines{"een", "twee"}));
    EXPECT_EQ(owner, 0);
    EXPECT_EQ(Read(3, &owner), Lines{"twee"});
    EXPECT_EQ(owner, 5);
    EXPECT_EQ(Read(1, &owner), Lines{});
    EXPECT_EQ(owner, 0);
    EXPECT_EQ(Read(4), Lines{});
}

TEST_F(TekstLijstTest, LoopingChainsRaiseAndWriteNothing) {
    // 2 -> 3 -> 2, and 4 -> 1 (the header).
    const std::string file = Header(0) + Rec("a", 1, 1, 3) + Rec("b", 1, 2, 2) + Rec("c", 1, 1, 1);
    WriteFile(Data("memo.tkt"), file);
    Lines v;
    EXPECT_THROW(ztlib::LeesTekstLijst("memo.tkt", 2, v), ztlib::EMRCorrupt);
    EXPECT_THROW(ztlib::SchrijfTekstLijst("memo.tkt", 2, Lines{"x"}, 1), ztlib::EMRCorrupt);
    EXPECT_THROW(ztlib::LeegTekstLijst("memo.tkt", 2), ztlib::EMRCorrupt);
    EXPECT_THROW(ztlib::LeegTekstLijst("memo.tkt", 4), ztlib::EMRCorrupt);
    EXPECT_EQ(File(), file);

    // A start that is no record of the file: nothing to empty, a new text.
    ztlib::LeegTekstLijst("memo.tkt", 99);
    ztlib::LeegTekstLijst("memo.tkt", 1);
    EXPECT_EQ(File(), file);
    EXPECT_EQ(ztlib::SchrijfTekstLijst("memo.tkt", 99, Lines{"n"}, 1), 5);
    EXPECT_EQ(ztlib::SchrijfTekstLijst("memo.tkt", 1, Lines{"m"}, 1), 6);
    EXPECT_EQ(File(), file + Rec("n", 1, 1, 0) + Rec("m", 1, 1, 0));
}

TEST_F(TekstLijstTest, PerYearFilesByKey) {
    ztlib::t_TekstCache cache("boek.tkt", ztlib::YEAR2, false, false);
    const long s = ztlib::SchrijfTekstLijstFile(cache, ztlib::JaarNr(2024, 0), Lines{"regel"}, 12);
    EXPECT_EQ(s, 2);
    cache.CloseAll();
    EXPECT_EQ(ReadFile(Data("boek24.tkt")), Header(0) + Rec("regel", 12, 1, 0));
    Lines v;
    EXPECT_EQ(ztlib::LeesTekstLijstFile(cache, ztlib::JaarNr(2024, s), v), 12);
    EXPECT_EQ(v, Lines{"regel"});
    EXPECT_EQ(ztlib::LeesTekstLijstFile(cache, ztlib::JaarNr(2023, s), v), 0);
    EXPECT_EQ(v, Lines{});
    ztlib::LeegTekstLijstFile(cache, ztlib::JaarNr(2024, s));
    cache.CloseAll();
    EXPECT_EQ(ReadFile(Data("boek24.tkt")), Header(2) + Rec("", 0, 0, 0));
}

TEST_F(TekstLijstTest, CodesAcrossRecordsAndHtml) {
    // ESC as the 80th byte of record 2, its code (bold) the first of record 3.
    std::string t = std::string(79, 'p') + "\x1b";
    WriteFile(Data("memo.tkt"), Header(0) + Rec(t, 1, 1, 3) +
                                    Rec("\x0a"
                                        "vet\x1b\x07"
                                        "gewoon\r\x1b\x12"
                                        "bo",
                                        1, 2, 0));
    Lines v;
    ztlib::LeesTekstLijst("memo.tkt", 2, v);
    EXPECT_EQ(v, (Lines{std::string(79, 'p') + "vetgewoon", "bo"}));

    Lines html{"bestaand"};
    ztlib::LeesTekstLijstHtml("memo.tkt", 2, html);
    EXPECT_EQ(html, (Lines{"bestaand",
                           std::string(79, 'p') + "</span><span style='font-weight: bold;'>vet</span>gewoon",
                           "</span><span style='font-weight: bold;text-decoration: underline;'>bo"}));

    WriteFile(Data("memo.tkt"), Header(0) + Rec("\x1b\x0a<b>&\x1b\x10x\x1b\x06y", 1, 1, 0));
    html.clear();
    ztlib::LeesTekstLijstHtml("memo.tkt", 2, html);
    EXPECT_EQ(
        html,
        Lines{"</span><span style='font-weight: bold;'><b>&</span><span style='font-weight: bold;"
              "font-style: italic;color: blue;'>x</span><span style='font-style: italic;color: blue;'>y"});
}

class RichEditTest : public TekstLijstTest {
protected:
    // Formats characters [from, to) of the edit.
    void Format(TRichEdit& re, int from, int to, TFontStyles style, TColor color) {
        re.SetSelStart(from);
        re.SetSelLength(to - from);
        re.SelAttributes()->SetStyle(style);
        re.SelAttributes()->SetColor(color);
    }
    std::string Stored(long s) { return File().substr(static_cast<size_t>(s - 1) * 89, 80).c_str(); }
};

TEST_F(RichEditTest, AttributesBecomeCodesAndBack) {
    TRichEdit re(nullptr);
    re.SetText("vetonder\r\nitaon rood blauw");
    Format(re, 0, 3, {fsBold}, clBlack);
    Format(re, 3, 8, {fsBold, fsUnderline}, clBlack);
    Format(re, 10, 15, {fsItalic, fsUnderline}, clBlue);
    Format(re, 15, 21, {}, clRed);
    Format(re, 21, 26, {fsItalic}, clBlue);
    int changes = 0;
    re.OnSelectionChange = [&](TObject*) { ++changes; };
    re.SetSelStart(0);
    changes = 0;

    const long s = ztlib::SchrijfTekstLijst("memo.tkt", 0, &re, 3);
    EXPECT_EQ(changes, 0);                                 // switched off during the walk
    EXPECT_TRUE(static_cast<bool>(re.OnSelectionChange));  // and back
    // The line break has the default attributes of the rich edit.
    EXPECT_EQ(Stored(s),
              "\x1b\x0avet\x1b\x12onder\x1b\x07\r\x1b\x08itaon\x1b\x07 rood \x1b\x06"
              "blauw");

    TRichEdit uit(nullptr);
    EXPECT_EQ(ztlib::LeesTekstLijst("memo.tkt", s, &uit), 3);
    EXPECT_EQ(uit.Text(), "vetonder\r\nitaon rood blauw\r\n");
    EXPECT_EQ(uit.SelStart(), 0);
    auto style = [&](int i) { return uit.CharFormat(i).Style; };
    EXPECT_EQ(style(0), TFontStyles({fsBold}));
    EXPECT_EQ(style(4), TFontStyles({fsBold, fsUnderline}));
    EXPECT_EQ(style(8), TFontStyles());                // the line break
    EXPECT_EQ(style(11), TFontStyles({fsUnderline}));  // italic is not kept with underline
    EXPECT_EQ(uit.CharFormat(11).Color, clBlack);
    EXPECT_EQ(uit.CharFormat(17).Color, clBlack);  // red is not stored
    EXPECT_EQ(style(22), TFontStyles({fsItalic}));
    EXPECT_EQ(uit.CharFormat(22).Color, clBlue);
    EXPECT_EQ(uit.DefAttributes()->Color(), clBlack);

    // Default attributes that are not plain start the text.
    TRichEdit def(nullptr);
    def.DefAttributes()->SetStyle({fsBold});
    def.SetText("abc");
    const long d = ztlib::SchrijfTekstLijst("memo.tkt", 0, &def, 0);
    EXPECT_EQ(Stored(d),
              "\x1b\x0a"
              "abc");
}

}  // namespace
