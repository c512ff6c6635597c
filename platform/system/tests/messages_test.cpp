#include "system/Messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Recorder : MessageReceiver {
    std::vector<UINT> seen;
    LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) override {
        seen.push_back(msg);
        if (msg == WM_USER + 1) delete reinterpret_cast<std::string*>(lParam);  // the receiver frees
        return static_cast<LRESULT>(wParam) * 2;
    }
};

struct Window {
    Recorder r;
    HWND h = sys::RegisterWindow(&r);
    ~Window() {
        if (h) sys::UnregisterWindow(h);
    }
};

TEST(MessageQueue, PostedMessagesArriveInOrderWhenPumped) {
    Window w;
    EXPECT_TRUE(PostMessage(w.h, WM_APP + 3, 0, 0));
    std::thread([&] { EXPECT_TRUE(PostMessage(w.h, WM_APP + 4, 0, 0)); }).join();
    EXPECT_TRUE(w.r.seen.empty());  // nothing is dispatched before the pump
    EXPECT_EQ(sys::ProcessMessages(), 2);
    EXPECT_EQ(w.r.seen, (std::vector<UINT>{WM_APP + 3, WM_APP + 4}));
}

TEST(MessageQueue, PosterKeepsAndFreesPayloadWhenTargetIsGone) {
    HWND stale;
    {
        Window w;
        stale = w.h;
    }
    auto* payload = new std::string("uitslag");
    BOOL ok = PostMessage(stale, WM_USER + 1, 0, reinterpret_cast<LPARAM>(payload));
    EXPECT_FALSE(ok);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    if (!ok) delete payload;  // ASan in CI catches a double free or a leak here
    EXPECT_FALSE(PostMessage(nullptr, WM_USER, 0, 0));
    EXPECT_FALSE(IsWindow(stale));
}

TEST(MessageQueue, ReceiverFreesPayloadOfDeliveredMessage) {
    Window w;
    std::thread([&] {
        auto* payload = new std::string("data");
        if (!PostMessage(w.h, WM_USER + 1, 0, reinterpret_cast<LPARAM>(payload))) delete payload;
    }).join();
    EXPECT_EQ(sys::ProcessMessages(), 1);
    EXPECT_EQ(w.r.seen.size(), 1u);
}

TEST(MessageQueue, MessagesQueuedForAWindowThatGoesAreDropped) {
    Recorder r;
    HWND h = sys::RegisterWindow(&r);
    PostMessage(h, WM_APP, 0, 0);
    sys::UnregisterWindow(h);
    EXPECT_EQ(sys::ProcessMessages(), 1);
    EXPECT_TRUE(r.seen.empty());
}

TEST(MessageQueue, SendMessageRunsOnOwnerThreadAndReturnsResult) {
    Window w;
    EXPECT_EQ(SendMessage(w.h, WM_APP, 21, 0), 42);  // same thread: direct
    LRESULT fromWorker = 0;
    DWORD dispatchThread = 0;
    std::thread worker([&] { fromWorker = SendMessage(w.h, WM_APP + 1, 5, 0); });
    while (sys::PendingMessages() == 0) std::this_thread::yield();
    dispatchThread = GetCurrentThreadId();
    sys::ProcessMessages();
    worker.join();
    EXPECT_EQ(fromWorker, 10);
    EXPECT_EQ(dispatchThread, GetCurrentThreadId());
    EXPECT_EQ(w.r.seen.size(), 2u);
}

TEST(MessageQueue, MsgWaitWakesOnMessageAndOnHandle) {
    Window w;
    HANDLE e = CreateEvent(nullptr, 0, 0, nullptr);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &e, 0, 0, QS_ALLINPUT), WAIT_TIMEOUT);
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PostMessage(w.h, WM_APP, 0, 0);
    });
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &e, 0, 3000, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
    poster.join();
    sys::ProcessMessages();
    SetEvent(e);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &e, 0, 0, QS_ALLINPUT), WAIT_OBJECT_0);
    CloseHandle(e);
}

TEST(MessageQueue, ClosuresRunOnMainThreadInOrder) {
    ASSERT_TRUE(sys::IsMainThread());
    std::vector<int> order;
    DWORD ranOn = 0;
    std::thread worker([&] {
        sys::QueueOnMainThread([&] { order.push_back(1); });
        sys::SynchronizeOnMainThread([&] {
            order.push_back(2);
            ranOn = GetCurrentThreadId();
        });
    });
    while (order.size() < 2) {
        MsgWaitForMultipleObjects(0, nullptr, 0, 100, QS_ALLINPUT);
        sys::ProcessMessages();
    }
    worker.join();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(ranOn, GetCurrentThreadId());
}

TEST(MessageQueue, SynchronizeRethrowsTheClosuresException) {
    std::atomic<bool> caught{false};
    std::thread worker([&] {
        try {
            sys::SynchronizeOnMainThread([] { throw std::runtime_error("mislukt"); });
        } catch (const std::runtime_error& e) {
            caught = std::string(e.what()) == "mislukt";
        }
    });
    while (!caught) {
        MsgWaitForMultipleObjects(0, nullptr, 0, 100, QS_ALLINPUT);
        sys::ProcessMessages();
        if (caught) break;
        if (sys::PendingMessages() == 0 && worker.joinable()) std::this_thread::yield();
        static int rounds = 0;
        if (++rounds > 100) break;
    }
    worker.join();
    EXPECT_TRUE(caught);
}

TEST(MessageQueue, PumpIsReentrantFromInsideADispatch) {
    struct Nested : MessageReceiver {
        std::vector<UINT> seen;
        HWND self = nullptr;
        LRESULT Dispatch(UINT msg, WPARAM, LPARAM) override {
            seen.push_back(msg);
            if (msg == WM_APP) {
                PostMessage(self, WM_APP + 1, 0, 0);
                sys::ProcessMessages();  // a modal loop inside a handler
                seen.push_back(WM_APP + 100);
            }
            return 0;
        }
    } n;
    n.self = sys::RegisterWindow(&n);
    PostMessage(n.self, WM_APP, 0, 0);
    sys::ProcessMessages();
    EXPECT_EQ(n.seen, (std::vector<UINT>{WM_APP, WM_APP + 1, WM_APP + 100}));
    sys::UnregisterWindow(n.self);
}

}  // namespace

TEST(MessageQueue, WakeHookRunsForEveryItemQueuedFromAnyThreadUntilRemoved) {
    Recorder r;
    HWND h = sys::RegisterWindow(&r);
    std::atomic<int> wakes{0};
    std::atomic<DWORD> wakerThread{0};
    sys::SetWakeHook([&] {
        ++wakes;
        wakerThread = GetCurrentThreadId();
    });
    std::thread t([&] { PostMessage(h, WM_USER, 1, 0); });
    t.join();
    EXPECT_EQ(wakes.load(), 1);
    EXPECT_NE(wakerThread.load(), GetCurrentThreadId());
    PostMessage(h, WM_USER, 2, 0);
    EXPECT_EQ(wakes.load(), 2);
    sys::SetWakeHook(nullptr);
    PostMessage(h, WM_USER, 3, 0);
    EXPECT_EQ(wakes.load(), 2);
    EXPECT_EQ(sys::ProcessMessages(), 3);
    sys::UnregisterWindow(h);
}
