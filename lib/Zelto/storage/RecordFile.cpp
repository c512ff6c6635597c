#include "Zelto/storage/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "Zelto/EZelto.h"
#include "Zelto/admin/Administratie.h"
#include "Zelto/files/Bestanden.h"
#include "Zelto/storage/FaultHook.h"
#include "Zelto/storage/RecordJournal.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"
#include "forms/Dialogs.h"
#include "forms/StdCtrls.h"
#include "system/Clock.h"
#include "system/FileIo.h"
#include "system/Paths.h"
#include "system/Process.h"
#include "system/Sync.h"

namespace ztlib {

namespace {

constexpr int kAttempts = 5;
constexpr DWORD kAttemptWaitMs = 100;
constexpr size_t kZeroBlock = 131072;

// The process-wide list of open record files. Never freed: record files held
// by static objects may still close while the process ends.
struct OpenFiles {
    OpenFiles() { InitializeCriticalSection(&cs); }
    CRITICAL_SECTION cs;
    std::vector<RecordFileImpl::GeopendBestand*> entries;
    TCustomListBox* bestanden = nullptr;
    TCustomListBox* trace = nullptr;
};

OpenFiles& List() {
    static OpenFiles* list = new OpenFiles;
    return *list;
}

class ListLock {
public:
    ListLock() { EnterCriticalSection(&List().cs); }
    ~ListLock() { LeaveCriticalSection(&List().cs); }
    ListLock(const ListLock&) = delete;
    ListLock& operator=(const ListLock&) = delete;
};

// Called under the list lock.
void RefreshBestanden() {
    OpenFiles& l = List();
    if (!l.bestanden) return;
    l.bestanden->Items()->Clear();
    for (auto* e : l.entries) l.bestanden->Items()->Add(e->pad);
}

bool IsFullPath(const AnsiString& name) {
    const std::string& s = name.str();
    return (s.size() >= 2 && s[0] == '\\' && s[1] == '\\') || (s.size() >= 2 && s[1] == ':');
}

AnsiString SystemText(DWORD code) {
    char buffer[512];
    if (FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buffer,
                      sizeof(buffer), nullptr) == 0)
        return AnsiString();
    return AnsiString(buffer);
}

// The Retry/Cancel question after the failed attempts. Without a screen to
// ask on there is nobody to retry for, so that counts as Cancel.
bool AskRetry(const AnsiString& message, const AnsiString& title) {
    try {
        return MessageBox(nullptr, message.c_str(), title.c_str(), MB_RETRYCANCEL | MB_ICONERROR) == IDRETRY;
    } catch (const Exception&) {
        return false;
    }
}

// Reads len bytes at offset, going on after short reads. Returns the bytes
// read (less than len only at the end of the file) or -1.
ssize_t ReadFull(int fd, void* buffer, size_t len, int64_t offset) {
    size_t got = 0;
    if (!sys::PReadAll(fd, buffer, len, static_cast<off_t>(offset), got)) return -1;
    return static_cast<ssize_t>(got);
}

AnsiString Closed() {
    return _TAAL("Bestand is gesloten");
}

}  // namespace

RecordFileImpl::RecordFileImpl(uint32_t recordSize, const AnsiString& fileName, bool readOnly,
                               bool autoFlush) {
    Open(recordSize, fileName, readOnly, autoFlush);
}

RecordFileImpl::~RecordFileImpl() {
    if (m_Journal) m_Journal->Forget(*this);
    try {
        Close();
    } catch (...) {
    }
}

AnsiString RecordFileImpl::ResolveName(const AnsiString& fileName) {
    if (IsFullPath(fileName)) return fileName;
    return Administratie::Object()->Pad() + "\\" + fileName;
}

AnsiString RecordFileImpl::FullPath() const {
    return ResolveName(m_FileName);
}

