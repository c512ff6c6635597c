#include "ZeltoService/ZtLog.h"

#include <cstdio>
#include <mutex>

#include "Zelto/files/Bestanden.h"
#include "Zelto/settings/DataPaden.h"
#include "Zelto/settings/ZtRegistry.h"
#include "ZeltoService/ZtCriticalSection.h"
#include "system/Clock.h"
#include "system/Files.h"
#include "system/Paths.h"
#include "system/Sync.h"

namespace {

constexpr int64_t kMinFreeSpace = 2147483648LL;
constexpr long kMaxFileSize = 104857600L;
// After a roll-over found too little free space, a new file is tried again
// this long after the last attempt, instead of the log staying silent.
constexpr uint32_t kRetryMs = 60000;

struct LogState {
    ZtCriticalSection lock;
    FILE* file = nullptr;
    std::string basePath;        // Windows form: folder + "\" + base name
    std::string nativeFileName;  // of the open file
    int8_t level = 0;
    int32_t daysToKeep = 14;
    int fileYear = 0, fileMonth = 0, fileDay = 0;
    bool retryPending = false;
    uint32_t lastAttemptTick = 0;
    ztlog_detail::FreeSpaceProbe probe;
};

LogState& State() {
    static LogState* state = new LogState;  // lives as long as the process; lines may come late
    return *state;
}

const char* LevelName(int level) {
    switch (level) {
        case LogInfo:
            return "inf";
        case LogDebug:
            return "deb";
        case LogWarning:
            return "war";
        case LogError:
            return "err";
        case LogCritical:
            return "cri";
        default:
            return "???";
    }
}

int64_t FreeSpace(const std::string& nativeFolder) {
    LogState& s = State();
    if (s.probe) return s.probe(nativeFolder);
    ULARGE_INTEGER freeToCaller{}, total{}, totalFree{};
    if (!GetDiskFreeSpaceExA((nativeFolder + "/").c_str(), &freeToCaller, &total, &totalFree)) return -1;
    return static_cast<int64_t>(freeToCaller.QuadPart);
}

// Closes the current file and starts a new one; caller holds the lock.
void StartNewFile(LogState& s) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "_%04d-%02d-%02d_%02d-%02d-%02d.txt", now.wYear, now.wMonth, now.wDay,
                  now.wHour, now.wMinute, now.wSecond);
    const std::string fileName = s.basePath + stamp;
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.nativeFileName.clear();
    s.lastAttemptTick = GetTickCount();

    std::string native = sys::NativePath(fileName);
    std::string folder = native.substr(0, native.find_last_of('/'));
    // A failed query counts as too little space: the volume cannot be trusted.
    if (native.empty() || FreeSpace(folder) < kMinFreeSpace) return;
    FILE* f = std::fopen(native.c_str(), "w");
    if (!f) return;
    std::fprintf(f, "Herstart: %02d-%02d-%04d %02d:%02d.%02d\nLoglevel is: %s\n", now.wDay, now.wMonth,
                 now.wYear, now.wHour, now.wMinute, now.wSecond, LevelName(s.level));
    std::fflush(f);
    s.file = f;
    s.nativeFileName = native;
}

}  // namespace

void OpenLog(const std::string& baseName, int32_t daysToKeep) {
    LogState& s = State();
    SYSTEMTIME now;
    GetLocalTime(&now);

    int level = 1;
    {
        ztlib::ZtRegistry reg;
        reg.OpenMachineKey("Log", KEY_READ);
        reg.ReadInteger("Level", level);
    }
    AnsiString folder = ztlib::GetCommonAppDataPath();
    if (!DirectoryExists(folder)) CreateDir(folder);
    const std::string basePath = folder.str() + "\\" + baseName;
    ztlib::RemoveFilesOlderThen(AnsiString(basePath + "_*.txt"), daysToKeep);

    AutoCriticalSection guard(s.lock);
    s.fileYear = now.wYear;
    s.fileMonth = now.wMonth;
    s.fileDay = now.wDay;
    s.daysToKeep = daysToKeep;
    s.level = static_cast<int8_t>(level & 0xFF);
    s.basePath = basePath;
    s.retryPending = false;
    StartNewFile(s);
}

void OpenLog(const std::string& baseName) {
    OpenLog(baseName, 14);
}

void Log(t_LogPriority priority, const std::string& text) {
    try {
        LogState& s = State();
        if (priority < s.level) return;
        SYSTEMTIME now;
        GetLocalTime(&now);
        char head[64];
        std::snprintf(head, sizeof head, "<%s><%04x><%04x><%02d:%02d:%02d.%03d> ", LevelName(priority),
                      static_cast<unsigned>(GetCurrentProcessId()),
                      static_cast<unsigned>(GetCurrentThreadId()), now.wHour, now.wMinute, now.wSecond,
                      now.wMilliseconds);
        std::string line = head + text + "\n";

        AutoCriticalSection guard(s.lock);
        if (!s.file) {
            if (!s.retryPending || GetTickCount() - s.lastAttemptTick < kRetryMs) return;
            s.fileYear = now.wYear;
            s.fileMonth = now.wMonth;
            s.fileDay = now.wDay;
            StartNewFile(s);
            if (!s.file) return;
            s.retryPending = false;
        }
        long position = std::ftell(s.file);
        if (now.wYear != s.fileYear || now.wMonth != s.fileMonth || now.wDay != s.fileDay ||
            position > kMaxFileSize) {
            s.fileYear = now.wYear;
            s.fileMonth = now.wMonth;
            s.fileDay = now.wDay;
            StartNewFile(s);
            if (!s.file) {
                s.retryPending = true;
                return;
            }
        }
        std::fwrite(line.data(), 1, line.size(), s.file);
        std::fflush(s.file);
    } catch (...) {
        // Logging never reports a failure to its caller.
    }
}

void Log(t_LogPriority priority, const char* text) {
    Log(priority, std::string(text ? text : ""));
}

void Log(t_LogPriority priority, const AnsiString& text) {
    Log(priority, text.str());
}

void CloseLog() {
    LogState& s = State();
    AutoCriticalSection guard(s.lock);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.nativeFileName.clear();
    s.retryPending = false;
}

namespace ztlog_detail {

void SetFreeSpaceProbe(FreeSpaceProbe probe) {
    LogState& s = State();
    AutoCriticalSection guard(s.lock);
    s.probe = std::move(probe);
}

std::string CurrentFileName() {
    LogState& s = State();
    AutoCriticalSection guard(s.lock);
    return s.nativeFileName;
}

}  // namespace ztlog_detail
