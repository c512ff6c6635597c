#include "system/Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "system/Paths.h"
#include "system/Sync.h"

namespace {

struct RegValue {
    std::string name;
    DWORD type;
    std::string data;
};

struct RegNode {
    std::string name;
    std::vector<RegValue> values;
    std::vector<std::unique_ptr<RegNode>> subs;

    RegNode* Sub(const std::string& n) const {
        for (auto& s : subs) {
            if (sys::SameFileName(s->name, n)) return s.get();
        }
        return nullptr;
    }
    RegValue* Value(const std::string& n) {
        for (auto& v : values) {
            if (sys::SameFileName(v.name, n)) return &v;
        }
        return nullptr;
    }
};

struct Store {
    std::unique_ptr<RegNode> root = std::make_unique<RegNode>();
    std::string loadedFrom;
    struct stat seen {};
    bool haveSeen = false;
};

struct KeyHandle {
    bool machine;
    std::vector<std::string> path;
    REGSAM access;
};

struct State {
    std::mutex lock;
    std::unordered_set<KeyHandle*> handles;  // open keys, so a stale handle is refused, not used
    Store machine, user;
    std::string machineFolder, userFolder;  // overrides
};

State& St() {
    static auto* s = new State;
    return *s;
}

const char kHeader[] = "ORVANE-REGISTRY 1";

std::string Escape(const std::string& s, bool keyPath) {
    std::string out;
    char buf[4];
    for (unsigned char c : s) {
        bool esc = c < 0x20 || c == 0x7F || c == '%' || c == '"' || (keyPath && (c == ']'));
        if (esc) {
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '\\') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

void Serialize(const RegNode& node, const std::string& path, std::ostream& out) {
    out << '[' << Escape(path, true) << "]\n";
    for (const auto& v : node.values)
        out << '"' << Escape(v.name, false) << "\"=" << v.type << ':' << Escape(v.data, false) << '\n';
    for (const auto& s : node.subs) Serialize(*s, path.empty() ? s->name : path + "\\" + s->name, out);
}

std::unique_ptr<RegNode> Parse(std::istream& in) {
    auto root = std::make_unique<RegNode>();
    RegNode* cur = root.get();
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (first) {
            first = false;
            if (line == kHeader) continue;
        }
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            cur = root.get();
            for (const auto& part : SplitPath(Unescape(line.substr(1, line.size() - 2)))) {
                RegNode* next = cur->Sub(part);
                if (!next) {
                    cur->subs.push_back(std::make_unique<RegNode>());
                    next = cur->subs.back().get();
                    next->name = part;
                }
                cur = next;
            }
        } else if (line.size() >= 2 && line.front() == '"') {
            size_t q = line.find('"', 1);
            if (q == std::string::npos || q + 1 >= line.size() || line[q + 1] != '=') continue;
            size_t colon = line.find(':', q + 2);
            if (colon == std::string::npos) continue;
            RegValue v{
                Unescape(line.substr(1, q - 1)),
                static_cast<DWORD>(std::strtoul(line.substr(q + 2, colon - q - 2).c_str(), nullptr, 10)),
                Unescape(line.substr(colon + 1))};
            if (RegValue* old = cur->Value(v.name))
                *old = v;
            else
                cur->values.push_back(v);
        }
    }
    return root;
}

std::string DefaultFolder(bool machine) {
    const char* env = getenv(machine ? "ORVANE_REGISTRY_MACHINE" : "ORVANE_REGISTRY_USER");
    if (env && *env) return env;
    if (machine) return sys::FolderPath(sys::Folder::CommonAppData) + "/registry";
    return sys::FolderPath(sys::Folder::UserAppData) + "/orvane/registry";
}

std::string FolderOf(bool machine) {
    const std::string& o = machine ? St().machineFolder : St().userFolder;
    return o.empty() ? DefaultFolder(machine) : o;
}

std::string FileOf(bool machine) {
    return FolderOf(machine) + "/registry.txt";
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// Brings the cached tree up to date with the file (under St().lock).
LONG Refresh(bool machine) {
    Store& s = machine ? St().machine : St().user;
    std::string file = FileOf(machine);
    struct stat st {};
    if (stat(file.c_str(), &st) != 0) {
        if (errno != ENOENT) return static_cast<LONG>(ERROR_CANTOPEN);
        s.root = std::make_unique<RegNode>();
        s.loadedFrom = file;
        s.haveSeen = false;
        return ERROR_SUCCESS;
    }
    if (s.haveSeen && s.loadedFrom == file && SameFile(st, s.seen)) return ERROR_SUCCESS;
    std::ifstream in(file, std::ios::binary);
    if (!in) return static_cast<LONG>(ERROR_CANTOPEN);
    s.root = Parse(in);
    s.loadedFrom = file;
    s.seen = st;
    s.haveSeen = true;
    return ERROR_SUCCESS;
}

void MakeFolders(const std::string& folder) {
    for (size_t i = 1; i <= folder.size(); ++i) {
        if (i == folder.size() || folder[i] == '/') mkdir(folder.substr(0, i).c_str(), 0777);
    }
}

// Runs `change` on the newest tree under the store's file lock and writes the
// result through a temporary file. `change` returns an error code and sets
// `dirty` when it changed something.
template <typename F>
LONG Modify(bool machine, F change) {
    std::string folder = FolderOf(machine);
    MakeFolders(folder);
    std::string file = folder + "/registry.txt";
    int lockFd = open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (lockFd < 0) return static_cast<LONG>(ERROR_CANTWRITE);
    while (flock(lockFd, LOCK_EX) != 0 && errno == EINTR) {
    }
    LONG rc = Refresh(machine);
    bool dirty = false;
    if (rc == ERROR_SUCCESS) rc = change(*(machine ? St().machine : St().user).root, dirty);
    if (rc == ERROR_SUCCESS && dirty) {
        Store& s = machine ? St().machine : St().user;
        std::ostringstream out;
        out << kHeader << '\n';
        Serialize(*s.root, "", out);
        std::string text = out.str();
        std::string tmp =
            file + ".tmp." + std::to_string(getpid()) + "." + std::to_string(GetCurrentThreadId());
        int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        bool ok = fd >= 0;
        size_t done = 0;
        while (ok && done < text.size()) {
            ssize_t n = write(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            ok = n > 0;
            if (ok) done += static_cast<size_t>(n);
        }
        if (ok) ok = fsync(fd) == 0;
        if (fd >= 0) close(fd);
        if (ok) ok = rename(tmp.c_str(), file.c_str()) == 0;
        if (!ok) {
            unlink(tmp.c_str());
            s.haveSeen = false;  // the cached tree holds a change that is not stored: reload next time
            rc = static_cast<LONG>(ERROR_CANTWRITE);
        } else {
            stat(file.c_str(), &s.seen);
            s.haveSeen = true;
            s.loadedFrom = file;
        }
    }
    flock(lockFd, LOCK_UN);
    close(lockFd);
    return rc;
}

bool IsRoot(HKEY k, bool& machine) {
    if (k == HKEY_LOCAL_MACHINE) {
        machine = true;
        return true;
    }
    if (k == HKEY_CURRENT_USER) {
        machine = false;
        return true;
    }
    return false;
}

// The live handle behind `key` (roots have full access). False for an unknown handle.
bool Describe(HKEY key, KeyHandle& out) {
    bool machine;
    if (IsRoot(key, machine)) {
        out = KeyHandle{machine, {}, KEY_ALL_ACCESS};
        return true;
    }
    if (!key) return false;
    auto* h = reinterpret_cast<KeyHandle*>(key);
    if (!St().handles.count(h)) return false;
    out = *h;
    return true;
}

RegNode* Find(RegNode* root, const std::vector<std::string>& path) {
    RegNode* n = root;
    for (const auto& p : path) {
        n = n->Sub(p);
        if (!n) return nullptr;
    }
    return n;
}

Store& StoreOf(bool machine) {
    return machine ? St().machine : St().user;
}

// Finds the handle's key in the refreshed tree (under St().lock).
LONG Locate(HKEY key, REGSAM need, KeyHandle& h, RegNode*& node) {
    if (!Describe(key, h)) return static_cast<LONG>(ERROR_INVALID_HANDLE);
    if ((h.access & need) != need) return static_cast<LONG>(ERROR_ACCESS_DENIED);
    LONG rc = Refresh(h.machine);
    if (rc != ERROR_SUCCESS) return rc;
    node = Find(StoreOf(h.machine).root.get(), h.path);
    return node ? ERROR_SUCCESS : static_cast<LONG>(ERROR_KEY_DELETED);
}

LONG CopyOut(const RegValue& v, DWORD* type, BYTE* data, DWORD* dataSize) {
    if (type) *type = v.type;
    DWORD need = static_cast<DWORD>(v.data.size());
    if (!dataSize) return data ? static_cast<LONG>(ERROR_INVALID_PARAMETER) : ERROR_SUCCESS;
    if (data && *dataSize < need) {
        *dataSize = need;
        return static_cast<LONG>(ERROR_MORE_DATA);
    }
    if (data && need) std::memcpy(data, v.data.data(), need);
    *dataSize = need;
    return ERROR_SUCCESS;
}

DWORD TypeFlag(DWORD type) {
    switch (type) {
        case REG_NONE:
            return RRF_RT_REG_NONE;
        case REG_SZ:
            return RRF_RT_REG_SZ;
        case REG_EXPAND_SZ:
            return RRF_RT_REG_EXPAND_SZ;
        case REG_BINARY:
            return RRF_RT_REG_BINARY;
        case REG_DWORD:
            return RRF_RT_REG_DWORD;
        case REG_MULTI_SZ:
            return RRF_RT_REG_MULTI_SZ;
        case REG_QWORD:
            return RRF_RT_REG_QWORD;
        default:
            return 0;
    }
}

}  // namespace

namespace sys {
void SetRegistryFolder(HKEY root, const std::string& nativeFolder) {
    bool machine;
    if (!IsRoot(root, machine)) return;
    std::lock_guard<std::mutex> g(St().lock);
    (machine ? St().machineFolder : St().userFolder) = nativeFolder;
    StoreOf(machine).haveSeen = false;
}

std::string RegistryFolder(HKEY root) {
    bool machine;
    if (!IsRoot(root, machine)) return {};
    std::lock_guard<std::mutex> g(St().lock);
    return FolderOf(machine);
}
}  // namespace sys

LONG RegOpenKeyEx(HKEY key, const char* subKey, DWORD, REGSAM access, HKEY* result) {
    if (!result) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    *result = nullptr;
    std::lock_guard<std::mutex> g(St().lock);
    KeyHandle h;
    RegNode* node;
    LONG rc = Locate(key, 0, h, node);
    if (rc != ERROR_SUCCESS) return rc;
    std::vector<std::string> path = h.path;
    for (const auto& p : SplitPath(subKey ? subKey : "")) {
        node = node->Sub(p);
        if (!node) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
        path.push_back(node->name);
    }
    auto* opened = new KeyHandle{h.machine, path, access};
    St().handles.insert(opened);
    *result = reinterpret_cast<HKEY>(opened);
    return ERROR_SUCCESS;
}

LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD options, REGSAM access, HKEY* result) {
    return RegOpenKeyEx(key, subKey, options, access, result);
}

LONG RegCreateKeyEx(HKEY key, const char* subKey, DWORD, char*, DWORD, REGSAM access, void*, HKEY* result,
                    DWORD* disposition) {
    if (!result) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    *result = nullptr;
    std::lock_guard<std::mutex> g(St().lock);
    KeyHandle h;
    if (!Describe(key, h)) return static_cast<LONG>(ERROR_INVALID_HANDLE);
    std::vector<std::string> path = h.path;
    bool created = false;
    LONG rc = Modify(h.machine, [&](RegNode& root, bool& dirty) -> LONG {
        RegNode* node = Find(&root, h.path);
        if (!node) return static_cast<LONG>(ERROR_KEY_DELETED);
        for (const auto& p : SplitPath(subKey ? subKey : "")) {
            RegNode* next = node->Sub(p);
            if (!next) {
                node->subs.push_back(std::make_unique<RegNode>());
                next = node->subs.back().get();
                next->name = p;
                created = dirty = true;
            }
            node = next;
            path.push_back(node->name);
        }
        return ERROR_SUCCESS;
    });
    if (rc != ERROR_SUCCESS) return rc;
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    auto* opened = new KeyHandle{h.machine, path, access};
    St().handles.insert(opened);
    *result = reinterpret_cast<HKEY>(opened);
    return ERROR_SUCCESS;
}

LONG RegCreateKeyExA(HKEY key, const char* subKey, DWORD reserved, char* keyClass, DWORD options,
                     REGSAM access, void* security, HKEY* result, DWORD* disposition) {
    return RegCreateKeyEx(key, subKey, reserved, keyClass, options, access, security, result, disposition);
}

LONG RegCloseKey(HKEY key) {
    bool machine;
    if (IsRoot(key, machine)) return ERROR_SUCCESS;
    std::lock_guard<std::mutex> g(St().lock);
    auto* h = reinterpret_cast<KeyHandle*>(key);
    if (!St().handles.erase(h)) return static_cast<LONG>(ERROR_INVALID_HANDLE);
    delete h;
    return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY key, const char* valueName, DWORD*, DWORD* type, BYTE* data, DWORD* dataSize) {
    std::lock_guard<std::mutex> g(St().lock);
    KeyHandle h;
    RegNode* node;
    LONG rc = Locate(key, KEY_QUERY_VALUE, h, node);
    if (rc != ERROR_SUCCESS) return rc;
    RegValue* v = node->Value(valueName ? valueName : "");
    if (!v) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    return CopyOut(*v, type, data, dataSize);
}

LONG RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* dataSize) {
    return RegQueryValueEx(key, valueName, reserved, type, data, dataSize);
}

