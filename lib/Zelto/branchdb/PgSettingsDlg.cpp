#include "Zelto/branchdb/PgSettingsDlg.h"

#include <memory>

#include "Zelto/branchdb/PgSettings.h"
#include "rtl/SysUtils.h"

namespace {

TLabel* RijLabel(TComponent* owner, TWinControl* parent, const char* naam, const char* caption, int top) {
    auto* label = new TLabel(owner);
    label->SetName(naam);
    label->SetParent(parent);
    label->SetAlignment(taRightJustify);
    label->SetBounds(8, top, 98, 13);
    label->SetCaption(caption);
    return label;
}

TEdit* RijEdit(TComponent* owner, TWinControl* parent, const char* naam, int top) {
    auto* edit = new TEdit(owner);
    edit->SetName(naam);
    edit->SetParent(parent);
    edit->SetBounds(114, top - 4, 121, 21);
    edit->SetText("");
    return edit;
}

}  // namespace

TframePgSettings::TframePgSettings(TComponent* AOwner) : TFrame(AOwner) {
    SetName("framePgSettings");
    SetBounds(0, 0, 266, 210);

    Panel1 = new TPanel(this);
    Panel1->SetName("Panel1");
    Panel1->SetParent(this);
    Panel1->SetCaption("");
    Panel1->SetBevelOuter(bvNone);
    Panel1->SetBounds(0, 0, 266, 210);
    Panel1->SetAlign(alClient);

    GroupBox1 = new TGroupBox(this);
    GroupBox1->SetName("GroupBox1");
    GroupBox1->SetParent(Panel1);
    GroupBox1->SetCaption("PostgreSQL");
    GroupBox1->SetBounds(8, 8, 249, 193);
    GroupBox1->SetAnchors({akLeft, akTop, akRight, akBottom});

    lblServer = RijLabel(this, GroupBox1, "lblServer", "Server:", 27);
    edtServer = RijEdit(this, GroupBox1, "edtServer", 27);
    lblPoort = RijLabel(this, GroupBox1, "lblPoort", "Poort:", 54);
    edtPoort = RijEdit(this, GroupBox1, "edtPoort", 54);
    lblSsl = RijLabel(this, GroupBox1, "lblSsl", "SSL:", 81);
    cmbbxSsl = new TComboBox(this);
    cmbbxSsl->SetName("cmbbxSsl");
    cmbbxSsl->SetParent(GroupBox1);
    cmbbxSsl->SetStyle(csDropDownList);
    cmbbxSsl->SetBounds(114, 77, 121, 21);
    for (const char* item : {"Geen", "Toegestaan", "Geprefereerd", "Vereist"}) cmbbxSsl->Items()->Add(item);
    lblGebruiker = RijLabel(this, GroupBox1, "lblGebruiker", "Gebruiker:", 108);
    edtGebruiker = RijEdit(this, GroupBox1, "edtGebruiker", 108);
    lblWachtwoord = RijLabel(this, GroupBox1, "lblWachtwoord", "Wachtwoord:", 135);
    edtWachtwoord = RijEdit(this, GroupBox1, "edtWachtwoord", 135);
    edtWachtwoord->SetPasswordChar('*');
    lblDatabase = RijLabel(this, GroupBox1, "lblDatabase", "Database:", 162);
    edtDatabase = RijEdit(this, GroupBox1, "edtDatabase", 162);
}

void TframePgSettings::LeesInstellingen(ztlib::AbstractSettings& store) {
    m_Store = &store;
    ZeltoPostgres::PgSettings settings(store);
    settings.Get();
    ToonInstellingen(settings);
}

void TframePgSettings::ToonInstellingen(const ZeltoPostgres::PgSettings& settings) {
    edtServer->SetText(settings.HostAdres);
    edtPoort->SetText(IntToStr(settings.Poort));
    // A mode outside the list selects no item.
    cmbbxSsl->SetItemIndex(settings.Ssl);
    edtGebruiker->SetText(settings.User);
    edtWachtwoord->SetText(settings.Pw);
    edtDatabase->SetText(settings.DbNaam);
}

void TframePgSettings::BewaarInstellingen() {
    if (!m_Store) return;
    ZeltoPostgres::PgSettings settings(*m_Store);
    settings.HostAdres = edtServer->Text();
    settings.Poort = StrToIntDef(edtPoort->Text(), 5432);
    settings.Ssl = static_cast<ZeltoPostgres::PgSettings::t_Ssl>(cmbbxSsl->ItemIndex());
    settings.User = edtGebruiker->Text();
    settings.Pw = edtWachtwoord->Text();
    settings.DbNaam = edtDatabase->Text();
    settings.Put();
}

namespace ztlib {

TdlgPgSettings::TdlgPgSettings(TComponent* AOwner, AbstractSettings& store) : TForm(AOwner), m_Store(store) {
    SetName("dlgPgSettings");
    SetCaption("PostgreSQL instellingen");
    SetBorderStyle(bsDialog);
    SetClientWidth(266);
    SetClientHeight(245);
    SetPosition(poScreenCenter);
    Font()->SetName("Tahoma");
    Font()->SetSize(8);

    framePgSettings = new TframePgSettings(this);
    framePgSettings->SetParent(this);
    framePgSettings->SetBounds(0, 0, 266, 212);

    pnlKnoppen = new TPanel(this);
    pnlKnoppen->SetName("pnlKnoppen");
    pnlKnoppen->SetParent(this);
    pnlKnoppen->SetCaption("");
    pnlKnoppen->SetBevelOuter(bvNone);
    pnlKnoppen->SetBounds(0, 212, 266, 33);
    pnlKnoppen->SetAlign(alBottom);
    framePgSettings->SetAlign(alClient);

    btnOk = new TButton(this);
    btnOk->SetName("btnOk");
    btnOk->SetParent(pnlKnoppen);
    btnOk->SetCaption("OK");
    btnOk->SetDefault(true);
    btnOk->SetModalResult(mrOk);
    btnOk->SetBounds(101, 1, 75, 25);

    btnAnnuleren = new TButton(this);
    btnAnnuleren->SetName("btnAnnuleren");
    btnAnnuleren->SetParent(pnlKnoppen);
    btnAnnuleren->SetCaption("Annuleren");
    btnAnnuleren->SetCancel(true);
    btnAnnuleren->SetModalResult(mrCancel);
    btnAnnuleren->SetBounds(182, 1, 75, 25);

    OnShow = [this](TObject* s) { FormShow(s); };
    OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
    DoCreate();
}

void TdlgPgSettings::FormShow(TObject*) {
    framePgSettings->LeesInstellingen(m_Store);
}

void TdlgPgSettings::FormCloseQuery(TObject*, bool&) {
    if (ModalResult() == mrOk) framePgSettings->BewaarInstellingen();
}

void DisplayPgSettings(TComponent* AOwner, AbstractSettings& store) {
    std::unique_ptr<TdlgPgSettings, TObjectFree> dlg(new TdlgPgSettings(AOwner, store));
    dlg->ShowModal();
}

}  // namespace ztlib
