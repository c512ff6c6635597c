#include "system/Sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "system/Clock.h"
#include "system/LazyInstance.h"

namespace {

struct HandleGuard {
    HANDLE h;
    ~HandleGuard() { CloseHandle(h); }
};

TEST(Event, ManualResetStaysSignalledUntilReset) {
    HANDLE e = CreateEvent(nullptr, 1, 0, nullptr);
    HandleGuard g{e};
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
    SetEvent(e);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
    ResetEvent(e);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
}

TEST(Event, InitialStateAndAutomaticResetConsumedByOneWait) {
    HANDLE e = CreateEvent(nullptr, 0, 1, nullptr);
    HandleGuard g{e};
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
}

TEST(Event, AutomaticResetReleasesExactlyOneOfTwoWaiters) {
    HANDLE e = CreateEvent(nullptr, 0, 0, nullptr);
    HandleGuard g{e};
    std::atomic<int> released{0};
    std::atomic<int> ready{0};
    auto waiter = [&] {
        ++ready;
        if (WaitForSingleObject(e, 2000) == WAIT_OBJECT_0) ++released;
    };
    std::thread a(waiter), b(waiter);
    while (ready < 2) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    SetEvent(e);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(released.load(), 1);
    // The event was consumed by the winner; the loser still waits.
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
    SetEvent(e);
    a.join();
    b.join();
    EXPECT_EQ(released.load(), 2);
}

TEST(Event, TimeoutElapsesOnRealClock) {
    HANDLE e = CreateEvent(nullptr, 1, 0, nullptr);
    HandleGuard g{e};
    uint32_t start = GetTickCount();
    EXPECT_EQ(WaitForSingleObject(e, 60), WAIT_TIMEOUT);
    uint32_t elapsed = GetTickCount() - start;
    EXPECT_GE(elapsed, 55u);
    EXPECT_LT(elapsed, 1000u);
}

TEST(Event, NamedEventIsSharedAndLivesUntilLastHandle) {
    HANDLE a = CreateEvent(nullptr, 1, 0, "zt-test-named");
    HANDLE b = CreateEvent(nullptr, 1, 0, "zt-test-named");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(a, b);
    SetEvent(a);
    EXPECT_TRUE(CloseHandle(a));
    EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(b));
    EXPECT_FALSE(CloseHandle(b));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(WaitMultiple, AnyReturnsLowestSignalledIndexAndLeavesTheRest) {
    HANDLE h[3] = {CreateEvent(nullptr, 0, 0, nullptr), CreateEvent(nullptr, 0, 0, nullptr),
                   CreateEvent(nullptr, 0, 0, nullptr)};
    SetEvent(h[2]);
    SetEvent(h[1]);
    EXPECT_EQ(WaitForMultipleObjects(3, h, 0, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForSingleObject(h[2], 0), WAIT_OBJECT_0);  // untouched by the first wait
    EXPECT_EQ(WaitForMultipleObjects(3, h, 0, 0), WAIT_TIMEOUT);
    for (HANDLE x : h) CloseHandle(x);
}

TEST(WaitMultiple, AllWaitsForEveryObjectAndTakesThemTogether) {
    HANDLE h[2] = {CreateEvent(nullptr, 0, 0, nullptr), CreateEvent(nullptr, 0, 0, nullptr)};
    SetEvent(h[0]);
    EXPECT_EQ(WaitForMultipleObjects(2, h, 1, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(h[0], 0), WAIT_OBJECT_0);  // not taken by the failed all-wait
    SetEvent(h[0]);
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        SetEvent(h[1]);
    });
    EXPECT_EQ(WaitForMultipleObjects(2, h, 1, 2000), WAIT_OBJECT_0);
    setter.join();
    EXPECT_EQ(WaitForSingleObject(h[0], 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(h[1], 0), WAIT_TIMEOUT);
    for (HANDLE x : h) CloseHandle(x);
}

TEST(WaitMultiple, RejectsBadArguments) {
    HANDLE e = CreateEvent(nullptr, 1, 1, nullptr);
    std::vector<HANDLE> many(65, e);
    EXPECT_EQ(WaitForMultipleObjects(65, many.data(), 0, 0), WAIT_FAILED);
    EXPECT_EQ(WaitForMultipleObjects(64, many.data(), 0, 0), WAIT_OBJECT_0);
    HANDLE dup[2] = {e, e};
    EXPECT_EQ(WaitForMultipleObjects(2, dup, 1, 0), WAIT_FAILED);
    HANDLE bogus[2] = {e, reinterpret_cast<HANDLE>(0x1234)};
    EXPECT_EQ(WaitForMultipleObjects(2, bogus, 0, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(e);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_FAILED);
}

TEST(WaitMultiple, LosersOfARaceGoBackToWaiting) {
    // Four waiters on one automatic-reset event, signalled four times: each
    // signal releases one waiter, none is lost and none passes twice.
    HANDLE e = CreateEvent(nullptr, 0, 0, nullptr);
    HANDLE stop = CreateEvent(nullptr, 1, 0, nullptr);
    std::atomic<int> passes{0};
    std::vector<std::thread> ts;
    for (int i = 0; i < 4; ++i) {
        ts.emplace_back([&] {
            HANDLE h[2] = {stop, e};
            if (WaitForMultipleObjects(2, h, 0, 5000) == WAIT_OBJECT_0 + 1) ++passes;
        });
    }
    for (int i = 0; i < 4; ++i) {
        SetEvent(e);
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (passes.load() < i + 1 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    }
    for (auto& t : ts) t.join();
    EXPECT_EQ(passes.load(), 4);
    CloseHandle(e);
    CloseHandle(stop);
}

TEST(Mutex, RecursiveOwnershipAndTimedWaitFromOtherThread) {
    HANDLE m = CreateMutex(nullptr, 0, nullptr);
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);
    DWORD other = 0;
    std::thread([&] { other = WaitForSingleObject(m, 30); }).join();
    EXPECT_EQ(other, WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(m));
    std::thread([&] { other = WaitForSingleObject(m, 0); }).join();
    EXPECT_EQ(other, WAIT_TIMEOUT);  // still held once
    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_FALSE(ReleaseMutex(m));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    CloseHandle(m);
}

TEST(Mutex, OwnerThreadEndingHoldingItIsReportedAbandoned) {
    HANDLE m = CreateMutex(nullptr, 0, nullptr);
    HANDLE other = CreateEvent(nullptr, 1, 0, nullptr);
    std::thread([&] { ASSERT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0); }).join();
    HANDLE h[2] = {other, m};
    EXPECT_EQ(WaitForMultipleObjects(2, h, 0, 1000), WAIT_ABANDONED_0 + 1);
    // Now owned normally by this thread; the abandonment is reported once.
    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(m));
    CloseHandle(m);
    CloseHandle(other);
}

TEST(Mutex, WaiterIsReleasedWhenOwnerEnds) {
    HANDLE m = CreateMutex(nullptr, 0, nullptr);
    HANDLE taken = CreateEvent(nullptr, 1, 0, nullptr);
    std::thread owner([&] {
        WaitForSingleObject(m, INFINITE);
        SetEvent(taken);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    });
    WaitForSingleObject(taken, INFINITE);
    EXPECT_EQ(WaitForSingleObject(m, 3000), WAIT_ABANDONED);
    owner.join();
    ReleaseMutex(m);
    CloseHandle(m);
    CloseHandle(taken);
}

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads) {
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    EnterCriticalSection(&cs);
    EnterCriticalSection(&cs);
    BOOL got = 1;
    std::thread([&] { got = TryEnterCriticalSection(&cs); }).join();
    EXPECT_FALSE(got);
    LeaveCriticalSection(&cs);
    LeaveCriticalSection(&cs);
    std::thread([&] {
        got = TryEnterCriticalSection(&cs);
        if (got) LeaveCriticalSection(&cs);
    }).join();
    EXPECT_TRUE(got);
    DeleteCriticalSection(&cs);
}

