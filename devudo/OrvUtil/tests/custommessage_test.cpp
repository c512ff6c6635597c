#include "OrvUtil/Dlgcustommessageunit.h"

#include <gtest/gtest.h>

#include <memory>

#include "Devudo/ZadirSession.h"
#include "Devudo/ZadirSettings.h"
#include "devudo_fixture.h"
#include "forms/TestDriver.h"
#include "sound/Sound.h"

namespace {

class TouchBox : public devudotest::AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        Devudo::ZadirSession::ResetForTest();
        Devudo::ZadirSettings::GlobalInis.clear();
        Devudo::ZadirSettings::ZadirInis.clear();
    }
    void TearDown() override {
        Devudo::ZadirSettings::GlobalInis.clear();
        Devudo::ZadirSettings::ZadirInis.clear();
        Devudo::ZadirSession::ResetForTest();
        AdminTest::TearDown();
    }
    std::vector<TButton*> Knoppen(TdlgCustomMessage* box) {
        std::vector<TButton*> k;
        for (int i = 0; i < box->pnlKnoppen->ControlCount(); ++i)
            if (auto* b = dynamic_cast<TButton*>(box->pnlKnoppen->Controls(i))) k.push_back(b);
        return k;
    }
    int OneLineWidth(const AnsiString& text) {
        TdlgCustomMessage probe(nullptr);
        TCanvas* c = probe.pbIcon->Canvas();
        c->Font()->Assign(*probe.pbIcon->Font());
        return c->TextWidth(text);
    }
    TestDriver driver;
    snd::RecordingSoundDevice sound;
    snd::ScopedSoundDevice soundScope{&sound};
};

TEST_F(TouchBox, OneWordGetsTheMinimumWidthAndHeight) {
    int result = 0;
    driver.expectModal<TdlgCustomMessage>([&](TdlgCustomMessage* box) {
        EXPECT_EQ(box->Caption(), "Titel");
        EXPECT_EQ(box->ShownText(), "Kort");
        EXPECT_EQ(box->TextRect().Left, 64);
        EXPECT_LE(box->TextRect().Right - box->TextRect().Left, 200);
        EXPECT_EQ(box->pnlIcon->Height(), 64);
        int h = box->TextRect().Bottom - box->TextRect().Top;
        EXPECT_EQ(box->TextRect().Top, (64 - h) / 2) << "centred in the minimum height";
        EXPECT_EQ(box->Width(), 280) << "a narrow text gives the narrowest box";
        EXPECT_EQ(box->Left(), (Screen->Width() - 280) / 2) << "centred with its final size";
        auto knoppen = Knoppen(box);
        ASSERT_EQ(knoppen.size(), 1u);
        EXPECT_EQ(knoppen[0]->Caption(), "OK");
        EXPECT_EQ(knoppen[0]->Left(), (box->Width() - 81) / 2);
        EXPECT_EQ(knoppen[0]->Width(), 81);
        EXPECT_EQ(knoppen[0]->Height(), 33);
        EXPECT_TRUE(knoppen[0]->Default());
        driver.click(knoppen[0]);
    });
    result = CustomError("Kort", "Titel", 0);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(LastBeepType(), 0x10u) << "the error icon's system sound";
}

TEST_F(TouchBox, LongTextsWrapAtAThirdOfTheirLineUpToThreeQuartersOfTheScreen) {
    AnsiString middel, lang;
    for (int i = 0; i < 60; ++i) middel += "woord ";
    for (int i = 0; i < 200; ++i) lang += "woord ";
    middel = middel.Trim();
    lang = lang.Trim();
    int derde = OneLineWidth(middel) / 3;
    ASSERT_GT(derde, 200);
    ASSERT_LT(derde, 768);
    ASSERT_GT(OneLineWidth(lang) / 3, 768);
    struct Case {
        AnsiString text;
        int limit;
    } cases[] = {{middel, derde}, {lang, (Screen->Width() / 4) * 3}};
    for (const auto& c : cases) {
        driver.expectModal<TdlgCustomMessage>([&](TdlgCustomMessage* box) {
            int breed = box->TextRect().Right - box->TextRect().Left;
            EXPECT_LE(breed, c.limit);
            EXPECT_GT(breed, c.limit - OneLineWidth("woord "));
            int hoog = box->TextRect().Bottom - box->TextRect().Top;
            if (hoog + 24 >= 64) {
                EXPECT_EQ(box->TextRect().Top, 8);
                EXPECT_EQ(box->pnlIcon->Height(), hoog + 24);
            } else {
                EXPECT_EQ(box->TextRect().Top, (64 - hoog) / 2);
                EXPECT_EQ(box->pnlIcon->Height(), 64);
            }
            EXPECT_EQ(box->pnlIcon->Width(), breed + 72);
            driver.click(Knoppen(box)[0]);
        });
        CustomInfo(c.text, "Lang", 0);
    }
}

