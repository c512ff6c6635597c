#pragma once
// A file-backed registry with the Win32 calls that read and write it.
//
// Two roots: HKEY_LOCAL_MACHINE (machine-wide) and HKEY_CURRENT_USER (per
// user), each one file in a configurable folder. Key and value names compare
// case-insensitively and keep the spelling they were created with. Values
// are typed (REG_SZ, REG_DWORD, REG_BINARY, any other type as raw bytes).
//
// Every change is made under an exclusive lock of the store's lock file on
// the newest contents, written to a temporary file and renamed over the
// store, so programs that write the same store at once lose nothing and a
// crash never leaves a half-written store. The last write of a value wins.
#include <cstdint>
#include <string>

#include "rtl/AnsiString.h"
#include "rtl/Classes.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"
#include "system/WinTypes.h"

struct HKEY__;
using HKEY = HKEY__*;
using REGSAM = DWORD;

inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000000u));
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u));
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u));

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Type filters of RegGetValue: a value of another type is refused.
constexpr DWORD RRF_RT_REG_NONE = 0x0001;
constexpr DWORD RRF_RT_REG_SZ = 0x0002;
constexpr DWORD RRF_RT_REG_EXPAND_SZ = 0x0004;
constexpr DWORD RRF_RT_REG_BINARY = 0x0008;
constexpr DWORD RRF_RT_REG_DWORD = 0x0010;
constexpr DWORD RRF_RT_REG_MULTI_SZ = 0x0020;
constexpr DWORD RRF_RT_REG_QWORD = 0x0040;
constexpr DWORD RRF_RT_ANY = 0xFFFF;

constexpr DWORD ERROR_BADDB = 1009;
constexpr DWORD ERROR_BADKEY = 1010;
constexpr DWORD ERROR_CANTOPEN = 1011;
constexpr DWORD ERROR_CANTWRITE = 1013;
constexpr DWORD ERROR_KEY_DELETED = 1018;
constexpr DWORD ERROR_UNSUPPORTED_TYPE = 1630;

// All return ERROR_SUCCESS or an error code, as a LONG.
// Opening never creates; RegCreateKeyEx creates every missing level and refuses
// (ERROR_BADKEY) a key nested deeper than 512 levels.
LONG RegOpenKeyEx(HKEY key, const char* subKey, DWORD options, REGSAM access, HKEY* result);
LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD options, REGSAM access, HKEY* result);
LONG RegCreateKeyEx(HKEY key, const char* subKey, DWORD reserved, char* keyClass, DWORD options,
                    REGSAM access, void* security, HKEY* result, DWORD* disposition);
LONG RegCreateKeyExA(HKEY key, const char* subKey, DWORD reserved, char* keyClass, DWORD options,
                     REGSAM access, void* security, HKEY* result, DWORD* disposition);
LONG RegCloseKey(HKEY key);

// With data null only the type and size are given. A buffer that is too small
// gives ERROR_MORE_DATA and the size needed in *dataSize.
LONG RegQueryValueEx(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                     DWORD* dataSize);
LONG RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* dataSize);
LONG RegSetValueEx(HKEY key, const char* valueName, DWORD reserved, DWORD type, const BYTE* data,
                   DWORD dataSize);
LONG RegSetValueExA(HKEY key, const char* valueName, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD dataSize);
// As RegQueryValueEx on key\subKey, refusing (ERROR_UNSUPPORTED_TYPE) a value
// whose type the flags do not allow.
LONG RegGetValue(HKEY key, const char* subKey, const char* valueName, DWORD flags, DWORD* type, void* data,
                 DWORD* dataSize);
LONG RegGetValueA(HKEY key, const char* subKey, const char* valueName, DWORD flags, DWORD* type, void* data,
                  DWORD* dataSize);
LONG RegDeleteValue(HKEY key, const char* valueName);
LONG RegDeleteValueA(HKEY key, const char* valueName);
// Deletes a key without sub-keys.
LONG RegDeleteKey(HKEY key, const char* subKey);
LONG RegDeleteKeyA(HKEY key, const char* subKey);

// Sub-keys in name order, values in the order they were first written.
// `nameLength` is the buffer size in characters on entry and the length of
// the name without its terminator on return. ERROR_NO_MORE_ITEMS past the end.
LONG RegEnumKeyEx(HKEY key, DWORD index, char* name, DWORD* nameLength, DWORD* reserved, char* keyClass,
                  DWORD* classLength, void* lastWriteTime);
LONG RegEnumKeyExA(HKEY key, DWORD index, char* name, DWORD* nameLength, DWORD* reserved, char* keyClass,
                   DWORD* classLength, void* lastWriteTime);
LONG RegEnumValue(HKEY key, DWORD index, char* name, DWORD* nameLength, DWORD* reserved, DWORD* type,
                  BYTE* data, DWORD* dataSize);
LONG RegEnumValueA(HKEY key, DWORD index, char* name, DWORD* nameLength, DWORD* reserved, DWORD* type,
                   BYTE* data, DWORD* dataSize);

namespace sys {
// The folder of a root's store (HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER).
// Defaults: the common application-data folder + "/registry" for the machine,
// the user's application-data folder + "/orvane/registry" for the user; the
// environment variables ORVANE_REGISTRY_MACHINE and ORVANE_REGISTRY_USER
// override them. An empty path restores the default.
void SetRegistryFolder(HKEY root, const std::string& nativeFolder);
std::string RegistryFolder(HKEY root);
}  // namespace sys

// ------------------------------------------------------------------ TRegistry
// TRegistry: a registry object over the calls above. Reads of a value
// of another type, or of a missing value other than a string, raise
// ERegistryException; a missing string reads as empty.

class TRegistry {
public:
    TRegistry();
    explicit TRegistry(REGSAM access);
    virtual ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey = HKEY_CURRENT_USER;
    REGSAM Access = KEY_ALL_ACCESS;

    HKEY CurrentKey() const { return current_; }
    AnsiString CurrentPath() const { return path_; }

    // A key starting with "\" is taken from RootKey, otherwise from the open
    // key (or RootKey when none is open). CanCreate creates missing levels.
    bool OpenKey(const AnsiString& Key, bool CanCreate);
    bool OpenKeyReadOnly(const AnsiString& Key);
    void CloseKey();
    bool CreateKey(const AnsiString& Key);
    bool DeleteKey(const AnsiString& Key);
    bool KeyExists(const AnsiString& Key);
    bool HasSubKeys();
    void GetKeyNames(TStrings* Strings);
    void GetValueNames(TStrings* Strings);
    bool ValueExists(const AnsiString& Name);
    bool DeleteValue(const AnsiString& Name);

    AnsiString ReadString(const AnsiString& Name);
    void WriteString(const AnsiString& Name, const AnsiString& Value);
    int ReadInteger(const AnsiString& Name);
    void WriteInteger(const AnsiString& Name, int Value);
    bool ReadBool(const AnsiString& Name);
    void WriteBool(const AnsiString& Name, bool Value);
    double ReadFloat(const AnsiString& Name);
    void WriteFloat(const AnsiString& Name, double Value);
    TDateTime ReadDateTime(const AnsiString& Name);
    void WriteDateTime(const AnsiString& Name, TDateTime Value);

private:
    bool Open(const AnsiString& key, bool canCreate, REGSAM access);
    HKEY BaseKey(bool relative) const;
    void ReadTyped(const AnsiString& name, DWORD type, void* data, DWORD size);
    void WriteTyped(const AnsiString& name, DWORD type, const void* data, DWORD size);

    HKEY current_ = nullptr;
    AnsiString path_;
};
