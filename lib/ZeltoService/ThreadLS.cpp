#include "ZeltoService/ThreadLS.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <mutex>

namespace {

t_LocalStorage g_storage;
// The lock lives as long as the process, so a call before InitThreadLS or after
// DeinitThreadLS is still serialised instead of touching a freed lock.
std::mutex g_lock;

uint32_t ThreadId() {
    return static_cast<uint32_t>(syscall(SYS_gettid));
}

template <typename F>
auto Locked(F f) {
    std::lock_guard<std::mutex> lock(g_lock);
    return f();
}

}  // namespace

void InitThreadLS() {}

void DeinitThreadLS() {}

void NewThreadLS() {
    uint32_t id = ThreadId();
    Locked([&] {
        LocalStorage*& slot = g_storage[id];
        delete slot;  // a second call replaces the record; the old one would leak
        slot = new LocalStorage;
    });
}

LocalStorage* GetThreadLS() {
    uint32_t id = ThreadId();
    return Locked([&] { return g_storage[id]; });
}

void DeleteThreadLS() {
    uint32_t id = ThreadId();
    Locked([&] {
        auto it = g_storage.find(id);
        if (it == g_storage.end()) return;
        delete it->second;
        g_storage.erase(it);
    });
}