void RecordFileImpl::Open(uint32_t recordSize, const AnsiString& fileName, bool readOnly, bool autoFlush) {
    // A size of 0 would make every record number address byte 0.
    ZT_PRECONDITION(recordSize > 0);
    const AnsiString name = fileName;  // may alias our own member
    const bool full = IsFullPath(name);
    AnsiString folder = full ? AnsiString() : Administratie::Object()->Pad();

    // A reader must leave the disk as it is: only a writer makes folders.
    if (!readOnly) {
        const std::string& s = name.str();
        size_t start = 0;
        for (size_t bs = s.find('\\'); bs != std::string::npos; bs = s.find('\\', start)) {
            std::string part = s.substr(start, bs - start);
            start = bs + 1;
            if (part.empty()) {
                if (full) folder += "\\";
                continue;
            }
            folder = folder.IsEmpty() || folder.str().back() == '\\' ? folder + part : folder + "\\" + part;
            std::string native;
            if (sys::MapPath(folder, native)) ::mkdir(native.c_str(), 0777);
        }
    }

    m_FileName = name;
    m_RecordSize = recordSize;
    m_ReadOnly = readOnly;
    m_AutoFlush = autoFlush;
    const AnsiString pad = FullPath();
    m_Path = pad;

    Close();

    int attempts = 0;
    for (;;) {
        std::string native;
        DWORD error = ERROR_SUCCESS;
        if (!sys::MapPath(pad, native)) {
            error = GetLastError();
        } else {
            int fd = ::open(native.c_str(), (m_ReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
            if (fd < 0 && errno == ENOENT) {
                m_State = STATE_MISSING;
                return;
            }
            struct stat st;
            if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
                ::close(fd);
                fd = -1;
                errno = EISDIR;
            }
            if (fd >= 0) {
                m_Handle.Reset(fd);
                break;
            }
            error = sys::ErrnoToWin32(errno);
        }
        if (++attempts < kAttempts) {
            Sleep(kAttemptWaitMs);
            continue;
        }
        AnsiString message =
            AnsiString(ZltFormat(_TAAL("Openen van bestand mislukt: {1}")) << pad) + "\n" + SystemText(error);
        AnsiString title = _TAAL("Bestand openen");
        if (!AskRetry(message, title)) throw EMRFileOpen(message, title);
        attempts = 0;
    }

    m_Entry.pad = pad;
    m_Entry.file = this;
    EnterList();
    m_State = STATE_OPEN;
    CheckSize("Bestand {1} is beschadigd.", "RecordFileImpl::Open");
}

void RecordFileImpl::Create() {
    const AnsiString pad = FullPath();
    Close();
    int attempts = 0;
    for (;;) {
        int fd = CreateSharedFile(pad);
        if (fd >= 0) {
            m_Handle.Reset(fd);
            break;
        }
        DWORD error = GetLastError();
        if (++attempts < kAttempts) {
            Sleep(kAttemptWaitMs);
            continue;
        }
        AnsiString message =
            AnsiString(ZltFormat(_TAAL("Maken van bestand mislukt: {1}")) << pad) + "\n" + SystemText(error);
        AnsiString title = _TAAL("Bestand maken");
        if (!AskRetry(message, title)) throw EMRFileOpen(message, title);
        attempts = 0;
    }
    m_Entry.pad = pad;
    m_Entry.file = this;
    EnterList();
    m_State = STATE_OPEN;
    CheckSize("Bestand: {1} is beschadigd.", "RecordFileImpl::Create");
}

void RecordFileImpl::CheckSize(const char* text, const char* operation) {
    if (SizeOf() % m_RecordSize == 0) return;
    AnsiString pad = m_Entry.pad;
    Close();
    throw EMRFileCorrupt(ZltFormat(_TAAL(text)) << pad, ZT_OPERATION_LOCATION(operation));
}

void RecordFileImpl::Close() {
    if (m_State == STATE_OPEN) {
        if (!m_ReadOnly) Flush();
        m_Handle.Reset();
        LeaveList();
        m_Entry = GeopendBestand();
    }
    m_State = STATE_CLOSED;
}

void RecordFileImpl::Flush() {
    // Held writes reach the disk, synced, at the journal's commit.
    if (m_Journal) return;
    if (m_Handle) (void)StorageSync(m_Handle.Get());
}

void RecordFileImpl::EnterList() {
    ListLock lock;
    OpenFiles& l = List();
    l.entries.push_back(&m_Entry);
    RefreshBestanden();
    if (l.trace) l.trace->Items()->Add("OPEN  " + m_Entry.pad);
}

void RecordFileImpl::LeaveList() {
    ListLock lock;
    OpenFiles& l = List();
    l.entries.erase(std::remove(l.entries.begin(), l.entries.end(), &m_Entry), l.entries.end());
    RefreshBestanden();
    if (l.trace) l.trace->Items()->Add("CLOSE " + m_Entry.pad);
}

void RecordFileImpl::Reopen() {
    const AnsiString name = m_FileName;
    Open(m_RecordSize, name, m_ReadOnly, m_AutoFlush);
}

int64_t RecordFileImpl::SizeOf() const {
    struct stat st;
    if (!m_Handle || ::fstat(m_Handle.Get(), &st) != 0) return 0;
    return static_cast<int64_t>(st.st_size);
}

int32_t RecordFileImpl::Get(int32_t nr, void* rec) {
    ZT_PRECONDITION(nr > 0);
    ZT_PRECONDITION(rec != 0);
    if (m_Journal && m_State != STATE_CLOSED) {
        const int32_t held = m_Journal->HeldCount(*this);
        if (held >= 0) {
            if (m_Journal->ReadHeld(*this, nr, rec) < 0) (void)Read(nr, rec);
            return nr > held ? 0 : held;
        }
    }
    if (m_State == STATE_MISSING) Reopen();
    if (m_State == STATE_CLOSED) throw EMLogic(Closed(), ZT_OPERATION_LOCATION("RecordFileImpl::Get"));
    const int32_t count = m_State == STATE_MISSING ? 0 : static_cast<int32_t>(SizeOf() / m_RecordSize);
    if (nr > count) {
        std::memset(rec, 0, m_RecordSize);
        return 0;
    }
    ssize_t n = ReadFull(m_Handle.Get(), rec, m_RecordSize, static_cast<int64_t>(nr - 1) * m_RecordSize);
    if (n < 0)
        throw EMRFile(_TAAL("Fout tijdens het lezen van bestand."),
                      ZT_OPERATION_LOCATION("RecordFileImpl::Get"));
    // Cut short by another workstation meanwhile: the rest reads as zeros,
    // never as what the buffer held before.
    std::memset(static_cast<char*>(rec) + n, 0, m_RecordSize - static_cast<size_t>(n));
    return count;
}

bool RecordFileImpl::Read(int32_t nr, void* rec) {
    ZT_PRECONDITION(nr > 0);
    ZT_PRECONDITION(rec != 0);
    if (m_Journal && m_State != STATE_CLOSED) {
        const int held = m_Journal->ReadHeld(*this, nr, rec);
        if (held >= 0) return held > 0;
    }
    if (m_State == STATE_MISSING) Reopen();
    if (m_State == STATE_CLOSED) throw EMLogic(Closed(), ZT_OPERATION_LOCATION("RecordFileImpl::Get"));
    ssize_t n = m_State == STATE_MISSING ? 0
                                         : ReadFull(m_Handle.Get(), rec, m_RecordSize,
                                                    static_cast<int64_t>(nr - 1) * m_RecordSize);
    if (n < 0)
        throw EMRFile(_TAAL("Fout tijdens het lezen van bestand."),
                      ZT_OPERATION_LOCATION("RecordFileImpl::Get"));
    // A record not there whole lies beyond the last whole record.
    if (static_cast<size_t>(n) < m_RecordSize) {
        std::memset(rec, 0, m_RecordSize);
        return false;
    }
    return true;
}

int32_t RecordFileImpl::Get(int32_t nr, int32_t count, void* rec) {
    ZT_PRECONDITION(nr > 0);
    ZT_PRECONDITION(count > 0);
    ZT_PRECONDITION(rec != 0);
    if (m_Journal && m_State != STATE_CLOSED && m_Journal->HeldCount(*this) >= 0) {
        int32_t got = 0;
        for (int32_t i = 0; i < count; ++i)
            if (Read(nr + i, static_cast<char*>(rec) + static_cast<size_t>(i) * m_RecordSize) && got == i)
                ++got;
        return got;
    }
    if (m_State == STATE_MISSING) Reopen();
    if (m_State == STATE_CLOSED) throw EMLogic(Closed(), ZT_OPERATION_LOCATION("RecordFileImpl::Get"));
    const size_t bytes = static_cast<size_t>(count) * m_RecordSize;
    const int32_t records = m_State == STATE_MISSING ? 0 : static_cast<int32_t>(SizeOf() / m_RecordSize);
    if (nr > records) {
        std::memset(rec, 0, bytes);
        return 0;
    }
    const int32_t wanted = std::min(count, records - nr + 1);
    ssize_t n = ReadFull(m_Handle.Get(), rec, static_cast<size_t>(wanted) * m_RecordSize,
                         static_cast<int64_t>(nr - 1) * m_RecordSize);
    if (n < 0)
        throw EMRFile(_TAAL("Fout tijdens lezen van bestand."), ZT_OPERATION_LOCATION("RecordFileImpl::Get"));
    const int32_t got = static_cast<int32_t>(static_cast<size_t>(n) / m_RecordSize);
    // A partly read record counts as not read and is zeroed with the rest.
    const size_t kept = static_cast<size_t>(got) * m_RecordSize;
    std::memset(static_cast<char*>(rec) + kept, 0, bytes - kept);
    return got;
}

void RecordFileImpl::ExtendTo(int64_t oldSize, int64_t newSize) {
    if (newSize <= oldSize) return;
    const size_t block = static_cast<size_t>(std::min<int64_t>(kZeroBlock, newSize - oldSize));
    std::unique_ptr<char[]> zeros(new char[block]());
    for (int64_t pos = oldSize; pos < newSize;) {
        size_t piece = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(block), newSize - pos));
        if (!StorageWrite(StorageEvent::RecordWrite, m_Handle.Get(), zeros.get(), piece, pos)) {
            // Back to the old length, so no partial gap stays behind.
            (void)::ftruncate(m_Handle.Get(), oldSize);
            throw EMRuntime(_TAAL("Fout tijdens het schrijven van het bestand"), "");
        }
        pos += static_cast<int64_t>(piece);
    }
}

