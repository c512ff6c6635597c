#include "system/Sync.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <unordered_set>

#include "system/Clock.h"
#include "system/KernelObject.h"

namespace sys::detail {
namespace {

// Leaked on purpose: threads may still wait or exit while statics are destroyed.
struct Registry {
    std::mutex lock;
    std::unordered_set<KernelObject*> live;
    std::unordered_set<Waiter*> timed;  // waiters with a time-out, for manual clocks
    std::map<std::string, EventObject*> namedEvents;
};

Registry& Reg() {
    static Registry* r = new Registry;
    return *r;
}

class MutexObject;

// Mutexes held by this thread; released as abandoned when the thread ends.
struct HeldMutexes {
    std::vector<MutexObject*> held;
    ~HeldMutexes();
};
thread_local HeldMutexes t_held;

class MutexObject : public KernelObject {
public:
    bool IsSignalled(DWORD tid) const override { return owner == 0 || owner == tid; }
    bool Acquire(DWORD tid) override {
        if (owner == tid) {
            ++count;
            return false;
        }
        owner = tid;
        count = 1;
        ++refs;  // the owner's list keeps the object alive
        t_held.held.push_back(this);
        bool wasAbandoned = abandoned;
        abandoned = false;
        return wasAbandoned;
    }

    DWORD owner = 0;
    uint32_t count = 0;
    bool abandoned = false;
};

HeldMutexes::~HeldMutexes() {
    if (held.empty()) return;
    std::unique_lock<std::mutex> lk(Reg().lock);
    DWORD self = GetCurrentThreadId();
    std::vector<MutexObject*> list;
    list.swap(held);
    for (MutexObject* m : list) {
        if (m->owner == self) {
            m->owner = 0;
            m->count = 0;
            m->abandoned = true;
            m->NotifyLocked();
        }
        ReleaseLocked(lk, m);
    }
}

}  // namespace

std::mutex& WaitLock() {
    return Reg().lock;
}

KernelObject::KernelObject() = default;
KernelObject::~KernelObject() = default;

void KernelObject::NotifyLocked() {
    for (Waiter* w : waiters) w->cv.notify_one();
}

HANDLE Publish(KernelObject* object) {
    std::lock_guard<std::mutex> g(Reg().lock);
    Reg().live.insert(object);
    return object;
}

KernelObject* LookupLocked(HANDLE handle) {
    auto* object = static_cast<KernelObject*>(handle);
    if (!handle || handle == INVALID_HANDLE_VALUE) return nullptr;
    auto it = Reg().live.find(object);
    if (it == Reg().live.end() || object->closed) return nullptr;
    return object;
}

void AddRefLocked(KernelObject* object) {
    ++object->refs;
}

void ReleaseLocked(std::unique_lock<std::mutex>& lock, KernelObject* object) {
    if (--object->refs > 0) return;
    Reg().live.erase(object);
    // Destructors may call hooks that take the lock themselves.
    lock.unlock();
    delete object;
    lock.lock();
}

void Release(KernelObject* object) {
    std::unique_lock<std::mutex> lk(Reg().lock);
    ReleaseLocked(lk, object);
}

void WakeTimedWaiters() {
    std::lock_guard<std::mutex> g(Reg().lock);
    for (Waiter* w : Reg().timed) w->cv.notify_one();
}

size_t TimedWaiterCount() {
    std::lock_guard<std::mutex> g(Reg().lock);
    return Reg().timed.size();
}

DWORD WaitLocked(std::unique_lock<std::mutex>& lock, KernelObject* const* objects, DWORD count, bool waitAll,
                 DWORD milliseconds) {
    const DWORD self = GetCurrentThreadId();
    Clock& clock = CurrentClock();
    const bool timed = milliseconds != INFINITE;
    const int64_t deadline = timed ? clock.MonotonicNs() + static_cast<int64_t>(milliseconds) * 1000000LL : 0;

    Waiter me;
    bool registered = false;
    auto unregister = [&] {
        if (!registered) return;
        for (DWORD i = 0; i < count; ++i) {
            auto& ws = objects[i]->waiters;
            for (auto it = ws.begin(); it != ws.end(); ++it) {
                if (*it == &me) {
                    ws.erase(it);
                    break;
                }
            }
        }
        if (timed) Reg().timed.erase(&me);
        registered = false;
    };

    for (;;) {
        if (!waitAll) {
            for (DWORD i = 0; i < count; ++i) {
                if (objects[i]->IsSignalled(self)) {
                    unregister();
                    bool abandoned = objects[i]->Acquire(self);
                    return (abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + i;
                }
            }
        } else {
            bool all = true;
            for (DWORD i = 0; i < count && all; ++i) all = objects[i]->IsSignalled(self);
            if (all) {
                unregister();
                DWORD result = WAIT_OBJECT_0;
                for (DWORD i = 0; i < count; ++i) {
                    if (objects[i]->Acquire(self) && result == WAIT_OBJECT_0) result = WAIT_ABANDONED_0 + i;
                }
                return result;
            }
        }
        if (milliseconds == 0) {
            for (DWORD i = 0; i < count; ++i) objects[i]->BeforeSleep();
            unregister();
            return WAIT_TIMEOUT;
        }
        int64_t now = timed ? clock.MonotonicNs() : 0;
        if (timed && now >= deadline) {
            unregister();
            return WAIT_TIMEOUT;
        }
        for (DWORD i = 0; i < count; ++i) objects[i]->BeforeSleep();
        if (!registered) {
            for (DWORD i = 0; i < count; ++i) objects[i]->waiters.push_back(&me);
            if (timed) Reg().timed.insert(&me);
            registered = true;
        }
        if (!timed || clock.IsManual())
            me.cv.wait(lock);
        else
            me.cv.wait_for(lock, std::chrono::nanoseconds(deadline - now));
    }
}

DWORD WaitHandles(DWORD count, const HANDLE* handles, bool waitAll, DWORD milliseconds, KernelObject* extra) {
    if (count > MAXIMUM_WAIT_OBJECTS || (count > 0 && !handles) || (count == 0 && !extra)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::unique_lock<std::mutex> lk(Reg().lock);
    KernelObject* objects[MAXIMUM_WAIT_OBJECTS + 1];
    DWORD n = 0;
    for (DWORD i = 0; i < count; ++i) {
        KernelObject* o = LookupLocked(handles[i]);
        if (!o) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        if (waitAll) {
            for (DWORD j = 0; j < n; ++j) {
                if (objects[j] == o) {  // one object twice cannot be taken "all at once"
                    SetLastError(ERROR_INVALID_PARAMETER);
                    return WAIT_FAILED;
                }
            }
        }
        objects[n++] = o;
    }
    if (extra) objects[n++] = extra;
    for (DWORD i = 0; i < n; ++i) AddRefLocked(objects[i]);
    DWORD result = WaitLocked(lk, objects, n, waitAll, milliseconds);
    for (DWORD i = 0; i < n; ++i) ReleaseLocked(lk, objects[i]);
    return result;
}

EventObject::~EventObject() {
    if (attachedSockets > 0) SocketEventClosed(this);
}

bool EventObject::Acquire(DWORD) {
    if (!manualReset) ResetLocked();
    return false;
}

void EventObject::OnClose() {
    if (!name.empty()) {
        auto it = Reg().namedEvents.find(name);
        if (it != Reg().namedEvents.end() && it->second == this) Reg().namedEvents.erase(it);
    }
}

void EventObject::SetLocked() {
    state = true;
    NotifyLocked();
}

void EventObject::ResetLocked() {
    if (!state) return;
    state = false;
    if (attachedSockets > 0) rearmSockets = true;
}

void EventObject::BeforeSleep() {
    if (rearmSockets && !state && attachedSockets > 0) {
        rearmSockets = false;
        SocketEventCleared(this);
    }
}

}  // namespace sys::detail

using namespace sys::detail;

DWORD GetCurrentThreadId() {
    thread_local DWORD id = static_cast<DWORD>(syscall(SYS_gettid));
    return id;
}

DWORD GetCurrentProcessId() {
    return static_cast<DWORD>(getpid());
}

HANDLE CreateEvent(void*, BOOL manualReset, BOOL initialState, const char* name) {
    if (name && *name) {
        std::lock_guard<std::mutex> g(WaitLock());
        auto it = Reg().namedEvents.find(name);
        if (it != Reg().namedEvents.end()) {
            // A second handle to the same event: one more reference to close.
            ++it->second->refs;
            ++it->second->handles;
            SetLastError(ERROR_ALREADY_EXISTS);
            return it->second;
        }
        auto* e = new EventObject(manualReset != 0, initialState != 0);
        e->name = name;
        Reg().namedEvents[name] = e;
        Reg().live.insert(e);
        SetLastError(ERROR_SUCCESS);
        return e;
    }
    SetLastError(ERROR_SUCCESS);
    return Publish(new EventObject(manualReset != 0, initialState != 0));
}

HANDLE CreateEventA(void* security, BOOL manualReset, BOOL initialState, const char* name) {
    return CreateEvent(security, manualReset, initialState, name);
}

namespace {
EventObject* LookupEventLocked(HANDLE h) {
    auto* e = dynamic_cast<EventObject*>(LookupLocked(h));
    if (!e) SetLastError(ERROR_INVALID_HANDLE);
    return e;
}
}  // namespace

BOOL SetEvent(HANDLE event) {
    std::lock_guard<std::mutex> g(WaitLock());
    EventObject* e = LookupEventLocked(event);
    if (!e) return 0;
    e->SetLocked();
    return 1;
}

BOOL ResetEvent(HANDLE event) {
    std::lock_guard<std::mutex> g(WaitLock());
    EventObject* e = LookupEventLocked(event);
    if (!e) return 0;
    e->ResetLocked();
    return 1;
}

HANDLE CreateMutex(void*, BOOL initialOwner, const char*) {
    auto* m = new MutexObject;
    HANDLE h = Publish(m);
    if (initialOwner) {
        std::lock_guard<std::mutex> g(WaitLock());
        m->Acquire(GetCurrentThreadId());
    }
    SetLastError(ERROR_SUCCESS);
    return h;
}

HANDLE CreateMutexA(void* security, BOOL initialOwner, const char* name) {
    return CreateMutex(security, initialOwner, name);
}

BOOL ReleaseMutex(HANDLE mutex) {
    std::unique_lock<std::mutex> lk(WaitLock());
    auto* m = dynamic_cast<MutexObject*>(LookupLocked(mutex));
    if (!m) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (m->owner != GetCurrentThreadId() || m->count == 0) {
        SetLastError(ERROR_NOT_OWNER);
        return 0;
    }
    if (--m->count == 0) {
        m->owner = 0;
        auto& held = t_held.held;
        for (auto it = held.begin(); it != held.end(); ++it) {
            if (*it == m) {
                held.erase(it);
                break;
            }
        }
        m->NotifyLocked();
        ReleaseLocked(lk, m);
    }
    return 1;
}

BOOL CloseHandle(HANDLE handle) {
    std::unique_lock<std::mutex> lk(WaitLock());
    KernelObject* o = LookupLocked(handle);
    if (!o) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (--o->handles == 0) {
        o->closed = true;
        o->OnClose();
    }
    ReleaseLocked(lk, o);
    return 1;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    return WaitHandles(1, &handle, false, milliseconds, nullptr);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
    if (count == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    return WaitHandles(count, handles, waitAll != 0, milliseconds, nullptr);
}

DWORD WaitForSingleObjectEx(HANDLE handle, DWORD milliseconds, BOOL) {
    return WaitForSingleObject(handle, milliseconds);
}

DWORD WaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, BOOL) {
    return WaitForMultipleObjects(count, handles, waitAll, milliseconds);
}

void InitializeCriticalSection(CRITICAL_SECTION* cs) {
    cs->impl = new std::recursive_mutex;
}

void DeleteCriticalSection(CRITICAL_SECTION* cs) {
    delete cs->impl;
    cs->impl = nullptr;
}

void EnterCriticalSection(CRITICAL_SECTION* cs) {
    cs->impl->lock();
}
void LeaveCriticalSection(CRITICAL_SECTION* cs) {
    cs->impl->unlock();
}
BOOL TryEnterCriticalSection(CRITICAL_SECTION* cs) {
    return cs->impl->try_lock() ? 1 : 0;
}
