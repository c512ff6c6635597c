#pragma once
// A hotel reservation: one header record in the year's "rsv_reshfd.dat" and
// one line per booked room and stay in the year's "rsv_resrgl.dat". The lines
// of a reservation form a chain from its header (WIN_rsv_res_rgl::knRes);
// every line also hangs under the day of its arrival in the year's day index
// "rsv_dagrgl.pnt" (knDag), so that an availability check reads only the
// lines that arrive near a date. Stays are at most 49 days long, so every
// line that overlaps a day hangs under a day at most 49 days before it.
//
// RsvReservering is the reservation in memory as the reservation cursor
// (RsvCursor.h) fills it; it holds no file.
#include <array>
#include <cstdint>
#include <vector>

#include "Zelto/relations/RsvModel.h"
#include "Zelto/storage/JaarNr.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

namespace ztlib {

// The number of reservations of the year: header records 1 to this count.
int GetReserveringCount(int jaar);

class RsvReservering {
public:
    RsvReservering();

    JaarNr resnr;
    AnsiString boeknr;  // the key with widths 2 and 5: "26.00012"
    uint8_t status;     // e_ResStatus
    TDateTime regdatum;
    TDateTime begindatum;
    TDateTime einddatum;
    int32_t aankomstdagnr;
    int32_t aantalkamers;
    double totbedrag;
    uint8_t restype;  // 0 "Reservering", 1 "Optie", 2 "Blokkade"
    uint8_t nationaliteit;
    uint8_t zakpriv;
    int32_t wijzignr;  // change stamp of the header as read
    std::vector<AnsiString> resgeg;
    std::vector<AnsiString> extra;
    int32_t relnr;
    int32_t relpnt;
    std::array<uint8_t, 10> extras;  // breakfast, lunch, dinner, seven more
    std::vector<stRes> regels;
    int32_t prodeerste;
    int32_t prodlaatste;
    uint8_t metprod;
    int32_t groepnr;
    std::vector<AnsiString> rellabel;
    std::vector<AnsiString> relgeg;

    // Empties the key, the relation, the product chain, the flags, the texts
    // and the lines; the other members stay until the next read overwrites them.
    void ClearAll();
    // True when no line is checked in.
    bool IsVolledigOpenstaand() const;
    // The products registration of the first line whose check-in has one in
    // use; (0, 0) when none.
    JaarNr GetProductenRegNr() const;
    // That line's check-in, guests included; false, leaving inCheck, when none.
    bool GetIncheckProdReg(stInCheck& inCheck) const;
    // Gives each line the room type of its room in kamers; a line whose room
    // is not there keeps its type.
    void VulKamerTypes(const std::vector<stKamer>& kamers);
    // True when a room was moved part way through the stay.
    bool KamersGesplitst() const;
    // The moving day (end of the first moved part), or 0.
    TDateTime GetBeginDatumGesplitst() const;
    // Empties meldingen and adds "Kamer 12 is al gereserveerd van 03-03-2026
    // tot 10-03-2026." for each line of another reservation in a room of this
    // one that overlaps the stay up to the new end date (one per own line of
    // that room); true when there is none. Reads the day index from 49 days
    // before the begin (the moving day after a room move) to 49 days after
    // the new end, across New Year.
    bool CheckNieuweEindDatum(TDateTime nieuweEindDatum, std::vector<AnsiString>& meldingen) const;
};

}  // namespace ztlib
