#pragma once
// The logs and exports of this package are text-mode C streams on the tills:
// every line feed reaches the disk as CR LF, and ftell counts both bytes. The
// C library on Linux has no text mode, so these helpers make the translation.
#include <cstdio>
#include <string>
#include <string_view>

#include "rtl/AnsiString.h"

namespace ZeltoUtility::detail {

// Writes the bytes, each line feed as CR LF. Write errors are not examined,
// as callers of a text stream do not examine them either.
void WriteText(std::FILE* file, std::string_view text);

// printf-style into the stream with the same line-end translation.
void PrintText(std::FILE* file, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The native path of a program path (drive letters, "\" separators); a path
// that cannot be mapped is used as given, so the open reports the failure.
std::string NativeFileName(const AnsiString& path);

// fopen on a program path.
std::FILE* OpenFile(const AnsiString& path, const char* mode);

}  // namespace ZeltoUtility::detail
