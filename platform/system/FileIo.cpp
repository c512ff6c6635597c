#include "system/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "system/ScopeExit.h"

namespace sys {

void UniqueFd::Reset(int fd) {
    if (m_Fd >= 0) ::close(m_Fd);
    m_Fd = fd;
}

bool UniqueFd::Close() {
    if (m_Fd < 0) return true;
    // Linux frees the descriptor even when close fails, so it is never retried.
    const int rc = ::close(std::exchange(m_Fd, -1));
    return rc == 0 || errno == EINTR;
}

bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool PWriteAll(int fd, const void* data, size_t size, off_t offset) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, p, size, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        p += n;
        offset += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, void* data, size_t size, size_t& got) {
    char* p = static_cast<char*>(data);
    got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, p + got, size - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return true;
}

bool PReadAll(int fd, void* data, size_t size, off_t offset, size_t& got) {
    char* p = static_cast<char*>(data);
    got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, p + got, size - got, offset + static_cast<off_t>(got));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, std::string& bytes) {
    bytes.clear();
    char buf[65536];
    for (;;) {
        size_t got = 0;
        if (!ReadAll(fd, buf, sizeof buf, got)) return false;
        bytes.append(buf, got);
        if (got < sizeof buf) return true;
    }
}

bool ReadFile(const std::string& nativePath, std::string& bytes) {
    UniqueFd fd(::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) return false;
    return ReadAll(fd.Get(), bytes);
}

bool SyncFolder(const std::string& nativeFolder) {
    UniqueFd fd(
        ::open(nativeFolder.empty() ? "." : nativeFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd) return false;
    if (::fsync(fd.Get()) != 0 && errno != EINVAL) return false;  // some file systems cannot sync a folder
    return fd.Close();
}

bool ReplaceFileAtomically(const std::string& nativePath, std::string_view bytes) {
    return ReplaceFileAtomically(nativePath, [bytes](int fd) { return WriteAll(fd, bytes); });
}

bool ReplaceFileAtomically(const std::string& nativePath, const std::function<bool(int fd)>& write) {
    static std::atomic<unsigned> counter{0};
    const size_t slash = nativePath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : nativePath.substr(0, slash + 1);

    // A short name beside the target: the rename stays on one file system and
    // a long target name cannot make the temporary name too long.
    std::string temp;
    UniqueFd fd;
    for (int attempt = 0; attempt < 100 && !fd; ++attempt) {
        temp = folder + ".zt" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".tmp";
        fd.Reset(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!fd && errno != EEXIST) return false;
    }
    if (!fd) return false;

    // Removed on every failure, a writer that throws included.
    ScopeExit removeTemp([&] {
        const int saved = errno;
        fd.Reset();
        ::unlink(temp.c_str());
        errno = saved;
    });
    struct stat old {};
    bool ok = true;
    if (::stat(nativePath.c_str(), &old) == 0) ok = ::fchmod(fd.Get(), old.st_mode & 07777) == 0;
    ok = ok && write(fd.Get()) && ::fsync(fd.Get()) == 0;
    if (!ok) return false;
    if (!fd.Close() || ::rename(temp.c_str(), nativePath.c_str()) != 0) return false;
    removeTemp.Dismiss();
    // The new file is complete either way; this makes the rename itself durable.
    return SyncFolder(folder.empty() ? std::string(".") : folder);
}

}  // namespace sys
