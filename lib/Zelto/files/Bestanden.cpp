#include "Zelto/files/Bestanden.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Zelto/admin/Administratie.h"
#include "rtl/Classes.h"
#include "rtl/Exception.h"
#include "system/Clock.h"
#include "system/Files.h"
#include "system/Paths.h"

namespace ztlib {

namespace {

// An open file descriptor; closing it also drops a lock taken through it.
class Fd {
public:
    explicit Fd(int fd = -1) : m_Fd(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return m_Fd; }
    bool Valid() const { return m_Fd >= 0; }
    void Reset(int fd) {
        Close();
        m_Fd = fd;
    }
    bool Close() {
        if (m_Fd < 0) return true;
        int r = ::close(m_Fd);
        m_Fd = -1;
        return r == 0;
    }

private:
    int m_Fd;
};

void SetErrno() {
    SetLastError(sys::ErrnoToWin32(errno));
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t w = ::write(fd, data, size);
        if (w < 0) {
            if (errno == EINTR) continue;
            SetErrno();
            return false;
        }
        if (w == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        data += w;
        size -= static_cast<size_t>(w);
    }
    return true;
}

// A new file beside the target that replaces it only on Commit, so a reader
// of the target sees the old content or the whole new one, never a part.
class ReplacingFile {
public:
    explicit ReplacingFile(const std::string& nativeTarget) : m_Target(nativeTarget) {
        static std::atomic<unsigned> counter{0};
        // A short name in the target's folder: the rename stays on one file
        // system, and a long target name cannot make it too long.
        const size_t slash = m_Target.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string() : m_Target.substr(0, slash + 1);
        for (int attempt = 0; attempt < 100 && !m_Fd.Valid(); ++attempt) {
            m_Temp = folder + ".ztw" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".tmp";
            m_Fd.Reset(::open(m_Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
            if (!m_Fd.Valid() && errno != EEXIST) break;
        }
        if (!m_Fd.Valid()) SetErrno();
    }
    ~ReplacingFile() {
        if (!m_Committed && !m_Temp.empty()) {
            m_Fd.Close();
            ::unlink(m_Temp.c_str());
        }
    }
    bool Valid() const { return m_Fd.Valid(); }
    int Get() const { return m_Fd.Get(); }
    bool Commit() {
        if (::fdatasync(m_Fd.Get()) != 0 || !m_Fd.Close()) {
            SetErrno();
            return false;
        }
        if (::rename(m_Temp.c_str(), m_Target.c_str()) != 0) {
            SetErrno();
            return false;
        }
        m_Committed = true;
        return true;
    }

private:
    std::string m_Target;
    std::string m_Temp;
    Fd m_Fd;
    bool m_Committed = false;
};

// The system's own folders (application data, temporary) come back as native
// absolute paths; they are as absolute as a drive or network name.
bool IsAbsoluteName(const std::string& s) {
    if (!s.empty() && s[0] == '/') return true;
    return s.size() >= 2 && ((s[0] == '\\' && s[1] == '\\') || s[1] == ':');
}

// Rule A.
AnsiString ResolveA(const AnsiString& name) {
    if (IsAbsoluteName(name.str())) return name;
    return Administratie::Object()->Pad() + "\\" + name;
}

// Rule B.
AnsiString ResolveB(const AnsiString& name) {
    return Administratie::Object()->Pad() + "\\" + name;
}

// The names of the directory search of a resolved pattern, in its order.
bool ListEntries(const AnsiString& pattern, std::vector<std::string>& names) {
    TSearchRec sr;
    if (FindFirst(pattern, faAnyFile, sr) != 0) return false;
    do {
        names.push_back(sr.Name.str());
    } while (FindNext(sr) == 0);
    FindClose(sr);
    return !names.empty();
}

bool EndsWithSeparator(const AnsiString& s) {
    return !s.IsEmpty() && (s.str().back() == '\\' || s.str().back() == '/');
}

// The per-year listing on plain names; list and years as the public form says.
bool FindYearFiles(const AnsiString& name, t_Format format, std::vector<std::string>& list,
                   std::vector<int>* years) {
    list.clear();
    const int digits = format == YEAR2 ? 2 : format == YEAR4 ? 4 : 0;
    if (digits == 0) return false;
    const std::string& s = name.str();
    size_t dot = s.find('.');
    std::string base = dot == std::string::npos ? s : s.substr(0, dot);
    std::string ext = dot == std::string::npos ? std::string() : s.substr(dot);
    size_t slash = base.rfind('\\');
    std::string folder = slash == std::string::npos ? std::string() : base.substr(0, slash + 1);

    if (!ListEntries(ResolveA(AnsiString(base + std::string(static_cast<size_t>(digits), '?') + ext)), list))
        return false;

    // Keep the names with digits at the year's place; remember each one's year.
    std::vector<std::pair<int, std::string>> kept;
    for (size_t i = list.size(); i-- > 0;) {
        std::string full = folder + list[i];
        bool ok = full.size() >= base.size() + static_cast<size_t>(digits);
        int value = 0;
        for (int k = 0; ok && k < digits; ++k) {
            char c = full[base.size() + static_cast<size_t>(k)];
            ok = c >= '0' && c <= '9';
            value = value * 10 + (c - '0');
        }
        if (!ok) continue;
        int year = ExpandYear(value);
        if (years) years->push_back(year);
        kept.emplace_back(year, list[i]);
    }
    std::reverse(kept.begin(), kept.end());
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    list.clear();
    for (auto& k : kept) list.push_back(std::move(k.second));
    if (years && !kept.empty()) std::sort(years->begin(), years->end());
    return !list.empty();
}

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

// Reads the whole file; false when it cannot be opened.
bool ReadWholeFile(const std::string& fileName, std::string& data) {
    std::string native;
    if (!sys::MapPath(AnsiString(fileName), native)) return false;
    Fd fd(::open(native.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid()) {
        SetErrno();
        return false;
    }
    struct stat st;
    if (::fstat(fd.Get(), &st) == 0 && S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd.Get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetErrno();
            return false;
        }
        if (n == 0) break;
        data.append(buf, static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

t_ZtLockFileFunc ZtLockFile = &DefaultLock;
t_ZtLockFileFunc ZtUnlockFile = &DefaultUnlock;

int ExpandYear(int year) {
    if (year < 80) return 2000 + year;
    if (year < 100) return 1900 + year;
    return year;
}

bool FindFiles(const AnsiString& name, t_Format format, TStrings* list, std::vector<int>* years) {
    std::vector<std::string> names;
    bool found = FindYearFiles(name, format, names, years);
    if (list) {
        list->Clear();
        for (const auto& n : names) list->Add(AnsiString(n));
    }
    return found;
}

bool FindFiles(const AnsiString& pattern, TStrings* list) {
    if (!list) return false;
    list->Clear();
    std::vector<std::string> names;
    ListEntries(ResolveA(pattern), names);
    for (const auto& n : names) list->Add(AnsiString(n));
    return !names.empty();
}

bool FindFiles(const std::string& pattern, std::vector<std::string>& list) {
    list.clear();
    return ListEntries(ResolveA(AnsiString(pattern)), list);
}

bool GetFileDateTime(const AnsiString& name, TDateTime* created, TDateTime* accessed, TDateTime* written) {
    TSearchRec sr;
    if (FindFirst(ResolveA(name), faAnyFile, sr) != 0) return false;
    if (created) *created = FileTimeToDateTimeUtc(sr.FindData.ftCreationTime);
    if (accessed) *accessed = FileTimeToDateTimeUtc(sr.FindData.ftLastAccessTime);
    if (written) *written = FileTimeToDateTimeUtc(sr.FindData.ftLastWriteTime);
    FindClose(sr);
    return true;
}

TDateTime GetFileDateTime(const AnsiString& name) {
    std::string native;
    if (!sys::MapPath(name, native)) return TDateTime(0);
    {
        Fd fd(::open(native.c_str(), O_RDONLY | O_CLOEXEC));
        if (!fd.Valid()) return TDateTime(0);
    }
    int32_t fileDate = FileAge(name);
    if (fileDate == -1) return TDateTime(0);
    try {
        return FileDateToDateTime(fileDate);
    } catch (const EConvertError&) {
        return TDateTime(0);
    }
}

bool FileShare(const AnsiString&) {
    return true;
}

bool FileCopyN(const AnsiString& source, const AnsiString& destination) {
    std::string src, dst;
    if (!sys::MapPath(source, src) || !sys::MapPath(destination, dst)) return false;
    Fd in(::open(src.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.Valid()) {
        SetErrno();
        return false;
    }
    struct stat st;
    if (::fstat(in.Get(), &st) != 0 || S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    ::posix_fadvise(in.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    ReplacingFile out(dst);
    if (!out.Valid()) return false;

    constexpr size_t kBlock = 16384;
    char buf[kBlock];
    for (;;) {
        ssize_t n = ::read(in.Get(), buf, kBlock);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetErrno();
            return false;
        }
        if (n > 0 && !WriteAll(out.Get(), buf, static_cast<size_t>(n))) return false;
        if (static_cast<size_t>(n) < kBlock) break;
    }
    if (!out.Commit()) return false;
    FileShare(destination);
    return true;
}

bool FileCopy(const AnsiString& source, const AnsiString& destination) {
    return FileCopyN(ResolveB(source), ResolveB(destination));
}

bool FileCopyPat(AnsiString sourceFolder, const AnsiString& pattern, AnsiString destFolder, bool recursive) {
    if (!EndsWithSeparator(sourceFolder)) sourceFolder += "\\";
    if (!EndsWithSeparator(destFolder)) destFolder += "\\";
    bool result = true;
    TSearchRec sr;
    if (recursive && FindFirst(sourceFolder + "*.*", faAnyFile, sr) == 0) {
        do {
            if ((sr.Attr & faDirectory) && !sr.Name.IsEmpty() && sr.Name.str()[0] != '.') {
                AnsiString target = destFolder + sr.Name;
                if (!DirectoryExists(target)) CreateDir(target);
                FileCopyPat(sourceFolder + sr.Name + "\\", pattern, target + "\\", true);
            }
        } while (FindNext(sr) == 0);
        FindClose(sr);
    }
    if (FindFirst(sourceFolder + pattern, faAnyFile, sr) == 0) {
        do {
            if (!(sr.Attr & faDirectory) && result)
                result = FileCopyN(sourceFolder + sr.Name, destFolder + sr.Name);
        } while (result && FindNext(sr) == 0);
        FindClose(sr);
    }
    return result;
}

bool FileDelete(const AnsiString& name) {
    return DeleteFile(ResolveB(name));
}

void RemoveFilesOlderThen(const AnsiString& pattern, int days) {
    AnsiString resolved = ResolveA(pattern);
    std::vector<std::string> names;
    if (!ListEntries(resolved, names)) return;
    AnsiString folder = ExtractFilePath(resolved);
    const double today = std::floor(static_cast<double>(Now()));
    for (const auto& name : names) {
        AnsiString full = folder + AnsiString(name);
        int32_t fileDate = FileAge(full);
        if (fileDate == -1) continue;  // a folder or a vanished file
        TDateTime written;
        try {
            written = FileDateToDateTime(fileDate);
        } catch (const EConvertError&) {
            continue;
        }
        if (today - std::floor(static_cast<double>(written)) >= days) DeleteFile(full);
    }
}

int ReadLockNumber(const AnsiString& fileName) {
    std::string native;
    if (!sys::MapPath(fileName, native)) return 0;
    Fd fd(::open(native.c_str(), O_RDONLY | O_CLOEXEC));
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
            Fd fd(::open(native.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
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
            Fd fd(::open(native.c_str(), O_RDWR | O_DSYNC | O_CLOEXEC));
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

// ---------------------------------------------------------------- StringList

bool StringList::LoadFromFile(std::vector<std::string>& lines, const std::string& fileName) {
    lines.clear();
    std::string data;
    if (!ReadWholeFile(fileName, data)) return false;
    // Text mode: CR LF and LF end a line; a final line end leaves an empty
    // last line, as reading line by line up to the end of the file does.
    size_t start = 0;
    for (;;) {
        size_t lf = data.find('\n', start);
        if (lf == std::string::npos) {
            lines.push_back(data.substr(start));
            break;
        }
        size_t end = lf > start && data[lf - 1] == '\r' ? lf - 1 : lf;
        lines.push_back(data.substr(start, end - start));
        start = lf + 1;
    }
    return true;
}

bool StringList::SaveToFile(const std::vector<std::string>& lines, const std::string& fileName) {
    std::string native;
    if (!sys::MapPath(AnsiString(fileName), native)) return false;
    std::string data;
    for (const auto& line : lines) {
        data += line;
        data += "\r\n";
    }
    ReplacingFile out(native);
    if (!out.Valid()) return false;
    if (!WriteAll(out.Get(), data.data(), data.size())) return false;
    return out.Commit();
}

bool StringList::LoadFromFile(const std::string& fileName) {
    return LoadFromFile(*this, fileName);
}

bool StringList::SaveToFile(const std::string& fileName) const {
    return SaveToFile(*this, fileName);
}

void StringList::SplitString(std::vector<std::string>& list, const std::string& text, char separator) {
    list.clear();
    if (text.empty()) return;
    size_t start = 0;
    for (;;) {
        size_t i = text.find(separator, start);
        if (i == std::string::npos) {
            list.push_back(text.substr(start));
            return;
        }
        list.push_back(text.substr(start, i - start));
        start = i + 1;
    }
}

void StringList::SplitString(const std::string& text, char separator) {
    SplitString(*this, text, separator);
}

std::string StringList::BuildString(char separator) const {
    std::string out;
    for (size_t i = 0; i < size(); ++i) {
        if (i > 0) out += separator;
        out += (*this)[i];
    }
    return out;
}

StringList::const_iterator StringList::Find(const std::string& text) const {
    return std::find(begin(), end(), text);
}

}  // namespace ztlib
