#pragma once
// TZoekenDlg: the grid view's search dialog. The grid keeps one and shows it again for every
// next search, so the last text and options stay in place.
#include "forms/ExtCtrls.h"
#include "forms/Forms.h"
#include "forms/StdCtrls.h"

class TZoekenDlg : public TForm {
public:
    explicit TZoekenDlg(TComponent* Owner);

    TLabel* lblZoeken;
    TEdit* edtZoekTekst;
    TCheckBox* chkbxHeelWoord;
    TCheckBox* chkbxIdentieke;
    TRadioGroup* rdgrpRichting;
    TButton* btnVolgende;
    TButton* btnAnnuleren;
    TCheckBox* chkbxSluiten;

    // "&Volgende zoeken" can be pressed exactly while there is a text to search.
    void edtZoekTekstChange(TObject* Sender);
    void FormShow(TObject* Sender);
    // Escape closes the dialog (cancel) wherever the focus is.
    void FormKeyPress(TObject* Sender, char& Key);
    void FormCreate(TObject* Sender);
};
