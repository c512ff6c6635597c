#include <gtest/gtest.h>

#include "forms/ExtCtrls.h"
#include "forms/Forms.h"
#include "forms/StdCtrls.h"

namespace {

struct Counter {
    int n = 0;
    TNotifyEvent fn() {
        return [this](TObject*) { ++n; };
    }
};

}  // namespace

TEST(ComponentModel, OwnerFreesOwnedInReverseAndWeakRefsClear) {
    auto* owner = new TComponent(nullptr);
    std::vector<std::string> order;
    struct Probe : TComponent {
        Probe(TComponent* o, std::vector<std::string>* log, const char* n) : TComponent(o), log_(log) {
            SetName(n);
        }
        ~Probe() override { log_->push_back(Name().str()); }
        std::vector<std::string>* log_;
    };
    auto* a = new Probe(owner, &order, "a");
    new Probe(owner, &order, "b");
    TWeakRef<Probe> ra = a;
    EXPECT_EQ(owner->ComponentCount(), 2);
    EXPECT_EQ(owner->FindComponent("A"), a);
    EXPECT_THROW(a->SetName("B"), EComponentError);
    owner->Free();
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(ra.get(), nullptr);
}

TEST(ComponentModel, ClassNameIsUnqualified) {
    TButton b(nullptr);
    EXPECT_EQ(b.ClassName(), "TButton");
    struct TfrmLocal : TForm {
        using TForm::TForm;
    };
    TfrmLocal f(nullptr);
    EXPECT_EQ(f.ClassName(), "TfrmLocal");
}

TEST(ControlLayout, AlignAndPanelBordersAndBevels) {
    TForm form(nullptr);
    form.SetBorderStyle(bsDialog);
    form.SetClientWidth(559);
    form.SetClientHeight(323);
    auto* knoppen = new TPanel(&form);
    knoppen->SetParent(&form);
    knoppen->SetHeight(41);
    knoppen->SetAlign(alBottom);
    auto* hoofd = new TPanel(&form);
    hoofd->SetParent(&form);
    hoofd->SetBevelOuter(bvNone);
    hoofd->SetBorderWidth(8);
    hoofd->SetAlign(alClient);
    auto* icon = new TPanel(&form);
    icon->SetParent(hoofd);
    icon->SetBevelInner(bvRaised);
    icon->SetBevelOuter(bvLowered);
    icon->SetAlign(alClient);
    auto* pb = new TPaintBox(&form);
    pb->SetParent(icon);
    pb->SetWidth(63);
    pb->SetAlign(alLeft);

    EXPECT_EQ(knoppen->BoundsRect(), Rect(0, 282, 559, 323));
    EXPECT_EQ(hoofd->BoundsRect(), Rect(0, 0, 559, 282));
    EXPECT_EQ(icon->BoundsRect(), Rect(8, 8, 551, 274));
    EXPECT_EQ(pb->BoundsRect(), Rect(2, 2, 65, 264));

    // Growing the form moves the bottom panel and stretches the client ones.
    form.SetClientHeight(400);
    EXPECT_EQ(knoppen->Top(), 359);
    EXPECT_EQ(icon->Height(), 359 - 16);
}

TEST(ControlLayout, AnchorsFollowParentSize) {
    TForm form(nullptr);
    form.SetClientWidth(200);
    form.SetClientHeight(100);
    auto* right = new TButton(&form);
    right->SetParent(&form);
    right->SetBounds(120, 10, 75, 25);
    right->SetAnchors({akTop, akRight});
    auto* stretch = new TEdit(&form);
    stretch->SetParent(&form);
    stretch->SetBounds(5, 40, 190, 21);
    stretch->SetAnchors({akLeft, akTop, akRight, akBottom});
    form.SetClientWidth(300);
    form.SetClientHeight(150);
    EXPECT_EQ(right->BoundsRect(), Rect(220, 10, 295, 35));
    EXPECT_EQ(stretch->BoundsRect(), Rect(5, 40, 295, 111));
}

