#include "ZeltoUtility/ExecuteProgram.h"

#include <poll.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "rtl/Exception.h"
#include "system/Messages.h"
#include "system/Sync.h"

namespace ZeltoUtility {

namespace {

constexpr BOOL kTrue = 1;
constexpr BOOL kFalse = 0;
constexpr DWORD kReadSize = 256;
// How often a waiting reader looks whether it has been asked to stop.
constexpr int kStopCheckMs = 100;
// How long destruction waits for a child whose pipes are gone, before the
// final wait of one second and the kill.
constexpr DWORD kDestroyWaitMs = 2000;

AnsiString SystemText(DWORD code) {
    char* text = nullptr;
    FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    AnsiString result(text ? text : "");
    if (text) LocalFree(text);
    return result;
}

[[noreturn]] void RaiseWithSystemText(const char* what) {
    DWORD code = GetLastError();
    AnsiString message;
    message.sprintf("%s: %s\n", what, SystemText(code).c_str());
    throw Exception(message);
}

// Waits until one of the descriptors can be read (or has hung up), at most
// the given time; -1 entries are ignored.
void WaitReadable(int a, int b, int milliseconds, bool& aReady, bool& bReady) {
    pollfd fds[2];
    nfds_t n = 0;
    int ia = -1, ib = -1;
    if (a >= 0) {
        fds[n] = {a, POLLIN, 0};
        ia = static_cast<int>(n++);
    }
    if (b >= 0) {
        fds[n] = {b, POLLIN, 0};
        ib = static_cast<int>(n++);
    }
    aReady = bReady = false;
    if (n == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return;
    }
    if (poll(fds, n, milliseconds) <= 0) return;
    aReady = ia >= 0 && fds[ia].revents != 0;
    bReady = ib >= 0 && fds[ib].revents != 0;
}

}  // namespace

ExecuteProgram::ExecuteProgram() : TThread(true) {}

ExecuteProgram::~ExecuteProgram() {
    if (Started()) {
        // The reader thread reads the pipes: stop it before they are closed.
        Terminate();
        TThread::WaitFor();
    }
    SafeClose(stdInRead_);
    SafeClose(stdInWrite_);
    SafeClose(stdOutRead_);
    SafeClose(stdOutWrite_);
    SafeClose(stdErrRead_);
    SafeClose(stdErrWrite_);
    if (processInfo_.hProcess) {
        // A child that ignores its broken pipes gets a bounded wait, not an endless one.
        if (!synchronous_) WaitFor(kDestroyWaitMs);
        if (!WaitFor(1000)) Kill();
        CloseHandle(processInfo_.hProcess);
        processInfo_.hProcess = nullptr;
    }
    if (processInfo_.hThread) {
        CloseHandle(processInfo_.hThread);
        processInfo_.hThread = nullptr;
    }
}

void ExecuteProgram::Startup(const AnsiString& commandLine, boost::shared_array<char> environment,
                             HWND window, unsigned int message, bool merge) {
    window_ = window;
    message_ = message;
    merge_ = merge;
    commandLine_ = commandLine;
    environment_ = std::move(environment);
    InitPipes(merge);
    Resume();
}

void ExecuteProgram::StartupSync(const AnsiString& commandLine, boost::shared_array<char> environment,
                                 bool merge) {
    synchronous_ = true;
    merge_ = merge;
    commandLine_ = commandLine;
    environment_ = std::move(environment);
    InitPipes(merge);
    StartProcess();
}

AnsiString ExecuteProgram::GetOutput() {
    AutoCriticalSection lock(outputLock_);
    std::string joined;
    for (const AnsiString& chunk : output_) joined += chunk.str();
    output_.clear();
    return AnsiString(std::move(joined));
}

AnsiString ExecuteProgram::GetError() {
    AutoCriticalSection lock(outputLock_);
    return error_;
}

bool ExecuteProgram::SendData(const AnsiString& data) {
    DWORD written = 0;
    BOOL ok = WriteFile(stdInWrite_, data.c_str(), static_cast<DWORD>(data.Length()), &written, nullptr);
    return ok && written == static_cast<DWORD>(data.Length());
}

bool ExecuteProgram::ReadFromStdOut(AnsiString& out) {
    if (Started() && !merge_) {
        // The reader thread drains this pipe; hand out what it collected.
        AutoCriticalSection lock(outputLock_);
        if (!drainedStdOut_.IsEmpty()) {
            out = drainedStdOut_;
            drainedStdOut_ = AnsiString();
        }
        return true;
    }
    if (Started()) return true;  // merged: the reader thread owns the pipe
    return LeesVanHandle(stdOutRead_, out);
}

bool ExecuteProgram::ReadFromStdErr(AnsiString& out) {
    if (Started()) return true;  // the reader thread owns the pipe
    return LeesVanHandle(stdErrRead_, out);
}

bool ExecuteProgram::WaitFor(unsigned long milliseconds) {
    if (!processInfo_.hProcess) return false;
    return WaitForSingleObject(processInfo_.hProcess, static_cast<DWORD>(milliseconds)) == WAIT_OBJECT_0;
}

bool ExecuteProgram::Kill() {
    DWORD code = 0;
    if (!processInfo_.hProcess || !GetExitCodeProcess(processInfo_.hProcess, &code)) return false;
    if (code == STILL_ACTIVE) return TerminateProcess(processInfo_.hProcess, 2) != 0;
    return true;
}

void ExecuteProgram::SafeClose(HANDLE& handle) {
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
    }
}

