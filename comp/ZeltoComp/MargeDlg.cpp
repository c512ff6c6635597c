#include "ZeltoComp/MargeDlg.h"

#include "ZeltoComp/FormBouw.h"
#include "ZeltoComp/GridView.h"
#include "ZeltoComp/Taal.h"
#include "rtl/SysUtils.h"
#include "system/Registry.h"

using ZeltoComp::_TAAL;

namespace {

TPanel* Paneel(TComponent* owner, TWinControl* parent, const char* name, int top, int height) {
    TPanel* p = ZeltoComp::Maak<TPanel>(owner, parent, name, 0, top, 408, height);
    p->SetAlign(alTop);
    p->SetBevelOuter(bvNone);
    p->SetCaption("");
    return p;
}

const TColor kAccentKleuren[] = {static_cast<TColor>(0xC0C0C0), static_cast<TColor>(0xD0D0D0),
                                 static_cast<TColor>(0xE0E0E0), static_cast<TColor>(0xF0F0F0)};

// The up-down's position as its edit shows it (a typed value counts when it is a number in range).
int Positie(TUpDown* updn, TEdit* edit) {
    const int v = StrToIntDef(edit->Text().Trim(), updn->Position());
    return v < updn->Min() || v > updn->Max() ? updn->Position() : v;
}
}  // namespace

TMargeDlg::TMargeDlg(TComponent* Owner) : TForm(Owner) {
    bouw();
    DoCreate();
}

TMargeDlg::TMargeDlg(TComponent* Owner, TGridView* GridView) : TForm(Owner) {
    bouw();
    FontDialog->Font()->SetName("Times New Roman");
    FontDialog->Font()->SetSize(10);
    FGridView = GridView;
    FPrinter = Printer();
    DoCreate();
}

