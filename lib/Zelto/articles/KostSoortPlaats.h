#pragma once
// Cost types (kostsoort) and their cost centres (kostplaats) of one year:
// up to 99 of each with a description, kept in two per-year record files of
// the administration ("kostsoortYY", "kostplaatsYY").
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Zelto/articles/Keten.h"
#include "rtl/AnsiString.h"

namespace ztlib {

#pragma pack(push, 1)
// Record i is the cost type at position i; no reserved record.
struct WIN_kostsoort_strukt {
    int16_t nr;  // 0 in a record never written
    char omschr[42];
    int32_t eerste;  // first cost centre record, 0 = none
    int32_t laatste;
    uint8_t reserve[40];

    static constexpr std::size_t kStoredSize = 92;
    static int ReservedRecs() { return 0; }
};
// Record 1 heads the free list; the centres of one type form a chain.
struct WIN_kostplaats_strukt : GekoppeldRecord<WIN_kostplaats_strukt> {
    int32_t soort;  // record of the owning cost type
    int32_t vorige;
    int32_t volgende;
    int16_t nr;  // 1..99
    char omschr[82];

    static constexpr std::size_t kStoredSize = 96;
    static int ReservedRecs() { return 1; }
};
#pragma pack(pop)
static_assert(offsetof(WIN_kostsoort_strukt, omschr) == 2 && offsetof(WIN_kostsoort_strukt, eerste) == 44 &&
              offsetof(WIN_kostsoort_strukt, laatste) == 48);
static_assert(offsetof(WIN_kostplaats_strukt, vorige) == 4 &&
              offsetof(WIN_kostplaats_strukt, volgende) == 8 && offsetof(WIN_kostplaats_strukt, nr) == 12 &&
              offsetof(WIN_kostplaats_strukt, omschr) == 14);

class clKostSoortPlaats {
public:
    struct stKostPlaats {
        short nr = 0;
        AnsiString omschr;  // empty: not in use
    };
    struct stKostSoort {
        short nr = 0;
        AnsiString omschr;
        std::vector<stKostPlaats> plaatsen;  // 99 entries numbered 1..99 after reading
    };

    clKostSoortPlaats() = default;

    // Loads the year's set unless that year is loaded already (unsaved edits
    // then stay). Always true.
    bool Inlezen(int jaar);
    // Stores the set in memory as the year's set under the lock "finad",
    // all or nothing; false when the lock is not obtained. The lock is given
    // back on every path.
    bool Opslaan(int jaar);
    // "03 Huisvesting / 03.07 Energie"; empty for cost type 0; "(?)" for a
    // type or centre without a description.
    AnsiString GetOmschr(int soort, int plaats) const;

    int m_AantalSoorten = 99;
    int m_AantalPlaatsen = 99;
    int m_Jaar = 0;
    std::vector<stKostSoort> m_Soorten;
};

}  // namespace ztlib
