#pragma once
// Guests, check-ins, pre-registrations and the relation label of a
// reservation as the till and the reservation package read them, and the
// store of a check-out.
//
// A guest's field values get their meaning from a list of field names (the
// relation label of the reservation, or RsvGetDefaultBestVelden); with an
// empty name list fixed positions apply: 0 surname, 1 first name, 2 address,
// 3 postcode, 4 city, 8 birth date.
#include <vector>

#include "Zelto/relations/RsvModel.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/storage/TekstLijst.h"
#include "rtl/DateTime.h"

namespace ztlib {

// Reads the guest chain from eerste on into lijst (emptied first), with the
// caches of "rsv_persoon.dat" and "rsv_persoon.tkt" the caller has open.
void IncheckLeesPersonen(RecordCache<WIN_rsv_persoon>& personen, t_TekstCache& teksten, long eerste,
                         std::vector<stPersoon>& lijst);

// Stores the check-out state of the check-in: the flag, and the moment when
// checked out (a zero moment otherwise); the object then carries the moment
// as stored (to the second). False, with nothing written, when the check-in
// has no key or its record does not exist. Takes no lock and leaves the
// change counter: the caller does both.
bool IncheckOpslaanUitCheck(stInCheck& inCheck, bool uitgecheckt, TDateTime moment);

// The pre-registrations of the reservation in chain order; true when there
// is one.
bool RsvGetVoorRegistratie(const JaarNr& resNr, std::vector<stVoorReg>& lijst);
// The same for every element, into its own list; true.
bool RsvGetVoorRegistratie(std::vector<stExtraRes>& lijst);

// The names of the fields 1 to 41 of the relation card file ("best") that
// have a length, then "Bijzonderheden I" and "Bijzonderheden II".
void RsvGetDefaultBestVelden(std::vector<AnsiString>& namen);

// The relation-label lines of the reservation; true when there are any. The
// key (0, 0) reads nothing.
bool RsvGetRelatieLabelLijst(const JaarNr& resNr, std::vector<AnsiString>& lijst);

}  // namespace ztlib
