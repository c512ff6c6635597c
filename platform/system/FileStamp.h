#pragma once
// The identity of a file's contents as far as stat tells it, for caches that
// keep what they read from a file until the file changes. File times advance
// in coarse steps, so two writes within one step can leave the same stamp: a
// stamp taken while the file was that young proves nothing, and a cache that
// read the file then reads it again next time.
#include <cstdint>
#include <string>

namespace sys {

struct FileStamp {
    bool exists = false;
    int64_t mtimeNs = 0;
    int64_t ctimeNs = 0;
    int64_t size = 0;
    uint64_t ino = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of a native path; exists false when stat fails.
FileStamp Stamp(const std::string& native);
// Whether the file's last change lies more than one time step in the past
// (a missing file is settled).
bool Settled(const FileStamp& stamp);
// The file still has this stamp, and it is settled.
bool Unchanged(const FileStamp& kept, const std::string& native);

}  // namespace sys
