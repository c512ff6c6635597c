#pragma once
// The names of the relation discount groups: record n of
// "discount_klantgrp_info.zltd" in the administration's data folder names
// group n (0 is no group). In the back office with branch management on,
// every store is mirrored into table discountrelatiegroep.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rtl/AnsiString.h"

class TComboBox;

namespace Discount {

#pragma pack(push, 1)
struct WIN_discount_klantgrp_info_struct {
    static constexpr std::size_t kStoredSize = 81;
    uint8_t inuse;  // 0: the group number was never given a name
    char naam[80];  // zero-terminated; the bytes after the zero are kept
};
#pragma pack(pop)
static_assert(sizeof(WIN_discount_klantgrp_info_struct) == 81 &&
              offsetof(WIN_discount_klantgrp_info_struct, naam) == 1);

struct stKlantGroepInfo {
    int32_t nr;  // 0 for the entry "(GEEN)"
    AnsiString naam;
};

// Empties lijst and fills it with every group that exists, by number, after
// (0, "(GEEN)") when metGeen is set. A missing file holds no groups.
void LeesKlantGroepInfo(std::vector<stKlantGroepInfo>& lijst, bool metGeen);
// The same, and the combo box's items become "nr. name" per group (the name
// alone for the entry of no group), so item i is entry i. The selection is
// left alone.
void GetKlantGroepInfo(std::vector<stKlantGroepInfo>& lijst, TComboBox* combo, bool metGeen);
// Names groups 1..n by position (at most 63 characters kept in the file); an
// empty name leaves a group's existence as it was, and groups beyond the
// list keep existing with an empty name. False, with nothing written, when
// the lock "discount" is not obtained. A failed database mirror is shown and
// still gives true.
bool OpslaanKlantGroepInfo(std::vector<AnsiString>& namen);

}  // namespace Discount