void ExecuteProgram::myCreatePipe(HANDLE* readEnd, HANDLE* writeEnd) {
    SECURITY_ATTRIBUTES sa{12, nullptr, kTrue};
    if (!CreatePipe(readEnd, writeEnd, &sa, 0)) RaiseWithSystemText("Aanmaken van anonieme pijp mislukt");
}

void ExecuteProgram::nonInhDupHandle(HANDLE source, HANDLE* target) {
    if (!DuplicateHandle(GetCurrentProcess(), source, GetCurrentProcess(), target, 0, kFalse,
                         DUPLICATE_SAME_ACCESS))
        RaiseWithSystemText("Dupliceren van HANDLE mislukt.");
}

void ExecuteProgram::InitPipes(bool merge) {
    // Each pipe is made inheritable; the parent's end is replaced by a
    // non-inheritable copy, and the inheritable original is closed on every path.
    HANDLE created = INVALID_HANDLE_VALUE;
    myCreatePipe(&stdInRead_, &created);
    sys::UniqueHandle inheritable(created);
    nonInhDupHandle(inheritable.Get(), &stdInWrite_);

    myCreatePipe(&created, &stdOutWrite_);
    inheritable.Reset(created);
    nonInhDupHandle(inheritable.Get(), &stdOutRead_);

    if (merge) {
        if (!DuplicateHandle(GetCurrentProcess(), stdOutWrite_, GetCurrentProcess(), &stdErrWrite_, 0, kTrue,
                             DUPLICATE_SAME_ACCESS))
            throw Exception("duplicate for stderr failed");
        return;
    }
    myCreatePipe(&created, &stdErrWrite_);
    inheritable.Reset(created);
    nonInhDupHandle(inheritable.Get(), &stdErrRead_);
}

void ExecuteProgram::StartProcess() {
    STARTUPINFO si{};
    si.cb = 68;
    si.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_HIDE;
    si.hStdInput = stdInRead_;
    si.hStdOutput = stdOutWrite_;
    si.hStdError = stdErrWrite_;
    std::vector<char> commandLine(commandLine_.c_str(), commandLine_.c_str() + commandLine_.Length() + 1);
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, kTrue, 0, environment_.get(), nullptr,
                        &si, &processInfo_))
        throw Exception("[ExecuteProgram::Init] Failed to create process");
    // Only the child holds its ends now, so its exit breaks the pipes.
    SafeClose(stdInRead_);
    SafeClose(stdOutWrite_);
    SafeClose(stdErrWrite_);
}

