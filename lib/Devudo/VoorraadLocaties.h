#pragma once
// Stock locations of a branch: location n (1..9) exists when the article
// card layout has a field "vrd.locatie n", which holds the article's stock
// there. A till may book its stock changes on one of them (machine setting
// "VoorraadLocatieNr" of section "Admin").
#include <cstdint>
#include <vector>

#include "rtl/AnsiString.h"

namespace ztlib {
class TBestSource;
}

namespace Devudo {

struct stVrdLoc {
    int32_t nr = 0;
    AnsiString naam;      // "Locatie n"
    AnsiString veldnaam;  // "vrd.locatie n"
    int32_t veldnr = 0;
    double voorraad = 0;
};

// The locations of the article card layout in ascending number; true when
// there is one.
bool VrdLoc_GetLocaties(std::vector<stVrdLoc>& locaties);
// Every location's stock from the current card of kaart.
void VrdLoc_GetVoorraad(ztlib::TBestSource& kaart, std::vector<stVrdLoc>& locaties);
// The field of this till's location, 0 when it has none.
int VrdLoc_GetVeldNr();

}  // namespace Devudo
