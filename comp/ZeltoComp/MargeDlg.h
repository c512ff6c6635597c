#pragma once
// TMargeDlg ("Pagina instellingen"): the page set-up of the grid view's printing. The grid
// fills its column list and header lines before each print and prints from inside the OK
// handler while the dialog shows its progress panel. Printer, orientation, margins, font,
// grid lines, row accenting and the column selection are kept per grid under
// HKEY_CURRENT_USER\<key>\<subkey>\<name>\PrinterSettings: read at every show, written at
// every hide (also after "Annuleren") once the three key parts are set.
#include <vector>

#include "ZeltoComp/FramedLabel.h"
#include "draw/Printers.h"
#include "forms/Buttons.h"
#include "forms/CheckLst.h"
#include "forms/Dialogs.h"
#include "forms/ExtCtrls.h"
#include "forms/Forms.h"
#include "forms/ProgressBar.h"
#include "forms/StdCtrls.h"
#include "forms/UpDown.h"

class TGridView;

class TMargeDlg : public TForm {
public:
    // A remembered column choice: the column's title and whether it is printed.
    struct stRegKolom {
        AnsiString Titel;
        bool Geselecteerd = true;
    };

    // The form alone (for the translation extractor).
    explicit TMargeDlg(TComponent* Owner);
    // The dialog of a grid view: Times New Roman 10, the application's printer.
    TMargeDlg(TComponent* Owner, TGridView* GridView);

    void SetRegKey(const AnsiString& Key, const AnsiString& SubKey, const AnsiString& Naam);
    void GetRegKey(AnsiString& Key, AnsiString& SubKey, AnsiString& Naam) const;
    // The grey of accented rows: $C0C0C0, $D0D0D0, $E0E0E0 or $F0F0F0 by FAccentIndex.
    TColor GetAccentKleur() const;

    TPanel* pnlInstellingen;
    TGroupBox* grpbxInstellingen;
    TLabel* lblPrinterTitel;
    TFramedLabel* lblPrinter;
    TLabel* lblMarges;
    TEdit* edtBoven;
    TEdit* edtLinks;
    TEdit* edtRechts;
    TEdit* edtOnder;
    TUpDown* updnBoven;
    TUpDown* updnLinks;
    TUpDown* updnRechts;
    TUpDown* updnOnder;
    // The page preview and the accent sample (filled rectangles).
    TPanel* shpVoorbeeld;
    TRadioButton* rdbtnStaand;
    TRadioButton* rdbtnLiggend;
    TCheckBox* chkbxHorizontaal;
    TCheckBox* chkbxVerticaal;
    TCheckBox* chkbxAccentRijen;
    TSpeedButton* btnAccentColPlus;
    TPanel* shpAccentCol;
    TSpeedButton* btnAccentColMin;
    TGroupBox* grpbxKolommen;
    TRadioButton* rdbtnAlle;
    TRadioButton* rdbtnSelectie;
    TCheckListBox* lstbxKolommen;
    TPanel* pnlKopRegels;
    TGroupBox* grpbxKopregels;
    TMemo* memoKopregels;
    TPanel* pnlKnoppen;
    TButton* btnPrinter;
    TButton* btnLettertype;
    TButton* btnKopregels;
    TButton* btnOk;
    TButton* btnAnnuleren;
    TPanel* pnlProgress;
    TLabel* lblTekst;
    TProgressBar* pbPrinten;
    TLabel* lblPagina;
    TFontDialog* FontDialog;
    TPrinterSetupDialog* PrinterSetupDialog;

    AnsiString FRegKey, FRegSubKey, FRegNaam;
    int FAccentIndex = 3;
    TGridView* FGridView = nullptr;
    std::vector<stRegKolom> FKolommen;
    // Hundredths of a millimetre, set by the OK handler.
    int FMargeLinks = 0, FMargeRechts = 0, FMargeBoven = 0, FMargeOnder = 0;
    TPrinter* FPrinter = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormHide(TObject* Sender);
    void btnOkClick(TObject* Sender);
    void btnPrinterClick(TObject* Sender);
    void btnLettertypeClick(TObject* Sender);
    void btnKopregelsClick(TObject* Sender);
    void rdbtnKolommenClick(TObject* Sender);
    void rdbtnOrientatieClick(TObject* Sender);
    void lstbxKolommenDblClick(TObject* Sender);
    void chkbxAccentRijenClick(TObject* Sender);
    void btnAccentColPlusClick(TObject* Sender);
    void btnAccentColMinClick(TObject* Sender);

    void LeesInstellingen();
    void SchrijfInstellingen();
    void ToonPrinter();
    void ToonAccentKleur();
    // Stores the edit's value × 100 in Marge; whether it lies within 0 to 100 mm.
    bool MargeOK(const AnsiString& Tekst, int& Marge);

private:
    void bouw();
    bool heeftRegKey() const;
    AnsiString regPad() const;
    void zetOrientatie(TPrinterOrientation Orientatie);
};