void TMargeDlg::bouw() {
    SetName("MargeDlg");
    SetCaption("Pagina instellingen");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(408);
    SetClientHeight(477);

    pnlInstellingen = Paneel(this, this, "pnlInstellingen", 0, 300);
    grpbxInstellingen =
        ZeltoComp::Maak<TGroupBox>(this, pnlInstellingen, "grpbxInstellingen", 8, 4, 392, 180);
    grpbxInstellingen->SetCaption("Instellingen");
    lblPrinterTitel = ZeltoComp::Maak<TLabel>(this, grpbxInstellingen, "lblPrinterTitel", 12, 20, 40, 13);
    lblPrinterTitel->SetCaption("&Printer:");
    lblPrinter = ZeltoComp::Maak<TFramedLabel>(this, grpbxInstellingen, "lblPrinter", 60, 18, 320, 17);
    lblPrinter->Font()->SetStyle({fsBold});
    lblPrinter->SetShowHint(true);
    lblMarges = ZeltoComp::Maak<TLabel>(this, grpbxInstellingen, "lblMarges", 12, 48, 40, 13);
    lblMarges->SetCaption("Marges:");
    auto marge = [&](TEdit*& edit, TUpDown*& updn, const char* e, const char* u, const char* tekst, int x,
                     int y) {
        edit = ZeltoComp::Maak<TEdit>(this, grpbxInstellingen, e, x, y, 33, 21);
        edit->SetText(tekst);
        updn = ZeltoComp::Maak<TUpDown>(this, grpbxInstellingen, u, x + 33, y, 15, 21);
        updn->SetMin(0);
        updn->SetMax(1000);
        updn->SetIncrement(5);
        updn->SetPosition(StrToInt(tekst));
        updn->SetAssociate(edit);
    };
    marge(edtBoven, updnBoven, "edtBoven", "updnBoven", "20", 64, 64);
    marge(edtLinks, updnLinks, "edtLinks", "updnLinks", "25", 12, 110);
    marge(edtRechts, updnRechts, "edtRechts", "updnRechts", "15", 124, 110);
    marge(edtOnder, updnOnder, "edtOnder", "updnOnder", "20", 64, 150);
    shpVoorbeeld = ZeltoComp::Maak<TPanel>(this, grpbxInstellingen, "shpVoorbeeld", 64, 91, 41, 49);
    shpVoorbeeld->SetCaption("");
    shpVoorbeeld->SetColor(clWhite);
    rdbtnStaand = ZeltoComp::Maak<TRadioButton>(this, grpbxInstellingen, "rdbtnStaand", 200, 48, 80, 17);
    rdbtnStaand->SetCaption("S&taand");
    rdbtnLiggend = ZeltoComp::Maak<TRadioButton>(this, grpbxInstellingen, "rdbtnLiggend", 290, 48, 80, 17);
    rdbtnLiggend->SetCaption("L&iggend");
    chkbxHorizontaal =
        ZeltoComp::Maak<TCheckBox>(this, grpbxInstellingen, "chkbxHorizontaal", 200, 80, 100, 17);
    chkbxHorizontaal->SetCaption("Horiz.raster");
    chkbxHorizontaal->SetChecked(true);
    chkbxVerticaal = ZeltoComp::Maak<TCheckBox>(this, grpbxInstellingen, "chkbxVerticaal", 200, 100, 100, 17);
    chkbxVerticaal->SetCaption("Vertic.raster");
    chkbxVerticaal->SetChecked(true);
    chkbxAccentRijen =
        ZeltoComp::Maak<TCheckBox>(this, grpbxInstellingen, "chkbxAccentRijen", 200, 120, 110, 17);
    chkbxAccentRijen->SetCaption("Rijen accentueren");
    chkbxAccentRijen->SetHint("Rijen om en om accentueren met grijstint");
    chkbxAccentRijen->SetShowHint(true);
    chkbxAccentRijen->SetChecked(true);
    btnAccentColPlus =
        ZeltoComp::Maak<TSpeedButton>(this, grpbxInstellingen, "btnAccentColPlus", 314, 118, 17, 20);
    btnAccentColPlus->SetCaption("<");
    btnAccentColPlus->SetHint("Grijstint lichter");
    shpAccentCol = ZeltoComp::Maak<TPanel>(this, grpbxInstellingen, "shpAccentCol", 332, 118, 25, 20);
    shpAccentCol->SetCaption("");
    shpAccentCol->SetHint("Grijstint van geaccentueerde rij");
    btnAccentColMin =
        ZeltoComp::Maak<TSpeedButton>(this, grpbxInstellingen, "btnAccentColMin", 358, 118, 17, 20);
    btnAccentColMin->SetCaption(">");
    btnAccentColMin->SetHint("Grijstint donkerder");
    rdbtnStaand->SetChecked(true);

    grpbxKolommen = ZeltoComp::Maak<TGroupBox>(this, pnlInstellingen, "grpbxKolommen", 8, 188, 392, 108);
    grpbxKolommen->SetCaption(" Kolommen selecteren");
    rdbtnAlle = ZeltoComp::Maak<TRadioButton>(this, grpbxKolommen, "rdbtnAlle", 12, 20, 60, 17);
    rdbtnAlle->SetCaption("&Alle");
    rdbtnSelectie = ZeltoComp::Maak<TRadioButton>(this, grpbxKolommen, "rdbtnSelectie", 12, 40, 70, 17);
    rdbtnSelectie->SetCaption("&Selectie:");
    lstbxKolommen = ZeltoComp::Maak<TCheckListBox>(this, grpbxKolommen, "lstbxKolommen", 90, 16, 290, 84);
    lstbxKolommen->SetVisible(false);
    rdbtnAlle->SetChecked(true);

    pnlKopRegels = Paneel(this, this, "pnlKopRegels", 300, 110);
    pnlKopRegels->SetVisible(false);
    grpbxKopregels = ZeltoComp::Maak<TGroupBox>(this, pnlKopRegels, "grpbxKopregels", 8, 4, 392, 100);
    grpbxKopregels->SetCaption("Kopregels");
    memoKopregels = ZeltoComp::Maak<TMemo>(this, grpbxKopregels, "memoKopregels", 8, 16, 376, 76);
    memoKopregels->SetScrollBars(ssVertical);
    memoKopregels->SetWordWrap(false);
    memoKopregels->Lines()->Clear();

    pnlKnoppen = Paneel(this, this, "pnlKnoppen", 410, 36);
    btnPrinter = ZeltoComp::Maak<TButton>(this, pnlKnoppen, "btnPrinter", 8, 6, 75, 25);
    btnPrinter->SetCaption("&Printer...");
    btnLettertype = ZeltoComp::Maak<TButton>(this, pnlKnoppen, "btnLettertype", 86, 6, 75, 25);
    btnLettertype->SetCaption("&Lettertype...");
    btnKopregels = ZeltoComp::Maak<TButton>(this, pnlKnoppen, "btnKopregels", 164, 6, 75, 25);
    btnKopregels->SetCaption("&Kopregels >>");
    btnOk = ZeltoComp::Maak<TButton>(this, pnlKnoppen, "btnOk", 246, 6, 75, 25);
    btnOk->SetCaption("OK");
    btnOk->SetDefault(true);
    btnOk->SetModalResult(mrOk);
    btnAnnuleren = ZeltoComp::Maak<TButton>(this, pnlKnoppen, "btnAnnuleren", 325, 6, 75, 25);
    btnAnnuleren->SetCaption("Annuleren");
    btnAnnuleren->SetCancel(true);
    btnAnnuleren->SetModalResult(mrCancel);

    pnlProgress = Paneel(this, this, "pnlProgress", 446, 60);
    pnlProgress->SetVisible(false);
    lblTekst = ZeltoComp::Maak<TLabel>(this, pnlProgress, "lblTekst", 12, 8, 380, 13);
    lblTekst->SetCaption("Bezig met afdrukken overzicht...");
    pbPrinten = ZeltoComp::Maak<TProgressBar>(this, pnlProgress, "pbPrinten", 12, 26, 384, 16);
    lblPagina = ZeltoComp::Maak<TLabel>(this, pnlProgress, "lblPagina", 12, 44, 380, 13);
    lblPagina->SetCaption("");

    FontDialog = new TFontDialog(this);
    FontDialog->SetName("FontDialog");
    PrinterSetupDialog = new TPrinterSetupDialog(this);
    PrinterSetupDialog->SetName("PrinterSetupDialog");

    lblPrinter->OnClick = [this](TObject* s) { btnPrinterClick(s); };
    rdbtnStaand->OnClick = [this](TObject* s) { rdbtnOrientatieClick(s); };
    rdbtnLiggend->OnClick = [this](TObject* s) { rdbtnOrientatieClick(s); };
    chkbxAccentRijen->OnClick = [this](TObject* s) { chkbxAccentRijenClick(s); };
    btnAccentColPlus->OnClick = [this](TObject* s) { btnAccentColPlusClick(s); };
    btnAccentColMin->OnClick = [this](TObject* s) { btnAccentColMinClick(s); };
    rdbtnAlle->OnClick = [this](TObject* s) { rdbtnKolommenClick(s); };
    rdbtnSelectie->OnClick = [this](TObject* s) { rdbtnKolommenClick(s); };
    lstbxKolommen->OnDblClick = [this](TObject* s) { lstbxKolommenDblClick(s); };
    btnPrinter->OnClick = [this](TObject* s) { btnPrinterClick(s); };
    btnLettertype->OnClick = [this](TObject* s) { btnLettertypeClick(s); };
    btnKopregels->OnClick = [this](TObject* s) { btnKopregelsClick(s); };
    btnOk->OnClick = [this](TObject* s) { btnOkClick(s); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnHide = [this](TObject* s) { FormHide(s); };
}

void TMargeDlg::FormCreate(TObject*) {
    ZeltoComp::_TAAL_ReplaceStrings(this);
}

void TMargeDlg::SetRegKey(const AnsiString& Key, const AnsiString& SubKey, const AnsiString& Naam) {
    FRegKey = Key;
    FRegSubKey = SubKey;
    FRegNaam = Naam;
}

void TMargeDlg::GetRegKey(AnsiString& Key, AnsiString& SubKey, AnsiString& Naam) const {
    Key = FRegKey;
    SubKey = FRegSubKey;
    Naam = FRegNaam;
}

TColor TMargeDlg::GetAccentKleur() const {
    return kAccentKleuren[FAccentIndex < 0 ? 0 : FAccentIndex > 3 ? 3 : FAccentIndex];
}

bool TMargeDlg::heeftRegKey() const {
    return !FRegKey.IsEmpty() && !FRegSubKey.IsEmpty() && !FRegNaam.IsEmpty();
}

AnsiString TMargeDlg::regPad() const {
    return FRegKey + "\\" + FRegSubKey + "\\" + FRegNaam + "\\PrinterSettings";
}

// ---- the registry ----

void TMargeDlg::LeesInstellingen() {
    FKolommen.clear();
    try {
        TRegistry reg;
        reg.RootKey = HKEY_CURRENT_USER;
        if (!reg.OpenKey(regPad(), true) || !reg.ValueExists("PrinterName")) return;
        const AnsiString naam = reg.ReadString("PrinterName");
        if (FPrinter) {
            TStrings* printers = FPrinter->Printers();
            const int i = printers->IndexOf(naam);
            if (i >= 0) FPrinter->SetPrinterIndex(i);
        }
        chkbxHorizontaal->SetChecked(reg.ReadBool("HorizGrid"));
        chkbxVerticaal->SetChecked(reg.ReadBool("VertiGrid"));
        if (chkbxAccentRijen->Enabled() && reg.ValueExists("AccentRij")) {
            chkbxAccentRijen->SetChecked(reg.ReadBool("AccentRij"));
            FAccentIndex = reg.ReadInteger("AccentColIndex");
            if (FAccentIndex < 0) FAccentIndex = 0;
            if (FAccentIndex > 3) FAccentIndex = 3;
        }
        if (reg.ReadBool("Staand"))
            rdbtnStaand->SetChecked(true);
        else
            rdbtnLiggend->SetChecked(true);
        zetOrientatie(rdbtnStaand->Checked() ? poPortrait : poLandscape);
        updnBoven->SetPosition(reg.ReadInteger("MargeB"));
        updnOnder->SetPosition(reg.ReadInteger("MargeO"));
        updnLinks->SetPosition(reg.ReadInteger("MargeL"));
        updnRechts->SetPosition(reg.ReadInteger("MargeR"));
        TFont* font = FontDialog->Font();
        font->SetName(reg.ReadString("FontName"));
        font->SetSize(reg.ReadInteger("FontSize"));
        TFontStyles stijl;
        if (reg.ReadBool("FontStyleBold")) stijl << fsBold;
        if (reg.ReadBool("FontStyleItalic")) stijl << fsItalic;
        if (reg.ReadBool("FontStyleUnderLine")) stijl << fsUnderline;
        if (reg.ReadBool("FontStyleStrikeOut")) stijl << fsStrikeOut;
        font->SetStyle(stijl);
        const bool selectie = reg.ReadBool("KolomSelectie");
        if (selectie)
            rdbtnSelectie->SetChecked(true);
        else
            rdbtnAlle->SetChecked(true);
        lstbxKolommen->SetVisible(selectie);
        if (selectie && reg.OpenKey("Kolommen", false)) {
            TStringList namen;
            reg.GetValueNames(&namen);
            for (int i = 0; i < namen.Count; ++i) FKolommen.push_back({namen[i], reg.ReadBool(namen[i])});
        }
    } catch (const Exception&) {
        // What was read so far stays.
    }
}

void TMargeDlg::SchrijfInstellingen() {
    TRegistry reg;
    ZeltoComp::OpenInstellingen(reg, regPad());
    reg.WriteString("PrinterName", FPrinter ? FPrinter->PrinterName() : AnsiString());
    reg.WriteBool("HorizGrid", chkbxHorizontaal->Checked());
    reg.WriteBool("VertiGrid", chkbxVerticaal->Checked());
    reg.WriteBool("Staand", rdbtnStaand->Checked());
    if (chkbxAccentRijen->Enabled()) {
        reg.WriteBool("AccentRij", chkbxAccentRijen->Checked());
        reg.WriteInteger("AccentColIndex", FAccentIndex);
    }
    reg.WriteInteger("MargeB", Positie(updnBoven, edtBoven));
    reg.WriteInteger("MargeO", Positie(updnOnder, edtOnder));
    reg.WriteInteger("MargeL", Positie(updnLinks, edtLinks));
    reg.WriteInteger("MargeR", Positie(updnRechts, edtRechts));
    TFont* font = FontDialog->Font();
    reg.WriteString("FontName", font->Name());
    reg.WriteInteger("FontSize", font->Size());
    reg.WriteBool("FontStyleBold", font->Style().Contains(fsBold));
    reg.WriteBool("FontStyleItalic", font->Style().Contains(fsItalic));
    reg.WriteBool("FontStyleUnderLine", font->Style().Contains(fsUnderline));
    reg.WriteBool("FontStyleStrikeOut", font->Style().Contains(fsStrikeOut));
    reg.WriteBool("KolomSelectie", rdbtnSelectie->Checked());
    if (rdbtnSelectie->Checked() && reg.OpenKey("Kolommen", true))
        for (const stRegKolom& k : FKolommen) reg.WriteBool(k.Titel, k.Geselecteerd);
}

// ---- showing and hiding ----

void TMargeDlg::FormShow(TObject*) {
    if (heeftRegKey()) LeesInstellingen();
    ToonPrinter();
    TStrings* items = lstbxKolommen->Items();
    for (int i = 0; i < items->Count; ++i)
        for (const stRegKolom& k : FKolommen)
            if (k.Titel == items->Strings[i]) {
                lstbxKolommen->SetChecked(i, k.Geselecteerd);
                break;
            }
    chkbxAccentRijenClick(nullptr);
}

void TMargeDlg::FormHide(TObject*) {
    FKolommen.clear();
    TStrings* items = lstbxKolommen->Items();
    for (int i = 0; i < items->Count; ++i)
        FKolommen.push_back({items->Strings[i], lstbxKolommen->Checked(i)});
    if (heeftRegKey()) SchrijfInstellingen();
}

void TMargeDlg::ToonPrinter() {
    if (!FPrinter) return;
    const AnsiString naam = FPrinter->PrinterName();
    lblPrinter->SetHint(naam);
    const int on = naam.Pos(" on ");
    lblPrinter->SetCaption(on > 0 ? naam.SubString(1, on - 1) : naam);
    if (FPrinter->Orientation() == poPortrait)
        rdbtnStaand->SetChecked(true);
    else
        rdbtnLiggend->SetChecked(true);
    zetOrientatie(FPrinter->Orientation());
}

void TMargeDlg::zetOrientatie(TPrinterOrientation Orientatie) {
    if (FPrinter && !FPrinter->Printing() && FPrinter->Orientation() != Orientatie)
        FPrinter->SetOrientation(Orientatie);
    if (Orientatie == poPortrait)
        shpVoorbeeld->SetBounds(64, 91, 41, 49);
    else
        shpVoorbeeld->SetBounds(61, 98, 50, 34);
}

void TMargeDlg::rdbtnOrientatieClick(TObject*) {
    zetOrientatie(rdbtnStaand->Checked() ? poPortrait : poLandscape);
}

void TMargeDlg::ToonAccentKleur() {
    shpAccentCol->SetColor(GetAccentKleur());
}

bool TMargeDlg::MargeOK(const AnsiString& Tekst, int& Marge) {
    Marge = StrToIntDef(Tekst.Trim(), 0) * 100;
    return Marge >= 0 && Marge <= 10000;
}

// ---- the buttons ----

void TMargeDlg::btnOkClick(TObject*) {
    const int n = lstbxKolommen->Items()->Count;
    if (rdbtnAlle->Checked()) {
        for (int i = 0; i < n; ++i) lstbxKolommen->SetChecked(i, true);
    } else {
        bool gekozen = false;
        for (int i = 0; i < n && !gekozen; ++i) gekozen = lstbxKolommen->Checked(i);
        if (!gekozen) {
            Application->MessageBox(_TAAL("Er zijn nog geen kolommen geselecteerd!"), _TAAL("Kolommen"),
                                    MB_OK | MB_ICONERROR);
            SetModalResult(mrNone);
            return;
        }
    }
    const struct {
        TEdit* edit;
        int* marge;
        const char* melding;
    } marges[] = {{edtLinks, &FMargeLinks, "Linker marge ongeldig."},
                  {edtRechts, &FMargeRechts, "Rechter marge ongeldig."},
                  {edtBoven, &FMargeBoven, "Boven marge ongeldig."},
                  {edtOnder, &FMargeOnder, "Onder marge ongeldig."}};
    for (const auto& m : marges)
        if (!MargeOK(m.edit->Text(), *m.marge)) {
            Application->MessageBox(_TAAL(m.melding), _TAAL("Marges"), MB_OK | MB_ICONERROR);
            SetModalResult(mrNone);
            return;
        }
    lblTekst->SetCaption(_TAAL("Bezig met afdrukken naar") + " " + lblPrinter->Caption());
    pbPrinten->SetPosition(0);
    lblPagina->SetCaption("");
    const bool kopRegels = pnlKopRegels->Visible();
    pnlProgress->SetVisible(true);
    pnlInstellingen->SetVisible(false);
    pnlKopRegels->SetVisible(false);
    pnlKnoppen->SetVisible(false);
    lblTekst->Repaint();
    try {
        if (FGridView) FGridView->PrintRoutine();
    } catch (...) {
        pnlProgress->SetVisible(false);
        pnlInstellingen->SetVisible(true);
        pnlKopRegels->SetVisible(kopRegels);
        pnlKnoppen->SetVisible(true);
        throw;
    }
    pnlProgress->SetVisible(false);
    pnlInstellingen->SetVisible(true);
    pnlKopRegels->SetVisible(kopRegels);
    pnlKnoppen->SetVisible(true);
}

void TMargeDlg::btnPrinterClick(TObject*) {
    if (FPrinter) PrinterSetupDialog->SetPrinterName(FPrinter->PrinterName());
    if (!PrinterSetupDialog->Execute()) return;
    if (FPrinter) {
        const int i = FPrinter->Printers()->IndexOf(PrinterSetupDialog->PrinterName());
        FPrinter->SetPrinterIndex(PrinterSetupDialog->PrinterName().IsEmpty() ? -1
                                  : i < 0                                     ? FPrinter->PrinterIndex()
                                                                              : i);
    }
    ToonPrinter();
}

void TMargeDlg::btnLettertypeClick(TObject*) {
    FontDialog->Execute();
}

void TMargeDlg::rdbtnKolommenClick(TObject*) {
    lstbxKolommen->SetVisible(rdbtnSelectie->Checked());
}

void TMargeDlg::lstbxKolommenDblClick(TObject*) {
    const int i = lstbxKolommen->ItemIndex();
    if (i >= 0 && i < lstbxKolommen->Items()->Count) lstbxKolommen->SetChecked(i, !lstbxKolommen->Checked(i));
}

void TMargeDlg::btnKopregelsClick(TObject*) {
    if (!pnlKopRegels->Visible()) {
        pnlKopRegels->SetVisible(true);
        if (memoKopregels->CanFocus()) memoKopregels->SetFocus();
        memoKopregels->SetSelStart(0);
        btnKopregels->SetCaption(_TAAL("&Kopregels <<"));
    } else {
        pnlKopRegels->SetVisible(false);
        btnKopregels->SetCaption(_TAAL("&Kopregels >>"));
    }
}

void TMargeDlg::chkbxAccentRijenClick(TObject*) {
    const bool zichtbaar = chkbxAccentRijen->Enabled() && chkbxAccentRijen->Checked();
    btnAccentColPlus->SetVisible(zichtbaar);
    btnAccentColMin->SetVisible(zichtbaar);
    shpAccentCol->SetVisible(zichtbaar);
    ToonAccentKleur();
}

void TMargeDlg::btnAccentColPlusClick(TObject*) {
    if (FAccentIndex < 3) ++FAccentIndex;
    ToonAccentKleur();
}

void TMargeDlg::btnAccentColMinClick(TObject*) {
    if (FAccentIndex > 0) --FAccentIndex;
    ToonAccentKleur();
}
