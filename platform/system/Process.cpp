#include "system/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "rtl/Exception.h"
#include "system/FileIo.h"
#include "system/KernelObject.h"
#include "system/Paths.h"

extern char** environ;

using namespace sys::detail;

namespace {

// A write to a pipe whose reader is gone must fail, not end the program.
struct IgnoreSigpipe {
    IgnoreSigpipe() { signal(SIGPIPE, SIG_IGN); }
} g_ignoreSigpipe;

class FileObject : public KernelObject {
public:
    explicit FileObject(int f) : fd(f) {}
    ~FileObject() override {
        if (fd >= 0) close(fd);
    }
    bool IsSignalled(DWORD) const override { return true; }
    int fd;
};

class ProcessObject : public KernelObject {
public:
    bool IsSignalled(DWORD) const override { return exited; }
    pid_t pid = 0;
    bool exited = false;
    DWORD exitCode = STILL_ACTIVE;
    bool terminated = false;
    DWORD terminateCode = 0;
};

HANDLE const kCurrentProcess = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));

// Collects the child's status when it has ended (under WaitLock()).
void ReapLocked(ProcessObject* p) {
    if (p->exited) return;
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(p->pid), &info, WEXITED | WNOHANG) != 0 || info.si_pid == 0) return;
    p->exited = true;
    if (info.si_code == CLD_EXITED)
        p->exitCode = static_cast<DWORD>(info.si_status);
    else
        p->exitCode = p->terminated ? p->terminateCode : static_cast<DWORD>(128 + info.si_status);
    p->NotifyLocked();
}

void WatchExit(ProcessObject* p) {
    {
        std::lock_guard<std::mutex> g(WaitLock());
        AddRefLocked(p);
    }
    pid_t pid = p->pid;
    std::thread([p, pid] {
        siginfo_t info{};
        while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
        }
        std::unique_lock<std::mutex> lk(WaitLock());
        ReapLocked(p);
        ReleaseLocked(lk, p);
    }).detach();
}

