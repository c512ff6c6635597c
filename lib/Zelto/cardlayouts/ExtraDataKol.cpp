#include "Zelto/cardlayouts/ExtraDataKol.h"

#include <cstdint>

#include "Zelto/admin/Administratie.h"
#include "Zelto/cards/BestSource.h"
#include "Zelto/text/Getallen.h"
#include "rtl/SysUtils.h"
#include "system/Files.h"
#include "system/IniFiles.h"

namespace ztlib {

ExtraDataKol::ExtraDataKol() {
    Enabled = Init();
}

bool ExtraDataKol::Init() {
    Kolommen.clear();
    const AnsiString naam = Administratie::Object()->Pad() + "\\ExtraDataKolommen.ini";
    if (!FileExists(naam)) return false;
    TMemIniFile ini(naam);
    // The first missing section ends the list.
    for (int n = 1;; ++n) {
        const AnsiString sectie = "kol" + AnsiString(n);
        if (!ini.SectionExists(sectie)) break;
        stEdkInfo info;
        info.Nr = n;
        info.Actief = ini.ReadBool(sectie, "actief", true);
        info.Titel = ini.ReadString(sectie, "titel", "");
        info.Type = GetType(ini.ReadString(sectie, "type", ""));
        info.Lengte = ini.ReadInteger(sectie, "lengte", 10);
        info.Deci = ini.ReadInteger(sectie, "deci", 2);
        info.DeciNulWeg = ini.ReadBool(sectie, "decinulweg", false);
        info.ArtikelVeld = ini.ReadString(sectie, "artikelveld", "").Trim().LowerCase();
        Kolommen.push_back(info);
    }
    return !Kolommen.empty();
}

int8_t ExtraDataKol::GetType(const AnsiString& woord) {
    const AnsiString w = woord.LowerCase().Trim();
    if (w == "integer") return TypeInteger;
    if (w == "float") return TypeFloat;
    if (w == "tekst") return TypeTekst;
    return TypeOnbekend;
}

int ExtraDataKol::Positie(int nr) const {
    for (size_t i = 0; i < Kolommen.size(); ++i)
        if (Kolommen[i].Nr == nr) return static_cast<int>(i);
    return -1;
}

AnsiString ExtraDataKol::GetDataStr(int rij, int nr, const std::vector<stExtraDataKolStr>& rijen) const {
    if (!Enabled || rij < 0 || static_cast<size_t>(rij) >= rijen.size()) return AnsiString();
    const int i = Positie(nr);
    const std::vector<AnsiString>& waarden = rijen[static_cast<size_t>(rij)].Waarden;
    if (i < 0 || static_cast<size_t>(i) >= waarden.size()) return AnsiString();
    return waarden[static_cast<size_t>(i)];
}

double ExtraDataKol::GetDataDouble(int rij, int nr, const std::vector<stExtraDataKolStr>& rijen) const {
    const int i = Positie(nr);
    if (i < 0 || Kolommen[static_cast<size_t>(i)].Type != TypeFloat) return 0.0;
    return StrToDbl(GetDataStr(rij, nr, rijen).Trim());
}

bool ExtraDataKol::UpdateArtikelKaart(TBestSource& bron, const std::vector<AnsiString>& waarden,
                                      bool aftrekken) const {
    bool gezet = false;
    const size_t aantal = std::min(waarden.size(), Kolommen.size());
    for (size_t i = 0; i < aantal; ++i) {
        const stEdkInfo& kol = Kolommen[i];
        const AnsiString waarde = waarden[i].Trim();
        if (kol.ArtikelVeld.IsEmpty() || waarde.IsEmpty()) continue;
        const int veld = bron.VeldZoek(kol.ArtikelVeld, TBestSource::zmGelijk);
        if (veld <= 0) continue;
        // Only the buffer changes: a write per field would store half a
        // change when a later column fails.
        if (kol.Type == 3 || kol.Type == TypeInteger) {
            const int64_t a = StrToIntDef(waarde, 0);
            const int64_t b = StrToIntDef(bron.GetFieldDOS(veld).Trim(), 0);
            bron.SetFieldTekst(veld, AnsiString(aftrekken ? b - a : b + a));
            gezet = true;
        } else if (kol.Type == TypeFloat) {
            const double a = StrToDbl(waarde);
            const double b = StrToDbl(bron.GetFieldDOS(veld));
            bron.SetFieldDbl(veld, rondaf(aftrekken ? b - a : b + a, kol.Deci), kol.DeciNulWeg, kol.Deci);
            gezet = true;
        }
    }
    return gezet;
}

}  // namespace ztlib
