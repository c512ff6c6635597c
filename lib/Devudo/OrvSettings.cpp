#include "Devudo/OrvSettings.h"

#include "DevudoHardware/PrinterCom.h"
#include "Zelto/admin/Administratie.h"
#include "Zelto/files/Locks.h"
#include "Zelto/settings/Config.h"
#include "Zelto/settings/DataPaden.h"
#include "Zelto/text/TextUtil.h"
#include "draw/Printers.h"
#include "forms/Dialogs.h"
#include "forms/StdCtrls.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"
#include "system/Files.h"
#include "system/ScopeExit.h"

namespace Devudo {

namespace {

const char* const kPrinterSoorten[] = {"Epson <= 2.50", "Windows", "Server",
                                       "COM-poort",     "Bizerba", "Epson >= 2.60"};
const char* const kWeegschaalSoorten[] = {"AllScales PB-serie", "Dibal Model F (Anker protocol)",
                                          "Avery Berkel", "Bizerba"};

AnsiString SoortSleutel() {
    return ztlib::g_ProductName == "ZeltoKS" ? "Soort" : "PrinterSoort";
}
AnsiString NaamSleutel() {
    return ztlib::g_ProductName == "ZeltoKS" ? "Naam" : "Printer";
}

// A number at the start of text, or the default when there is none.
int GetalOf(const AnsiString& tekst, int standaard) {
    int v = 0;
    return TryStrToInt(tekst.Trim(), v) ? v : standaard;
}

}  // namespace

void t_PrinterInst::Inlezen(TCustomIniFile* ini, const AnsiString& sectie, const AnsiString& nr) {
    Soort = static_cast<t_PrinterSoort>(ini->ReadInteger(sectie, SoortSleutel() + nr, 0));
    Naam = ini->ReadString(sectie, NaamSleutel() + nr, "");
    Model = ini->ReadString(sectie, "PrinterModel" + nr, "Standaard");
    RemoteNr = static_cast<int16_t>(ini->ReadInteger(sectie, "PrinterNr" + nr, 1));
    ComModel = static_cast<int8_t>(ini->ReadInteger(sectie, "ComModel" + nr, 2));
    ComPort = ini->ReadInteger(sectie, "ComPort" + nr, 1);
    Baudrate = ini->ReadInteger(sectie, "Baudrate" + nr, 9600);
    // The older notation of a serial printer: "$COM<port>:<baud>" as the name.
    if (Soort == 0 && Naam.SubString(1, 4) == "$COM") {
        std::vector<AnsiString> delen;
        AnsiString rest = Naam.SubString(5, Naam.Length());
        while (!rest.IsEmpty()) {
            const int p = rest.Pos(":");
            if (p == 0) {
                delen.push_back(rest);
                break;
            }
            delen.push_back(rest.SubString(1, p - 1));
            rest = rest.SubString(p + 1, rest.Length());
        }
        ComPort = delen.size() > 0 ? GetalOf(delen[0], 1) : 1;
        Baudrate = delen.size() > 1 ? GetalOf(delen[1], 9600) : 9600;
        Soort = 3;
        Naam = "";
        ComModel = 2;
    }
}

void t_PrinterInst::Opslaan(TCustomIniFile* ini, const AnsiString& sectie, const AnsiString& nr) const {
    ini->WriteInteger(sectie, SoortSleutel() + nr, static_cast<int8_t>(Soort));
    ini->WriteString(sectie, NaamSleutel() + nr, Naam);
    ini->WriteString(sectie, "PrinterModel" + nr, Model);
    ini->WriteInteger(sectie, "PrinterNr" + nr, RemoteNr);
    ini->WriteInteger(sectie, "ComModel" + nr, ComModel);
    ini->WriteInteger(sectie, "ComPort" + nr, ComPort);
    ini->WriteInteger(sectie, "Baudrate" + nr, Baudrate);
}

void AllePrintersInlezen(TCustomIniFile* ini, const AnsiString& sectie, int count, t_PrinterInstLst& lijst) {
    // A negative count (a hand-edited file) reads as no printers.
    lijst.resize(count > 0 ? static_cast<size_t>(count) : 0);
    for (int i = 0; i < count; ++i) lijst[static_cast<size_t>(i)].Inlezen(ini, sectie, IntToStr(i + 1));
}

void AllePrintersOpslaan(TCustomIniFile* ini, const AnsiString& sectie, const t_PrinterInstLst& lijst) {
    for (size_t i = 0; i < lijst.size(); ++i)
        lijst[i].Opslaan(ini, sectie, IntToStr(static_cast<int>(i + 1)));
}

template <size_t N>
AnsiString TekstVan(const char* const (&tabel)[N], uint8_t code) {
    return code < N ? AnsiString(tabel[code]) : AnsiString();
}

template <size_t N>
int CodeVan(const char* const (&tabel)[N], const AnsiString& tekst) {
    for (size_t i = 0; i < N; ++i)
        if (tekst == tabel[i]) return static_cast<int>(i);
    return -1;
}

AnsiString PrinterSoort2String(t_PrinterSoort soort) {
    return TekstVan(kPrinterSoorten, soort);
}
int String2PrinterSoort(const AnsiString& tekst) {
    return CodeVan(kPrinterSoorten, tekst);
}
AnsiString WeegschaalSoort2String(t_WeegschaalSoort soort) {
    return TekstVan(kWeegschaalSoorten, soort);
}
int String2WeegschaalSoort(const AnsiString& tekst) {
    return CodeVan(kWeegschaalSoorten, tekst);
}

namespace {

// The printer that printer n's set-up file selects, or "?" when none is.
AnsiString WindowsPrinter(int n, TPrinterSetupDialog* dialoog) {
    const AnsiString naam = "Printer" + IntToStr(n) + ".cfg";
    AnsiString bestand = ztlib::GetCommonAppDataPath() + "\\" + naam;
    if (!FileExists(bestand)) bestand = ztlib::InstallPath() + "\\Settings\\" + naam;
    TPrinter* printer = Printers::Printer();
    printer->LoadSetup(bestand);
    const AnsiString gekozen = printer->PrinterName();
    if (dialoog) dialoog->SetPrinterName(gekozen);
    return gekozen.IsEmpty() ? AnsiString("?") : gekozen;
}

AnsiString SerieelModel(int8_t model) {
    const int aantal = ZadirPrinterCom::GetAantalModellen();
    for (int i = 0; i < aantal; ++i) {
        const auto& p = ZadirPrinterCom::s_PrinterParams[i];
        if (p.Model == static_cast<uint8_t>(model))
            return AnsiString(p.Maker).TrimRight() + " " + AnsiString(p.Name).TrimRight();
    }
    return "FOUTIEF MODEL";
}

}  // namespace

void UpdatePrinterListbox(TListBox* listbox, const t_PrinterInstLst& lijst, TPrinterSetupDialog* dialoog) {
    TStrings* items = listbox->Items();
    items->Clear();
    for (size_t i = 0; i < lijst.size(); ++i) {
        const int n = static_cast<int>(i + 1);
        const t_PrinterInst& p = lijst[i];
        AnsiString regel;
        regel.sprintf("%02d ", n);
        if (p.Soort != 255) {
            regel += PrinterSoort2String(p.Soort);
            regel +=
                regel.Length() < 15 ? AnsiString::StringOfChar(' ', 15 - regel.Length()) : AnsiString(" ");
            switch (p.Soort) {
                case 1:
                    regel += WindowsPrinter(n, dialoog) + " (" + p.Model + ")";
                    break;
                case 2:
                    regel.cat_sprintf("%02d", p.RemoteNr);
                    break;
                case 3:
                    regel += "COM" + IntToStr(p.ComPort) + " " + SerieelModel(p.ComModel);
                    break;
                case 0:
                case 4:
                case 5:
                    regel += p.Naam;
                    break;
                default:
                    break;
            }
        }
        items->Add(regel);
    }
}

AnsiString GetSettingsIniNaamProduct(bool fallback, const AnsiString& product) {
    const AnsiString map =
        product.IsEmpty() ? ztlib::GetCommonAppDataPath() : ztlib::GetCommonAppDataPathProduct(product);
    const AnsiString naam = map + "\\Tolvar.ini";
    if (fallback && !FileExists(naam)) return ztlib::InstallPath() + "\\Settings\\Tolvar.ini";
    return naam;
}

AnsiString GetSettingsIniNaam(bool fallback) {
    return GetSettingsIniNaamProduct(fallback, "");
}

std::unique_ptr<TMemIniFile> OpenZadirIniProduct(const AnsiString& product, bool fallback) {
    return std::make_unique<TMemIniFile>(GetSettingsIniNaamProduct(fallback, product));
}

std::unique_ptr<TMemIniFile> OpenZadirIni(bool fallback) {
    return OpenZadirIniProduct("", fallback);
}

void VerwijderZadirIniSectie(const AnsiString& sectie, bool fallback) {
    std::unique_ptr<TMemIniFile> ini = OpenZadirIni(fallback);
    if (!ini->SectionExists(sectie)) return;
    ini->EraseSection(sectie);
    ini->UpdateFile();
}

AnsiString GetAdminIniNaam() {
    return ztlib::Administratie::Object()->Pad() + "\\Tolvar.ini";
}

std::unique_ptr<TMemIniFile> OpenAdminIni() {
    return std::make_unique<TMemIniFile>(GetAdminIniNaam());
}

void MetAdminIniLock(const std::function<void()>& werk) {
    if (!ztlib::LockFileNoGui("tolvar")) throw Exception("Lock: tolvar");
    sys::ScopeExit unlock([] { ztlib::UnlockFileNoGui("tolvar"); });
    werk();
}

void WijzigAdminIni(const std::function<void(TMemIniFile&)>& wijzig) {
    MetAdminIniLock([&] {
        std::unique_ptr<TMemIniFile> ini = OpenAdminIni();
        wijzig(*ini);
        ini->UpdateFile();
    });
}

OrvSettings* OrvSettings::s_Object = nullptr;

OrvSettings* OrvSettings::Object() {
    if (!s_Object) {
        auto* object = new OrvSettings();
        object->LeesSettings();
        s_Object = object;
    }
    return s_Object;
}

OrvSettings::OrvSettings() = default;

void OrvSettings::LeesSettings() {
    std::unique_ptr<TMemIniFile> ini = OpenZadirIni(true);
    WitRegelsVooraan = ini->ReadInteger("Bestelbon", "WitRegelsVooraan", 0);
    ArtGroep1Bovenaan = ini->ReadBool("Bestelbon", "ArtGroep1Bovenaan", false);
    ExclusiefBtw = ini->ReadBool("Zuvodividu", "ExclusiefBtw", false);
    GeenTafels = ini->ReadBool("Tafels", "GeenTafels", false);
    EigenKnoppen = ini->ReadBool("Tafels", "EigenKnoppen", false);
    KopDatum = ini->ReadBool("Kop", "Datum", true);
    KopTijd = ini->ReadBool("Kop", "Tijd", false);
    KopAdminNr = ini->ReadBool("Kop", "AdminNr", true);
    KopDagboekDatum = ini->ReadBool("Kop", "DagboekDatum", false);
    StatiegeldWaarde = ini->ReadFloat("Zuvodividu", "StatiegeldWaarde", 0);
    BestelBonTekstGroot = ini->ReadBool("Tafels", "BestelBonTekstGroot", false);
    ContantAfronden = ini->ReadBool("Zuvodividu", "ContantAfronden", false);
    KeukenSchermMap = ini->ReadString("KeukenScherm", "Map", "");
    Kolommen = ini->ReadInteger("Tafels", "Kolommen", 12);
    KnopGrote = ini->ReadInteger("Tafels", "KnopGrote", 48);
    Kamers = ini->ReadString("Tafels", "Kamers", "");
    EnableBonPrn2 = ini->ReadBool("Hardware", "EnableBonPrn2", false);
    DispTekst[0] = ztlib::UnquoteString(ini->ReadString("Hardware", "DispTekst1", " Orvane"));
    DispTekst[1] = ztlib::UnquoteString(ini->ReadString("Hardware", "DispTekst2", " Orvane"));
    Verdichten = static_cast<int8_t>(ini->ReadInteger("ZadirBon", "Verdichten", 1) + 1);
    AutoShowKb = ini->ReadBool("VirtualKeyboard", "AutoShowKb", true);
    DisplayNaam = ini->ReadString("Hardware", "DisplayNaam", "");
    BonPrinter = ini->ReadInteger("ZadirBon", "BonPrinter", 1);
    OskProg = ini->ReadString("VirtualKeyboard", "OskProg", "osk.exe");
    AutoPrintBon = ini->ReadBool("Medewerker", "AutoPrintBon", true);
    MedewerkerVerplicht = ini->ReadBool("Medewerker", "Verplicht", false);
    SelPerBon = ini->ReadBool("Medewerker", "SelPerBon", false);
    WWPrompt = ini->ReadBool("Medewerker", "WWPrompt", false);
    OpBon = ini->ReadBool("Medewerker", "OpBon", true);
    SetAantalRegels(ini->ReadInteger("Tafels", "Regels", 4));
    AantalTafels = ini->ReadInteger("Tafels", "Aantal", 40);
    LadeBesturingsknop = ini->ReadBool("Lade", "Besturingsknop", false);
    AutoNieuweBon = ini->ReadBool("ContantGepast", "AutoNieuweBon", false);
    AllePrintersInlezen(ini.get(), "Hardware", ini->ReadInteger("Hardware", "LaatstePrinter", 0), Printers);
}

void OrvSettings::SchrijfSettings() {
    std::unique_ptr<TMemIniFile> ini = OpenZadirIni(false);
    ini->WriteInteger("ZadirBon", "Verdichten", Verdichten - 1);
    ini->WriteInteger("ZadirBon", "BonPrinter", BonPrinter);
    ini->WriteBool("VirtualKeyboard", "AutoShowKb", AutoShowKb);
    ini->WriteString("VirtualKeyboard", "OskProg", OskProg);
    ini->WriteString("Hardware", "PrinterNaam", "");
    ini->WriteBool("Hardware", "EnableBonPrn2", EnableBonPrn2);
    ini->WriteString("Hardware", "DispTekst1", "\"" + DispTekst[0] + "\"");
    ini->WriteString("Hardware", "DispTekst2", "\"" + DispTekst[1] + "\"");
    ini->WriteInteger("Hardware", "LaatstePrinter", getLaatstePrinterIndex());
    AllePrintersOpslaan(ini.get(), "Hardware", Printers);
    ini->WriteBool("Medewerker", "AutoPrintBon", AutoPrintBon);
    ini->WriteBool("Medewerker", "Verplicht", MedewerkerVerplicht);
    ini->WriteBool("Medewerker", "SelPerBon", SelPerBon);
    ini->WriteBool("Medewerker", "WWPrompt", WWPrompt);
    ini->WriteBool("Medewerker", "OpBon", OpBon);
    ini->WriteInteger("Tafels", "Regels", AantalRegels);
    ini->WriteInteger("Tafels", "Aantal", AantalTafels);
    ini->WriteBool("Tafels", "GeenTafels", GeenTafels);
    ini->WriteBool("Tafels", "EigenKnoppen", EigenKnoppen);
    ini->WriteBool("Tafels", "BestelBonTekstGroot", BestelBonTekstGroot);
    ini->WriteInteger("Tafels", "Kolommen", Kolommen);
    ini->WriteInteger("Tafels", "KnopGrote", KnopGrote);
    ini->WriteString("Tafels", "Kamers", Kamers);
    ini->WriteBool("Kop", "Datum", KopDatum);
    ini->WriteBool("Kop", "Tijd", KopTijd);
    ini->WriteBool("Kop", "AdminNr", KopAdminNr);
    ini->WriteBool("Kop", "DagboekDatum", KopDagboekDatum);
    ini->WriteFloat("Zuvodividu", "StatiegeldWaarde", StatiegeldWaarde);
    ini->WriteBool("Zuvodividu", "ContantAfronden", ContantAfronden);
    ini->WriteBool("Zuvodividu", "ExclusiefBtw", ExclusiefBtw);
    ini->WriteBool("Lade", "Besturingsknop", LadeBesturingsknop);
    ini->WriteBool("ContantGepast", "AutoNieuweBon", AutoNieuweBon);
    ini->WriteInteger("Bestelbon", "WitRegelsVooraan", WitRegelsVooraan);
    ini->WriteBool("Bestelbon", "ArtGroep1Bovenaan", ArtGroep1Bovenaan);
    ini->WriteString("KeukenScherm", "Map", KeukenSchermMap);
    ini->UpdateFile();
}

const t_PrinterInst* OrvSettings::Printer(int n) const {
    if (n < 1 || n > getLaatstePrinterIndex()) return nullptr;
    return &Printers[static_cast<size_t>(n - 1)];
}

t_PrinterInst* OrvSettings::Printer(int n, bool groei) {
    if (n < 1) return nullptr;
    if (n > getLaatstePrinterIndex()) {
        if (!groei) return nullptr;
        Printers.resize(static_cast<size_t>(n));
    }
    return &Printers[static_cast<size_t>(n - 1)];
}

AnsiString OrvSettings::getPrinterNaam(int n) const {
    const t_PrinterInst* p = Printer(n);
    return p ? p->Naam : AnsiString();
}

AnsiString OrvSettings::getPrinterModel(int n) const {
    const t_PrinterInst* p = Printer(n);
    return p ? p->Model : AnsiString();
}

t_PrinterSoort OrvSettings::getPrinterSoort(int n) const {
    const t_PrinterInst* p = Printer(n);
    return p ? p->Soort : 0;
}

int16_t OrvSettings::getPrinterRemoteNr(int n) const {
    const t_PrinterInst* p = Printer(n);
    return p ? p->RemoteNr : 0;
}

void OrvSettings::setPrinterNaam(int n, const AnsiString& naam) {
    if (t_PrinterInst* p = Printer(n, true)) p->Naam = naam;
}

void OrvSettings::setPrinterModel(int n, const AnsiString& model) {
    if (t_PrinterInst* p = Printer(n, true)) p->Model = model;
}

void OrvSettings::setPrinterRemoteNr(int n, int16_t nr) {
    if (t_PrinterInst* p = Printer(n, true)) p->RemoteNr = nr;
}

void OrvSettings::setPrinterSoort(int n, t_PrinterSoort soort) {
    if (soort == 255) {
        if (t_PrinterInst* p = Printer(n, false)) p->Soort = 255;
        while (!Printers.empty() && Printers.back().Soort == 255) Printers.pop_back();
        return;
    }
    if (t_PrinterInst* p = Printer(n, true)) p->Soort = soort;
}

}  // namespace Devudo
