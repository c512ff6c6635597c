#include "Devudo/ZadirInstellingen.h"

#include <memory>

#include "Devudo/OrvSettings.h"
#include "Devudo/ZadirSession.h"
#include "Zelto/articles/BtwGroepen.h"
#include "Zelto/files/Bestanden.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/text/Kalender.h"
#include "rtl/SysUtils.h"
#include "system/IniFiles.h"

namespace Devudo {

// ---- card terminal

PinSettings::PinSettings() {
    std::unique_ptr<TMemIniFile> ini = OpenZadirIni(true);
    Type = ini->ReadInteger("PIN", "Type", 0);
    COM = ini->ReadInteger("PIN", "COM", 1);
    PinCredit = ini->ReadBool("PIN", "PinCredit", false);
    IclPrinterNr = ini->ReadInteger("PIN", "IclPrinterNr", 0);
    PinBonAfdrukken = ini->ReadBool("PIN", "PinBonAfdrukken", true);
}

void PinSettings::Opslaan() const {
    std::unique_ptr<TMemIniFile> ini = OpenZadirIni(false);
    ini->WriteInteger("PIN", "Type", Type);
    ini->WriteInteger("PIN", "COM", COM);
    ini->WriteBool("PIN", "PinCredit", PinCredit);
    ini->WriteInteger("PIN", "IclPrinterNr", IclPrinterNr);
    ini->WriteBool("PIN", "PinBonAfdrukken", PinBonAfdrukken);
    ini->UpdateFile();
}

// ---- deferred payments

const char* const UitgesteldSettings::SECTIE_UITGESTELD = "Uitgesteld";

UitgesteldSettings::UitgesteldSettings() {
    Inlezen(true);
}

void UitgesteldSettings::Inlezen(bool administratie) {
    const AnsiString s = SECTIE_UITGESTELD;
    std::unique_ptr<TMemIniFile> ini = administratie ? OpenAdminIni() : OpenZadirIni(true);
    if (administratie && !ini->SectionExists(s)) {
        // The settings move once from the machine file to the administration's.
        Inlezen(false);
        Opslaan();
        VerwijderZadirIniSectie(s, true);
        return;
    }
    ActiveerLimiet = ini->ReadBool(s, "ActiveerLimiet", false);
    Limiet = ini->ReadFloat(s, "Limiet", 0);
    Actie = static_cast<int8_t>(ini->ReadInteger(s, "Actie", 0));
    ActiveerTegoedLimiet = ini->ReadBool(s, "ActiveerTegoedLimiet", false);
    TegoedLimiet = ini->ReadFloat(s, "TegoedLimiet", 0);
    TegoedActie = static_cast<int8_t>(ini->ReadInteger(s, "TegoedActie", 0));
    Korting = ini->ReadFloat(s, "Korting", 0);
    VraagMeerekenenOpenstaand = ini->ReadBool(s, "VraagMeerekenenOpenstaand", false);
}

void UitgesteldSettings::Opslaan() const {
    WijzigAdminIni([this](TMemIniFile& ini) {
        const AnsiString s = SECTIE_UITGESTELD;
        ini.WriteBool(s, "ActiveerLimiet", ActiveerLimiet);
        ini.WriteFloat(s, "Limiet", Limiet);
        ini.WriteInteger(s, "Actie", Actie);
        ini.WriteBool(s, "ActiveerTegoedLimiet", ActiveerTegoedLimiet);
        ini.WriteFloat(s, "TegoedLimiet", TegoedLimiet);
        ini.WriteInteger(s, "TegoedActie", TegoedActie);
        ini.WriteFloat(s, "Korting", Korting);
        ini.WriteBool(s, "VraagMeerekenenOpenstaand", VraagMeerekenenOpenstaand);
    });
}

// ---- a section of the administration till ini

ZadirAdminSettings::ZadirAdminSettings(const AnsiString& sectie) : AbstractIniSettings(sectie) {
    _Ini = new TIniFile(GetAdminIniNaam());
}

ZadirAdminSettings::~ZadirAdminSettings() = default;

void ZadirAdminSettings::WriteBool(const AnsiString& key, bool value) {
    MetAdminIniLock([&] { AbstractIniSettings::WriteBool(key, value); });
}
void ZadirAdminSettings::WriteInteger(const AnsiString& key, int value) {
    MetAdminIniLock([&] { AbstractIniSettings::WriteInteger(key, value); });
}
void ZadirAdminSettings::WriteDouble(const AnsiString& key, double value) {
    MetAdminIniLock([&] { AbstractIniSettings::WriteDouble(key, value); });
}
void ZadirAdminSettings::WriteString(const AnsiString& key, const AnsiString& value) {
    MetAdminIniLock([&] { AbstractIniSettings::WriteString(key, value); });
}
void ZadirAdminSettings::WriteDate(const AnsiString& key, const TDateTime& value) {
    MetAdminIniLock([&] { AbstractIniSettings::WriteDate(key, value); });
}
void ZadirAdminSettings::WriteTime(const AnsiString& key, const TDateTime& value) {
    MetAdminIniLock([&] { AbstractIniSettings::WriteTime(key, value); });
}
void ZadirAdminSettings::WriteFormPosSize(const AnsiString& key, TForm* form) {
    MetAdminIniLock([&] { AbstractIniSettings::WriteFormPosSize(key, form); });
}
void ZadirAdminSettings::WriteFormSize(const AnsiString& key, TForm* form) {
    MetAdminIniLock([&] { AbstractIniSettings::WriteFormSize(key, form); });
}
void ZadirAdminSettings::WriteFormPos(const AnsiString& key, TForm* form) {
    MetAdminIniLock([&] { AbstractIniSettings::WriteFormPos(key, form); });
}

// ---- input limits

int GetAantalLimiet() {
    return OpenAdminIni()->ReadInteger("Interface", "AantalLimiet", 5);
}

int GetPrijsLimiet() {
    return OpenAdminIni()->ReadInteger("Interface", "PrijsLimiet", 5);
}

// ---- VAT conversion

void DoBtwInstellingOverzet() {
    if (ztlib::FindFiles("stdgrb.bst", ztlib::YEAR2, nullptr, nullptr)) return;
    std::unique_ptr<TMemIniFile> ini = OpenZadirIni(false);
    const int jaar = ztlib::Jaar(ZadirSession::GetSession()->GetBoekdag());
    double perc[5] = {0, 0, 0, 0, 0};
    if (ini->SectionExists("BTW")) {
        for (int groep = 1; groep <= 4; ++groep) {
            const AnsiString sleutel = "groep" + IntToStr(groep);
            if (ini->ValueExists("BTW", sleutel)) perc[groep] = ini->ReadFloat("BTW", sleutel, 0);
        }
        ztlib::BtwGroepen::PutBtwPerJaar(jaar, perc);
        return;
    }
    perc[1] = 6;
    perc[2] = jaar > 2012 ? 21 : 19;
    ztlib::BtwGroepen::PutBtwPerJaar(jaar, perc);
    if (jaar == 2012) {
        // VAT group 2 went from 19 to 21 % on 1 October 2012: month rates.
        ztlib::WIN_btwperc_strukt rec{};
        rec.Actief = 19.0;
        for (int mnd = 0; mnd < 12; ++mnd) rec.Perc[mnd] = mnd < 9 ? 19.0 : 21.0;
        ztlib::RecordCache<ztlib::WIN_btwperc_strukt> maanden("btwpct", ztlib::YEAR2, false, true);
        maanden.Store(2012, 2, rec);
    }
}

}  // namespace Devudo
