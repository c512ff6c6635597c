#include "ZeltoUtility/ExecuteProgram.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "ZeltoUtility/EnvironmentVariables.h"
#include "rtl/Exception.h"
#include "system/Messages.h"

using ZeltoUtility::EnvironmentVariables;
using ZeltoUtility::ExecuteProgram;

namespace {

constexpr unsigned int kMsg = WM_APP + 10;

struct Posted {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// A window that records what the runs post to it.
class Recorder : public MessageReceiver {
public:
    Recorder() : hwnd(sys::RegisterWindow(this)) {}
    ~Recorder() override { sys::UnregisterWindow(hwnd); }
    LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) override {
        posted.push_back({msg, wParam, lParam});
        return 0;
    }
    int Count(UINT msg) const {
        int n = 0;
        for (const auto& p : posted) n += p.msg == msg;
        return n;
    }
    // Pumps until the final notification has come (or ten seconds passed).
    bool PumpUntilFinal() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            sys::ProcessMessages();
            if (Count(kMsg + 1) > 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    const Posted& Final() const {
        for (const auto& p : posted)
            if (p.msg == kMsg + 1) return p;
        throw std::logic_error("no final notification");
    }

    HWND hwnd;
    std::vector<Posted> posted;
};

int ExitCode(ExecuteProgram& p) {
    DWORD code = 0;
    GetExitCodeProcess(p.GetProcessHandle(), &code);
    return static_cast<int>(code);
}

TEST(ExecuteProgram, ChunksOfMergedOutputArriveInOrderWithOneFinalNotification) {
    Recorder window;
    ExecuteProgram run;
    // 100 numbered lines of 6 bytes: 600 bytes whose order shows.
    run.Startup("sh -c \"for i in $(seq 1 100); do printf '%05d\\n' $i; done; echo fout >&2\"", nullptr,
                window.hwnd, kMsg, true);
    ASSERT_TRUE(window.PumpUntilFinal());
    sys::ProcessMessages();
    EXPECT_GE(window.Count(kMsg), 3);  // chunks of at most 256 bytes
    EXPECT_EQ(window.Count(kMsg + 1), 1);
    EXPECT_EQ(window.Final().wParam, 0u);
    EXPECT_EQ(window.Final().lParam, 0);
    // Every chunk notification comes before the final one.
    EXPECT_EQ(window.posted.back().msg, kMsg + 1);
    std::string expected;
    char line[8];
    for (int i = 1; i <= 100; ++i) {
        std::snprintf(line, sizeof line, "%05d\n", i);
        expected += line;
    }
    expected += "fout\n";
    EXPECT_EQ(run.GetOutput().str(), expected);
    EXPECT_EQ(run.GetOutput().str(), "");
}

TEST(ExecuteProgram, ExitCodeArrivesOnceWithoutChunkNotifications) {
    Recorder window;
    ExecuteProgram run;
    run.Startup("sh -c \"exit 3\"", nullptr, window.hwnd, kMsg, false);
    ASSERT_TRUE(window.PumpUntilFinal());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    sys::ProcessMessages();
    EXPECT_EQ(window.Count(kMsg), 0);
    EXPECT_EQ(window.Count(kMsg + 1), 1);
    EXPECT_EQ(window.Final().wParam, 3u);
    EXPECT_EQ(window.Final().lParam, 0);
    EXPECT_EQ(run.GetError(), "");
}

TEST(ExecuteProgram, MissingProgramGivesTheCreateError) {
    ExecuteProgram sync;
    try {
        sync.StartupSync("zutil-dit-programma-bestaat-niet --x", nullptr, false);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message.str(), "[ExecuteProgram::Init] Failed to create process");
    }

