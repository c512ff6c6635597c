#pragma once
// Message queues of window threads.
//
// Contract for the forms layer (and any other window implementation):
// - A window is a MessageReceiver registered with sys::RegisterWindow on the
//   thread that runs it (the window thread). The returned HWND is never reused,
//   so a stale handle can never reach a newer window.
// - sys::UnregisterWindow is called on that same thread before the receiver is
//   destroyed. Messages still queued for it are dropped when their turn comes.
// - Dispatch runs on the owner thread only, from ProcessMessages (or the
//   other pumps below) or directly from a SendMessage made on that thread.
//   It may pump again (a modal loop): the queue is re-entrant.
//
// Posted payloads: a receiver that handles a posted message whose lParam or
// wParam carries heap memory frees it. When PostMessage fails (the target is
// gone or never was) the poster keeps the payload and frees it itself.
//
// One thread is the main window thread (by default the process's first
// thread); TThread::Synchronize and TThread::Queue run closures there.
#include <cstdint>
#include <functional>

#include "system/Sync.h"

class MessageReceiver {
public:
    virtual ~MessageReceiver() = default;
    virtual LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
};

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_COPYDATA = 0x004A;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_IME_COMPOSITION = 0x010F;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MENUCOMMAND = 0x0126;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

// Wake masks of MsgWaitForMultipleObjects; every mask wakes on any message.
constexpr DWORD QS_POSTMESSAGE = 0x0008;
constexpr DWORD QS_TIMER = 0x0010;
constexpr DWORD QS_SENDMESSAGE = 0x0040;
constexpr DWORD QS_ALLEVENTS = 0x04BF;
constexpr DWORD QS_ALLINPUT = 0x04FF;

// Queues the message on the target's thread. Fails (0, ERROR_INVALID_WINDOW_HANDLE)
// when the target is not a live window; the caller then still owns any payload.
BOOL PostMessage(HWND target, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostMessageA(HWND target, UINT msg, WPARAM wParam, LPARAM lParam);

// Calls the target's Dispatch and returns its result: directly on the owner
// thread, otherwise through the owner's queue while the caller waits. 0 when
// the target is gone.
LRESULT SendMessage(HWND target, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageA(HWND target, UINT msg, WPARAM wParam, LPARAM lParam);

BOOL IsWindow(HWND target);

// Waits for the handles as WaitForMultipleObjects does, or for a message on
// the calling thread's queue: then returns WAIT_OBJECT_0 + count.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask);

namespace sys {

HWND RegisterWindow(MessageReceiver* receiver);
void UnregisterWindow(HWND target);

DWORD MainThreadId();
bool IsMainThread();
// Makes the calling thread the main window thread (a test driver's thread).
void SetMainThread();

// Runs `closure` on the main window thread when it next pumps; returns at once.
void QueueOnMainThread(std::function<void()> closure);
// Runs `closure` on the main window thread and waits for it; on that thread
// it runs at once. An exception of the closure is rethrown to the caller.
void SynchronizeOnMainThread(const std::function<void()>& closure);

// Dispatches everything queued for the calling thread, including what the
// handlers queue meanwhile. Returns the number of items handled.
int ProcessMessages();
// Dispatches one queued item when there is one.
bool ProcessOneMessage();
// Handles only sent messages and closures, not posted messages: what a thread
// that waits for a worker must still serve so the worker can finish.
int CheckSynchronize();
// A wait of the calling thread's own (a window system's event wait) learns of new items
// through hook: it runs after every item queued for this thread, on the thread that queues
// it, under the queue's lock, so it must neither queue nor wait. Null removes it.
void SetWakeHook(std::function<void()> hook);
// Number of items waiting in the calling thread's queue.
int PendingMessages();

}  // namespace sys
