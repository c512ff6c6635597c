// The lock files behind the named locks.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "Zelto/files/Bestanden.h"
#include "Zelto/files/BestandenIntern.h"
#include "system/Clock.h"
#include "system/FileIo.h"
#include "system/Paths.h"

namespace ztlib {

using namespace bestanden;

namespace {

// The leading decimal number of a lock file's first bytes, as strtol reads it.
int ParseLockNumber(const char* text) {
    errno = 0;
    long v = std::strtol(text, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

int ReadLockNumberFd(int fd) {
    char buf[257];
    ssize_t n = ::pread(fd, buf, 256, 0);
    if (n <= 0) return 0;
    buf[n] = 0;
    return ParseLockNumber(buf);
}

// Two bytes of a lock file carry fcntl locks, held per open file description
// (so threads of one process exclude each other as well as processes):
//  - the claim byte while the number is read and changed, so a claim or a
//    release never interleaves with another;
//  - the holder byte for as long as the lock is held, so a process can tell a
//    live holder from one that ended without releasing (the kernel drops the
//    locks of a process that ends).
// Locks never stop reading or writing, so the contents stay as they are.
constexpr off_t kClaimByte = 0;
constexpr off_t kHolderByte = 1;

enum class ByteLock { Taken, Busy, Unsupported };

ByteLock LockByte(int fd, off_t byte, bool wait) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    for (;;) {
        if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0) return ByteLock::Taken;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EACCES) return ByteLock::Busy;
        // ENOLCK, EOPNOTSUPP, ENOSYS, EINVAL: a file system without file locks.
        return ByteLock::Unsupported;
    }
}

void UnlockByte(int fd, off_t byte) {
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    ::fcntl(fd, F_OFD_SETLK, &fl);
}

std::atomic<bool> g_ReadBack{false};

// The lock files this process holds, each open with its holder byte locked,
// by native path.
struct HeldFile {
    int number;
    sys::UniqueFd fd;
};

struct HeldFiles {
    std::mutex lock;
    std::map<std::string, HeldFile> files;
};

// Never freed: a static object of another unit may still release while the
// process ends.
HeldFiles& Held() {
    static HeldFiles* held = new HeldFiles;
    return *held;
}

void Keep(const std::string& native, int number, sys::UniqueFd fd) {
    HeldFiles& h = Held();
    std::lock_guard<std::mutex> guard(h.lock);
    h.files[native] = HeldFile{number, std::move(fd)};
}

// The held file of number at native, handed to the caller (invalid when this
// process does not hold it).
sys::UniqueFd TakeHeld(const std::string& native, int number) {
    HeldFiles& h = Held();
    std::lock_guard<std::mutex> guard(h.lock);
    auto it = h.files.find(native);
    if (it == h.files.end() || it->second.number != number) return sys::UniqueFd();
    sys::UniqueFd fd = std::move(it->second.fd);
    h.files.erase(it);
    return fd;
}

// Writes "%d " with number as the whole file; false (last error set) when
// it was not written whole. The text is written over the old one and the rest
// cut off: a truncation to zero first would make ext4 write the file out at
// its close.
bool WriteNumber(int fd, int number) {
    const std::string text = std::to_string(number) + " ";
    ssize_t w = ::pwrite(fd, text.data(), text.size(), 0);
    if (w != static_cast<ssize_t>(text.size())) {
        if (w < 0)
            SetErrno();
        else
            SetLastError(ERROR_DISK_FULL);
        return false;
    }
    if (::ftruncate(fd, static_cast<off_t>(text.size())) != 0) {
        SetErrno();
        return false;
    }
    return true;
}

int32_t DefaultLock(const AnsiString& fileName, int32_t owner, int32_t& holder) {
    int h = holder;
    int r = ClaimLockFile(fileName, owner, &h);
    holder = h;
    return r;
}

int32_t DefaultUnlock(const AnsiString& fileName, int32_t owner, int32_t& holder) {
    int h = holder;
    int r = ReleaseLockFile(fileName, owner, &h);
    holder = h;
    return r;
}

}  // namespace

t_ZtLockFileFunc ZtLockFile = &DefaultLock;
t_ZtLockFileFunc ZtUnlockFile = &DefaultUnlock;

