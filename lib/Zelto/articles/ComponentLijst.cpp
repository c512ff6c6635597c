#include "Zelto/articles/ComponentLijst.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "Zelto/EZelto.h"
#include "Zelto/articles/Keten.h"
#include "Zelto/settings/GlobalSettings.h"
#include "Zelto/storage/RecordJournal.h"
#include "Zelto/text/Getallen.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"

namespace ztlib {

namespace {

const char* const kJournaal = "cmplijst.jnl";

// The decimals a stored byte stands for: 0 (and a byte that reads negative)
// means 2.
int Decimalen(int8_t byte) {
    return byte > 0 ? byte : 2;
}

}  // namespace

bool ComponentLijst::GetComponent(int32_t artikel, int n, t_Element& element) const {
    int teller = 0;
    for (const t_Element& e : elementen) {
        if (e.artikelNr != artikel) continue;
        if (++teller == n) {
            element = e;
            return true;
        }
    }
    return false;
}

int CompLijstUtil::GetArtNrCount(int32_t artikelNr) {
    for (t_Teller& t : m_Tellers)
        if (t.artikelNr == artikelNr) return ++t.teller;
    m_Tellers.push_back(t_Teller{artikelNr, 1});
    return 1;
}

ComponentLijstAccess::ComponentLijstAccess()
    : m_Pnt("comp_pnt", NONE, false, true),
      m_Lijst("cmplijst", NONE, false, true),
      m_Dec("cmplijst.dec", NONE, false, true) {}

ComponentLijstAccess::~ComponentLijstAccess() {
    m_Pnt.CloseAll();
    m_Lijst.CloseAll();
    m_Dec.CloseAll();
}

bool ComponentLijstAccess::IsSamengesteld(int32_t nr) {
    return m_Pnt.Record(nr) > 0;
}

std::vector<int32_t> ComponentLijstAccess::SamengesteldeArtikelen() {
    std::vector<int32_t> nrs;
    m_Pnt.Scan(1, [&](int32_t nr, const int32_t& eerste) {
        if (eerste != 0) nrs.push_back(nr);
        return true;
    });
    return nrs;
}

bool ComponentLijstAccess::IsComponent(int32_t nr) {
    bool gevonden = false;
    m_Lijst.Scan(1, [&](int32_t, const DOS_comp_strukt& r) {
        gevonden = r.recordNr == nr;
        return !gevonden;
    });
    return gevonden;
}

void ComponentLijstAccess::Lees(int32_t nr, ComponentLijst& lijst) {
    lijst.recordNr = nr;
    lijst.elementen.clear();
    KetenLoop loop(m_Lijst, DOS_comp_strukt::ReservedRecs());
    for (int32_t c = m_Pnt.Record(nr); c > 0;) {
        loop.Stap(c, "ComponentLijstAccess::LeesGegevens");
        const int d = Decimalen(m_Dec.Record(c));
        lijst.decimalen = d;
        const DOS_comp_strukt r = m_Lijst.Record(c);
        lijst.elementen.push_back(
            ComponentLijst::t_Element{r.recordNr, r.artikelNr, r.aantal / std::pow(10.0, d)});
        c = r.volgende;
    }
}

void ComponentLijstAccess::LeesGegevens(int32_t nr, ComponentLijst& lijst) {
    Lees(nr, lijst);
    lijst.decimalen = GlobalSettings("Componentenlijst").ReadInteger("DeciAantal", 2);
}

void ComponentLijstAccess::LeesGegevensSpeciaal(int32_t nr, ComponentLijst& lijst) {
    Lees(nr, lijst);
}

void ComponentLijstAccess::Verwijder(int32_t nr) {
    int32_t eerste = m_Pnt.Record(nr), laatste = -1;
    if (eerste > 0) m_Lijst.VerwijderKetting(0, eerste, laatste);
    m_Pnt.Store(nr, 0);
}

void ComponentLijstAccess::VerwijderGegevens(int32_t nr) {
    ZT_PRECONDITION(nr > 0);
    RecordJournal journaal(kJournaal);
    journaal.Attach(m_Pnt);
    journaal.Attach(m_Lijst);
    Verwijder(nr);
    journaal.Commit();
}

bool ComponentLijstAccess::SchrijfGegevens(int32_t nr, const ComponentLijst& lijst) {
    ZT_PRECONDITION(nr > 0);
    ZT_PRECONDITION(lijst.decimalen >= 0 && lijst.decimalen <= 9);
    // Decimals 0 would be stored as the byte that stands for 2, so whole
    // quantities are stored with 2 decimals and read back unchanged.
    const int d = lijst.decimalen == 0 ? 2 : lijst.decimalen;
    const double m = std::pow(10.0, d);
    std::vector<int32_t> aantallen;
    for (const ComponentLijst::t_Element& e : lijst.elementen) {
        const double waarde = std::trunc(rondaf(e.aantal * m, d));
        if (!(waarde >= std::numeric_limits<int32_t>::min() && waarde <= std::numeric_limits<int32_t>::max()))
            throw Exception(
                ZltFormat(_TAAL("Het aantal {1} van component {2} is te groot voor de componentenlijst."))
                << FormatDouble(e.aantal, 0, d, false) << AnsiString(e.artikelNr));
        aantallen.push_back(static_cast<int32_t>(waarde));
    }

    RecordJournal journaal(kJournaal);
    journaal.Attach(m_Pnt);
    journaal.Attach(m_Lijst);
    journaal.Attach(m_Dec);
    Verwijder(nr);
    int32_t eerste = 0, laatste = 0;
    for (size_t i = 0; i < lijst.elementen.size(); ++i) {
        const int32_t c = m_Lijst.GetFreeRecord();
        DOS_comp_strukt r = LeegRecord<DOS_comp_strukt>();
        r.recordNr = lijst.elementen[i].recordNr;
        r.artikelNr = lijst.elementen[i].artikelNr;
        r.aantal = aantallen[i];
        m_Lijst.Store(c, r);
        m_Lijst.VoegAchterKetting(c, 0, eerste, laatste);
        m_Dec.Store(c, static_cast<int8_t>(d));
    }
    m_Pnt.Store(nr, eerste);
    journaal.Commit();
    return true;
}

}  // namespace ztlib
