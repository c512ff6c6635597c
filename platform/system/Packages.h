#pragma once
// Run-time package loading.
//
// A package is named by its Windows file name ("Tarvello.bpl",
// "C:\Orvane\OrvOverige.bpl"); only the file name counts, and it maps to the
// shared library lib<Name>.so (the extension dropped, the name matched
// case-insensitively, the exact spelling first). The library is looked for in:
// the folder set with sys::SetPackageFolder, the folders of ORVANE_PACKAGE_PATH
// (separated by ":"), the folder of the running libraries (build/lib), the
// folder of the program, and finally the system's library path.
//
// A package that exports `int ZtPackageStarted()` reports through it whether
// its start-up (run while it loads) succeeded; on 0 the load is refused
// (LoadPackage raises, LoadLibrary returns null) and the library closed again.
//
// Entries are plain C functions (extern "C"). An entry asked for with a
// leading "_" (the form callers ask for) is also found without it.
#include <string>

#include "rtl/AnsiString.h"
#include "rtl/Exception.h"
#include "system/WinTypes.h"

RTL_EXCEPTION_CLASS(EPackageError, Exception);

struct HINSTANCE__;
using HMODULE = HINSTANCE__*;
using HINSTANCE = HMODULE;
using FARPROC = void (*)();

// Raises EPackageError ("Kan package <name> niet laden." and the loader's reason)
// when the package is missing or cannot be loaded.
HMODULE LoadPackage(const AnsiString& Name);
void UnloadPackage(HMODULE Module);

// Null with ERROR_MOD_NOT_FOUND when the library cannot be loaded. Names
// ending in ".bpl" or ".dll" map as packages do.
HMODULE LoadLibrary(const char* fileName);
HMODULE LoadLibraryA(const char* fileName);
BOOL FreeLibrary(HMODULE module);
// Null with ERROR_PROC_NOT_FOUND when the entry is missing.
FARPROC GetProcAddress(HMODULE module, const char* procName);

namespace sys {
void SetPackageFolder(const std::string& nativeFolder);  // empty: none
// The shared library a package name maps to, or empty when none is found.
std::string FindPackageFile(const AnsiString& name);
}  // namespace sys
