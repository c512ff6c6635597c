#include "rtl/Guid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

int32_t CreateGUID(GUID& guid) {
    unsigned char bytes[16];
    size_t got = 0;
    while (got < sizeof bytes) {
        ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::memset(&guid, 0, sizeof guid);
            return static_cast<int32_t>(0x80004005u);
        }
        got += static_cast<size_t>(n);
    }
    std::memcpy(&guid, bytes, sizeof guid);
    // Version 4 in the high nibble of the third field, variant 10xx in the first byte of the fourth.
    guid.Data3 = static_cast<uint16_t>((guid.Data3 & 0x0FFF) | 0x4000);
    guid.Data4[0] = static_cast<uint8_t>((guid.Data4[0] & 0x3F) | 0x80);
    return 0;
}
