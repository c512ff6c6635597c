#include "Zelto/files/ZtwLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "Zelto/admin/Administratie.h"
#include "Zelto/settings/Werkplek.h"
#include "rtl/DateTime.h"
#include "system/FileIo.h"
#include "system/Paths.h"
#include "system/Sync.h"

namespace ztlib {

namespace {

// Lives as long as the process: a static object of another unit may still
// log while the process ends.
CRITICAL_SECTION& LogLock() {
    static CRITICAL_SECTION* cs = [] {
        auto* c = new CRITICAL_SECTION;
        InitializeCriticalSection(c);
        return c;
    }();
    return *cs;
}

class LogGuard {
public:
    LogGuard() { EnterCriticalSection(&LogLock()); }
    ~LogGuard() { LeaveCriticalSection(&LogLock()); }
    LogGuard(const LogGuard&) = delete;
    LogGuard& operator=(const LogGuard&) = delete;
};

// Appends one whole line; the result of close counts, since some file
// systems report a failed write only there.
bool AppendTo(const std::string& native, const std::string& line) {
    if (native.empty()) return false;
    sys::UniqueFd fd(::open(native.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666));
    if (!fd) return false;
    const bool written = sys::WriteAll(fd.Get(), line);
    return fd.Close() && written;
}

}  // namespace

void LogInit() {
    LogLock();
}

void WriteLog(t_LogLevel level, const AnsiString& text) {
    WriteLog(static_cast<int>(level), text);
}

void WriteLog(int level, const AnsiString& text) {
    LogGuard guard;
    AnsiString tijd = FormatDateTime("yyyy-mm-dd hh:nn.ss", Now());
    int tty = GetTtyNr();
    AnsiString pad = Administratie::Object()->Pad() + "\\ztw.log";
    char head[64];
    std::snprintf(head, sizeof head, "][TTY:%03d][L:%d]: ", tty, level);
    std::string line = "[" + tijd.str() + head + text.str() + "\r\n";
    if (AppendTo(sys::NativePath(pad), line)) return;
    // The fallback keeps earlier lines too: a second failure must not wipe
    // the only record of the first.
    AppendTo("ztw.log", line);
}

}  // namespace ztlib

namespace {

std::ofstream*& Trace() {
    static std::ofstream* trace = nullptr;
    return trace;
}

}  // namespace

void ZtTraceImpl(int level, const AnsiString& text) {
    // The trace is shared by every thread: the log's lock keeps its opening
    // and its lines whole.
    ztlib::LogGuard guard;
    std::ofstream*& trace = Trace();
    if (!trace) {
        auto* stream =
            new std::ofstream(sys::NativePath("c:\\exectrace.dat"), std::ios::binary | std::ios::trunc);
        if (!stream->is_open()) {
            delete stream;
            return;
        }
        trace = stream;
    }
    if (!trace->good() || level > 5) return;
    *trace << "L" << level << ": " << text.str() << "\r\n";
    trace->flush();
}

namespace ztlib {

void TraceFree() {
    LogGuard guard;
    delete Trace();
    Trace() = nullptr;
}

}  // namespace ztlib
