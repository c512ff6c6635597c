#pragma once
// One payment line of a booked transaction: a payment method and the amount
// paid with it.
#include "Devudo/BetaalWijzen.h"
#include "rtl/AnsiString.h"

namespace Devudo {

struct t_BetaalRegel {
    t_TvBetaalWijze BetWijze = bwContant;
    double Bedrag = 0;

    t_BetaalRegel() = default;
    t_BetaalRegel(t_TvBetaalWijze betWijze, double bedrag) : BetWijze(betWijze), Bedrag(bedrag) {}
    // "t_BetaalRegel[BetWijze:<method name>, Bedrag:<amount>]".
    AnsiString toString() const;
};

}  // namespace Devudo
