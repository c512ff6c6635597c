#include "system/Registry.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "system/Paths.h"
#include "system/RegistryStore.h"

using namespace sys::regstore;

namespace {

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
    StoreOf(machine).seen = FileStamp{};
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
    if (h.path.size() + SplitPath(subKey ? subKey : "").size() > kMaxKeyDepth)
        return static_cast<LONG>(ERROR_BADKEY);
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
