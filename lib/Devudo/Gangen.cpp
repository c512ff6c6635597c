#include "Devudo/Gangen.h"

#include <memory>

#include "Zelto/EZelto.h"
#include "Zelto/admin/Administratie.h"
#include "rtl/SysUtils.h"
#include "system/Files.h"
#include "system/IniFiles.h"

namespace Devudo {

GangenLijst* GangenLijst::s_Object = nullptr;

AnsiString Gang::GetDescription() const {
    return description.IsEmpty() ? AnsiString(std::string(1, letter)) : description;
}

GangenLijst* GangenLijst::GetObjectA() {
    if (!s_Object) {
        s_Object = new GangenLijst();
        s_Object->GangenInlezen();
    }
    return s_Object;
}

void GangenLijst::DestroyObject() {
    delete s_Object;
    s_Object = nullptr;
}

AnsiString GangenLijst::Bestand() {
    return ztlib::Administratie::Object()->Pad() + "\\Gangen.ini";
}

char GangenLijst::GangToChar(int gang) {
    const GangenLijst* lijst = GetObjectA();
    if (gang <= 0 || gang > lijst->GetAantal()) return ' ';
    return lijst->m_Gangen[static_cast<size_t>(gang - 1)].letter;
}

const Gang& GangenLijst::GetGang(int gang) const {
    ZT_PRECONDITION(gang > 0);
    if (gang > GetAantal())
        throw ztlib::EMLogic("Voorwaarde niet voldaan: gang <= (int)m_Gangen.size()", ZT_SOURCE_LOCATION);
    return m_Gangen[static_cast<size_t>(gang - 1)];
}

void GangenLijst::SetGang(int gang, const Gang& waarde) {
    ZT_PRECONDITION(gang > 0);
    if (gang > GetAantal()) m_Gangen.resize(static_cast<size_t>(gang));
    m_Gangen[static_cast<size_t>(gang - 1)] = waarde;
}

int GangenLijst::GetGangByName(const AnsiString& naam) const {
    if (naam.Trim().IsEmpty()) return 0;
    const AnsiString klein = naam.LowerCase();
    for (size_t i = 0; i < m_Gangen.size(); ++i)
        if (m_Gangen[i].description.LowerCase() == klein) return static_cast<int>(i) + 1;
    // The Dutch course words by list length: starter, main course, dessert.
    static const struct {
        int aantal, voor, hoofd, na;
    } woorden[] = {{3, 1, 2, 3}, {5, 1, 3, 5}, {7, 2, 4, 5}};
    for (const auto& w : woorden) {
        if (w.aantal != GetAantal()) continue;
        if (klein == "voor") return w.voor;
        if (klein == "hoofd") return w.hoofd;
        if (klein == "na") return w.na;
    }
    return 0;
}

void GangenLijst::GangenInlezen() {
    const AnsiString bestand = Bestand();
    if (!FileExists(bestand)) {
        TMemIniFile nieuw(bestand);
        nieuw.WriteInteger("Gangen", "Aantal", 3);
        nieuw.WriteInteger("Gangen", "Default", 2);
        const char* const standaard[][2] = {{"V", "Voor"}, {"H", "Hoofd"}, {"N", "Na"}};
        for (int i = 1; i <= 3; ++i) {
            nieuw.WriteString("Gang_" + IntToStr(i), "Letter", standaard[i - 1][0]);
            nieuw.WriteString("Gang_" + IntToStr(i), "BestelBon", standaard[i - 1][1]);
        }
        nieuw.UpdateFile();
    }
    TMemIniFile ini(bestand);
    m_Gangen.clear();
    const int aantal = ini.ReadInteger("Gangen", "Aantal", 3);
    m_DefaultGang = ini.ReadInteger("Gangen", "Default", -1);
    if (m_DefaultGang == -1) m_DefaultGang = aantal == 3 ? 2 : aantal == 5 ? 3 : aantal == 7 ? 4 : 0;
    for (int i = 1; i <= aantal; ++i) {
        const AnsiString sectie = "Gang_" + IntToStr(i);
        const AnsiString letter = ini.ReadString(sectie, "Letter", "");
        m_Gangen.emplace_back(letter.IsEmpty() ? static_cast<char>('0' + i) : letter[1],
                              ini.ReadString(sectie, "BestelBon", ""));
    }
}

void GangenLijst::GangenOpslaan() const {
    TMemIniFile ini(Bestand());
    ini.WriteInteger("Gangen", "Aantal", GetAantal());
    ini.WriteInteger("Gangen", "Default", m_DefaultGang);
    for (int i = 1; i <= GetAantal(); ++i) {
        const Gang& gang = m_Gangen[static_cast<size_t>(i - 1)];
        ini.WriteString("Gang_" + IntToStr(i), "Letter", AnsiString(std::string(1, gang.letter)));
        ini.WriteString("Gang_" + IntToStr(i), "BestelBon", gang.description);
    }
    ini.UpdateFile();
}

}  // namespace Devudo
