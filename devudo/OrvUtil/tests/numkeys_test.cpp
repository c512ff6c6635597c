#include "OrvUtil/NumKeys.h"

#include <gtest/gtest.h>

#include "forms/TestDriver.h"

namespace {

TEST(NumKeys, SpecialKeysArePackedIntoSlots) {
    struct Case {
        const char* why;
        std::set<e_SpecialNumKey> keys;
        std::vector<std::pair<const char*, TPoint>> shown;
        std::vector<const char*> hidden;
    } cases[] = {
        {"comma and backspace",
         {snkKomma, snkBackspace},
         {{"btnKomma", {100, 150}}, {"btnBackspace", {150, 0}}},
         {"btnMinus", "btnEnter", "btnAnnuleer"}},
        {"none: digits only", {}, {}, {"btnKomma", "btnMinus", "btnBackspace", "btnEnter", "btnAnnuleer"}},
        {"enter only: beside the zero",
         {snkEnter},
         {{"btnEnter", {100, 150}}},
         {"btnKomma", "btnMinus", "btnBackspace", "btnAnnuleer"}},
        {"all five: the design",
         {snkKomma, snkMinus, snkBackspace, snkEnter, snkAnnuleer},
         {{"btnKomma", {100, 150}},
          {"btnMinus", {150, 0}},
          {"btnBackspace", {150, 50}},
          {"btnEnter", {150, 100}},
          {"btnAnnuleer", {150, 150}}},
         {}},
    };
    for (const auto& c : cases) {
        TframeNumKeys frame(nullptr, c.keys);
        EXPECT_EQ(frame.Width(), 201);
        EXPECT_EQ(frame.Height(), 202);
        for (const auto& [name, pos] : c.shown) {
            auto* b = dynamic_cast<TCanvasButton*>(frame.FindComponent(name));
            ASSERT_NE(b, nullptr) << name;
            EXPECT_TRUE(b->Visible()) << c.why << " " << name;
            EXPECT_EQ((TPoint{b->Left(), b->Top()}), pos) << c.why << " " << name;
        }
        for (const char* name : c.hidden)
            EXPECT_FALSE(dynamic_cast<TControl*>(frame.FindComponent(name))->Visible())
                << c.why << " " << name;
        EXPECT_TRUE(frame.btn9->Visible());
        EXPECT_EQ(frame.btnNul->Width(), 100);
    }
}

class KeypadOnForm : public ::testing::Test {
protected:
    void SetUp() override {
        form = new TForm(nullptr);
        form->SetBounds(0, 0, 500, 300);
        focus = new TEdit(form);
        focus->SetParent(form);
        focus->SetBounds(250, 10, 100, 21);
        target = new TEdit(form);
        target->SetParent(form);
        target->SetBounds(250, 50, 100, 21);
        keys = new TframeNumKeys(form, {snkKomma, snkMinus, snkBackspace, snkEnter, snkAnnuleer});
        keys->SetParent(form);
        form->Show();
        focus->SetFocus();
    }
    void TearDown() override { delete form; }
    TestDriver driver;
    TForm* form = nullptr;
    TEdit* focus = nullptr;
    TEdit* target = nullptr;
    TframeNumKeys* keys = nullptr;
};

TEST_F(KeypadOnForm, KeysPostCharactersToTheInputControl) {
    driver.click(keys->CanvasButton4);
    driver.processMessages();
    EXPECT_EQ(target->Text(), "") << "no input control: nothing posted";
    keys->SetInputVeld(target);
    for (TCanvasButton* b : {keys->CanvasButton4, keys->btnMinus, keys->btnNul, keys->btnKomma, keys->btn3,
                             keys->btn9, keys->btnBackspace, keys->CanvasButton18})
        driver.click(b);
    driver.processMessages();
    EXPECT_EQ(target->Text(), "7-0,32");
    EXPECT_EQ(focus->Text(), "") << "not to the control with the focus";
}

TEST_F(KeypadOnForm, EnterAndAnnuleerRaiseTheOwnersEvents) {
    keys->SetInputVeld(target);
    driver.click(keys->btnEnter);
    driver.click(keys->btnAnnuleer);
    driver.processMessages();
    EXPECT_EQ(target->Text(), "") << "they post nothing";
    std::vector<std::pair<const char*, TObject*>> events;
    keys->OnEnterClick = [&](TObject* s) { events.emplace_back("enter", s); };
    keys->OnAnnuleerClick = [&](TObject* s) { events.emplace_back("annuleer", s); };
    driver.click(keys->btnEnter);
    driver.click(keys->btnAnnuleer);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_STREQ(events[0].first, "enter");
    EXPECT_EQ(events[0].second, keys);
    EXPECT_STREQ(events[1].first, "annuleer");
    // A sender that is no canvas button does nothing.
    keys->CanvasButton4Click(target);
    driver.processMessages();
    EXPECT_EQ(target->Text(), "");
}

}  // namespace
