#pragma once
// The folders of machine-wide, per-user and per-workstation data, the library
// start-up for a host program, and the version record of the operating system.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "rtl/AnsiString.h"

namespace ztlib {

// Sets the product name and version (the company stays) and reads the debug
// flag, [Debug] DebugMode of the new product's "mach.ini".
void InitZeltoLib(const AnsiString& product, const AnsiString& version);
bool GetDebugMode();

// All without a trailing backslash.
//
// The workstation's own folder: <data folder>\win_usr\tty_NNN (at least three
// digits), each level created when missing. Raises what the administration
// and the workstation number raise.
AnsiString LocalDataPath();
// The system's machine-wide (common), per-user roaming and per-user local
// application-data folder followed by "\" and the product name. When the
// system gives no such folder, the installation folder + "\Settings" instead,
// without the product name. The folder and every missing level above it are
// created; a level that cannot be made raises EMRuntime.
AnsiString GetCommonAppDataPath();
AnsiString GetCommonAppDataPathProduct(const AnsiString& product);
AnsiString GetUserAppDataPath();
AnsiString GetUserLocalAppDataPath();

// The version record of the operating system, filled once. There is no Windows
// here: the record holds fixed values of a current Windows NT system (10.0,
// platform id 2), so callers that tell versions apart take their modern path.
class SystemInfo {
public:
    // Made once, by the first thread that asks.
    static SystemInfo* Create();
    // Only when no other thread uses it (package stop).
    static void Destroy();

    int Major() const { return static_cast<int>(m_Info.dwMajorVersion); }
    int Minor() const { return static_cast<int>(m_Info.dwMinorVersion); }
    int Build() const { return static_cast<int>(m_Info.dwBuildNumber); }
    int Platform() const { return static_cast<int>(m_Info.dwPlatformId); }

    // The 148-byte version record (OSVERSIONINFO with its 128-byte service-pack text).
#pragma pack(push, 1)
    struct t_VersionInfo {
        uint32_t dwOSVersionInfoSize;
        uint32_t dwMajorVersion;
        uint32_t dwMinorVersion;
        uint32_t dwBuildNumber;
        uint32_t dwPlatformId;
        char szCSDVersion[128];
    };
#pragma pack(pop)
    static_assert(sizeof(t_VersionInfo) == 148);
    static_assert(offsetof(t_VersionInfo, dwPlatformId) == 16);
    static_assert(offsetof(t_VersionInfo, szCSDVersion) == 20);

    const t_VersionInfo& Info() const {
        return m_Info;
    }

    static std::atomic<SystemInfo*> s_Object;

private:
    SystemInfo();
    t_VersionInfo m_Info;
};

}  // namespace ztlib
