#include "Zelto/translation/TaalCode.h"

#include <algorithm>
#include <cstring>

#include "Zelto/storage/RecordCache.h"
#include "rtl/SysUtils.h"

namespace ztlib {

namespace {

const char* const kTaalCodes = "aanmtext\\taalcode";
const char* const kTaalLand = "taalland.dat";

AnsiString ValNaam(const AnsiString& taal) {
    return "aanmtext\\val_" + taal;
}

template <size_t N>
AnsiString Veld(const char (&veld)[N]) {
    return AnsiString(veld, static_cast<int>(strnlen(veld, N)));
}

// Copies at most max characters; the rest of the field stays zero.
template <size_t N>
void Zet(char (&veld)[N], const AnsiString& tekst, size_t max) {
    std::memcpy(veld, tekst.c_str(), std::min(max, static_cast<size_t>(tekst.Length())));
}

template <class T>
T Nul() {
    T r;
    std::memset(static_cast<void*>(&r), 0, sizeof(r));
    return r;
}

}  // namespace

bool ValTaal::operator==(const AnsiString& tekst) const {
    return AnsiLowerCase(Tekst) == AnsiLowerCase(tekst);
}

void LeesTaalCodes(std::vector<TaalCode>& codes, bool nederlands) {
    codes.clear();
    if (nederlands) codes.push_back({"NED", "Nederlands"});
    RecordCache<DOS_taalcode_strukt> file(kTaalCodes, NONE, true, true);
    const int32_t count = file.RecordCount();
    for (int32_t nr = 1; nr <= count; ++nr) {
        const DOS_taalcode_strukt r = file.Record(nr);
        codes.push_back({Veld(r.code), Veld(r.naam)});
    }
    file.CloseAll();
}

void SchrijfTaalCodes(const std::vector<TaalCode>& codes) {
    RecordCache<DOS_taalcode_strukt> file(kTaalCodes, NONE, false, true);
    file.Clear();
    int32_t nr = 0;
    for (const TaalCode& c : codes) {
        if (c.Code == "NED") continue;
        DOS_taalcode_strukt r = Nul<DOS_taalcode_strukt>();
        Zet(r.code, c.Code, 3);
        Zet(r.naam, c.Naam, 20);
        file.Store(++nr, r);
    }
    file.CloseAll();
}

void LeesValVertalingen(const AnsiString& taal, std::vector<ValTaal>& lijst) {
    lijst.clear();
    RecordCache<DOS_val_taal_strukt> file(ValNaam(taal), NONE, true, true);
    const int32_t count = file.RecordCount();
    for (int32_t nr = 1; nr <= count; ++nr) {
        const DOS_val_taal_strukt r = file.Record(nr);
        lijst.emplace_back(Veld(r.tekst), Veld(r.vertaald));
    }
    file.CloseAll();
}

void SchrijfValVertalingen(const AnsiString& taal, const std::vector<ValTaal>& lijst) {
    RecordCache<DOS_val_taal_strukt> file(ValNaam(taal), NONE, false, true);
    file.Clear();
    for (size_t i = 0; i < lijst.size(); ++i) {
        DOS_val_taal_strukt r = Nul<DOS_val_taal_strukt>();
        Zet(r.tekst, lijst[i].Tekst, sizeof(r.tekst) - 1);
        Zet(r.vertaald, lijst[i].Vertaald, sizeof(r.vertaald) - 1);
        file.Store(static_cast<int32_t>(i + 1), r);
    }
    file.CloseAll();
}

AnsiString ValVertaling(const AnsiString& taal, const AnsiString& tekst) {
    RecordCache<DOS_val_taal_strukt> file(ValNaam(taal), NONE, true, true);
    const AnsiString gezocht = AnsiLowerCase(tekst);
    const int32_t count = file.RecordCount();
    for (int32_t nr = 1; nr <= count; ++nr) {
        const DOS_val_taal_strukt r = file.Record(nr);
        if (AnsiLowerCase(Veld(r.tekst)) == gezocht) return Veld(r.vertaald);
    }
    return tekst;
}

AnsiString GetTaalLandCode(int nr) {
    if (nr < 1 || nr > 999) return AnsiString();
    RecordCache<WIN_taallandcode_strukt> file(kTaalLand, NONE, true, true);
    const WIN_taallandcode_strukt r = file.Record(nr);
    const int16_t land = r.land;
    return land == nr ? Veld(r.code) : AnsiString();
}

void ValTaalAccess::SetTaal(const AnsiString& taal) {
    LeesValVertalingen(taal, m_Lijst);
}

bool ValTaalAccess::Vertaling(AnsiString& tekst) const {
    auto it = std::find(m_Lijst.begin(), m_Lijst.end(), tekst);
    if (it == m_Lijst.end() || it->Vertaald.IsEmpty()) return false;
    tekst = it->Vertaald;
    return true;
}

}  // namespace ztlib
