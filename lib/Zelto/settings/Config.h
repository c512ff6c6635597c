#pragma once
// Which program is running and where it is installed. Programs assign the
// product globals first thing at start-up, before any settings are read.
#include "rtl/AnsiString.h"

namespace ztlib {

extern AnsiString g_CompanyName;     // "Zelto Software"
extern AnsiString g_ProductName;     // "test" until the program sets it
extern AnsiString g_ProductVersion;  // "0.0" until the program sets it

// Installation folders from the product's machine key, without a trailing
// backslash; "." when the key or the value is missing.
AnsiString InstallPath();
AnsiString GvlPath();

// Exact (case-sensitive) tests of the product name.
bool IsZeltoApp();
bool IsOrvApp();
bool IsPvZadirApp();
bool IsZeltoQApp();
bool IsZeltoQService();

}  // namespace ztlib