int32_t RecordFileImpl::Put(int32_t nr, const void* rec) {
    ZT_PRECONDITION_MSG(!m_ReadOnly, "file: " + m_FileName);
    ZT_PRECONDITION_MSG(nr > 0, "file: " + m_FileName);
    ZT_PRECONDITION_MSG(rec != 0, "file: " + m_FileName);
    if (m_Journal && m_State != STATE_CLOSED) return m_Journal->Hold(*this, nr, 1, rec);
    if (m_State == STATE_MISSING) Create();
    if (m_State == STATE_CLOSED) throw EMLogic(Closed(), ZT_OPERATION_LOCATION("RecordFileImpl::Put"));
    if (!m_Handle) throw EMLogic(_TAAL("Bestand kon niet gemaakt worden."), "");
    const int32_t count = static_cast<int32_t>(SizeOf() / m_RecordSize);
    const int64_t oldSize = static_cast<int64_t>(count) * m_RecordSize;
    int32_t result = count;
    if (nr > count) {
        ExtendTo(oldSize, static_cast<int64_t>(nr - 1) * m_RecordSize);
        result = nr;
    }
    if (!StorageWrite(StorageEvent::RecordWrite, m_Handle.Get(), rec, m_RecordSize,
                      static_cast<int64_t>(nr - 1) * m_RecordSize)) {
        if (nr > count) (void)::ftruncate(m_Handle.Get(), oldSize);
        throw EMRFile(ZltFormat(_TAAL("Fout tijdens het schrijven van bestand: {1}")) << m_FileName,
                      ZT_OPERATION_LOCATION("RecordFileImpl::Put"));
    }
    if (m_AutoFlush) Flush();
    return result;
}

