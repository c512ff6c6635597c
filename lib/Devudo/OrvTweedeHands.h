#pragma once
// Second-hand goods: articles the till buys from customers and sells again,
// one per record of the administration's file "pmj1xdup.hfd". stArt is one
// such article in memory, the form in which it travels to the screens, the
// receipt lines and the print source.
#include <cstdint>
#include <vector>

#include "Zelto/storage/JaarNr.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

namespace Devudo {

class OrvTweedeHands {
public:
    struct stArt {
        uint32_t nummer = 0;  // record number; 0 before the first store
        uint8_t verkocht = 0;
        AnsiString omschrijving;
        // The purchase value of the article: the margin scheme of the VAT
        // lines taxes the sale price above it.
        double inkoopPrijs = 0;
        double verkoopPrijs = 0;     // gross
        TDateTime inkoopDatum = 0;   // 0 when none
        TDateTime verkoopDatum = 0;  // 0 when none
        int32_t inkoopZadir = 0;
        int32_t verkoopZadir = 0;
        ztlib::JaarNr inkoopBon;
        ztlib::JaarNr verkoopBon;
        int32_t tekstRec = 0;
        std::vector<AnsiString> tekst;  // filled only when asked for
        int32_t wijzigTeller = 0;
    };
};

}  // namespace Devudo
