#include "Devudo/ActieDataAccess.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Zelto/storage/RecordJournal.h"
#include "Zelto/translation/Taal.h"

namespace Devudo {

namespace {

const char* const kJournaal = "prijsset.jnl";
constexpr int kGroepKeten = 1;  // in the group file: the group chain
constexpr int kSetKeten = 2;    // in the group file: the group's sets
constexpr int32_t kAnker = 2;   // group record anchoring the group chain

void SchrijfTekst(char (&veld)[40], const AnsiString& tekst) {
    std::memset(veld, 0, sizeof veld);
    std::snprintf(veld, sizeof veld, "%-.39s", tekst.c_str());
}

long Dagnummer(TDateTime d) {
    return static_cast<long>(std::trunc(static_cast<double>(d)));
}

template <class T>
T Nul() {
    return T{};
}

void GroepNaarRecord(const ActieSetGroep& groep, set_groep_strukt& rec) {
    SchrijfTekst(rec.omschrijving, groep.getOmschrijving());
    rec.begin = groep.getBeginDatum();
    rec.eind = groep.getEindDatum();
    rec.vlaggen = groep.getActief() ? 1 : 0;
}

// Each store runs in one journal scope, held under the writers' lock.
class Scope {
public:
    template <class... C>
    explicit Scope(C&... caches) : m_Journaal(kJournaal) {
        (m_Journaal.Attach(caches), ...);
    }
    void Commit() { m_Journaal.Commit(); }

private:
    ztlib::RecordJournal m_Journaal;
};

}  // namespace

int32_t set_groep_strukt::GetEerste(int pnt_ket) const {
    ZT_PRECONDITION(pnt_ket >= 1 && pnt_ket <= 2);
    return pnt_ket == 1 ? volgende : eersteSet;
}
int32_t set_groep_strukt::GetLaatste(int pnt_ket) const {
    ZT_PRECONDITION(pnt_ket >= 1 && pnt_ket <= 2);
    return pnt_ket == 1 ? vorige : laatsteSet;
}
void set_groep_strukt::SetEerste(int pnt_ket, int32_t v) {
    ZT_PRECONDITION(pnt_ket >= 1 && pnt_ket <= 2);
    (pnt_ket == 1 ? volgende : eersteSet) = v;
}
void set_groep_strukt::SetLaatste(int pnt_ket, int32_t v) {
    ZT_PRECONDITION(pnt_ket >= 1 && pnt_ket <= 2);
    (pnt_ket == 1 ? vorige : laatsteSet) = v;
}

ActieDataAccess::ActieDataAccess()
    : m_Sets("setprijs.set", ztlib::NONE, false, false),
      m_Items("setprijs.rgl", ztlib::NONE, false, false),
      m_Groepen("setprijs.grp", ztlib::NONE, false, false) {}

bool ActieDataAccess::FindFirst(ActieSetGroep& groep, const t_ActieSetGroepReadOptions& groep_options,
                                const t_ActieSetReadOptions& set_options, TDateTime begin, TDateTime eind) {
    if (!groep_options.count(agroActief) && !groep_options.count(agroNietActief))
        throw ztlib::EMLInvalidArgument(
            "De groep_options moet tenminste agroActief of agroNietActief bevatten.",
            "ActieDataAccess::FindFirst");
    const long b = Dagnummer(begin), e = Dagnummer(eind);
    if (b > 0 && e > 0 && b > e)
        throw ztlib::EMRuntime(_TAAL("Ongeldige periode opgegeven"), "ActieDataAccess::FindFirst");
    m_GroepOptions = groep_options;
    m_SetOptions = set_options;
    m_Begin = b;
    m_Eind = e;
    m_Cursor = m_Groepen.Record(kAnker).volgende;
    return FindNext(groep);
}

bool ActieDataAccess::Voldoet(const set_groep_strukt& rec) const {
    ztlib::stDatumDisk b = rec.begin, e = rec.eind;
    const long begin = Dagnummer(static_cast<TDateTime>(b)), eind = Dagnummer(static_cast<TDateTime>(e));
    if (m_Eind > 0 && begin > m_Eind) return false;
    if (m_Begin > 0 && eind < m_Begin) return false;
    const bool actief = (rec.vlaggen & 1) != 0;
    return actief ? m_GroepOptions.count(agroActief) > 0 : m_GroepOptions.count(agroNietActief) > 0;
}

bool ActieDataAccess::FindNext(ActieSetGroep& groep) {
    // The chain may not hold more groups than the file has records.
    int32_t stappen = m_Groepen.RecordCount();
    while (m_Cursor > 0) {
        if (stappen-- < 0)
            throw ztlib::EMRCorrupt(_TAAL("Keten in bestand setprijs.grp is beschadigd."),
                                    "ActieDataAccess::FindNext");
        const int32_t nr = m_Cursor;
        const set_groep_strukt rec = m_Groepen.Record(nr);
        m_Cursor = rec.volgende;
        if (Voldoet(rec)) {
            Vul(nr, groep);
            return true;
        }
    }
    return false;
}

void ActieDataAccess::Read(long recnr, ActieSetGroep& groep, const t_ActieSetReadOptions& set_options) {
    m_GroepOptions = {agroMetSets};
    m_SetOptions = set_options;
    m_Cursor = 0;
    Vul(recnr, groep);
}

void ActieDataAccess::Vul(long recnr, ActieSetGroep& groep) {
    const set_groep_strukt grec = m_Groepen.Record(static_cast<int32_t>(recnr));
    groep = ActieSetGroep(recnr, grec);
    if (!m_GroepOptions.count(agroMetSets)) return;
    const bool metItems = m_SetOptions.count(asroMetItems) > 0;
    m_Sets.LoopKeten(1, grec.eersteSet, [&](int32_t setnr, const set_strukt& srec) {
        ActieSet set(setnr, srec);
        if (metItems)
            m_Items.LoopKeten(1, srec.eersteItem, [&](int32_t itemnr, const set_item_strukt& irec) {
                set.m_Items.emplace_back(itemnr, irec);
                return true;
            });
        groep.m_Sets.push_back(std::move(set));
        return true;
    });
}

void ActieDataAccess::Write(ActieSetGroep& groep) {
    Scope scope(m_Groepen);
    int32_t nr = static_cast<int32_t>(groep.getRecNr());
    const bool nieuw = nr == 0;
    set_groep_strukt rec = Nul<set_groep_strukt>();
    if (nieuw)
        nr = m_Groepen.GetFreeRecord();
    else
        rec = m_Groepen.Record(nr);
    GroepNaarRecord(groep, rec);
    m_Groepen.Store(nr, rec);
    if (nieuw) m_Groepen.VoegAchterKetting(nr, kGroepKeten, m_Groepen, kAnker, kGroepKeten);
    scope.Commit();
    groep.m_RecNr = nr;
}

void ActieDataAccess::SetNaarRecord(const ActieSet& set, set_strukt& rec) const {
    SchrijfTekst(rec.omschrijving, set.m_Omschrijving);
    if (set.m_Ex) {
        rec.vlaggen = 2;
        return;
    }
    rec.vlaggen = set.m_Type == ActieSet::stKorting ? 1 : 0;
    rec.omzetgroep = static_cast<int32_t>(set.m_OmzetGroep);
    rec.btwcode = static_cast<uint8_t>(set.m_BtwCode);
    rec.prijs = set.m_Prijs;
    rec.korting = set.m_Korting;
}

void ActieDataAccess::VrijItems(int32_t setnr) {
    m_Items.VerwijderKetting(1, m_Sets, setnr, 1);
}

void ActieDataAccess::SchrijfItems(int32_t setnr, ActieSet& set) {
    for (SetItem& item : set.m_Items) {
        const int32_t nr = m_Items.GetFreeRecord();
        set_item_strukt rec = Nul<set_item_strukt>();
        rec.aantal = item.m_Aantal;
        rec.artnr = static_cast<int32_t>(item.m_Artikel.getArtNr());
        rec.artnrpnt = static_cast<int32_t>(item.m_Artikel.getArtNrPnt());
        (item.m_Type == SetItem::ktPrijs ? rec.prijs : rec.korting) = item.m_Waarde;
        m_Items.Store(nr, rec);
        m_Items.VoegAchterKetting(nr, 1, m_Sets, setnr, 1);
        item.m_RecNr = nr;
    }
}

void ActieDataAccess::Write(const ActieSetGroep& groep, ActieSet& set) {
    ZT_PRECONDITION(groep.getRecNr());
    const int32_t groepnr = static_cast<int32_t>(groep.getRecNr());
    ActieSet kopie = set;
    Scope scope(m_Groepen, m_Sets, m_Items);
    int32_t nr = static_cast<int32_t>(set.getRecNr());
    const bool nieuw = nr == 0;
    set_strukt rec = Nul<set_strukt>();
    if (nieuw)
        nr = m_Sets.GetFreeRecord();
    else
        rec = m_Sets.Record(nr);
    SetNaarRecord(set, rec);
    rec.groep = groepnr;
    m_Sets.Store(nr, rec);
    if (!nieuw) VrijItems(nr);
    SchrijfItems(nr, kopie);
    if (nieuw) m_Sets.VoegAchterKetting(nr, 1, m_Groepen, groepnr, kSetKeten);
    scope.Commit();
    // The object learns its numbers only once they are on disk.
    kopie.m_RecNr = nr;
    set = std::move(kopie);
}

void ActieDataAccess::Remove(ActieSetGroep& groep) {
    ZT_PRECONDITION(groep.getRecNr());
    const int32_t nr = static_cast<int32_t>(groep.getRecNr());
    Scope scope(m_Groepen, m_Sets, m_Items);
    NeemGroepUit(nr);
    m_Groepen.FreeRecord(nr);
    scope.Commit();
    groep.m_RecNr = 0;
}

void ActieDataAccess::Remove(const ActieSetGroep& groep, ActieSet& set) {
    ZT_PRECONDITION(groep.getRecNr());
    ZT_PRECONDITION(set.getRecNr());
    const int32_t groepnr = static_cast<int32_t>(groep.getRecNr()), nr = static_cast<int32_t>(set.getRecNr());
    Scope scope(m_Groepen, m_Sets, m_Items);
    VrijItems(nr);
    m_Sets.NeemUitKetting(nr, 1, m_Groepen, groepnr, kSetKeten);
    m_Sets.FreeRecord(nr);
    scope.Commit();
    set.m_RecNr = 0;
}

void ActieDataAccess::WriteFB(ActieSetGroep& groep) {
    ZT_PRECONDITION(groep.getRecNr());
    const int32_t nr = static_cast<int32_t>(groep.getRecNr());
    Scope scope(m_Groepen);
    set_groep_strukt rec = Nul<set_groep_strukt>();
    GroepNaarRecord(groep, rec);
    const set_groep_strukt oud = m_Groepen.Record(nr);
    const bool geketend = oud.vorige > 0 || oud.volgende > 0 || m_Groepen.Record(kAnker).volgende == nr;
    if (geketend) {
        rec.vorige = oud.vorige;
        rec.volgende = oud.volgende;
        rec.eersteSet = oud.eersteSet;
        rec.laatsteSet = oud.laatsteSet;
    }
    m_Groepen.Store(nr, rec);
    if (!geketend) m_Groepen.VoegAchterKetting(nr, kGroepKeten, m_Groepen, kAnker, kGroepKeten);
    scope.Commit();
}

void ActieDataAccess::WriteFB(long groepnr, ActieSet& set) {
    ZT_PRECONDITION(groepnr > 0);
    ZT_PRECONDITION(set.getRecNr() > 0);
    const int32_t g = static_cast<int32_t>(groepnr), nr = static_cast<int32_t>(set.getRecNr());
    ActieSet kopie = set;
    Scope scope(m_Groepen, m_Sets, m_Items);
    set_strukt oud = m_Sets.Record(nr);
    if (oud.groep > 0) {
        VrijItems(nr);
        if (oud.groep != g) m_Sets.NeemUitKetting(nr, 1, m_Groepen, oud.groep, kSetKeten);
    }
    oud = m_Sets.Record(nr);
    const bool blijft =
        oud.groep == g && (oud.vorige > 0 || oud.volgende > 0 || m_Groepen.Record(g).eersteSet == nr);
    set_strukt rec = Nul<set_strukt>();
    SetNaarRecord(kopie, rec);
    rec.groep = g;
    if (blijft) {
        rec.vorige = oud.vorige;
        rec.volgende = oud.volgende;
    }
    m_Sets.Store(nr, rec);
    SchrijfItems(nr, kopie);
    if (!blijft) m_Sets.VoegAchterKetting(nr, 1, m_Groepen, g, kSetKeten);
    scope.Commit();
    set = std::move(kopie);
}

void ActieDataAccess::RemoveFB(long groepnr) {
    Scope scope(m_Groepen, m_Sets, m_Items);
    NeemGroepUit(static_cast<int32_t>(groepnr));
    scope.Commit();
}

void ActieDataAccess::NeemGroepUit(int32_t g) {
    m_Sets.LoopKeten(1, m_Groepen.Record(g).eersteSet, [&](int32_t setnr, const set_strukt&) {
        VrijItems(setnr);
        return true;
    });
    m_Sets.VerwijderKetting(1, m_Groepen, g, kSetKeten);
    m_Groepen.NeemUitKetting(g, kGroepKeten, m_Groepen, kAnker, kGroepKeten);
}

void ActieDataAccess::RemoveFB(long groepnr, long setnr) {
    const int32_t g = static_cast<int32_t>(groepnr), nr = static_cast<int32_t>(setnr);
    Scope scope(m_Groepen, m_Sets, m_Items);
    VrijItems(nr);
    m_Sets.NeemUitKetting(nr, 1, m_Groepen, g, kSetKeten);
    scope.Commit();
}

}  // namespace Devudo
