#include "Zelto/dialogs/ScrollMessage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Zelto/dialogs/Meldingen.h"
#include "Zelto/dialogs/WachtenDlg.h"
#include "Zelto/translation/Taal.h"
#include "forms/TestDriver.h"
#include "rtl/SysUtils.h"

namespace {

using ztlib::TdlgScrollMessage;

std::vector<TButton*> Knoppen(TdlgScrollMessage* d) {
    std::vector<TButton*> knoppen;
    for (int i = 0; i < d->pnlKnoppen->ControlCount(); ++i)
        if (auto* b = dynamic_cast<TButton*>(d->pnlKnoppen->Controls(i))) knoppen.push_back(b);
    return knoppen;
}

std::vector<std::string> Regels(TdlgScrollMessage* d) {
    std::vector<std::string> regels;
    for (int i = 0; i < d->Memo->Lines()->Count; ++i) regels.push_back(d->Memo->Lines()->Get(i).str());
    return regels;
}

class ScrollMessageTest : public ::testing::Test {
protected:
    void SetUp() override { ztlib::taal_detail::Install("test", {{"Annuleer", "Cancel"}}, {}); }
    void TearDown() override {
        _TAAL_SetExtractMode(false);
        ztlib::taal_detail::Install("", {}, {});
    }
};

TEST_F(ScrollMessageTest, ErrorWithAnExceptionShowsClassAndMessageOnLinesOfTheirOwn) {
    TestDriver td;
    td.expectModal<TdlgScrollMessage>([&](TdlgScrollMessage* d) {
        EXPECT_EQ(d->Caption(), "Inlezen");
        EXPECT_EQ(Regels(d), (std::vector<std::string>{"Regel 12 is fout", "Uitzondering: EConvertError",
                                                       "'x' is geen getal"}));
        EXPECT_EQ(d->Memo->Font()->Name(), "Courier New");
        EXPECT_TRUE(d->Memo->ReadOnly());
        auto knoppen = Knoppen(d);
        ASSERT_EQ(knoppen.size(), 1u);
        EXPECT_EQ(knoppen[0]->Caption(), "<!OK!>");
        EXPECT_TRUE(knoppen[0]->Default());
        EXPECT_EQ(knoppen[0]->Left(), (d->Width() - 81) / 2);
        EXPECT_EQ(knoppen[0]->Width(), 81);
        EXPECT_EQ(knoppen[0]->Height(), 33);
        // The error icon, vertically centred on the icon panel.
        d->pbIcon->Canvas()->ClearOps();
        d->pbIcon->Repaint();
        const auto& ops = d->pbIcon->Canvas()->Ops();
        ASSERT_FALSE(ops.empty());
        EXPECT_EQ(ops[0].kind, "Rectangle");
        EXPECT_EQ(ops[0].rect.Left, 16);
        EXPECT_EQ(ops[0].rect.Top, (d->pnlIcon->Height() - 32) / 2);
        EXPECT_EQ(ops[0].color, clRed);
        td.click(knoppen[0]);
    });
    EConvertError e("'x' is geen getal");
    int beeps = BeepCount();
    EXPECT_EQ(ztlib::CustomScrollError("Regel 12 is fout", e, "Inlezen", 0), IDOK);
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(LastBeepType(), 0x10u);  // the error icon's system sound
    EXPECT_EQ(td.pendingExpectations(), 0);
}

TEST_F(ScrollMessageTest, ButtonSetsTakeTranslatedDefaultsAndStandCentred) {
    struct Case {
        int flags;
        std::vector<std::string> captions;
        std::vector<int> results;
        int cancel;  // index of the cancel button, -1 without
    };
    const std::vector<Case> cases = {
        {0, {"<!OK!>"}, {IDOK}, -1},
        {1, {"<!OK!>", "Cancel"}, {IDOK, IDCANCEL}, 1},
        {3, {"<!Ja!>", "<!Nee!>", "Cancel"}, {IDYES, IDNO, IDCANCEL}, 2},
        {4, {"<!Ja!>", "<!Nee!>"}, {IDYES, IDNO}, 1},
    };
    for (const auto& c : cases) {
        TestDriver td;
        td.expectModal<TdlgScrollMessage>([&](TdlgScrollMessage* d) {
            auto knoppen = Knoppen(d);
            ASSERT_EQ(knoppen.size(), c.captions.size()) << c.flags;
            const int n = static_cast<int>(knoppen.size());
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(knoppen[i]->Caption().str(), c.captions[i]) << c.flags;
                EXPECT_EQ(knoppen[i]->ModalResult(), c.results[i]) << c.flags;
                EXPECT_EQ(knoppen[i]->Cancel(), i == c.cancel) << c.flags;
                EXPECT_EQ(knoppen[i]->Default(), i == 0) << c.flags;
                EXPECT_EQ(knoppen[i]->Left(), (d->Width() - (88 * n - 7)) / 2 + 88 * i) << c.flags;
            }
            // Escape presses the cancel button, Enter the default one.
            td.pressKey(c.cancel >= 0 ? VK_ESCAPE : VK_RETURN);
        });
        int verwacht = c.cancel >= 0 ? c.results[static_cast<size_t>(c.cancel)] : IDOK;
        EXPECT_EQ(ztlib::CustomScrollWarning("Let op", "Waarschuwing", c.flags), verwacht) << c.flags;
    }
}

