#include "system/Paths.h"

#include "rtl/CodePage.h"
#include "system/FileStamp.h"

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace sys {
namespace {

struct Settings {
    std::mutex lock;
    std::map<Folder, std::string> folders;
    std::array<std::string, 26> drives;
    std::vector<std::pair<std::string, std::string>> unc;  // upper-cased prefix, native folder
    std::map<int, std::string> comPorts;
};

Settings& S() {
    static auto* s = new Settings;
    return *s;
}

std::string Env(const char* name) {
    const char* v = getenv(name);
    return v ? std::string(v) : std::string();
}

std::string Home() {
    std::string h = Env("HOME");
    return h.empty() ? std::string("/tmp") : h;
}

std::string StripSlash(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// Root of our own data when nothing else is configured: $ORVANE_DATA; else,
// for root, /var/lib/orvane (root's home is closed to the database server's
// user, which keeps its cluster under the data root); else
// $XDG_DATA_HOME/orvane or ~/.local/share/orvane. scripts/run applies the
// same rule.
std::string DataRoot() {
    std::string r = Env("ORVANE_DATA");
    if (!r.empty()) return StripSlash(r);
    if (::geteuid() == 0) return "/var/lib/orvane";
    std::string x = Env("XDG_DATA_HOME");
    return (x.empty() ? Home() + "/.local/share" : x) + "/orvane";
}

std::string ExeFolder() {
    const std::string p = sys::ProgramFile();
    if (p.empty()) return "/";
    auto slash = p.rfind('/');
    return slash == 0 ? std::string("/") : p.substr(0, slash);
}

std::string DefaultFolder(Folder f) {
    std::string v;
    switch (f) {
        case Folder::CommonAppData:
            v = Env("ORVANE_COMMON_APPDATA");
            return v.empty() ? DataRoot() + "/common" : StripSlash(v);
        case Folder::UserAppData:
            v = Env("ORVANE_USER_APPDATA");
            if (v.empty()) v = Env("XDG_CONFIG_HOME");
            return v.empty() ? Home() + "/.config" : StripSlash(v);
        case Folder::UserLocalAppData:
            v = Env("ORVANE_USER_LOCAL_APPDATA");
            if (v.empty()) v = Env("XDG_DATA_HOME");
            return v.empty() ? Home() + "/.local/share" : StripSlash(v);
        case Folder::Install:
            v = Env("ORVANE_INSTALL");
            return v.empty() ? ExeFolder() : StripSlash(v);
        case Folder::Temp:
            v = Env("TMPDIR");
            return v.empty() ? std::string("/tmp") : StripSlash(v);
    }
    return "/tmp";
}

unsigned char Fold(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    // Windows-1252 letters: à..þ fold to À..Þ (÷ has no case), š œ ž ÿ to Š Œ Ž Ÿ.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    if (c == 0x9A || c == 0x9C || c == 0x9E) return static_cast<unsigned char>(c - 16);
    if (c == 0xFF) return 0x9F;
    return c;
}

std::string Upper(const std::string& s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(Fold(static_cast<unsigned char>(c)));
    return r;
}

bool IsSep(char c) {
    return c == '\\' || c == '/';
}

bool Exists(const std::string& p) {
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}

bool IsAscii(const std::string& s) {
    for (unsigned char c : s) {
        if (c >= 0x80) return false;
    }
    return true;
}

std::string Join(const std::string& base, const std::string& name) {
    return base.empty() ? name : (base.back() == '/' ? base + name : base + "/" + name);
}

// The entries of one folder by their upper-cased Windows-1252 names, as the
// folder was when listed. Creating, renaming or deleting an entry changes the
// folder's stamp, so a listing is used only while the folder keeps the stamp
// it had, settled, when it was listed.
struct Listing {
    FileStamp stamp;
    std::unordered_map<std::string, std::string> names;  // the first entry of each folded name
};

struct Listings {
    std::mutex lock;
    std::unordered_map<std::string, Listing> folders;
};

Listings& L() {
    static auto* l = new Listings;
    return *l;
}

// Enough for the folders a program works in; past it the listings start over.
constexpr size_t kMaxListings = 256;

// The entry of `folder` that equals `name` case-insensitively, empty when
// none; `folderExists` tells whether the folder could be listed.
std::string FindEntry(const std::string& folder, const std::string& name, bool& folderExists) {
    const std::string dir = folder.empty() ? std::string(".") : folder;
    Listings& l = L();
    std::lock_guard<std::mutex> g(l.lock);
    auto it = l.folders.find(dir);
    if (it == l.folders.end() || !Unchanged(it->second.stamp, dir)) {
        // Stamp before listing: an entry made while listing changes it again.
        Listing fresh;
        fresh.stamp = Stamp(dir);
        DIR* d = fresh.stamp.exists ? opendir(dir.c_str()) : nullptr;
        if (!d) {
            if (it != l.folders.end()) l.folders.erase(it);
            folderExists = false;
            return {};
        }
        while (dirent* e = readdir(d)) fresh.names.emplace(Upper(NativeNameToAnsi(e->d_name)), e->d_name);
        closedir(d);
        if (l.folders.size() >= kMaxListings) l.folders.clear();
        it = l.folders.insert_or_assign(dir, std::move(fresh)).first;
    }
    folderExists = true;
    auto found = it->second.names.find(Upper(name));
    return found == it->second.names.end() ? std::string() : found->second;
}

// Appends `name` (Windows-1252) to `base` when `base`/`name` does not exist
// as written: the entry spelled so in UTF-8, else the entry that equals it
// case-insensitively; a name not found is spelled in UTF-8 for creating.
std::string ResolveMissing(const std::string& base, const std::string& name, bool& folderExists) {
    std::string utf8 = IsAscii(name) ? name : rtl::AnsiToUtf8(name);
    std::string joinedUtf8 = Join(base, utf8);
    folderExists = true;
    if (utf8 != name && Exists(joinedUtf8)) return joinedUtf8;
    std::string found = FindEntry(base, name, folderExists);
    return found.empty() ? joinedUtf8 : Join(base, found);
}

// Appends `name` to `base`: the entry spelled exactly so first.
std::string Resolve(const std::string& base, const std::string& name) {
    std::string joined = Join(base, name);
    if (name == "." || name == ".." || Exists(joined)) return joined;
    bool folderExists;
    return ResolveMissing(base, name, folderExists);
}

}  // namespace

std::string NativeNameToAnsi(const std::string& native) {
    if (IsAscii(native)) return native;
    std::string ansi = rtl::Utf8ToAnsi(native);
    // A name that is no UTF-8 (copied over with its Windows bytes) stays as it is.
    return rtl::AnsiToUtf8(ansi) == native ? ansi : native;
}

std::string FileNameKey(const std::string& name) {
    return Upper(name);
}

bool SameFileName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Fold(static_cast<unsigned char>(a[i])) != Fold(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

std::string ProgramFile() {
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

std::string FolderPath(Folder folder) {
    std::lock_guard<std::mutex> g(S().lock);
    auto it = S().folders.find(folder);
    if (it != S().folders.end()) return it->second;
    return DefaultFolder(folder);
}

void SetFolderPath(Folder folder, const std::string& nativePath) {
    std::lock_guard<std::mutex> g(S().lock);
    if (nativePath.empty())
        S().folders.erase(folder);
    else
        S().folders[folder] = StripSlash(nativePath);
}

std::string DriveRoot(char drive) {
    unsigned char d = Fold(static_cast<unsigned char>(drive));
    if (d < 'A' || d > 'Z') return {};
    {
        std::lock_guard<std::mutex> g(S().lock);
        if (!S().drives[d - 'A'].empty()) return S().drives[d - 'A'];
    }
    std::string var = std::string("ORVANE_DRIVE_") + static_cast<char>(d);
    std::string v = Env(var.c_str());
    if (!v.empty()) return StripSlash(v);
    return DataRoot() + "/drive_" + static_cast<char>(d - 'A' + 'a');
}

void SetDriveRoot(char drive, const std::string& nativePath) {
    unsigned char d = Fold(static_cast<unsigned char>(drive));
    if (d < 'A' || d > 'Z') return;
    std::lock_guard<std::mutex> g(S().lock);
    S().drives[d - 'A'] = nativePath.empty() ? std::string() : StripSlash(nativePath);
}

void SetUncMount(const AnsiString& uncPrefix, const std::string& nativePath) {
    std::string key = Upper(uncPrefix.str());
    for (char& c : key) {
        if (c == '/') c = '\\';
    }
    while (key.size() > 2 && key.back() == '\\') key.pop_back();
    std::lock_guard<std::mutex> g(S().lock);
    auto& list = S().unc;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->first == key) {
            list.erase(it);
            break;
        }
    }
    if (!nativePath.empty()) list.emplace_back(key, StripSlash(nativePath));
}

std::string ComPortDevice(int port) {
    if (port < 1) return {};
    {
        std::lock_guard<std::mutex> g(S().lock);
        auto it = S().comPorts.find(port);
        if (it != S().comPorts.end()) return it->second;
    }
    std::string var = "ORVANE_COM" + std::to_string(port);
    std::string v = Env(var.c_str());
    return v.empty() ? "/dev/ttyS" + std::to_string(port - 1) : v;
}

void SetComPortDevice(int port, const std::string& device) {
    std::lock_guard<std::mutex> g(S().lock);
    if (device.empty())
        S().comPorts.erase(port);
    else
        S().comPorts[port] = device;
}

bool MapPath(const AnsiString& path, std::string& native) {
    const std::string p = path.str();
    std::string base;  // native prefix, already resolved
    size_t pos = 0;
    if (p.size() > 4 && IsSep(p[0]) && IsSep(p[1]) && p[2] == '.' && IsSep(p[3])) {
        // A device: "\\.\COM3" is a serial port.
        std::string dev = Upper(p.substr(4));
        if (dev.size() > 3 && dev.compare(0, 3, "COM") == 0 &&
            dev.find_first_not_of("0123456789", 3) == std::string::npos && dev.size() <= 6) {
            native = ComPortDevice(std::atoi(dev.c_str() + 3));
            if (!native.empty()) return true;
        }
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    if (p.size() >= 2 && IsSep(p[0]) && IsSep(p[1])) {
        // \\server\share\rest: the longest configured prefix wins.
        std::string norm = p;
        for (char& c : norm) {
            if (c == '/') c = '\\';
        }
        std::string up = Upper(norm);
        size_t best = 0;
        std::string target;
        {
            std::lock_guard<std::mutex> g(S().lock);
            for (auto& [prefix, folder] : S().unc) {
                bool fits = up.compare(0, prefix.size(), prefix) == 0 &&
                            (up.size() == prefix.size() || up[prefix.size()] == '\\');
                if (fits && prefix.size() > best) {
                    best = prefix.size();
                    target = folder;
                }
            }
        }
        if (best == 0) {
            SetLastError(ERROR_BAD_NETPATH);
            return false;
        }
        base = target;
        pos = best;
    } else if (p.size() >= 2 && p[1] == ':' && Fold(static_cast<unsigned char>(p[0])) >= 'A' &&
               Fold(static_cast<unsigned char>(p[0])) <= 'Z') {
        base = DriveRoot(p[0]);
        pos = 2;
    } else if (!p.empty() && p[0] == '\\') {
        base = DriveRoot('C');  // the root of the current drive, which is C: here
    } else if (!p.empty() && p[0] == '/') {
        base = "/";
    }
    // Most paths exist exactly as written: one lstat then, instead of one per
    // component. Most others name a file that is missing or spelled in another
    // case inside a folder that is spelled exactly: the folder's listing then.
    std::string direct = base;
    std::string parent;
    std::string last;
    bool plain = IsAscii(p);
    for (size_t k = pos; plain && k < p.size();) {
        while (k < p.size() && IsSep(p[k])) ++k;
        size_t e = k;
        while (e < p.size() && !IsSep(p[e])) ++e;
        if (e > k) {
            parent = direct;
            last = p.substr(k, e - k);
            direct = Join(direct, last);
        }
        k = e;
    }
    if (plain && !direct.empty() && Exists(direct)) {
        if (IsSep(p.back()) && direct.back() != '/') direct += '/';
        native = direct;
        return true;
    }
    if (plain && !last.empty() && last != "." && last != "..") {
        bool folderExists;
        std::string resolved = ResolveMissing(parent, last, folderExists);
        if (folderExists) {
            if (IsSep(p.back()) && resolved.back() != '/') resolved += '/';
            native = resolved;
            return true;
        }
    }
    // Walk the remaining components.
    size_t i = pos;
    while (i < p.size()) {
        while (i < p.size() && IsSep(p[i])) ++i;
        size_t j = i;
        while (j < p.size() && !IsSep(p[j])) ++j;
        if (j > i) base = Resolve(base, p.substr(i, j - i));
        i = j;
    }
    if (base.empty()) base = ".";
    // Keep a trailing separator: callers use it to name a folder.
    if (!p.empty() && IsSep(p.back()) && base.back() != '/') base += '/';
    native = base;
    return true;
}

std::string NativePath(const AnsiString& path) {
    std::string n;
    return MapPath(path, n) ? n : std::string();
}

namespace {

// The matcher works on upper-cased bytes. `p` and `n` index pattern and name.
bool Match(const std::string& pat, size_t p, const std::string& name, size_t n, size_t lastDot) {
    while (p < pat.size()) {
        char c = pat[p];
        if (c == '*') {
            // A "*" before a "." may not swallow the name's last dot.
            bool beforeDot = p + 1 < pat.size() && pat[p + 1] == '.';
            size_t limit = name.size();
            if (beforeDot && lastDot != std::string::npos && lastDot >= n) limit = lastDot;
            for (size_t k = n; k <= limit; ++k) {
                if (Match(pat, p + 1, name, k, lastDot)) return true;
            }
            return false;
        }
        if (c == '?') {
            size_t run = p;
            while (run < pat.size() && pat[run] == '?') ++run;
            bool dosQm = run == pat.size() || pat[run] == '.';
            if (dosQm && (n == name.size() || name[n] == '.')) {
                p = run;  // the rest of the run matches nothing
                continue;
            }
            if (n == name.size()) return false;
            if (dosQm && name[n] == '.') return false;
            ++p;
            ++n;
            continue;
        }
        if (c == '.') {
            if (n < name.size() && name[n] == '.') {
                ++p;
                ++n;
                continue;
            }
            // At the end of the name a "." matches nothing when only wildcards follow.
            if (n == name.size()) {
                bool onlyWild = true;
                for (size_t k = p + 1; k < pat.size(); ++k)
                    onlyWild = onlyWild && (pat[k] == '*' || pat[k] == '?');
                if (onlyWild) {
                    ++p;
                    continue;
                }
            }
            return false;
        }
        if (n == name.size() || name[n] != c) return false;
        ++p;
        ++n;
    }
    return n == name.size();
}

}  // namespace

bool WildcardMatch(const AnsiString& pattern, const AnsiString& name) {
    std::string pat = Upper(pattern.str());
    if (pat == "*" || pat == "*.*") return true;
    std::string nm = Upper(name.str());
    return Match(pat, 0, nm, 0, nm.rfind('.'));
}

}  // namespace sys

int32_t SHGetFolderPath(HWND, int csidl, HANDLE, DWORD, char* path) {
    if (!path) return E_INVALIDARG;
    sys::Folder f;
    switch (csidl & 0xFF) {
        case CSIDL_APPDATA:
            f = sys::Folder::UserAppData;
            break;
        case CSIDL_LOCAL_APPDATA:
            f = sys::Folder::UserLocalAppData;
            break;
        case CSIDL_COMMON_APPDATA:
            f = sys::Folder::CommonAppData;
            break;
        default:
            path[0] = 0;
            return E_INVALIDARG;
    }
    std::string p = sys::FolderPath(f);
    if (p.size() >= static_cast<size_t>(MAX_PATH)) {
        path[0] = 0;
        return E_FAIL;
    }
    if (csidl & CSIDL_FLAG_CREATE) {
        // Every missing level, outermost first.
        for (size_t i = 1; i <= p.size(); ++i) {
            if (i == p.size() || p[i] == '/') mkdir(p.substr(0, i).c_str(), 0777);
        }
    }
    struct stat st;
    if (stat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        path[0] = 0;
        return E_FAIL;
    }
    std::memcpy(path, p.c_str(), p.size() + 1);
    return S_OK;
}

int32_t SHGetFolderPathA(HWND owner, int csidl, HANDLE token, DWORD flags, char* path) {
    return SHGetFolderPath(owner, csidl, token, flags, path);
}

DWORD GetTempPath(DWORD bufferLength, char* buffer) {
    std::string p = sys::FolderPath(sys::Folder::Temp);
    if (p.back() != '/') p += '/';
    if (!buffer || bufferLength < p.size() + 1) return static_cast<DWORD>(p.size() + 1);
    std::memcpy(buffer, p.c_str(), p.size() + 1);
    return static_cast<DWORD>(p.size());
}

DWORD GetTempPathA(DWORD bufferLength, char* buffer) {
    return GetTempPath(bufferLength, buffer);
}
