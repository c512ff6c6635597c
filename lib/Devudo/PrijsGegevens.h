#pragma once
// The price agreements of one booking day, loaded once and applied to
// receipt lines: a line goes back to the article's own price and then gets
// an agreed price or discount for the customer. One object per process,
// used from the window thread.
#include <memory>
#include <vector>

#include "Devudo/BonRegel.h"
#include "Zuvodividu/PrijsAfspraak.h"
#include "rtl/DateTime.h"

namespace Devudo {

class RelatieSource;

using t_AktiePrijsRegels = finan::t_AktiePrijsRegels;

class PrijsGegevens {
public:
    // The process-wide object with the agreements of dag loaded.
    static PrijsGegevens* GetObjectA(TDateTime dag, bool herladen);

    // Loads the agreements of dag unless that day is loaded already (or
    // herladen asks for it). The day counts as loaded only after a whole load.
    void InitDag(TDateTime dag, bool herladen);

    // Opens the relation card file for the customer at relatieRecord (0 or
    // less: none) and prices the line.
    bool BepaalPrijs(t_BonRegel& regel, long relatieRecord);
    // False for a line that may not be priced (its no-discount flag);
    // otherwise true, whether or not anything changed.
    bool BepaalPrijs(t_BonRegel& regel, long relatieRecord, const RelatieSource* relaties);

    TDateTime GetDag() const { return dag; }

private:
    PrijsGegevens() = default;

    TDateTime dag = 0;
    finan::PrijsAfspraak afspraak;
    t_AktiePrijsRegels aktieRegels;
};

}  // namespace Devudo
