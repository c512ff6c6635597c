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

// Fills guid with a new random identifier (RFC 4122 version 4, from the kernel's
// random generator). Returns 0 (S_OK), or 0x80004005 (E_FAIL) when no random
// bytes could be had; guid is then all zeros. (The constants themselves live
// with the system layer's result codes.)
int32_t CreateGUID(GUID& guid);