LONG RegSetValueEx(HKEY key, const char* valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
    if (!data && dataSize) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    std::lock_guard<std::mutex> g(St().lock);
    KeyHandle h;
    if (!Describe(key, h)) return static_cast<LONG>(ERROR_INVALID_HANDLE);
    if (!(h.access & KEY_SET_VALUE)) return static_cast<LONG>(ERROR_ACCESS_DENIED);
    std::string name = valueName ? valueName : "";
    std::string bytes(reinterpret_cast<const char*>(data), dataSize);
    return Modify(h.machine, [&](RegNode& root, bool& dirty) -> LONG {
        RegNode* node = Find(&root, h.path);
        if (!node) return static_cast<LONG>(ERROR_KEY_DELETED);
        if (RegValue* v = node->Value(name)) {
            v->type = type;
            v->data = bytes;
        } else {
            node->values.push_back(RegValue{name, type, bytes});
        }
        dirty = true;
        return ERROR_SUCCESS;
    });
}

LONG RegSetValueExA(HKEY key, const char* valueName, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD dataSize) {
    return RegSetValueEx(key, valueName, reserved, type, data, dataSize);
}

LONG RegGetValue(HKEY key, const char* subKey, const char* valueName, DWORD flags, DWORD* type, void* data,
                 DWORD* dataSize) {
    HKEY k = key;
    bool opened = false;
    if (subKey && *subKey) {
        LONG rc = RegOpenKeyEx(key, subKey, 0, KEY_QUERY_VALUE, &k);
        if (rc != ERROR_SUCCESS) return rc;
        opened = true;
    }
    DWORD actual = 0, size = 0;
    LONG rc = RegQueryValueEx(k, valueName, nullptr, &actual, nullptr, &size);
    if (rc == ERROR_SUCCESS && !(TypeFlag(actual) & flags)) rc = static_cast<LONG>(ERROR_UNSUPPORTED_TYPE);
    if (rc == ERROR_SUCCESS)
        rc = RegQueryValueEx(k, valueName, nullptr, type, static_cast<BYTE*>(data), dataSize);
    if (opened) RegCloseKey(k);
    return rc;
}

