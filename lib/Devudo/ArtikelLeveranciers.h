#pragma once
// The suppliers of an article as the till sees them, and the till's order
// proposal.
#include <vector>

#include "Zelto/articles/LeveranciersPerArt.h"

namespace Devudo {

// The suppliers of one article in the order they were read, with the
// position (from 1) of the preferred one; 0 when none is named.
class ArtikelLeveranciersLijst {
public:
    ArtikelLeveranciersLijst() = default;
    ArtikelLeveranciersLijst(int voorkeur, const ztlib::lstMultiInkPrijsLev& lijst)
        : voorkeur(voorkeur), lstMultiInkPrijsLev(lijst) {}

    int GetAantal() const { return static_cast<int>(lstMultiInkPrijsLev.size()); }
    // Entry i, from 0; the caller keeps i below GetAantal().
    ztlib::MultiInkPrijsLev GetLev(int i) const { return lstMultiInkPrijsLev.at(static_cast<size_t>(i)); }
    bool BevatLev(long levNr) const;
    // The preferred entry; when the list names none (or one it does not
    // hold), the supplier of key "RelNr" of section "VoorkeursLeverancier" of
    // the administration's till ini, else the first. False for an empty list.
    bool GetVoorkeurLev(ztlib::MultiInkPrijsLev& lev) const;

    int voorkeur = 0;
    ztlib::lstMultiInkPrijsLev lstMultiInkPrijsLev;
};

// One proposed order line.
struct stOrvBestelVs {
    long artNr = 0;  // card number
    long recNr = 0;  // record of the card in the article file
    double aantal = 0.0;
};

// Per article (no service, in the group "actief" when the file has one, of
// supplier levNr when above 0, of revenue group omzetGroep unless -1) whose
// stock for ordering lies below its minimum (minimum above 0 and not above
// the maximum): the quantity up to the maximum, rounded to 2 decimals and up
// to whole order units. Sorted by article number; true when not empty.
bool GetBestelVoorstel(std::vector<stOrvBestelVs>& voorstel, long levNr, int omzetGroep);

}  // namespace Devudo
