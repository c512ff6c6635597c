#include "Zelto/storage/RecordJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "Zelto/EZelto.h"
#include "Zelto/admin/Administratie.h"
#include "Zelto/files/Locks.h"
#include "Zelto/files/ZtwLog.h"
#include "Zelto/settings/Werkplek.h"
#include "Zelto/storage/DagIndex.h"
#include "Zelto/storage/FaultHook.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/storage/RecordFile.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"
#include "system/Paths.h"
#include "system/ScopeExit.h"

namespace ztlib {

namespace {

constexpr uint32_t kMagic = 0x4A524332u;
// Held bytes beyond which a scope writes out before its commit.
constexpr size_t kSpill = 8u << 20;

// The outermost scope of this thread; later scopes join it.
thread_local RecordJournal* t_Outermost = nullptr;

// Journals of live scopes in this process, which Recover must leave alone.
std::mutex g_LiveLock;
std::set<std::string>& Live() {
    static std::set<std::string>* live = new std::set<std::string>;
    return *live;
}

uint32_t Fnv(const char* data, size_t n) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(data[i])) * 16777619u;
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

std::string FolderOf(const std::string& native) {
    const size_t slash = native.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : native.substr(0, slash);
}

bool SyncFolderOf(const std::string& native) {
    sys::UniqueFd fd(::open(FolderOf(native).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd && StorageSync(fd.Get(), true);
}

// One entry: before record nr of the file at `pad` changed, the file held
// oldCount records (-1: it did not exist); `bytes` are the old records from
// nr on.
struct Entry {
    std::string pad;
    uint32_t size = 0;
    int32_t nr = 0;
    int32_t oldCount = 0;
    std::string bytes;
};

void AppendEntry(std::string& journal, const Entry& e) {
    const size_t start = journal.size();
    Append32(journal, kMagic);
    Append32(journal, static_cast<uint32_t>(e.pad.size()));
    journal += e.pad;
    Append32(journal, e.size);
    Append32(journal, static_cast<uint32_t>(e.nr));
    Append32(journal, static_cast<uint32_t>(e.oldCount));
    Append32(journal, static_cast<uint32_t>(e.bytes.size() / e.size));
    journal += e.bytes;
    Append32(journal, Fnv(journal.data() + start, journal.size() - start));
}

// The whole entries of a journal; a tail cut short by a stop was never
// followed by its writes and is left out.
std::vector<Entry> ReadEntries(const std::string& data) {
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
        const uint64_t n = static_cast<uint64_t>(stored) * size;
        if (size == 0 || n > data.size() - pos) break;
        e.bytes = data.substr(pos, n);
        pos += n;
        if (!Take32(data, pos, sum) || sum != Fnv(data.data() + start, pos - 4 - start)) break;
        e.size = size;
        e.nr = static_cast<int32_t>(nr);
        e.oldCount = static_cast<int32_t>(old);
        entries.push_back(std::move(e));
    }
    return entries;
}

[[noreturn]] void WriteFailed(const AnsiString& pad, const char* operation) {
    throw EMRFile(ZltFormat(_TAAL("Fout tijdens het schrijven van bestand: {1}")) << pad,
                  ZT_OPERATION_LOCATION(operation));
}

// Gives back the state before the journal's scope: newest entry first, each
// restores the length and the bytes just before its writes; files the scope
// created are removed. Only saved bytes are written, so running it again
// after a stop gives the same files. The journal is removed at the end.
void RollBackData(const std::string& data, const std::string& native, const AnsiString& name) {
    const std::vector<Entry> entries = ReadEntries(data);
    std::map<std::string, sys::UniqueFd> fds;
    std::set<std::string> created;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        auto f = fds.find(it->pad);
        if (f == fds.end())
            f = fds.emplace(it->pad, sys::UniqueFd(::open(sys::NativePath(AnsiString(it->pad)).c_str(),
                                                          O_RDWR | O_CLOEXEC)))
                    .first;
        if (it->oldCount < 0) created.insert(it->pad);
        if (!f->second) {
            if (errno == ENOENT) continue;  // never written: nothing to give back
            WriteFailed(AnsiString(it->pad), "RecordJournal::RollBack");
        }
        const int fd = f->second.Get();
        bool ok = ::ftruncate(fd, static_cast<off_t>(std::max(it->oldCount, 0)) * it->size) == 0;
        if (ok && !it->bytes.empty())
            ok = StorageWrite(StorageEvent::RecordWrite, fd, it->bytes.data(), it->bytes.size(),
                              static_cast<off_t>(it->nr - 1) * it->size);
        // The journal stays, so the next opener tries again.
        if (!ok) WriteFailed(AnsiString(it->pad), "RecordJournal::RollBack");
    }
    for (auto& [pad, fd] : fds) {
        if (!fd || created.count(pad)) continue;
        if (!StorageSync(fd.Get()) || !fd.Close()) WriteFailed(AnsiString(pad), "RecordJournal::RollBack");
    }
    fds.clear();
    // A file the scope created reads as missing again, as it did before.
    for (const auto& pad : created) {
        const std::string file = sys::NativePath(AnsiString(pad));
        if ((::unlink(file.c_str()) != 0 && errno != ENOENT) || !SyncFolderOf(file))
            WriteFailed(AnsiString(pad), "RecordJournal::RollBack");
    }
    if ((::unlink(native.c_str()) != 0 && errno != ENOENT) || !SyncFolderOf(native))
        WriteFailed(name, "RecordJournal::RollBack");
}

void RollBackFile(const std::string& native, const AnsiString& name) {
    std::string data;
    if (!sys::ReadFile(native, data)) {
        if (errno == ENOENT) return;
        WriteFailed(name, "RecordJournal::RollBack");
    }
    RollBackData(data, native, name);
}

bool Exists(const std::string& native) {
    struct stat st;
    return !native.empty() && ::stat(native.c_str(), &st) == 0;
}

void LogQuietly(const AnsiString& text) {
    try {
        WriteLog(LOG_FOUT, text);
    } catch (...) {
        // Without an administration or workstation there is no log to write.
    }
}

}  // namespace

