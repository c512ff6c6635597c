#pragma once
// Reads a text list (a chain of 89-byte records) as HTML lines: the inline
// attribute codes become span elements.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Zelto/files/Bestanden.h"
#include "Zelto/storage/RecordCache.h"

#pragma pack(push, 1)
struct DOS_tkst_dsk_strukt {
    char tekst[80];
    int32_t lijst;    // list number, in every record of a chain
    uint8_t volgnr;   // place in the chain, 1..255
    int32_t volgend;  // next record of the chain; 0 ends it
};
#pragma pack(pop)
static_assert(sizeof(DOS_tkst_dsk_strukt) == 89);
static_assert(offsetof(DOS_tkst_dsk_strukt, lijst) == 80);
static_assert(offsetof(DOS_tkst_dsk_strukt, volgnr) == 84);
static_assert(offsetof(DOS_tkst_dsk_strukt, volgend) == 85);

using t_TekstFile = ztlib::RecordCache<DOS_tkst_dsk_strukt>;

// Appends the lines of the chain starting at `eerste` to `regels`. Returns the
// chain's list number, or 0 when its records disagree or nothing was read.
int32_t LeesTekstLijstHtml(const std::string& fileName, int32_t eerste, ztlib::StringList& regels);
