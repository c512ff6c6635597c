#include "Zelto/dialogs/Meldingen.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Zelto/settings/Config.h"
#include "forms/TestDriver.h"
#include "testsupport/ProductNameGuard.h"

namespace {

class MeldingenTest : public ::testing::Test {
protected:
    zttest::ProductNameGuard product_;
};

TEST_F(MeldingenTest, BoxesAddTheirIconAndTheBackOfficeBoxIsTopmostAndTaskModal) {
    using Fn = int (*)(const AnsiString&, const AnsiString&, int);
    struct Case {
        const char* product;
        Fn fn;
        int flags;
        int answer;
        UINT shown;
    };
    const Case cases[] = {
        {"Zelto", ztlib::ErrorMsg, 0, IDOK, 0x42010},
        {"Zelto", ztlib::WarningMsg, 0, IDOK, 0x42030},
        {"Zelto", ztlib::InfoMsg, 0, IDOK, 0x42040},
        {"Zelto", ztlib::ErrorMsg, MB_YESNO, IDNO, 0x42014},
        // Only the exact product name makes the system box.
        {"zelto", ztlib::ErrorMsg, MB_YESNO, IDYES, 0x14},
        {"Orvane", ztlib::WarningMsg, MB_YESNOCANCEL, IDCANCEL, 0x33},
        {"Orvane", ztlib::InfoMsg, MB_OKCANCEL, IDOK, 0x41},
        {"Orvane", ztlib::ErrorMsg, MB_RETRYCANCEL, IDRETRY, 0x15},
    };
    TestDriver td;
    for (const auto& c : cases) {
        ztlib::g_ProductName = c.product;
        td.expectMessage("Bestand ontbreekt", c.answer);
        EXPECT_EQ(c.fn("Bestand ontbreekt", "Fout", c.flags), c.answer) << c.product << " " << c.flags;
        ASSERT_FALSE(td.messages().empty());
        EXPECT_EQ(td.messages().back().flags, c.shown) << c.product << " " << c.flags;
        EXPECT_EQ(td.messages().back().caption, "Fout");
        EXPECT_EQ(td.messages().back().text, "Bestand ontbreekt");
    }
    EXPECT_EQ(td.pendingExpectations(), 0);
}

TEST_F(MeldingenTest, ABoxAskedForOnAnotherThreadIsShownOnTheWindowThread) {
    for (const char* product : {"Zelto", "Orvane"}) {
        ztlib::g_ProductName = product;
        TestDriver td(false);
        td.expectMessage("Doorgaan?", IDYES);
        std::atomic<int> antwoord{0};
        std::atomic<bool> klaar{false};
        std::thread worker([&] {
            antwoord = ztlib::WarningMsg("Doorgaan?", "Let op", MB_YESNO);
            klaar = true;
        });
        td.runUntil([&] { return klaar.load(); });
        worker.join();
        EXPECT_EQ(antwoord.load(), IDYES) << product;
        EXPECT_EQ(td.messages().size(), 1u);
    }
}

TEST_F(MeldingenTest, FormatWin32MessageWithAndWithoutTheCode) {
    AnsiString kaal = ztlib::FormatWin32Message(5, false);
    EXPECT_FALSE(kaal.IsEmpty());
    EXPECT_EQ(kaal.Pos("Foutcode"), 0);
    AnsiString metCode = ztlib::FormatWin32Message(5, true);
    EXPECT_EQ(metCode.str(), kaal.str() + "\nFoutcode: 5");
    EXPECT_EQ(ztlib::FormatWin32Message(0xFFFFFFFFu, true)
                  .str()
                  .substr(ztlib::FormatWin32Message(0xFFFFFFFFu).Length()),
              "\nFoutcode: 4294967295");
}

TEST_F(MeldingenTest, ProgressTimerReportsAtMostOncePer100Ms) {
    sys::ManualClock clock(0xFFFFFF00ull);  // the tick count wraps on the way
    sys::ScopedClock scoped(clock);
    ztlib::ProgressTimer timer;
    EXPECT_FALSE(timer.Tick());
    clock.Advance(100);
    EXPECT_FALSE(timer.Tick());
    clock.Advance(1);
    EXPECT_TRUE(timer.Tick());
    clock.Advance(60);
    EXPECT_FALSE(timer.Tick());
    clock.Advance(60);
    EXPECT_TRUE(timer.Tick());
    EXPECT_FALSE(timer.Tick());
}

TEST_F(MeldingenTest, ProgressTimerEstimatesTheRemainingTime) {
    sys::ManualClock clock(0xFFFFFF00ull);
    sys::ScopedClock scoped(clock);
    ztlib::ProgressTimer timer;
    long pct = -1;
    AnsiString rest;
    timer.GetProgress(0, 50, pct, rest);
    EXPECT_EQ(pct, 0);
    EXPECT_EQ(rest, "-:--:--");
    timer.GetProgress(3, 0, pct, rest);
    EXPECT_EQ(pct, 100);
    EXPECT_EQ(rest, "0:00:00");

    clock.Advance(30000);
    timer.Tick();
    timer.GetProgress(10, 40, pct, rest);
    EXPECT_EQ(pct, 25);
    EXPECT_EQ(rest, "00:01:30");
    timer.GetProgress(2, 3, pct, rest);  // 66.7 % rounds down
    EXPECT_EQ(pct, 66);
    EXPECT_EQ(rest, "00:00:15");
    // The estimate uses the tick of the last Tick, not the clock.
    clock.Advance(90000);
    timer.GetProgress(10, 40, pct, rest);
    EXPECT_EQ(rest, "00:01:30");
    // Hours of the day: 25 hours to go show as 01.
    timer.Tick();
    timer.GetProgress(1, 751, pct, rest);
    EXPECT_EQ(rest, "01:00:00");
}

}  // namespace