LONG RegGetValueA(HKEY key, const char* subKey, const char* valueName, DWORD flags, DWORD* type, void* data,
                  DWORD* dataSize) {
    return RegGetValue(key, subKey, valueName, flags, type, data, dataSize);
}

LONG RegDeleteValue(HKEY key, const char* valueName) {
    std::lock_guard<std::mutex> g(St().lock);
    KeyHandle h;
    if (!Describe(key, h)) return static_cast<LONG>(ERROR_INVALID_HANDLE);
    if (!(h.access & KEY_SET_VALUE)) return static_cast<LONG>(ERROR_ACCESS_DENIED);
    std::string name = valueName ? valueName : "";
    return Modify(h.machine, [&](RegNode& root, bool& dirty) -> LONG {
        RegNode* node = Find(&root, h.path);
        if (!node) return static_cast<LONG>(ERROR_KEY_DELETED);
        for (auto it = node->values.begin(); it != node->values.end(); ++it) {
            if (sys::SameFileName(it->name, name)) {
                node->values.erase(it);
                dirty = true;
                return ERROR_SUCCESS;
            }
        }
        return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    });
}

LONG RegDeleteValueA(HKEY key, const char* valueName) {
    return RegDeleteValue(key, valueName);
}

LONG RegDeleteKey(HKEY key, const char* subKey) {
    std::vector<std::string> rel = SplitPath(subKey ? subKey : "");
    if (rel.empty()) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    std::lock_guard<std::mutex> g(St().lock);
    KeyHandle h;
    if (!Describe(key, h)) return static_cast<LONG>(ERROR_INVALID_HANDLE);
    return Modify(h.machine, [&](RegNode& root, bool& dirty) -> LONG {
        RegNode* parent = Find(&root, h.path);
        if (!parent) return static_cast<LONG>(ERROR_KEY_DELETED);
        for (size_t i = 0; i + 1 < rel.size(); ++i) {
            parent = parent->Sub(rel[i]);
            if (!parent) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
        }
        for (auto it = parent->subs.begin(); it != parent->subs.end(); ++it) {
            if (sys::SameFileName((*it)->name, rel.back())) {
                if (!(*it)->subs.empty()) return static_cast<LONG>(ERROR_ACCESS_DENIED);
                parent->subs.erase(it);
                dirty = true;
                return ERROR_SUCCESS;
            }
        }
        return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    });
}

