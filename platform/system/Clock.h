#pragma once
// Clocks of the system layer. Everything that measures time (tick counts,
// time-outs of waits, sleeps, the local and system time, the timers of the
// forms layer) reads one process-wide clock, so a test can replace the real
// clock by a ManualClock and run time-outs and timers without waiting.
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "system/WinTypes.h"

namespace sys {

class Clock {
public:
    virtual ~Clock() = default;
    // Nanoseconds on a monotonic scale with an arbitrary origin.
    virtual int64_t MonotonicNs() = 0;
    // Nanoseconds since 1-1-1970 00:00 UTC.
    virtual int64_t RealtimeNs() = 0;
    // Lets the calling thread pass `ms` milliseconds of this clock.
    virtual void SleepMs(uint32_t ms) = 0;
    // A manual clock only moves when told; waits cannot use the OS time-outs.
    virtual bool IsManual() const { return false; }
};

// The clock of the operating system (CLOCK_MONOTONIC, CLOCK_REALTIME).
Clock& RealClock();

// The clock in use. Not to be switched while other threads wait on time-outs.
Clock& CurrentClock();
void SetClock(Clock* clock);  // nullptr restores the real clock

// A clock that stands still until Advance. Time-outs of waits and due timers
// follow it: Advance wakes every timed wait, which then re-checks its deadline.
// Sleep on a manual clock advances it by the slept time, so code under test
// that sleeps does not hang the test; it never blocks.
class ManualClock : public Clock {
public:
    // The monotonic reading starts at `startTickMs` milliseconds (a test of the
    // 32-bit wrap starts near 0xFFFFFFFF); the wall time at `realtimeNs`.
    explicit ManualClock(uint64_t startTickMs = 1000000, int64_t realtimeNs = 1700000000LL * 1000000000LL);
    int64_t MonotonicNs() override;
    int64_t RealtimeNs() override;
    void SleepMs(uint32_t ms) override;
    bool IsManual() const override { return true; }

    void Advance(uint64_t ms);
    void AdvanceNs(int64_t ns);
    void SetRealtimeNs(int64_t ns);

    // Blocks in real time until at least `count` waits with a time-out are
    // waiting, at most `realTimeoutMs`; false when they never were. A waiter
    // fixes its deadline before it counts, so a test that advances the clock
    // after this never moves time past a waiter that has not started yet.
    bool WaitForTimedWaiters(size_t count, uint32_t realTimeoutMs = 10000);

private:
    std::mutex lock_;
    int64_t monoNs_;
    int64_t realNs_;
};

// Installs a clock for one scope (a test) and restores the previous one.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* previous_;
};

namespace detail {
// Called by a manual clock when it moves: wakes every waiter with a time-out.
void WakeTimedWaiters();
// How many waits with a time-out are waiting now.
size_t TimedWaiterCount();
}  // namespace detail

}  // namespace sys

// 32-bit millisecond tick count of the current clock; it wraps after 49.7 days,
// so callers subtract two readings as unsigned values.
uint32_t GetTickCount();
uint64_t GetTickCount64();

void Sleep(DWORD ms);

// The high-resolution counter counts nanoseconds: its frequency is 1e9.
struct LARGE_INTEGER {
    int64_t QuadPart;
};
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;  // 0 = Sunday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

// Local time follows TZ (Europe/Amsterdam on the tills), system time is UTC.
void GetLocalTime(SYSTEMTIME* st);
void GetSystemTime(SYSTEMTIME* st);
