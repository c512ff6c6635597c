#pragma once
// The Mitex classification of textile article groups: per letter a name, a
// flag that the group takes part, and eight write-down percentages by period
// index, kept in "mitex.zltd" in the data folder (a built-in table stands in
// while the file holds no record), and the rule that maps a stock age and a
// date to a period index.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

namespace ztlib {

struct stMitex {
    char code = 0;  // "A" .. "Y"
    bool actief = false;
    AnsiString naam;
    double percentages[8] = {};
};

#pragma pack(push, 1)
struct WIN_mitex {
    char code;
    uint8_t actief;  // 1 takes part
    char naam[82];   // at most 80 characters, NUL, zeros
    double percentages[8];
    char reserve[40];
    static constexpr std::size_t kStoredSize = 188;
};
#pragma pack(pop)
static_assert(sizeof(WIN_mitex) == 188);
static_assert(offsetof(WIN_mitex, naam) == 2 && offsetof(WIN_mitex, percentages) == 84 &&
              offsetof(WIN_mitex, reserve) == 148);

// The stored groups in record order, or the built-in table "A" .. "Y" when
// none is stored. True when the list is not empty.
bool MitexLezen(std::vector<stMitex>& groepen);
// Replaces the stored groups by the list (names cut to 80 characters). True.
bool MitexOpslaan(const std::vector<stMitex>& groepen);
// Period index 0 .. 6 of a stock age in months on a date; -1 for none.
int MitexGetPeriodeIndex(const TDateTime& datum, int32_t maanden);

}  // namespace ztlib
