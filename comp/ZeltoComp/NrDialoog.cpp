#include "ZeltoComp/NrDialoog.h"

#include "ZeltoComp/JaarNrDialog.h"
#include "ZeltoComp/Taal.h"
#include "forms/Dialogs.h"
#include "rtl/SysUtils.h"

using ZeltoComp::_TAAL;

namespace {

TLabel* makeLabel(TComponent* owner, TWinControl* parent, const char* name, const char* caption, int x,
                  int y) {
    auto* l = new TLabel(owner);
    l->SetName(name);
    l->SetParent(parent);
    l->SetBounds(x, y, 100, 13);
    l->SetCaption(caption);
    return l;
}

void makeButtons(TForm* form, TPanel*& panel, TButton*& ok, TButton*& cancel) {
    panel = new TPanel(form);
    panel->SetName("pnlKnoppen");
    panel->SetParent(form);
    panel->SetHeight(36);
    panel->SetAlign(alBottom);
    panel->SetBevelOuter(bvNone);
    panel->SetCaption("");
    ok = new TButton(form);
    ok->SetName("btnOk");
    ok->SetParent(panel);
    ok->SetBounds(form->ClientWidth() - 170, 6, 75, 25);
    ok->SetCaption("OK");
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    cancel = new TButton(form);
    cancel->SetName("btnAnnuleren");
    cancel->SetParent(panel);
    cancel->SetBounds(form->ClientWidth() - 85, 6, 75, 25);
    cancel->SetCaption("Annuleren");
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
}

// The number a text stands for, 0 when it is none.
int32_t numberOf(const AnsiString& text) {
    return StrToIntDef(text.Trim(), 0);
}

void showError(TForm* form, const char* text) {
    Application->MessageBox(_TAAL(text), form->Caption(), MB_OK | MB_ICONERROR);
}

// A year typed in the field moves the up-down with it, so the year read from it is the one shown.
bool yearInRange(TUpDown* updn, int year) {
    return year >= updn->Min() && year <= updn->Max();
}

}  // namespace

// ---- year and number ----

