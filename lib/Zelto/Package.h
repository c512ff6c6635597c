#pragma once
// Start-up and shut-down of the base library in a process, and the entries the
// rest of the system finds in it by name.
//
// Loading the library runs PackageStart (the library log's lock, then the
// named-lock table); unloading runs PackageStop in reverse and frees the
// current-date singleton. A failed start is shown in a system message box
// ("LogInit failed", title "Init") and makes ZtPackageStarted report false,
// which makes the system layer refuse to load the package.
#include "Zelto/translation/VertaalForm.h"

namespace ztlib {

bool PackageStart();
void PackageStop();
bool PackageStarted();

namespace detail {
// The start with its steps given, so a failing step can be shown in tests.
// Each step returns whether it succeeded.
bool RunPackageStart(bool (*recordFileInit)(), bool (*logInit)(), bool (*lockInit)());
}  // namespace detail

}  // namespace ztlib

extern "C" {
// Whether the start of the library succeeded; the system layer asks it after
// loading and refuses the load on false.
int ZtPackageStarted();
// Registers this library's delete checks: extra barcodes of articles, then
// the extra data of every card file.
void _BestVerwijderControle_zelto();
// Hands the lock wait dialog to the text extractor; always true.
bool _ExtractStringEntry_zelto(t_TaalExtractFunc callback);
}