LONG RegDeleteKeyA(HKEY key, const char* subKey) {
    return RegDeleteKey(key, subKey);
}

namespace {
LONG CopyName(const std::string& n, char* name, DWORD* nameLength) {
    if (!name || !nameLength) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    if (*nameLength < n.size() + 1) {
        return static_cast<LONG>(ERROR_MORE_DATA);
    }
    std::memcpy(name, n.c_str(), n.size() + 1);
    *nameLength = static_cast<DWORD>(n.size());
    return ERROR_SUCCESS;
}

std::string Upper(const std::string& s) {
    std::string u(s);
    for (char& c : u) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    return u;
}
}  // namespace

LONG RegEnumKeyEx(HKEY key, DWORD index, char* name, DWORD* nameLength, DWORD*, char*, DWORD*, void*) {
    std::lock_guard<std::mutex> g(St().lock);
    KeyHandle h;
    RegNode* node;
    LONG rc = Locate(key, KEY_ENUMERATE_SUB_KEYS, h, node);
    if (rc != ERROR_SUCCESS) return rc;
    std::vector<std::string> names;
    for (auto& s : node->subs) names.push_back(s->name);
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return Upper(a) < Upper(b); });
    if (index >= names.size()) return static_cast<LONG>(ERROR_NO_MORE_ITEMS);
    return CopyName(names[index], name, nameLength);
}

