#include "system/Registry.h"

#include <cstring>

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
        throw ERegistryException(AnsiString("Kan sleutel " + Key.str() + " niet aanmaken"));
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
        throw ERegistryException(AnsiString("Kan gegevens van '" + name.str() + "' niet lezen"));
    if (actual != type || got != size)
        throw ERegistryException(AnsiString("Ongeldig gegevenstype van '" + name.str() + "'"));
}

void TRegistry::WriteTyped(const AnsiString& name, DWORD type, const void* data, DWORD size) {
    HKEY k = current_ ? current_ : RootKey;
    if (RegSetValueEx(k, name.c_str(), 0, type, static_cast<const BYTE*>(data), size) != ERROR_SUCCESS)
        throw ERegistryException(AnsiString("Kan gegevens van '" + name.str() + "' niet opslaan"));
}

AnsiString TRegistry::ReadString(const AnsiString& Name) {
    HKEY k = current_ ? current_ : RootKey;
    DWORD type = 0, size = 0;
    if (RegQueryValueEx(k, Name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return AnsiString();
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw ERegistryException(AnsiString("Ongeldig gegevenstype van '" + Name.str() + "'"));
    std::string buf(size, '\0');
    if (size && RegQueryValueEx(k, Name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buf.data()),
                                &size) != ERROR_SUCCESS)
        throw ERegistryException(AnsiString("Kan gegevens van '" + Name.str() + "' niet lezen"));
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