TEST_F(TouchBox, ButtonSetsCaptionsAndResults) {
    struct Case {
        const char* why;
        unsigned flags;
        std::vector<AnsiString> captions;
        std::vector<int> results;
    } cases[] = {
        {"OK and cancel", 0x31, {"OK", "Annuleer"}, {1, 2}},
        {"yes, no and cancel", 0x03, {"Ja", "Nee", "Annuleer"}, {6, 7, 2}},
        {"yes and no", 0x04, {"Ja", "Nee"}, {6, 7}},
    };
    for (const auto& c : cases)
        for (size_t press = 0; press < c.results.size(); ++press) {
            driver.expectModal<TdlgCustomMessage>([&](TdlgCustomMessage* box) {
                auto knoppen = Knoppen(box);
                ASSERT_EQ(knoppen.size(), c.captions.size()) << c.why;
                int m = static_cast<int>(knoppen.size());
                for (int n = 0; n < m; ++n) {
                    EXPECT_EQ(knoppen[n]->Caption(), c.captions[n]) << c.why;
                    EXPECT_EQ(knoppen[n]->Left(), (box->Width() - (88 * m - 7)) / 2 + 88 * n) << c.why;
                    EXPECT_FALSE(knoppen[n]->Cancel());
                }
                driver.click(knoppen[press]);
            });
            EXPECT_EQ(CustomMessage("Vraag?", "Titel", c.flags, false, ""), c.results[press]) << c.why;
        }
    // Two own captions on a yes/no pair.
    driver.expectModal<TdlgCustomMessage>([&](TdlgCustomMessage* box) {
        auto knoppen = Knoppen(box);
        ASSERT_EQ(knoppen.size(), 2u);
        EXPECT_EQ(knoppen[0]->Caption(), "Doorgaan");
        EXPECT_EQ(knoppen[1]->Caption(), "Stoppen");
        driver.click(knoppen[1]);
    });
    EXPECT_EQ(CustomWarning("Verder?", "Let op", "Doorgaan", "Stoppen", 4), 7);
    EXPECT_EQ(LastBeepType(), 0x30u);
    // An empty caption for button 2 takes the default.
    driver.expectModal<TdlgCustomMessage>([&](TdlgCustomMessage* box) {
        EXPECT_EQ(Knoppen(box)[1]->Caption(), "Nee");
        driver.click(Knoppen(box)[0]);
    });
    EXPECT_EQ(CustomWarning("Verder?", "Let op", "Ja graag", "", 4), 6);
}

TEST_F(TouchBox, AgeQuestionInNoDefaultMode) {
    for (int press = 0; press < 3; ++press) {
        auto box = std::make_unique<TdlgCustomMessage>(nullptr, "Leeftijd?", "Controle", 0x43, true, "",
                                                       "18+", "16-17", "Jonger");
        driver.expectModal<TdlgCustomMessage>([&](TdlgCustomMessage* b) {
            auto knoppen = Knoppen(b);
            ASSERT_EQ(knoppen.size(), 3u);
            for (TButton* k : knoppen) {
                EXPECT_FALSE(k->Default());
                EXPECT_FALSE(k->TabStop());
            }
            EXPECT_EQ(knoppen[2]->Caption(), "Jonger");
            driver.click(knoppen[press]);
        });
        const int verwacht[3] = {6, 7, 2};
        EXPECT_EQ(box->ShowModal(), verwacht[press]);
    }
}

TEST_F(TouchBox, NoDefaultModeSwallowsEnterAndEscapeCancels) {
    for (unsigned flags : {0u, 4u}) {
        driver.expectModal<TdlgCustomMessage>([&](TdlgCustomMessage* box) {
            driver.pressKey(VK_RETURN);
            EXPECT_EQ(box->ModalResult(), mrNone) << "a scanner's Enter does not answer";
            driver.pressKey(VK_ESCAPE);
        });
        EXPECT_EQ(CustomMessage("Scan", "Titel", flags, true, ""), 2) << flags;
    }
    // Outside that mode Escape does nothing and Enter presses the focused button.
    driver.expectModal<TdlgCustomMessage>([&](TdlgCustomMessage* box) {
        driver.pressKey(VK_ESCAPE);
        EXPECT_EQ(box->ModalResult(), mrNone);
        driver.pressKey(VK_RETURN);
    });
    EXPECT_EQ(CustomMessage("Gewoon", "Titel", 0, false, ""), 1);
}

