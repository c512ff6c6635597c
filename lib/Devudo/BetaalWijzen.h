#pragma once
// The till's 21 payment methods, numbered 0 to 20: 0 to 12 with a built-in
// meaning, 13 to 20 free slots that an administration names and switches on
// in "OrvBetaalwijzen.ini". Read once per process; never written.
#include <cstdint>
#include <vector>

#include "rtl/AnsiString.h"

namespace Devudo {

// The payment-method number, also its index in the list.
enum t_TvBetaalWijze : int16_t {
    bwContant = 0,
    bwPin = 1,
    bwChipknip = 2,
    bwCreditcard = 3,
    bwWaardebon = 4,
    bwOprekening = 5,
    bwKortingBedrag = 6,
    bwPunten = 7,
    bwValuta = 8,
    bwKamerGroep = 9,
    bwRepresentatie = 10,
    bwUitgesteld = 11,
    bwFooi = 12,
};

// Which device or service settles a payment method.
enum class t_BetaalWijzeSoort : int8_t {
    Normaal = 0,
    EFT = 1,
    Cadeaukaart = 2,
    PvWallet = 3,
    EasyBadge = 4,
    FashionCheque = 5,
    Cashless = 6,
    MagnaCarta = 7,
};

struct t_BetaalWijze {
    AnsiString Omschrijving;
    AnsiString KnopOmschrijving;
    int Rek = 0;
    bool Enabled = false;
    bool NegatiefToegestaan = false;
    t_BetaalWijzeSoort Soort = t_BetaalWijzeSoort::Normaal;

    t_BetaalWijzeSoort GetSoort() const { return Soort; }
    // Only plain, terminal and Magna Carta methods can take a negative amount.
    bool IsNegatiefToegestaan() const;
};

class BetaalWijzen : public std::vector<t_BetaalWijze> {
public:
    static BetaalWijzen* GetObjectA();
    static void DestroyObject();

    BetaalWijzen();
    void Inlezen();
    void Opslaan() {}

    // Raises Exception "Onbekende betalingswijze" outside the list.
    t_BetaalWijze& GetBetWijze(t_TvBetaalWijze nummer);
    // The lowest number booked on that account, -1 when none.
    int FindRek(int rek) const;
    int GetAantal() const { return static_cast<int>(size()); }
    const t_BetaalWijze& GetBetWijzeIdx(int index) const { return (*this)[static_cast<size_t>(index)]; }
    // The lowest-numbered method of that kind, null when none.
    const t_BetaalWijze* GetBetWijzeSoort(t_BetaalWijzeSoort soort) const;

    static constexpr int kAantal = 21;
};

// number + 19, without the list (cash itself is booked on account 1).
int GetBetaalRek(t_TvBetaalWijze nummer);

}  // namespace Devudo
