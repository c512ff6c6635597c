#include "Zelto/settings/ZtRegistry.h"

#include <cstring>

#include "Zelto/settings/Config.h"

namespace ztlib {

ZtRegistry::~ZtRegistry() {
    CloseKey();
}

bool ZtRegistry::OpenKey(HKEY root, const AnsiString& path, REGSAM access) {
    CloseKey();
    HKEY key = nullptr;
    LONG rc = RegOpenKeyExA(root, path.c_str(), 0, access, &key);
    if (rc != ERROR_SUCCESS && (access & KEY_CREATE_SUB_KEY)) {
        DWORD disposition = 0;
        rc = RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key,
                             &disposition);
    }
    if (rc != ERROR_SUCCESS) return false;
    key_ = key;
    access_ = access;
    open_ = true;
    return true;
}

AnsiString ZtRegistry::GetProductSoftwareRegKey(const AnsiString& product) {
    return "Software\\" + g_CompanyName + "\\" + product + "\\" + g_ProductVersion;
}

namespace {

AnsiString WithSubKey(const AnsiString& key, const AnsiString& subKey) {
    return subKey.IsEmpty() ? key : key + "\\" + subKey;
}

}  // namespace

bool ZtRegistry::OpenUserKey(const AnsiString& subKey, REGSAM access) {
    return OpenKey(HKEY_CURRENT_USER, WithSubKey(ProductRegistryKey(), subKey), access);
}

bool ZtRegistry::OpenMachineKey(const AnsiString& subKey, REGSAM access) {
    return OpenKey(HKEY_LOCAL_MACHINE, WithSubKey(ProductRegistryKey(), subKey), access);
}

bool ZtRegistry::OpenProductUserKey(const AnsiString& product, const AnsiString& subKey, REGSAM access) {
    return OpenKey(HKEY_CURRENT_USER, WithSubKey(GetProductSoftwareRegKey(product), subKey), access);
}

bool ZtRegistry::OpenProductMachineKey(const AnsiString& product, const AnsiString& subKey, REGSAM access) {
    return OpenKey(HKEY_LOCAL_MACHINE, WithSubKey(GetProductSoftwareRegKey(product), subKey), access);
}

bool ZtRegistry::OpenCurrentUserKey(const AnsiString& path, REGSAM access) {
    return OpenKey(HKEY_CURRENT_USER, path, access);
}

void ZtRegistry::CloseKey() {
    if (open_) RegCloseKey(key_);
    open_ = false;
    key_ = nullptr;
}

bool ZtRegistry::ReadString(const AnsiString& name, AnsiString& text) {
    if (!open_) return false;
    std::string buffer(256, '\0');
    DWORD type = 0, size = static_cast<DWORD>(buffer.size());
    LONG rc =
        RegQueryValueExA(key_, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size);
    if (rc == ERROR_MORE_DATA) {
        buffer.assign(size, '\0');
        rc = RegQueryValueExA(key_, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                              &size);
    }
    if (rc != ERROR_SUCCESS || type != REG_SZ) return false;
    buffer.resize(std::min<size_t>(size, buffer.size()));
    size_t zero = buffer.find('\0');
    if (zero != std::string::npos) buffer.resize(zero);
    text = AnsiString(std::move(buffer));
    return true;
}

namespace {

// A value of exactly this type and size, or false.
bool ReadFixed(HKEY key, const AnsiString& name, DWORD wantedType, void* out, DWORD wantedSize) {
    BYTE data[8];
    DWORD type = 0, size = sizeof data;
    if (RegQueryValueExA(key, name.c_str(), nullptr, &type, data, &size) != ERROR_SUCCESS) return false;
    if (type != wantedType || size != wantedSize) return false;
    std::memcpy(out, data, wantedSize);
    return true;
}

}  // namespace

bool ZtRegistry::ReadInteger(const AnsiString& name, int& value) {
    int32_t v;
    if (!open_ || !ReadFixed(key_, name, REG_DWORD, &v, sizeof v)) return false;
    value = v;
    return true;
}

bool ZtRegistry::ReadBool(const AnsiString& name, bool& flag) {
    int v = 0;
    if (!ReadInteger(name, v)) return false;
    flag = v == 1;
    return true;
}

bool ZtRegistry::ReadDouble(const AnsiString& name, double& value) {
    double v;
    if (!open_ || !ReadFixed(key_, name, REG_BINARY, &v, sizeof v)) return false;
    value = v;
    return true;
}

bool ZtRegistry::ReadDateTime(const AnsiString& name, TDateTime& value) {
    double v;
    if (!ReadDouble(name, v)) return false;
    value = TDateTime(v);
    return true;
}

bool ZtRegistry::WriteString(const AnsiString& name, const AnsiString& text) {
    if (!open_) return false;
    return RegSetValueExA(key_, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.Length() + 1)) == ERROR_SUCCESS;
}

bool ZtRegistry::WriteInteger(const AnsiString& name, int value) {
    if (!open_) return false;
    int32_t v = value;
    return RegSetValueExA(key_, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v) ==
           ERROR_SUCCESS;
}

bool ZtRegistry::WriteBool(const AnsiString& name, bool flag) {
    return WriteInteger(name, flag ? 1 : 0);
}

bool ZtRegistry::WriteDouble(const AnsiString& name, double value) {
    if (!open_) return false;
    return RegSetValueExA(key_, name.c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>(&value),
                          sizeof value) == ERROR_SUCCESS;
}

bool ZtRegistry::WriteDateTime(const AnsiString& name, const TDateTime& value) {
    return WriteDouble(name, static_cast<double>(value));
}

void ZtRegistry::GetSubKeys(std::vector<AnsiString>& list) {
    list.clear();
    if (!open_) return;
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD length = sizeof name;
        if (RegEnumKeyExA(key_, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        list.emplace_back(name, static_cast<int>(length));
    }
}

void ZtRegistry::GetValues(std::vector<AnsiString>& list) {
    list.clear();
    if (!open_) return;
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD length = sizeof name;
        if (RegEnumValueA(key_, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        list.emplace_back(name, static_cast<int>(length));
    }
}

AnsiString ProductRegistryKey() {
    return ZtRegistry::GetProductSoftwareRegKey(g_ProductName);
}

}  // namespace ztlib
