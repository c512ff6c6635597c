#pragma once
// Kernel-object stand-ins: events, recursive mutexes, critical sections and
// the waits on them, with the Win32 results callers compare against.
//
// A HANDLE names one kernel object of this process (event, mutex, thread,
// process). Waits on up to MAXIMUM_WAIT_OBJECTS handles:
// - any mode: the lowest signalled index wins and only that object is taken
//   (an automatic-reset event is cleared, a mutex becomes owned); the others
//   stay as they are. A waiter that loses a race for an automatic-reset event
//   goes back to waiting.
// - all mode: returns once every object is signalled at the same moment, and
//   takes them all together.
// Time-outs run on the clock of system/Clock.h, so a manual clock drives them.
#include <cstdint>
#include <mutex>

#include "system/WinTypes.h"

constexpr DWORD WAIT_OBJECT_0 = 0x00000000u;
constexpr DWORD WAIT_ABANDONED = 0x00000080u;
constexpr DWORD WAIT_ABANDONED_0 = 0x00000080u;
constexpr DWORD WAIT_TIMEOUT = 0x00000102u;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

// Thread ids are the kernel's thread ids (gettid), as logs print them.
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();

// `security` is accepted for the callers' sake and ignored. A name makes the
// event process-wide by that name: a second create returns the same event and
// sets ERROR_ALREADY_EXISTS.
HANDLE CreateEvent(void* security, BOOL manualReset, BOOL initialState, const char* name);
HANDLE CreateEventA(void* security, BOOL manualReset, BOOL initialState, const char* name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// A recursive mutex: its owner may take it again and must release it as often.
// When the owning thread ends while holding it, the next waiter gets it with
// WAIT_ABANDONED (+ index): the data it guards may be half-changed.
HANDLE CreateMutex(void* security, BOOL initialOwner, const char* name);
HANDLE CreateMutexA(void* security, BOOL initialOwner, const char* name);
BOOL ReleaseMutex(HANDLE mutex);

BOOL CloseHandle(HANDLE handle);

namespace sys {
// Owns one kernel-object handle and closes it once with CloseHandle. Empty
// when it holds null or INVALID_HANDLE_VALUE.
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE h) : m_H(h) {}
    UniqueHandle(UniqueHandle&& other) noexcept : m_H(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { Reset(); }

    HANDLE Get() const { return m_H; }
    bool Valid() const { return m_H != nullptr && m_H != INVALID_HANDLE_VALUE; }
    explicit operator bool() const { return Valid(); }
    HANDLE Release() {
        HANDLE h = m_H;
        m_H = nullptr;
        return h;
    }
    void Reset(HANDLE h = nullptr) {
        if (Valid()) CloseHandle(m_H);
        m_H = h;
    }

private:
    HANDLE m_H = nullptr;
};
}  // namespace sys

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);
// There are no asynchronous procedure calls here: `alertable` changes nothing.
DWORD WaitForSingleObjectEx(HANDLE handle, DWORD milliseconds, BOOL alertable);
DWORD WaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                               BOOL alertable);

// Critical sections: recursive locks of one process, without time-outs.
struct CRITICAL_SECTION {
    std::recursive_mutex* impl = nullptr;
};
void InitializeCriticalSection(CRITICAL_SECTION* cs);
void DeleteCriticalSection(CRITICAL_SECTION* cs);
void EnterCriticalSection(CRITICAL_SECTION* cs);
void LeaveCriticalSection(CRITICAL_SECTION* cs);
BOOL TryEnterCriticalSection(CRITICAL_SECTION* cs);
