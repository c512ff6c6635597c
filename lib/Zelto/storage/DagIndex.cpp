#include "Zelto/storage/DagIndex.h"

#include "Zelto/EZelto.h"
#include "Zelto/text/Kalender.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"

namespace ztlib {

DagJaarNrLijst::DagJaarNrLijst(const AnsiString& naam)
    : m_Naam(naam), m_Dagen(naam + ".pnt", YEAR2, false, true), m_Lijst(naam + ".lst", YEAR2, false, true) {}

DagJaarNrLijst::~DagJaarNrLijst() {
    m_Dagen.CloseAll();
    m_Lijst.CloseAll();
}

void DagJaarNrLijst::Toevoegen(const TDateTime& datum, const JaarNr& key) {
    const int jaar = Jaar(datum), dag = DagNr(datum);
    jaar_nr_strukt entry{};
    entry.jaar = static_cast<int16_t>(key.jaar);
    entry.nr = key.nr;
    const int32_t nr = m_Lijst.GetFreeRecord(jaar);
    m_Lijst.Store(jaar, nr, entry);
    m_Lijst.VoegTussenKetting(jaar, nr, 0, m_Dagen, dag, 0);
}

void DagJaarNrLijst::Verwijderen(const TDateTime& datum, const JaarNr& key) {
    const int jaar = Jaar(datum), dag = DagNr(datum);
    const int32_t eerste = m_Dagen.Record(jaar, dag).eerste;
    const int32_t nr = m_Lijst.Zoek(jaar, 0, eerste, key);
    if (nr == 0) return;
    m_Lijst.NeemUitKetting(jaar, nr, 0, m_Dagen, dag, 0);
    m_Lijst.FreeRecord(jaar, nr);
}

void DagJaarNrLijst::Opvragen(const TDateTime& datum, std::vector<JaarNr>& keys) {
    keys.clear();
    const int jaar = Jaar(datum), dag = DagNr(datum);
    int32_t nr = m_Dagen.Record(jaar, dag).eerste;
    // A damaged chain that loops would otherwise never end.
    const int32_t limit = nr > 0 ? m_Lijst.RecordCount(jaar) : 0;
    for (int32_t steps = 0; nr > 0; ++steps) {
        if (steps >= limit)
            throw EMRCorrupt(ZltFormat(_TAAL("Keten in bestand {1} is beschadigd.")) << m_Lijst.GetFileName(),
                             ZT_OPERATION_LOCATION("DagJaarNrLijst::Opvragen"));
        const jaar_nr_strukt r = m_Lijst.Record(jaar, nr);
        keys.emplace_back(r.jaar, r.nr);
        nr = r.an;
    }
}

}  // namespace ztlib
