#include "ZeltoService/ISLocking.h"

#include <mutex>

#include "Zelto/admin/Administratie.h"
#include "Zelto/files/Bestanden.h"
#include "ZeltoService/ZtLog.h"
#include "system/Clock.h"
#include "system/ScopeExit.h"
#include "system/Sync.h"

namespace {

struct LockState {
    int32_t owner = 999;
    HANDLE guard = nullptr;
    t_LockMutexes names;
    // How often this process holds each name's lock file, so that a lock file
    // that still carries our own number after a crash can be told from a
    // nested hold of this process.
    std::map<std::string, int> fileHolds;
    // Guards the table also before InitISLocking has made the guard mutex.
    std::mutex early;
};

LockState& State() {
    static LockState* state = new LockState;
    return *state;
}

// True when the guard is held; false on a time-out or an abandoned guard.
bool TakeGuard(LockState& s) {
    if (!s.guard) return true;  // before InitISLocking: the early mutex covers the table
    DWORD r = WaitForSingleObject(s.guard, 5000);
    if (r == WAIT_TIMEOUT) return false;
    if (r == WAIT_ABANDONED) {
        ReleaseMutex(s.guard);
        return false;
    }
    return true;
}

void ReleaseGuard(LockState& s) {
    if (s.guard) ReleaseMutex(s.guard);
}

std::string LockPath(const std::string& name) {
    return (ztlib::Administratie::Object()->Pad() + "\\" + name.c_str() + ".lck").str();
}

bool HoldsLockFile(LockState& s, const std::string& name) {
    std::lock_guard<std::mutex> lock(s.early);
    return s.fileHolds[name] > 0;
}

bool TakeLockFile(LockState& s, const std::string& name) {
    const uint32_t start = GetTickCount();
    auto waiting = [&] { return (GetTickCount() - start) / 1000 <= 30; };
    const AnsiString path = LockPath(name);
    int32_t holder = 0;
    int32_t rc = ztlib::ZtLockFile(path, s.owner, holder);
    for (;;) {
        if (rc == -3 && !HoldsLockFile(s, name)) {
            // Our own number and no hold of ours: another process of this
            // workstation holds it, or one that ended while holding it left
            // it. Only the second is taken over, else both would hold it.
            if (ztlib::TakeOverLockFile(path, s.owner)) {
                Log(LogWarning, "Lock van vorige sessie overgenomen. Lock: " + name);
                rc = 0;
                break;
            }
            if (!waiting()) {
                rc = -4;
                break;
            }
            Sleep(10);
        } else if (rc != -4 || !waiting()) {
            break;
        }
        rc = ztlib::ZtLockFile(path, s.owner, holder);
    }

    switch (rc) {
        case 0:
            Log(LogDebug, "Lock: " + name);
            break;
        case -1:
            Log(LogError, "Netwerk probleem, kan geen verbinding met server krijgen. Lock: " + name);
            break;
        case -2:
            Log(LogError, "Kan semaphore niet openen. Lock: " + name);
            break;
        case -3:
            Log(LogError, "Lock reeds in bezit. Lock: " + name);
            break;
        case -4:
            Log(LogError, "Wachttijd te lang. Lock: " + name);
            break;
        case -5:
        case -6:
            Log(LogError, "Fout bij zetten van lock. Lock: " + name);
            break;
        default:
            break;
    }
    if (rc != 0) return false;
    std::lock_guard<std::mutex> lock(s.early);
    ++s.fileHolds[name];
    return true;
}

void ReleaseLockFile(LockState& s, const std::string& name) {
    int32_t holder = 0;
    int32_t rc = ztlib::ZtUnlockFile(LockPath(name), s.owner, holder);
    switch (rc) {
        case 0:
            Log(LogDebug, "Unlock: " + name);
            break;
        case -1:
            Log(LogError, "Netwerk probleem, kan geen verbinding met server krijgen. Unlock: " + name);
            break;
        case -2:
            Log(LogError, "Kan semaphore niet openen. Unlock: " + name);
            break;
        case -3:
            Log(LogError, "Wachttijd voor semaphore te lang. Unlock: " + name);
            break;
        case -4:
            Log(LogError, "Lock was niet in bezit. Unlock: " + name);
            break;
        default:
            break;
    }
    if (rc == 0) {
        std::lock_guard<std::mutex> lock(s.early);
        if (s.fileHolds[name] > 0) --s.fileHolds[name];
    }
}

}  // namespace

bool InitISLocking(int32_t owner) {
    LockState& s = State();
    std::lock_guard<std::mutex> lock(s.early);
    s.owner = owner;
    if (!s.guard) s.guard = CreateMutexA(nullptr, 0, nullptr);
    return true;
}

void DeinitISLocking() {
    LockState& s = State();
    std::lock_guard<std::mutex> lock(s.early);
    if (s.guard) CloseHandle(s.guard);
    s.guard = nullptr;
    for (auto& [name, mutex] : s.names) {
        if (mutex) CloseHandle(mutex);
        mutex = nullptr;
    }
}

bool ISLockFile(const std::string& name) {
    LockState& s = State();
    HANDLE mutex;
    {
        if (!TakeGuard(s)) return false;
        std::lock_guard<std::mutex> lock(s.early);
        HANDLE& slot = s.names[name];
        if (!slot) slot = CreateMutexA(nullptr, 0, nullptr);
        mutex = slot;
        ReleaseGuard(s);
    }
    DWORD r = WaitForSingleObject(mutex, 60000);
    if (r == WAIT_TIMEOUT) return false;
    if (r == WAIT_ABANDONED) {
        // The thread that held it ended inside its guarded work: refuse, and
        // let the next caller start clean.
        ReleaseMutex(mutex);
        return false;
    }
    if (s.owner <= 0) return true;
    sys::ScopeExit release([&] { ReleaseMutex(mutex); });
    if (!TakeLockFile(s, name)) return false;
    release.Dismiss();
    return true;
}

bool ISUnlockFile(const std::string& name) {
    LockState& s = State();
    HANDLE mutex = nullptr;
    {
        if (!TakeGuard(s)) return false;
        std::lock_guard<std::mutex> lock(s.early);
        auto it = s.names.find(name);
        if (it != s.names.end()) mutex = it->second;
        ReleaseGuard(s);
    }
    if (s.owner > 0) ReleaseLockFile(s, name);
    if (mutex) ReleaseMutex(mutex);
    return true;
}
