#include "Zelto/relations/Landen.h"

#include <algorithm>

#include "Zelto/admin/Administratie.h"
#include "Zelto/storage/Importer.h"
#include "rtl/Exception.h"

namespace ztlib {

LandenLijst* LandenLijst::s_Object = nullptr;
std::mutex LandenLijst::s_Lock;

LandenLijst* LandenLijst::Object() {
    std::lock_guard<std::mutex> hold(s_Lock);
    if (!s_Object) s_Object = new LandenLijst();
    if (!s_Object->m_Geladen) s_Object->Reload();
    return s_Object;
}

void LandenLijst::Reload() {
    Importer importer;
    importer.SetBestandsType(BT_GESCHEIDEN);
    importer.SetScheidingsTeken(';');
    importer.SetTekstIndicator('"');
    if (!importer.Open(Administratie::Object()->BasisPad() + "\\orig\\landen.lst"))
        throw Exception("De landenlijst is niet aanwezig.");
    std::vector<AnsiString> velden;
    if (!importer.GetNextRegel(velden)) throw Exception("De landenlijst is leeg.");
    std::vector<Land> landen;
    while (importer.GetNextRegel(velden)) {
        if (velden.size() < 3) throw Exception("Onvolledige regel in landenlijst.");
        landen.emplace_back(velden[0].UpperCase(), velden[1], velden[2] == "1");
    }
    std::sort(landen.begin(), landen.end());
    m_Landen.swap(landen);
    m_Geladen = true;
}

bool LandenLijst::Iso2_LT_land(const Land& land, const AnsiString& iso2) {
    return land.getIso2().str() < iso2.str();
}

const Land* LandenLijst::FindByISO2(const AnsiString& iso2) const {
    const AnsiString code = iso2.UpperCase();
    auto it = std::lower_bound(m_Landen.begin(), m_Landen.end(), code, &LandenLijst::Iso2_LT_land);
    if (it != m_Landen.end() && it->getIso2() == code) return &*it;
    return nullptr;
}

}  // namespace ztlib
