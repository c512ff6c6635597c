#include "Devudo/ArtikelLeveranciers.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Devudo/ArtikelSource.h"
#include "Devudo/OrvSettings.h"
#include "Zelto/cards/BestSource.h"
#include "Zelto/text/Getallen.h"
#include "rtl/SysUtils.h"
#include "system/IniFiles.h"

namespace Devudo {

bool ArtikelLeveranciersLijst::BevatLev(long levNr) const {
    return std::find(lstMultiInkPrijsLev.begin(), lstMultiInkPrijsLev.end(), levNr) !=
           lstMultiInkPrijsLev.end();
}

bool ArtikelLeveranciersLijst::GetVoorkeurLev(ztlib::MultiInkPrijsLev& lev) const {
    if (lstMultiInkPrijsLev.empty()) return false;
    if (voorkeur > 0 && voorkeur <= GetAantal()) {
        lev = lstMultiInkPrijsLev[static_cast<size_t>(voorkeur - 1)];
        return true;
    }
    const long relNr = OpenAdminIni()->ReadInteger("VoorkeursLeverancier", "RelNr", 0);
    auto it = std::find(lstMultiInkPrijsLev.begin(), lstMultiInkPrijsLev.end(), relNr);
    lev = it != lstMultiInkPrijsLev.end() ? *it : lstMultiInkPrijsLev.front();
    return true;
}

ArtikelLeveranciersLijst ArtikelSource::GetLeveranciers() {
    ztlib::lstMultiInkPrijsLev lijst;
    int voorkeur = 0;
    const long artNr = StrToInt(GetFieldDOS(42));
    ztlib::LeveranciersPerArtAccess().InlezenLijst(artNr, GetRecordNummer(), lijst, voorkeur);
    if (lijst.empty() && m_VnrRelatieNr > 0) {
        const int levNr = StrToIntDef(GetFieldDOS(m_VnrRelatieNr), 0);
        if (levNr > 0) {
            ztlib::MultiInkPrijsLev lev;
            lev.relatienr = levNr;
            ztlib::TBestSource relaties("best");
            const long recNr = relaties.ReadKaartNr(levNr);
            lev.relatiepnt = static_cast<int32_t>(recNr);
            if (recNr > 0) lev.naam = relaties.GetField(ztlib::TBestSource::veldNaam);
            lijst.push_back(lev);
        }
    }
    return ArtikelLeveranciersLijst(voorkeur, lijst);
}

bool GetBestelVoorstel(std::vector<stOrvBestelVs>& voorstel, long levNr, int omzetGroep) {
    voorstel.clear();
    ArtikelSource bron;
    ztlib::TBestSource::t_GroepenLayout groepen;
    bron.GetGroepenLayout(groepen);
    const int actief = groepen.GroepNr(ztlib::gnActief);
    const int vnrOmzetGroep = bron.VeldZoek("omzetgr", ztlib::TBestSource::zmBegintMet);
    const int vnrEenheid = bron.VeldZoek("bestel eenheid", ztlib::TBestSource::zmGelijk);

    const long aantal = bron.AantalRecords();
    for (long r = 2; r <= aantal; ++r) {
        long kaartNr = 0;
        bron.ReadRecord(nullptr, r, &kaartNr);
        if (kaartNr == 0 || bron.GetIsDienst()) continue;
        if (actief >= 0) {
            bool leden[ztlib::TBestSource::t_GroepenLayout::MAX_AANTAL_GROEPEN] = {};
            bron.GetGroepenData(r, leden);
            if (!leden[actief]) continue;
        }
        if (levNr > 0 && !bron.GetLeveranciers().BevatLev(levNr)) continue;
        const int groep = vnrOmzetGroep > 0 ? StrToIntDef(bron.GetFieldDOS(vnrOmzetGroep), 0) : 0;
        if (omzetGroep != -1 && groep != omzetGroep) continue;
        const double min = bron.GetMinVoorraad();
        const double max = bron.GetMaxVoorraad();
        const double b = bron.GetBestelVoorraad();
        const double eenheid = vnrEenheid > 0 ? ztlib::StrToDbl(bron.GetFieldDOS(vnrEenheid)) : 0.0;
        if (!(min > 0 && min <= max && b < min)) continue;
        double q = rondaf(max - b, 2);
        if (eenheid > 0) q = std::ceil(q / eenheid) * eenheid;
        if (q > 0) voorstel.push_back({kaartNr, r, q});
    }
    std::stable_sort(voorstel.begin(), voorstel.end(),
                     [](const stOrvBestelVs& a, const stOrvBestelVs& b) { return a.artNr < b.artNr; });
    return !voorstel.empty();
}

}  // namespace Devudo
