#pragma once
// Turns the key of a check-in ("rsv_incheck.dat" of its year) into what the
// till prints and checks: the check-in with its guests, or the reservation
// line it belongs to (room, stay, price, the reservation's key) with the
// check-in filled in. The four files stay open for the object's life; it
// reads only, takes no lock and belongs to one thread.
//
// A key whose year lies outside 1980 to 2079, (0, 0) among them, raises the
// record-file engine's precondition exception. A check-in beyond the end of
// its file reads as zeros; its line number is then 0, which raises the same
// exception in LeesResOpIncheck.
#include <cstdint>

#include "Zelto/relations/RsvModel.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/storage/TekstLijst.h"

namespace ztlib {

class ReserveringAccess {
public:
    ReserveringAccess();
    ~ReserveringAccess();
    ReserveringAccess(const ReserveringAccess&) = delete;
    ReserveringAccess& operator=(const ReserveringAccess&) = delete;

    stInCheck LeesIncheck(const JaarNr& inCheck, bool metPersonen);
    // The line with the check-in (and its guests when asked); its room type
    // and rate results are left to the caller.
    stRes LeesResOpIncheck(const JaarNr& inCheck, bool metPersonen);

    // The line record of that year and number in memory.
    static stRes VulStRes(int jaar, long regelNr, const WIN_rsv_res_rgl& regel);
    // The check-in record under that key, without guests.
    static stInCheck VulStIncheck(const JaarNr& inCheck, const WIN_rsv_incheck& rcd);

private:
    RecordCache<WIN_rsv_res_rgl> m_Regels;
    RecordCache<WIN_rsv_incheck> m_InChecks;
    RecordCache<WIN_rsv_persoon> m_Personen;
    t_TekstCache m_PersoonTeksten;
};

}  // namespace ztlib
