#pragma once
// Windows-form paths inside the program, native paths at the system call.
//
// Programs keep Windows-form paths, cut and joined with "\" and drive letters
// ("C:\Data\ADMIN001\Best.dbs", "..\admin002\", "\\server\share\x"). Every
// call of this layer that touches the file system maps such a path:
// - "\" and "/" both separate components;
// - a drive letter ("C:") becomes the folder configured for that drive;
// - a UNC prefix ("\\server\share") becomes its folder in the mount map;
// - the serial-port device "\\.\COMn" becomes the port's device (see ComPortDevice);
//   an unknown one does not map (the call fails with ERROR_BAD_NETPATH);
// - a path that starts with one "\" is on drive C:;
// - an absolute native path ("/var/lib/x") and a relative path stay as they are;
// - each component is looked up case-insensitively, the exact name first;
//   components that do not exist yet keep the spelling given (for creating);
// - names are Windows-1252 inside the program and UTF-8 on disk; an entry
//   whose name is not UTF-8 is still found by its bytes.
//
// The special folders and the drive folders come from settings (environment
// variables, see Paths.cpp) with Linux defaults, and a test can point each of
// them into a temporary folder.
#include <string>

#include "rtl/AnsiString.h"
#include "system/WinTypes.h"

constexpr DWORD ERROR_BAD_NETPATH = 53;
constexpr int MAX_PATH = 260;

namespace sys {

enum class Folder {
    CommonAppData,     // machine-wide application data (CSIDL_COMMON_APPDATA)
    UserAppData,       // the user's roaming application data (CSIDL_APPDATA)
    UserLocalAppData,  // the user's local application data (CSIDL_LOCAL_APPDATA)
    Install,           // the installation folder
    Temp,              // temporary files
};

// Native folder, without a trailing separator.
std::string FolderPath(Folder folder);
// The native path of the running program's executable; empty when the system
// does not tell it.
std::string ProgramFile();
// Points a folder elsewhere; an empty path restores the default.
void SetFolderPath(Folder folder, const std::string& nativePath);

// Native folder of a drive letter; by default <data root>/drive_<letter>.
std::string DriveRoot(char drive);
void SetDriveRoot(char drive, const std::string& nativePath);  // empty restores the default

// "\\server\share" (case-insensitive) to a native folder; empty removes it.
void SetUncMount(const AnsiString& uncPrefix, const std::string& nativePath);

// The device of serial port `port` (COM1 is 1): set by SetComPortDevice (a
// test points it at a pseudo-terminal), else $ORVANE_COM<n>, else /dev/ttyS<n-1>.
std::string ComPortDevice(int port);
void SetComPortDevice(int port, const std::string& device);  // empty restores the default

// Maps a program path to the native path (see above). False, with
// GetLastError set, when it cannot be mapped.
bool MapPath(const AnsiString& path, std::string& native);
// The mapped path, or empty when it cannot be mapped.
std::string NativePath(const AnsiString& path);

// Windows wildcard match of one name: case-insensitive, "*" any run, "?" one
// character, a "?" before a "." or at the end may match nothing, "*.*" matches
// every name, "name.*" matches "name" and "*." names without an extension.
bool WildcardMatch(const AnsiString& pattern, const AnsiString& name);

// A directory entry's name in Windows-1252: UTF-8 names are converted, other
// bytes (a name written by a Windows program) stay as they are.
std::string NativeNameToAnsi(const std::string& native);

// Case-insensitive equality of two names in Windows-1252.
bool SameFileName(const std::string& a, const std::string& b);
// The name in upper case: two names are SameFileName exactly when their keys
// are equal, so the key can index a hash map.
std::string FileNameKey(const std::string& name);

}  // namespace sys

// Shell folders (SHGetFolderPath), as native paths.
constexpr int CSIDL_APPDATA = 0x001A;
constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
constexpr int CSIDL_COMMON_APPDATA = 0x0023;
constexpr int CSIDL_FLAG_CREATE = 0x8000;
constexpr int32_t S_OK = 0;
constexpr int32_t E_FAIL = static_cast<int32_t>(0x80004005u);
constexpr int32_t E_INVALIDARG = static_cast<int32_t>(0x80070057u);

// Fills `path` (MAX_PATH bytes) with the folder; CSIDL_FLAG_CREATE creates it.
int32_t SHGetFolderPath(HWND owner, int csidl, HANDLE token, DWORD flags, char* path);
int32_t SHGetFolderPathA(HWND owner, int csidl, HANDLE token, DWORD flags, char* path);

// The temporary folder with a trailing separator; returns its length, or the
// size needed when the buffer is too small.
DWORD GetTempPath(DWORD bufferLength, char* buffer);
DWORD GetTempPathA(DWORD bufferLength, char* buffer);
