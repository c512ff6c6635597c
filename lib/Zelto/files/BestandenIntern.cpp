#include "Zelto/files/BestandenIntern.h"

#include <cerrno>

#include "Zelto/admin/Administratie.h"
#include "system/Files.h"

namespace ztlib::bestanden {

void SetErrno() {
    SetLastError(sys::ErrnoToWin32(errno));
}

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
