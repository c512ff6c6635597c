#pragma once
// The 16-byte identifier structure of the platform and its generator.
#include <cstddef>
#include <cstdint>

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
static_assert(sizeof(GUID) == 16);
static_assert(offsetof(GUID, Data2) == 4 && offsetof(GUID, Data3) == 6 && offsetof(GUID, Data4) == 8);

using TGUID = GUID;

// Result codes of CreateGUID, with the platform's values.
constexpr int32_t S_OK = 0;
constexpr int32_t E_FAIL = static_cast<int32_t>(0x80004005u);

// Fills guid with a new random identifier (RFC 4122 version 4, from the kernel's
// random generator). Returns S_OK, or E_FAIL when no random bytes could be had;
// guid is then all zeros.
int32_t CreateGUID(GUID& guid);