bool IsExecutable(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool EndsWithExe(const std::string& s) {
    return s.size() > 4 && sys::SameFileName(s.substr(s.size() - 4), ".exe");
}

// The file to run for the program named first on a command line.
bool FindProgram(const std::string& name, std::string& path) {
    auto tryBoth = [&](const std::string& candidate) {
        if (IsExecutable(candidate)) {
            path = candidate;
            return true;
        }
        if (EndsWithExe(candidate) && IsExecutable(candidate.substr(0, candidate.size() - 4))) {
            path = candidate.substr(0, candidate.size() - 4);
            return true;
        }
        return false;
    };
    if (name.find_first_of("\\/:") != std::string::npos) {
        std::string native;
        if (sys::MapPath(AnsiString(name), native) && tryBoth(native)) return true;
        // The mapping resolves case; without ".exe" the name may differ in case too.
        if (EndsWithExe(name) && sys::MapPath(AnsiString(name.substr(0, name.size() - 4)), native) &&
            IsExecutable(native)) {
            path = native;
            return true;
        }
        return false;
    }
    const char* envPath = getenv("PATH");
    std::string dirs = envPath ? envPath : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t colon = dirs.find(':', start);
        std::string dir = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (dir.empty()) dir = ".";
        if (tryBoth(dir + "/" + name)) return true;
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return false;
}

// Starts a child with the given descriptors as its standard streams (-1: ours).
// Returns the pid, or -1 with errno set.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>* env, const std::string& cwd,
            int in, int out, int err) {
    if (args.empty()) {
        errno = EINVAL;
        return -1;
    }
    std::string program;
    if (!FindProgram(args[0], program)) {
        errno = ENOENT;
        return -1;
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t def, none;
    sigemptyset(&def);
    sigaddset(&def, SIGPIPE);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &def);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    // Descriptors 0..2 of ours given as a child's stream are first moved up,
    // so no dup2 onto itself leaves close-on-exec set.
    std::vector<int> temps;
    int fds[3] = {in, out, err};
    for (int& f : fds) {
        if (f >= 0 && f < 3) {
            f = fcntl(f, F_DUPFD_CLOEXEC, 3);
            temps.push_back(f);
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (fds[i] >= 0) posix_spawn_file_actions_adddup2(&fa, fds[i], i);
    }
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());

    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    if (env) {
        for (const auto& e : *env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
    }
    pid_t pid = -1;
    int rc = posix_spawn(&pid, program.c_str(), &fa, &attr, argv.data(), env ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    for (int t : temps) close(t);
    if (rc != 0) {
        errno = rc;
        return -1;
    }
    return pid;
}

FileObject* LookupFile(HANDLE h) {
    std::lock_guard<std::mutex> g(WaitLock());
    auto* f = dynamic_cast<FileObject*>(LookupLocked(h));
    if (!f) SetLastError(ERROR_INVALID_HANDLE);
    return f;
}

bool IsPipe(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

HANDLE NewProcessHandle(pid_t pid) {
    auto* p = new ProcessObject;
    p->pid = pid;
    HANDLE h = Publish(p);
    WatchExit(p);
    return h;
}

const char* ErrorText(DWORD code) {
    switch (code) {
        case ERROR_SUCCESS:
            return "De bewerking is voltooid.";
        case ERROR_FILE_NOT_FOUND:
            return "Het bestand is niet gevonden.";
        case ERROR_PATH_NOT_FOUND:
            return "Het pad is niet gevonden.";
        case ERROR_ACCESS_DENIED:
            return "Toegang geweigerd.";
        case ERROR_INVALID_HANDLE:
            return "De ingang is ongeldig.";
        case ERROR_NOT_ENOUGH_MEMORY:
            return "Onvoldoende geheugen.";
        case ERROR_INVALID_PARAMETER:
            return "De parameter is onjuist.";
        case ERROR_BROKEN_PIPE:
            return "De pijp is gesloten.";
        case ERROR_DISK_FULL:
            return "Er is onvoldoende ruimte op de schijf.";
        case ERROR_ALREADY_EXISTS:
            return "Het bestand bestaat al.";
        case ERROR_MOD_NOT_FOUND:
            return "De module is niet gevonden.";
        case ERROR_PROC_NOT_FOUND:
            return "De procedure is niet gevonden.";
        case ERROR_TIMEOUT:
            return "De wachttijd voor de bewerking is verstreken.";
        default:
            return nullptr;
    }
}

}  // namespace

HANDLE GetCurrentProcess() {
    return kCurrentProcess;
}

BOOL CreatePipe(HANDLE* readPipe, HANDLE* writePipe, SECURITY_ATTRIBUTES*, DWORD) {
    if (!readPipe || !writePipe) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        SetLastError(sys::ErrnoToWin32(errno));
        return 0;
    }
    *readPipe = sys::FdToHandle(fds[0]);
    *writePipe = sys::FdToHandle(fds[1]);
    return 1;
}

BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess, HANDLE* target, DWORD, BOOL,
                     DWORD options) {
    if (sourceProcess != kCurrentProcess || targetProcess != kCurrentProcess || !target) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::unique_lock<std::mutex> lk(WaitLock());
    KernelObject* o = LookupLocked(source);
    if (!o) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (auto* f = dynamic_cast<FileObject*>(o)) {
        int fd = fcntl(f->fd, F_DUPFD_CLOEXEC, 3);
        if (fd < 0) {
            SetLastError(sys::ErrnoToWin32(errno));
            return 0;
        }
        lk.unlock();
        *target = sys::FdToHandle(fd);
        if (options & DUPLICATE_CLOSE_SOURCE) CloseHandle(source);
        return 1;
    }
    // Other objects: a second handle to the same object.
    if (!(options & DUPLICATE_CLOSE_SOURCE)) {
        ++o->handles;
        ++o->refs;
    }
    *target = source;
    return 1;
}

