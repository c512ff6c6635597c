#include "Zelto/admin/Administratie.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "Zelto/admin/Autorisatie.h"
#include "Zelto/admin/Gebruikers.h"
#include "Zelto/storage/RecordJournal.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"
#include "system/Files.h"
#include "system/LazyInstance.h"
#include "system/Paths.h"

namespace ztlib {

std::atomic<Administratie*> Administratie::s_Object{nullptr};

namespace {

Administratie::t_ResetHook s_LayoutResetHook = nullptr;

// "<basis>\Admin%03d", however long the basis folder is.
AnsiString AdminFolder(const AnsiString& basis, int nr) {
    char name[16];
    std::snprintf(name, sizeof name, "\\Admin%03d", nr);
    return basis + name;
}

enum class Kind { Missing, Folder, Other };

// What stands at a path; for a missing one GetLastError tells why.
Kind KindOf(const AnsiString& path) {
    std::string native;
    if (!sys::MapPath(path, native)) return Kind::Missing;
    struct stat st;
    if (::stat(native.c_str(), &st) != 0) {
        SetLastError(sys::ErrnoToWin32(errno));
        return Kind::Missing;
    }
    return S_ISDIR(st.st_mode) ? Kind::Folder : Kind::Other;
}

}  // namespace

Administratie* Administratie::Object() {
    return sys::LazyInstance(s_Object, [] { return new Administratie(); });
}

void Administratie::Destroy() {
    sys::DestroyInstance(s_Object);
}

void Administratie::SetAdmin(const AnsiString& basis, int nr) {
    ZT_PRECONDITION((nr > 0) && (nr < 1000));
    AnsiString pad = AdminFolder(basis, nr);
    switch (KindOf(pad)) {
        case Kind::Missing:
            throw EMRChangeAdmin(ZltFormat(_TAAL("Administratie niet gevonden, error code: {1}"))
                                     << AnsiString(static_cast<int64_t>(GetLastError())),
                                 "Administratie::SetAdmin");
        case Kind::Other:
            // A plain file stands where the folder belongs; the attributes of a
            // file are those of the directory search.
            throw EMRChangeAdmin(ZltFormat(_TAAL("Administratie niet gevonden, attribuut: {1}"))
                                     << AnsiString(faArchive),
                                 "Administratie::SetAdmin");
        case Kind::Folder:
            break;
    }
    m_BasisPad = basis;
    m_AdminNr = nr;
    m_Pad = pad;
    Autor::SetUserObject(UserName());
    CheckAdminDirectories();
    // A scope cut short by a stop must not be seen half-done by readers.
    RecordJournal::Recover(m_Pad);
}

void Administratie::CheckAdminDirectories() {
    CheckCreateDir("ah");
    CheckCreateDir("prod");
    CheckCreateDir("kas_dir");
}

AnsiString Administratie::Pad() const {
    ZT_PRECONDITION(m_AdminNr > 0);
    return m_Pad;
}

AnsiString Administratie::BasisPad() const {
    ZT_PRECONDITION(m_AdminNr > 0);
    return m_BasisPad;
}

void Administratie::RegisterCallback(const AdminCallback& callback) {
    m_Callbacks.push_back(callback);
}

void Administratie::UnregisterCallback(const AdminCallback& callback) {
    auto it = std::find(m_Callbacks.begin(), m_Callbacks.end(), callback);
    if (it != m_Callbacks.end()) m_Callbacks.erase(it);
}

void Administratie::CallCallbacks() {
    if (s_LayoutResetHook) s_LayoutResetHook();
    // A callback may tear down another listener, which then unregisters:
    // walk a copy, and skip an entry that is no longer registered.
    const std::vector<AdminCallback> snapshot = m_Callbacks;
    for (const auto& callback : snapshot) {
        if (std::find(m_Callbacks.begin(), m_Callbacks.end(), callback) == m_Callbacks.end()) continue;
        callback(m_AdminNr, m_Pad);
    }
}

void Administratie::SetLayoutResetHook(t_ResetHook hook) {
    s_LayoutResetHook = hook;
}

void CheckCreateDir(const AnsiString& pad) {
    const std::string& p = pad.str();
    std::string root;
    std::string levels;
    const char* separator = "\\";
    if (p.size() > 4 && p[0] == '\\' && p[1] == '\\') {
        int backslashes = 2;
        size_t i = 2;
        for (; i < p.size(); ++i) {
            if (p[i] == '\\' && ++backslashes == 4) break;
        }
        if (i == p.size()) {
            if (backslashes == 3) return;  // "\\server\share"
            throw EMRuntime(
                ZltFormat(_TAAL("Opgegeven pad ({1}) lijkt een netwerk share te zijn maar is niet "
                                "volledig verwachte syntax \\\\server\\sharenaam"))
                    << pad,
                "CheckCreateDir");
        }
        if (i + 1 == p.size()) return;  // "\\server\share\"
        root = p.substr(0, i);
        levels = p.substr(i + 1);
    } else if (p.size() >= 4 && p[1] == ':') {
        root = p.substr(0, 2);
        levels = p.substr(3);
    } else if (!p.empty() && p[0] == '/') {
        // A native absolute path, as the system gives its shell folders.
        levels = p.substr(1);
        separator = "/";
    } else {
        root = Administratie::Object()->Pad().str();
        levels = p;
    }

    AnsiString current(root);
    size_t start = 0;
    for (;;) {
        size_t end = levels.find_first_of("\\/", start);
        std::string level = levels.substr(start, end == std::string::npos ? std::string::npos : end - start);
        current += separator;
        current += AnsiString(level);
        if (!level.empty()) {
            switch (KindOf(current)) {
                case Kind::Folder:
                    break;
                case Kind::Other:
                    throw EMRuntime(ZltFormat(_TAAL("Kan directory {1} niet maken")) << pad, "");
                case Kind::Missing:
                    if (!CreateDir(current) && GetLastError() != ERROR_ALREADY_EXISTS) {
                        throw EMRuntime(ZltFormat(_TAAL("Kan directory {1} niet maken. Error code: {2}"))
                                            << pad << AnsiString(static_cast<int64_t>(GetLastError())),
                                        "CheckCreateDir");
                    }
                    break;
            }
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

}  // namespace ztlib
