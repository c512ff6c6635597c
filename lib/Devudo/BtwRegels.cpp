#include "Devudo/BtwRegels.h"

#include "Zelto/EZelto.h"
#include "Zelto/articles/BtwGroepen.h"
#include "Zelto/text/Getallen.h"
#include "Zelto/translation/Taal.h"

namespace Devudo {

bool FindBtwPerc(const std::vector<t_BtwRegel>& regels, int16_t code, double& perc) {
    for (const auto& r : regels)
        if (r == code) {
            perc = r.BtwPerc;
            return true;
        }
    return false;
}

namespace {

double Perc(int code, TDateTime datum) {
    return ztlib::BtwGroepen::GetObjectA()->getBtwPerc(static_cast<short>(code), datum);
}

// The revenue split of a line. A line without a split (a special line
// made at the till) is all revenue group 0 without VAT, as it reads back
// from the stored lines.
std::vector<ztlib::ArtikelOmzetLijst::OmzetBedrag> Verdeel(const t_BonRegel& regel, TDateTime datum,
                                                           bool exclBtw) {
    std::vector<ztlib::ArtikelOmzetLijst::OmzetBedrag> bedragen;
    const double bedrag = exclBtw ? regel.getBedragExcl(datum) : regel.GetBedrag();
    if (regel.omzetten.GetAantalRegels() == 0)
        bedragen.emplace_back(0, rondaf(bedrag, 2), 0);
    else if (exclBtw)
        regel.omzetten.VerdeelNettoOmzet(bedrag, bedragen);
    else
        regel.omzetten.VerdeelBrutoOmzet(bedrag, bedragen, datum);
    return bedragen;
}

}  // namespace

void VerzamelBedragen(TDateTime datum, const std::vector<t_BonRegel>& regels,
                      std::map<int, t_OmzetGrp>& groepen, double& statiegeldInRegels,
                      double& statiegeldRegels, double& inkoop2deHands, double& verkoop2deHands,
                      double& inkoopWaarde2deHands, bool exclBtw, double& leengeld) {
    statiegeldInRegels = statiegeldRegels = inkoop2deHands = verkoop2deHands = inkoopWaarde2deHands = 0;
    groepen.clear();

    for (const auto& regel : regels) {
        if (regel.IsSpeciaalArtikel(saStatiegeld)) {
            statiegeldRegels = rondaf(statiegeldRegels + regel.GetBedrag(), 2);
        } else if (regel.IsSpeciaalArtikel(saInkoop2deHands)) {
            inkoop2deHands = rondaf(inkoop2deHands + regel.GetBedrag(), 2);
        } else if (regel.IsSpeciaalArtikel(saVerkoop2deHands)) {
            OrvTweedeHands::stArt art;
            if (!regel.getTweedeHands(art))
                throw ztlib::EMRuntime(_TAAL("Bonregel corrupt, 2de hands verkoop gegevens ontbreken"), "");
            inkoopWaarde2deHands = rondaf(inkoopWaarde2deHands + art.inkoopPrijs, 2);
            verkoop2deHands = rondaf(verkoop2deHands + regel.GetBedrag(), 2);
        } else if (regel.IsSpeciaalArtikel(saLeengeld)) {
            leengeld = rondaf(leengeld + regel.GetBedrag(), 2);
        } else {
            statiegeldInRegels += rondaf(regel.statiegeld * regel.aantal, 2);
            if ((regel.GetBedrag() == 0 && regel.GetMenu() == 1) || regel.aantal == 0 ||
                regel.IsSpeciaalArtikel(saAanbetaling))
                continue;
            for (const auto& deel : Verdeel(regel, datum, exclBtw)) {
                t_OmzetGrp& groep = groepen[deel.omzetgroep];
                const int code = deel.btw < 0 || deel.btw > 4 ? 0 : deel.btw;
                if (exclBtw) {
                    groep.nettoTotaal += deel.bedrag;
                    groep.netto[code] += deel.bedrag;
                } else {
                    groep.brutoTotaal += deel.bedrag;
                    groep.bruto[code] += deel.bedrag;
                }
            }
        }
    }

    if (exclBtw) {
        for (auto& [nr, groep] : groepen) groep.nettoTotaal = rondaf(groep.nettoTotaal, 2);
        return;
    }
    for (auto& [nr, groep] : groepen) {
        groep.brutoTotaal = rondaf(groep.brutoTotaal, 2);
        groep.netto[0] = groep.bruto[0];
        groep.nettoTotaal = groep.netto[0];
        for (int k = 1; k <= 4; ++k) {
            groep.netto[k] = rondaf(groep.bruto[k] * 100 / (Perc(k, datum) + 100), 2);
            groep.nettoTotaal += groep.netto[k];
        }
        groep.nettoTotaal = rondaf(groep.nettoTotaal, 2);
    }
}

int HoogBtwCode(const t_BtwRegel* btw) {
    int hoog = 2;
    double hoogPerc = 0;
    for (int k = 1; k <= 4; ++k)
        if (btw[k].BtwPerc > 0 && btw[k].BtwPerc >= hoogPerc) {
            hoog = k;
            hoogPerc = btw[k].BtwPerc;
        }
    return hoog;
}

double MargeBtw(double marge, double perc) {
    return rondaf(marge - marge * (100 / (100 + perc)), 2);
}

void MaakBtwRegels(TDateTime datum, const std::map<int, t_OmzetGrp>& groepen, double statiegeldInRegels,
                   double statiegeldRegels, double verkoop2deHands, double inkoopWaarde2deHands,
                   t_BtwRegel* btw, double& totaalBtw, double& totaalExcl) {
    totaalBtw = totaalExcl = 0;
    for (int k = 0; k <= 4; ++k) btw[k] = t_BtwRegel(static_cast<int16_t>(k), Perc(k, datum), 0, 0);
    for (const auto& [nr, groep] : groepen)
        for (int k = 0; k <= 4; ++k) btw[k].Omzet += groep.netto[k];
    for (int k = 0; k <= 4; ++k) {
        btw[k].Omzet = rondaf(btw[k].Omzet, 2);
        btw[k].BtwBedrag = rondaf(btw[k].BtwPerc * 0.01 * btw[k].Omzet, 2);
        totaalBtw += btw[k].BtwBedrag;
        totaalExcl += btw[k].Omzet;
    }

    const int hoog = HoogBtwCode(btw);
    const double marge = rondaf(verkoop2deHands - inkoopWaarde2deHands, 2);
    if (marge > 0) {
        const double margeBtw = MargeBtw(marge, btw[hoog].BtwPerc);
        const double margeNetto = rondaf(marge - margeBtw, 2);
        btw[0].Omzet = rondaf(inkoopWaarde2deHands + btw[0].Omzet, 2);
        btw[hoog].Omzet = rondaf(margeNetto + btw[hoog].Omzet, 2);
        btw[hoog].BtwBedrag = rondaf(margeBtw + btw[hoog].BtwBedrag, 2);
        totaalBtw += margeBtw;
        totaalExcl += margeNetto;
        totaalExcl += inkoopWaarde2deHands;
    } else {
        const double verkoop = inkoopWaarde2deHands + marge;
        btw[0].Omzet = rondaf(btw[0].Omzet + verkoop, 2);
        totaalExcl += verkoop;
    }

    btw[0].Omzet = rondaf(statiegeldInRegels + btw[0].Omzet, 2);
    btw[0].Omzet = rondaf(statiegeldRegels + btw[0].Omzet, 2);
    totaalExcl = rondaf(statiegeldInRegels + totaalExcl, 2);
    totaalExcl = rondaf(statiegeldRegels + totaalExcl, 2);

    totaalBtw = rondaf(totaalBtw, 2);
    totaalExcl = rondaf(totaalExcl, 2);
}

void MaakBtwRegels(TDateTime datum, const std::vector<t_BonRegel>& regels, t_BtwRegel* btw, double& totaalBtw,
                   double& totaalExcl, bool exclBtw) {
    std::map<int, t_OmzetGrp> groepen;
    double statiegeldInRegels = 0, statiegeldRegels = 0, inkoop2deHands = 0, verkoop2deHands = 0,
           inkoopWaarde2deHands = 0, leengeld = 0;
    VerzamelBedragen(datum, regels, groepen, statiegeldInRegels, statiegeldRegels, inkoop2deHands,
                     verkoop2deHands, inkoopWaarde2deHands, exclBtw, leengeld);
    MaakBtwRegels(datum, groepen, statiegeldInRegels, statiegeldRegels, verkoop2deHands, inkoopWaarde2deHands,
                  btw, totaalBtw, totaalExcl);
}

}  // namespace Devudo
