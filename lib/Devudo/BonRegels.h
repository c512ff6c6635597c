#pragma once
// Work on a whole receipt (a vector of lines): whether a new line merges
// into an existing one and merging two receipts, the receipt total with and
// without discounts, discount and surcharge totals, loan money, and manual
// prices and discounts.
#include <vector>

#include "Devudo/BonRegel.h"
#include "rtl/DateTime.h"

namespace Devudo {

bool BonRegelArtNrNE(const t_BonRegel& a, const t_BonRegel& b);
// Whether `nieuw` may be merged into `bestaand`.
bool KanVerdichtenInvoer(const t_BonRegel& bestaand, const t_BonRegel& nieuw);
// Adds the source lines to the target, merged into equal lines where they
// may be; a merged line whose quantity comes to 0 leaves the target.
void MergeBonRegels(std::vector<t_BonRegel>& doel, const std::vector<t_BonRegel>& bron);

// With the till set to prices excluding VAT, the VAT lines' turnover plus
// VAT; otherwise line amounts plus deposits.
double BerekenBonTotaal(const std::vector<t_BonRegel>& regels, TDateTime datum);
double BerekenBonTotaalZKT(const std::vector<t_BonRegel>& regels);
double BerekenKortingTotaal(const std::vector<t_BonRegel>& regels);
double BerekenKortingOver(const std::vector<t_BonRegel>& regels);
// Positive.
double BerekenToeslagTotaal(const std::vector<t_BonRegel>& regels);
double BerekenToeslagOver(const std::vector<t_BonRegel>& regels);
double BerekenLeengeld(const std::vector<t_BonRegel>& regels);

// Loan-money lines are left out of both.
bool HandmatigeKortingenOfPrijzenAanwezig(const std::vector<t_BonRegel>& regels);
void ResetHandmatigeKortingenOfPrijzen(std::vector<t_BonRegel>& regels);
void SetBonKorting(std::vector<t_BonRegel>& regels, double perc, t_KortingsType type);

}  // namespace Devudo