    Recorder window;
    ExecuteProgram async;
    async.Startup("zutil-dit-programma-bestaat-niet", nullptr, window.hwnd, kMsg, true);
    ASSERT_TRUE(window.PumpUntilFinal());
    EXPECT_EQ(window.Final().wParam, 0u);
    EXPECT_EQ(window.Final().lParam, 1);
    EXPECT_EQ(async.GetError(), "[ExecuteProgram::Init] Failed to create process");
}

TEST(ExecuteProgram, SynchronousRunFeedsInputAndPollsOutput) {
    ExecuteProgram run;
    run.StartupSync("sh -c \"read x; echo kreeg $x; echo fout >&2; exit 4\"", nullptr, false);
    AnsiString out = "ongewijzigd";
    // Nothing is waiting yet: true, and the argument stays as it was.
    EXPECT_TRUE(run.ReadFromStdOut(out));
    EXPECT_EQ(out, "ongewijzigd");
    EXPECT_TRUE(run.SendData("hallo\n"));
    ASSERT_TRUE(run.WaitFor(5000));
    EXPECT_TRUE(run.ReadFromStdOut(out));
    EXPECT_EQ(out, "kreeg hallo\n");
    AnsiString err;
    EXPECT_TRUE(run.ReadFromStdErr(err));
    EXPECT_EQ(err, "fout\n");
    // The child has ended and the pipe is empty: still true, still unchanged.
    out = "x";
    EXPECT_TRUE(run.ReadFromStdOut(out));
    EXPECT_TRUE(run.ReadFromStdOut(out));
    EXPECT_EQ(out, "x");
    EXPECT_EQ(ExitCode(run), 4);
    // Kill on an ended child succeeds and keeps its exit code.
    EXPECT_TRUE(run.Kill());
    EXPECT_EQ(ExitCode(run), 4);
}

TEST(ExecuteProgram, KillEndsARunningChildWithCodeTwo) {
    ExecuteProgram run;
    run.StartupSync("sleep 30", nullptr, true);
    EXPECT_FALSE(run.WaitFor(50));
    EXPECT_TRUE(run.Kill());
    ASSERT_TRUE(run.WaitFor(5000));
    EXPECT_EQ(ExitCode(run), 2);
}

TEST(ExecuteProgram, UnmergedRunDrainsStandardOutputSoTheChildNeverBlocks) {
    Recorder window;
    ExecuteProgram run;
    // 300 KB on standard output, far more than a pipe holds, and a line on standard error.
    run.Startup("sh -c \"head -c 300000 /dev/zero | tr '\\0' a; echo klaar >&2\"", nullptr, window.hwnd, kMsg,
                false);
    ASSERT_TRUE(window.PumpUntilFinal());
    EXPECT_EQ(window.Final().wParam, 0u);
    EXPECT_EQ(run.GetOutput(), "klaar\n");
    std::string all;
    AnsiString chunk;
    while (run.ReadFromStdOut(chunk) && !chunk.IsEmpty()) {
        all += chunk.str();
        chunk = AnsiString();
    }
    EXPECT_EQ(all, std::string(300000, 'a'));
}

TEST(ExecuteProgram, DestroyingARunningAsynchronousChildIsBounded) {
    Recorder window;
    auto start = std::chrono::steady_clock::now();
    {
        ExecuteProgram run;
        // A child that ignores the end of its input and its broken pipes.
        run.Startup("sh -c \"trap '' PIPE; sleep 30\"", nullptr, window.hwnd, kMsg, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(8));
    ASSERT_TRUE(window.PumpUntilFinal());
    // The run was asked to stop before the child ended.
    EXPECT_EQ(static_cast<intptr_t>(window.Final().wParam), -1);
}

TEST(ExecuteProgram, ChildGetsTheEnvironmentBlock) {
    EnvironmentVariables env;
    env.Set("ZUTIL_WAARDE", "abc def");
    ExecuteProgram run;
    run.StartupSync("/usr/bin/env", env.GetRawData(), true);
    ASSERT_TRUE(run.WaitFor(5000));
    AnsiString out;
    run.ReadFromStdOut(out);
    EXPECT_EQ(out, "ZUTIL_WAARDE=abc def\n");

    // An empty set gives the child an empty environment, not garbage.
    EnvironmentVariables none;
    ExecuteProgram empty;
    empty.StartupSync("/usr/bin/env", none.GetRawData(), true);
    ASSERT_TRUE(empty.WaitFor(5000));
    AnsiString nothing = "leeg";
    EXPECT_TRUE(empty.ReadFromStdOut(nothing));
    EXPECT_EQ(nothing, "leeg");
    EXPECT_EQ(ExitCode(empty), 0);
}

}  // namespace
