#include "system/Process.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "rtl/Exception.h"
#include "system/Clock.h"

namespace {

// A child's standard streams through the Win32-style calls, as a caller
// that starts a program hidden and collects its output does it.
struct Child {
    HANDLE inWrite = nullptr, outRead = nullptr;
    PROCESS_INFORMATION pi{};
    bool started = false;

    explicit Child(std::string commandLine, const char* env = nullptr, bool merge = true) {
        SECURITY_ATTRIBUTES sa{sizeof(SECURITY_ATTRIBUTES), nullptr, 1};
        HANDLE inRead, outWrite;
        EXPECT_TRUE(CreatePipe(&inRead, &inWrite, &sa, 0));
        EXPECT_TRUE(CreatePipe(&outRead, &outWrite, &sa, 0));
        STARTUPINFO si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
        si.wShowWindow = SW_HIDE;
        si.hStdInput = inRead;
        si.hStdOutput = outWrite;
        si.hStdError = merge ? outWrite : nullptr;
        started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, 1, 0, const_cast<char*>(env),
                                 nullptr, &si, &pi) != 0;
        // The child-side ends are closed here, so the child's exit breaks the pipe.
        CloseHandle(inRead);
        CloseHandle(outWrite);
    }
    ~Child() {
        CloseHandle(inWrite);
        CloseHandle(outRead);
        if (started) {
            if (WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 2);
            WaitForSingleObject(pi.hProcess, 5000);
            CloseHandle(pi.hProcess);
            CloseHandle(pi.hThread);
        }
    }
    std::string ReadToEnd() {
        std::string all;
        char buf[256];
        DWORD n = 0;
        while (ReadFile(outRead, buf, sizeof buf, &n, nullptr)) all.append(buf, n);
        EXPECT_EQ(GetLastError(), ERROR_BROKEN_PIPE);
        return all;
    }
};

TEST(ProcessPipes, ChildOutputIsReadBackInOrderWithExitCode) {
    Child c("sh -c \"i=0; while [ $i -lt 300 ]; do echo regel$i; i=$((i+1)); done; echo fout >&2; exit 3\"");
    ASSERT_TRUE(c.started);
    std::string out = c.ReadToEnd();
    std::string expected;
    for (int i = 0; i < 300; ++i) expected += "regel" + std::to_string(i) + "\n";
    expected += "fout\n";
    EXPECT_EQ(out, expected);
    EXPECT_EQ(WaitForSingleObject(c.pi.hProcess, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(c.pi.hProcess, &code));
    EXPECT_EQ(code, 3u);
}

TEST(ProcessPipes, InputIsFedAndPeekCountsWaitingBytes) {
    Child c("cat");
    ASSERT_TRUE(c.started);
    DWORD avail = 99;
    ASSERT_TRUE(PeekNamedPipe(c.outRead, nullptr, 0, nullptr, &avail, nullptr));
    EXPECT_EQ(avail, 0u);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(c.inWrite, "hallo\n", 6, &written, nullptr));
    EXPECT_EQ(written, 6u);
    for (int i = 0; i < 500 && avail == 0; ++i) {
        PeekNamedPipe(c.outRead, nullptr, 0, nullptr, &avail, nullptr);
        if (!avail) Sleep(2);
    }
    EXPECT_EQ(avail, 6u);
    CloseHandle(c.inWrite);
    c.inWrite = nullptr;
    EXPECT_EQ(c.ReadToEnd(), "hallo\n");
    // Ended and drained: the peek reports the broken pipe.
    EXPECT_FALSE(PeekNamedPipe(c.outRead, nullptr, 0, nullptr, &avail, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_BROKEN_PIPE);
}

TEST(ProcessPipes, WaitTimesOutAndTerminateSetsExitCode) {
    Child c("sleep 30");
    ASSERT_TRUE(c.started);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(c.pi.hProcess, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(c.pi.hProcess, 50), WAIT_TIMEOUT);
    ASSERT_TRUE(TerminateProcess(c.pi.hProcess, 2));
    EXPECT_EQ(WaitForSingleObject(c.pi.hProcess, 5000), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeProcess(c.pi.hProcess, &code));
    EXPECT_EQ(code, 2u);
    EXPECT_FALSE(TerminateProcess(c.pi.hProcess, 9));  // already ended: the code stays
    GetExitCodeProcess(c.pi.hProcess, &code);
    EXPECT_EQ(code, 2u);
}

TEST(ProcessPipes, MissingProgramFailsToStart) {
    Child c("geen_programma_zo.exe /x");
    EXPECT_FALSE(c.started);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    char* text = nullptr;
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr,
                             ERROR_FILE_NOT_FOUND, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    EXPECT_GT(n, 0u);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "Het bestand is niet gevonden.\r\n");  // the user's language
    LocalFree(text);
}

