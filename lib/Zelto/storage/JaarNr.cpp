#include "Zelto/storage/JaarNr.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "Zelto/files/Bestanden.h"
#include "rtl/SysUtils.h"

namespace ztlib {

namespace {

// A decimal number, or 0. Hexadecimal forms that the general integer reader
// accepts ("$1A", "0x1A") are no decimal numbers here.
int64_t ReadDecimal(const AnsiString& text) {
    for (char c : text.str())
        if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == ' ')) return 0;
    return StrToInt64Def(text, 0);
}

int ReadDecimal32(const AnsiString& text) {
    int64_t v = ReadDecimal(text);
    return v < INT32_MIN || v > INT32_MAX ? 0 : static_cast<int>(v);
}

// The year modulo 10^width, keeping the sign of a negative year.
int64_t YearDigits(int year, int width) {
    int64_t modulus = 1;
    for (int i = 0; i < width && modulus <= INT32_MAX; ++i) modulus *= 10;
    return static_cast<int64_t>(year) % modulus;
}

}  // namespace

JaarNr::JaarNr(const AnsiString& text)
    : jaar(ExpandYear(ReadDecimal32(text.SubString(1, 2)))), nr(ReadDecimal32(text.SubString(4, 6))) {}

AnsiString JaarNr::String(int yearWidth, int numberWidth) const {
    // The key texts were built in a 40-byte buffer: at most 39 characters.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%0*" PRId64 ".%0*d", yearWidth, YearDigits(jaar, yearWidth),
                  numberWidth, nr);
    return AnsiString(buffer);
}

JaarNr64::JaarNr64(const AnsiString& text) {
    int point = text.Pos(".");
    if (point == 3)
        jaar = ExpandYear(ReadDecimal32(text.SubString(1, 2)));
    else if (point > 0)
        jaar = ReadDecimal32(text.SubString(1, point - 1));
    nr = ReadDecimal(point > 0 ? text.SubString(point + 1, text.Length()) : text);
}

AnsiString JaarNr64::String(int yearWidth, int numberWidth) const {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%0*" PRId64 ".%0*" PRId64, yearWidth, YearDigits(jaar, yearWidth),
                  numberWidth, nr);
    return AnsiString(buffer);
}

}  // namespace ztlib