int ReadLockNumber(const AnsiString& fileName) {
    std::string native;
    if (!sys::MapPath(fileName, native)) return 0;
    sys::UniqueFd fd(::open(native.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid()) return 0;
    return ReadLockNumberFd(fd.Get());
}

void SetLockFileReadBack(bool always) {
    g_ReadBack = always;
}

int ClaimLockFile(const AnsiString& fileName, int number, int* holder) {
    uint32_t start = GetTickCount();
    auto timedOut = [&] {
        uint32_t now = GetTickCount();
        if (now < start) start = 0;
        return now - start > 1000;
    };
    std::string native;
    if (!sys::MapPath(fileName, native)) return -6;
    sys::UniqueFd fd(::open(native.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    if (!fd.Valid()) {
        SetErrno();
        return -6;
    }
    for (;;) {
        // Under the claim byte a second claimant waits and then reads our
        // number, so what is written here is the claim: no read-back needed.
        const ByteLock claim = LockByte(fd.Get(), kClaimByte, false);
        if (claim == ByteLock::Busy) {
            // Another claim or release is under way: it takes microseconds.
            if (timedOut()) {
                if (holder) *holder = ReadLockNumberFd(fd.Get());
                return -4;
            }
            Sleep(1);
            continue;
        }
        const bool locked = claim == ByteLock::Taken;
        const int seen = ReadLockNumberFd(fd.Get());
        if (seen == number) {
            if (holder) *holder = seen;
            return -3;
        }
        // A file that reads free while a live holder keeps the holder byte was
        // cleared by hand under that holder: still held.
        bool free = seen == 0;
        bool holding = false;
        if (free && locked) {
            const ByteLock h = LockByte(fd.Get(), kHolderByte, false);
            holding = h == ByteLock::Taken;
            if (h == ByteLock::Busy) free = false;
        }
        if (free) {
            if (!WriteNumber(fd.Get(), number)) {
                if (holder) *holder = static_cast<int>(GetLastError());
                return -5;
            }
            if (locked && !g_ReadBack) {
                UnlockByte(fd.Get(), kClaimByte);
                Keep(native, number, std::move(fd));
                return 0;
            }
            // Without file locks that reach every claimant: whoever's number
            // stands in the file after 10 ms has the claim.
            if (locked) UnlockByte(fd.Get(), kClaimByte);
            Sleep(10);
            if (ReadLockNumberFd(fd.Get()) == number) {
                if (holding) Keep(native, number, std::move(fd));
                return 0;
            }
            if (holding) UnlockByte(fd.Get(), kHolderByte);
        } else if (locked) {
            UnlockByte(fd.Get(), kClaimByte);
        }
        if (timedOut()) {
            if (holder) *holder = seen;
            return -4;
        }
        if (!free) Sleep(10);
    }
}

int ReleaseLockFile(const AnsiString& fileName, int number, int* holder) {
    std::string native;
    int seen = 0;
    if (sys::MapPath(fileName, native)) {
        // The holder byte goes when this descriptor closes, after the release
        // is written: until then no process of this workstation takes it over.
        sys::UniqueFd fd = TakeHeld(native, number);
        if (!fd.Valid()) fd.Reset(::open(native.c_str(), O_RDWR | O_CLOEXEC));
        if (fd.Valid()) {
            const bool locked = LockByte(fd.Get(), kClaimByte, true) == ByteLock::Taken;
            seen = ReadLockNumberFd(fd.Get());
            if (seen == number && ::pwrite(fd.Get(), "0  ", 3, 0) == 3) {
                // A release not guarded by a file lock is written through.
                if (locked && !g_ReadBack) return 0;
                if (::fdatasync(fd.Get()) == 0) return 0;
            }
        } else {
            seen = ReadLockNumber(fileName);
        }
    }
    if (holder) *holder = seen;
    return -4;
}

bool TakeOverLockFile(const AnsiString& fileName, int number) {
    std::string native;
    if (!sys::MapPath(fileName, native)) return false;
    sys::UniqueFd fd(::open(native.c_str(), O_RDWR | O_CLOEXEC));
    if (!fd.Valid()) return false;
    if (LockByte(fd.Get(), kClaimByte, true) != ByteLock::Taken) return false;
    if (ReadLockNumberFd(fd.Get()) != number) return false;
    if (LockByte(fd.Get(), kHolderByte, false) != ByteLock::Taken) return false;  // its holder lives
    UnlockByte(fd.Get(), kClaimByte);
    Keep(native, number, std::move(fd));
    return true;
}

void ForgetLockFileHold(const AnsiString& fileName) {
    std::string native;
    if (!sys::MapPath(fileName, native)) return;
    HeldFiles& h = Held();
    std::lock_guard<std::mutex> guard(h.lock);
    h.files.erase(native);
}

int CreateSharedFile(const AnsiString& fileName) {
    std::string native;
    if (!sys::MapPath(fileName, native)) return -1;
    int fd = ::open(native.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) SetErrno();
    return fd;
}

}  // namespace ztlib
