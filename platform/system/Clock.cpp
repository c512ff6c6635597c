#include "system/Clock.h"

#include <time.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace sys {
namespace {

class OsClock : public Clock {
public:
    int64_t MonotonicNs() override { return Read(CLOCK_MONOTONIC); }
    int64_t RealtimeNs() override { return Read(CLOCK_REALTIME); }
    void SleepMs(uint32_t ms) override {
        timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
        while (nanosleep(&ts, &ts) != 0) {
        }
    }

private:
    static int64_t Read(clockid_t id) {
        timespec ts{};
        clock_gettime(id, &ts);
        return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
    }
};

std::atomic<Clock*> g_clock{nullptr};

}  // namespace

Clock& RealClock() {
    static OsClock* clock = new OsClock;  // never destroyed: threads may read it during exit
    return *clock;
}

Clock& CurrentClock() {
    Clock* c = g_clock.load(std::memory_order_acquire);
    return c ? *c : RealClock();
}

void SetClock(Clock* clock) {
    g_clock.store(clock, std::memory_order_release);
    detail::WakeTimedWaiters();
}

ManualClock::ManualClock(uint64_t startTickMs, int64_t realtimeNs)
    : monoNs_(static_cast<int64_t>(startTickMs) * 1000000LL), realNs_(realtimeNs) {}

int64_t ManualClock::MonotonicNs() {
    std::lock_guard<std::mutex> g(lock_);
    return monoNs_;
}

int64_t ManualClock::RealtimeNs() {
    std::lock_guard<std::mutex> g(lock_);
    return realNs_;
}

void ManualClock::SleepMs(uint32_t ms) {
    Advance(ms);
}

void ManualClock::Advance(uint64_t ms) {
    AdvanceNs(static_cast<int64_t>(ms) * 1000000LL);
}

void ManualClock::AdvanceNs(int64_t ns) {
    {
        std::lock_guard<std::mutex> g(lock_);
        monoNs_ += ns;
        realNs_ += ns;
    }
    detail::WakeTimedWaiters();
}

bool ManualClock::WaitForTimedWaiters(size_t count, uint32_t realTimeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(realTimeoutMs);
    while (detail::TimedWaiterCount() < count) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void ManualClock::SetRealtimeNs(int64_t ns) {
    std::lock_guard<std::mutex> g(lock_);
    realNs_ = ns;
}

ScopedClock::ScopedClock(Clock& clock) : previous_(g_clock.load()) {
    SetClock(&clock);
}
ScopedClock::~ScopedClock() {
    SetClock(previous_);
}

}  // namespace sys

uint32_t GetTickCount() {
    return static_cast<uint32_t>(GetTickCount64());
}

uint64_t GetTickCount64() {
    return static_cast<uint64_t>(sys::CurrentClock().MonotonicNs() / 1000000LL);
}

void Sleep(DWORD ms) {
    sys::CurrentClock().SleepMs(ms);
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (!count) return 0;
    count->QuadPart = sys::CurrentClock().MonotonicNs();
    return 1;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (!frequency) return 0;
    frequency->QuadPart = 1000000000LL;
    return 1;
}

namespace {
void Fill(SYSTEMTIME* st, bool local) {
    int64_t ns = sys::CurrentClock().RealtimeNs();
    int64_t secs = ns / 1000000000LL;
    int64_t rem = ns % 1000000000LL;
    if (rem < 0) {
        rem += 1000000000LL;
        --secs;
    }
    time_t t = static_cast<time_t>(secs);
    tm parts{};
    if (local)
        localtime_r(&t, &parts);
    else
        gmtime_r(&t, &parts);
    st->wYear = static_cast<WORD>(parts.tm_year + 1900);
    st->wMonth = static_cast<WORD>(parts.tm_mon + 1);
    st->wDayOfWeek = static_cast<WORD>(parts.tm_wday);
    st->wDay = static_cast<WORD>(parts.tm_mday);
    st->wHour = static_cast<WORD>(parts.tm_hour);
    st->wMinute = static_cast<WORD>(parts.tm_min);
    st->wSecond = static_cast<WORD>(parts.tm_sec);
    st->wMilliseconds = static_cast<WORD>(rem / 1000000LL);
}
}  // namespace

void GetLocalTime(SYSTEMTIME* st) {
    if (st) Fill(st, true);
}

void GetSystemTime(SYSTEMTIME* st) {
    if (st) Fill(st, false);
}
