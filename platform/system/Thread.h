#pragma once
// TThread: a worker thread object whose body is the virtual Execute.
//
// - Created suspended or not; a suspended thread runs after Start (or Resume).
//   A thread that was never started never runs its Execute. A thread created
//   not suspended starts inside this base constructor; its body waits until
//   a derived constructor has begun, but may then run before that constructor
//   has set the derived members up. A derived class whose Execute needs its
//   own members at once is created suspended and started when complete.
// - Terminate only sets Terminated; Execute checks it and returns.
// - WaitFor blocks until Execute has returned and gives ReturnValue. Called on
//   the main window thread it keeps serving Synchronize and Queue calls, so a
//   worker that synchronises while being waited for does not dead-lock.
// - With FreeOnTerminate the object deletes itself after Execute; nobody may
//   touch it after Start then.
// - The destructor of a running thread terminates it and waits for it.
// - An exception that leaves Execute is kept in FatalException.
#include <atomic>
#include <exception>
#include <functional>

#include "system/Sync.h"

constexpr DWORD STILL_ACTIVE = 259;

// For a TThread's Handle: STILL_ACTIVE while the body runs, then ReturnValue.
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);

class TThread {
public:
    explicit TThread(bool CreateSuspended);
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    void Start();
    void Resume();
    void Terminate();
    DWORD WaitFor();

    // Runs `method` on the main window thread and waits for it.
    void Synchronize(const std::function<void()>& method);
    static void Synchronize(TThread* thread, const std::function<void()>& method);
    // Runs `method` on the main window thread later; returns at once.
    void Queue(std::function<void()> method);
    static void Queue(TThread* thread, std::function<void()> method);

    HANDLE Handle() const { return handle_; }
    DWORD ThreadID() const { return threadId_.load(); }
    bool Started() const { return started_; }
    bool Finished() const { return finished_.load(); }
    bool Suspended() const { return !started_; }

    std::atomic<bool> Terminated{false};
    std::atomic<bool> FreeOnTerminate{false};
    std::atomic<int> ReturnValue{0};
    std::exception_ptr FatalException;
    // Called on the main window thread after Execute has returned.
    std::function<void(TThread*)> OnTerminate;

    static DWORD CurrentThreadId() { return GetCurrentThreadId(); }

protected:
    // The body of the thread. A thread created running starts from this base
    // constructor, before the derived constructor has made the object what it
    // is; this base version waits for that and then runs the derived body.
    virtual void Execute();
    // Called on the thread itself after Execute; the default runs OnTerminate
    // on the main window thread.
    virtual void DoTerminate();

private:
    static void* Trampoline(void* self);
    void Run();

    HANDLE handle_;  // signalled when the body has ended
    std::atomic<DWORD> threadId_{0};
    bool started_ = false;
    std::atomic<bool> finished_{false};
    unsigned long pthread_ = 0;
};
