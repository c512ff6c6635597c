#pragma once
// Internals shared by the kernel-object kinds of this package (events, mutexes,
// threads, processes, message queues). Not for callers outside platform/system.
//
// Invariant: every field of every kernel object, and every list of waiters, is
// read and changed only under WaitLock(). Waits hold it from their check to
// their sleep, so a signal can never fall between the two.
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "system/WinTypes.h"

namespace sys::detail {

std::mutex& WaitLock();

struct Waiter {
    std::condition_variable cv;
};

class KernelObject {
public:
    KernelObject();
    virtual ~KernelObject();
    KernelObject(const KernelObject&) = delete;
    KernelObject& operator=(const KernelObject&) = delete;

    // Both under WaitLock().
    virtual bool IsSignalled(DWORD threadId) const = 0;
    // Takes the object for a satisfied wait; true when it was an abandoned mutex.
    virtual bool Acquire(DWORD /*threadId*/) { return false; }
    // Called once when the last handle is closed (under WaitLock()).
    virtual void OnClose() {}
    // Called when a wait on this object is about to sleep (under WaitLock()).
    virtual void BeforeSleep() {}

    // Wakes every thread waiting on this object (under WaitLock()).
    void NotifyLocked();

    std::vector<Waiter*> waiters;
    int refs = 1;     // open handles plus waits in progress and other holders
    int handles = 1;  // open handles; the object is closed when none is left
    bool closed = false;
};

// Publishes a new object; the handle is its address.
HANDLE Publish(KernelObject* object);
// The live object behind a handle, or nullptr (under WaitLock()).
KernelObject* LookupLocked(HANDLE handle);
void AddRefLocked(KernelObject* object);
// Drops one reference; deletes the object when none is left. Takes the lock.
void Release(KernelObject* object);
void ReleaseLocked(std::unique_lock<std::mutex>& lock, KernelObject* object);

// Waits under `lock` (WaitLock(), held) on `count` live objects. Returns
// WAIT_OBJECT_0 + i, WAIT_ABANDONED_0 + i or WAIT_TIMEOUT.
DWORD WaitLocked(std::unique_lock<std::mutex>& lock, KernelObject* const* objects, DWORD count, bool waitAll,
                 DWORD milliseconds);

// Waits on handles plus, when `extra` is given, one more object after them.
DWORD WaitHandles(DWORD count, const HANDLE* handles, bool waitAll, DWORD milliseconds, KernelObject* extra);

// Event internals for the socket attachment (system/Sockets.h).
class EventObject : public KernelObject {
public:
    EventObject(bool manual, bool initial) : manualReset(manual), state(initial) {}
    ~EventObject() override;
    bool IsSignalled(DWORD) const override { return state; }
    bool Acquire(DWORD) override;
    void OnClose() override;
    void BeforeSleep() override;
    void SetLocked();
    void ResetLocked();

    bool manualReset;
    bool state;
    int attachedSockets = 0;
    // The attached sockets are watched again only when someone waits next:
    // the reader has had its chance to read what was reported, as with a
    // socket whose read report is re-enabled by its next recv.
    bool rearmSockets = false;
    std::string name;
};

// Hooks of the socket attachment: watch the event's sockets again (a wait on
// the cleared event begins), or the event is going away.
void SocketEventCleared(EventObject* event);
void SocketEventClosed(EventObject* event);

// The calling thread's message queue as a waitable object (system/Messages.h).
KernelObject* CurrentQueueObject();

}  // namespace sys::detail
