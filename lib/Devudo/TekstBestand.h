#pragma once
// Text files of the till that are replaced whole.
#include <string>

#include "rtl/AnsiString.h"

namespace Devudo {

// Replaces the file at the Windows-form path with data through a temporary
// file and a rename, so a failure leaves the old file as it was; raises
// EWriteError then.
void SchrijfBestandHeel(const AnsiString& pad, const std::string& data);

}  // namespace Devudo
