#pragma once
// Activity locations of the service-desk tills (ORV) and venue-edition tills
// (PVK): the till's current activity, the locations kept in the record file
// "hnactiviteit.zltd" and in the branch-management table hnactiviteitlocatie,
// and withdrawing a location from the tills.
//
// Both record files lie in the administration's data folder and are opened
// and closed within each call.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Zelto/branchdb/DombrinConnectie.h"
#include "Zelto/storage/DosDatum.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

namespace ztlib {

#pragma pack(push, 1)

// "hncuractiviteit.zltd", record 1: the till's current activity.
struct WIN_hn_current_activiteit {
    static constexpr std::size_t kStoredSize = 84;
    int32_t nr;        // 0: none
    uint8_t rest[80];  // kept as found when the number is stored
};

// "hnactiviteit.zltd", record n: activity location n.
struct WIN_hn_activiteit_locatie {
    static constexpr std::size_t kStoredSize = 229;
    char locatienaam[130];      // zero-terminated within the field
    uint8_t isOrv;              // non-zero: offered at the service-desk till
    uint8_t isPvk;              // non-zero: offered at the venue-edition till
    DOS_datum_type beginDatum;  // all zero: no start
    DOS_datum_type eindDatum;   // all zero: no end
    int32_t knoppenlayoutFiliaalNr;
    int32_t knoppenlayoutZadirNr;
    uint8_t opnieuwVragen;
    uint8_t rest[80];
};

#pragma pack(pop)

static_assert(sizeof(WIN_hn_current_activiteit) == 84);
static_assert(offsetof(WIN_hn_current_activiteit, nr) == 0 && offsetof(WIN_hn_current_activiteit, rest) == 4);
static_assert(sizeof(WIN_hn_activiteit_locatie) == 229);
static_assert(offsetof(WIN_hn_activiteit_locatie, locatienaam) == 0 &&
              offsetof(WIN_hn_activiteit_locatie, isOrv) == 130 &&
              offsetof(WIN_hn_activiteit_locatie, isPvk) == 131 &&
              offsetof(WIN_hn_activiteit_locatie, beginDatum) == 132 &&
              offsetof(WIN_hn_activiteit_locatie, eindDatum) == 136 &&
              offsetof(WIN_hn_activiteit_locatie, knoppenlayoutFiliaalNr) == 140 &&
              offsetof(WIN_hn_activiteit_locatie, knoppenlayoutZadirNr) == 144 &&
              offsetof(WIN_hn_activiteit_locatie, opnieuwVragen) == 148 &&
              offsetof(WIN_hn_activiteit_locatie, rest) == 149);

// One activity location in memory.
struct stHnActiviteit {
    int32_t nr = 0;
    AnsiString locatienaam;
    bool isOrv = false;
    bool isPvk = true;
    TDateTime beginDatum = 0;  // first day of validity; 0: none
    TDateTime eindDatum = 0;   // last day of validity; 0: none
    int32_t knoppenlayoutFiliaalNr = 0;
    int32_t knoppenlayoutZadirNr = 0;
    bool opnieuwVragen = false;
};

// The current activity number, 0 when none is set (or no file exists).
int32_t GetHNActiviteitNr();
// Stores the number in record 1, keeping the rest of the record.
void SetHNActiviteitNr(int32_t nr);

// Location nr from the location file; a default value for nr <= 0. A blank
// name reads as "(geen omschrijving <nr>)".
stHnActiviteit GetHNActiviteit(int32_t nr);
// The locations of the file that some till kind offers and that are valid on
// datum (the whole of its first and last day), sorted by name.
void HNActiviteitInlezen(TDateTime datum, std::vector<stHnActiviteit>& lijst);
// By name, ascending, in natural order without regard to case ("stand 9" <
// "Stand 9a" < "Stand 10"); equal names in no defined order.
void HNActiviteitSort(std::vector<stHnActiviteit>& lijst);

// The offered locations of hnactiviteitlocatie by number. A database error is
// shown to the user ("Inlezen activiteiten"); lijst keeps what was read.
void HNActiviteitInlezenDB(std::vector<stHnActiviteit>& lijst, PgConnShrdPtr conn);
// Whether a till receipt refers to activity nr; database errors pass on.
bool HNActiviteitHeeftMutaties(int32_t nr, PgConnShrdPtr conn);
// Withdraws location nr from both till kinds (the row stays). A database
// error is shown to the user ("Verwijder activiteit").
void HNActiviteitVerwijder(int32_t nr, PgConnShrdPtr conn);

}  // namespace ztlib