LONG RegEnumKeyExA(HKEY key, DWORD index, char* name, DWORD* nameLength, DWORD* reserved, char* keyClass,
                   DWORD* classLength, void* lastWriteTime) {
    return RegEnumKeyEx(key, index, name, nameLength, reserved, keyClass, classLength, lastWriteTime);
}

LONG RegEnumValue(HKEY key, DWORD index, char* name, DWORD* nameLength, DWORD*, DWORD* type, BYTE* data,
                  DWORD* dataSize) {
    std::lock_guard<std::mutex> g(St().lock);
    KeyHandle h;
    RegNode* node;
    LONG rc = Locate(key, KEY_QUERY_VALUE, h, node);
    if (rc != ERROR_SUCCESS) return rc;
    if (index >= node->values.size()) return static_cast<LONG>(ERROR_NO_MORE_ITEMS);
    const RegValue& v = node->values[index];
    rc = CopyName(v.name, name, nameLength);
    if (rc != ERROR_SUCCESS) return rc;
    return CopyOut(v, type, data, dataSize);
}

LONG RegEnumValueA(HKEY key, DWORD index, char* name, DWORD* nameLength, DWORD* reserved, DWORD* type,
                   BYTE* data, DWORD* dataSize) {
    return RegEnumValue(key, index, name, nameLength, reserved, type, data, dataSize);
}

