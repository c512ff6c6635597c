#pragma once
// Stored records of the relation files: a new record starts all zeros, and
// its texts are NUL-terminated character arrays written into it.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "rtl/AnsiString.h"

namespace ztlib::rel {

// An all-zero record.
template <class T>
T LeegRecord() {
    T r;
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    return r;
}

// The text of a field up to its first zero byte; a field without one (full,
// or damaged) gives all its bytes.
template <std::size_t N>
AnsiString VeldTekst(const char (&veld)[N]) {
    const void* nul = std::memchr(veld, 0, N);
    const std::size_t len = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - veld) : N;
    return AnsiString(std::string(veld, len));
}

// Writes at most max bytes of the text (up to a zero byte in it) into the
// field and zeroes the rest: "%-.<max>s". Without max the field keeps room
// for its terminator.
template <std::size_t N>
void ZetVeldTekst(char (&veld)[N], const AnsiString& tekst, std::size_t max = N - 1) {
    std::memset(veld, 0, N);
    const std::string& s = tekst.str();
    const std::size_t len = std::min({s.size(), std::min(max, N), std::strlen(s.c_str())});
    std::memcpy(veld, s.data(), len);
}

}  // namespace ztlib::rel
