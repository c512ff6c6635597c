#pragma once
// Code-page conversions at the package's edge to the server: callers speak
// the ANSI code page, the server UTF-8.
#include <boost/shared_array.hpp>
#include <cstddef>
#include <string>

#include "rtl/AnsiString.h"

namespace ZeltoPostgres {

// A shared, NUL-terminated UTF-8 copy of the text. Raises Exception when the
// text cannot be converted; nothing is sent then.
boost::shared_array<char> AnsiToUtf8Array(const char* text);
boost::shared_array<char> WideToUtf8Array(const WideString& text);

// UTF-8 from the server to the ANSI code page and to UTF-16. Characters the
// code page lacks, and malformed bytes, become the converter's replacement.
AnsiString Utf8BytesToAnsi(const char* utf8, size_t length);
WideString Utf8BytesToWide(const char* utf8, size_t length);

}  // namespace ZeltoPostgres
