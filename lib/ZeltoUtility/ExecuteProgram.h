#pragma once
// Runs another program hidden with its standard streams on pipes: either on
// the caller's thread (StartupSync; the caller polls), or with a reader thread
// of its own (Startup) that collects the output and notifies a window with
// posted messages:
//   message      (0, 0)              after each chunk; fetch it with GetOutput
//   message + 1  (exit code, error)  once, when the run ends: the exit code,
//                -1 when the object was destroyed first, or 0 with error 1
//                when an exception ended the run (text in GetError)
#include <deque>

#include <boost/shared_array.hpp>

#include "ZeltoUtility/EnvironmentVariables.h"
#include "ZeltoUtility/ZtCriticalSection.h"
#include "rtl/AnsiString.h"
#include "system/Process.h"
#include "system/Thread.h"

namespace ZeltoUtility {

class ExecuteProgram : public TThread {
public:
    ExecuteProgram();
    ~ExecuteProgram() override;

    // Asynchronous start. Pipe failures are raised here; a process that cannot
    // be created ends the run with the error notification.
    void Startup(const AnsiString& commandLine, boost::shared_array<char> environment, HWND window,
                 unsigned int message, bool merge);
    // Synchronous start on the calling thread; raises every set-up failure.
    void StartupSync(const AnsiString& commandLine, boost::shared_array<char> environment, bool merge);

    // The chunks queued so far, joined in arrival order; empty when none.
    AnsiString GetOutput();
    AnsiString GetError();

    // One blocking write of all bytes to the child's standard input.
    bool SendData(const AnsiString& data);
    // One non-blocking read; out is left unchanged when nothing waits.
    bool ReadFromStdOut(AnsiString& out);
    bool ReadFromStdErr(AnsiString& out);
    // True when the child has ended within the time.
    bool WaitFor(unsigned long milliseconds);
    // Ends a child that is still active (exit code 2).
    bool Kill();
    static void SafeClose(HANDLE& handle);

    HANDLE GetProcessHandle() const { return processInfo_.hProcess; }
    HANDLE GetStdOutHandle() const { return stdOutRead_; }
    HANDLE GetStdErrHandle() const { return stdErrRead_; }

    static void myCreatePipe(HANDLE* readEnd, HANDLE* writeEnd);
    static void nonInhDupHandle(HANDLE source, HANDLE* target);
    void InitPipes(bool merge);
    void StartProcess();
    bool LeesVanHandle(HANDLE& handle, AnsiString& out);
    int ConsumeOutput();

protected:
    void Execute() override;

private:
    void AppendOutput(const char* data, int length);

    bool synchronous_ = false;
    bool merge_ = false;
    HWND window_ = nullptr;
    unsigned int message_ = 0;
    AnsiString commandLine_;
    boost::shared_array<char> environment_;
    HANDLE stdInRead_ = INVALID_HANDLE_VALUE;    // child side
    HANDLE stdInWrite_ = INVALID_HANDLE_VALUE;   // ours
    HANDLE stdOutRead_ = INVALID_HANDLE_VALUE;   // ours
    HANDLE stdOutWrite_ = INVALID_HANDLE_VALUE;  // child side
    HANDLE stdErrRead_ = INVALID_HANDLE_VALUE;   // ours
    HANDLE stdErrWrite_ = INVALID_HANDLE_VALUE;  // child side
    PROCESS_INFORMATION processInfo_{};
    ZtCriticalSection outputLock_;
    std::deque<AnsiString> output_;
    AnsiString error_;
    // Standard output of an asynchronous run without merging: the reader
    // thread drains it here so the child never blocks on a full pipe, and
    // ReadFromStdOut hands it out.
    AnsiString drainedStdOut_;
    bool drainedStdOutEnded_ = false;
};

}  // namespace ZeltoUtility
