#include "Zelto/files/TempBestanden.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>

#include "Zelto/admin/Administratie.h"
#include "Zelto/files/Bestanden.h"
#include "system/Clock.h"
#include "system/Files.h"
#include "system/Paths.h"

namespace ztlib {

namespace {

struct HuidigeAdmin {
    AnsiString pad;
    int nummer = -1;
};

HuidigeAdmin Huidig() {
    Administratie* a = Administratie::Object();
    HuidigeAdmin h;
    h.nummer = a->Nummer();
    if (h.nummer > 0) h.pad = a->Pad();
    return h;
}

}  // namespace

AnsiString TempBestandsNaam() {
    char folder[MAX_PATH + 1];
    DWORD n = GetTempPath(MAX_PATH, folder);
    std::string map = (n == 0 || n > MAX_PATH) ? std::string("./") : std::string(folder, n);
    // Numbered like the system's unique names: four hex digits, starting
    // from the clock and counting on past names that are taken.
    unsigned start = GetTickCount() & 0xFFFFu;
    for (unsigned i = 0; i < 0x10000u; ++i) {
        unsigned nr = (start + i) & 0xFFFFu;
        if (nr == 0) continue;
        char naam[16];
        std::snprintf(naam, sizeof naam, "ztw%X.tmp", nr);
        std::string pad = map + naam;
        int fd = ::open(pad.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return AnsiString(pad);
        }
        if (errno != EEXIST) break;
    }
    return AnsiString();
}

AnsiString GetExePad() {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return AnsiString();
    std::string pad(buf, static_cast<size_t>(n));
    size_t slash = pad.find_last_of("\\/");
    return AnsiString(slash == std::string::npos ? pad : pad.substr(0, slash));
}

bool CheckMedewerkerOptie() {
    return FileExists(Administratie::Object()->Pad() + "\\medew.dbs");
}

CacheUtil::CacheUtil() {
    HuidigeAdmin h = Huidig();
    m_Pad = h.pad;
    m_Nummer = h.nummer;
}

void CacheUtil::VoegToe(const AnsiString& naam) {
    const std::string& s = naam.str();
    const bool volledig = s.size() >= 4 && ((s[0] == '\\' && s[1] == '\\') || (s[1] == ':' && s[2] == '\\'));
    BestandElem e;
    e.Naam = volledig ? naam : Administratie::Object()->Pad() + "\\" + naam;
    e.Tijd = GetFileDateTime(e.Naam);
    m_Bestanden.push_back(e);
}

bool CacheUtil::IsGewijzigd() {
    bool gewijzigd = false;
    HuidigeAdmin h = Huidig();
    if (h.pad != m_Pad || h.nummer != m_Nummer) {
        m_Pad = h.pad;
        m_Nummer = h.nummer;
        gewijzigd = true;
    }
    for (auto& e : m_Bestanden) {
        TDateTime tijd = GetFileDateTime(e.Naam);
        if (static_cast<double>(tijd) <= 0 || static_cast<double>(tijd) > static_cast<double>(e.Tijd))
            gewijzigd = true;
        e.Tijd = tijd;
    }
    return gewijzigd;
}

}  // namespace ztlib
