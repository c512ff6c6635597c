#include "system/FileStamp.h"

#include <sys/stat.h>
#include <time.h>

namespace sys {

namespace {

int64_t Ns(const struct timespec& t) {
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

FileStamp Stamp(const std::string& native) {
    FileStamp s;
    struct stat st;
    if (::stat(native.c_str(), &st) != 0) {
        s.settled = true;
        return s;
    }
    s.exists = true;
    s.mtimeNs = Ns(st.st_mtim);
    s.ctimeNs = Ns(st.st_ctim);
    s.size = st.st_size;
    s.ino = st.st_ino;
    s.settled = Settled(s);
    return s;
}

bool Settled(const FileStamp& stamp) {
    if (!stamp.exists) return true;
    if (stamp.settled) return true;
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    const int64_t young = 100000000;
    return Ns(now) - stamp.mtimeNs > young && Ns(now) - stamp.ctimeNs > young;
}

bool Unchanged(const FileStamp& kept, const std::string& native) {
    return kept.settled && Stamp(native) == kept;
}

}  // namespace sys
