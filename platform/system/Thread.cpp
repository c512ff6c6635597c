#include "system/Thread.h"

#include <pthread.h>

#include <chrono>
#include <thread>
#include <typeinfo>

#include "rtl/Exception.h"
#include "system/KernelObject.h"
#include "system/Messages.h"

using namespace sys::detail;

namespace {

// The waitable side of a TThread: signalled once the body has ended.
class ThreadObject : public KernelObject {
public:
    bool IsSignalled(DWORD) const override { return ended; }
    bool ended = false;
    DWORD exitCode = STILL_ACTIVE;
};

HANDLE NewThreadHandle() {
    return Publish(new ThreadObject);
}

void MarkEnded(HANDLE h, DWORD exitCode) {
    std::lock_guard<std::mutex> g(WaitLock());
    auto* t = dynamic_cast<ThreadObject*>(LookupLocked(h));
    if (!t) return;
    t->ended = true;
    t->exitCode = exitCode;
    t->NotifyLocked();
}

}  // namespace

BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode) {
    std::lock_guard<std::mutex> g(WaitLock());
    auto* t = dynamic_cast<ThreadObject*>(LookupLocked(thread));
    if (!t || !exitCode) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    *exitCode = t->exitCode;
    return 1;
}

TThread::TThread(bool CreateSuspended) : handle_(NewThreadHandle()) {
    if (!CreateSuspended) Start();
}

TThread::~TThread() {
    if (started_ && !finished_.load()) {
        Terminate();
        WaitFor();
    }
    if (started_ && pthread_) {
        auto t = static_cast<pthread_t>(pthread_);
        // FreeOnTerminate set after Start: the thread deletes itself and cannot join itself.
        if (pthread_equal(t, pthread_self()))
            pthread_detach(t);
        else
            pthread_join(t, nullptr);
    }
    CloseHandle(handle_);
}

void TThread::Start() {
    if (started_) throw EThread("De thread is al gestart");
    started_ = true;
    pthread_t t;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    bool selfFree = FreeOnTerminate.load();
    if (selfFree) pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    int rc = pthread_create(&t, &attr, &TThread::Trampoline, this);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        started_ = false;
        throw EThread("Aanmaken van de thread mislukt");
    }
    // A self-freeing thread may be gone already; its handle must not be kept.
    if (!selfFree) pthread_ = static_cast<unsigned long>(t);
}

void TThread::Resume() {
    if (!started_) Start();
}

void TThread::Terminate() {
    Terminated.store(true);
}

DWORD TThread::WaitFor() {
    if (!started_) throw EThread("Kan niet wachten op een thread die niet gestart is");
    if (GetCurrentThreadId() == threadId_.load()) throw EThread("Een thread kan niet op zichzelf wachten");
    if (sys::IsMainThread()) {
        for (;;) {
            DWORD r = MsgWaitForMultipleObjects(1, &handle_, 0, INFINITE, QS_SENDMESSAGE);
            if (r == WAIT_OBJECT_0) break;
            sys::CheckSynchronize();
            // Posted messages wait for the main loop; do not spin on them.
            if (r == WAIT_OBJECT_0 + 1 && sys::PendingMessages() > 0) WaitForSingleObject(handle_, 10);
        }
    } else {
        WaitForSingleObject(handle_, INFINITE);
    }
    return static_cast<DWORD>(ReturnValue.load());
}

void TThread::Synchronize(const std::function<void()>& method) {
    sys::SynchronizeOnMainThread(method);
}

void TThread::Synchronize(TThread*, const std::function<void()>& method) {
    sys::SynchronizeOnMainThread(method);
}

void TThread::Queue(std::function<void()> method) {
    sys::QueueOnMainThread(std::move(method));
}

void TThread::Queue(TThread*, std::function<void()> method) {
    sys::QueueOnMainThread(std::move(method));
}

void TThread::DoTerminate() {
    if (OnTerminate) Synchronize([this] { OnTerminate(this); });
}

void TThread::Execute() {
    // Reached only while the object is still a bare TThread: its derived
    // constructor has not run yet. Once it has, dispatch to the real body.
    while (typeid(*this) == typeid(TThread)) {
        if (Terminated.load()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Execute();
}

void* TThread::Trampoline(void* self) {
    static_cast<TThread*>(self)->Run();
    return nullptr;
}

void TThread::Run() {
    threadId_.store(GetCurrentThreadId());
    try {
        Execute();
    } catch (...) {
        FatalException = std::current_exception();
    }
    try {
        DoTerminate();
    } catch (...) {
        if (!FatalException) FatalException = std::current_exception();
    }
    bool selfFree = FreeOnTerminate.load();
    finished_.store(true);
    if (selfFree) {
        MarkEnded(handle_, static_cast<DWORD>(ReturnValue.load()));
        delete this;
        return;
    }
    MarkEnded(handle_, static_cast<DWORD>(ReturnValue.load()));
}
