#include "Zelto/settings/DataPaden.h"

#include <cstring>

#include "Zelto/admin/Administratie.h"
#include "Zelto/settings/Config.h"
#include "Zelto/settings/Settings.h"
#include "Zelto/settings/Werkplek.h"
#include "Zelto/text/Getallen.h"
#include "system/Files.h"
#include "system/LazyInstance.h"
#include "system/Paths.h"

namespace ztlib {

namespace {

bool s_DebugMode = false;

// The shell folder + "\" + product, or the installation's "\Settings" when
// the system has no such folder; created with every missing level.
AnsiString AppDataPath(int csidl, const AnsiString& product) {
    char shell[MAX_PATH];
    if (SHGetFolderPath(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, 0, shell) != S_OK) shell[0] = 0;
    AnsiString pad = shell[0] ? AnsiString(shell) + "\\" + product : InstallPath() + "\\Settings";
    CheckCreateDir(pad);
    return pad;
}

}  // namespace

void InitZeltoLib(const AnsiString& product, const AnsiString& version) {
    g_ProductName = product;
    g_ProductVersion = version;
    MachineIni ini("Debug");
    s_DebugMode = ini.ReadBool("DebugMode", false);
}

bool GetDebugMode() {
    return s_DebugMode;
}

AnsiString LocalDataPath() {
    AnsiString pad = Administratie::Object()->Pad() + "\\win_usr";
    if (!DirectoryExists(pad)) CreateDir(pad);
    pad += "\\tty_" + Int2Str(GetTtyNr(), 3, '0', true);
    if (!DirectoryExists(pad)) CreateDir(pad);
    return pad;
}

AnsiString GetCommonAppDataPath() {
    return AppDataPath(CSIDL_COMMON_APPDATA, g_ProductName);
}

AnsiString GetCommonAppDataPathProduct(const AnsiString& product) {
    return AppDataPath(CSIDL_COMMON_APPDATA, product);
}

AnsiString GetUserAppDataPath() {
    return AppDataPath(CSIDL_APPDATA, g_ProductName);
}

AnsiString GetUserLocalAppDataPath() {
    return AppDataPath(CSIDL_LOCAL_APPDATA, g_ProductName);
}

std::atomic<SystemInfo*> SystemInfo::s_Object{nullptr};

SystemInfo::SystemInfo() {
    std::memset(&m_Info, 0, sizeof m_Info);
    m_Info.dwOSVersionInfoSize = sizeof m_Info;
    m_Info.dwMajorVersion = 10;
    m_Info.dwMinorVersion = 0;
    m_Info.dwBuildNumber = 19045;
    m_Info.dwPlatformId = 2;  // the NT family
}

SystemInfo* SystemInfo::Create() {
    return sys::LazyInstance(s_Object, [] { return new SystemInfo(); });
}

void SystemInfo::Destroy() {
    sys::DestroyInstance(s_Object);
}

}  // namespace ztlib
