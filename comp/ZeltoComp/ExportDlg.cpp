#include "ZeltoComp/ExportDlg.h"

#include "ZeltoComp/FormBouw.h"
#include "ZeltoComp/Taal.h"
#include "system/Messages.h"
#include "system/Registry.h"

TfrmExportDlg::TfrmExportDlg(TComponent* Owner) : TForm(Owner) {
    SetName("frmExportDlg");
    SetCaption("Exporteren overzicht");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(402);
    SetClientHeight(164);

    lblSep = ZeltoComp::Maak<TLabel>(this, this, "lblSep", 12, 68, 105, 13);
    lblSep->SetCaption("Veldscheidingsteken:");
    lblBestand = ZeltoComp::Maak<TLabel>(this, this, "lblBestand", 12, 16, 42, 13);
    lblBestand->SetCaption("Bestand:");
    pnlOnder = ZeltoComp::Maak<TPanel>(this, this, "pnlOnder", 0, 123, 402, 41);
    pnlOnder->SetAlign(alBottom);
    pnlOnder->SetBevelOuter(bvNone);
    pnlOnder->SetCaption("");
    btnOk = ZeltoComp::Maak<TButton>(this, pnlOnder, "btnOk", 236, 8, 75, 25);
    btnOk->SetCaption("OK");
    btnOk->SetModalResult(mrOk);
    btnAnnuleren = ZeltoComp::Maak<TButton>(this, pnlOnder, "btnAnnuleren", 318, 8, 75, 25);
    btnAnnuleren->SetCaption("Annuleren");
    btnAnnuleren->SetCancel(true);
    btnAnnuleren->SetModalResult(mrCancel);
    cmbxSep = ZeltoComp::Maak<TComboBox>(this, this, "cmbxSep", 128, 64, 113, 21);
    cmbxSep->SetStyle(csDropDownList);
    chkbxVeldAh = ZeltoComp::Maak<TCheckBox>(this, this, "chkbxVeldAh", 12, 96, 229, 17);
    chkbxVeldAh->SetCaption("Velden tussen aanhalingstekens");
    chkbxVeldAh->SetAlignment(taLeftJustify);
    btnSelect = ZeltoComp::Maak<TButton>(this, this, "btnSelect", 318, 32, 75, 25);
    btnSelect->SetCaption("Selecteren...");
    pnlBestand = ZeltoComp::Maak<TPanel>(this, this, "pnlBestand", 12, 32, 298, 23);
    pnlBestand->SetBevelOuter(bvLowered);
    pnlBestand->SetCaption("");
    flblBestand = ZeltoComp::Maak<TLabel>(this, pnlBestand, "flblBestand", 1, 1, 296, 21);
    flblBestand->SetAlign(alClient);
    flblBestand->SetColor(clWindow);
    flblBestand->SetCaption("");
    dlgSave = new TSaveDialog(this);
    dlgSave->SetName("dlgSave");
    dlgSave->SetOption(ofOverwritePrompt, true);
    dlgSave->SetOption(ofHideReadOnly, true);
    dlgSave->SetOption(ofEnableSizing, true);

    btnOk->OnClick = [this](TObject* s) { btnOkClick(s); };
    btnSelect->OnClick = [this](TObject* s) { btnSelectClick(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
    DoCreate();
}

bool TfrmExportDlg::heeftRegLocatie() const {
    return !FRegKey.IsEmpty() && !FRegSubKey.IsEmpty() && !FRegNaam.IsEmpty();
}

AnsiString TfrmExportDlg::regPad() const {
    return FRegKey + "\\" + FRegSubKey + "\\" + FRegNaam + "\\ExportSettings";
}

bool TfrmExportDlg::selecteerBestand() {
    dlgSave->SetDefaultExt("TXT");
    dlgSave->SetFilter("Tekst bestanden (*.txt)|*.txt|CSV bestanden (*.csv)|*.csv|Alle bestanden (*.*)|*.*");
    dlgSave->SetFileName(FBestandsnaam);
    if (!dlgSave->Execute()) return false;
    FBestandsnaam = dlgSave->FileName();
    flblBestand->SetCaption(FBestandsnaam);
    return true;
}

void TfrmExportDlg::laadInstellingen() {
    try {
        TRegistry reg;
        reg.RootKey = HKEY_CURRENT_USER;
        if (!reg.OpenKey(regPad(), true)) return;
        if (reg.ValueExists("FileNaam")) FBestandsnaam = reg.ReadString("FileNaam");
        if (reg.ValueExists("SepIndex")) FSepIndex = reg.ReadInteger("SepIndex");
        if (reg.ValueExists("VeldAh")) FVeldAh = reg.ReadBool("VeldAh");
    } catch (const Exception&) {
        // What was read so far stays; the rest keeps its default.
    }
}

void TfrmExportDlg::bewaarInstellingen() {
    TRegistry reg;
    ZeltoComp::OpenInstellingen(reg, regPad());
    reg.WriteString("FileNaam", FBestandsnaam);
    reg.WriteInteger("SepIndex", FSepIndex);
    reg.WriteBool("VeldAh", FVeldAh);
}

void TfrmExportDlg::toonWaarden() {
    flblBestand->SetCaption(FBestandsnaam);
    if (FSepIndex < 0 || FSepIndex >= cmbxSep->Items()->Count)
        FSepIndex = 0;
    else
        cmbxSep->SetItemIndex(FSepIndex);
    chkbxVeldAh->SetChecked(FVeldAh);
}

void TfrmExportDlg::FormShow(TObject*) {
    const AnsiString voorstel = FBestandsnaam;
    if (heeftRegLocatie()) laadInstellingen();
    if (voorstel.IsEmpty()) {
        toonWaarden();
        return;
    }
    FBestandsnaam = voorstel;
    if (selecteerBestand()) {
        toonWaarden();
        return;
    }
    // Cancelling the file selection cancels the export once the dialog is up.
    TWeakRef<TButton> annuleren = btnAnnuleren;
    sys::QueueOnMainThread([annuleren] {
        if (TButton* b = annuleren.get()) b->Click();
    });
}

void TfrmExportDlg::btnSelectClick(TObject*) {
    selecteerBestand();
}

void TfrmExportDlg::btnOkClick(TObject*) {
    if (FBestandsnaam.IsEmpty() && !selecteerBestand()) SetModalResult(mrNone);
}

void TfrmExportDlg::FormCloseQuery(TObject*, bool&) {
    if (ModalResult() != mrOk) return;
    FSepIndex = cmbxSep->ItemIndex();
    FVeldAh = chkbxVeldAh->Checked();
    if (heeftRegLocatie()) bewaarInstellingen();
}
