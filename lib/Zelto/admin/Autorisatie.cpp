#include "Zelto/admin/Autorisatie.h"

#include <memory>
#include <vector>

#include "Zelto/admin/Administratie.h"
#include "Zelto/admin/Gebruikers.h"
#include "Zelto/dialogs/Meldingen.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"
#include "forms/Dialogs.h"
#include "forms/Forms.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "system/Files.h"
#include "system/IniFiles.h"

namespace ztlib {

Autor* Autor::s_UserObject = nullptr;

namespace {

// A flag as stored: any whole decimal number other than 0 allows; anything
// else, an empty value included, refuses.
bool LeesVlag(const AnsiString& waarde) {
    const std::string& s = waarde.str();
    size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    if (i == s.size()) return false;
    bool nul = true;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        if (s[i] != '0') nul = false;
    }
    return !nul;
}

// The decision of Toegang on a table.
bool Beslis(const Autor::t_Rechten& rechten, const AnsiString& groep, const AnsiString& onderdeel) {
    const bool start = !(AnsiLowerCase(groep) == "facturering" && AnsiLowerCase(onderdeel) == "dispuut");
    bool result = start;
    auto extra = rechten.find(AnsiString("_Extra"));
    if (extra != rechten.end()) {
        auto admin = extra->second.find(AnsiString("Admin"));
        if (admin != extra->second.end()) result = admin->second;
    }
    if (!result) return false;
    auto g = rechten.find(groep);
    if (g != rechten.end()) {
        auto o = g->second.find(onderdeel);
        if (o != g->second.end()) return o->second;
    }
    return start;
}

}  // namespace

void Autor::SetUserObject(const AnsiString& naam) {
    delete s_UserObject;
    s_UserObject = nullptr;
    s_UserObject = new Autor(naam);
    s_UserObject->Lees();
}

void Autor::Destroy() {
    delete s_UserObject;
    s_UserObject = nullptr;
}

bool Autor::ToegestaanZM(const AnsiString& groep, const AnsiString& onderdeel) {
    if (!s_UserObject) return Beslis(t_Rechten(), groep, onderdeel);
    return s_UserObject->Toegang(groep, onderdeel);
}

bool Autor::Toegestaan(const AnsiString& groep, const AnsiString& onderdeel, const AnsiString& titel) {
    if (ToegestaanZM(groep, onderdeel)) return true;
    // An error box with the OK button; the answer does not matter.
    ErrorMsg(WeigeringsTekst(groep, onderdeel), titel, 0);
    return false;
}

AnsiString Autor::WeigeringsTekst(const AnsiString& groep, const AnsiString& onderdeel) {
    // The catalogue only words a refusal, so it is opened only then.
    AnsiString omschrijving;
    {
        TIniFile catalogus(Administratie::Object()->BasisPad() + "\\win_usr\\autor.dat");
        omschrijving = catalogus.ReadString(groep, onderdeel, "");
    }
    return _TAAL("U bent niet geautoriseerd voor dit onderdeel!") + "\n" +
           AnsiString(ZltFormat(_TAAL("Autorisatie groep: \"{1}\" onderdeel: \"{2}\""))
                      << groep << omschrijving) +
           "\n" + AnsiString(ZltFormat(_TAAL("Gebruikersnaam: {1}")) << UserName());
}

AnsiString Autor::Bestand() const {
    return Administratie::Object()->Pad() + "\\win_usr\\" + m_Naam + "\\autor.dat";
}

bool Autor::Lees() {
    m_Rechten.clear();
    TIniFile ini(Bestand());
    TStringList secties;
    ini.ReadSections(&secties);
    AnsiString opgeslagen;
    for (int s = 0; s < secties.Count; ++s) {
        const AnsiString sectie = secties[s];
        const bool extra = AnsiLowerCase(sectie) == "_extra";
        TStringList sleutels;
        ini.ReadSection(sectie, &sleutels);
        for (int k = 0; k < sleutels.Count; ++k) {
            const AnsiString sleutel = sleutels[k];
            if (extra && sleutel == "Code") continue;
            m_Rechten[sectie][sleutel] = LeesVlag(ini.ReadString(sectie, sleutel, ""));
        }
    }
    opgeslagen = ini.ReadString("_Extra", "Code", "");
    m_Geldig = Code(m_Rechten, m_Naam) == opgeslagen;
    return m_Geldig;
}

bool Autor::Toegang(const AnsiString& groep, const AnsiString& onderdeel) const {
    return Beslis(m_Rechten, groep, onderdeel);
}

void Autor::Instellen(const AnsiString& groep, const AnsiString& onderdeel, bool toegestaan) {
    m_Rechten[groep][onderdeel] = toegestaan;
}

void Autor::Opslaan() {
    const AnsiString map = Administratie::Object()->Pad() + "\\win_usr";
    if (!DirectoryExists(map)) CreateDir(map);
    if (!DirectoryExists(map + "\\" + m_Naam)) CreateDir(map + "\\" + m_Naam);
    TIniFile ini(Bestand());
    for (const auto& [groep, onderdelen] : m_Rechten)
        for (const auto& [onderdeel, vlag] : onderdelen) ini.WriteString(groep, onderdeel, vlag ? "1" : "0");
    ini.WriteString("_Extra", "Code", Code(m_Rechten, m_Naam));
}

AnsiString Autor::Code(const t_Rechten& rechten, const AnsiString& naam) {
    // Five flags give one character of 32 (0-9, A-V); each character also
    // takes in one character of the name and the value before it, so the
    // same rights under another name give another code.
    constexpr int kBreedte = 5;
    std::vector<bool> bits;
    for (const auto& [groep, onderdelen] : rechten)
        for (const auto& [onderdeel, vlag] : onderdelen) bits.push_back(vlag);
    const std::string& n = naam.str();
    std::string code;
    unsigned vorige = 0;
    for (size_t i = 0; i < bits.size(); i += kBreedte) {
        unsigned waarde = 0;
        for (size_t b = 0; b < kBreedte && i + b < bits.size(); ++b)
            if (bits[i + b]) waarde |= 1u << b;
        const unsigned teken = n.empty() ? 0u : static_cast<unsigned char>(n[code.size() % n.size()]);
        const unsigned v = (waarde + teken + 7u * vorige) % 32u;
        code += static_cast<char>(v < 10 ? '0' + v : 'A' + (v - 10));
        vorige = v;
    }
    return AnsiString(code);
}

}  // namespace ztlib
