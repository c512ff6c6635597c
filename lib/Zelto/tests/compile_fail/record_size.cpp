// Must not compile: the struct's size differs from its declared stored size.
#include <cstddef>
#include <cstdint>

#include "Zelto/storage/RecordCache.h"

struct Verkeerd {
    int32_t nr;
    long bedrag;
    static constexpr std::size_t kStoredSize = 8;
};

void Use() {
    ztlib::RecordCache<Verkeerd> c("x.dat", ztlib::NONE, true, true);
}
