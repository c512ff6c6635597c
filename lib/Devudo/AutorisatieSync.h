#pragma once
// Brings the till's rights files in line with the rights kept per employee
// group and per employee and branch in the branch database, and marks in the
// employee card file which employees are registered at this branch.
#include <functional>

#include "Zelto/branchdb/DombrinConnectie.h"
#include "rtl/AnsiString.h"

namespace Devudo {

// Title, detail and percentage (0 to 100).
using AutorisatieVoortgang = std::function<void(const AnsiString&, const AnsiString&, int)>;

// Rewrites the rights files of every employee of this branch whose own row or
// whose group changed after `moment` (a timestamp text; empty: all), then sets
// the "actief" group flag of the employee cards. Database errors raise; what
// was written before stays.
void UpdateAutorisatie(const PgConnShrdPtr& conn, const AnsiString& moment,
                       const AutorisatieVoortgang& voortgang);
// Rewrites the rights file of one employee; left as it was when the employee
// is not registered at this branch.
void UpdateAutorisatieEnkele(const PgConnShrdPtr& conn, long medewNr);

}  // namespace Devudo
