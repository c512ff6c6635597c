// The lock files behind the named locks.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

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

// An exclusive lock on the whole file, held per open file description, so
// threads of one process exclude each other as well as other processes.
bool TryLockFile(int fd) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool WaitLockFile(int fd) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    while (::fcntl(fd, F_OFD_SETLKW, &fl) != 0) {
        if (errno != EINTR) return false;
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

int ClaimLockFile(const AnsiString& fileName, int number, int* holder) {
    uint32_t start = GetTickCount();
    for (;;) {
        int seen = ReadLockNumber(fileName);
        if (seen == number) {
            if (holder) *holder = seen;
            return -3;
        }
        const bool free = seen == 0;
        if (!free) Sleep(10);
        uint32_t now = GetTickCount();
        if (now < start) start = 0;
        if (now - start > 1000) {
            if (holder) *holder = seen;
            return -4;
        }
        if (!free) continue;

        std::string native;
        if (!sys::MapPath(fileName, native)) return -6;
        {
            // Reading "free" and writing the number happen under one lock on
            // the file: a second claimant waits and then reads our number.
            sys::UniqueFd fd(::open(native.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
            if (!fd.Valid()) {
                SetErrno();
                return -6;
            }
            if (!TryLockFile(fd.Get())) {
                Sleep(1);
                continue;
            }
            int current = ReadLockNumberFd(fd.Get());
            if (current == number) {
                if (holder) *holder = current;
                return -3;
            }
            if (current != 0) continue;
            std::string text = std::to_string(number) + " ";
            if (::ftruncate(fd.Get(), 0) != 0) {
                SetErrno();
                if (holder) *holder = static_cast<int>(GetLastError());
                return -5;
            }
            ssize_t w = ::pwrite(fd.Get(), text.data(), text.size(), 0);
            if (w != static_cast<ssize_t>(text.size())) {
                if (w < 0)
                    SetErrno();
                else
                    SetLastError(ERROR_DISK_FULL);
                if (holder) *holder = static_cast<int>(GetLastError());
                return -5;
            }
        }
        Sleep(10);
        if (ReadLockNumber(fileName) == number) return 0;
    }
}

int ReleaseLockFile(const AnsiString& fileName, int number, int* holder) {
    int seen = ReadLockNumber(fileName);
    if (seen == number) {
        std::string native;
        if (sys::MapPath(fileName, native)) {
            sys::UniqueFd fd(::open(native.c_str(), O_RDWR | O_DSYNC | O_CLOEXEC));
            if (fd.Valid() && WaitLockFile(fd.Get())) {
                seen = ReadLockNumberFd(fd.Get());
                if (seen == number && ::pwrite(fd.Get(), "0  ", 3, 0) == 3) return 0;
            }
        }
    }
    if (holder) *holder = seen;
    return -4;
}

int CreateSharedFile(const AnsiString& fileName) {
    std::string native;
    if (!sys::MapPath(fileName, native)) return -1;
    int fd = ::open(native.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) SetErrno();
    return fd;
}

}  // namespace ztlib
