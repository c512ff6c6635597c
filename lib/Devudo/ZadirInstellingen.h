#pragma once
// Settings groups the till keeps in its two till ini files besides the till
// settings object: the card-terminal link (machine file), deferred payments
// and balances (administration file), a section object on the administration
// file for other parts, the input limits of the sale screen, and the one-time
// conversion of an older till's VAT percentages into the yearly VAT files.
//
// Every write to the administration till ini, which all tills of the
// administration share, runs under the named lock "tolvar" and re-reads the
// file first, so one till never undoes what another wrote meanwhile.
#include <cstdint>

#include "Zelto/settings/Settings.h"
#include "rtl/AnsiString.h"

namespace Devudo {

// Section "PIN" of the machine till ini.
class PinSettings {
public:
    PinSettings();
    void Opslaan() const;

    int Type = 0;  // 0 none, 1 CCV, 2 ICL, 3 PayZone, 4 Atos VIC 1.06, 5 Atos VIC 1.07/11
    int COM = 1;
    bool PinCredit = false;
    int IclPrinterNr = 0;
    bool PinBonAfdrukken = true;
};

// Section "Uitgesteld" of the administration till ini, moved there once from
// the machine till ini.
class UitgesteldSettings {
public:
    static const char* const SECTIE_UITGESTELD;

    UitgesteldSettings();
    // From the administration file (true) or the machine file (false).
    void Inlezen(bool administratie);
    void Opslaan() const;

    bool ActiveerLimiet = false;
    double Limiet = 0;
    int8_t Actie = 0;  // 0 warn, 1 block
    bool ActiveerTegoedLimiet = false;
    double TegoedLimiet = 0;
    int8_t TegoedActie = 0;
    double Korting = 0;
    bool VraagMeerekenenOpenstaand = false;
};

// A section of the administration till ini; every write reaches the disk at once.
class ZadirAdminSettings : public ztlib::AbstractIniSettings {
public:
    explicit ZadirAdminSettings(const AnsiString& sectie);
    ~ZadirAdminSettings() override;

    void WriteBool(const AnsiString& key, bool value) override;
    void WriteInteger(const AnsiString& key, int value) override;
    void WriteDouble(const AnsiString& key, double value) override;
    void WriteString(const AnsiString& key, const AnsiString& value) override;
    void WriteDate(const AnsiString& key, const TDateTime& value) override;
    void WriteTime(const AnsiString& key, const TDateTime& value) override;
    void WriteFormPosSize(const AnsiString& key, TForm* form) override;
    void WriteFormSize(const AnsiString& key, TForm* form) override;
    void WriteFormPos(const AnsiString& key, TForm* form) override;
};

// Digits before the decimal separator of a quantity and of a price typed on
// the sale screen ("AantalLimiet", "PrijsLimiet" of section "Interface"; 5).
int GetAantalLimiet();
int GetPrijsLimiet();

// Stores the older till's VAT percentages (section "BTW" of the machine till
// ini, else the defaults of the booking year) as that year's VAT table, while
// the administration has no yearly VAT file at all.
void DoBtwInstellingOverzet();

}  // namespace Devudo