// ------------------------------------------------------------------ TRegistry

TRegistry::TRegistry() = default;
TRegistry::TRegistry(REGSAM access) : Access(access) {}
TRegistry::~TRegistry() {
    CloseKey();
}

HKEY TRegistry::BaseKey(bool relative) const {
    return relative && current_ ? current_ : RootKey;
}

bool TRegistry::Open(const AnsiString& key, bool canCreate, REGSAM access) {
    std::string k = key.str();
    bool relative = k.empty() || k[0] != '\\';
    if (!relative) k.erase(0, 1);
    HKEY opened = nullptr;
    LONG rc = canCreate ? RegCreateKeyEx(BaseKey(relative), k.c_str(), 0, nullptr, 0, access, nullptr,
                                         &opened, nullptr)
                        : RegOpenKeyEx(BaseKey(relative), k.c_str(), 0, access, &opened);
    if (rc != ERROR_SUCCESS) return false;
    std::string newPath = (relative && current_ && !path_.IsEmpty()) ? path_.str() + "\\" + k : k;
    CloseKey();
    current_ = opened;
    path_ = AnsiString(newPath);
    return true;
}

bool TRegistry::OpenKey(const AnsiString& Key, bool CanCreate) {
    return Open(Key, CanCreate, Access);
}

bool TRegistry::OpenKeyReadOnly(const AnsiString& Key) {
    return Open(Key, false, KEY_READ);
}

void TRegistry::CloseKey() {
    if (current_) RegCloseKey(current_);
    current_ = nullptr;
    path_ = AnsiString();
}

bool TRegistry::CreateKey(const AnsiString& Key) {
    std::string k = Key.str();
    bool relative = k.empty() || k[0] != '\\';
    if (!relative) k.erase(0, 1);
    HKEY created = nullptr;
    if (RegCreateKeyEx(BaseKey(relative), k.c_str(), 0, nullptr, 0, Access, nullptr, &created, nullptr) !=
        ERROR_SUCCESS)
        throw ERegistryException(AnsiString("Failed to create key " + Key.str()));
    RegCloseKey(created);
    return true;
}

bool TRegistry::DeleteKey(const AnsiString& Key) {
    std::string k = Key.str();
    bool relative = k.empty() || k[0] != '\\';
    if (!relative) k.erase(0, 1);
    return RegDeleteKey(BaseKey(relative), k.c_str()) == ERROR_SUCCESS;
}

bool TRegistry::KeyExists(const AnsiString& Key) {
    std::string k = Key.str();
    bool relative = k.empty() || k[0] != '\\';
    if (!relative) k.erase(0, 1);
    HKEY probe = nullptr;
    if (RegOpenKeyEx(BaseKey(relative), k.c_str(), 0, KEY_QUERY_VALUE, &probe) != ERROR_SUCCESS) return false;
    RegCloseKey(probe);
    return true;
}