TfrmNrDialoog::TfrmNrDialoog(TComponent* Owner) : TForm(Owner) {
    SetName("frmNrDialoog");
    SetCaption("Selectie");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(241);
    SetClientHeight(127);

    grpSelectie = new TGroupBox(this);
    grpSelectie->SetName("grpSelectie");
    grpSelectie->SetParent(this);
    grpSelectie->SetBounds(8, 4, 225, 85);
    grpSelectie->SetCaption("");
    lblJaar = makeLabel(this, grpSelectie, "lblJaar", "&Jaar:", 12, 18);
    edtJaar = new TEdit(this);
    edtJaar->SetName("edtJaar");
    edtJaar->SetParent(grpSelectie);
    edtJaar->SetBounds(120, 14, 40, 21);
    edtJaar->SetMaxLength(4);
    edtJaar->SetText("1980");
    updnJaar = new TUpDown(this);
    updnJaar->SetName("updnJaar");
    updnJaar->SetParent(grpSelectie);
    updnJaar->SetMin(1980);
    updnJaar->SetMax(2079);
    updnJaar->SetThousands(false);
    updnJaar->SetPosition(1980);
    updnJaar->SetAssociate(edtJaar);
    lblJaar->SetFocusControl(edtJaar);
    lblAantal = makeLabel(this, grpSelectie, "lblAantal", "Aantal:", 12, 40);
    flblAantal = new TFramedLabel(this);
    flblAantal->SetName("flblAantal");
    flblAantal->SetParent(grpSelectie);
    flblAantal->SetBounds(120, 38, 57, 17);
    flblAantal->SetAlignment(taRightJustify);
    lblNummer = makeLabel(this, grpSelectie, "lblNummer", "&Selecteer nummer:", 12, 62);
    lblNummer->Font()->SetStyle({fsBold});
    edtNummer = new TEdit(this);
    edtNummer->SetName("edtNummer");
    edtNummer->SetParent(grpSelectie);
    edtNummer->SetBounds(120, 58, 73, 21);
    edtNummer->SetMaxLength(9);
    edtNummer->SetText("0");
    lblNummer->SetFocusControl(edtNummer);
    makeButtons(this, pnlKnoppen, btnOk, btnAnnuleren);

    btnOk->OnClick = [this](TObject* s) { btnOkClick(s); };
    edtJaar->OnChange = [this](TObject* s) { edtJaarChange(s); };
    edtJaar->OnExit = [this](TObject* s) { edtJaarExit(s); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
    DoCreate();
}

void TfrmNrDialoog::FormCreate(TObject*) {
    ZeltoComp::_TAAL_ReplaceStrings(this);
}

bool TfrmNrDialoog::NummerOK() {
    int32_t n = numberOf(edtNummer->Text());
    if (n >= 1 && n <= numberOf(flblAantal->Caption())) return true;
    showError(this, "Ongeldig nummer!");
    if (edtNummer->CanFocus()) edtNummer->SetFocus();
    return false;
}

bool TfrmNrDialoog::JaarOK() {
    int year = numberOf(edtJaar->Text());
    if (yearInRange(updnJaar, year)) return true;
    showError(this, "Ongeldig jaar!");
    updnJaar->SetPosition(year < updnJaar->Min() ? updnJaar->Min() : updnJaar->Max());
    if (edtJaar->CanFocus()) edtJaar->SetFocus();
    return false;
}

void TfrmNrDialoog::btnOkClick(TObject*) {
    if (!NummerOK() || !JaarOK()) SetModalResult(mrNone);
}

void TfrmNrDialoog::edtJaarChange(TObject*) {
    int year = numberOf(edtJaar->Text());
    if (!yearInRange(updnJaar, year)) return;
    if (updnJaar->Position() != year) updnJaar->SetPosition(year);
    if (OnChangeJaar) OnChangeJaar(Owner(), year);
}

void TfrmNrDialoog::edtJaarExit(TObject*) {
    JaarOK();
}

// ---- year and number with a leading number ----

TfrmNrDlgEx::TfrmNrDlgEx(TComponent* Owner) : TForm(Owner), dialog_(dynamic_cast<JaarNrDialogEx*>(Owner)) {
    SetName("frmNrDlgEx");
    SetCaption("Selectie");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(327);
    SetClientHeight(153);

    tabMain = new TTabControl(this);
    tabMain->SetName("tabMain");
    tabMain->SetParent(this);
    tabMain->SetBounds(8, 6, 311, 105);
    tabMain->Tabs()->Add("&Volgnummer");
    tabMain->SetTabIndex(0);
    lblJaar1 = makeLabel(this, tabMain, "lblJaar1", "&Jaar:", 12, 32);
    edtJaar1 = new TEditGetal(this);
    edtJaar1->SetName("edtJaar1");
    edtJaar1->SetParent(tabMain);
    edtJaar1->SetAutoSizeWidth(false);
    edtJaar1->SetJustifyRight(false);
    edtJaar1->SetTypeOfValue(NumberKindType::SHORT);
    edtJaar1->SetNumberOfDigits(4);
    edtJaar1->SetNumberOfDecimals(0);
    edtJaar1->SetztNoNegativeValue(true);
    edtJaar1->SetztThousandSeparator(false);
    edtJaar1->SetReadOnlyColor(clBlack);
    edtJaar1->SetBounds(120, 28, 40, 21);
    updnJaar1 = new TUpDown(this);
    updnJaar1->SetName("updnJaar1");
    updnJaar1->SetParent(tabMain);
    updnJaar1->SetMin(1980);
    updnJaar1->SetMax(2079);
    updnJaar1->SetThousands(false);
    updnJaar1->SetPosition(1980);
    updnJaar1->SetAssociate(edtJaar1);
    lblJaar1->SetFocusControl(edtJaar1);
    flblRange = new TFramedLabel(this);
    flblRange->SetName("flblRange");
    flblRange->SetParent(tabMain);
    flblRange->SetBounds(12, 54, 285, 17);
    flblRange->SetAlignment(taRightJustify);
    flblRange->SetCaption("Volgnummer 1 t/m 999999");
    lblNummer1 = makeLabel(this, tabMain, "lblNummer1", "&Selecteer volgnr:", 12, 80);
    lblNummer1->Font()->SetStyle({fsBold});
    edtNummer1 = new TEditGetal(this);
    edtNummer1->SetName("edtNummer1");
    edtNummer1->SetParent(tabMain);
    edtNummer1->SetAutoSizeWidth(false);
    edtNummer1->SetJustifyRight(false);
    edtNummer1->SetztBeepOnError(false);
    edtNummer1->SetTypeOfValue(NumberKindType::LONG);
    edtNummer1->SetNumberOfDigits(8);
    edtNummer1->SetNumberOfDecimals(0);
    edtNummer1->SetztNoNegativeValue(true);
    edtNummer1->SetztThousandSeparator(false);
    edtNummer1->SetBounds(184, 76, 81, 21);
    lblNummer1->SetFocusControl(edtNummer1);
    makeButtons(this, pnlKnoppen, btnOk, btnAnnuleren);
    SetActiveControl(edtNummer1);

    btnOk->OnClick = [this](TObject* s) { btnOkClick(s); };
    edtJaar1->OnChange = [this](TObject* s) { edtJaar1Change(s); };
    edtJaar1->OnExit = [this](TObject* s) { edtJaar1Exit(s); };
    tabMain->OnChange = [this](TObject* s) { tabMainChange(s); };
    updnJaar1->OnClick = [this](TObject* s, TUDBtnType b) { updnJaar1Click(s, b); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
    DoCreate();
}

void TfrmNrDlgEx::FormCreate(TObject*) {
    ZeltoComp::_TAAL_ReplaceStrings(this);
}

int32_t TfrmNrDlgEx::leading() const {
    return dialog_ && tabMain->TabIndex() == 1 ? dialog_->VoorloopNr() : 0;
}

int32_t TfrmNrDlgEx::highest() const {
    return dialog_ ? dialog_->MaxAantal() : 0;
}

bool TfrmNrDlgEx::NummerOK() {
    int32_t n = 0;
    edtNummer1->ValueGet(n);
    n -= leading();
    if (n >= 1 && n <= highest()) return true;
    showError(this, "Ongeldig nummer!");
    if (edtNummer1->CanFocus()) edtNummer1->SetFocus();
    return false;
}

bool TfrmNrDlgEx::JaarOK() {
    int year = numberOf(edtJaar1->Text());
    if (yearInRange(updnJaar1, year)) return true;
    showError(this, "Ongeldig jaar!");
    updnJaar1->SetPosition(year < updnJaar1->Min() ? updnJaar1->Min() : updnJaar1->Max());
    if (edtJaar1->CanFocus()) edtJaar1->SetFocus();
    return false;
}

void TfrmNrDlgEx::SetEditNr(int32_t Nummer) {
    edtNummer1->SetText(IntToStr(static_cast<int64_t>(Nummer) + leading()));
}

void TfrmNrDlgEx::btnOkClick(TObject*) {
    if (!NummerOK() || !JaarOK()) SetModalResult(mrNone);
}

void TfrmNrDlgEx::edtJaar1Change(TObject*) {
    int year = numberOf(edtJaar1->Text());
    if (!yearInRange(updnJaar1, year)) return;
    if (updnJaar1->Position() != year) updnJaar1->SetPosition(year);
    if (OnChangeJaar) OnChangeJaar(Owner(), year);
}

void TfrmNrDlgEx::edtJaar1Exit(TObject*) {
    JaarOK();
}

void TfrmNrDlgEx::tabMainChange(TObject*) {
    int32_t n = 0;
    edtNummer1->ValueGet(n);
    const int32_t lead = dialog_ ? dialog_->VoorloopNr() : 0, max = highest();
    if (tabMain->TabIndex() == 1)
        n = std::clamp(n + lead, lead + 1, std::max(lead + 1, max + lead));
    else
        n = std::clamp(n - lead, 1, std::max(1, max));
    edtNummer1->ValueSet(n);
    if (dialog_) dialog_->DisplayRange(max);
}

void TfrmNrDlgEx::updnJaar1Click(TObject*, TUDBtnType) {
    if (edtJaar1->Focused()) return;
    if (edtNummer1->CanFocus()) {
        edtNummer1->SetFocus();
        edtNummer1->SelectAll();
    }
}