RecordJournal::RecordJournal(const AnsiString& name) : m_Name(name) {
    m_Native = sys::NativePath(RecordFileImpl::ResolveName(name));
    // The live journal of the scope this one joins is no leftover.
    const bool live = t_Outermost && t_Outermost->m_Native == m_Native;
    if (!live && Exists(m_Native)) RollBackFile(m_Native, m_Name);
    if (t_Outermost) {
        m_Outer = t_Outermost;
        return;
    }
    t_Outermost = this;
    std::lock_guard<std::mutex> lock(g_LiveLock);
    Live().insert(m_Native);
}

RecordJournal::~RecordJournal() {
    if (m_Outer) {
        if (!m_Done) m_Outer->m_Spoiled = true;
        return;
    }
    m_Held.clear();
    if (m_Fd) {
        try {
            // Read through the open journal: its name may be gone already (a
            // commit whose removal could not be synced) while its entries
            // must still be undone.
            std::string data;
            struct stat st;
            size_t got = 0;
            if (::fstat(m_Fd.Get(), &st) != 0) WriteFailed(m_Name, "RecordJournal::RollBack");
            data.resize(static_cast<size_t>(st.st_size));
            if (!sys::PReadAll(m_Fd.Get(), data.data(), data.size(), 0, got))
                WriteFailed(m_Name, "RecordJournal::RollBack");
            data.resize(got);
            m_Fd.Reset();
            RollBackData(data, m_Native, m_Name);
        } catch (const Exception& e) {
            LogQuietly("RecordJournal " + m_Name + ": " + e.Message);
        } catch (...) {
            LogQuietly("RecordJournal " + m_Name + ": rollback failed");
        }
    }
    Release();
}

RecordJournal* RecordJournal::Current() {
    return t_Outermost;
}