TEST(ManualClockWaits, TimeoutFollowsTheManualClock) {
    sys::ManualClock clock;
    sys::ScopedClock use(clock);
    HANDLE e = CreateEvent(nullptr, 1, 0, nullptr);
    std::atomic<DWORD> result{0xDEAD};
    std::thread waiter([&] { result = WaitForSingleObject(e, 5000); });
    // Advancing before the waiter has fixed its deadline would leave it waiting for ever.
    if (!clock.WaitForTimedWaiters(1)) {
        SetEvent(e);
        waiter.join();
        CloseHandle(e);
        FAIL() << "the waiter never started its wait";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(result.load(), 0xDEADu);  // real time passing does not count
    clock.Advance(4999);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(result.load(), 0xDEADu);
    clock.Advance(1);
    waiter.join();
    EXPECT_EQ(result.load(), WAIT_TIMEOUT);
    CloseHandle(e);
}

}  // namespace

namespace {

TEST(LazyInstance, ThreadsArrivingTogetherShareOneInstanceMadeOnce) {
    std::atomic<int*> slot{nullptr};
    std::atomic<int> made{0};
    std::atomic<bool> go{false};
    std::vector<int*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&, t] {
            while (!go.load()) {
            }
            seen[t] = sys::LazyInstance(slot, [&] {
                ++made;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));  // others arrive meanwhile
                return new int(7);
            });
        });
    go = true;
    for (auto& th : threads) th.join();
    EXPECT_EQ(made.load(), 1);
    for (int* p : seen) EXPECT_EQ(p, slot.load());
    sys::DestroyInstance(slot);
    EXPECT_EQ(slot.load(), nullptr);
    EXPECT_EQ(*sys::LazyInstance(slot, [] { return new int(8); }), 8);  // a fresh one after Destroy
    sys::DestroyInstance(slot);
}

}  // namespace
