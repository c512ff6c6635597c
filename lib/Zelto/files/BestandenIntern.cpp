#include "Zelto/files/BestandenIntern.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "Zelto/admin/Administratie.h"
#include "system/Files.h"

namespace ztlib::bestanden {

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

ReplacingFile::ReplacingFile(const std::string& nativeTarget) : m_Target(nativeTarget) {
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
ReplacingFile::~ReplacingFile() {
    if (!m_Committed && !m_Temp.empty()) {
        m_Fd.Reset();
        ::unlink(m_Temp.c_str());
    }
}
bool ReplacingFile::Commit() {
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

// The system's own folders (application data, temporary) come back as native
// absolute paths; they are as absolute as a drive or network name.
namespace {
bool IsAbsoluteName(const std::string& s) {
    if (!s.empty() && s[0] == '/') return true;
    return s.size() >= 2 && ((s[0] == '\\' && s[1] == '\\') || s[1] == ':');
}
}  // namespace

AnsiString ResolveA(const AnsiString& name) {
    if (IsAbsoluteName(name.str())) return name;
    return Administratie::Object()->Pad() + "\\" + name;
}

AnsiString ResolveB(const AnsiString& name) {
    return Administratie::Object()->Pad() + "\\" + name;
}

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

}  // namespace ztlib::bestanden
