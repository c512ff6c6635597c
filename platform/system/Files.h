#pragma once
// File and folder operations (FileExists, FindFirst, ForceDirectories, ...) on Windows-form paths
// (mapped as system/Paths.h describes). Path texts are cut at "\", "/" and the
// drive colon, so both forms can be taken apart.
#include <cstdint>

#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"
#include "system/Paths.h"
#include "system/WinTypes.h"

AnsiString ExtractFilePath(const AnsiString& fileName);  // with the trailing delimiter
AnsiString ExtractFileDir(const AnsiString& fileName);   // without it (but "C:\" stays)
AnsiString ExtractFileName(const AnsiString& fileName);
AnsiString ExtractFileExt(const AnsiString& fileName);    // with the dot; empty when none
AnsiString ExtractFileDrive(const AnsiString& fileName);  // "C:" or "\\server\share"
AnsiString ChangeFileExt(const AnsiString& fileName, const AnsiString& extension);
AnsiString IncludeTrailingPathDelimiter(const AnsiString& path);
AnsiString IncludeTrailingBackslash(const AnsiString& path);
AnsiString ExcludeTrailingPathDelimiter(const AnsiString& path);
AnsiString ExcludeTrailingBackslash(const AnsiString& path);

bool FileExists(const AnsiString& fileName);  // a file, not a folder
bool DirectoryExists(const AnsiString& directory);
// Creates the folder and every missing folder above it; true when it exists afterwards.
bool ForceDirectories(const AnsiString& directory);
bool CreateDir(const AnsiString& directory);
bool RemoveDir(const AnsiString& directory);
bool DeleteFile(const AnsiString& fileName);
// Fails when the new name exists already, as on Windows.
bool RenameFile(const AnsiString& oldName, const AnsiString& newName);

// Times of files. A file date is the DOS date-time in local time (2-second steps).
struct FILETIME {
    uint32_t dwLowDateTime;
    uint32_t dwHighDateTime;
};
// 100-nanosecond steps since 1-1-1601 UTC.
uint64_t FileTimeToUInt64(const FILETIME& ft);
TDateTime FileTimeToDateTimeUtc(const FILETIME& ft);

int32_t FileAge(const AnsiString& fileName);  // -1 when missing
bool FileAge(const AnsiString& fileName, TDateTime& fileDateTime);
TDateTime FileDateToDateTime(int32_t fileDate);
int32_t DateTimeToFileDate(TDateTime dateTime);

constexpr int faReadOnly = 0x01;
constexpr int faHidden = 0x02;
constexpr int faSysFile = 0x04;
constexpr int faVolumeID = 0x08;
constexpr int faDirectory = 0x10;
constexpr int faArchive = 0x20;
constexpr int faNormal = 0x80;
constexpr int faAnyFile = 0x3F;

struct WIN32_FIND_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    char cFileName[MAX_PATH];
};

// A directory search. The pattern's last component may hold wildcards (see
// sys::WildcardMatch); the entries come in the order of the directory, "."
// and ".." included. Entries with the attributes faHidden, faSysFile or
// faDirectory are skipped unless `Attr` asks for them.
struct TSearchRec {
    int32_t Time = 0;  // last write, file date
    int64_t Size = 0;
    int Attr = 0;
    AnsiString Name;
    int ExcludeAttr = 0;
    void* FindHandle = nullptr;
    WIN32_FIND_DATA FindData{};
    TDateTime TimeStamp() const { return FileDateToDateTime(Time); }
};

// 0 when an entry was found, else an error code (ERROR_FILE_NOT_FOUND,
// ERROR_NO_MORE_FILES, ERROR_PATH_NOT_FOUND). FindClose releases the search.
int FindFirst(const AnsiString& path, int Attr, TSearchRec& F);
int FindNext(TSearchRec& F);
void FindClose(TSearchRec& F);

struct ULARGE_INTEGER {
    uint64_t QuadPart;
};
// Free space of the volume that holds `directory` (statvfs).
BOOL GetDiskFreeSpaceEx(const char* directory, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* totalBytes,
                        ULARGE_INTEGER* totalFreeBytes);
BOOL GetDiskFreeSpaceExA(const char* directory, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* totalBytes,
                         ULARGE_INTEGER* totalFreeBytes);
// Drive 0 is the current folder's volume, 1 is A:, 3 is C:; -1 when unknown.
int64_t DiskFree(uint8_t drive);
int64_t DiskSize(uint8_t drive);
