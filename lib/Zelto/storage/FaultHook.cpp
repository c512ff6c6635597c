#include "Zelto/storage/FaultHook.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "system/FileIo.h"

namespace ztlib {

namespace {

constexpr int kEvents = 3;

std::atomic<bool> g_Armed{false};
std::atomic<int> g_Counts[kEvents];
int g_Event = 0;
int g_At = 0;
StorageFault g_Fault = StorageFault::Die;

enum class Outcome { Go, Fail, Die };

Outcome Check(StorageEvent event) {
    if (!g_Armed.load(std::memory_order_relaxed)) return Outcome::Go;
    const int e = static_cast<int>(event);
    const int n = g_Counts[e].fetch_add(1) + 1;
    if (e != g_Event || n != g_At) return Outcome::Go;
    return g_Fault == StorageFault::Die ? Outcome::Die : Outcome::Fail;
}

}  // namespace

void ArmStorageFault(StorageEvent event, int n, StorageFault fault) {
    for (auto& c : g_Counts) c = 0;
    g_Event = static_cast<int>(event);
    g_At = n;
    g_Fault = fault;
    g_Armed = true;
}

void DisarmStorageFault() {
    g_Armed = false;
}

int StorageEventCount(StorageEvent event) {
    return g_Counts[static_cast<int>(event)].load();
}

bool StorageWrite(StorageEvent event, int fd, const void* data, size_t size, off_t offset) {
    switch (Check(event)) {
        case Outcome::Go:
            return sys::PWriteAll(fd, data, size, offset);
        case Outcome::Fail:
            errno = EIO;
            return false;
        case Outcome::Die:
            (void)sys::PWriteAll(fd, data, size / 2, offset);
            ::_exit(kStorageFaultExit);
    }
    return false;
}

bool StorageSync(int fd, bool folder) {
    switch (Check(StorageEvent::Sync)) {
        case Outcome::Go:
            return (folder ? ::fsync(fd) : ::fdatasync(fd)) == 0;
        case Outcome::Fail:
            errno = EIO;
            return false;
        case Outcome::Die:
            ::_exit(kStorageFaultExit);
    }
    return false;
}

}  // namespace ztlib
