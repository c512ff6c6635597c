#include "Devudo/ZadirSettings.h"

#include "Devudo/ZadirSession.h"
#include "Zelto/admin/Administratie.h"
#include "Zelto/text/Getallen.h"
#include "rtl/SysUtils.h"

namespace Devudo {

std::map<AnsiString, TMemIniFile*> ZadirSettings::GlobalInis;
std::map<ZadirSettings::ZadirKey, TMemIniFile*> ZadirSettings::ZadirInis;

namespace {

AnsiString CfgMap() {
    return ztlib::Administratie::Object()->Pad() + "\\orv_cfg";
}

}  // namespace

TMemIniFile* ZadirSettings::GetAdminIni(const AnsiString& naam) {
    const AnsiString sleutel = LowerCase(naam);
    auto it = GlobalInis.find(sleutel);
    if (it != GlobalInis.end()) return it->second;
    const AnsiString map = CfgMap();
    ztlib::CheckCreateDir(map);
    // Kept for the life of the process.
    auto* ini = new TMemIniFile(map + "\\" + sleutel + ".ini");
    GlobalInis[sleutel] = ini;
    return ini;
}

TMemIniFile* ZadirSettings::GetZadirIni(const AnsiString& naam) {
    const ZadirKey sleutel{ZadirSession::GetSession()->GetZadirNr(), LowerCase(naam)};
    auto it = ZadirInis.find(sleutel);
    if (it != ZadirInis.end()) return it->second;
    const AnsiString map = CfgMap() + "\\zadir" + ztlib::Int2Str(sleutel.zadir, 3, '0', true);
    ztlib::CheckCreateDir(CfgMap());
    ztlib::CheckCreateDir(map);
    auto* ini = new TMemIniFile(map + "\\" + sleutel.naam + ".ini");
    ZadirInis[sleutel] = ini;
    return ini;
}

TMemIniFile* ZadirSettings::GetIni(const AnsiString& naam, const AnsiString& sectie,
                                   const AnsiString& sleutel) {
    TMemIniFile* zadir = GetZadirIni(naam);
    if (zadir->ValueExists(sectie, sleutel)) return zadir;
    return GetAdminIni(naam);
}

AnsiString ZadirSettings::ReadString(const AnsiString& naam, const AnsiString& sectie,
                                     const AnsiString& sleutel, const AnsiString& standaard) {
    return GetIni(naam, sectie, sleutel)->ReadString(sectie, sleutel, standaard);
}

bool ZadirSettings::ReadBool(const AnsiString& naam, const AnsiString& sectie, const AnsiString& sleutel,
                             bool standaard) {
    return GetIni(naam, sectie, sleutel)->ReadBool(sectie, sleutel, standaard);
}

int ZadirSettings::ReadInteger(const AnsiString& naam, const AnsiString& sectie, const AnsiString& sleutel,
                               int standaard) {
    return GetIni(naam, sectie, sleutel)->ReadInteger(sectie, sleutel, standaard);
}

double ZadirSettings::ReadFloat(const AnsiString& naam, const AnsiString& sectie, const AnsiString& sleutel,
                                double standaard) {
    return GetIni(naam, sectie, sleutel)->ReadFloat(sectie, sleutel, standaard);
}

TDateTime ZadirSettings::ReadDate(const AnsiString& naam, const AnsiString& sectie, const AnsiString& sleutel,
                                  TDateTime standaard) {
    return GetIni(naam, sectie, sleutel)->ReadDate(sectie, sleutel, standaard);
}

TDateTime ZadirSettings::ReadDateTime(const AnsiString& naam, const AnsiString& sectie,
                                      const AnsiString& sleutel, TDateTime standaard) {
    return GetIni(naam, sectie, sleutel)->ReadDateTime(sectie, sleutel, standaard);
}

TDateTime ZadirSettings::ReadTime(const AnsiString& naam, const AnsiString& sectie, const AnsiString& sleutel,
                                  TDateTime standaard) {
    return GetIni(naam, sectie, sleutel)->ReadTime(sectie, sleutel, standaard);
}

void ZadirSettings::ReadSection(const AnsiString& naam, const AnsiString& sectie, TStrings* lijst) {
    GetAdminIni(naam)->ReadSection(sectie, lijst);
}

}  // namespace Devudo
