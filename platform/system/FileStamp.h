#pragma once
// The identity of a file's contents as far as stat tells it, for caches that
// keep what they read from a file until the file changes. File times advance
// in coarse steps, so two writes within one step can leave the same stamp: a
// stamp taken while the file was that young proves nothing, and a cache that
// read the file then reads it again next time.
//
// The pattern: take the stamp, then read; keep both. Before using what was
// kept, Unchanged(stamp, path); when false, take a new stamp and read again.
// A write made while reading leaves another stamp, so it is read next time.
#include <cstdint>
#include <string>

namespace sys {

struct FileStamp {
    bool exists = false;
    int64_t mtimeNs = 0;
    int64_t ctimeNs = 0;
    int64_t size = 0;
    uint64_t ino = 0;
    // Whether the file was settled when the stamp was taken; not part of the
    // file's identity, so two stamps of one unchanged file compare equal.
    bool settled = false;
    bool operator==(const FileStamp& o) const {
        return exists == o.exists && mtimeNs == o.mtimeNs && ctimeNs == o.ctimeNs && size == o.size &&
               ino == o.ino;
    }
};

// The stamp of a native path; exists false when stat fails.
FileStamp Stamp(const std::string& native);
// Whether the file's last change lies more than one time step in the past
// (a missing file is settled).
bool Settled(const FileStamp& stamp);
// The kept stamp was settled when it was taken and the file still has it:
// what was read after taking it is still the file's contents.
bool Unchanged(const FileStamp& kept, const std::string& native);

}  // namespace sys
