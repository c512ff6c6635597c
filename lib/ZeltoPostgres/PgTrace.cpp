#include "ZeltoPostgres/PgTrace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "system/Paths.h"

namespace ZeltoPostgres {

std::atomic<t_LogFunc> g_LogFuncPtr{nullptr};

namespace {

const char kTraceFolder[] = "c:\\postgresql_log";

int64_t g_frequency = 0;
FILE* g_traceFile = nullptr;

// One write per line, so lines of several threads interleave only as whole lines.
void WriteTraceLine(const AnsiString& text) {
    std::string line = text.str();
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), g_traceFile);
    std::fflush(g_traceFile);
}

std::string ProgramName() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return std::string();
    std::string name(path, static_cast<size_t>(n));
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

unsigned HandleId(const PGconn* connection) {
    return static_cast<unsigned>(reinterpret_cast<uintptr_t>(connection));
}

// The trace is switched on or off for the life of the process as the package loads.
struct TraceSwitch {
    TraceSwitch() {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        g_frequency = frequency.QuadPart;
        const std::string folder = sys::NativePath(kTraceFolder);
        struct stat st;
        if (folder.empty() || stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
        const std::string file = folder + "/log_" + ProgramName() + ".log";
        g_traceFile = std::fopen(file.c_str(), "w+");
        if (g_traceFile) g_LogFuncPtr = &WriteTraceLine;
    }
} g_traceSwitch;

}  // namespace

int64_t ElapsedMicroseconds(LARGE_INTEGER start, LARGE_INTEGER end) {
    if (g_frequency <= 0) return 0;
    const int64_t ticks = end.QuadPart - start.QuadPart;
    // Split so that long intervals cannot overflow the multiplication.
    return ticks / g_frequency * 1000000 + ticks % g_frequency * 1000000 / g_frequency;
}

void TraceStatement(const PGconn* connection, const AnsiString& text) {
    const t_LogFunc log = g_LogFuncPtr;
    if (!log) return;
    SYSTEMTIME now;
    GetSystemTime(&now);
    const char* host = connection ? PQhost(connection) : nullptr;
    const char* db = connection ? PQdb(connection) : nullptr;
    char head[64];
    std::snprintf(head, sizeof head, "\n[%08x]%02d:%02d:%02d.%03d ", HandleId(connection), now.wHour,
                  now.wMinute, now.wSecond, now.wMilliseconds);
    log(AnsiString(head) + (host ? host : "") + "/" + (db ? db : "") + "> " + text);
}

void TraceElapsed(const PGconn* connection, LARGE_INTEGER start, LARGE_INTEGER end) {
    const t_LogFunc log = g_LogFuncPtr;
    if (!log || g_frequency <= 0) return;
    char line[64];
    std::snprintf(line, sizeof line, "[%08x] verstreken: %lld", HandleId(connection),
                  static_cast<long long>(ElapsedMicroseconds(start, end)));
    log(AnsiString(line));
}

}  // namespace ZeltoPostgres