void RecordJournal::Release() {
    for (auto* c : m_Caches) c->SetJournal(nullptr);
    for (auto* f : m_Files) f->SetJournal(nullptr);
    m_Caches.clear();
    m_Files.clear();
    if (t_Outermost == this) t_Outermost = nullptr;
    std::lock_guard<std::mutex> lock(g_LiveLock);
    Live().erase(m_Native);
}

void RecordJournal::Attach(RecordCacheImpl& cache) {
    RecordJournal& t = m_Outer ? *m_Outer : *this;
    if (std::find(t.m_Caches.begin(), t.m_Caches.end(), &cache) == t.m_Caches.end())
        t.m_Caches.push_back(&cache);
    cache.SetJournal(&t);
}

void RecordJournal::Attach(RecordFileImpl& file) {
    RecordJournal& t = m_Outer ? *m_Outer : *this;
    if (std::find(t.m_Files.begin(), t.m_Files.end(), &file) == t.m_Files.end()) t.m_Files.push_back(&file);
    file.SetJournal(&t);
}

void RecordJournal::Attach(DagJaarNrLijst& lijst) {
    Attach(lijst.m_Dagen);
    Attach(lijst.m_Lijst);
}

void RecordJournal::Detach(RecordCacheImpl& cache) {
    RecordJournal& t = m_Outer ? *m_Outer : *this;
    t.m_Caches.erase(std::remove(t.m_Caches.begin(), t.m_Caches.end(), &cache), t.m_Caches.end());
    cache.SetJournal(nullptr);
}

void RecordJournal::Detach(RecordFileImpl& file) {
    RecordJournal& t = m_Outer ? *m_Outer : *this;
    t.m_Files.erase(std::remove(t.m_Files.begin(), t.m_Files.end(), &file), t.m_Files.end());
    file.SetJournal(nullptr);
}

void RecordJournal::Forget(RecordFileImpl& file) {
    m_Files.erase(std::remove(m_Files.begin(), m_Files.end(), &file), m_Files.end());
}

// ---- the held state

RecordJournal::Held& RecordJournal::HeldFor(RecordFileImpl& file) {
    auto it = m_Held.find(file.Path().str());
    if (it != m_Held.end()) return it->second;
    Held h;
    h.size = file.GetRecordSize();
    h.disk = file.DiskCount();
    h.existed = file.GetState() != RecordFileImpl::STATE_MISSING;
    h.count = h.floor = h.disk;
    return m_Held.emplace(file.Path().str(), std::move(h)).first->second;
}

int32_t RecordJournal::HeldCount(const RecordFileImpl& file) const {
    if (m_Held.empty()) return -1;
    auto it = m_Held.find(file.Path().str());
    return it == m_Held.end() ? -1 : it->second.count;
}

int RecordJournal::ReadHeld(const RecordFileImpl& file, int32_t nr, void* rec) const {
    if (m_Held.empty()) return -1;
    auto it = m_Held.find(file.Path().str());
    if (it == m_Held.end()) return -1;
    const Held& h = it->second;
    if (nr > h.count) {
        std::memset(rec, 0, h.size);
        return 0;
    }
    auto r = h.records.find(nr);
    if (r != h.records.end()) {
        std::memcpy(rec, r->second.data(), h.size);
        return 1;
    }
    // Above the lowest cut, or in a gap a write left: zeros.
    if (nr > h.floor) {
        std::memset(rec, 0, h.size);
        return 1;
    }
    return -1;
}

int32_t RecordJournal::Hold(RecordFileImpl& file, int32_t nr, int32_t count, const void* recs) {
    Held& h = HeldFor(file);
    const auto* bytes = static_cast<const char*>(recs);
    for (int32_t i = 0; i < count; ++i) {
        std::string& slot = h.records[nr + i];
        if (slot.empty()) m_HeldBytes += h.size;
        slot.assign(bytes + static_cast<size_t>(i) * h.size, h.size);
    }
    h.count = std::max(h.count, nr + count - 1);
    const int32_t result = h.count;
    if (m_HeldBytes > kSpill) WriteOut();
    return result;
}