BOOL SetHandleInformation(HANDLE handle, DWORD, DWORD) {
    // Inheritance is decided per child (only the standard handles pass), so
    // the flag has nothing to change; the handle must exist all the same.
    std::lock_guard<std::mutex> g(WaitLock());
    if (!LookupLocked(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return 1;
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read, void* overlapped) {
    if (read) *read = 0;
    if (overlapped || (!buffer && toRead)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int fd = sys::HandleToFd(file);
    if (fd < 0) return 0;
    ssize_t n;
    do {
        n = ::read(fd, buffer, toRead);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        SetLastError(errno == EPIPE ? ERROR_BROKEN_PIPE : sys::ErrnoToWin32(errno));
        return 0;
    }
    if (n == 0 && toRead > 0 && IsPipe(fd)) {
        SetLastError(ERROR_BROKEN_PIPE);
        return 0;
    }
    if (read) *read = static_cast<DWORD>(n);
    return 1;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD* written, void* overlapped) {
    if (written) *written = 0;
    if (overlapped || (!buffer && toWrite)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int fd = sys::HandleToFd(file);
    if (fd < 0) return 0;
    DWORD done = 0;
    while (done < toWrite) {
        ssize_t n = ::write(fd, static_cast<const char*>(buffer) + done, toWrite - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            SetLastError(errno == EPIPE ? ERROR_BROKEN_PIPE : sys::ErrnoToWin32(errno));
            if (written) *written = done;
            return 0;
        }
        done += static_cast<DWORD>(n);
    }
    if (written) *written = done;
    return 1;
}

BOOL PeekNamedPipe(HANDLE pipe, void*, DWORD, DWORD* read, DWORD* available, DWORD* leftThisMessage) {
    if (read) *read = 0;  // pipes cannot be peeked into here; only the count is given
    if (leftThisMessage) *leftThisMessage = 0;
    int fd = sys::HandleToFd(pipe);
    if (fd < 0) return 0;
    int n = 0;
    if (ioctl(fd, FIONREAD, &n) != 0) {
        SetLastError(sys::ErrnoToWin32(errno));
        return 0;
    }
    if (n == 0) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLERR))) {
            SetLastError(ERROR_BROKEN_PIPE);
            return 0;
        }
    }
    if (available) *available = static_cast<DWORD>(n);
    return 1;
}

BOOL CreateProcess(const char* applicationName, char* commandLine, SECURITY_ATTRIBUTES*, SECURITY_ATTRIBUTES*,
                   BOOL, DWORD, void* environment, const char* currentDirectory, STARTUPINFO* startupInfo,
                   PROCESS_INFORMATION* processInformation) {
    std::vector<std::string> args = sys::SplitCommandLine(commandLine ? commandLine : "");
    if (applicationName && *applicationName) {
        if (args.empty())
            args.emplace_back(applicationName);
        else
            args[0] = applicationName;
    }
    std::vector<std::string> env;
    if (environment) {
        for (const char* p = static_cast<const char*>(environment); *p; p += std::strlen(p) + 1) {
            if (*p != '=') env.emplace_back(p);  // per-drive folders ("=C:=...") mean nothing here
        }
    }
    std::string cwd;
    if (currentDirectory && *currentDirectory && !sys::MapPath(AnsiString(currentDirectory), cwd)) return 0;

    int fds[3] = {-1, -1, -1};
    std::vector<int> nulls;
    if (startupInfo && (startupInfo->dwFlags & STARTF_USESTDHANDLES)) {
        HANDLE hs[3] = {startupInfo->hStdInput, startupInfo->hStdOutput, startupInfo->hStdError};
        for (int i = 0; i < 3; ++i) {
            std::lock_guard<std::mutex> g(WaitLock());
            auto* f = dynamic_cast<FileObject*>(LookupLocked(hs[i]));
            if (f) {
                fds[i] = f->fd;
            } else {
                fds[i] = open("/dev/null", (i == 0 ? O_RDONLY : O_WRONLY) | O_CLOEXEC);
                nulls.push_back(fds[i]);
            }
        }
    }
    pid_t pid = Spawn(args, environment ? &env : nullptr, cwd, fds[0], fds[1], fds[2]);
    int spawnErrno = errno;
    for (int f : nulls) close(f);
    if (pid < 0) {
        SetLastError(sys::ErrnoToWin32(spawnErrno));
        return 0;
    }
    HANDLE h = NewProcessHandle(pid);
    if (processInformation) {
        processInformation->hProcess = h;
        HANDLE second = nullptr;
        DuplicateHandle(kCurrentProcess, h, kCurrentProcess, &second, 0, 0, DUPLICATE_SAME_ACCESS);
        processInformation->hThread = second;
        processInformation->dwProcessId = static_cast<DWORD>(pid);
        processInformation->dwThreadId = static_cast<DWORD>(pid);
    } else {
        CloseHandle(h);
    }
    return 1;
}

