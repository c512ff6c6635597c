#include "testsupport/PathCalls.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

std::atomic<long> g_Opens{0};
std::atomic<long> g_Stats{0};
std::atomic<long> g_Listings{0};
std::atomic<int> g_Recorders{0};

std::mutex& OpenedLock() {
    static auto* m = new std::mutex;
    return *m;
}

std::vector<std::string>& OpenedPaths() {
    static auto* v = new std::vector<std::string>;
    return *v;
}

void Opened(const char* path) {
    g_Opens.fetch_add(1, std::memory_order_relaxed);
    if (g_Recorders.load(std::memory_order_relaxed) == 0 || !path) return;
    std::lock_guard<std::mutex> g(OpenedLock());
    OpenedPaths().emplace_back(path);
}

template <typename Fn>
Fn Real(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    static auto real = Real<int (*)(const char*, int, ...)>("open");
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    Opened(path);
    return real(path, flags, mode);
}

FILE* fopen(const char* path, const char* mode) {
    static auto real = Real<FILE* (*)(const char*, const char*)>("fopen");
    Opened(path);
    return real(path, mode);
}

DIR* opendir(const char* path) {
    static auto real = Real<DIR* (*)(const char*)>("opendir");
    g_Listings.fetch_add(1, std::memory_order_relaxed);
    Opened(path);
    return real(path);
}

int stat(const char* __restrict path, struct stat* __restrict buf) {
    static auto real = Real<int (*)(const char*, struct stat*)>("stat");
    g_Stats.fetch_add(1, std::memory_order_relaxed);
    return real(path, buf);
}

int lstat(const char* __restrict path, struct stat* __restrict buf) {
    static auto real = Real<int (*)(const char*, struct stat*)>("lstat");
    g_Stats.fetch_add(1, std::memory_order_relaxed);
    return real(path, buf);
}

int statx(int dirfd, const char* __restrict path, int flags, unsigned int mask,
          struct statx* __restrict buf) {
    static auto real = Real<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx");
    g_Stats.fetch_add(1, std::memory_order_relaxed);
    return real(dirfd, path, flags, mask, buf);
}

int access(const char* path, int mode) {
    static auto real = Real<int (*)(const char*, int)>("access");
    g_Stats.fetch_add(1, std::memory_order_relaxed);
    return real(path, mode);
}

}  // extern "C"

namespace zttest {

PathCallCounts PathCalls() {
    PathCallCounts c;
    c.opens = g_Opens.load();
    c.stats = g_Stats.load();
    c.listings = g_Listings.load();
    return c;
}

PathCallRecorder::PathCallRecorder() : m_Start(PathCalls()) {
    std::lock_guard<std::mutex> g(OpenedLock());
    if (g_Recorders.fetch_add(1) == 0) OpenedPaths().clear();
}

PathCallRecorder::~PathCallRecorder() {
    g_Recorders.fetch_sub(1);
}

PathCallCounts PathCallRecorder::Counts() const {
    const PathCallCounts now = PathCalls();
    return {now.opens - m_Start.opens, now.stats - m_Start.stats, now.listings - m_Start.listings};
}

std::vector<std::string> PathCallRecorder::Opened() const {
    std::lock_guard<std::mutex> g(OpenedLock());
    return OpenedPaths();
}

}  // namespace zttest
