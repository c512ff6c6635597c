#pragma once
// The till ini "Tolvar.ini": one per machine (in the product's folder of the
// common application data) and one per administration (in its data folder);
// the till-wide settings read from the machine file; and the till's printer
// list.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "rtl/AnsiString.h"
#include "system/IniFiles.h"

class TListBox;
class TPrinterSetupDialog;

namespace Devudo {

// 255: no printer.
using t_PrinterSoort = uint8_t;
using t_WeegschaalSoort = uint8_t;

struct t_PrinterInst {
    t_PrinterSoort Soort = 255;
    AnsiString Naam;
    AnsiString Model;
    int16_t RemoteNr = 1;
    int8_t ComModel = 0;
    int ComPort = 1;
    int Baudrate = 9600;

    // The keys of one printer, each base name followed by nr.
    void Inlezen(TCustomIniFile* ini, const AnsiString& sectie, const AnsiString& nr);
    void Opslaan(TCustomIniFile* ini, const AnsiString& sectie, const AnsiString& nr) const;
};
using t_PrinterInstLst = std::vector<t_PrinterInst>;

// Resizes the list to count entries and reads printers 1 .. count.
void AllePrintersInlezen(TCustomIniFile* ini, const AnsiString& sectie, int count, t_PrinterInstLst& lijst);
// Writes every entry; not the count.
void AllePrintersOpslaan(TCustomIniFile* ini, const AnsiString& sectie, const t_PrinterInstLst& lijst);

// One line per printer: the number, the kind and what the kind needs (the
// Windows printer of the printer's set-up file, the number on the master
// till, the serial port and model, or the name).
void UpdatePrinterListbox(TListBox* listbox, const t_PrinterInstLst& lijst, TPrinterSetupDialog* dialoog);

AnsiString PrinterSoort2String(t_PrinterSoort soort);
int String2PrinterSoort(const AnsiString& tekst);  // -1 when no kind has the text
AnsiString WeegschaalSoort2String(t_WeegschaalSoort soort);
int String2WeegschaalSoort(const AnsiString& tekst);

// The machine till ini of the running product or of a named one (empty: the
// running product). With the fallback a missing file gives the installation's
// Settings\Tolvar.ini instead. Readers ask for the fallback; writers never.
AnsiString GetSettingsIniNaam(bool fallback);
AnsiString GetSettingsIniNaamProduct(bool fallback, const AnsiString& product);
std::unique_ptr<TMemIniFile> OpenZadirIni(bool fallback);
std::unique_ptr<TMemIniFile> OpenZadirIniProduct(const AnsiString& product, bool fallback);
// Erases a section of the machine till ini when the file has it; a file
// without it is not written, since an empty machine file would hide the
// installation's copy from every reader.
void VerwijderZadirIniSectie(const AnsiString& sectie, bool fallback);

// The administration till ini, shared by all tills of the administration.
AnsiString GetAdminIniNaam();
std::unique_ptr<TMemIniFile> OpenAdminIni();
// Changes the administration till ini without losing what another till
// wrote meanwhile: under the named lock "tolvar" the file is read afresh,
// wijzig changes it and it is written back. Raises when the lock cannot be
// taken or the file cannot be written.
void WijzigAdminIni(const std::function<void(TMemIniFile&)>& wijzig);
// Runs werk while holding the named lock "tolvar" that every writer of the
// administration till ini takes; raises when the lock cannot be taken.
void MetAdminIniLock(const std::function<void()>& werk);

class OrvSettings {
public:
    static OrvSettings* Object();
    static OrvSettings* s_Object;

    OrvSettings();
    void LeesSettings();
    // Writes every field to the machine till ini and writes it back; the keys
    // of others in the file stay. A write error reaches the caller.
    void SchrijfSettings();

    AnsiString GetDispTekst(int index) const { return DispTekst[index == 1 ? 1 : 0]; }
    void SetDispTekst(int index, const AnsiString& tekst) { DispTekst[index == 1 ? 1 : 0] = tekst; }
    void SetAantalRegels(int n) { AantalRegels = n < 1 ? 1 : n; }

    int getLaatstePrinterIndex() const { return static_cast<int>(Printers.size()); }
    AnsiString getPrinterNaam(int n) const;
    AnsiString getPrinterModel(int n) const;
    t_PrinterSoort getPrinterSoort(int n) const;
    int16_t getPrinterRemoteNr(int n) const;
    void setPrinterNaam(int n, const AnsiString& naam);
    void setPrinterModel(int n, const AnsiString& model);
    void setPrinterRemoteNr(int n, int16_t nr);
    // Kind 255 removes the printer, and every kind-255 entry at the end.
    void setPrinterSoort(int n, t_PrinterSoort soort);

    t_PrinterInstLst Printers;
    int WitRegelsVooraan = 0;
    bool ArtGroep1Bovenaan = false;
    bool ExclusiefBtw = false;
    bool GeenTafels = false;
    bool EigenKnoppen = false;
    bool KopDatum = true;
    bool KopTijd = false;
    bool KopAdminNr = true;
    bool KopDagboekDatum = false;
    double StatiegeldWaarde = 0;
    bool BestelBonTekstGroot = false;
    bool ContantAfronden = false;
    AnsiString KeukenSchermMap;
    int Kolommen = 12;
    int KnopGrote = 48;
    AnsiString Kamers;
    bool EnableBonPrn2 = false;
    AnsiString DispTekst[2] = {" Orvane", " Orvane"};
    // 0 "Uit", 1 "Laatste regel", 2 "Volledig"; the ini holds this minus 1.
    int8_t Verdichten = 2;
    bool AutoShowKb = true;
    AnsiString DisplayNaam;
    int BonPrinter = 1;
    AnsiString OskProg = "osk.exe";
    bool AutoPrintBon = true;
    bool MedewerkerVerplicht = false;
    bool SelPerBon = false;
    bool WWPrompt = false;
    bool OpBon = true;
    int AantalRegels = 4;
    int AantalTafels = 40;
    bool LadeBesturingsknop = false;
    bool AutoNieuweBon = false;

private:
    t_PrinterInst* Printer(int n, bool groei);
    const t_PrinterInst* Printer(int n) const;
};

}  // namespace Devudo
