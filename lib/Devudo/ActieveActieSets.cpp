#include "Devudo/ActieveActieSets.h"

#include "Devudo/ActieDataAccess.h"
#include "Zelto/text/Getallen.h"
#include "rtl/Exception.h"

namespace Devudo {

std::unique_ptr<ActieveActieSets> ActieveActieSets::s_Object;

namespace {

// The first line of the article record, or regels.size().
size_t EersteRegel(const std::vector<t_BonRegel>& regels, long artNrPnt) {
    for (size_t i = 0; i < regels.size(); ++i)
        if (regels[i].GetArtNrPnt() == artNrPnt) return i;
    return regels.size();
}

bool Past(const ActieSet& set, const std::vector<t_BonRegel>& regels) {
    for (int i = 0; i < set.getItemCount(); ++i) {
        const SetItem item = set.getItem(i);
        const size_t r = EersteRegel(regels, item.getArtikel().getArtNrPnt());
        if (r == regels.size() || regels[r].aantal < item.getAantal()) return false;
    }
    return true;
}

}  // namespace

// ---- SetKandidaten

void SetKandidaten::AddKandidaat(long artikelrecord, double aantal) {
    auto [it, nieuw] = m_Kandidaten.emplace(artikelrecord, aantal);
    if (!nieuw) it->second = rondaf(it->second + aantal, 3);
}

bool SetKandidaten::Bevat(long artikelrecord, double aantal) const {
    auto it = m_Kandidaten.find(artikelrecord);
    return it != m_Kandidaten.end() && it->second >= aantal;
}

void SetKandidaten::Verwijder(long artikelrecord, double aantal) {
    auto it = m_Kandidaten.find(artikelrecord);
    if (it == m_Kandidaten.end())
        throw Exception("Logische fout in matchen van sets, artikel staat niet in kandidaten lijst.");
    if (it->second < aantal)
        throw Exception(
            "Logische fout in matchen van sets, artikel heeft een te laag aantal in kandidaten lijst.");
    it->second = rondaf(it->second - aantal, 3);
}

// ---- ActieveActieSets

ActieveActieSets* ActieveActieSets::GetObjectA() {
    if (!s_Object) {
        s_Object.reset(new ActieveActieSets());
        s_Object->Init();
    }
    return s_Object.get();
}

void ActieveActieSets::DestroyObject() {
    s_Object.reset();
}

bool ActieveActieSets::SetsToepassen(TDateTime datum, std::vector<t_BonRegel>& regels, long artnr) {
    return GetObjectA()->SetsToepassenImpl(datum, regels, artnr);
}

bool ActieveActieSets::SetsExModusToepassen(std::vector<t_BonRegel>& regels, SetKandidaten& kandidaten) {
    ActieveActieSets* sets = GetObjectA();
    bool toegepast = false;
    while (sets->SetsExModusToepassenImpl(regels, kandidaten)) toegepast = true;
    return toegepast;
}

void ActieveActieSets::Init() {
    m_Sets.clear();
    ActieDataAccess toegang;
    ActieSetGroep groep;
    const TDateTime vandaag = Date();
    for (bool gevonden =
             toegang.FindFirst(groep, {agroActief, agroMetSets}, {asroMetItems}, vandaag, vandaag);
         gevonden; gevonden = toegang.FindNext(groep))
        for (const ActieSet& set : groep.getAllSets()) m_Sets.push_back(set);
}

bool ActieveActieSets::SetsToepassenImpl(TDateTime datum, std::vector<t_BonRegel>& regels, long artnr) {
    for (const ActieSet& set : m_Sets) {
        if (set.getEx() || !set.IsToepasbaar()) continue;
        SetItem item;
        if (artnr > 0 && !set.Find(artnr, item)) continue;
        if (!Past(set, regels)) continue;
        Toepassen(set, datum, regels);
        return true;
    }
    return false;
}

void ActieveActieSets::Toepassen(const ActieSet& set, TDateTime datum, std::vector<t_BonRegel>& regels) {
    t_BonRegel nieuw;
    nieuw.aantal = 1;
    nieuw.omschrijving = set.getOmschrijving();
    if (set.getType() == ActieSet::stVastePrijs) nieuw.setPrijs(set.getPrijs(datum), ptPrijsSet);
    nieuw.inkoopprijs = 0;
    nieuw.setKorting(0, kstNormaal);
    set.getOmzetten(datum, nieuw.omzetten);
    nieuw.SetNietVerdichten(true);

    double prijsSom = 0, statiegeldSom = 0;
    for (int i = 0; i < set.getItemCount(); ++i) {
        const SetItem item = set.getItem(i);
        const size_t r = EersteRegel(regels, item.getArtikel().getArtNrPnt());
        if (r == regels.size() || regels[r].aantal < item.getAantal()) continue;
        t_BonRegel& l = regels[r];
        l.setKorting(0, kstNormaal);
        t_SetRegel component;
        component.aantal = item.getAantal();
        component.artNr = l.GetArtNr();
        component.artNrPnt = l.GetArtNrPnt();
        component.omschrijving = l.omschrijving;
        component.prijs = l.getPrijs();
        component.bedrag = l.GetBedrag();
        component.statiegeld = l.statiegeld;
        nieuw.setRegels.push_back(component);
        prijsSom = rondaf(l.getPrijs() * item.getAantal() + prijsSom, 2);
        statiegeldSom = rondaf(l.statiegeld * item.getAantal() + statiegeldSom, 2);
        if (l.aantal > item.getAantal())
            l.aantal -= item.getAantal();
        else
            regels.erase(regels.begin() + static_cast<std::ptrdiff_t>(r));
    }
    nieuw.statiegeld = statiegeldSom;
    if (set.getType() == ActieSet::stKorting) {
        nieuw.setPrijs(prijsSom, ptPrijsSet);
        nieuw.setKorting(set.getKorting(), kstPrijsSet);
    }
    nieuw.bontekst.push_back(set.getOmschrijving());
    regels.push_back(std::move(nieuw));
}

bool ActieveActieSets::SetsExModusToepassenImpl(std::vector<t_BonRegel>& regels, SetKandidaten& kandidaten) {
    const ActieSet* gekozen = nullptr;
    for (const ActieSet& set : m_Sets) {
        if (!set.getEx() || !set.IsToepasbaar()) continue;
        bool alle = true;
        for (int i = 0; i < set.getItemCount() && alle; ++i) {
            const SetItem item = set.getItem(i);
            alle = kandidaten.Bevat(item.getArtikel().getArtNrPnt(), item.getAantal());
        }
        if (alle) {
            gekozen = &set;
            break;
        }
    }
    if (!gekozen) return false;
    for (int i = 0; i < gekozen->getItemCount(); ++i) {
        const SetItem item = gekozen->getItem(i);
        kandidaten.Verwijder(item.getArtikel().getArtNrPnt(), item.getAantal());
    }
    for (int i = 0; i < gekozen->getItemCount(); ++i) {
        const SetItem item = gekozen->getItem(i);
        const long pnt = item.getArtikel().getArtNrPnt();
        const double nodig = item.getAantal();
        double geplaatst = 0;
        for (size_t r = 0; r < regels.size() && nodig > geplaatst; ++r) {
            if (regels[r].GetArtNrPnt() != pnt) continue;
            const t_BonRegel& l = regels[r];
            if (l.getKortingsType() != kstNormaal || l.getPrijsType() != ptNormaal || l.getReadonly() ||
                l.IsSetRegel())
                continue;
            double deel = rondaf(nodig - geplaatst, 3);
            if (l.aantal < deel) deel = l.aantal;
            if (l.aantal > deel) {
                t_BonRegel rest = l;
                rest.aantal = rondaf(l.aantal - deel, 3);
                regels.insert(regels.begin() + static_cast<std::ptrdiff_t>(r), std::move(rest));
                ++r;
                regels[r].aantal = deel;
            }
            double waarde = 0;
            if (item.getKorting(waarde) == SetItem::ktPrijs)
                regels[r].setPrijs(waarde, ptPrijsSet);
            else
                regels[r].setKorting(waarde, kstPrijsSet);
            geplaatst = rondaf(geplaatst + deel, 3);
        }
        if (nodig > geplaatst) throw Exception("Logische fout tijdens matchen van set");
    }
    return true;
}

}  // namespace Devudo
