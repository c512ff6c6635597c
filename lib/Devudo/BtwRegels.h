#pragma once
// A receipt's lines as revenue per revenue group and VAT code, and as the
// five VAT lines of a transaction. Deposits, second-hand goods and loan
// money are set apart: deposits carry no VAT, a second-hand sale is taxed
// on its margin only (margin scheme), second-hand purchases and loan money
// are no revenue.
#include <map>
#include <vector>

#include "Devudo/BonRegel.h"
#include "Devudo/BtwRegel.h"
#include "rtl/DateTime.h"

namespace Devudo {

// The amounts of one revenue group; index k is VAT code k.
struct t_OmzetGrp {
    double brutoTotaal = 0;  // including VAT
    double nettoTotaal = 0;  // excluding VAT
    double bruto[5] = {};
    double netto[5] = {};
};

// Collects the lines' amounts into `groepen` (emptied first) and the five
// amounts before the flag (set to 0 first). Loan money is added to what
// the caller passes in `leengeld`. A second-hand sale line without its
// second-hand data raises EMRuntime; what was collected before stays.
void VerzamelBedragen(TDateTime datum, const std::vector<t_BonRegel>& regels,
                      std::map<int, t_OmzetGrp>& groepen, double& statiegeldInRegels,
                      double& statiegeldRegels, double& inkoop2deHands, double& verkoop2deHands,
                      double& inkoopWaarde2deHands, bool exclBtw, double& leengeld);

// The five VAT lines (btw[k] for code k) from collected amounts. The margin
// of second-hand sales is taxed at the percentage of the high VAT code on
// the date: the code with the highest percentage (the last of equals).
void MaakBtwRegels(TDateTime datum, const std::map<int, t_OmzetGrp>& groepen, double statiegeldInRegels,
                   double statiegeldRegels, double verkoop2deHands, double inkoopWaarde2deHands,
                   t_BtwRegel* btw, double& totaalBtw, double& totaalExcl);

// The code that taxes second-hand margins: the highest percentage of the
// five lines, the last code of equals; code 2 when none has a percentage.
int HoogBtwCode(const t_BtwRegel* btw);
// The VAT inside a margin taxed at perc, rounded to cents.
double MargeBtw(double marge, double perc);

// Both steps on the lines.
void MaakBtwRegels(TDateTime datum, const std::vector<t_BonRegel>& regels, t_BtwRegel* btw, double& totaalBtw,
                   double& totaalExcl, bool exclBtw);

}  // namespace Devudo
