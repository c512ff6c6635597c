#include "Devudo/BonRegels.h"

#include "Devudo/BtwRegels.h"
#include "Devudo/OrvSettings.h"
#include "Zelto/text/Getallen.h"

namespace Devudo {

bool BonRegelArtNrNE(const t_BonRegel& a, const t_BonRegel& b) {
    return a.artNr != b.artNr;
}

namespace {

bool KortingOk(t_KortingsType t) {
    return t == kstNormaal || t == kstAutomatisch;
}

bool PrijsOk(t_PrijsType t) {
    return t == ptNormaal || t == ptKortingsGroep || t == ptSalesPrijs || t == 11;
}

}  // namespace

bool KanVerdichtenInvoer(const t_BonRegel& bestaand, const t_BonRegel& nieuw) {
    const t_BonRegel& a = bestaand;
    const t_BonRegel& b = nieuw;
    if (!a.MagVerdichten() || !b.MagVerdichten()) return false;
    if (a.medewerker != b.medewerker) return false;
    if (!a.kaarten.empty() || !b.kaarten.empty()) return false;
    if (a.artNrPnt == 0 || b.artNrPnt == 0) return a.artNr == saStatiegeld && b.artNr == saStatiegeld;
    if (a.artNrPnt != b.artNrPnt || a.gang != b.gang || a.kenmerk1 != b.kenmerk1 ||
        a.kenmerk2 != b.kenmerk2 || a.betMetPunten != b.betMetPunten)
        return false;
    if (a.bereidingswijzen != b.bereidingswijzen || a.statiegeld != b.statiegeld) return false;
    if (!KortingOk(a.kortingsType) || !KortingOk(b.kortingsType)) return false;
    if (!PrijsOk(a.prijsType) || !PrijsOk(b.prijsType)) return false;
    const double k1 = rondaf(a.korting, 2);
    const double k2 = rondaf(b.korting, 2);
    if (k1 != k2) {
        // A discount that differs must be automatic on the line that has one.
        if ((k1 != 0 && a.kortingsType != kstAutomatisch) || (k2 != 0 && b.kortingsType != kstAutomatisch))
            return false;
    }
    if (rondaf(a.getPrijs(), 2) != rondaf(b.getPrijs(), 2)) {
        // Only a discount-group price beside the normal price of the same day.
        if (rondaf(a.origPrijs, 2) != rondaf(b.origPrijs, 2)) return false;
        if (!((a.prijsType == ptKortingsGroep && b.prijsType == ptNormaal) ||
              (a.prijsType == ptNormaal && b.prijsType == ptKortingsGroep)))
            return false;
    }
    return a.inhoud == b.inhoud && a.cadeaukaartNr == b.cadeaukaartNr &&
           a.fashionChequeKaartNr == b.fashionChequeKaartNr;
}

void MergeBonRegels(std::vector<t_BonRegel>& doel, const std::vector<t_BonRegel>& bron) {
    for (const auto& regel : bron) {
        auto t = doel.end();
        if (regel.MagVerdichten())
            for (auto it = doel.begin(); it != doel.end(); ++it)
                if (KanVerdichtenInvoer(*it, regel)) {
                    t = it;
                    break;
                }
        if (t != doel.end() && t->MagVerdichten()) {
            t->aantal = rondaf(t->aantal + regel.aantal, 3);
            if (t->aantal == 0) doel.erase(t);
        } else {
            doel.push_back(regel);
        }
    }
}

double BerekenBonTotaal(const std::vector<t_BonRegel>& regels, TDateTime datum) {
    if (regels.empty()) return 0;
    if (OrvSettings::Object()->ExclusiefBtw) {
        t_BtwRegel btw[5];
        double totaalBtw = 0, totaalExcl = 0;
        MaakBtwRegels(datum, regels, btw, totaalBtw, totaalExcl, true);
        return rondaf(totaalExcl + totaalBtw, 2);
    }
    double totaal = 0;
    for (const auto& r : regels) totaal += rondaf(r.statiegeld * r.aantal, 2) + r.GetBedrag();
    return rondaf(totaal, 2);
}

double BerekenBonTotaalZKT(const std::vector<t_BonRegel>& regels) {
    double totaal = 0;
    for (const auto& r : regels) totaal += r.getBedragZKT() + rondaf(r.statiegeld * r.aantal, 2);
    return rondaf(totaal, 2);
}

double BerekenKortingTotaal(const std::vector<t_BonRegel>& regels) {
    double totaal = 0;
    for (const auto& r : regels) {
        const double k = r.getKortingsBedrag();
        if (k > 0) totaal += k;
    }
    return rondaf(totaal, 2);
}

double BerekenKortingOver(const std::vector<t_BonRegel>& regels) {
    double totaal = 0;
    for (const auto& r : regels)
        if (r.getKortingsBedrag() > 0) totaal += r.getBedragZKT();
    return rondaf(totaal, 2);
}

double BerekenToeslagTotaal(const std::vector<t_BonRegel>& regels) {
    double totaal = 0;
    for (const auto& r : regels) {
        const double k = r.getKortingsBedrag();
        if (k < 0) totaal += k;
    }
    return rondaf(-totaal, 2);
}

double BerekenToeslagOver(const std::vector<t_BonRegel>& regels) {
    double totaal = 0;
    for (const auto& r : regels)
        if (r.getKortingsBedrag() < 0) totaal += r.getBedragZKT();
    return rondaf(totaal, 2);
}

double BerekenLeengeld(const std::vector<t_BonRegel>& regels) {
    double t = 0;
    for (const auto& r : regels)
        if (r.IsSpeciaalArtikel(saLeengeld)) t = rondaf(t + r.GetBedrag(), 2);
    return t;
}

bool HandmatigeKortingenOfPrijzenAanwezig(const std::vector<t_BonRegel>& regels) {
    for (const auto& r : regels)
        if (r.artNr != saLeengeld && (r.prijsType == ptHandmatig || r.kortingsType == kstHandmatig))
            return true;
    return false;
}

void ResetHandmatigeKortingenOfPrijzen(std::vector<t_BonRegel>& regels) {
    for (auto& r : regels) {
        if (r.artNr == saLeengeld) continue;
        if (r.prijsType == ptHandmatig) r.setPrijs(r.origPrijs, ptNormaal);
        if (r.kortingsType == kstHandmatig) r.setKorting(0, kstNormaal);
    }
}

void SetBonKorting(std::vector<t_BonRegel>& regels, double perc, t_KortingsType type) {
    for (auto& r : regels) r.setKorting(perc, type);
}

}  // namespace Devudo
