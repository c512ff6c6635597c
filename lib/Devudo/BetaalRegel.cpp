#include "Devudo/BetaalRegel.h"

#include "Zelto/text/Getallen.h"

namespace Devudo {

AnsiString t_BetaalRegel::toString() const {
    return "t_BetaalRegel[BetWijze:" + BetaalWijzen::GetObjectA()->GetBetWijze(BetWijze).Omschrijving +
           ", Bedrag:" + ztlib::BedragToStr(Bedrag) + "]";
}

}  // namespace Devudo
