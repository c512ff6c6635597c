#include "Devudo/VoorraadLocaties.h"

#include "Zelto/cards/BestSource.h"
#include "Zelto/settings/MachineSettings.h"
#include "Zelto/text/Getallen.h"
#include "rtl/SysUtils.h"

namespace Devudo {

bool VrdLoc_GetLocaties(std::vector<stVrdLoc>& locaties) {
    locaties.clear();
    ztlib::TBestSource kaart("voor");
    for (int i = 1; i <= 9; ++i) {
        stVrdLoc loc;
        loc.veldnaam = "vrd.locatie " + IntToStr(i);
        loc.veldnr = kaart.VeldZoek(loc.veldnaam, ztlib::TBestSource::zmGelijk);
        if (loc.veldnr <= 0) continue;
        loc.nr = i;
        loc.naam = "Locatie " + IntToStr(i);
        locaties.push_back(loc);
    }
    return !locaties.empty();
}

void VrdLoc_GetVoorraad(ztlib::TBestSource& kaart, std::vector<stVrdLoc>& locaties) {
    for (stVrdLoc& loc : locaties)
        loc.voorraad = ztlib::StrToDbl(kaart.GetField(loc.veldnaam, ztlib::TBestSource::zmGelijk));
}

int VrdLoc_GetVeldNr() {
    const int nr = ztlib::MachineSettings("Admin").ReadInteger("VoorraadLocatieNr", 0);
    std::vector<stVrdLoc> locaties;
    if (nr <= 0 || !VrdLoc_GetLocaties(locaties)) return 0;
    for (const stVrdLoc& loc : locaties)
        if (loc.nr == nr) return loc.veldnr;
    return 0;
}

}  // namespace Devudo
