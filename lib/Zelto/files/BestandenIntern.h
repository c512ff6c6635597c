#pragma once
// Helpers shared by the file functions of Bestanden.h; not for other units.
#include <string>
#include <vector>

#include "rtl/AnsiString.h"

namespace ztlib::bestanden {

// Sets the last error from errno.
void SetErrno();

// Rule A: "\\..." or "X:..." (or a native absolute name) unchanged, anything
// else inside the data folder of the selected administration.
AnsiString ResolveA(const AnsiString& name);
// Rule B: always inside the data folder.
AnsiString ResolveB(const AnsiString& name);

// The names of the directory search of a resolved pattern, in its order.
bool ListEntries(const AnsiString& pattern, std::vector<std::string>& names);

bool EndsWithSeparator(const AnsiString& s);

}  // namespace ztlib::bestanden
