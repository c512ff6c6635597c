#pragma once
// The catalogue of article characteristics: an ordered list of named groups,
// each with an ordered list of named items carrying one flag. Two record
// files in the data folder hold it, each call opening and closing them:
//
//   "artspec.grp"  groups: record 1 heads the free list, record 2 anchors
//                  the group chain (first and last in eersteItem and
//                  laatsteItem), groups from record 3
//   "artspec.rgl"  items: record 1 heads the free list, items from record 2;
//                  the items of a group form one chain anchored in the group
//
// A free record is all zeros but its volgende, the next free record. Names
// hold at most 40 characters and a NUL; a shorter name written over a longer
// one leaves the old bytes behind its NUL. The functions take no lock:
// writers hold the lock c_FileArtSpecLockNaam, and every change of several
// records runs in one journal scope, so it is stored whole or not at all.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Zelto/articles/Keten.h"

#include "rtl/AnsiString.h"

namespace ztlib {

extern const char* const c_FileArtSpecGrpNaam;  // "artspec.grp"
extern const char* const c_FileArtSpecRglNaam;  // "artspec.rgl"

struct SpecGroep {
    int32_t id = 0;  // record in the group file; 0 for a group not stored yet
    AnsiString naam;
};

struct SpecItem {
    AnsiString naam;
    bool vlag = false;
};

// Packed: bind no references or pointers to the fields, copy them.
#pragma pack(push, 1)
struct WIN_aspec_grp : GekoppeldRecord<WIN_aspec_grp> {
    char naam[41];
    int32_t vorige;
    int32_t volgende;     // record 1: the first free record
    int32_t eersteItem;   // record 2: the first group
    int32_t laatsteItem;  // record 2: the last group

    static constexpr std::size_t kStoredSize = 57;
    static int ReservedRecs() { return 2; }
    // As a head: of the group chain (record 2) or of a group's items.
    int32_t GetEerste(int) const { return eersteItem; }
    int32_t GetLaatste(int) const { return laatsteItem; }
    void SetEerste(int, int32_t v) { eersteItem = v; }
    void SetLaatste(int, int32_t v) { laatsteItem = v; }
};

struct WIN_aspec_rgl : GekoppeldRecord<WIN_aspec_rgl> {
    int32_t groepId;
    char naam[41];
    uint8_t vlaggen;  // bit 0: the item's flag
    int32_t vorige;
    int32_t volgende;  // record 1: the first free record

    static constexpr std::size_t kStoredSize = 54;
    static int ReservedRecs() { return 1; }
};
#pragma pack(pop)
static_assert(sizeof(WIN_aspec_grp) == 57);
static_assert(offsetof(WIN_aspec_grp, vorige) == 41 && offsetof(WIN_aspec_grp, volgende) == 45);
static_assert(offsetof(WIN_aspec_grp, eersteItem) == 49 && offsetof(WIN_aspec_grp, laatsteItem) == 53);
static_assert(sizeof(WIN_aspec_rgl) == 54);
static_assert(offsetof(WIN_aspec_rgl, naam) == 4 && offsetof(WIN_aspec_rgl, vlaggen) == 45);
static_assert(offsetof(WIN_aspec_rgl, vorige) == 46 && offsetof(WIN_aspec_rgl, volgende) == 50);

// The groups in stored order. Always true.
bool ArtSpecLeesGroepen(std::vector<SpecGroep>& groepen);
// Makes the stored groups those of the list: groups whose id is stored are
// renamed in place, stored groups missing from the list are removed with
// their items, the other groups are appended in list order (their ids are
// not passed back). Always true.
bool ArtSpecSchrijfGroepen(std::vector<SpecGroep> groepen);
// Appends a new group and sets its id. Always true.
bool ArtSpecGroepToevoegen(SpecGroep& groep);
// Renames group id; its place and items stay. Always true.
bool ArtSpecGroepWijzigen(const SpecGroep& groep);
// Removes group id with its items. Always true.
bool ArtSpecGroepVerwijderen(const SpecGroep& groep);
// Stores a new order of exactly the stored groups; false, with nothing
// written, when the list holds other groups or another number of them.
bool SaveGroepen(const std::vector<SpecGroep>& groepen);
// The items of group id in stored order. Always true.
bool ArtSpecLeesItems(const SpecGroep& groep, std::vector<SpecItem>& items);
// Replaces the items of group id, reusing the freed item records. Always true.
bool ArtSpecSchrijfItems(const SpecGroep& groep, const std::vector<SpecItem>& items);

}  // namespace ztlib
