#pragma once
// The file helpers every package uses instead of its own copy: an owned
// descriptor, reads and writes that finish (short transfers, EINTR), and the
// one way to replace a whole file so that a crash or a full disk never leaves
// a half-written file behind.
//
// Paths here are native ("/..."); map a Windows-form name with sys::MapPath
// first. Functions that can fail return false with errno set, so each caller
// raises the error of its own family.
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace sys {

// Owns one file descriptor and closes it once. Close() reports the result of
// close(2), which matters after writes (NFS and some file systems report
// write errors only there); the destructor closes quietly.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_Fd(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : m_Fd(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { Reset(); }

    int Get() const { return m_Fd; }
    bool Valid() const { return m_Fd >= 0; }
    explicit operator bool() const { return Valid(); }
    // Gives up ownership without closing.
    int Release() { return std::exchange(m_Fd, -1); }
    // Closes the held descriptor (ignoring the result) and holds `fd`.
    void Reset(int fd = -1);
    // Closes now; false (errno set) when close(2) failed. Safe when empty.
    [[nodiscard]] bool Close();

private:
    int m_Fd = -1;
};

// Writes all bytes, retrying short writes and EINTR. False (errno set) on an
// error; a write of zero bytes counts as ENOSPC.
[[nodiscard]] bool WriteAll(int fd, const void* data, size_t size);
[[nodiscard]] inline bool WriteAll(int fd, std::string_view bytes) {
    return WriteAll(fd, bytes.data(), bytes.size());
}
// The same at a file offset (pwrite).
[[nodiscard]] bool PWriteAll(int fd, const void* data, size_t size, off_t offset);

// Reads until `size` bytes or the end of the file; `got` is what was read.
// False (errno set) only on an error: a short file is not one.
[[nodiscard]] bool ReadAll(int fd, void* data, size_t size, size_t& got);
// The same at a file offset (pread).
[[nodiscard]] bool PReadAll(int fd, void* data, size_t size, off_t offset, size_t& got);
// Reads the whole file from its current offset to the end.
[[nodiscard]] bool ReadAll(int fd, std::string& bytes);
// Opens and reads a whole file. False (errno set) when it cannot be opened or
// read; a missing file gives ENOENT, so callers can tell "absent" apart from
// "there but unreadable".
[[nodiscard]] bool ReadFile(const std::string& nativePath, std::string& bytes);

// Makes the latest rename or creation in `nativeFolder` durable.
[[nodiscard]] bool SyncFolder(const std::string& nativeFolder);

// Replaces the file at `nativePath` with `bytes`: a temporary file in the same
// folder is written, synced and closed, renamed over the target, and the
// folder is synced. Every step is checked; on any failure the temporary file
// is removed, the old file is left exactly as it was, and false is returned
// with errno set. A replaced file keeps its permission bits; a new one gets
// 0666 less the umask.
[[nodiscard]] bool ReplaceFileAtomically(const std::string& nativePath, std::string_view bytes);
// The same with the content written by `write` into the temporary file's
// descriptor, for content too large to hold in memory (a copy). `write`
// returns false with errno set to abandon the replacement.
[[nodiscard]] bool ReplaceFileAtomically(const std::string& nativePath,
                                         const std::function<bool(int fd)>& write);

}  // namespace sys
