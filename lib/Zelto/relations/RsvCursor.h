#pragma once
// Reads one complete reservation at a time: the header, its four text lists
// and every line with its check-in and the check-in's guests. The eight
// files a reservation touches stay open for the cursor's life, so stepping
// through many reservations reopens nothing. A cursor takes no lock and
// belongs to one thread; a reservation being stored elsewhere may be read
// half-written, so users reload when the change counter (Rsv.h) moves.
#include <cstdint>

#include "Zelto/relations/RsvRecords.h"
#include "Zelto/relations/RsvReservering.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/storage/TekstLijst.h"
#include "rtl/Set.h"

namespace ztlib {

// What a move reads; every move reads everything, whatever the set holds.
enum e_resReadOptions : uint8_t { resLeesAlles = 0 };
using t_resReadOptions = System::Set<e_resReadOptions, 0, 0>;

class RsvReserveringCursor {
public:
    RsvReserveringCursor();
    virtual ~RsvReserveringCursor();
    RsvReserveringCursor(const RsvReserveringCursor&) = delete;
    RsvReserveringCursor& operator=(const RsvReserveringCursor&) = delete;

    virtual bool Next() = 0;
    virtual bool Prev() = 0;

    // The current reservation; empty before the first successful move.
    RsvReservering& operator*() { return m_Res; }
    RsvReservering* operator->() { return &m_Res; }

    // Fills the current reservation from the current year and number; true.
    // Its lines come by room number (equal rooms keep their chain order).
    bool VulGeg();

protected:
    RsvReservering m_Res;
    int32_t m_Jaar = 0;
    int32_t m_Nr = 0;
    WIN_rsv_res_hfd m_Kop;
    t_resReadOptions m_Opties;
    RecordCache<WIN_rsv_res_hfd> m_Koppen;
    RecordCache<WIN_rsv_res_rgl> m_Regels;
    t_TekstCache m_ResGeg;
    t_TekstCache m_ResExt;
    RecordCache<WIN_rsv_incheck> m_InChecks;
    RecordCache<WIN_rsv_persoon> m_Personen;
    t_TekstCache m_PersoonTeksten;
    t_TekstCache m_ResRel;
};

// Positions on a reservation by year and number only.
class RsvReserveringCursorRandom : public RsvReserveringCursor {
public:
    RsvReserveringCursorRandom() = default;

    // False, changing nothing, when nr lies outside 1 to the year's number of
    // reservations; otherwise reads that reservation and returns true.
    bool At(int jaar, long nr, t_resReadOptions opties);
    bool Next() override { return false; }
    bool Prev() override { return false; }
};

}  // namespace ztlib