void RecordJournal::Cut(RecordFileImpl& file, int32_t nr) {
    Held& h = HeldFor(file);
    for (auto it = h.records.lower_bound(nr); it != h.records.end();) {
        m_HeldBytes -= h.size;
        it = h.records.erase(it);
    }
    h.count = nr - 1;
    h.floor = std::min(h.floor, h.count);
}

// ---- writing out and committing

void RecordJournal::WriteOut() {
    if (m_Held.empty()) return;
    std::string journal;
    std::map<std::string, sys::UniqueFd> fds;
    for (auto& [pad, h] : m_Held) {
        const AnsiString name(pad);
        sys::UniqueFd& fd = fds[pad];
        fd.Reset(::open(sys::NativePath(name).c_str(), O_RDWR | O_CLOEXEC));
        if (!fd && errno != ENOENT) WriteFailed(name, "RecordJournal::Commit");
        const int32_t oldCount = h.existed ? h.disk : -1;
        const int32_t keep = std::min(h.floor, h.disk);
        // The records about to change or be cut, not saved yet: ascending.
        std::vector<int32_t> nrs;
        for (auto it = h.records.begin(); it != h.records.end() && it->first <= keep; ++it)
            if (!m_Imaged.count({pad, it->first})) nrs.push_back(it->first);
        for (int32_t r = keep + 1; r <= h.disk; ++r)
            if (!m_Imaged.count({pad, r})) nrs.push_back(r);
        bool any = false;
        for (size_t i = 0; i < nrs.size();) {
            size_t j = i + 1;
            while (j < nrs.size() && nrs[j] == nrs[j - 1] + 1) ++j;
            Entry e{pad, h.size, nrs[i], oldCount, std::string(static_cast<size_t>(j - i) * h.size, '\0')};
            size_t got = 0;
            if (!fd || !sys::PReadAll(fd.Get(), e.bytes.data(), e.bytes.size(),
                                      static_cast<off_t>(nrs[i] - 1) * h.size, got))
                WriteFailed(name, "RecordJournal::Commit");
            AppendEntry(journal, e);
            any = true;
            for (size_t k = i; k < j; ++k) m_Imaged.insert({pad, nrs[k]});
            i = j;
        }
        // The old length (or that there was no file) is saved once.
        if (!any && !m_Journaled.count(pad)) AppendEntry(journal, Entry{pad, h.size, 1, oldCount, {}});
        m_Journaled.insert(pad);
    }

    // The saved state is on disk, under its name, before any record changes.
    if (!journal.empty()) {
        const bool created = !m_Fd;
        if (created) m_Fd.Reset(::open(m_Native.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
        struct stat st;
        if (!m_Fd || ::fstat(m_Fd.Get(), &st) != 0 ||
            !StorageWrite(StorageEvent::JournalWrite, m_Fd.Get(), journal.data(), journal.size(),
                          st.st_size) ||
            !StorageSync(m_Fd.Get()) || (created && !SyncFolderOf(m_Native)))
            WriteFailed(m_Name, "RecordJournal::Commit");
    }

    for (auto& [pad, h] : m_Held) {
        const AnsiString name(pad);
        sys::UniqueFd& fd = fds[pad];
        if (!fd) fd.Reset(::open(sys::NativePath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
        if (!fd) WriteFailed(name, "RecordJournal::Commit");
        const int32_t keep = std::min(h.floor, h.disk);
        if (keep < h.disk && ::ftruncate(fd.Get(), static_cast<off_t>(keep) * h.size) != 0)
            WriteFailed(name, "RecordJournal::Commit");
        // Runs of consecutive records go out in one write each.
        for (auto it = h.records.begin(); it != h.records.end();) {
            const int32_t first = it->first;
            std::string run;
            int32_t next = first;
            for (; it != h.records.end() && it->first == next; ++it, ++next) run += it->second;
            if (!StorageWrite(StorageEvent::RecordWrite, fd.Get(), run.data(), run.size(),
                              static_cast<off_t>(first - 1) * h.size))
                WriteFailed(name, "RecordJournal::Commit");
        }
        struct stat st;
        const off_t length = static_cast<off_t>(h.count) * h.size;
        if (::fstat(fd.Get(), &st) != 0 || (st.st_size != length && ::ftruncate(fd.Get(), length) != 0))
            WriteFailed(name, "RecordJournal::Commit");
        m_Changed.insert(pad);
    }
    // The files hold it all now; reads go to them again.
    m_Held.clear();
    m_HeldBytes = 0;
}

void RecordJournal::Commit() {
    if (m_Outer) {
        m_Done = true;
        return;
    }
    if (m_Spoiled)
        throw EMRuntime(_TAAL("Wijzigingen niet opgeslagen: een onderdeel is mislukt."),
                        ZT_OPERATION_LOCATION("RecordJournal::Commit"));
    WriteOut();
    if (!m_Fd) return;  // nothing changed
    for (const auto& pad : m_Changed) {
        sys::UniqueFd fd(::open(sys::NativePath(AnsiString(pad)).c_str(), O_RDONLY | O_CLOEXEC));
        if (!fd || !StorageSync(fd.Get())) WriteFailed(AnsiString(pad), "RecordJournal::Commit");
    }
    Remove();
    m_Imaged.clear();
    m_Journaled.clear();
    m_Changed.clear();
}

void RecordJournal::Remove() {
    // Until its removal is on disk a stop would undo committed work, so a
    // removal that fails keeps the journal counted as live: it raises, and
    // the scope rolls back.
    if ((::unlink(m_Native.c_str()) != 0 && errno != ENOENT) || !SyncFolderOf(m_Native))
        WriteFailed(m_Name, "RecordJournal::Commit");
    m_Fd.Reset();
}

// ---- recovery of a data folder

int RecordJournal::Recover(const AnsiString& dataFolder) {
    namespace fs = std::filesystem;
    const std::string root = sys::NativePath(dataFolder);
    std::vector<fs::path> journals;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        // Journals lie beside the lock files: in the folder or a sub-folder
        // of it, never deeper (picture and scan folders can be large).
        if (it.depth() >= 1) it.disable_recursion_pending();
        const fs::path& p = it->path();
        if (p.extension() == ".jnl" && it->is_regular_file(ec)) journals.push_back(p);
    }
    if (journals.empty()) return 0;

    // Lock names are relative to the selected administration's folder; another
    // administration's folder is reached beside it.
    AnsiString prefix;
    const Administratie* admin = Administratie::Object();
    if (admin->Nummer() <= 0 || sys::NativePath(admin->Pad()) != root)
        prefix = "..\\" + AnsiString(fs::path(root).filename().string()) + "\\";
    int done = 0;
    for (const fs::path& p : journals) {
        {
            std::lock_guard<std::mutex> lock(g_LiveLock);
            if (Live().count(p.string())) continue;
        }
        std::string rel = fs::relative(p, root, ec).replace_extension().string();
        std::replace(rel.begin(), rel.end(), '/', '\\');
        const AnsiString lockName = prefix + AnsiString(rel);
        try {
            const int werkplek = GetTtyNr();
            int holder = 0;
            if (!LockFileNoGui(lockName, werkplek, holder, 1)) {
                LogQuietly("RecordJournal " + lockName + ": lock held by " + IntToStr(holder) +
                           ", left for its next opener");
                continue;
            }
            sys::ScopeExit unlock([&] { UnlockFileNoGui(lockName, werkplek); });
            RollBackFile(p.string(), AnsiString(p.string()));
            ++done;
        } catch (const Exception& e) {
            LogQuietly("RecordJournal " + lockName + ": " + e.Message);
        }
    }
    return done;
}

}  // namespace ztlib
