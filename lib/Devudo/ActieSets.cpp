#include "Devudo/ActieSets.h"

#include <cstring>

#include "Devudo/ActieDataAccess.h"
#include "Zelto/EZelto.h"
#include "Zelto/articles/ArtikelOmzetLijst.h"
#include "Zelto/text/Getallen.h"
#include "Zelto/translation/Taal.h"

namespace Devudo {

namespace {

AnsiString Tekst(const char* veld, size_t breedte) {
    return AnsiString(std::string(veld, strnlen(veld, breedte)));
}

// The discounted line amount of a percentage item on the date.
double PercentageTerm(ArtikelSource& artikelen, const SetItem& item, TDateTime datum) {
    double waarde = 0;
    item.getKorting(waarde);
    const double prijs = artikelen.GetBrutoPrijs(false, nullptr, datum);
    const double regel = rondaf(item.getAantal() * prijs, 2);
    return rondaf((100 - waarde) * regel * 0.01, 2);
}

}  // namespace

// ---- SetItem

SetItem::SetItem(long recnr, const set_item_strukt& rec)
    : m_RecNr(recnr), m_Artikel(rec.artnr, rec.artnrpnt), m_Aantal(rec.aantal) {
    if (rec.prijs != 0) {
        m_Type = ktPrijs;
        m_Waarde = rec.prijs;
    } else {
        m_Type = ktPercentage;
        m_Waarde = rec.korting;
    }
}

void SetItem::setAantal(double aantal) {
    if (aantal <= 0) throw ztlib::EMLOutOfRange(_TAAL("Aantal moet groter dan 0 zijn."), "");
    m_Aantal = aantal;
    m_Gewijzigd = true;
}

// ---- ActieSet

ActieSet::ActieSet(long recnr, const set_strukt& rec)
    : m_RecNr(recnr),
      m_Ex((rec.vlaggen & 2) != 0),
      m_Omschrijving(Tekst(rec.omschrijving, sizeof rec.omschrijving)),
      m_OmzetGroep(rec.omzetgroep),
      m_BtwCode(static_cast<char>(rec.btwcode)),
      m_Type((rec.vlaggen & 1) != 0 ? stKorting : stVastePrijs),
      m_Prijs(rec.prijs),
      m_Korting(rec.korting) {}

void ActieSet::NietEx(const char* locatie) const {
    if (m_Ex) throw ztlib::EMLogic("Logische fout: set staat in EX modus", ZT_OPERATION_LOCATION(locatie));
}

long ActieSet::getOmzetGroep() const {
    NietEx("ActieSet::getOmzetGroep");
    return m_OmzetGroep;
}

void ActieSet::setOmzetGroep(long groep) {
    NietEx("ActieSet::setOmzetGroep");
    if (groep < 0 || groep > 99)
        throw ztlib::EMLOutOfRange(_TAAL("Ongeldige omzetgroep, geldige omzetgroepen lopen van 0 t/m 99."),
                                   "");
    m_OmzetGroep = groep;
    m_Gewijzigd = true;
}

void ActieSet::setBtwCode(char code) {
    NietEx("ActieSet::setBtwCode");
    if (code < 0 || code > 4)
        throw ztlib::EMLOutOfRange(_TAAL("Ongeldige btwcode, geldige btwcodes lopen van 0 t/m 4."), "");
    m_BtwCode = code;
    m_Gewijzigd = true;
}

ActieSet::SetType ActieSet::getType() const {
    NietEx("ActieSet::getType");
    return m_Type;
}

void ActieSet::setType(SetType type) {
    NietEx("ActieSet::setType");
    m_Type = type;
    m_Gewijzigd = true;
}

double ActieSet::getPrijs(TDateTime datum) const {
    if (!m_Ex) return m_Prijs;
    double totaal = 0;
    std::unique_ptr<ArtikelSource> artikelen;
    for (const SetItem& item : m_Items) {
        double waarde = 0;
        if (item.getKorting(waarde) == SetItem::ktPrijs) {
            totaal = rondaf(totaal + item.getAantal() * waarde, 2);
            continue;
        }
        if (!artikelen) artikelen = std::make_unique<ArtikelSource>();
        artikelen->Read(item.getArtikel());
        totaal = rondaf(totaal + PercentageTerm(*artikelen, item, datum), 2);
    }
    return totaal;
}

void ActieSet::setPrijs(double prijs) {
    NietEx("ActieSet::setPrijs");
    m_Type = stVastePrijs;
    m_Prijs = prijs;
    m_Gewijzigd = true;
}

double ActieSet::getKorting() const {
    NietEx("ActieSet::getKorting");
    return m_Korting;
}

void ActieSet::setKorting(double korting) {
    NietEx("ActieSet::setKorting");
    m_Type = stKorting;
    m_Korting = korting;
    m_Gewijzigd = true;
}

void ActieSet::setItem(int i, const SetItem& item) {
    m_Items.at(static_cast<size_t>(i)) = item;
    m_Gewijzigd = true;
}

bool ActieSet::Find(long artnr, SetItem& item) const {
    for (const SetItem& s : m_Items)
        if (s == artnr) {
            item = s;
            return true;
        }
    return false;
}

void ActieSet::getOmzetten(TDateTime datum, ztlib::ArtikelOmzetLijst& lijst) const {
    if (!m_Ex) {
        lijst.AddOmzetGroep(static_cast<short>(m_OmzetGroep), 0, 100, static_cast<short>(m_BtwCode));
        return;
    }
    const double totaal = getPrijs(datum);
    ArtikelSource artikelen;
    for (const SetItem& item : m_Items) {
        artikelen.Read(item.getArtikel());
        ztlib::ArtikelOmzetLijst eigen;
        artikelen.GetOmzetten(eigen);
        double waarde = 0;
        const double term = item.getKorting(waarde) == SetItem::ktPrijs
                                ? item.getAantal() * waarde
                                : PercentageTerm(artikelen, item, datum);
        lijst.AddOmzetGroep(static_cast<short>(artikelen.GetArtikelGroep()), 0, term * 100 / totaal,
                            eigen.GetEersteBtw());
    }
}

bool ActieSet::IsToepasbaar() const {
    if (m_Items.empty()) return false;
    for (const SetItem& item : m_Items)
        if (!(item.getAantal() > 0)) return false;
    return true;
}

// ---- ActieSetGroep

ActieSetGroep::ActieSetGroep(long recnr, const set_groep_strukt& rec)
    : m_RecNr(recnr),
      m_Omschrijving(Tekst(rec.omschrijving, sizeof rec.omschrijving)),
      m_Begin(static_cast<TDateTime>(rec.begin)),
      m_Eind(static_cast<TDateTime>(rec.eind)),
      m_Actief((rec.vlaggen & 1) != 0) {}

}  // namespace Devudo
