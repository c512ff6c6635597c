// Address blocks, house numbers and postal barcode texts of relation cards,
// and the label fragments that mark personal-data fields.
#include <cctype>
#include <memory>

#include "Zelto/admin/Administratie.h"
#include "Zelto/cards/BestSource.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "system/IniFiles.h"

namespace ztlib {

namespace {

bool IsAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

const char* const kPersoonsVelden[] = {
    "naam",     "adres",     "postc",    "postk",    "plaats",   "contact", "kontactp", "kontaktp",
    "contaktp", "persoon",   "bez.",     "bez-",     "afl.",     "afl-",    "land",     "straat",
    "voorlet",  "voornm",    "email",    "e-mail",   "telefoon", "tel.nr",  "telnr",    "mobiel",
    "fax",      "iban",      "btw-num",  "btwnum",   "btw.num",  "bank",    "bic",      "kvk",
    "pasn",     "geb.datum", "geboorte", "leeftijd", "web-site", "website", "aanhef",
};

AnsiString PersoonsVeldenIni() {
    return Administratie::Object()->Pad() + "\\best_persoonsvelden.ini";
}

}  // namespace

void TBestSource::SplitsString(const AnsiString& tekst, int maxLengte, AnsiString& deel1,
                               AnsiString& deel2) const {
    std::string t = tekst.str();
    while (!t.empty() && static_cast<unsigned char>(t.back()) <= ' ') t.pop_back();
    if (static_cast<int>(t.size()) <= maxLengte) {
        deel1 = t;
        deel2 = "";
        return;
    }
    int n = maxLengte;
    while (n >= 1 && IsAsciiAlnum(t[static_cast<size_t>(n)])) --n;
    if (n < 1) n = maxLengte;
    deel1 = AnsiString(t.substr(0, static_cast<size_t>(n))).TrimRight();
    deel2 = AnsiString(t.substr(static_cast<size_t>(n))).TrimLeft();
}

void TBestSource::GetNAW(TStrings* lijst, bool metContact) const {
    AnsiString deel1, deel2;
    SplitsString(GetField(veldNaamOmgekeerd), 39, deel1, deel2);
    lijst->Add(deel1);
    if (!deel2.IsEmpty()) lijst->Add(deel2);
    if (metContact && !GetField(veldContactpersoon).Trim().IsEmpty())
        lijst->Add(GetField(veldContactpersoon).Trim());
    lijst->Add(GetField(veldAdres));
    lijst->Add((GetField(veldPostcode) + " " + GetField(veldPlaats)).Trim());
    lijst->Add(GetField(veldLand));
}

void TBestSource::GetAfleverAdres(TStrings* lijst, bool metContact) const {
    AnsiString deel1, deel2;
    SplitsString(GetField(veldNaamOmgekeerd), 39, deel1, deel2);
    lijst->Add(deel1);
    if (!deel2.IsEmpty()) lijst->Add(deel2);
    if (metContact && !GetField(veldContactpersoon).Trim().IsEmpty())
        lijst->Add(GetField(veldContactpersoon).Trim());
    const AnsiString adres = GetField(veldAflAdres).Trim();
    lijst->Add(adres.IsEmpty() ? GetField(veldAdres) : adres);
    const AnsiString plaats = (GetField(veldAflPostcode) + " " + GetField(veldAflPlaats)).Trim();
    lijst->Add(plaats.IsEmpty() ? (GetField(veldPostcode) + " " + GetField(veldPlaats)).Trim() : plaats);
    const AnsiString land = GetField(veldAflLand).Trim();
    lijst->Add(land.IsEmpty() ? GetField(veldLand) : land);
}

AnsiString TBestSource::GetHuisNr() {
    if (m_Naam.LowerCase() != "best") return "";
    const int veld = VeldZoek("huisn", zmBegintMet);
    const AnsiString huisnr = veld > 0 ? GetFieldDOS(veld) : AnsiString();
    const std::string a = GetField(veldAdres).Trim().str();
    const size_t cijfer = a.find_last_of("0123456789");
    if (a.empty() || cijfer == std::string::npos) return huisnr;
    const size_t blanco = a.rfind(' ', cijfer);
    return AnsiString(blanco == std::string::npos ? a : a.substr(blanco + 1)).Trim();
}

AnsiString TBestSource::GetKix() {
    if (m_Naam.LowerCase() != "best") return "";
    std::string h = GetHuisNr().LowerCase().str();
    if (h.empty()) return "";
    for (char& c : h)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) c = ' ';
    const size_t grens = h.find_first_not_of("0123456789");
    AnsiString nummer = AnsiString(h.substr(0, grens)).Trim();
    AnsiString toevoeging = grens == std::string::npos ? AnsiString() : AnsiString(h.substr(grens)).Trim();
    nummer = nummer.SubString(1, 5);
    toevoeging = toevoeging.SubString(1, 6);

    const AnsiString p = GetField(veldPostcode).Trim().UpperCase();
    if (p.Length() <= 5) return "";
    const AnsiString cijfers = p.SubString(1, 4).Trim();
    const AnsiString letters = p.SubString(5, p.Length() - 4).Trim();
    if (StrToIntDef(cijfers, 0) == 0 || letters.Length() != 2) return "";
    AnsiString kix = cijfers + letters + nummer;
    if (!toevoeging.IsEmpty()) kix += "X" + toevoeging;
    return kix;
}

std::vector<AnsiString> TBestSource::GetPersoonsVelden() {
    TIniFile ini(PersoonsVeldenIni());
    TStringList sleutels;
    ini.ReadSection("velden", &sleutels);
    std::vector<AnsiString> velden;
    for (int i = 0; i < sleutels.Count; ++i) {
        const AnsiString waarde = ini.ReadString("velden", sleutels.Get(i), "").Trim().LowerCase();
        if (!waarde.IsEmpty()) velden.push_back(waarde);
    }
    if (velden.empty()) {
        for (const char* veld : kPersoonsVelden) velden.push_back(veld);
        SetPersoonsVelden(velden);
    }
    return velden;
}

void TBestSource::SetPersoonsVelden(const std::vector<AnsiString>& velden) {
    TIniFile ini(PersoonsVeldenIni());
    ini.EraseSection("velden");
    for (size_t i = 0; i < velden.size(); ++i)
        ini.WriteString("velden", "veld" + AnsiString(int(i + 1)), velden[i]);
    ini.UpdateFile();
}

}  // namespace ztlib
