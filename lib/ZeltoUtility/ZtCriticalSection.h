#pragma once
// A process-local recursive lock and its scope guard. The owning thread may
// enter again; each Enter needs its own Leave.
#include "system/Sync.h"

namespace ZeltoUtility {

class ZtCriticalSection {
public:
    ZtCriticalSection();
    ~ZtCriticalSection();
    ZtCriticalSection(const ZtCriticalSection&) = delete;
    ZtCriticalSection& operator=(const ZtCriticalSection&) = delete;

    void Enter();
    void Leave();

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

}  // namespace ZeltoUtility