int32_t RecordFileImpl::Put(int32_t nr, int32_t count, const void* rec) {
    ZT_PRECONDITION(!m_ReadOnly);
    ZT_PRECONDITION(nr > 0);
    ZT_PRECONDITION(count > 0);
    ZT_PRECONDITION(rec != 0);
    if (m_Journal && m_State != STATE_CLOSED) {
        m_Journal->Hold(*this, nr, count, rec);
        return count;
    }
    if (m_State == STATE_MISSING) Create();
    if (m_State == STATE_CLOSED) throw EMLogic(Closed(), ZT_OPERATION_LOCATION("RecordFileImpl::Put"));
    if (!m_Handle) throw EMLogic(_TAAL("Bestand kon niet gemaakt worden."), "");
    const int32_t records = static_cast<int32_t>(SizeOf() / m_RecordSize);
    const int64_t oldSize = static_cast<int64_t>(records) * m_RecordSize;
    // The gap before nr is filled with zeros; the records themselves extend
    // the rest in one write.
    ExtendTo(oldSize, static_cast<int64_t>(nr - 1) * m_RecordSize);
    if (!StorageWrite(StorageEvent::RecordWrite, m_Handle.Get(), rec,
                      static_cast<size_t>(count) * m_RecordSize,
                      static_cast<int64_t>(nr - 1) * m_RecordSize)) {
        if (nr - 1 + count > records) (void)::ftruncate(m_Handle.Get(), oldSize);
        throw EMRFile(_TAAL("Fout tijdens schrijven van bestand."),
                      ZT_OPERATION_LOCATION("RecordFileImpl::Put"));
    }
    if (m_AutoFlush) Flush();
    return count;
}

