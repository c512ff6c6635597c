#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/ExtCtrls.h"
#include "forms/TestDriver.h"

namespace {

// Two buttons on a panel; every pointer event is logged as "<control>.<event>".
class TfrmPointer : public TForm {
public:
    explicit TfrmPointer(TComponent* AOwner) : TForm(AOwner) {
        SetBounds(100, 50, 400, 300);
        pnl = new TPanel(this);
        pnl->SetName("pnl");
        pnl->SetParent(this);
        pnl->SetBounds(10, 10, 300, 200);
        btnA = new TButton(this);
        btnA->SetName("btnA");
        btnA->SetParent(pnl);
        btnA->SetBounds(10, 10, 80, 30);
        btnB = new TButton(this);
        btnB->SetName("btnB");
        btnB->SetParent(pnl);
        btnB->SetBounds(100, 10, 80, 30);
        for (TControl* c : std::vector<TControl*>{btnA, btnB, pnl}) {
            std::string n = c->Name().str();
            c->OnClick = [this, n](TObject*) { log.push_back(n + ".click"); };
            c->OnDblClick = [this, n](TObject*) { log.push_back(n + ".dblclick"); };
            c->OnMouseDown = [this, n](TObject*, TMouseButton, TShiftState s, int x, int y) {
                log.push_back(n + ".down" + (s.Contains(ssDouble) ? "2" : "") + "@" + std::to_string(x) +
                              "," + std::to_string(y));
            };
            c->OnMouseMove = [this, n](TObject*, TShiftState, int x, int y) {
                log.push_back(n + ".move@" + std::to_string(x) + "," + std::to_string(y));
            };
            c->OnMouseUp = [this, n](TObject*, TMouseButton, TShiftState, int x, int y) {
                log.push_back(n + ".up@" + std::to_string(x) + "," + std::to_string(y));
            };
        }
        DoCreate();
    }
    TPanel* pnl;
    TButton *btnA, *btnB;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

}  // namespace

TEST(PointerRouter, PressAndReleaseOnAControlClickOnceInLocalCoordinatesAndFocusIt) {
    TestDriver drv;
    TfrmPointer f(nullptr);
    f.Show();
    // btnA lies at (20, 20) in the form's client area.
    Application->MouseDownAt(&f, TPoint{25, 24}, mbLeft, {});
    EXPECT_EQ(Application->CaptureControl(), f.btnA);
    EXPECT_TRUE(f.btnA->Focused());
    Application->MouseMoveAt(&f, TPoint{27, 25}, {});
    Application->MouseUpAt(&f, TPoint{27, 25}, mbLeft, {});
    EXPECT_EQ(Application->CaptureControl(), nullptr);
    EXPECT_EQ(f.log, (Log{"btnA.down@5,4", "btnA.move@7,5", "btnA.click", "btnA.up@7,5"}));
}

TEST(PointerRouter, TheCaptureKeepsMovesAndAReleaseElsewhereDoesNotClick) {
    TestDriver drv;
    TfrmPointer f(nullptr);
    f.Show();
    Application->MouseDownAt(&f, TPoint{25, 24}, mbLeft, {});
    // Over btnB and outside the form: still btnA's, in btnA's coordinates.
    Application->MouseMoveAt(&f, TPoint{115, 25}, {});
    Application->MouseMoveAt(&f, TPoint{-30, 500}, {});
    Application->MouseUpAt(&f, TPoint{115, 25}, mbLeft, {});
    EXPECT_EQ(f.log, (Log{"btnA.down@5,4", "btnA.move@95,5", "btnA.move@-50,480", "btnA.up@95,5"}));
    // Without a press a move goes to the control under the pointer and a release does nothing.
    f.log.clear();
    Application->MouseMoveAt(&f, TPoint{115, 25}, {});
    Application->MouseUpAt(&f, TPoint{115, 25}, mbLeft, {});
    EXPECT_EQ(f.log, (Log{"btnB.move@5,5"}));
}

TEST(PointerRouter, DoubleClickFiresOneClickThenDblClick) {
    TestDriver drv;
    TfrmPointer f(nullptr);
    f.Show();
    Application->MouseDownAt(&f, TPoint{25, 24}, mbLeft, {});
    Application->MouseUpAt(&f, TPoint{25, 24}, mbLeft, {});
    Application->MouseDownAt(&f, TPoint{25, 24}, mbLeft, {}, true);
    Application->MouseUpAt(&f, TPoint{25, 24}, mbLeft, {});
    EXPECT_EQ(f.log, (Log{"btnA.down@5,4", "btnA.click", "btnA.up@5,4", "btnA.down2@5,4", "btnA.dblclick",
                          "btnA.up@5,4"}));
}

TEST(PointerRouter, InputToDisabledControlsAndFormsBehindAModalOneIsDropped) {
    TestDriver drv;
    TfrmPointer f(nullptr);
    f.Show();
    f.btnA->SetEnabled(false);
    Application->MouseDownAt(&f, TPoint{25, 24}, mbLeft, {});
    Application->MouseUpAt(&f, TPoint{25, 24}, mbLeft, {});
    f.pnl->SetEnabled(false);
    Application->MouseDownAt(&f, TPoint{115, 24}, mbLeft, {});
    Application->MouseUpAt(&f, TPoint{115, 24}, mbLeft, {});
    EXPECT_TRUE(f.log.empty());
    EXPECT_EQ(Application->CaptureControl(), nullptr);

    f.pnl->SetEnabled(true);
    f.btnA->SetEnabled(true);
    drv.expectModal<TForm>([&](TForm* modal) {
        Application->MouseDownAt(&f, TPoint{25, 24}, mbLeft, {});
        Application->MouseUpAt(&f, TPoint{25, 24}, mbLeft, {});
        modal->SetModalResult(mrOk);
    });
    TForm modal(nullptr);
    modal.ShowModal();
    EXPECT_TRUE(f.log.empty());
}

TEST(PointerRouter, AControlFreedWhileItHoldsThePointerLosesIt) {
    TestDriver drv;
    TfrmPointer f(nullptr);
    f.Show();
    f.btnA->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { f.btnA->Free(); };
    Application->MouseDownAt(&f, TPoint{25, 24}, mbLeft, {});
    EXPECT_EQ(Application->CaptureControl(), nullptr);
    Application->MouseMoveAt(&f, TPoint{25, 24}, {});
    Application->MouseUpAt(&f, TPoint{25, 24}, mbLeft, {});
    EXPECT_EQ(f.log, (Log{"pnl.move@15,14"}));
}
