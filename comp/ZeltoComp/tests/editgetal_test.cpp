#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZeltoComp/EditGetal.h"
#include "forms/Clipbrd.h"
#include "forms/Forms.h"
#include "forms/TestDriver.h"

namespace {

struct Fixture {
    TestDriver drv;
    TForm form{nullptr};
    TEditGetal* edit = new TEditGetal(&form);
    TEdit* other = new TEdit(&form);
    Fixture() {
        edit->SetName("edtGetal");
        edit->SetParent(&form);
        other->SetParent(&form);
        other->SetTop(40);
        form.DoCreate();
        form.Show();
        other->SetFocus();
    }
    // Types into an empty, focused field (every keystroke checked as a user's would be).
    void start(const std::string& text) {
        drv.type(edit, "");
        edit->SelectAll();
        drv.pressKey(VK_DELETE);
        drv.type(edit, AnsiString(text));
    }
};

struct KeyCase {
    const char* reason;
    NumberKindType type;
    int digits, decimals;
    bool noNegative;
    const char* start;
    int caret;
    char key;
    const char* text;
    int caretAfter;
    bool beep;
};

}  // namespace

TEST(EditGetal, KeystrokesFollowTheNumberFormat) {
    const KeyCase cases[] = {
        {"a sign at the end moves to the front", NumberKindType::DOUBLE, 13, 2, false, "123", 3, '-', "-123",
         4, false},
        {"a sign anywhere in a negative number switches it off", NumberKindType::DOUBLE, 13, 2, false, "-123",
         2, '-', "123", 1, false},
        {"a sign before the first digit stays in front", NumberKindType::DOUBLE, 13, 2, false, "123", 0, '-',
         "-123", 1, false},
        {"no sign when negatives are refused", NumberKindType::DOUBLE, 13, 2, true, "123", 3, '-', "123", 3,
         true},
        {"a point becomes the decimal comma", NumberKindType::DOUBLE, 13, 2, false, "12", 2, '.', "12,", 3,
         false},
        {"a comma in a NumberKindType::LONG field is refused", NumberKindType::LONG, 9, 0, false, "12", 2,
         ',', "12", 2, true},
        {"a comma in a NumberKindType::DOUBLE field without decimals is refused", NumberKindType::DOUBLE, 5,
         0, false, "12", 2, ',', "12", 2, true},
        {"a second separator after the first removes the first", NumberKindType::DOUBLE, 13, 2, false, "12,5",
         4, ',', "125,", 4, false},
        {"a second separator before the first removes the later one", NumberKindType::DOUBLE, 13, 2, false,
         "12,3", 1, ',', "1,23", 2, false},
        {"a separator that would leave three decimals is refused", NumberKindType::DOUBLE, 13, 2, false,
         "1234", 1, ',', "1234", 1, true},
        {"a separator before the first digit is refused", NumberKindType::DOUBLE, 13, 2, false, "-5", 1, ',',
         "-5", 1, true},
        {"an eleventh integer digit is refused", NumberKindType::DOUBLE, 13, 2, false, "12345678901", 11, '2',
         "12345678901", 11, true},
        {"a third decimal is refused", NumberKindType::DOUBLE, 13, 2, false, "1,25", 4, '6', "1,25", 4, true},
        {"a fifth digit in a NumberKindType::SHORT field is refused", NumberKindType::SHORT, 4, 0, false,
         "1234", 2, '9', "1234", 2, true},
        {"a letter is refused", NumberKindType::DOUBLE, 13, 2, false, "5", 1, 'a', "5", 1, true},
        {"a digit in the middle is taken", NumberKindType::DOUBLE, 13, 2, false, "15", 1, '3', "135", 2,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        Fixture f;
        f.edit->SetTypeOfValue(c.type);
        f.edit->SetNumberOfDigits(c.digits);
        f.edit->SetNumberOfDecimals(c.decimals);
        f.edit->SetztNoNegativeValue(c.noNegative);
        f.start(c.start);
        ASSERT_EQ(f.edit->Text(), c.start);
        f.edit->SetSelStart(c.caret);
        int beeps = BeepCount();
        f.drv.type(f.edit, AnsiString(std::string(1, c.key)));
        EXPECT_EQ(f.edit->Text(), c.text);
        EXPECT_EQ(f.edit->SelStart(), c.caretAfter);
        EXPECT_EQ(BeepCount() > beeps, c.beep);
    }
}

TEST(EditGetal, ChangeRunsBeforeOnChangeWithTheCheckedTextAndValue) {
    Fixture f;
    std::vector<std::string> seen;
    f.edit->OnChange = [&](TObject*) {
        double v = 0;
        f.edit->ValueGet(v);
        seen.push_back(f.edit->Text().str() + "=" + std::to_string(static_cast<int>(v * 10)));
    };
    f.drv.type(f.edit, "12");
    f.drv.type(f.edit, "x");
    f.drv.type(f.edit, "-");
    // The refused "x" and the rewritten sign show the corrected text; no handler sees "12x".
    for (const auto& s : seen) EXPECT_EQ(s.find('x'), std::string::npos) << s;
    EXPECT_EQ(seen.back(), "-12=-120");
    double v = 0;
    EXPECT_TRUE(f.edit->ValueGet(v));
    EXPECT_EQ(v, -12);
}

TEST(EditGetal, PasteIsCheckedWholeAndARefusedPasteRestoresCaretAndText) {
    Fixture f;
    f.start("45");
    f.edit->SetSelStart(1);
    Clipboard()->SetAsText("12x");
    int beeps = BeepCount();
    f.drv.pressKey('V', TShiftState{ssCtrl});
    EXPECT_EQ(f.edit->Text(), "45");
    EXPECT_EQ(f.edit->SelStart(), 1);
    EXPECT_GT(BeepCount(), beeps);

    Clipboard()->SetAsText("99");
    f.drv.pressKey('V', TShiftState{ssCtrl});
    EXPECT_EQ(f.edit->Text(), "4995");
    EXPECT_EQ(f.edit->SelStart(), 3);

    // A pasted selection replaced by a bad text comes back where the selection stood.
    f.edit->SetSelStart(1);
    f.edit->SetSelLength(2);
    Clipboard()->SetAsText("1,2,3");
    f.drv.pressKey('V', TShiftState{ssCtrl});
    EXPECT_EQ(f.edit->Text(), "4995");
}

TEST(EditGetal, EditingAndDisplayFormsFollowTheFocus) {
    Fixture f;
    f.edit->ValueSet(1234.5);
    // Unfocused: thousand separator, two decimals, padded to 18 characters and then with
    // blanks up to the field's width (99 pixels for 13 digits in the 8-point font).
    EXPECT_EQ(f.edit->Width(), 99);
    EXPECT_EQ(f.edit->Text(), AnsiString(std::string(17, ' ') + "1.234,50"));
    f.edit->SetFocus();
    EXPECT_EQ(f.edit->Text(), "1234,50");
    EXPECT_EQ(f.edit->SelLength(), 7);  // AutoSelect
    f.edit->SetSelStart(7);
    f.drv.type(f.edit, "\b\b");
    EXPECT_EQ(f.edit->Text(), "1234,");
    f.drv.click(f.other);
    EXPECT_EQ(f.edit->Text().Trim(), "1.234,00");
    double v = 0;
    EXPECT_TRUE(f.edit->ValueGet(v));
    EXPECT_EQ(v, 1234);

    // A value too wide for the field: trailing decimal zeros go first, then the field shows
    // hashes; the zeros of a whole number are never cut (100000 must not read as 1).
    const struct {
        NumberKindType type;
        int digits, decimals;
        double value;
        const char* shown;
    } wide[] = {
        {NumberKindType::DOUBLE, 5, 2, 12345.10, "12345,1"},
        {NumberKindType::DOUBLE, 5, 2, 1234567.5, "#######"},
        {NumberKindType::SHORT, 4, 0, 100000, "#####"},
    };
    for (const auto& w : wide) {
        TEditGetal e(nullptr);
        e.SetTypeOfValue(w.type);
        e.SetNumberOfDigits(w.digits);
        e.SetNumberOfDecimals(w.decimals);
        e.SetztThousandSeparator(false);
        e.ValueSet(w.value);
        EXPECT_EQ(e.Text().Trim(), w.shown) << w.value;
    }
}

TEST(EditGetal, ValueGetOverloadsWriteAlwaysAndAnswerForTheirType) {
    Fixture f;
    double d = -1;
    long l = -1;
    int32_t i = -1;
    int16_t s = -1;
    EXPECT_FALSE(f.edit->ValueGet(d));  // empty
    EXPECT_EQ(d, 0);
    f.edit->ValueSet(12.75);
    EXPECT_TRUE(f.edit->ValueGet(d));
    EXPECT_EQ(d, 12.75);
    EXPECT_FALSE(f.edit->ValueGet(l));
    EXPECT_EQ(l, 12);
    EXPECT_FALSE(f.edit->ValueGet(s));
    EXPECT_EQ(s, 12);

    f.edit->SetTypeOfValue(NumberKindType::LONG);
    f.edit->ValueSet(-4711);
    EXPECT_TRUE(f.edit->ValueGet(l));
    EXPECT_EQ(l, -4711);
    EXPECT_TRUE(f.edit->ValueGet(i));
    EXPECT_EQ(i, -4711);
    EXPECT_FALSE(f.edit->ValueGet(d));
    EXPECT_EQ(d, -4711);

    f.edit->SetTypeOfValue(NumberKindType::SHORT);
    f.edit->ValueSet(42);
    EXPECT_TRUE(f.edit->ValueGet(s));
    EXPECT_EQ(s, 42);
    f.edit->ClearNumber();
    EXPECT_FALSE(f.edit->ValueGet(s));
    EXPECT_EQ(s, 0);
}

TEST(EditGetal, ThousandSeparatorsAreStrippedOnlyInStepsOfThree) {
    const struct {
        const char* text;
        double value;
        const char* reason;
    } cases[] = {
        {"", 0, "empty is zero"},
        {"1.234,5", 1234.5, "one group"},
        {"1.234.567,25", 1234567.25, "two groups"},
        {"12.34", 1234, "the first separator always goes"},
        {"1.2345.6", 0, "a separator off the three-step stays and spoils the number"},
        {"-1.000", -1000, "signed"},
        {"abc", 0, "not a number"},
    };
    for (const auto& c : cases) EXPECT_EQ(TEditGetal::ParseNumber(c.text), c.value) << c.reason;
}

TEST(EditGetal, WidthFollowsTheFormat) {
    const struct {
        NumberKindType type;
        int digits, decimals;
        bool separator, noNegative;
        int chars, pixels;
        const char* reason;
    } cases[] = {
        {NumberKindType::DOUBLE, 13, 2, true, false, 18, 99,
         "default: sign, 3 separators, 11+1 zeros, comma, 2 decimals"},
        {NumberKindType::LONG, 9, 0, false, false, 10, 63, "sign and 10 zeros"},
        {NumberKindType::SHORT, 4, 0, false, true, 4, 30, "5 zeros"},
        {NumberKindType::DOUBLE, 7, 3, true, true, 9, 54, "one separator, 5 zeros, comma and 3 decimals"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        TEditGetal e(nullptr);
        e.SetTypeOfValue(c.type);
        e.SetNumberOfDigits(c.digits);
        e.SetNumberOfDecimals(c.decimals);
        e.SetztThousandSeparator(c.separator);
        e.SetztNoNegativeValue(c.noNegative);
        EXPECT_EQ(e.MaximumWidthInCharsIs(), c.chars);
        EXPECT_EQ(e.MaximumWidthInPixelsIs(), c.pixels);
        e.SetWidth();
        EXPECT_EQ(e.Width(), c.pixels);
    }
    TEditGetal e(nullptr);
    e.SetAutoSizeWidth(false);
    e.SetWidth(200);
    e.SetNumberOfDigits(5);
    EXPECT_EQ(e.Width(), 200);
}

TEST(EditGetal, SettingsThatDoNotFitTheTypeAreRefusedOrRepaired) {
    TEditGetal e(nullptr);
    int beeps = BeepCount();
    e.SetNumberOfDecimals(14);  // 13 digits cannot hold 14 decimals
    EXPECT_EQ(e.ztNumberOfDecimals(), 0);
    e.SetNumberOfDecimals(2);
    e.SetNumberOfDigits(16);
    EXPECT_EQ(e.ztNumberOfDigits(), 13);
    EXPECT_EQ(BeepCount(), beeps + 2);

    e.SetTypeOfValue(NumberKindType::LONG);
    EXPECT_EQ(e.ztNumberOfDigits(), 9);
    EXPECT_EQ(e.ztNumberOfDecimals(), 0);
    EXPECT_FALSE(e.ztThousandSeparator());
    e.SetNumberOfDigits(6);
    e.SetTypeOfValue(NumberKindType::DOUBLE);  // 6 integer digits fit a NumberKindType::DOUBLE: kept
    EXPECT_EQ(e.ztNumberOfDigits(), 6);
    e.SetTypeOfValue(NumberKindType::SHORT);
    EXPECT_EQ(e.ztNumberOfDigits(), 4);
    e.FormatValuesDefault(NumberKindType::DOUBLE);
    EXPECT_EQ(e.ztNumberOfDigits(), 13);
    EXPECT_EQ(e.ztNumberOfDecimals(), 2);

    e.SetReadOnly(true);
    EXPECT_EQ(e.Color(), clGrayText);
    EXPECT_TRUE(e.ztReadOnly());
    e.SetReadOnlyColor(clBlack);
    EXPECT_EQ(e.Color(), clBlack);
    e.SetReadOnly(false);
    EXPECT_EQ(e.Color(), clWindow);
}

TEST(EditGetal, StreamedTextIsDroppedAndZeroOnEmptyShowsZero) {
    struct TfrmStreamed : TForm {
        TEditGetal* edtJaar;
        explicit TfrmStreamed(TComponent* o) : TForm(o) {
            edtJaar = new TEditGetal(this);
            edtJaar->SetParent(this);
            edtJaar->SetText("1980");
            DoCreate();
        }
    };
    TestDriver drv;
    TfrmStreamed form(nullptr);
    EXPECT_EQ(form.edtJaar->Text(), "");
    double v = -1;
    EXPECT_FALSE(form.edtJaar->ValueGet(v));
    EXPECT_EQ(v, 0);

    Fixture f;
    f.edit->SetztZeroOnEmpty(true);
    f.edit->ClearNumber();
    EXPECT_EQ(f.edit->Text().Trim(), "0,00");
    f.drv.click(f.edit);
    f.edit->SelectAll();
    f.drv.pressKey(VK_DELETE);
    f.drv.click(f.other);
    EXPECT_EQ(f.edit->Text().Trim(), "0,00");
}
