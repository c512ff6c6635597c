#include "system/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

bool IsDelim(char c) {
    return c == '\\' || c == '/' || c == ':';
}

// Index just after the last path delimiter (0 when none).
size_t NameStart(const std::string& s) {
    for (size_t i = s.size(); i > 0; --i) {
        if (IsDelim(s[i - 1])) return i;
    }
    return 0;
}

bool StatPath(const AnsiString& path, struct stat& st) {
    std::string native;
    if (!sys::MapPath(path, native)) return false;
    if (stat(native.c_str(), &st) != 0) {
        SetLastError(sys::ErrnoToWin32(errno));
        return false;
    }
    return true;
}

FILETIME ToFileTime(const timespec& ts) {
    uint64_t v = static_cast<uint64_t>(ts.tv_sec) * 10000000ull + static_cast<uint64_t>(ts.tv_nsec) / 100ull +
                 116444736000000000ull;
    return FILETIME{static_cast<uint32_t>(v), static_cast<uint32_t>(v >> 32)};
}

int32_t ToFileDate(time_t t) {
    tm parts{};
    localtime_r(&t, &parts);
    if (parts.tm_year < 80) return 0;
    return static_cast<int32_t>(
        (static_cast<uint32_t>(parts.tm_year - 80) << 25) | (static_cast<uint32_t>(parts.tm_mon + 1) << 21) |
        (static_cast<uint32_t>(parts.tm_mday) << 16) | (static_cast<uint32_t>(parts.tm_hour) << 11) |
        (static_cast<uint32_t>(parts.tm_min) << 5) | (static_cast<uint32_t>(parts.tm_sec) / 2));
}

struct Search {
    DIR* dir = nullptr;
    std::string folder;  // native, with trailing '/'
    AnsiString pattern;  // last component
};

