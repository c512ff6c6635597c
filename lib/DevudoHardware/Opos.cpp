#include "DevudoHardware/Opos.h"

#include <memory>

#include "system/Registry.h"

namespace Devudo {

namespace {

// The class key opened for reading only; false when it does not exist.
bool OpenKlasse(TRegistry& reg, const AnsiString& deviceClass) {
    reg.RootKey = HKEY_LOCAL_MACHINE;
    reg.Access = KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY;
    return reg.OpenKey("\\Software\\OLEforRetail\\ServiceOPOS\\" + deviceClass, false);
}

}  // namespace

void GetOposNames(const AnsiString& deviceClass, TStrings* names) {
    names->Clear();
    TRegistry reg(KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY);
    if (!OpenKlasse(reg, deviceClass)) return;
    TStringList keys, values;
    reg.GetKeyNames(&keys);
    reg.GetValueNames(&values);
    names->AddStrings(&keys);
    names->AddStrings(&values);
}

void GetOposPrinterNames(TStrings* names) {
    GetOposNames("POSPrinter", names);
}

void GetOposLadeNames(TStrings* names) {
    GetOposNames("CashDrawer", names);
}

void GetOposDisplayNames(TStrings* names) {
    GetOposNames("LineDisplay", names);
}

void GetOposMsrNames(TStrings* names) {
    GetOposNames("MSR", names);
}

void GetOposDevices(const AnsiString& deviceClass, std::vector<OposDevice>& devices) {
    devices.clear();
    TRegistry reg(KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY);
    if (!OpenKlasse(reg, deviceClass)) return;
    TStringList keys, values;
    reg.GetKeyNames(&keys);
    for (int i = 0; i < keys.GetCount(); ++i) devices.push_back({keys.Get(i), {}});
    reg.GetValueNames(&values);
    for (int i = 0; i < values.GetCount(); ++i) {
        const AnsiString naam = values.Get(i);
        DWORD type = 0, size = 0;
        if (RegQueryValueEx(reg.CurrentKey(), naam.c_str(), nullptr, &type, nullptr, &size) !=
                ERROR_SUCCESS ||
            type != REG_SZ)
            continue;
        const AnsiString data = reg.ReadString(naam);
        if (data.IsEmpty()) continue;
        for (OposDevice& d : devices)
            if (d.name.str() == data.str()) {
                d.logicalNames.push_back(naam);
                break;
            }
    }
}

}  // namespace Devudo
