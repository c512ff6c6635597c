#pragma once
// Conversions between the code pages the system meets: Windows-1252 (the ANSI
// code page of every AnsiString), UTF-16 (WideString), UTF-8 (PostgreSQL,
// libxml2, pango, terminal) and the OEM code page (850 by default).
#include <string>

namespace rtl {

// Windows-1252 -> UTF-16. The five bytes 1252 leaves undefined map to the C1
// controls U+0081, U+008D, U+008F, U+0090, U+009D, so every byte round-trips.
std::u16string AnsiToWide(const std::string& ansi);
// UTF-16 -> Windows-1252; characters the code page lacks become '?'.
std::string WideToAnsi(const std::u16string& wide);

}  // namespace rtl
