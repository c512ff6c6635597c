#pragma once
// The service runtime's recursive lock and scope guard. The owning thread may
// enter again; each Enter needs its own Leave.
#include "system/Sync.h"

class ZtCriticalSection {
public:
    ZtCriticalSection() { InitializeCriticalSection(&cs_); }
    ~ZtCriticalSection() { DeleteCriticalSection(&cs_); }
    ZtCriticalSection(const ZtCriticalSection&) = delete;
    ZtCriticalSection& operator=(const ZtCriticalSection&) = delete;

    void Enter() { EnterCriticalSection(&cs_); }
    void Leave() { LeaveCriticalSection(&cs_); }

private:
    CRITICAL_SECTION cs_;
};

// Enters the section for the guard's lifetime and leaves it on every way out,
// exceptions included. The section must outlive the guard.
class AutoCriticalSection {
public:
    explicit AutoCriticalSection(ZtCriticalSection& cs) : cs_(cs) { cs_.Enter(); }
    ~AutoCriticalSection() { cs_.Leave(); }
    AutoCriticalSection(const AutoCriticalSection&) = delete;
    AutoCriticalSection& operator=(const AutoCriticalSection&) = delete;

private:
    ZtCriticalSection& cs_;
};
