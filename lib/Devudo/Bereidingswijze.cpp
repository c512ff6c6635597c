#include "Devudo/Bereidingswijze.h"

#include "Zelto/text/Getallen.h"

namespace Devudo {

double GetTotaleBereidingsToeslag(const std::vector<Bereidingswijze>& bereidingswijzen) {
    double totaal = 0;
    for (const auto& bw : bereidingswijzen) totaal = rondaf(bw.GetToeslag() + totaal, 2);
    return totaal;
}

}  // namespace Devudo
