#include "ZeltoService/ZtEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ZeltoService/PerfTimer.h"
#include "ZeltoService/ZtCriticalSection.h"

TEST(ServiceZtEvent, ResetModesAndInitialStates) {
    ZtEvent manual(ZtEvent::ManualResetOn, ZtEvent::InitialStateClear);
    EXPECT_EQ(WaitForSingleObject(manual.Handle(), 0), WAIT_TIMEOUT);
    manual.Set();
    EXPECT_EQ(WaitForSingleObject(manual.Handle(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual.Handle(), 0), WAIT_OBJECT_0);
    manual.Reset();
    EXPECT_EQ(WaitForSingleObject(manual.Handle(), 0), WAIT_TIMEOUT);

    ZtEvent set(ZtEvent::ManualResetOff, ZtEvent::InitialStateSet);
    EXPECT_EQ(WaitForSingleObject(set.Handle(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(set.Handle(), 0), WAIT_TIMEOUT);

    ZtEvent autoReset(1, 1);
    std::atomic<int> released{0};
    auto waiter = [&] {
        if (WaitForSingleObject(autoReset.Handle(), 300) == WAIT_OBJECT_0) ++released;
    };
    std::thread a(waiter), b(waiter);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    autoReset.Set();
    a.join();
    b.join();
    EXPECT_EQ(released.load(), 1);
    EXPECT_EQ(WaitForSingleObject(autoReset.Handle(), 0), WAIT_TIMEOUT);
}

TEST(ServiceZtEvent, ErrorsAreRuntimeFailuresEndingInLineFeed) {
    EZtEventCreate e(5);
    EXPECT_EQ(e.Message, "Kan event niet initialiseren\n");
    EXPECT_EQ(e.ErrorCode, 5);
    const ztlib::EMRuntime& base = e;
    EXPECT_STREQ(base.ClassName(), "EZtEventCreate");
    EXPECT_EQ(EZtEventSet(0).Message, "Kan event niet zetten\n");
    EXPECT_EQ(EZtEventReset(0).Message, "Kan event niet wissen\n");
}

TEST(ServiceZtCriticalSection, ReentrantAndFreedOnException) {
    ZtCriticalSection cs;
    {
        AutoCriticalSection outer(cs);
        AutoCriticalSection inner(cs);  // same thread: must not block
    }
    try {
        AutoCriticalSection guard(cs);
        throw std::runtime_error("x");
    } catch (const std::runtime_error&) {
    }
    std::atomic<bool> entered{false};
    std::thread t([&] {
        AutoCriticalSection guard(cs);
        entered = true;
    });
    t.join();
    EXPECT_TRUE(entered);
}

TEST(PerfTimer, ReadsTheFrequency) {
    EXPECT_TRUE(InitPerfTimer());
    EXPECT_EQ(g_PerformanceFrequency, 1000000000);
}
