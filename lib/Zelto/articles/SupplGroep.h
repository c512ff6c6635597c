#pragma once
// Supplement groups: "suppgroep.hfd" holds one record per group number; the
// group offers supplements when its member count is above 0. The stock card
// names its group in the field "suppl.groep".
#include <cstddef>
#include <cstdint>

#include "Zelto/storage/RecordCache.h"

namespace ztlib {

class TBestSource;

#pragma pack(push, 1)
struct WIN_suppgroep_strukt {
    uint8_t kop[4];
    int32_t aantalArtikelen;  // above 0: the group has member articles
    uint8_t rest[121];

    static constexpr std::size_t kStoredSize = 129;
};
#pragma pack(pop)
static_assert(sizeof(WIN_suppgroep_strukt) == 129);
static_assert(offsetof(WIN_suppgroep_strukt, aantalArtikelen) == 4);

// Whether the current article card of bron belongs to a group with members.
bool IsSupplementArtikel(const TBestSource& bron);
bool SupplGroepHeeftArtikelen(int groep);

}  // namespace ztlib
