// Drill-down requests: posted to the main form, taken over by its receiver,
// freed when nobody can receive them (this test also runs clean under
// AddressSanitizer, which reports any request or key left behind).
#include "Zelto/relations/ZoomIn.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Zelto/storage/JaarNr.h"
#include "forms/Controls.h"
#include "forms/Forms.h"
#include "forms/TestDriver.h"
#include "system/Messages.h"

namespace {

struct Ontvangen {
    std::string bpl, functie;
    intptr_t param1;
    int32_t param2;
    HWND wnd;
    bool adresKlopt;
    ztlib::JaarNr sleutel;
};

class ZoomInTest : public ::testing::Test {
protected:
    void SetUp() override {
        hoofd_ = std::make_unique<TForm>(nullptr);
        // The host: takes each request, copies it, and frees the key that the
        // actions entry would take over.
        hoofd_->SetMessageHandler(WM_APP, [this](TMessage& m) {
            std::shared_ptr<t_ZoomInMsg> msg = TakePayload<t_ZoomInMsg>(m.LParam);
            ASSERT_TRUE(msg);
            Ontvangen o{msg->Bpl.str(),
                        msg->Functie.str(),
                        msg->Param1,
                        msg->Param2,
                        msg->Wnd,
                        reinterpret_cast<t_ZoomInMsg*>(m.WParam) == msg.get(),
                        {}};
            if (o.functie == "_ActiesPerRelaties") {
                std::unique_ptr<ztlib::JaarNr> sleutel(reinterpret_cast<ztlib::JaarNr*>(msg->Param1));
                o.sleutel = *sleutel;
            }
            ontvangen_.push_back(o);
        });
        Application->SetMainForm(hoofd_.get());
    }
    void TearDown() override { Application->SetMainForm(nullptr); }

    TestDriver td_;
    std::unique_ptr<TForm> hoofd_;
    std::vector<Ontvangen> ontvangen_;
};

TEST_F(ZoomInTest, EachObjectPostsItsPackageEntryAndKeyAfterZoomReturns) {
    TForm overzicht(nullptr);
    overzicht.Show();
    ASSERT_EQ(Screen->ActiveForm(), &overzicht);
    const HWND actief = overzicht.Handle();

    ztlib::GvzReparatie rep(2007, 12);
    ztlib::GvzActiePerRel actie(2008, 5, 77);
    ztlib::GvzCompLijst comp(4242);
    rep.Zoom();
    actie.Zoom();
    actie.Zoom();
    comp.Zoom();
    PostZoomIn("tarvello.bpl", "_InzoomZadirBon", -1, 3);
    // Handled later, by the window thread's loop.
    EXPECT_TRUE(ontvangen_.empty());
    td_.processMessages();

    ASSERT_EQ(ontvangen_.size(), 5u);
    const Ontvangen& r = ontvangen_[0];
    EXPECT_EQ(r.bpl, "reparaties.bpl");
    EXPECT_EQ(r.functie, "_RepAfhandelen");
    EXPECT_EQ(r.param1, 2007);
    EXPECT_EQ(r.param2, 12);
    EXPECT_EQ(r.wnd, actief);
    for (const Ontvangen& o : ontvangen_) EXPECT_TRUE(o.adresKlopt) << o.functie;

    // Two zooms: two requests, each with a key of its own.
    for (int i : {1, 2}) {
        EXPECT_EQ(ontvangen_[i].bpl, "Acties.bpl");
        EXPECT_EQ(ontvangen_[i].functie, "_ActiesPerRelaties");
        EXPECT_EQ(ontvangen_[i].sleutel, ztlib::JaarNr(2008, 5));
        EXPECT_EQ(ontvangen_[i].param2, 77);
    }
    EXPECT_NE(ontvangen_[1].param1, ontvangen_[2].param1);

    EXPECT_EQ(ontvangen_[3].bpl, "Componenten.bpl");
    EXPECT_EQ(ontvangen_[3].functie, "_CompLijstZoom");
    EXPECT_EQ(ontvangen_[3].param1, 4242);
    EXPECT_EQ(ontvangen_[3].param2, 0);

    EXPECT_EQ(ontvangen_[4].param1, -1);
    EXPECT_EQ(ontvangen_[4].param2, 3);
}

TEST_F(ZoomInTest, RequestsThatCannotReachAReceiverAreFreed) {
    // No main form: nothing is posted, the request and the key are freed at once.
    Application->SetMainForm(nullptr);
    ztlib::GvzActiePerRel(2008, 1, 0).Zoom();
    ztlib::GvzReparatie(2007, 1).Zoom();
    Application->SetMainForm(hoofd_.get());

    // The main form goes away with requests waiting: they are freed with it.
    ztlib::GvzReparatie(2007, 2).Zoom();
    ztlib::GvzActiePerRel(2008, 2, 0).Zoom();
    ztlib::GvzCompLijst(1).Zoom();
    Application->SetMainForm(nullptr);
    hoofd_.reset();
    td_.processMessages();
    EXPECT_TRUE(ontvangen_.empty());
}

}  // namespace