TEST(TextMetrics, DesignFontIsDeterministic) {
    TFont f;
    EXPECT_EQ(f.TextHeight("0"), 13);
    EXPECT_EQ(f.TextWidth("0"), 6);
    EXPECT_EQ(f.TextWidth("1.234,50"), 6 * 6 + 3 + 3);
    f.SetName("Courier New");
    f.SetSize(10);
    EXPECT_EQ(f.TextHeight("0"), 15);
    EXPECT_EQ(f.TextWidth("iiii"), f.TextWidth("MMMM"));
    TLabel l(nullptr);
    l.SetCaption("Bedrag");
    EXPECT_EQ(l.Width(), l.Font()->TextWidth("Bedrag"));
    EXPECT_EQ(l.Height(), 13);
}

TEST(ControlNames, CaptionFollowsNameWhileTheyAreEqual) {
    TForm form(nullptr);
    auto* lbl = new TLabel(&form);
    lbl->SetName("Label1");
    EXPECT_EQ(lbl->Caption(), "Label1");
    lbl->SetCaption("Bedrag");
    lbl->SetName("lblBedrag");
    EXPECT_EQ(lbl->Caption(), "Bedrag");
}

TEST(FiringRules, SetTextFiresOnChangeAndSetCheckedFiresOnClickOnlyOnAChange) {
    TForm form(nullptr);
    auto* edt = new TEdit(&form);
    edt->SetParent(&form);
    auto* chk = new TCheckBox(&form);
    chk->SetParent(&form);
    auto* r1 = new TRadioButton(&form);
    r1->SetParent(&form);
    auto* r2 = new TRadioButton(&form);
    r2->SetParent(&form);
    Counter change, chkClick, r1Click, r2Click;
    edt->OnChange = change.fn();
    chk->OnClick = chkClick.fn();
    r1->OnClick = r1Click.fn();
    r2->OnClick = r2Click.fn();

    edt->SetText("12");
    edt->SetText("12");  // same text: nothing changes, nothing fires
    EXPECT_EQ(change.n, 1);
    EXPECT_EQ(edt->SelStart(), 0);
    chk->SetChecked(true);
    chk->SetChecked(true);
    chk->SetChecked(false);
    EXPECT_EQ(chkClick.n, 2);
    r1->SetChecked(true);
    r2->SetChecked(true);
    EXPECT_FALSE(r1->Checked());
    r2->SetChecked(false);  // unchecking a radio button fires nothing
    EXPECT_EQ(r1Click.n, 1);
    EXPECT_EQ(r2Click.n, 1);
}

TEST(TextMetrics, DrawTextMeasuresAndBreaksBetweenWords) {
    TCanvas c;
    TRect r{64, 8, 264, 9};
    int h = c.DrawText("Weet u het zeker?", r, DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(h, 13);
    EXPECT_EQ(r, Rect(64, 8, 64 + c.TextWidth("Weet u het zeker?"), 21));
    // Word breaks keep words whole; a word wider than the rectangle keeps its own line.
    r = TRect{0, 0, 60, 0};
    auto lines = c.LayoutLines("een twee drie vier", 60, DT_WORDBREAK);
    EXPECT_EQ(lines, (std::vector<AnsiString>{"een twee", "drie vier"}));
    h = c.DrawText("een\r\nzeerlangwoordhier kort", r, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(h, 39);
    EXPECT_EQ(r.Right, c.TextWidth("zeerlangwoordhier"));
    EXPECT_EQ(c.LayoutLines("&Ja && nee", 0, 0), (std::vector<AnsiString>{"Ja & nee"}));
    TRect box{0, 0, 100, 40};
    c.DrawText("OK", box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ASSERT_EQ(c.Ops().size(), 1u);
    EXPECT_EQ(c.Ops()[0].rect, Rect(50 - 6, 13, 50 + 6, 26));
}
