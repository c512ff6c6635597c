#pragma once
// Document folders of relations (cards of card file "best"): creating a
// relation's folder with its configured sub-folders, finding a folder by a
// simple pattern, and recording which folder belongs to a relation.
//
// Settings: "\DirAlgemeen.ini" in the administration folder, section
// "Algemeen": "PadMetRelNr" (the proposed name starts with the card number
// and "_", default on), "aantal" and "dir_1".."dir_<aantal>" (the
// sub-folders of every new folder). The folder of relation record r is the
// one line of the text list that record r of "rel_dir.pnt" points to, in
// text-list file "rel_dir".
#include <cstdint>

#include "rtl/AnsiString.h"

namespace ztlib {

#pragma pack(push, 1)
struct WIN_rel_dir_pnt_strukt {
    int32_t TekstNr;  // first record of the text list in "rel_dir", 0: none
};
#pragma pack(pop)
static_assert(sizeof(WIN_rel_dir_pnt_strukt) == 4);

// Asks the user for the name of a new folder under basis (proposed from the
// relation's name), creates it with its sub-folders and returns its name;
// empty when the user cancelled or the folder could not be created (which
// is reported).
AnsiString MakeDirectory(const AnsiString& basis, long recNr);
// The first sub-folder of basis whose name matches patroon: exact (case
// ignored), or with a leading "*" ending with it, a trailing "*" beginning
// with it, both containing it. patroon loses its asterisks. Empty: none.
AnsiString ZoekDirectory(const AnsiString& basis, AnsiString& patroon);
// Records map as the relation's folder under the lock "docbeh"; false when
// the lock was not obtained.
bool OpslaanRelDir(const AnsiString& map, long recNr);

}  // namespace ztlib