TEST_F(ScrollMessageTest, ALongTextScrollsWhileTheDialogKeepsItsSize) {
    std::string tekst;
    for (int i = 1; i <= 500; ++i) tekst += "Regel " + std::to_string(i) + (i < 500 ? "\n" : "");
    TestDriver td;
    td.expectModal<TdlgScrollMessage>([&](TdlgScrollMessage* d) {
        EXPECT_EQ(d->Memo->Lines()->Count, 500);
        EXPECT_EQ(d->Memo->Lines()->Get(499), "Regel 500");
        EXPECT_EQ(d->Memo->ScrollBars(), ssBoth);
        EXPECT_FALSE(d->Memo->WordWrap());
        EXPECT_EQ(d->ClientWidth(), 559);
        EXPECT_EQ(d->ClientHeight(), 323);
        EXPECT_EQ(d->pnlKnoppen->Top(), 282);
        EXPECT_EQ(d->pnlHoofd->Height(), 282);
        EXPECT_EQ(d->Memo->Width(), 464);
        EXPECT_EQ(d->Memo->Height(), 250);
        td.pressKey(VK_RETURN);
    });
    EXPECT_EQ(ztlib::CustomScrollInfo(tekst.c_str(), "Info", 0), IDOK);
}

TEST_F(ScrollMessageTest, OwnButtonTextsAndTheNoDefaultKeyMode) {
    TestDriver td;
    td.expectModal<TdlgScrollMessage>([&](TdlgScrollMessage* d) {
        auto knoppen = Knoppen(d);
        ASSERT_EQ(knoppen.size(), 2u);
        EXPECT_EQ(knoppen[0]->Caption(), "Bewaren");
        EXPECT_EQ(knoppen[1]->Caption(), "Weggooien");
        td.click(knoppen[1]);
    });
    EXPECT_EQ(ztlib::CustomScrollWarning("Wijzigingen bewaren?", "Afsluiten", "Bewaren", "Weggooien", 4),
              IDNO);

    // Without a default key Enter does nothing and Escape cancels; a sound
    // text keeps the dialog silent.
    int beeps = BeepCount();
    int beepsBijTonen = -1;
    td.expectModal<TdlgScrollMessage>([&](TdlgScrollMessage* d) {
        beepsBijTonen = BeepCount();
        for (TButton* b : Knoppen(d)) {
            EXPECT_FALSE(b->Default());
            EXPECT_FALSE(b->TabStop());
        }
        td.pressKey(VK_RETURN);
        EXPECT_EQ(d->ModalResult(), mrNone);
        td.pressKey(VK_ESCAPE);
    });
    EXPECT_EQ(ztlib::CustomScrollMessage("Tekst", "Titel", 0x31, true, "ding.wav"), IDCANCEL);
    EXPECT_EQ(beepsBijTonen, beeps);
}

TEST_F(ScrollMessageTest, ShownFromAnotherThreadOnTheWindowThread) {
    TestDriver td(false);
    td.expectModal<TdlgScrollMessage>([&](TdlgScrollMessage* d) { td.click(Knoppen(d)[0]); });
    std::atomic<int> antwoord{0};
    std::thread worker([&] { antwoord = ztlib::CustomScrollError("Kapot", "Fout", MB_YESNO); });
    td.runUntil([&] { return antwoord.load() != 0; });
    worker.join();
    EXPECT_EQ(antwoord.load(), IDYES);
}

TEST_F(ScrollMessageTest, InExtractModeTheDesignTextsStay) {
    TestDriver td;
    _TAAL_SetExtractMode(true);
    std::unique_ptr<TdlgScrollMessage, TObjectFree> d(
        new TdlgScrollMessage(nullptr, "Tekst", "Titel", 0, false, "", "", "", ""));
    EXPECT_EQ(d->Caption(), "CustomMessage");
    EXPECT_EQ(d->Memo->Text(), "Memo");
}

TEST_F(ScrollMessageTest, WaitWindowStartsEmpty) {
    TestDriver td;
    std::unique_ptr<TfrmWachtenDlg, TObjectFree> w(new TfrmWachtenDlg(nullptr));
    EXPECT_EQ(w->Caption(), "Even geduld A.U.B.");
    EXPECT_EQ(w->Panel1->Caption(), "Bezig met zoeken naar nieuw kaartnummer...");
    EXPECT_EQ(w->pbProgress->Max(), 0);
    EXPECT_EQ(w->pbProgress->Position(), 0);
    w->pbProgress->SetMax(1000);
    w->Show();
    w->pbProgress->SetPosition(200);
    EXPECT_EQ(w->pbProgress->Position(), 200);
    w->Hide();
}

}  // namespace
