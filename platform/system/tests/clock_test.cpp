#include "system/Clock.h"

#include <gtest/gtest.h>

#include <thread>

TEST(Clock, TickCountAdvances) {
    uint32_t a = GetTickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    uint32_t elapsed = GetTickCount() - a;
    EXPECT_GE(elapsed, 15u);
    EXPECT_LT(elapsed, 2000u);
}
