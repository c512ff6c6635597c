#pragma once
// TfrmExportDlg: where the grid view's export goes (file, field separator, quoting). With a
// registry location the choices are kept per screen and grid under HKEY_CURRENT_USER.
#include "forms/Dialogs.h"
#include "forms/ExtCtrls.h"
#include "forms/Forms.h"
#include "forms/StdCtrls.h"

class TfrmExportDlg : public TForm {
public:
    explicit TfrmExportDlg(TComponent* Owner);

    TLabel* lblSep;
    TLabel* lblBestand;
    TPanel* pnlOnder;
    TButton* btnOk;
    TButton* btnAnnuleren;
    TComboBox* cmbxSep;
    TCheckBox* chkbxVeldAh;
    TButton* btnSelect;
    TPanel* pnlBestand;
    TLabel* flblBestand;
    TSaveDialog* dlgSave;

    void btnOkClick(TObject* Sender);
    void btnSelectClick(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);

    // The registry location: key, subkey and name (all three, or none is used).
    AnsiString FRegKey, FRegSubKey, FRegNaam;
    int FSepIndex = 0;
    AnsiString FBestandsnaam;
    bool FVeldAh = true;

private:
    bool selecteerBestand();
    void laadInstellingen();
    void bewaarInstellingen();
    void toonWaarden();
    bool heeftRegLocatie() const;
    AnsiString regPad() const;
};