bool FillEntry(const Search& s, const std::string& name, TSearchRec& F) {
    std::string full = s.folder + name;
    struct statx sx {};
    if (statx(AT_FDCWD, full.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return false;
    int attr = 0;
    if (S_ISDIR(sx.stx_mode))
        attr |= faDirectory;
    else
        attr |= faArchive;
    if (access(full.c_str(), W_OK) != 0 && errno == EACCES) attr |= faReadOnly;
    if ((attr & F.ExcludeAttr) != 0) return false;
    timespec mtime{static_cast<time_t>(sx.stx_mtime.tv_sec), static_cast<long>(sx.stx_mtime.tv_nsec)};
    timespec atime{static_cast<time_t>(sx.stx_atime.tv_sec), static_cast<long>(sx.stx_atime.tv_nsec)};
    timespec btime = mtime;
    if (sx.stx_mask & STATX_BTIME)
        btime = timespec{static_cast<time_t>(sx.stx_btime.tv_sec), static_cast<long>(sx.stx_btime.tv_nsec)};
    F.Name = AnsiString(name);
    F.Attr = attr;
    F.Size = (attr & faDirectory) ? 0 : static_cast<int64_t>(sx.stx_size);
    F.Time = ToFileDate(mtime.tv_sec);
    F.FindData = WIN32_FIND_DATA{};
    F.FindData.dwFileAttributes = static_cast<DWORD>(attr);
    F.FindData.ftCreationTime = ToFileTime(btime);
    F.FindData.ftLastAccessTime = ToFileTime(atime);
    F.FindData.ftLastWriteTime = ToFileTime(mtime);
    F.FindData.nFileSizeHigh = static_cast<DWORD>(static_cast<uint64_t>(F.Size) >> 32);
    F.FindData.nFileSizeLow = static_cast<DWORD>(F.Size);
    std::snprintf(F.FindData.cFileName, sizeof F.FindData.cFileName, "%s", name.c_str());
    return true;
}

int Advance(TSearchRec& F) {
    auto* s = static_cast<Search*>(F.FindHandle);
    if (!s) return static_cast<int>(ERROR_NO_MORE_FILES);
    while (dirent* e = readdir(s->dir)) {
        std::string name = e->d_name;
        std::string ansi = sys::NativeNameToAnsi(name);
        if (!sys::WildcardMatch(s->pattern, AnsiString(ansi))) continue;
        if (FillEntry(*s, name, F)) {
            F.Name = AnsiString(ansi);
            std::snprintf(F.FindData.cFileName, sizeof F.FindData.cFileName, "%s", ansi.c_str());
            return 0;
        }
    }
    return static_cast<int>(ERROR_NO_MORE_FILES);
}

int64_t VolumeSpace(const std::string& native, bool free) {
    struct statvfs v {};
    if (statvfs(native.c_str(), &v) != 0) return -1;
    return static_cast<int64_t>(free ? v.f_bavail : v.f_blocks) * static_cast<int64_t>(v.f_frsize);
}

std::string DriveFolder(uint8_t drive) {
    if (drive == 0) return ".";
    if (drive > 26) return {};
    return sys::DriveRoot(static_cast<char>('A' + drive - 1));
}

}  // namespace

AnsiString ExtractFilePath(const AnsiString& fileName) {
    const std::string& s = fileName.str();
    return AnsiString(s.substr(0, NameStart(s)));
}

AnsiString ExtractFileDir(const AnsiString& fileName) {
    const std::string& s = fileName.str();
    size_t i = NameStart(s);
    // Keep the delimiter of a root ("C:\", "\") and of a drive ("C:").
    if (i > 0 && (s[i - 1] == '\\' || s[i - 1] == '/') && i > 1 && !IsDelim(s[i - 2])) --i;
    return AnsiString(s.substr(0, i));
}

AnsiString ExtractFileName(const AnsiString& fileName) {
    const std::string& s = fileName.str();
    return AnsiString(s.substr(NameStart(s)));
}

AnsiString ExtractFileExt(const AnsiString& fileName) {
    const std::string& s = fileName.str();
    size_t start = NameStart(s);
    size_t dot = s.rfind('.');
    if (dot == std::string::npos || dot < start) return AnsiString();
    return AnsiString(s.substr(dot));
}

AnsiString ExtractFileDrive(const AnsiString& fileName) {
    const std::string& s = fileName.str();
    if (s.size() >= 2 && s[1] == ':') return AnsiString(s.substr(0, 2));
    if (s.size() >= 2 && (s[0] == '\\' || s[0] == '/') && (s[1] == '\\' || s[1] == '/')) {
        // \\server\share
        size_t n = 0, i = 2;
        for (; i < s.size(); ++i) {
            if ((s[i] == '\\' || s[i] == '/') && ++n == 2) break;
        }
        return AnsiString(s.substr(0, i));
    }
    return AnsiString();
}

AnsiString ChangeFileExt(const AnsiString& fileName, const AnsiString& extension) {
    const std::string& s = fileName.str();
    size_t start = NameStart(s);
    size_t dot = s.rfind('.');
    std::string base = (dot == std::string::npos || dot < start) ? s : s.substr(0, dot);
    return AnsiString(base + extension.str());
}

AnsiString IncludeTrailingPathDelimiter(const AnsiString& path) {
    const std::string& s = path.str();
    if (!s.empty() && (s.back() == '\\' || s.back() == '/')) return path;
    return AnsiString(s + "\\");
}

AnsiString IncludeTrailingBackslash(const AnsiString& path) {
    return IncludeTrailingPathDelimiter(path);
}

AnsiString ExcludeTrailingPathDelimiter(const AnsiString& path) {
    std::string s = path.str();
    if (!s.empty() && (s.back() == '\\' || s.back() == '/')) s.pop_back();
    return AnsiString(s);
}

AnsiString ExcludeTrailingBackslash(const AnsiString& path) {
    return ExcludeTrailingPathDelimiter(path);
}

bool FileExists(const AnsiString& fileName) {
    struct stat st;
    return StatPath(fileName, st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const AnsiString& directory) {
    struct stat st;
    return StatPath(directory, st) && S_ISDIR(st.st_mode);
}

bool CreateDir(const AnsiString& directory) {
    std::string native;
    if (!sys::MapPath(directory, native)) return false;
    if (mkdir(native.c_str(), 0777) != 0) {
        SetLastError(sys::ErrnoToWin32(errno));
        return false;
    }
    return true;
}

bool ForceDirectories(const AnsiString& directory) {
    AnsiString dir = ExcludeTrailingPathDelimiter(directory);
    if (dir.IsEmpty()) return false;
    std::string native;
    if (!sys::MapPath(dir, native)) return false;
    // Every missing level, the drive's own folder included, outermost first.
    for (size_t i = 1; i <= native.size(); ++i) {
        if (i < native.size() && native[i] != '/') continue;
        std::string level = native.substr(0, i);
        if (mkdir(level.c_str(), 0777) != 0 && errno != EEXIST) {
            SetLastError(sys::ErrnoToWin32(errno));
            return false;
        }
    }
    return DirectoryExists(dir);
}

bool RemoveDir(const AnsiString& directory) {
    std::string native;
    if (!sys::MapPath(directory, native)) return false;
    if (rmdir(native.c_str()) != 0) {
        SetLastError(sys::ErrnoToWin32(errno));
        return false;
    }
    return true;
}

bool DeleteFile(const AnsiString& fileName) {
    std::string native;
    if (!sys::MapPath(fileName, native)) return false;
    struct stat st;
    if (lstat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    if (unlink(native.c_str()) != 0) {
        SetLastError(sys::ErrnoToWin32(errno));
        return false;
    }
    return true;
}

bool RenameFile(const AnsiString& oldName, const AnsiString& newName) {
    std::string from, to;
    if (!sys::MapPath(oldName, from) || !sys::MapPath(newName, to)) return false;
    // A rename to a name that differs only in case is the same entry after mapping.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST && from == to) return true;
        SetLastError(sys::ErrnoToWin32(errno));
        return false;
    }
    return true;
}

uint64_t FileTimeToUInt64(const FILETIME& ft) {
    return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

TDateTime FileTimeToDateTimeUtc(const FILETIME& ft) {
    // 1-1-1601 is 109205 days before 30-12-1899.
    double days = static_cast<double>(FileTimeToUInt64(ft)) / (86400.0 * 1e7);
    return TDateTime(days - 109205.0);
}

int32_t FileAge(const AnsiString& fileName) {
    struct stat st;
    if (!StatPath(fileName, st) || S_ISDIR(st.st_mode)) return -1;
    return ToFileDate(st.st_mtim.tv_sec);
}

bool FileAge(const AnsiString& fileName, TDateTime& fileDateTime) {
    struct stat st;
    if (!StatPath(fileName, st) || S_ISDIR(st.st_mode)) return false;
    tm parts{};
    localtime_r(&st.st_mtim.tv_sec, &parts);
    fileDateTime = EncodeDateTime(static_cast<Word>(parts.tm_year + 1900),
                                  static_cast<Word>(parts.tm_mon + 1), static_cast<Word>(parts.tm_mday),
                                  static_cast<Word>(parts.tm_hour), static_cast<Word>(parts.tm_min),
                                  static_cast<Word>(parts.tm_sec > 59 ? 59 : parts.tm_sec),
                                  static_cast<Word>(st.st_mtim.tv_nsec / 1000000));
    return true;
}

TDateTime FileDateToDateTime(int32_t fileDate) {
    auto d = static_cast<uint32_t>(fileDate);
    return EncodeDateTime(static_cast<Word>((d >> 25) + 1980), static_cast<Word>((d >> 21) & 0x0F),
                          static_cast<Word>((d >> 16) & 0x1F), static_cast<Word>((d >> 11) & 0x1F),
                          static_cast<Word>((d >> 5) & 0x3F), static_cast<Word>((d & 0x1F) * 2), 0);
}

int32_t DateTimeToFileDate(TDateTime dateTime) {
    Word y, m, d, h, n, s, ms;
    DecodeDateTime(dateTime, y, m, d, h, n, s, ms);
    if (y < 1980 || y > 2107) return 0;
    return static_cast<int32_t>((static_cast<uint32_t>(y - 1980) << 25) | (static_cast<uint32_t>(m) << 21) |
                                (static_cast<uint32_t>(d) << 16) | (static_cast<uint32_t>(h) << 11) |
                                (static_cast<uint32_t>(n) << 5) | (static_cast<uint32_t>(s) / 2));
}

int FindFirst(const AnsiString& path, int Attr, TSearchRec& F) {
    F.FindHandle = nullptr;
    F.ExcludeAttr = ~Attr & (faHidden | faSysFile | faVolumeID | faDirectory);
    const std::string& p = path.str();
    size_t start = NameStart(p);
    AnsiString folder(p.substr(0, start));
    auto* s = new Search;
    s->pattern = AnsiString(p.substr(start));
    std::string native;
    if (!sys::MapPath(folder.IsEmpty() ? AnsiString(".") : folder, native)) {
        delete s;
        return static_cast<int>(ERROR_PATH_NOT_FOUND);
    }
    if (native.back() != '/') native += '/';
    s->folder = native;
    s->dir = opendir(native.c_str());
    if (!s->dir) {
        delete s;
        return static_cast<int>(ERROR_PATH_NOT_FOUND);
    }
    F.FindHandle = s;
    int r = Advance(F);
    if (r != 0) {
        FindClose(F);
        return static_cast<int>(ERROR_FILE_NOT_FOUND);
    }
    return 0;
}

int FindNext(TSearchRec& F) {
    return Advance(F);
}

void FindClose(TSearchRec& F) {
    auto* s = static_cast<Search*>(F.FindHandle);
    if (!s) return;
    if (s->dir) closedir(s->dir);
    delete s;
    F.FindHandle = nullptr;
}

BOOL GetDiskFreeSpaceEx(const char* directory, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* totalBytes,
                        ULARGE_INTEGER* totalFreeBytes) {
    std::string native;
    if (!sys::MapPath(AnsiString(directory ? directory : "."), native)) return 0;
    struct statvfs v {};
    if (statvfs(native.c_str(), &v) != 0) {
        SetLastError(sys::ErrnoToWin32(errno));
        return 0;
    }
    if (freeToCaller) freeToCaller->QuadPart = static_cast<uint64_t>(v.f_bavail) * v.f_frsize;
    if (totalBytes) totalBytes->QuadPart = static_cast<uint64_t>(v.f_blocks) * v.f_frsize;
    if (totalFreeBytes) totalFreeBytes->QuadPart = static_cast<uint64_t>(v.f_bfree) * v.f_frsize;
    return 1;
}

BOOL GetDiskFreeSpaceExA(const char* directory, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* totalBytes,
                         ULARGE_INTEGER* totalFreeBytes) {
    return GetDiskFreeSpaceEx(directory, freeToCaller, totalBytes, totalFreeBytes);
}

int64_t DiskFree(uint8_t drive) {
    std::string f = DriveFolder(drive);
    return f.empty() ? -1 : VolumeSpace(f, true);
}

int64_t DiskSize(uint8_t drive) {
    std::string f = DriveFolder(drive);
    return f.empty() ? -1 : VolumeSpace(f, false);
}
