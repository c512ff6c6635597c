#include "Zelto/settings/Config.h"

#include "Zelto/settings/ZtRegistry.h"

namespace ztlib {

AnsiString g_CompanyName = "Zelto Software";
AnsiString g_ProductName = "test";
AnsiString g_ProductVersion = "0.0";

namespace {

AnsiString MachineValue(const char* name) {
    ZtRegistry reg;
    AnsiString value = ".";
    if (reg.OpenMachineKey("", KEY_QUERY_VALUE)) reg.ReadString(name, value);
    return value;
}

}  // namespace

AnsiString InstallPath() {
    return MachineValue("InstallPath");
}
AnsiString GvlPath() {
    return MachineValue("GvlPath");
}

bool IsZeltoApp() {
    return g_ProductName == "Zelto";
}
bool IsOrvApp() {
    return g_ProductName == "Orvane";
}
bool IsPvZadirApp() {
    return g_ProductName == "PvZadir";
}
bool IsZeltoQApp() {
    return g_ProductName == "ZeltoQ";
}
bool IsZeltoQService() {
    return g_ProductName == "ZeltoQservice";
}

}  // namespace ztlib