// A box of a set without buttons can be closed with Escape.
TEST_F(TouchBox, SetsWithoutButtonsCloseWithEscape) {
    for (unsigned set : {2u, 5u, 6u, 7u}) {
        driver.expectModal<TdlgCustomMessage>([&](TdlgCustomMessage* box) {
            EXPECT_TRUE(Knoppen(box).empty());
            driver.pressKey(VK_RETURN);
            EXPECT_EQ(box->ModalResult(), mrNone);
            driver.pressKey(VK_ESCAPE);
        });
        EXPECT_EQ(CustomMessage("Geen knoppen", "Titel", set, false, ""), 2) << set;
    }
}

TEST_F(TouchBox, DelayedOkFollowsTheSetting) {
    struct Case {
        const char* why;
        const char* ini;
        uint64_t delay;
    } cases[] = {{"the setting", "[Algemeen]\r\nUitstelAnnulerenMsec=3000\r\n", 3000},
                 {"no setting: one second", nullptr, 1000}};
    for (const auto& c : cases) {
        Devudo::ZadirSettings::GlobalInis.clear();
        Devudo::ZadirSettings::ZadirInis.clear();
        std::filesystem::remove(Data("orv_cfg/PvZadir.ini"));
        if (c.ini) devudotest::WriteFile(Data("orv_cfg/PvZadir.ini"), c.ini);
        auto box =
            std::make_unique<TdlgCustomMessage>(nullptr, "Even wachten", "Titel", 0, false, "", "", "", "");
        box->SetUitstelAnnuleren(true);
        driver.expectModal<TdlgCustomMessage>([&](TdlgCustomMessage* b) {
            TButton* ok = Knoppen(b)[0];
            EXPECT_FALSE(ok->Enabled()) << c.why;
            EXPECT_FALSE(TestDriver::clickable(ok));
            driver.advance(c.delay - 100);
            EXPECT_FALSE(ok->Enabled()) << c.why;
            driver.advance(200);
            EXPECT_TRUE(ok->Enabled()) << c.why;
            EXPECT_FALSE(b->tmrUitstelAnnuleren->Enabled());
            driver.click(ok);
        });
        EXPECT_EQ(box->ShowModal(), 1);
    }
    // Only the OK set is delayed.
    auto box = std::make_unique<TdlgCustomMessage>(nullptr, "Vraag", "Titel", 4, false, "", "", "", "");
    box->SetUitstelAnnuleren(true);
    driver.expectModal<TdlgCustomMessage>([&](TdlgCustomMessage* b) {
        EXPECT_TRUE(Knoppen(b)[0]->Enabled());
        EXPECT_FALSE(b->tmrUitstelAnnuleren->Enabled());
        driver.click(Knoppen(b)[0]);
    });
    EXPECT_EQ(box->ShowModal(), 6);
}

TEST_F(TouchBox, ANamedSoundPlaysInsteadOfTheSystemSound) {
    int before = BeepCount();
    driver.expectModal<TdlgCustomMessage>([&](TdlgCustomMessage* box) { driver.click(Knoppen(box)[0]); });
    CustomMessage("Onbekende barcode", "Scan", 0x10, false, "SndOnbekendeBarcode");
    EXPECT_EQ(BeepCount(), before) << "no system sound";
    auto ev = sound.Events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].kind, "tone");
    EXPECT_EQ(ev[0].hz, 440u);
    EXPECT_EQ(ev[0].ms, 250u);
}

TEST_F(TouchBox, ShownWithoutWaitingTheButtonSetsTheResult) {
    auto box = std::make_unique<TdlgCustomMessage>(nullptr, "Wacht op betaling", "Wallet", 0x30, false, "",
                                                   "Stop", "", "");
    box->Show();
    TButton* knop = Knoppen(box.get())[0];
    EXPECT_EQ(knop->Caption(), "Stop");
    driver.click(knop);
    EXPECT_EQ(box->ModalResult(), 1);
}

}  // namespace