TEST(ProcessPipes, EnvironmentBlockReplacesOurs) {
    const char env[] = "ZT_A=een\0ZT_B=twee\0=C:=C:\\\0PATH=/usr/bin:/bin\0";
    Child c("sh -c \"echo $ZT_A-$ZT_B-$HOME\"", env);
    ASSERT_TRUE(c.started);
    EXPECT_EQ(c.ReadToEnd(), "een-twee-\n");

    char* block = GetEnvironmentStringsA();
    ASSERT_NE(block, nullptr);
    bool sawPath = false;
    for (char* p = block; *p; p += std::strlen(p) + 1) sawPath = sawPath || std::strncmp(p, "PATH=", 5) == 0;
    EXPECT_TRUE(sawPath);
    FreeEnvironmentStringsA(block);
}

TEST(ProcessPipes, WritingToAGoneReaderFailsInsteadOfKillingUs) {
    HANDLE r, w;
    ASSERT_TRUE(CreatePipe(&r, &w, nullptr, 0));
    CloseHandle(r);
    DWORD written = 0;
    EXPECT_FALSE(WriteFile(w, "x", 1, &written, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_BROKEN_PIPE);
    CloseHandle(w);
}

TEST(ProcessPipes, CommandLineSplitsByWindowsRules) {
    struct Case {
        const char* line;
        std::vector<std::string> args;
    } cases[] = {
        {"prog a b", {"prog", "a", "b"}},
        {"\"C:\\Program Files\\x.exe\" \"een twee\"", {"C:\\Program Files\\x.exe", "een twee"}},
        {"p a\\\\b \"c\\\"d\" e\\\\\\\"f", {"p", "a\\\\b", "c\"d", "e\\\"f"}},
        {"p \"a \"\"quoted\"\" word\"", {"p", "a \"quoted\" word"}},
        {"  p   \"\"  ", {"p", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(sys::SplitCommandLine(c.line), c.args) << c.line;
}

TEST(ProcessClass, MergedOutputInOrderAndKill) {
    sys::Process::Options o;
    o.args = {"sh", "-c", "echo een; echo twee >&2; echo drie"};
    o.mergeStderr = true;
    sys::Process p(o);
    EXPECT_EQ(p.ReadAllOutput(), "een\ntwee\ndrie\n");
    EXPECT_TRUE(p.Wait(5000));
    EXPECT_EQ(p.ExitCode(), 0);

    sys::Process::Options s;
    s.args = {"sleep", "30"};
    sys::Process q(s);
    EXPECT_FALSE(q.Wait(20));
    EXPECT_TRUE(q.Running());
    EXPECT_TRUE(q.Kill());
    EXPECT_TRUE(q.Wait(5000));
    EXPECT_NE(q.ExitCode(), 0);
}

TEST(ProcessClass, AProgramThatCannotStartRaisesEOSErrorWithTheSystemCodeAndText) {
    sys::Process::Options bad;
    bad.args = {"/geen/programma"};
    try {
        sys::Process p(bad);
        ADD_FAILURE() << "started a missing program";
    } catch (const EOSError& e) {
        EXPECT_EQ(e.ErrorCode, static_cast<uint32_t>(ERROR_FILE_NOT_FOUND));
        EXPECT_EQ(e.Message, "Starten van \"/geen/programma\" mislukt: Het bestand is niet gevonden.");
    }
}

}  // namespace