int32_t RecordFileImpl::GetAantal() const {
    if (m_Journal && m_State != STATE_CLOSED) {
        const int32_t held = m_Journal->HeldCount(*this);
        if (held >= 0) return held;
    }
    return const_cast<RecordFileImpl*>(this)->DiskCount();
}

int32_t RecordFileImpl::DiskCount() {
    // Counting may find the file another workstation created meanwhile.
    if (m_State == STATE_MISSING) Reopen();
    if (m_State == STATE_CLOSED) throw EMLogic(Closed(), ZT_OPERATION_LOCATION("RecordFileImpl::GetAantal"));
    if (m_State == STATE_MISSING) return 0;
    return static_cast<int32_t>(SizeOf() / m_RecordSize);
}

void RecordFileImpl::Clear() {
    Truncate(1);
}

void RecordFileImpl::Truncate(int32_t nr) {
    // A read-only or closed file would refuse silently; the caller must know.
    ZT_PRECONDITION(!m_ReadOnly);
    ZT_PRECONDITION(nr > 0);
    if (m_State == STATE_CLOSED) throw EMLogic(Closed(), ZT_OPERATION_LOCATION("RecordFileImpl::Truncate"));
    if (m_Journal) {
        m_Journal->Cut(*this, nr);
        return;
    }
    if (m_State == STATE_MISSING) Create();
    if (::ftruncate(m_Handle.Get(), static_cast<int64_t>(nr - 1) * m_RecordSize) != 0)
        throw EMRFile(ZltFormat(_TAAL("Fout tijdens het schrijven van bestand: {1}")) << m_FileName,
                      ZT_OPERATION_LOCATION("RecordFileImpl::Truncate"));
    if (m_AutoFlush) Flush();
}

int64_t RecordFileImpl::GetFileSize() const {
    if (m_State == STATE_CLOSED)
        throw EMLogic(Closed(), ZT_OPERATION_LOCATION("RecordFileImpl::GetFileSize"));
    if (m_Journal) {
        const int32_t held = m_Journal->HeldCount(*this);
        if (held >= 0) return static_cast<int64_t>(held) * m_RecordSize;
    }
    return SizeOf();
}

int64_t RecordFileImpl::SetFilePointer(int64_t distance, uint32_t moveMethod) {
    if (!m_Handle) return -1;
    int whence = moveMethod == FILE_CURRENT ? SEEK_CUR : moveMethod == FILE_END ? SEEK_END : SEEK_SET;
    return static_cast<int64_t>(::lseek(m_Handle.Get(), distance, whence));
}

void FlushAllFiles() {
    ListLock lock;
    for (auto* e : List().entries)
        if (!e->file->GetReadOnly() && !e->file->GetAutoFlush()) e->file->Flush();
}

void ZetBestandsLijst(TCustomListBox* bestanden, TCustomListBox* trace) {
    ListLock lock;
    List().bestanden = bestanden;
    List().trace = trace;
    RefreshBestanden();
}

}  // namespace ztlib
