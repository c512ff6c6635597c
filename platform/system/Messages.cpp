#include "system/Messages.h"

#include <unistd.h>

#include <atomic>
#include <deque>
#include <exception>
#include <memory>
#include <unordered_map>

#include "system/KernelObject.h"

using namespace sys::detail;

namespace {

// A cross-thread SendMessage or Synchronize: the caller waits until `done`.
struct SyncCall {
    bool done = false;
    LRESULT result = 0;
    std::exception_ptr error;
    Waiter waiter;
};

enum class Kind { Posted, Sent, Closure };

struct Item {
    Kind kind;
    HWND target = nullptr;
    UINT msg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::function<void()> closure;
    std::shared_ptr<SyncCall> call;
};

// A thread's queue; signalled while it holds items. All fields under WaitLock().
class QueueObject : public KernelObject {
public:
    bool IsSignalled(DWORD) const override { return !items.empty(); }
    std::deque<Item> items;
    bool dead = false;
    std::function<void()> wake;
};

struct WindowEntry {
    MessageReceiver* receiver;
    DWORD owner;
};

// Under WaitLock(); leaked so that exiting threads never see them destroyed.
std::unordered_map<DWORD, QueueObject*>& Queues() {
    static auto* m = new std::unordered_map<DWORD, QueueObject*>;
    return *m;
}
std::unordered_map<uintptr_t, WindowEntry>& Windows() {
    static auto* m = new std::unordered_map<uintptr_t, WindowEntry>;
    return *m;
}
uintptr_t g_nextWindow = 0x10000;
std::atomic<DWORD> g_mainThread{0};

void FinishCallLocked(SyncCall& call) {
    call.done = true;
    call.waiter.cv.notify_all();
}

// Ends the calling thread's queue when the thread ends: waiting senders are
// released with 0 and queued items are dropped.
struct QueueOwner {
    DWORD tid = 0;
    ~QueueOwner() {
        if (!tid) return;
        std::unique_lock<std::mutex> lk(WaitLock());
        auto it = Queues().find(tid);
        if (it == Queues().end()) return;
        QueueObject* q = it->second;
        Queues().erase(it);
        q->dead = true;
        for (Item& item : q->items) {
            if (item.call) FinishCallLocked(*item.call);
        }
        q->items.clear();
        for (auto w = Windows().begin(); w != Windows().end();) {
            w = w->second.owner == tid ? Windows().erase(w) : std::next(w);
        }
        ReleaseLocked(lk, q);
    }
};
thread_local QueueOwner t_queueOwner;

// The queue of `tid`, created on first use (under WaitLock()). Only the thread
// itself or the main thread's queue may be created here, so queues of ended
// threads cannot be revived.
QueueObject* QueueOfLocked(DWORD tid, bool create) {
    auto it = Queues().find(tid);
    if (it != Queues().end()) return it->second;
    if (!create) return nullptr;
    auto* q = new QueueObject;
    Queues()[tid] = q;
    if (tid == GetCurrentThreadId()) t_queueOwner.tid = tid;
    return q;
}

QueueObject* OwnQueueLocked() {
    return QueueOfLocked(GetCurrentThreadId(), true);
}

DWORD MainTid() {
    DWORD t = g_mainThread.load();
    return t ? t : static_cast<DWORD>(getpid());
}

void Run(Item& item) {
    switch (item.kind) {
        case Kind::Closure:
            if (!item.call) {
                item.closure();
                return;
            }
            {
                std::exception_ptr error;
                try {
                    item.closure();
                } catch (...) {
                    error = std::current_exception();
                }
                std::lock_guard<std::mutex> g(WaitLock());
                item.call->error = error;
                FinishCallLocked(*item.call);
            }
            return;
        case Kind::Posted:
        case Kind::Sent: {
            MessageReceiver* receiver = nullptr;
            {
                std::lock_guard<std::mutex> g(WaitLock());
                auto it = Windows().find(reinterpret_cast<uintptr_t>(item.target));
                if (it != Windows().end()) receiver = it->second.receiver;
            }
            LRESULT result = 0;
            std::exception_ptr error;
            if (receiver) {
                if (item.kind == Kind::Posted) {
                    receiver->Dispatch(item.msg, item.wParam, item.lParam);
                    return;
                }
                try {
                    result = receiver->Dispatch(item.msg, item.wParam, item.lParam);
                } catch (...) {
                    error = std::current_exception();
                }
            }
            if (item.call) {
                std::lock_guard<std::mutex> g(WaitLock());
                item.call->result = result;
                item.call->error = error;
                FinishCallLocked(*item.call);
            }
            return;
        }
    }
}

bool TakeOne(bool syncOnly, Item& out) {
    std::lock_guard<std::mutex> g(WaitLock());
    QueueObject* q = OwnQueueLocked();
    for (auto it = q->items.begin(); it != q->items.end(); ++it) {
        if (syncOnly && it->kind == Kind::Posted) continue;
        out = std::move(*it);
        q->items.erase(it);
        return true;
    }
    return false;
}

// Queues an item for `tid` and, when `call` is set, waits until it is done.
bool Deliver(DWORD tid, Item item, bool createQueue) {
    std::unique_lock<std::mutex> lk(WaitLock());
    QueueObject* q = QueueOfLocked(tid, createQueue);
    if (!q || q->dead) return false;
    std::shared_ptr<SyncCall> call = item.call;
    q->items.push_back(std::move(item));
    q->NotifyLocked();
    if (q->wake) q->wake();
    if (call) call->waiter.cv.wait(lk, [&] { return call->done; });
    return true;
}

}  // namespace

