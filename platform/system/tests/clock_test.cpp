#include "system/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

TEST(Clock, TickCountAdvances) {
    uint32_t a = GetTickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    uint32_t elapsed = GetTickCount() - a;
    EXPECT_GE(elapsed, 15u);
    EXPECT_LT(elapsed, 2000u);
}

TEST(Clock, TickCountWrapsAndUnsignedSubtractionStillMeasures) {
    sys::ManualClock clock(0xFFFFFF00u);
    sys::ScopedClock use(clock);
    uint32_t before = GetTickCount();
    EXPECT_EQ(before, 0xFFFFFF00u);
    clock.Advance(0x200);
    uint32_t after = GetTickCount();
    EXPECT_EQ(after, 0x100u);
    EXPECT_EQ(after - before, 0x200u);
    EXPECT_EQ(GetTickCount64(), 0x100000100ull);
}

TEST(Clock, PerformanceCounterCountsNanoseconds) {
    LARGE_INTEGER f{}, a{}, b{};
    ASSERT_TRUE(QueryPerformanceFrequency(&f));
    EXPECT_EQ(f.QuadPart, 1000000000LL);
    sys::ManualClock clock;
    sys::ScopedClock use(clock);
    QueryPerformanceCounter(&a);
    clock.Advance(3);
    QueryPerformanceCounter(&b);
    EXPECT_EQ(b.QuadPart - a.QuadPart, 3000000LL);
}

TEST(Clock, SleepOnManualClockAdvancesWithoutBlocking) {
    sys::ManualClock clock(5000);
    sys::ScopedClock use(clock);
    Sleep(60000);
    EXPECT_EQ(GetTickCount(), 65000u);
}

TEST(Clock, LocalAndSystemTimeWithMilliseconds) {
    // 2024-03-31 00:59:59.250 UTC is 01:59:59.250 winter time, one second before
    // the switch to summer time in Amsterdam.
    int64_t ns = 1711846799LL * 1000000000LL + 250000000LL;
    sys::ManualClock clock(0, ns);
    sys::ScopedClock use(clock);
    SYSTEMTIME utc{}, local{};
    GetSystemTime(&utc);
    GetLocalTime(&local);
    EXPECT_EQ(utc.wYear, 2024);
    EXPECT_EQ(utc.wMonth, 3);
    EXPECT_EQ(utc.wDay, 31);
    EXPECT_EQ(utc.wDayOfWeek, 0);
    EXPECT_EQ(utc.wHour, 0);
    EXPECT_EQ(utc.wMinute, 59);
    EXPECT_EQ(utc.wSecond, 59);
    EXPECT_EQ(utc.wMilliseconds, 250);
    const char* tz = getenv("TZ");
    if (tz && std::string(tz) == "Europe/Amsterdam") {
        EXPECT_EQ(local.wHour, 1);
        clock.Advance(1000);
        GetLocalTime(&local);
        EXPECT_EQ(local.wHour, 3);  // 02:00 winter time is 03:00 summer time
        EXPECT_EQ(local.wSecond, 0);
        EXPECT_EQ(local.wMilliseconds, 250);
    }
}
