#pragma once
// Text fields of the stored records of the hotel-reservation model.
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "rtl/AnsiString.h"

namespace ztlib::rsv {

// The text of a field up to its first zero byte; a damaged record without
// one gives the whole field.
template <std::size_t N>
AnsiString VeldTekst(const char (&veld)[N]) {
    const void* nul = std::memchr(veld, 0, N);
    const std::size_t len = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - veld) : N;
    return AnsiString(std::string(veld, len));
}

// Writes "%-.<N-1>s" of the text into the field, which ends zero-filled.
template <std::size_t N>
void ZetVeldTekst(char (&veld)[N], const AnsiString& tekst) {
    std::memset(veld, 0, N);
    std::snprintf(veld, N, "%-.*s", static_cast<int>(N - 1), tekst.c_str());
}

}  // namespace ztlib::rsv
