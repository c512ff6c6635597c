#pragma once
// Child processes, anonymous pipes and file handles of the Win32 style, and a
// small C++ class for the common case.
//
// - Pipe and file handles are kernel objects (CloseHandle closes them). Every
//   descriptor is opened close-on-exec: a child receives exactly the three
//   standard handles given in STARTUPINFO and nothing else, whatever the
//   inheritance flags say, so no pipe end leaks into an unrelated child.
// - A process handle is signalled when the child has ended; wait on it with
//   WaitForSingleObject. GetExitCodeProcess gives STILL_ACTIVE until then.
// - SIGPIPE is ignored in this process (a write to a closed pipe fails with
//   ERROR_BROKEN_PIPE instead of ending the program); children start with the
//   default handling again.
// - The command line is split by the rules of the Windows C runtime (quotes,
//   backslashes before quotes). The program is looked up in PATH when it
//   has no folder; Windows-form paths are mapped; a missing "x.exe" is tried
//   as "x".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "system/Sync.h"
#include "system/Thread.h"  // STILL_ACTIVE

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    void* lpSecurityDescriptor;
    BOOL bInheritHandle;
};

constexpr DWORD STARTF_USESHOWWINDOW = 0x00000001;
constexpr DWORD STARTF_USESTDHANDLES = 0x00000100;
constexpr WORD SW_HIDE = 0;
constexpr WORD SW_SHOWNORMAL = 1;

struct STARTUPINFO {
    DWORD cb;
    char* lpReserved;
    char* lpDesktop;
    char* lpTitle;
    DWORD dwX, dwY, dwXSize, dwYSize, dwXCountChars, dwYCountChars, dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    BYTE* lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
};
using STARTUPINFOA = STARTUPINFO;

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;  // a second handle to the process (Linux has no separate main-thread object)
    DWORD dwProcessId;
    DWORD dwThreadId;
};

constexpr DWORD DUPLICATE_CLOSE_SOURCE = 0x1;
constexpr DWORD DUPLICATE_SAME_ACCESS = 0x2;
constexpr DWORD HANDLE_FLAG_INHERIT = 0x1;

// The pseudo handle of this process: (HANDLE)-1, valid without closing.
HANDLE GetCurrentProcess();

BOOL CreatePipe(HANDLE* readPipe, HANDLE* writePipe, SECURITY_ATTRIBUTES* attributes, DWORD size);
BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess, HANDLE* target, DWORD access,
                     BOOL inherit, DWORD options);
BOOL SetHandleInformation(HANDLE handle, DWORD mask, DWORD flags);

// A read of a pipe whose writers are all gone fails with ERROR_BROKEN_PIPE;
// a read at the end of a file succeeds with 0 bytes. `overlapped` must be null.
BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read, void* overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD* written, void* overlapped);
// Bytes waiting in a pipe, without taking them. Fails with ERROR_BROKEN_PIPE
// when nothing waits and every writer is gone.
BOOL PeekNamedPipe(HANDLE pipe, void* buffer, DWORD size, DWORD* read, DWORD* available,
                   DWORD* leftThisMessage);

BOOL CreateProcess(const char* applicationName, char* commandLine, SECURITY_ATTRIBUTES* processAttributes,
                   SECURITY_ATTRIBUTES* threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                   void* environment, const char* currentDirectory, STARTUPINFO* startupInfo,
                   PROCESS_INFORMATION* processInformation);
BOOL CreateProcessA(const char* applicationName, char* commandLine, SECURITY_ATTRIBUTES* processAttributes,
                    SECURITY_ATTRIBUTES* threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    void* environment, const char* currentDirectory, STARTUPINFO* startupInfo,
                    PROCESS_INFORMATION* processInformation);
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);
// Ends the child (SIGKILL); its exit code becomes `exitCode`.
BOOL TerminateProcess(HANDLE process, UINT exitCode);
DWORD GetProcessId(HANDLE process);

// The environment as a block of "name=value" strings, each ending in a zero
// byte, with one more zero byte at the end. Free with FreeEnvironmentStrings.
char* GetEnvironmentStrings();
char* GetEnvironmentStringsA();
BOOL FreeEnvironmentStrings(char* block);
BOOL FreeEnvironmentStringsA(char* block);

constexpr DWORD FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x0100;
constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x0200;
constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x1000;
// The system's text for an error code. With FORMAT_MESSAGE_ALLOCATE_BUFFER
// `buffer` is a char** that receives text to free with LocalFree.
DWORD FormatMessage(DWORD flags, const void* source, DWORD messageId, DWORD languageId, char* buffer,
                    DWORD size, void* arguments);
DWORD FormatMessageA(DWORD flags, const void* source, DWORD messageId, DWORD languageId, char* buffer,
                     DWORD size, void* arguments);
void* LocalFree(void* memory);

namespace sys {

// The descriptor behind a pipe or file handle, or -1 (stays owned by the handle).
int HandleToFd(HANDLE handle);
// Wraps a descriptor (taking ownership) in a handle.
HANDLE FdToHandle(int fd);

// Splits a Windows command line into arguments.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// A child with its standard streams on pipes.
class Process {
public:
    struct Options {
        std::vector<std::string> args;         // program first
        std::string workingDirectory;          // empty: ours
        bool hasEnvironment = false;           // otherwise the child gets ours
        std::vector<std::string> environment;  // "name=value"
        bool mergeStderr = false;              // standard error into the output pipe
    };

    // Throws EOSError (with the system's error code) when the program cannot be started.
    explicit Process(const Options& options);
    ~Process();  // closes the pipes; a child still running is killed and reaped
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    int StdinFd() const { return stdin_; }
    int StdoutFd() const { return stdout_; }
    int StderrFd() const { return stderr_; }  // -1 when merged
    void CloseStdin();
    // Writes everything (blocking); false on a broken pipe.
    bool Write(const std::string& data);
    // Reads standard output (and error, when merged) to its end.
    std::string ReadAllOutput();

    // True when the child ended within the time.
    bool Wait(DWORD milliseconds);
    bool Running();
    // Exit code, or 128 + signal number for a child ended by a signal; -1 while running.
    int ExitCode();
    // Ends the child; true when it had ended or has been ended.
    bool Kill();
    DWORD Pid() const;
    HANDLE Handle() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
    int stdin_ = -1, stdout_ = -1, stderr_ = -1;
};

}  // namespace sys
