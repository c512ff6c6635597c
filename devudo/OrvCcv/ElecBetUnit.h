#pragma once
// A card payment on the CCV terminal: the status window that sends the
// request, waits for the terminal's answer and shows the outcome over a
// dimmed screen. The cashier closes it with "Sluiten" once the outcome shows.
#include <memory>

#include "OrvCcv/Omni3750.h"
#include "OrvCcv/frmCcvBackgroundUnit.h"
#include "ZeltoComp/FramedLabel.h"
#include "forms/ExtCtrls.h"
#include "forms/Forms.h"
#include "forms/StdCtrls.h"
#include "rtl/AnsiString.h"

// Result codes of a payment.
constexpr int CcvBetaald = 0;            // paid, no or an unlisted card code
constexpr int CcvBetaaldGeenCode = 1;    // paid, card code two blanks
constexpr int CcvBetaaldChipknip = 2;    // paid, card code "CK"
constexpr int CcvBetaaldCreditcard = 3;  // paid, "EC", "VI", "MX", "DC" or "JC"
constexpr int CcvNietBetaald = -1;       // amount out of range or not approved
constexpr int CcvMislukt = -2;           // failed or outcome open: the cashier decides

class TStatusForm : public TForm {
public:
    explicit TStatusForm(TComponent* Owner);
    ~TStatusForm() override;

    TPanel* pnlStatus;
    TLabel* lblStatus;
    TLabel* lblBedragTekst;
    TFramedLabel* lblBedrag;
    TButton* btnSluiten;
    TTimer* Timer;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void TimerTimer(TObject* Sender);
    void btnSluitenClick(TObject* Sender);
    void VoerBetalingUit();

    int Poort = 0;
    double Bedrag = 0;
    int Resultaat = CcvMislukt;

    bool MagSluiten() const { return magSluiten; }
    TfrmCcvBackground* Achtergrond() const { return achtergrond; }

private:
    void SluitenToestaan();
    void ToonFout(const AnsiString& tekst);
    void Verwerk(const char* antwoord, int lengte);

    bool magSluiten = false;
    std::unique_ptr<OmniComm> comm;
    TfrmCcvBackground* achtergrond = nullptr;
};

// Pays amount on the terminal at serial port poort and returns the result
// code. A description that is not empty becomes the window's caption.
int DoeCcvBetaling(int poort, double bedrag, const AnsiString& omschrijving);