namespace sys::detail {
KernelObject* CurrentQueueObject() {
    std::lock_guard<std::mutex> g(WaitLock());
    QueueObject* q = OwnQueueLocked();
    AddRefLocked(q);  // for the wait; dropped by the caller
    return q;
}
}  // namespace sys::detail

BOOL PostMessage(HWND target, UINT msg, WPARAM wParam, LPARAM lParam) {
    DWORD owner;
    {
        std::lock_guard<std::mutex> g(WaitLock());
        auto it = Windows().find(reinterpret_cast<uintptr_t>(target));
        if (it == Windows().end()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        owner = it->second.owner;
    }
    Item item{Kind::Posted, target, msg, wParam, lParam, {}, {}};
    if (!Deliver(owner, std::move(item), false)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return 1;
}

BOOL PostMessageA(HWND target, UINT msg, WPARAM wParam, LPARAM lParam) {
    return PostMessage(target, msg, wParam, lParam);
}

LRESULT SendMessage(HWND target, UINT msg, WPARAM wParam, LPARAM lParam) {
    DWORD owner;
    MessageReceiver* receiver;
    {
        std::lock_guard<std::mutex> g(WaitLock());
        auto it = Windows().find(reinterpret_cast<uintptr_t>(target));
        if (it == Windows().end()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        owner = it->second.owner;
        receiver = it->second.receiver;
    }
    if (owner == GetCurrentThreadId()) return receiver->Dispatch(msg, wParam, lParam);
    auto call = std::make_shared<SyncCall>();
    Item item{Kind::Sent, target, msg, wParam, lParam, {}, call};
    if (!Deliver(owner, std::move(item), false)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (call->error) std::rethrow_exception(call->error);
    return call->result;
}

LRESULT SendMessageA(HWND target, UINT msg, WPARAM wParam, LPARAM lParam) {
    return SendMessage(target, msg, wParam, lParam);
}

BOOL IsWindow(HWND target) {
    std::lock_guard<std::mutex> g(WaitLock());
    return Windows().count(reinterpret_cast<uintptr_t>(target)) ? 1 : 0;
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, DWORD) {
    KernelObject* queue = CurrentQueueObject();
    DWORD r = WaitHandles(count, handles, waitAll != 0, milliseconds, queue);
    Release(queue);
    return r;
}

namespace sys {

HWND RegisterWindow(MessageReceiver* receiver) {
    std::lock_guard<std::mutex> g(WaitLock());
    OwnQueueLocked();
    uintptr_t id = g_nextWindow;
    g_nextWindow += 4;
    Windows()[id] = WindowEntry{receiver, GetCurrentThreadId()};
    return reinterpret_cast<HWND>(id);
}

void UnregisterWindow(HWND target) {
    std::lock_guard<std::mutex> g(WaitLock());
    Windows().erase(reinterpret_cast<uintptr_t>(target));
}

DWORD MainThreadId() {
    return MainTid();
}
bool IsMainThread() {
    return GetCurrentThreadId() == MainTid();
}
void SetMainThread() {
    g_mainThread.store(GetCurrentThreadId());
}

void QueueOnMainThread(std::function<void()> closure) {
    Item item{Kind::Closure, nullptr, 0, 0, 0, std::move(closure), {}};
    Deliver(MainTid(), std::move(item), true);
}

void SynchronizeOnMainThread(const std::function<void()>& closure) {
    if (IsMainThread()) {
        closure();
        return;
    }
    auto call = std::make_shared<SyncCall>();
    Item item{Kind::Closure, nullptr, 0, 0, 0, closure, call};
    Deliver(MainTid(), std::move(item), true);
    if (call->error) std::rethrow_exception(call->error);
}

bool ProcessOneMessage() {
    Item item;
    if (!TakeOne(false, item)) return false;
    Run(item);
    return true;
}

int ProcessMessages() {
    int n = 0;
    while (ProcessOneMessage()) ++n;
    return n;
}

int CheckSynchronize() {
    int n = 0;
    Item item;
    while (TakeOne(true, item)) {
        Run(item);
        ++n;
    }
    return n;
}

void SetWakeHook(std::function<void()> hook) {
    std::lock_guard<std::mutex> g(WaitLock());
    OwnQueueLocked()->wake = std::move(hook);
}

int PendingMessages() {
    std::lock_guard<std::mutex> g(WaitLock());
    return static_cast<int>(OwnQueueLocked()->items.size());
}

}  // namespace sys
