#pragma once
// The logs and exports of this package are text-mode C streams on the tills:
// every line feed reaches the disk as CR LF, and ftell counts both bytes. The
// C library on Linux has no text mode, so these helpers make the translation.
#include <cstdio>
#include <string_view>

namespace ZeltoUtility::detail {

// Writes the bytes, each line feed as CR LF. Write errors are not examined,
// as callers of a text stream do not examine them either.
void WriteText(std::FILE* file, std::string_view text);

// printf-style into the stream with the same line-end translation.
void PrintText(std::FILE* file, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace ZeltoUtility::detail