BOOL CreateProcessA(const char* applicationName, char* commandLine, SECURITY_ATTRIBUTES* processAttributes,
                    SECURITY_ATTRIBUTES* threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    void* environment, const char* currentDirectory, STARTUPINFO* startupInfo,
                    PROCESS_INFORMATION* processInformation) {
    return CreateProcess(applicationName, commandLine, processAttributes, threadAttributes, inheritHandles,
                         creationFlags, environment, currentDirectory, startupInfo, processInformation);
}

BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode) {
    std::lock_guard<std::mutex> g(WaitLock());
    auto* p = dynamic_cast<ProcessObject*>(LookupLocked(process));
    if (!p || !exitCode) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    ReapLocked(p);
    *exitCode = p->exitCode;
    return 1;
}

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
    std::lock_guard<std::mutex> g(WaitLock());
    auto* p = dynamic_cast<ProcessObject*>(LookupLocked(process));
    if (!p) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    ReapLocked(p);
    if (p->exited) {
        SetLastError(ERROR_ACCESS_DENIED);  // a process that has ended cannot be terminated
        return 0;
    }
    p->terminated = true;
    p->terminateCode = exitCode;
    if (kill(p->pid, SIGKILL) != 0) {
        SetLastError(sys::ErrnoToWin32(errno));
        return 0;
    }
    return 1;
}

DWORD GetProcessId(HANDLE process) {
    std::lock_guard<std::mutex> g(WaitLock());
    auto* p = dynamic_cast<ProcessObject*>(LookupLocked(process));
    return p ? static_cast<DWORD>(p->pid) : 0;
}

char* GetEnvironmentStrings() {
    std::string block;
    for (char** e = environ; e && *e; ++e) {
        block += *e;
        block += '\0';
    }
    block += '\0';
    auto* out = static_cast<char*>(std::malloc(block.size()));
    if (out) std::memcpy(out, block.data(), block.size());
    return out;
}

char* GetEnvironmentStringsA() {
    return GetEnvironmentStrings();
}

BOOL FreeEnvironmentStrings(char* block) {
    std::free(block);
    return 1;
}

BOOL FreeEnvironmentStringsA(char* block) {
    return FreeEnvironmentStrings(block);
}

