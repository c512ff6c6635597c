// Copying, deleting and pruning files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>

#include "Zelto/files/Bestanden.h"
#include "Zelto/files/BestandenIntern.h"
#include "rtl/Exception.h"
#include "system/Clock.h"
#include "system/FileIo.h"
#include "system/Files.h"
#include "system/Paths.h"

namespace ztlib {

using namespace bestanden;

bool FileShare(const AnsiString&) {
    return true;
}

bool FileCopyN(const AnsiString& source, const AnsiString& destination) {
    std::string src, dst;
    if (!sys::MapPath(source, src) || !sys::MapPath(destination, dst)) return false;
    sys::UniqueFd in(::open(src.c_str(), O_RDONLY | O_CLOEXEC));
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
    // A short read ends the copy only at the end of the file.
    const bool copied = sys::ReplaceFileAtomically(dst, [&](int out) {
        constexpr size_t kBlock = 65536;
        char buf[kBlock];
        for (;;) {
            size_t got = 0;
            if (!sys::ReadAll(in.Get(), buf, kBlock, got) || !sys::WriteAll(out, buf, got)) return false;
            if (got < kBlock) return true;
        }
    });
    if (!copied) {
        SetErrno();
        return false;
    }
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

}  // namespace ztlib
