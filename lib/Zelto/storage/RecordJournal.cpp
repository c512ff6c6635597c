#include "Zelto/storage/RecordJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "Zelto/EZelto.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/storage/RecordFile.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"
#include "system/Paths.h"

namespace ztlib {

namespace {

constexpr uint32_t kMagic = 0x4A524543u;

uint32_t Fnv(const std::string& bytes) {
    uint32_t h = 2166136261u;
    for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
    return h;
}

void Append32(std::string& s, uint32_t v) {
    s.append(reinterpret_cast<const char*>(&v), 4);
}

bool Take32(const std::string& s, size_t& pos, uint32_t& v) {
    if (pos + 4 > s.size()) return false;
    std::memcpy(&v, s.data() + pos, 4);
    pos += 4;
    return true;
}

void SyncFolderOf(const std::string& native) {
    std::string dir =
        native.substr(0, native.find_last_of('/') == std::string::npos ? 0 : native.find_last_of('/'));
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool WriteAll(int fd, const char* data, size_t len, off_t offset) {
    while (len > 0) {
        ssize_t n = ::pwrite(fd, data, len, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        offset += n;
        len -= static_cast<size_t>(n);
    }
    return true;
}

struct Entry {
    std::string pad;  // full path, as the program names it
    uint32_t size;
    int32_t nr;
    int32_t oldCount;
    std::string bytes;
};

}  // namespace

RecordJournal::RecordJournal(const AnsiString& name) : m_Name(name) {
    m_Native = sys::NativePath(RecordFileImpl::ResolveName(name));
    struct stat st;
    if (!m_Native.empty() && ::stat(m_Native.c_str(), &st) == 0) RollBack();
}

RecordJournal::~RecordJournal() {
    try {
        if (m_Fd >= 0) RollBack();
    } catch (...) {
    }
    for (auto* c : m_Caches) c->SetJournal(nullptr);
    if (m_Fd >= 0) ::close(m_Fd);
}

void RecordJournal::Attach(RecordCacheImpl& cache) {
    if (std::find(m_Caches.begin(), m_Caches.end(), &cache) == m_Caches.end()) m_Caches.push_back(&cache);
    cache.SetJournal(this);
}

void RecordJournal::Detach(RecordCacheImpl& cache) {
    m_Caches.erase(std::remove(m_Caches.begin(), m_Caches.end(), &cache), m_Caches.end());
    cache.SetJournal(nullptr);
}

void RecordJournal::Before(RecordFileImpl& file, int32_t nr, int32_t count) {
    const std::string pad = RecordFileImpl::ResolveName(file.GetFileName()).str();
    const int32_t old = file.GetAantal();
    const int32_t end = count > 0 ? nr + count - 1 : old;
    if (count > 0 && end <= old) {
        bool all = true;
        for (int32_t r = nr; r <= end && all; ++r) all = m_Imaged.count({pad, r}) != 0;
        if (all) return;  // these records are saved already and the length stays
    }
    const uint32_t size = file.GetRecordSize();
    const int32_t stored = std::max(0, std::min(end, old) - nr + 1);
    std::string bytes(static_cast<size_t>(stored) * size, '\0');
    if (stored > 0) file.Get(nr, stored, bytes.data());

    std::string entry;
    Append32(entry, kMagic);
    Append32(entry, static_cast<uint32_t>(pad.size()));
    entry += pad;
    Append32(entry, size);
    Append32(entry, static_cast<uint32_t>(nr));
    Append32(entry, static_cast<uint32_t>(old));
    Append32(entry, static_cast<uint32_t>(stored));
    entry += bytes;
    Append32(entry, Fnv(entry));

    bool created = false;
    if (m_Fd < 0) {
        m_Fd =
            m_Native.empty() ? -1 : ::open(m_Native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        created = true;
    }
    struct stat st;
    if (m_Fd < 0 || ::fstat(m_Fd, &st) != 0 || !WriteAll(m_Fd, entry.data(), entry.size(), st.st_size) ||
        ::fdatasync(m_Fd) != 0)
        throw EMRFile(ZltFormat(_TAAL("Fout tijdens het schrijven van bestand: {1}")) << m_Name,
                      ZT_OPERATION_LOCATION("RecordJournal::Before"));
    // The journal's name must be on disk before any record changes.
    if (created) SyncFolderOf(m_Native);
    for (int32_t r = nr; r <= end; ++r) m_Imaged.insert({pad, r});
    m_Files.insert(pad);
}

void RecordJournal::Commit() {
    if (m_Fd >= 0) {
        for (const auto& pad : m_Files) {
            int fd = ::open(sys::NativePath(AnsiString(pad)).c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                ::fdatasync(fd);
                ::close(fd);
            }
        }
        Remove();
    }
    m_Imaged.clear();
    m_Files.clear();
}

void RecordJournal::Remove() {
    if (m_Fd >= 0) ::close(m_Fd);
    m_Fd = -1;
    ::unlink(m_Native.c_str());
    // Once gone for good, a later opener cannot roll back committed work.
    SyncFolderOf(m_Native);
}

void RecordJournal::RollBack() {
    std::string data;
    {
        int fd = ::open(m_Native.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            char buf[65536];
            for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) data.append(buf, static_cast<size_t>(n));
            ::close(fd);
        }
    }
    std::vector<Entry> entries;
    for (size_t pos = 0;;) {
        const size_t start = pos;
        uint32_t magic, len, size, nr, old, stored, sum;
        if (!Take32(data, pos, magic) || magic != kMagic || !Take32(data, pos, len) ||
            pos + len > data.size())
            break;
        Entry e;
        e.pad = data.substr(pos, len);
        pos += len;
        if (!Take32(data, pos, size) || !Take32(data, pos, nr) || !Take32(data, pos, old) ||
            !Take32(data, pos, stored))
            break;
        const size_t n = static_cast<size_t>(stored) * size;
        if (size == 0 || pos + n > data.size()) break;
        e.bytes = data.substr(pos, n);
        pos += n;
        if (!Take32(data, pos, sum) || sum != Fnv(data.substr(start, pos - 4 - start))) break;
        e.size = size;
        e.nr = static_cast<int32_t>(nr);
        e.oldCount = static_cast<int32_t>(old);
        entries.push_back(std::move(e));
    }
    // Newest first: each entry gives back the state just before its write.
    std::map<std::string, int> fds;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        auto f = fds.find(it->pad);
        if (f == fds.end())
            f = fds.emplace(it->pad, ::open(sys::NativePath(AnsiString(it->pad)).c_str(), O_RDWR | O_CLOEXEC))
                    .first;
        if (f->second < 0) continue;  // never created: nothing to give back
        bool ok = ::ftruncate(f->second, static_cast<off_t>(it->oldCount) * it->size) == 0;
        if (ok && !it->bytes.empty())
            ok = WriteAll(f->second, it->bytes.data(), it->bytes.size(),
                          static_cast<off_t>(it->nr - 1) * it->size);
        if (!ok) {
            for (auto& p : fds)
                if (p.second >= 0) ::close(p.second);
            // The journal stays, so the next opener tries again.
            throw EMRFile(ZltFormat(_TAAL("Fout tijdens het schrijven van bestand: {1}"))
                              << AnsiString(it->pad),
                          ZT_OPERATION_LOCATION("RecordJournal::RollBack"));
        }
    }
    for (auto& p : fds)
        if (p.second >= 0) {
            ::fdatasync(p.second);
            ::close(p.second);
        }
    Remove();
    m_Imaged.clear();
    m_Files.clear();
}

}  // namespace ztlib
