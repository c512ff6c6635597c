#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "ZeltoUtility/WsaeventLst.h"
#include "ZeltoUtility/ZtCriticalSection.h"
#include "ZeltoUtility/ZtEvent.h"
#include "system/Sync.h"

using namespace ZeltoUtility;

namespace {

TEST(ZtEvent, ManualResetStaysSignalledUntilReset) {
    ZtEvent ev(ZtEvent::ManualResetOn, ZtEvent::InitialStateClear);
    EXPECT_EQ(WaitForSingleObject(ev.Handle(), 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(ev.Handle(), 20), WAIT_TIMEOUT);
    ev.Set();
    EXPECT_EQ(WaitForSingleObject(ev.Handle(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(ev.Handle(), 0), WAIT_OBJECT_0);
    ev.Reset();
    EXPECT_EQ(WaitForSingleObject(ev.Handle(), 0), WAIT_TIMEOUT);
}

TEST(ZtEvent, AutomaticResetReleasesExactlyOneWaiter) {
    ZtEvent ev(ZtEvent::ManualResetOff, ZtEvent::InitialStateClear);
    std::atomic<int> released{0};
    auto waiter = [&] {
        if (WaitForSingleObject(ev.Handle(), 500) == WAIT_OBJECT_0) ++released;
    };
    std::thread a(waiter), b(waiter);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ev.Set();
    a.join();
    b.join();
    EXPECT_EQ(released.load(), 1);
    EXPECT_EQ(WaitForSingleObject(ev.Handle(), 0), WAIT_TIMEOUT);
}

TEST(ZtEvent, InitialStatesAndNumericArguments) {
    struct Case {
        int manual;
        int initial;
        DWORD first;
        DWORD second;
    } cases[] = {
        {0, 0, WAIT_OBJECT_0, WAIT_OBJECT_0},  // manual, set: stays set
        {1, 0, WAIT_OBJECT_0, WAIT_TIMEOUT},   // automatic, set: the first wait takes it
        {0, 1, WAIT_TIMEOUT, WAIT_TIMEOUT},
        {1, 1, WAIT_TIMEOUT, WAIT_TIMEOUT},
    };
    for (const auto& c : cases) {
        ZtEvent ev(c.manual, c.initial, "");
        EXPECT_EQ(WaitForSingleObject(ev.Handle(), 0), c.first) << c.manual << c.initial;
        EXPECT_EQ(WaitForSingleObject(ev.Handle(), 0), c.second) << c.manual << c.initial;
    }
}

TEST(ZtEvent, NamedEventsShareOneObject) {
    ZtEvent a(ZtEvent::ManualResetOn, ZtEvent::InitialStateClear, "zutil-test-gedeeld");
    ZtEvent b(ZtEvent::ManualResetOn, ZtEvent::InitialStateClear, "zutil-test-gedeeld");
    a.Set();
    EXPECT_EQ(WaitForSingleObject(b.Handle(), 0), WAIT_OBJECT_0);
}

TEST(EZtEventError, FixedTextsWithoutTheCodeAndCodeKept) {
    EZtEventCreate create(8);
    EZtEventSet set(6);
    EZtEventReset reset(5);
    EXPECT_EQ(create.Message.str(), "Kan event niet initialiseren");
    EXPECT_EQ(set.Message.str(), "Kan event niet zetten");
    EXPECT_EQ(reset.Message.str(), "Kan event niet wissen");
    EXPECT_EQ(create.ErrorCode, 8);
    EXPECT_EQ(reset.ErrorCode, 5);
    try {
        throw EZtEventSet(6);
    } catch (const Exception& e) {  // callers catch the base
        EXPECT_STREQ(e.ClassName(), "EZtEventSet");
        EXPECT_EQ(dynamic_cast<const EZtEventError&>(e).ErrorCode, 6);
    }
}

TEST(ZtCriticalSection, ReentryOnOneThreadDoesNotBlock) {
    ZtCriticalSection cs;
    cs.Enter();
    {
        AutoCriticalSection again(cs);
        AutoCriticalSection third(cs);
    }
    cs.Leave();
    // Left as often as entered: another thread gets it at once.
    std::atomic<bool> got{false};
    std::thread t([&] {
        AutoCriticalSection g(cs);
        got = true;
    });
    t.join();
    EXPECT_TRUE(got);
}

TEST(ZtCriticalSection, OtherThreadsWaitUntilTheOwnerLeftAsOftenAsEntered) {
    ZtCriticalSection cs;
    std::atomic<bool> inside{false};
    cs.Enter();
    cs.Enter();
    std::thread t([&] {
        cs.Enter();
        inside = true;
        cs.Leave();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(inside);
    cs.Leave();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(inside);
    cs.Leave();
    t.join();
    EXPECT_TRUE(inside);
}

TEST(AutoCriticalSection, ExceptionLeavesTheSectionFree) {
    ZtCriticalSection cs;
    try {
        AutoCriticalSection g(cs);
        throw std::runtime_error("weg");
    } catch (const std::runtime_error&) {
    }
    std::atomic<bool> got{false};
    std::thread t([&] {
        AutoCriticalSection g(cs);
        got = true;
    });
    t.join();
    EXPECT_TRUE(got);
}

TEST(WsaeventLst, IndexesFollowTheOrderOfAdding) {
    WsaeventLst list;
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(static_cast<void* const*>(list), nullptr);
    ZtEvent stop(ZtEvent::ManualResetOn, ZtEvent::InitialStateClear);
    ZtEvent wake(ZtEvent::ManualResetOff, ZtEvent::InitialStateClear);
    EXPECT_EQ(list.add(stop), 0);
    EXPECT_EQ(list.add(wake.Handle()), 1);
    EXPECT_EQ(list.add(wake), 2);  // the same handle twice: two entries
    EXPECT_EQ(list.count(), 3);
    void* const* array = list;
    EXPECT_EQ(array[0], stop.Handle());
    EXPECT_EQ(array[1], array[2]);
}

TEST(WsaeventLst, FeedsWaitForMultipleObjects) {
    WsaeventLst list;
    ZtEvent a(ZtEvent::ManualResetOff, ZtEvent::InitialStateClear);
    ZtEvent b(ZtEvent::ManualResetOff, ZtEvent::InitialStateClear);
    ZtEvent c(ZtEvent::ManualResetOff, ZtEvent::InitialStateClear);
    list.add(a);
    int ib = list.add(b);
    list.add(c);
    EXPECT_EQ(WaitForMultipleObjects(list.count(), list, 0, 0), WAIT_TIMEOUT);
    std::thread t([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        c.Set();
        b.Set();
    });
    t.join();
    // The lowest signalled index wins and only that event is taken.
    EXPECT_EQ(WaitForMultipleObjects(list.count(), list, 0, 1000), WAIT_OBJECT_0 + ib);
    EXPECT_EQ(WaitForMultipleObjects(list.count(), list, 0, 0), WAIT_OBJECT_0 + 2);
    EXPECT_EQ(WaitForMultipleObjects(list.count(), list, 0, 0), WAIT_TIMEOUT);
}

}  // namespace