bool ExecuteProgram::LeesVanHandle(HANDLE& handle, AnsiString& out) {
    DWORD available = 0;
    if (!PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) || available == 0) return true;
    std::string bytes;
    char buf[kReadSize];
    for (;;) {
        DWORD got = 0;
        if (ReadFile(handle, buf, kReadSize, &got, nullptr)) {
            bytes.append(buf, got);
            out = AnsiString(std::move(bytes));
            return true;
        }
        DWORD err = GetLastError();
        if (err == ERROR_MORE_DATA) {
            bytes.append(buf, got);
            continue;
        }
        if (err == ERROR_BROKEN_PIPE) {
            SafeClose(handle);
            return true;
        }
        return false;
    }
}

void ExecuteProgram::AppendOutput(const char* data, int length) {
    {
        AutoCriticalSection lock(outputLock_);
        output_.emplace_back(data, length);
    }
    if (window_) PostMessage(window_, message_, 0, 0);
}

int ExecuteProgram::ConsumeOutput() {
    HANDLE& consumed = merge_ ? stdOutRead_ : stdErrRead_;
    // Without merging the caller may never read standard output: drain it
    // too, or a child that writes more than the pipe holds would block.
    const bool drainStdOut = !merge_;
    bool consumedEnded = false, stdOutEnded = !drainStdOut;
    char buf[kReadSize];
    auto readInto = [&](HANDLE handle, bool& ended, bool announce) {
        DWORD got = 0;
        if (ReadFile(handle, buf, kReadSize, &got, nullptr)) {
            if (got == 0) return;  // nothing this time: read again
            if (announce) {
                AppendOutput(buf, static_cast<int>(got));
            } else {
                AutoCriticalSection lock(outputLock_);
                drainedStdOut_ += AnsiString(buf, static_cast<int>(got));
            }
        } else if (GetLastError() == ERROR_BROKEN_PIPE) {
            ended = true;
        } else {
            // Read again, but not in a tight loop on a pipe in error.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    bool processEnded = false;
    for (;;) {
        if (Terminated) return -1;
        if (!processEnded) processEnded = WaitForSingleObject(processInfo_.hProcess, 0) == WAIT_OBJECT_0;
        if (consumedEnded && stdOutEnded) break;
        int a = consumedEnded ? -1 : sys::HandleToFd(consumed);
        int b = stdOutEnded ? -1 : sys::HandleToFd(stdOutRead_);
        bool aReady, bReady;
        WaitReadable(a, b, kStopCheckMs, aReady, bReady);
        if (aReady) readInto(consumed, consumedEnded, true);
        if (bReady) readInto(stdOutRead_, stdOutEnded, false);
        // A child that has ended but left its output pipe to a process of its
        // own must not keep the run open: once the child is gone and the
        // consumed pipe is done, what remains unread of the other is left.
        if (consumedEnded && processEnded && !aReady && !bReady) break;
    }
    // A closed pipe does not mean the child is gone: its exit code comes once it is.
    while (WaitForSingleObject(processInfo_.hProcess, kStopCheckMs) != WAIT_OBJECT_0)
        if (Terminated) return -1;
    DWORD code = 0;
    GetExitCodeProcess(processInfo_.hProcess, &code);
    return static_cast<int>(code);
}

void ExecuteProgram::Execute() {
    int exitCode = 0;
    LPARAM failed = 0;
    try {
        StartProcess();
        exitCode = ConsumeOutput();
    } catch (const Exception& e) {
        AutoCriticalSection lock(outputLock_);
        error_ = e.Message;
        failed = 1;
        exitCode = 0;
    } catch (...) {
        AutoCriticalSection lock(outputLock_);
        error_ = "Onbekende exceptie";
        failed = 1;
        exitCode = 0;
    }
    if (window_)
        PostMessage(window_, message_ + 1, static_cast<WPARAM>(static_cast<intptr_t>(exitCode)), failed);
}

}  // namespace ZeltoUtility
