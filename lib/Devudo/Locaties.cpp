#include "Devudo/Locaties.h"

#include <memory>

#include "Devudo/TekstBestand.h"
#include "Zelto/admin/Administratie.h"
#include "Zelto/settings/DataPaden.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "system/Files.h"
#include "system/IniFiles.h"

namespace Devudo {

Locaties* Locaties::s_Object = nullptr;

namespace {

AnsiString LijstBestand() {
    return ztlib::Administratie::Object()->Pad() + "\\loc.lst";
}

AnsiString PrinterBestand() {
    return ztlib::GetCommonAppDataPath() + "\\locprn.ini";
}

bool IsPrinterSleutel(const AnsiString& sleutel) {
    return sleutel.Length() >= 7 && sleutel.SubString(1, 7).LowerCase() == "printer";
}

}  // namespace

Locaties* Locaties::Object() {
    if (!s_Object) {
        // Kept even when the first read fails, so that later calls do not read again.
        s_Object = new Locaties();
        s_Object->Initialize();
    }
    return s_Object;
}

void Locaties::DestroyObject() {
    delete s_Object;
    s_Object = nullptr;
}

void Locaties::Initialize() {
    Lijst.clear();
    const int16_t witRegels =
        static_cast<int16_t>(TMemIniFile(ztlib::GetCommonAppDataPath() + "\\Settings.ini")
                                 .ReadInteger("Bestelbon", "WitRegels", 0));
    TStringList regels;
    const AnsiString lijstBestand = LijstBestand();
    if (FileExists(lijstBestand)) regels.LoadFromFile(lijstBestand);
    TMemIniFile ini(PrinterBestand());
    for (int i = 1; i < regels.GetCount(); ++i) {
        const AnsiString naam = regels.Get(i);
        if (naam.IsEmpty()) break;
        Locatie loc;
        loc.Naam = naam;
        TStringList sleutels;
        ini.ReadSection(naam, &sleutels);
        for (int k = 0; k < sleutels.GetCount(); ++k) {
            const AnsiString sleutel = sleutels.Get(k);
            if (IsPrinterSleutel(sleutel))
                loc.Printers.push_back(ini.ReadInteger(naam, sleutel, sleutel.Length() == 7 ? 1 : 0));
        }
        loc.EndFeed = ini.ReadInteger(naam, "EndFeed", 0);
        loc.Taal = static_cast<int8_t>(ini.ReadInteger(naam, "Taal", 0));
        loc.AfdrukPrompt = ini.ReadBool(naam, "AfdrukPrompt", false);
        loc.Cafetaria = ini.ReadBool(naam, "Cafetaria", naam.LowerCase() == "keuken");
        loc.SplitsVHN = ini.ReadBool(naam, "SplitsVHN", false);
        loc.DefOntvangTekst = ini.ReadBool(naam, "DefOntvangTekst", false);
        loc.ExtraOrderGeg = ini.ReadBool(naam, "ExtraOrderGeg", false);
        loc.WitRegelsBoven = static_cast<int16_t>(ini.ReadInteger(naam, "WitRegelsBoven", witRegels));
        loc.WitRegelsOnder = static_cast<int16_t>(ini.ReadInteger(naam, "WitRegelsOnder", 0));
        loc.Kopieen = static_cast<int16_t>(ini.ReadInteger(naam, "Kopieen", 1));
        Lijst.push_back(loc);
    }
}

const Locatie& Locaties::getLocatie(int index) const {
    if (index < 0 || index >= getAantal()) throw ERangeError("Locatie " + IntToStr(index) + " bestaat niet");
    return Lijst[static_cast<size_t>(index)];
}

const Locatie* Locaties::Zoek(const AnsiString& naam) const {
    for (const Locatie& loc : Lijst)
        if (loc == naam) return &loc;
    return nullptr;
}

bool Locaties::getLocatie(const AnsiString& naam, Locatie& uit) const {
    const Locatie* loc = Zoek(naam);
    if (!loc) return false;
    uit = *loc;
    return true;
}

AnsiString Locaties::BepaalLocatie(const AnsiString& naam) const {
    if (Lijst.empty()) return AnsiString();
    return Zoek(naam) ? naam : Lijst.front().Naam;
}

bool Locaties::GetVerdeelGangen(const AnsiString& naam) const {
    const Locatie* loc = Zoek(naam);
    return loc && loc->SplitsVHN;
}

void Locaties::SetVerdeelGangen(const AnsiString& naam, bool splits) {
    for (Locatie& loc : Lijst) {
        if (loc == naam) {
            loc.SplitsVHN = splits;
            return;
        }
    }
    Locatie nieuw;
    nieuw.Naam = naam;
    nieuw.SplitsVHN = splits;
    Lijst.push_back(nieuw);
}

int Locaties::getPrinter(const AnsiString& naam) const {
    if (Lijst.empty()) return 1;
    const Locatie* loc = Zoek(naam);
    if (!loc) loc = &Lijst.front();
    return loc->Printers.empty() ? 0 : loc->Printers.front();
}

void Locaties::setLocatieLst(const LocatieLst& lijst) {
    Lijst = lijst;
    TStringList regels;
    regels.LoadFromFile(LijstBestand());
    std::string data = (regels.GetCount() > 0 ? regels.Get(0) : AnsiString()).str() + "\r\n";
    for (const Locatie& loc : Lijst) data += loc.Naam.str() + "\r\n";
    SchrijfBestandHeel(LijstBestand(), data);

    TMemIniFile ini(PrinterBestand());
    TStringList secties;
    ini.ReadSections(&secties);
    for (int i = 0; i < secties.GetCount(); ++i) ini.EraseSection(secties.Get(i));
    for (const Locatie& loc : Lijst) {
        const AnsiString& s = loc.Naam;
        for (size_t p = 0; p < loc.Printers.size(); ++p)
            ini.WriteInteger(s,
                             p == 0 ? AnsiString("Printer") : "Printer" + IntToStr(static_cast<int>(p) + 1),
                             loc.Printers[p]);
        ini.WriteInteger(s, "EndFeed", loc.EndFeed);
        ini.WriteInteger(s, "Taal", loc.Taal);
        ini.WriteBool(s, "AfdrukPrompt", loc.AfdrukPrompt);
        ini.WriteBool(s, "Cafetaria", loc.Cafetaria);
        ini.WriteBool(s, "SplitsVHN", loc.SplitsVHN);
        ini.WriteBool(s, "DefOntvangTekst", loc.DefOntvangTekst);
        ini.WriteBool(s, "ExtraOrderGeg", loc.ExtraOrderGeg);
        ini.WriteInteger(s, "WitRegelsBoven", loc.WitRegelsBoven);
        ini.WriteInteger(s, "WitRegelsOnder", loc.WitRegelsOnder);
        ini.WriteInteger(s, "Kopieen", loc.Kopieen);
    }
    ini.UpdateFile();
}

void Locaties::getDefTekstLocaties(std::set<AnsiString>& uit) const {
    uit.clear();
    for (const Locatie& loc : Lijst)
        if (loc.DefOntvangTekst) uit.insert(loc.Naam);
}

}  // namespace Devudo
