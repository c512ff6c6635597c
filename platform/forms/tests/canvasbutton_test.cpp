#include <gtest/gtest.h>

#include "forms/CanvasButton.h"
#include "forms/TestDriver.h"
#include "forms/TrackBar.h"

namespace {

class OpEenForm : public ::testing::Test {
protected:
    void SetUp() override {
        form = new TForm(nullptr);
        form->SetBounds(0, 0, 300, 200);
        form->Show();
    }
    void TearDown() override { delete form; }
    TestDriver driver;
    TForm* form = nullptr;
};

TEST_F(OpEenForm, CanvasButtonClicksWhileEnabledAndTakesNoFocus) {
    auto* b = new TCanvasButton(form);
    b->SetParent(form);
    b->SetBounds(10, 10, 50, 50);
    b->SetTag(7);
    int clicks = 0;
    b->OnClick = [&](TObject* s) { clicks += static_cast<int>(dynamic_cast<TComponent*>(s)->Tag()); };
    driver.click(b);
    EXPECT_EQ(clicks, 7);
    b->SetEnabled(false);
    EXPECT_FALSE(TestDriver::clickable(b));
    EXPECT_EQ(Screen->ActiveControl(), nullptr);
}

TEST_F(OpEenForm, CanvasButtonPaintsItsGradientAndCentredCaption) {
    auto* b = new TCanvasButton(form);
    b->SetParent(form);
    b->SetBounds(0, 0, 40, 30);
    b->SetCaption("OK");
    b->SetPaintGradient(true);
    b->Gradient()->BeginColor = clWhite;
    b->Gradient()->EndColor = clBlack;
    b->Gradient()->Direction = dVertical;
    b->Repaint();
    const auto& ops = b->Canvas()->Ops();
    ASSERT_GE(ops.size(), 2u);
    EXPECT_EQ(ops.front().kind, "FillRect");
    EXPECT_EQ(ops.front().brush.Color, clWhite) << "the first band is the begin colour";
    EXPECT_EQ(ops.front().rect.Width(), 40) << "bands run across a vertical gradient";
    const TCanvasOp* tekst = nullptr;
    for (const auto& op : ops)
        if (op.kind == "DrawText") tekst = &op;
    ASSERT_NE(tekst, nullptr);
    EXPECT_EQ(tekst->text, "OK");
    int h = tekst->rect.Bottom - tekst->rect.Top;
    EXPECT_EQ(tekst->rect.Top, (30 - h) / 2);

    b->SetPaintGradient(false);
    b->SetColor(clRed);
    b->SetShowCaption(false);
    b->Repaint();
    ASSERT_EQ(b->Canvas()->Ops().size(), 1u);
    EXPECT_EQ(b->Canvas()->Ops()[0].brush.Color, clRed);
}

TEST_F(OpEenForm, TrackBarKeepsItsRangeAndTellsChanges) {
    auto* t = new TTrackBar(form);
    t->SetParent(form);
    t->SetMax(59);
    t->SetPageSize(12);
    std::vector<int> changes;
    t->OnChange = [&](TObject*) { changes.push_back(t->Position()); };
    t->SetPosition(36);
    t->SetPosition(36);
    t->SetPosition(100);
    t->SetPosition(-3);
    EXPECT_EQ(changes, (std::vector<int>{36, 59, 0}));
    t->SetFocus();
    driver.pressKey(VK_NEXT);
    driver.pressKey(VK_RIGHT);
    EXPECT_EQ(t->Position(), 13);
    t->SetMax(10);
    EXPECT_EQ(t->Position(), 10) << "a smaller range pulls the position in";
}

}  // namespace
