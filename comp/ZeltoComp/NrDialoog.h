#pragma once
// The two modal forms that ask for a document number, optionally with its fiscal year. The
// components of JaarNrDialog.h create, fill, show and read them; the forms hold the controls,
// check the input when OK is pressed (a bad year or number keeps the form open, with a
// message, and puts the focus back on the field at fault) and pass year changes on.
#include <functional>

#include "ZeltoComp/EditGetal.h"
#include "ZeltoComp/FramedLabel.h"
#include "forms/ExtCtrls.h"
#include "forms/Forms.h"
#include "forms/PageControl.h"
#include "forms/UpDown.h"

class JaarNrDialogEx;

// Called with the dialog component and the year now in the year field.
using TChangeJaarEvent = std::function<void(TObject* Sender, int Jaar)>;

// Year and number, with the count of numbers of the year.
class TfrmNrDialoog : public TForm {
public:
    explicit TfrmNrDialoog(TComponent* Owner);

    TGroupBox* grpSelectie;
    TLabel* lblJaar;
    TEdit* edtJaar;
    TUpDown* updnJaar;
    TLabel* lblAantal;
    TFramedLabel* flblAantal;
    TLabel* lblNummer;
    TEdit* edtNummer;
    TPanel* pnlKnoppen;
    TButton* btnOk;
    TButton* btnAnnuleren;

    TChangeJaarEvent OnChangeJaar;

    bool NummerOK();
    bool JaarOK();
    void btnOkClick(TObject* Sender);
    void edtJaarChange(TObject* Sender);
    void edtJaarExit(TObject* Sender);
    void FormCreate(TObject* Sender);
};

// Year and number, where the number is typed either as the sequence number (first tab) or as
// the number shown on the document, the leading number added (second tab, added by the
// component).
class TfrmNrDlgEx : public TForm {
public:
    explicit TfrmNrDlgEx(TComponent* Owner);

    TTabControl* tabMain;
    TLabel* lblJaar1;
    TEditGetal* edtJaar1;
    TUpDown* updnJaar1;
    TFramedLabel* flblRange;
    TLabel* lblNummer1;
    TEditGetal* edtNummer1;
    TPanel* pnlKnoppen;
    TButton* btnOk;
    TButton* btnAnnuleren;

    TChangeJaarEvent OnChangeJaar;

    bool NummerOK();
    bool JaarOK();
    // Shows Nummer, plus the leading number on the second tab.
    void SetEditNr(int32_t Nummer);
    void btnOkClick(TObject* Sender);
    void edtJaar1Change(TObject* Sender);
    void edtJaar1Exit(TObject* Sender);
    void tabMainChange(TObject* Sender);
    void updnJaar1Click(TObject* Sender, TUDBtnType Button);
    void FormCreate(TObject* Sender);

private:
    // The component that owns the form; null when another owner made it.
    JaarNrDialogEx* dialog_;
    int32_t leading() const;
    int32_t highest() const;
};
