#include "ZeltoComp/ZoekenDlg.h"

#include "ZeltoComp/Taal.h"

namespace {
template <class T>
T* Make(TForm* form, const char* name, int left, int top, int width, int height) {
    T* c = new T(form);
    c->SetName(name);
    c->SetParent(form);
    c->SetBounds(left, top, width, height);
    return c;
}
}  // namespace

TZoekenDlg::TZoekenDlg(TComponent* Owner) : TForm(Owner) {
    SetName("ZoekenDlg");
    SetCaption("Zoeken");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(294);
    SetClientHeight(136);
    Font()->SetName("Tahoma");
    Font()->SetHeight(-11);
    SetKeyPreview(true);

    lblZoeken = Make<TLabel>(this, "lblZoeken", 8, 12, 70, 13);
    lblZoeken->SetAlignment(taRightJustify);
    lblZoeken->SetCaption("&Zoeken naar:");
    edtZoekTekst = Make<TEdit>(this, "edtZoekTekst", 84, 8, 117, 21);
    edtZoekTekst->SetText("");
    lblZoeken->SetFocusControl(edtZoekTekst);
    chkbxHeelWoord = Make<TCheckBox>(this, "chkbxHeelWoord", 8, 40, 97, 17);
    chkbxHeelWoord->SetCaption("Heel &woord");
    chkbxIdentieke = Make<TCheckBox>(this, "chkbxIdentieke", 8, 60, 185, 17);
    chkbxIdentieke->SetCaption("&Identieke hoofd-/kleine letters");
    rdgrpRichting = Make<TRadioGroup>(this, "rdgrpRichting", 8, 82, 193, 41);
    rdgrpRichting->SetCaption("Richting");
    rdgrpRichting->SetColumns(2);
    rdgrpRichting->Items()->Add("&Omhoog");
    rdgrpRichting->Items()->Add("Om&laag");
    rdgrpRichting->SetItemIndex(1);
    btnVolgende = Make<TButton>(this, "btnVolgende", 209, 6, 79, 25);
    btnVolgende->SetCaption("&Volgende zoeken");
    btnVolgende->SetDefault(true);
    btnVolgende->SetModalResult(mrOk);
    btnVolgende->SetEnabled(false);
    btnAnnuleren = Make<TButton>(this, "btnAnnuleren", 209, 36, 79, 25);
    btnAnnuleren->SetCaption("Sluiten");
    btnAnnuleren->SetModalResult(mrCancel);
    chkbxSluiten = Make<TCheckBox>(this, "chkbxSluiten", 209, 104, 81, 17);
    chkbxSluiten->SetCaption("Venster &sluiten");
    chkbxSluiten->SetChecked(true);
    chkbxSluiten->SetShowHint(true);

    edtZoekTekst->OnChange = [this](TObject* s) { edtZoekTekstChange(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyPress = [this](TObject* s, char& k) { FormKeyPress(s, k); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
    DoCreate();
    chkbxSluiten->SetHint(ZeltoComp::_TAAL("Venster sluiten wanneer\nzoektekst gevonden is."));
}

void TZoekenDlg::edtZoekTekstChange(TObject*) {
    btnVolgende->SetEnabled(!edtZoekTekst->Text().IsEmpty());
}

void TZoekenDlg::FormShow(TObject*) {
    if (edtZoekTekst->CanFocus()) edtZoekTekst->SetFocus();
}

void TZoekenDlg::FormKeyPress(TObject*, char& Key) {
    if (Key == '\x1b') {
        Key = 0;
        SetModalResult(mrCancel);
        if (!Modal()) Close();
    }
}

void TZoekenDlg::FormCreate(TObject*) {
    ZeltoComp::_TAAL_ReplaceStrings(this);
}
