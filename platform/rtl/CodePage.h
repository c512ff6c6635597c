#pragma once
// Conversions between the code pages the system meets: Windows-1252 (the ANSI
// code page of every AnsiString), UTF-16 (WideString), UTF-8 (PostgreSQL,
// libxml2, pango, terminal) and the OEM code page (850 by default).
#include <string>
#include <string_view>

#include "rtl/AnsiString.h"

namespace rtl {

// Windows-1252 -> UTF-16. The five bytes 1252 leaves undefined map to the C1
// controls U+0081, U+008D, U+008F, U+0090, U+009D, so every byte round-trips.
std::u16string AnsiToWide(const std::string& ansi);
// UTF-16 -> Windows-1252; characters the code page lacks become '?'.
std::string WideToAnsi(const std::u16string& wide);

// UTF-8 -> UTF-16. Each ill-formed sequence (stray continuation bytes,
// overlong forms, surrogates, values past U+10FFFF, cut-off sequences) becomes
// one U+FFFD per maximal bad part, as the Unicode standard recommends.
std::u16string Utf8ToWide(std::string_view utf8);
// UTF-16 -> UTF-8; an unpaired surrogate becomes U+FFFD.
std::string WideToUtf8(std::u16string_view wide);
// Windows-1252 <-> UTF-8 through UTF-16 ('?' for characters 1252 lacks).
std::string AnsiToUtf8(const std::string& ansi);
std::string Utf8ToAnsi(std::string_view utf8);

// The OEM code page of card records and receipt printers: 850 (default),
// 858 (850 with the euro sign at D5) or 437. Returns false for any other.
bool SetOemCodePage(int codePage);
int OemCodePage();
// OEM <-> UTF-16. Characters the OEM page lacks become a plain look-alike
// (S for S-caron, " for curly quotes, - for dashes, E for the euro sign on
// pages without it) or '?'.
std::u16string OemToWide(const std::string& oem);
std::string WideToOem(std::u16string_view wide);
// Windows-1252 <-> OEM, byte for byte (box-drawing characters become + - |).
std::string AnsiToOem(const std::string& ansi);
std::string OemToAnsi(const std::string& oem);

}  // namespace rtl

// The UTF-8 conversions by the names callers use; UTF-8 travels in AnsiString
// as bytes (UTF8String is AnsiString).
using UTF8String = AnsiString;
AnsiString AnsiToUtf8(const AnsiString& s);
AnsiString Utf8ToAnsi(const AnsiString& s);
AnsiString UTF8Encode(const WideString& s);
WideString UTF8Decode(const AnsiString& s);

// The Windows conversions between the ANSI and the OEM code page. Source and
// destination may be the same buffer; the Buff forms convert exactly length
// bytes (zero bytes included) and do not terminate.
bool CharToOem(const char* source, char* destination);
bool OemToChar(const char* source, char* destination);
bool CharToOemBuff(const char* source, char* destination, uint32_t length);
bool OemToCharBuff(const char* source, char* destination, uint32_t length);
inline bool CharToOemA(const char* source, char* destination) {
    return CharToOem(source, destination);
}
inline bool OemToCharA(const char* source, char* destination) {
    return OemToChar(source, destination);
}
inline bool CharToOemBuffA(const char* source, char* destination, uint32_t length) {
    return CharToOemBuff(source, destination, length);
}
inline bool OemToCharBuffA(const char* source, char* destination, uint32_t length) {
    return OemToCharBuff(source, destination, length);
}