bool TRegistry::HasSubKeys() {
    char name[256];
    DWORD len = sizeof name;
    return current_ &&
           RegEnumKeyEx(current_, 0, name, &len, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

void TRegistry::GetKeyNames(TStrings* Strings) {
    if (!Strings) return;
    Strings->Clear();
    if (!current_) return;
    std::vector<char> name(1024);
    for (DWORD i = 0;; ++i) {
        DWORD len = static_cast<DWORD>(name.size());
        if (RegEnumKeyEx(current_, i, name.data(), &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        Strings->Add(AnsiString(std::string(name.data(), len)));
    }
}

void TRegistry::GetValueNames(TStrings* Strings) {
    if (!Strings) return;
    Strings->Clear();
    if (!current_) return;
    std::vector<char> name(1024);
    for (DWORD i = 0;; ++i) {
        DWORD len = static_cast<DWORD>(name.size());
        if (RegEnumValue(current_, i, name.data(), &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        Strings->Add(AnsiString(std::string(name.data(), len)));
    }
}

bool TRegistry::ValueExists(const AnsiString& Name) {
    DWORD size = 0;
    return current_ &&
           RegQueryValueEx(current_, Name.c_str(), nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS;
}

bool TRegistry::DeleteValue(const AnsiString& Name) {
    return current_ && RegDeleteValue(current_, Name.c_str()) == ERROR_SUCCESS;
}

void TRegistry::ReadTyped(const AnsiString& name, DWORD type, void* data, DWORD size) {
    DWORD actual = 0, got = size;
    HKEY k = current_ ? current_ : RootKey;
    if (RegQueryValueEx(k, name.c_str(), nullptr, &actual, static_cast<BYTE*>(data), &got) != ERROR_SUCCESS &&
        actual == 0)
        throw ERegistryException(AnsiString("Failed to get data for '" + name.str() + "'"));
    if (actual != type || got != size)
        throw ERegistryException(AnsiString("Invalid data type for '" + name.str() + "'"));
}

void TRegistry::WriteTyped(const AnsiString& name, DWORD type, const void* data, DWORD size) {
    HKEY k = current_ ? current_ : RootKey;
    if (RegSetValueEx(k, name.c_str(), 0, type, static_cast<const BYTE*>(data), size) != ERROR_SUCCESS)
        throw ERegistryException(AnsiString("Failed to set data for '" + name.str() + "'"));
}

AnsiString TRegistry::ReadString(const AnsiString& Name) {
    HKEY k = current_ ? current_ : RootKey;
    DWORD type = 0, size = 0;
    if (RegQueryValueEx(k, Name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return AnsiString();
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw ERegistryException(AnsiString("Invalid data type for '" + Name.str() + "'"));
    std::string buf(size, '\0');
    if (size && RegQueryValueEx(k, Name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buf.data()),
                                &size) != ERROR_SUCCESS)
        throw ERegistryException(AnsiString("Failed to get data for '" + Name.str() + "'"));
    buf.resize(strnlen(buf.data(), buf.size()));
    return AnsiString(buf);
}

void TRegistry::WriteString(const AnsiString& Name, const AnsiString& Value) {
    WriteTyped(Name, REG_SZ, Value.c_str(), static_cast<DWORD>(Value.str().size() + 1));
}

int TRegistry::ReadInteger(const AnsiString& Name) {
    int32_t v = 0;
    ReadTyped(Name, REG_DWORD, &v, sizeof v);
    return v;
}

void TRegistry::WriteInteger(const AnsiString& Name, int Value) {
    int32_t v = Value;
    WriteTyped(Name, REG_DWORD, &v, sizeof v);
}

bool TRegistry::ReadBool(const AnsiString& Name) {
    return ReadInteger(Name) != 0;
}

void TRegistry::WriteBool(const AnsiString& Name, bool Value) {
    WriteInteger(Name, Value ? 1 : 0);
}

double TRegistry::ReadFloat(const AnsiString& Name) {
    double v = 0;
    ReadTyped(Name, REG_BINARY, &v, sizeof v);
    return v;
}

void TRegistry::WriteFloat(const AnsiString& Name, double Value) {
    WriteTyped(Name, REG_BINARY, &Value, sizeof Value);
}

TDateTime TRegistry::ReadDateTime(const AnsiString& Name) {
    return TDateTime(ReadFloat(Name));
}

void TRegistry::WriteDateTime(const AnsiString& Name, TDateTime Value) {
    WriteFloat(Name, Value.Val);
}
