#include "system/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "system/Clock.h"
#include "system/Messages.h"
#include "testsupport/Eventually.h"

namespace {

class Counter : public TThread {
public:
    explicit Counter(bool suspended) : TThread(suspended) {}
    ~Counter() override {
        Terminate();
        if (Started()) WaitFor();
    }
    std::atomic<int> loops{0};
    HANDLE wake = CreateEvent(nullptr, 0, 0, nullptr);

protected:
    void Execute() override {
        while (!Terminated) {
            WaitForSingleObject(wake, 5);
            ++loops;
        }
        ReturnValue = 7;
    }
};

TEST(TThread, SuspendedThreadRunsOnlyAfterStartAndStopsOnTerminate) {
    Counter c(true);
    EXPECT_FALSE(c.Started());
    EXPECT_EQ(WaitForSingleObject(c.Handle(), 30), WAIT_TIMEOUT);
    EXPECT_EQ(c.loops.load(), 0);
    c.Start();
    ASSERT_TRUE(zttest::Eventually([&] { return c.loops.load() >= 3; }));
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(c.Handle(), &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_NE(c.ThreadID(), GetCurrentThreadId());
    c.Terminate();
    EXPECT_EQ(c.WaitFor(), 7u);
    EXPECT_TRUE(c.Finished());
    EXPECT_EQ(WaitForSingleObject(c.Handle(), 0), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeThread(c.Handle(), &code));
    EXPECT_EQ(code, 7u);
    CloseHandle(c.wake);
}

class Syncer : public TThread {
public:
    Syncer() : TThread(true) {}
    std::vector<DWORD> ranOn;

protected:
    void Execute() override {
        Synchronize([this] { ranOn.push_back(GetCurrentThreadId()); });
        Queue([this] { ranOn.push_back(GetCurrentThreadId()); });
    }
};

TEST(TThread, WaitForOnMainThreadServesSynchronizeAndQueue) {
    Syncer s;
    s.Start();
    s.WaitFor();  // would dead-lock if the wait did not serve Synchronize
    sys::ProcessMessages();
    ASSERT_EQ(s.ranOn.size(), 2u);
    EXPECT_EQ(s.ranOn[0], GetCurrentThreadId());
    EXPECT_EQ(s.ranOn[1], GetCurrentThreadId());
}

class Failing : public TThread {
public:
    Failing() : TThread(true) {}

protected:
    void Execute() override { throw std::runtime_error("kapot"); }
};

TEST(TThread, ExceptionInExecuteIsKept) {
    Failing f;
    f.Start();
    f.WaitFor();
    ASSERT_TRUE(f.FatalException);
    EXPECT_THROW(std::rethrow_exception(f.FatalException), std::runtime_error);
}

class SelfFreeing : public TThread {
public:
    explicit SelfFreeing(HANDLE done) : TThread(true), done_(done) { FreeOnTerminate = true; }
    ~SelfFreeing() override { SetEvent(done_); }

protected:
    void Execute() override {}

private:
    HANDLE done_;
};

TEST(TThread, FreeOnTerminateDeletesTheObject) {
    HANDLE done = CreateEvent(nullptr, 1, 0, nullptr);
    (new SelfFreeing(done))->Start();
    EXPECT_EQ(WaitForSingleObject(done, 3000), WAIT_OBJECT_0);
    CloseHandle(done);
}

// A thread created running starts inside the base constructor; it must still
// run the derived body, never the abstract one.
TEST(TThread, CreatedRunningRunsTheDerivedBody) {
    for (int i = 0; i < 200; ++i) {
        Counter c(false);
        ASSERT_TRUE(zttest::Eventually([&] { return c.loops.load() >= 1; })) << "round " << i;
    }
}

TEST(TThread, DestroyingARunningThreadTerminatesAndWaits) {
    auto* c = new Counter(true);
    c->Start();
    ASSERT_TRUE(zttest::Eventually([&] { return c->loops.load() >= 1; }));
    HANDLE wake = c->wake;
    delete c;
    CloseHandle(wake);
}

}  // namespace
