#include <chrono>

#include "ScreenFixture.h"
#include "forms/ExtCtrls.h"
#include "forms/StdCtrls.h"

TEST_F(ScreenTest, ALoopBusyWithChangesPaintsAtMostOneFramePerRefresh) {
    TForm f(nullptr);
    f.SetBounds(0, 0, 300, 200);
    auto* lbl = new TLabel(&f);
    lbl->SetParent(&f);
    int ticks = 0;
    // A timer as fast as the loop can run it changes the screen every time.
    TTimer timer(nullptr);
    timer.SetEnabled(false);
    timer.SetInterval(1);
    timer.SetOnTimer([&](TObject*) { lbl->SetCaption(AnsiString(std::to_string(++ticks))); });
    f.Show();
    quiet();
    timer.SetEnabled(true);
    int before = scr->LastFrame().frames;
    auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    while (elapsed() < 0.3) Application->HandleMessage();
    double seconds = elapsed();
    int frames = scr->LastFrame().frames - before;
    EXPECT_GT(ticks, frames) << "changes come faster than frames";
    EXPECT_GE(frames, 2) << "the changes are shown while they go on";
    EXPECT_LE(frames, static_cast<int>(seconds * scr->RefreshRate()) + 2);
    timer.SetEnabled(false);
    quiet();
    EXPECT_EQ(lbl->Caption(), AnsiString(std::to_string(ticks)));
}
