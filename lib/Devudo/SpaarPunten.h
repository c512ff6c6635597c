#pragma once
// Loyalty points: the settings of the administration ("klantenkaart.ini",
// section "Klant", shared by its tills; the last store wins) and the
// calculator that turns receipt lines into points and amounts. Points are
// earned on revenue (one per Puntwaarde spent in groups switched on for it,
// computed in whole cents) and per piece (by the article's first revenue
// group, plus the card's own points). Used on the window thread.
#include <vector>

#include "Devudo/BetaalRegel.h"
#include "Devudo/BonRegel.h"

namespace Devudo {

struct stGroepPunten {
    bool OpOmzet = true;    // the group's revenue earns points
    int PuntenPerStuk = 0;  // points per piece of an article of the group
};

class SpaarPunten {
public:
    // Made and read on the first call.
    static SpaarPunten* Object();
    // The next Object() makes and reads a new one.
    static void DestroyObject();

    SpaarPunten() = default;

    // From "klantenkaart.ini", or from the machine till ini while that file
    // does not exist (UitZadirIni).
    void Inlezen();
    // Always to "klantenkaart.ini"; settings that came from the machine till
    // ini are removed from it then, so they move once.
    void Opslaan();

    static bool RegelGeeftPunten(const t_BonRegel& regel);
    double BepaalBedragImpl(const std::vector<t_BonRegel>& regels, bool betaalbaar) const;
    double BepaalSpaarBedrag(const std::vector<t_BonRegel>& regels) const {
        return BepaalBedragImpl(regels, false);
    }
    double BepaalBetaalbaarBedrag(const std::vector<t_BonRegel>& regels) const {
        return BepaalBedragImpl(regels, true);
    }
    // Whole cents divided by whole cents, truncated toward zero; 0 while a
    // point is worth less than half a cent.
    int BepaalPuntenOpOmzet(const std::vector<t_BonRegel>& regels) const;
    int BepaalPuntenOpAantal(const std::vector<t_BonRegel>& regels) const;
    int BepaalPunten(const std::vector<t_BonRegel>& regels) const {
        return BepaalPuntenOpOmzet(regels) + BepaalPuntenOpAantal(regels);
    }
    // Raises for a group outside 0..99.
    int GetPuntenOpAantal(int omzetgroep) const;
    // Raises EMLOutOfRange for a payment method without a flag.
    bool GetPuntenToegestaan(const std::vector<t_BetaalRegel>& betalingen, bool metPunten,
                             bool metKortingBedrag) const;
    bool KanSparen() const;

    double Puntwaarde = 0;
    double Betaalwaarde = 0;
    bool GeenPuntenBijKorting = false;
    int BarcMaxDigits = 0;
    int BarcIndex = 42;
    bool AanmeldenUitgesteld = false;
    std::vector<stGroepPunten> Groepen;
    std::vector<bool> BetaalToegestaan;
    bool UitZadirIni = false;

private:
    bool Toegestaan(int betWijze) const;
    static SpaarPunten* s_Object;
};

}  // namespace Devudo
