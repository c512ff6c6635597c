#include "Devudo/PrijsGegevens.h"

#include <cmath>

#include "Devudo/OrvSettings.h"
#include "Devudo/RelatieSource.h"
#include "Zelto/cardlayouts/BestCard.h"
#include "Zelto/text/Kalender.h"

namespace Devudo {

namespace {

double Dagdeel(TDateTime d) {
    return std::trunc(static_cast<double>(d));
}

}  // namespace

PrijsGegevens* PrijsGegevens::GetObjectA(TDateTime dag, bool herladen) {
    static std::unique_ptr<PrijsGegevens> object(new PrijsGegevens());
    object->InitDag(dag, herladen);
    return object.get();
}

void PrijsGegevens::InitDag(TDateTime dag, bool herladen) {
    if (!herladen && Dagdeel(dag) == Dagdeel(this->dag)) return;
    this->dag = 0;
    const bool incl = !OrvSettings::Object()->ExclusiefBtw;
    afspraak.Reset();
    afspraak.LeesAktiePrsLijst(ztlib::Jaar(dag), dag, incl, aktieRegels);
    afspraak.LeesPrijsAfspraken(0, 0);
    afspraak.ToevoegenAktiePrijzen(aktieRegels);
    this->dag = dag;
}

bool PrijsGegevens::BepaalPrijs(t_BonRegel& regel, long relatieRecord) {
    RelatieSource relaties;
    if (relatieRecord > 0) relaties.Read(RelatieId(0, static_cast<int32_t>(relatieRecord)), nullptr);
    return BepaalPrijs(regel, relatieRecord, &relaties);
}

bool PrijsGegevens::BepaalPrijs(t_BonRegel& regel, long relatieRecord, const RelatieSource* relaties) {
    if (regel.geenKorting) return false;
    const bool incl = !OrvSettings::Object()->ExclusiefBtw;
    double prijs = regel.getBasisPrijs();
    double korting = 0;
    bool gevonden = false, isKorting = false;
    // A line with an article record but no card (read from a stored
    // receipt) is priced as a line without article.
    const ztlib::BestArticleCard* kaart = regel.GetArtNrPnt() > 0 ? regel.GetArticleCard() : nullptr;
    if (kaart) {
        double basis = regel.GetOrigPrijs();
        if (basis == 0) basis = incl ? kaart->GetBrutoPrijs(nullptr, dag) : kaart->GetNettoPrijs(dag);
        if (basis != 0) regel.setPrijs(basis, ptNormaal);
        regel.setKorting(0, kstNormaal);
        prijs = basis;
    }
    if (relatieRecord > 0 && relaties) {
        // The card is read again: the caller's source may stand elsewhere.
        RelatieSource& bron = const_cast<RelatieSource&>(*relaties);
        bron.Read(RelatieId(0, static_cast<int32_t>(relatieRecord)), nullptr);
        const double klant = bron.GetKorting();
        if (klant > 0) {
            korting = klant;
            gevonden = isKorting = true;
        }
    }
    if (kaart) {
        afspraak.LeesStaffel(regel.GetArtNrPnt(), incl);
        finan::DOS_prs_afspr_II rec;
        double perc = 0;
        if (afspraak.GetKortingAantal(regel.GetArtNr(), regel.aantal, rec)) {
            if (rec.soort == 'k') {
                korting = rec.waarde;
                isKorting = true;
            } else {
                prijs = rec.waarde;
                isKorting = false;
            }
            gevonden = true;
        } else if (afspraak.GetKorting(kaart->GetGroep(), perc) ||
                   afspraak.GetKorting(kaart->GetOmzetcode(), perc)) {
            korting = perc;
            gevonden = isKorting = true;
        }
    }
    if (!gevonden) return true;
    if (isKorting) {
        regel.setKorting(korting, kstAutomatisch);
    } else if (kaart) {
        regel.setKorting(0, kstNormaal);
        regel.setPrijs(prijs, ptKortingsGroep);
    }
    return true;
}

}  // namespace Devudo
