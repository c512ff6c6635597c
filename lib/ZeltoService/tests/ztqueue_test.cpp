#include "ZeltoService/ZtQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Sink : MessageReceiver {
    LRESULT Dispatch(UINT, WPARAM, LPARAM) override { return 0; }
};

}  // namespace

TEST(ZtQueue, FirstInFirstOutAndEmptyAfterTheLast) {
    ZtQueue<std::string> q;
    std::string v = "onveranderd";
    EXPECT_TRUE(q.Empty());
    EXPECT_FALSE(q.Pop(v, 0));
    EXPECT_EQ(v, "onveranderd");
    for (const char* s : {"een", "twee", "drie"}) q.Push(s);
    EXPECT_FALSE(q.Empty());
    std::vector<std::string> out;
    while (q.Pop(v, 0)) out.push_back(v);
    EXPECT_EQ(out, (std::vector<std::string>{"een", "twee", "drie"}));
    EXPECT_TRUE(q.Empty());
    // The event was reset with the last element: a timed wait times out.
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(q.Pop(v, 30));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(25));
}

TEST(ZtQueue, ConsumerOnAnotherThreadGetsEveryElementInOrder) {
    ZtQueue<int> q;
    std::vector<int> got;
    std::thread consumer([&] {
        int v;
        while (got.size() < 1000 && q.Pop(v, 5000)) got.push_back(v);
    });
    for (int i = 0; i < 1000; ++i) q.Push(i);
    consumer.join();
    ASSERT_EQ(got.size(), 1000u);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(got[static_cast<size_t>(i)], i);
    EXPECT_TRUE(q.Empty());
}

TEST(ZtQueue, MsgWaitPopGivesUpWhenAMessageArrivesFirst) {
    Sink sink;
    HWND h = sys::RegisterWindow(&sink);
    ZtQueue<int> q;
    int v = -1;
    PostMessage(h, WM_APP, 0, 0);
    EXPECT_FALSE(q.MsgWaitPop(v, 3000, QS_ALLINPUT));
    sys::ProcessMessages();
    q.Push(7);
    EXPECT_TRUE(q.MsgWaitPop(v, 0, QS_ALLINPUT));
    EXPECT_EQ(v, 7);
    EXPECT_FALSE(q.MsgWaitPop(v, 10, QS_ALLINPUT));
    sys::UnregisterWindow(h);
}
