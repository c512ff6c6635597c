#pragma once
// The six connection fields of PgSettings as a reusable frame, and the modal
// dialog around it that edits the connection settings of any settings store.
// The dialog neither checks the values nor tests the connection: it reads
// the store when shown and writes all six keys when confirmed with OK.
#include "Zelto/settings/Settings.h"
#include "forms/ExtCtrls.h"
#include "forms/Forms.h"
#include "forms/StdCtrls.h"

namespace ZeltoPostgres {
class PgSettings;
}

class TframePgSettings : public TFrame {
public:
    explicit TframePgSettings(TComponent* AOwner);

    TPanel* Panel1;
    TGroupBox* GroupBox1;
    TLabel* lblServer;
    TEdit* edtServer;
    TLabel* lblPoort;
    TEdit* edtPoort;
    TLabel* lblSsl;
    TComboBox* cmbbxSsl;
    TLabel* lblGebruiker;
    TEdit* edtGebruiker;
    TLabel* lblWachtwoord;
    TEdit* edtWachtwoord;
    TLabel* lblDatabase;
    TEdit* edtDatabase;

    // Remembers the store and shows what it holds; errors of the store or the
    // cipher pass on before any control is filled.
    void LeesInstellingen(ztlib::AbstractSettings& store);
    void ToonInstellingen(const ZeltoPostgres::PgSettings& settings);
    // Writes the controls into the remembered store; a port that is not a
    // whole number is stored as 5432, no SSL item as -1.
    void BewaarInstellingen();

private:
    ztlib::AbstractSettings* m_Store = nullptr;
};

namespace ztlib {

class TdlgPgSettings : public TForm {
public:
    TdlgPgSettings(TComponent* AOwner, AbstractSettings& store);

    TframePgSettings* framePgSettings;
    TPanel* pnlKnoppen;
    TButton* btnOk;
    TButton* btnAnnuleren;

    void FormShow(TObject* Sender);
    // Stores on OK; the dialog always closes.
    void FormCloseQuery(TObject* Sender, bool& CanClose);

private:
    AbstractSettings& m_Store;
};

// Shows the dialog modally for the store and destroys it again, also when an
// exception passes. After OK the store has been written.
void DisplayPgSettings(TComponent* AOwner, AbstractSettings& store);

}  // namespace ztlib
