// Stock and price fields of article cards, found by their labels.
#include <algorithm>

#include "Zelto/cards/BestSource.h"
#include "Zelto/settings/GlobalSettings.h"
#include "Zelto/text/Getallen.h"

namespace ztlib {

namespace {

// The number in a slot; a missing slot counts 0.
double Getal(const TBestSource& bron, int veldnr) {
    return veldnr > 0 ? StrToDbl(bron.GetFieldDOS(veldnr)) : 0.0;
}

}  // namespace

double TBestSource::GetVrijeVoorraad() const {
    if (IsDienstArtikel()) return 0.0;
    const int vrij = VeldZoekU("vrij", "voor");
    if (vrij > 0) return Getal(*this, vrij);
    return Getal(*this, GetFieldNr(veldVoorraad)) - Getal(*this, VeldZoek("in prod", zmBevat)) -
           Getal(*this, VeldZoek("in order", zmGelijk));
}

double TBestSource::BepaalVvpInkoopPrijs() const {
    const int vast = VeldZoek("vaste ver.pr", zmBegintMet);
    return Getal(*this, vast > 0 ? vast : GetFieldNr(veldInkoopprijs));
}

int TBestSource::GetVeldNrGemiddeldeInkoopPrijs() {
    return VeldZoek("gem.ink.prijs", zmGelijk);
}

void TBestSource::SetFieldGIP(double prijs, double aantal, bool inVoorraad) {
    const int gip = GetVeldNrGemiddeldeInkoopPrijs();
    if (gip <= 0 || !GlobalSettings("InkoopAlgemeen").ReadBool("GIPBijwerken", true)) return;
    const double oud = Getal(*this, gip);
    double voorraad = Getal(*this, GetVoorraadRegelNr());
    if (inVoorraad) voorraad = rondaf(voorraad - aantal, 3);
    voorraad = std::max(voorraad, 0.0);
    const double q = std::max(aantal, 0.0);
    const double totaal = rondaf(voorraad + q, 3);
    if (totaal > 0) SetFieldDbl(gip, rondaf((voorraad * oud + prijs * q) / totaal, 3), true, 2);
}

void TBestSource::SetFieldInkoopPrijs(double prijs, double aantal, bool inVoorraad) {
    SetFieldGIP(prijs, aantal, inVoorraad);
    const int nr = GetFieldNr(veldInkoopprijs);
    if (nr > 0) SetFieldDbl(nr, prijs, true, 2);
}

bool TBestSource::IsStuksVoorraad() {
    const int nr = VeldZoek("stuksvoorraad", zmGelijk);
    return nr > 0 && GetFieldDOS(nr).Trim().LowerCase() == "j";
}

}  // namespace ztlib
