#include <gtest/gtest.h>

#include <string>

#include "ZeltoComp/FramedLabel.h"
#include "ZeltoComp/UnicodeEdit.h"
#include "forms/Clipbrd.h"
#include "forms/Forms.h"
#include "forms/TestDriver.h"

TEST(FramedLabel, DarkerShadeClampsEachComponent) {
    const struct {
        TColor color;
        int delta;
        TColor expected;
        const char* reason;
    } cases[] = {
        {clWhite, -40, 0xD7D7D7, "white less 40 is 215, 215, 215"},
        {0x201810, -40, 0x000000, "components below 40 become 0"},
        {0x50A014, -40, 0x287800, "each component apart: red 0x14 clamps, the others drop"},
        {0xF0F0F0, 40, 0xFFFFFF, "lighter clamps at 255"},
        {clBtnFace, -40, 0xC8C8C8, "a system colour is resolved first (240, 240, 240)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TFramedLabel::GetKleurDonker(c.color, c.delta), c.expected) << c.reason;
}

TEST(FramedLabel, DefaultsAutoSizeAndPaint) {
    TForm form(nullptr);
    auto* l = new TFramedLabel(&form);
    l->SetParent(&form);
    EXPECT_EQ(l->Layout(), tlCenter);
    EXPECT_FALSE(l->AutoSize());
    EXPECT_FALSE(l->ShowAccelChar());
    l->SetCaption("&Aantal 12");
    EXPECT_EQ(l->Width(), 65);  // no automatic size
    l->SetAutoSize(true);
    const int textW = l->Font()->TextWidth("&Aantal 12"), textH = l->Font()->TextHeight("0");
    EXPECT_EQ(l->Width(), textW + 5);
    EXPECT_EQ(l->Height(), textH + 5);

    // A right-aligned label keeps its right edge when it fits a longer caption.
    l->SetAlignment(taRightJustify);
    l->SetLeft(100);
    const int right = l->Left() + l->Width();
    l->SetCaption("&Aantal 12345");
    EXPECT_EQ(l->Left() + l->Width(), right);

    l->SetAutoSize(false);
    l->SetBounds(0, 0, 80, 21);
    l->SetColor(clWhite);
    l->Repaint();
    const auto& ops = l->Canvas()->Ops();
    ASSERT_GE(ops.size(), 3u);
    EXPECT_EQ(ops[0].kind, "FillRect");
    EXPECT_EQ(ops[0].rect, (TRect{1, 1, 79, 20}));
    EXPECT_EQ(ops[0].color, clWhite);
    bool text = false;
    for (const auto& op : ops)
        if (op.text == "&Aantal 12345") {
            text = true;
            // Centred vertically: (21 - 13 - 2) / 2 = 3 below the top; right-aligned 3 from the edge.
            EXPECT_EQ(op.rect.Top, 3);
            EXPECT_EQ(op.rect.Right, 77);
        }
    EXPECT_TRUE(text);
    const auto& frame = ops.back();
    EXPECT_EQ(frame.kind, "Polyline");
    EXPECT_EQ(frame.color, 0xD7D7D7);
    ASSERT_EQ(frame.points.size(), 9u);
    EXPECT_EQ(frame.points[0], (TPoint{0, 18}));
    EXPECT_EQ(frame.points[2], (TPoint{2, 0}));
    EXPECT_EQ(frame.points[4], (TPoint{79, 2}));
}

namespace {
struct EditFixture {
    TestDriver drv;
    TForm form{nullptr};
    TUnicodeEdit* edit = new TUnicodeEdit(&form);
    int changes = 0;
    EditFixture() {
        edit->SetParent(&form);
        edit->OnChange = [this](TObject*) { ++changes; };
        form.Show();
        edit->SetFocus();
    }
};
}  // namespace

TEST(UnicodeEdit, TypingReplacesTheSelectionAndFiresOnChange) {
    EditFixture f;
    EXPECT_EQ(f.edit->Width(), 80);
    EXPECT_EQ(f.edit->Height(), 25);
    f.drv.type(f.edit, "abcd");
    EXPECT_EQ(f.edit->Text().str(), u"abcd");
    EXPECT_EQ(f.edit->CaretPos(), 4);
    EXPECT_EQ(f.changes, 4);
    f.edit->SetSelStart(1);
    f.edit->SetSelLength(2);
    EXPECT_EQ(f.edit->GetSelText().str(), u"bc");
    f.drv.type(f.edit, "X");
    EXPECT_EQ(f.edit->Text().str(), u"aXd");
    EXPECT_EQ(f.edit->CaretPos(), 2);
    f.drv.pressKey(VK_BACK);
    f.drv.pressKey(VK_DELETE);
    EXPECT_EQ(f.edit->Text().str(), u"a");

    // A whole text set by code is selected (AutoSelect) and fires OnChange.
    int before = f.changes;
    f.edit->SetText(WideString(u"\u0420\u0443\u0441"));
    EXPECT_EQ(f.changes, before + 1);
    EXPECT_EQ(f.edit->SelLength(), 3);
    EXPECT_EQ(f.edit->CaretPos(), 3);
    f.edit->SetSelText(WideString(u"\u4e2d"));
    EXPECT_EQ(f.edit->Text().str(), u"\u4e2d");
    EXPECT_EQ(f.edit->SelLength(), 1);
}

TEST(UnicodeEdit, ShiftExtendsTheSelectionFromTheCaret) {
    EditFixture f;
    f.drv.type(f.edit, "abc");
    f.drv.pressKey(VK_LEFT);
    f.drv.pressKey(VK_HOME, TShiftState{ssShift});
    EXPECT_EQ(f.edit->SelStart(), 0);
    EXPECT_EQ(f.edit->SelLength(), 2);
    f.drv.pressKey(VK_RIGHT, TShiftState{ssShift});  // the caret at the start moves in: one less
    EXPECT_EQ(f.edit->SelStart(), 1);
    EXPECT_EQ(f.edit->SelLength(), 1);
    f.drv.pressKey(VK_END, TShiftState{ssShift});  // past the end: the selection runs on from it
    EXPECT_EQ(f.edit->SelStart(), 2);
    EXPECT_EQ(f.edit->SelLength(), 1);
    f.drv.pressKey(VK_LEFT, TShiftState{ssShift});  // the caret at the end moves back: shrinks
    EXPECT_EQ(f.edit->SelLength(), 0);
    f.drv.pressKey(VK_HOME);
    EXPECT_EQ(f.edit->SelLength(), 0);
    EXPECT_EQ(f.edit->CaretPos(), 0);
}

TEST(UnicodeEdit, CtrlVInsertsAtTheCaretAndKeepsTheSelectionCtrlCDoesNothing) {
    EditFixture f;
    f.drv.type(f.edit, "abcd");
    f.edit->SetSelStart(1);
    f.edit->SetSelLength(1);  // "b", caret behind it
    Clipboard()->SetAsWideText(WideString(u"\u00e9\u4e2d"));
    f.drv.pressKey('C', TShiftState{ssCtrl});
    EXPECT_EQ(Clipboard()->AsWideText().str(), u"\u00e9\u4e2d");
    int before = f.changes;
    f.drv.pressKey('V', TShiftState{ssCtrl});
    EXPECT_EQ(f.edit->Text().str(), u"ab\u00e9\u4e2dcd");
    EXPECT_EQ(f.edit->CaretPos(), 4);
    EXPECT_EQ(f.edit->SelStart(), 1);
    EXPECT_EQ(f.edit->SelLength(), 1);
    EXPECT_EQ(f.changes, before + 1);
}

TEST(UnicodeEdit, ScrollsByAThirdAndNeverBeyondTheTextEnd) {
    EditFixture f;
    // 80 wide: 74 pixels visible; "0" is 6 pixels, so 12 characters fit.
    f.drv.type(f.edit, "0000000000000000000000000");  // 25 characters, 150 pixels
    const int full = 150, visible = 74;
    // Typing on past the edge scrolled; the offset lies on a character start and shows the caret.
    EXPECT_EQ(f.edit->ScrollOffset() % 6, 0);
    EXPECT_LE(f.edit->ScrollOffset(), full - visible + 6);
    EXPECT_GE(f.edit->CalcCaretPos(), 0);
    EXPECT_LE(f.edit->CalcCaretPos(), visible);

    f.drv.pressKey(VK_HOME);
    EXPECT_EQ(f.edit->ScrollOffset(), 0);
    // One step past the visible part scrolls by the overshoot plus a third of the width (26),
    // moved on to the next character start.
    for (int i = 0; i < 13; ++i) f.drv.pressKey(VK_RIGHT);
    EXPECT_EQ(f.edit->ScrollOffset(), 36);  // 78 - 74 + 26 = 30, next start after 30 is 36
    f.drv.pressKey(VK_END);
    EXPECT_EQ(f.edit->ScrollOffset(), 78);  // 150 - 74 = 76, next start 78: the end stays in view
    EXPECT_LE(f.edit->CalcCaretPos(), visible);
    // Back left of the offset: the offset drops by a third of the width past the caret.
    for (int i = 0; i < 13; ++i) f.drv.pressKey(VK_LEFT);
    EXPECT_EQ(f.edit->ScrollOffset(), 42);  // caret at 72: 72 - 26 = 46, back to the start at 42
}

TEST(UnicodeEdit, MouseCaretCaretLifeDialogCodeAndComposedInput) {
    EditFixture f;
    f.drv.type(f.edit, "abcdeg");
    EXPECT_TRUE(f.edit->CaretShown());
    EXPECT_EQ(f.edit->CaretSize().cx, 1);
    EXPECT_EQ(f.edit->CaretSize().cy, 13);
    EXPECT_EQ(f.edit->CaretPoint(), (TPoint{3 + 36, 3}));
    // A press at x = 3 + 8 lies nearer the end of "a" (6) than of "ab" (12)? 8 is nearer 6.
    bool mouse = false;
    f.edit->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { mouse = true; };
    f.drv.click(f.edit, 3 + 8, 10);
    EXPECT_EQ(f.edit->CaretPos(), 1);
    EXPECT_FALSE(mouse);
    f.drv.click(f.edit, 3 + 10, 10);
    EXPECT_EQ(f.edit->CaretPos(), 2);

    EXPECT_EQ(f.edit->Perform(WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_WANTARROWS | DLGC_WANTCHARS));
    EXPECT_EQ(Application->DispatchToControl(f.edit, WM_GETDLGCODE, 0, 0),
              static_cast<LRESULT>(DLGC_WANTARROWS | DLGC_WANTCHARS));

    int before = f.changes;
    ASSERT_TRUE(PostMessageWith(f.edit->Handle(), WM_IME_COMPOSITION, GCS_RESULTSTR,
                                std::make_unique<WideString>(u"\u65e5\u672c")));
    f.drv.processMessages();
    EXPECT_EQ(f.edit->Text().str(), u"ab\u65e5\u672ccdeg");
    EXPECT_EQ(f.edit->CaretPos(), 4);
    EXPECT_EQ(f.changes, before + 1);

    auto* other = new TEdit(&f.form);
    other->SetParent(&f.form);
    other->SetTop(50);
    other->SetFocus();
    EXPECT_FALSE(f.edit->CaretShown());
}
