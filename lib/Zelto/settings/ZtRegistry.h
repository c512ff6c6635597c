#pragma once
// Accessor of one registry key of the workstation, and the keys of the product:
// "Software\<company>\<product>\<version>" under the machine or the user root.
#include <vector>

#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"
#include "system/Registry.h"

namespace ztlib {

class ZtRegistry {
public:
    ZtRegistry() = default;
    ~ZtRegistry();
    ZtRegistry(const ZtRegistry&) = delete;
    ZtRegistry& operator=(const ZtRegistry&) = delete;

    // Opens path under root; a missing key is created only when access holds
    // KEY_CREATE_SUB_KEY. Never raises.
    bool OpenKey(HKEY root, const AnsiString& path, REGSAM access);
    bool OpenUserKey(const AnsiString& subKey, REGSAM access);
    bool OpenMachineKey(const AnsiString& subKey, REGSAM access);
    static AnsiString GetProductSoftwareRegKey(const AnsiString& product);
    bool OpenProductUserKey(const AnsiString& product, const AnsiString& subKey, REGSAM access);
    bool OpenProductMachineKey(const AnsiString& product, const AnsiString& subKey, REGSAM access);
    bool OpenCurrentUserKey(const AnsiString& path, REGSAM access);
    void CloseKey();
    bool IsOpen() const { return open_; }

    // Reads leave the out-argument as it was when the value is missing or of
    // another type, so the caller's preset value is the default.
    bool ReadString(const AnsiString& name, AnsiString& text);
    bool ReadInteger(const AnsiString& name, int& value);
    bool ReadBool(const AnsiString& name, bool& flag);
    bool ReadDouble(const AnsiString& name, double& value);
    bool ReadDateTime(const AnsiString& name, TDateTime& value);
    bool WriteString(const AnsiString& name, const AnsiString& text);
    bool WriteInteger(const AnsiString& name, int value);
    bool WriteBool(const AnsiString& name, bool flag);
    bool WriteDouble(const AnsiString& name, double value);
    bool WriteDateTime(const AnsiString& name, const TDateTime& value);

    void GetSubKeys(std::vector<AnsiString>& list);
    void GetValues(std::vector<AnsiString>& list);

private:
    bool open_ = false;
    HKEY key_ = nullptr;
    REGSAM access_ = 0;
};

// "Software\" + company + "\" + product + "\" + version of the running product.
AnsiString ProductRegistryKey();

}  // namespace ztlib