DWORD FormatMessage(DWORD flags, const void*, DWORD messageId, DWORD, char* buffer, DWORD size, void*) {
    std::string text;
    if (const char* t = ErrorText(messageId)) {
        text = t;
    } else if (messageId & 0x20000000u) {
        text = std::strerror(static_cast<int>(messageId & 0xFFFFu));  // an errno we passed through
    } else {
        text = "Systeemfout " + std::to_string(messageId) + ".";
    }
    text += "\r\n";
    if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        auto* mem = static_cast<char*>(std::malloc(text.size() + 1));
        if (!mem) return 0;
        std::memcpy(mem, text.c_str(), text.size() + 1);
        *reinterpret_cast<char**>(buffer) = mem;
        return static_cast<DWORD>(text.size());
    }
    if (!buffer || size <= text.size()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

DWORD FormatMessageA(DWORD flags, const void* source, DWORD messageId, DWORD languageId, char* buffer,
                     DWORD size, void* arguments) {
    return FormatMessage(flags, source, messageId, languageId, buffer, size, arguments);
}

void* LocalFree(void* memory) {
    std::free(memory);
    return nullptr;
}

namespace sys {

int HandleToFd(HANDLE handle) {
    FileObject* f = LookupFile(handle);
    return f ? f->fd : -1;
}

HANDLE FdToHandle(int fd) {
    return Publish(new FileObject(fd));
}

std::vector<std::string> SplitCommandLine(const std::string& line) {
    std::vector<std::string> args;
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= n) break;
        std::string arg;
        bool quoted = false;
        while (i < n && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
            if (line[i] == '\\') {
                size_t slashes = 0;
                while (i < n && line[i] == '\\') {
                    ++slashes;
                    ++i;
                }
                if (i < n && line[i] == '"') {
                    arg.append(slashes / 2, '\\');
                    if (slashes % 2) {
                        arg += '"';
                        ++i;
                    }
                } else {
                    arg.append(slashes, '\\');
                }
            } else if (line[i] == '"') {
                if (quoted && i + 1 < n && line[i + 1] == '"') {
                    arg += '"';  // "" inside quotes is one quote
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += line[i++];
            }
        }
        args.push_back(arg);
    }
    return args;
}

namespace {

// The system's text for an errno, without the line end FormatMessage adds.
std::string SystemText(int error) {
    const DWORD code = ErrnoToWin32(error);
    if (const char* t = ErrorText(code)) return t;
    return std::strerror(error);
}

[[noreturn]] void StartFailed(const std::string& what, int error) {
    throw EOSError(AnsiString(what + ": " + SystemText(error)), ErrnoToWin32(error));
}

}  // namespace

Process::Process(const Options& options) {
    const std::string program = options.args.empty() ? std::string() : options.args[0];
    int ends[2];
    auto makePipe = [&](UniqueFd& readEnd, UniqueFd& writeEnd) {
        if (pipe2(ends, O_CLOEXEC) != 0)
            StartFailed("Aanmaken van pijp voor \"" + program + "\" mislukt", errno);
        readEnd.Reset(ends[0]);
        writeEnd.Reset(ends[1]);
    };
    UniqueFd inRead, inWrite, outRead, outWrite, errRead, errWrite;
    makePipe(inRead, inWrite);
    makePipe(outRead, outWrite);
    if (!options.mergeStderr) makePipe(errRead, errWrite);
    pid_t pid =
        Spawn(options.args, options.hasEnvironment ? &options.environment : nullptr, options.workingDirectory,
              inRead.Get(), outWrite.Get(), options.mergeStderr ? outWrite.Get() : errWrite.Get());
    if (pid < 0) StartFailed("Starten van \"" + program + "\" mislukt", errno);
    // Only the child keeps its ends, so its exit ends our reads.
    stdin_ = inWrite.Release();
    stdout_ = outRead.Release();
    stderr_ = errRead.Release();
    handle_ = NewProcessHandle(pid);
}

Process::~Process() {
    CloseStdin();
    if (stdout_ >= 0) close(stdout_);
    if (stderr_ >= 0) close(stderr_);
    if (handle_) {
        if (!Wait(0)) {
            Kill();
            Wait(INFINITE);
        }
        CloseHandle(handle_);
    }
}

void Process::CloseStdin() {
    if (stdin_ >= 0) close(stdin_);
    stdin_ = -1;
}

bool Process::Write(const std::string& data) {
    return sys::WriteAll(stdin_, data);
}

std::string Process::ReadAllOutput() {
    std::string all;
    // A read error ends the output as its end does: the caller gets what came.
    if (!sys::ReadAll(stdout_, all)) return all;
    return all;
}

bool Process::Wait(DWORD milliseconds) {
    return WaitForSingleObject(handle_, milliseconds) == WAIT_OBJECT_0;
}

bool Process::Running() {
    return !Wait(0);
}

int Process::ExitCode() {
    DWORD code = STILL_ACTIVE;
    if (!Wait(0)) return -1;
    GetExitCodeProcess(handle_, &code);
    return static_cast<int>(code);
}

bool Process::Kill() {
    if (!Running()) return true;
    return TerminateProcess(handle_, 128 + SIGKILL) != 0 || !Running();
}

DWORD Process::Pid() const {
    return GetProcessId(handle_);
}

}  // namespace sys
