#pragma once
// The hotel's master data as the reservation package and the rate
// calculation read it: rate kinds, room types and rooms (each a single file
// whose record 1 heads the free list), the rate periods and room rates of a
// year, the rate matrix (one row per rate kind, one column per period) and
// the rule that prices one reservation line.
//
// The readers open their files read-only, read every record in use and close
// them again; a missing file reads as empty. The first rate kind in record
// order is the standard one: extra nights are priced with it.
#include <vector>

#include "Zelto/relations/RsvModel.h"

namespace ztlib {

// Every rate kind in record order; true.
bool InlezenTariefSoorten(std::vector<stTariefSoort>& soorten);
// Every room type, by code without regard to case (equal codes keep their
// record order); true when there is one.
bool InlezenKamerTypes(std::vector<stKamerType>& types);
// Every room with a copy of its room type, by room number (equal numbers keep
// their record order); true when there is one.
bool InlezenKamers(std::vector<stKamer>& kamers);

// The periods of the year by begin; each ends the day before the next one
// begins, the last on 31 December. True when there is one.
bool InlezenPeriodes(int jaar, std::vector<stPeriode>& periodes);
// The stored rates of the room type for the year, in chain order; true.
bool InlezenKamerTypeTarieven(int jaar, stKamerType& kamerType);
// One row per rate kind with every period of the year and rates of 0.0;
// false, with an empty matrix, when the year has no period.
bool MaakTariefMatrix(int jaar, std::vector<stMatrix>& matrix);
// Puts each stored rate into the row of its rate kind and the column of its
// period; a rate without either is passed over.
void VulTariefMatrix(std::vector<stMatrix>& matrix, const std::vector<stTarief>& tarieven);
// The cells that are not 0.0 (nor not a number) as rates to store, row by
// row, period by period.
void MaakTariefLijst(const std::vector<stMatrix>& matrix, std::vector<stTarief>& tarieven);
// Prices the line from its own matrix: the period of its arrival, then the
// rate kind of its weekdays (up to 7 nights), of its exact number of nights,
// or the longest block below it with the other nights at the standard rate,
// else the standard rate kind. A line without a period of its arrival keeps
// its price, after the error "Onverwachte fout, periode niet gevonden!".
void RsvBepaalHuidigTarief(std::vector<stRes>::iterator res);

}  // namespace ztlib
