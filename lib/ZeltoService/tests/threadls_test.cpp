#include "ZeltoService/ThreadLS.h"

#include <gtest/gtest.h>

#include <thread>

TEST(ThreadLS, RecordsArePerThread) {
    InitThreadLS();
    EXPECT_EQ(GetThreadLS(), nullptr);
    EXPECT_EQ(GetThreadLS(), nullptr);
    DeleteThreadLS();  // nothing there: no effect
    NewThreadLS();
    LocalStorage* mine = GetThreadLS();
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->a, 0);
    EXPECT_EQ(mine->b, 0);

    LocalStorage* other = mine;
    std::thread t([&] {
        other = GetThreadLS();
        NewThreadLS();
        EXPECT_NE(GetThreadLS(), mine);
        DeleteThreadLS();
        EXPECT_EQ(GetThreadLS(), nullptr);
    });
    t.join();
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(GetThreadLS(), mine);
    DeleteThreadLS();
    EXPECT_EQ(GetThreadLS(), nullptr);
    DeinitThreadLS();
    DeinitThreadLS();
}
