#include "OrvCcv/ElecBetUnit.h"

#include <cstring>

#include "OrvCcv/OrvCcv.h"
#include "Zelto/text/Getallen.h"
#include "Zelto/translation/Taal.h"
#include "Zelto/translation/VertaalForm.h"
#include "system/Clock.h"

namespace {

constexpr TColor Donkerrood = 0x000080;
constexpr TColor Groen = 0x008000;
// How long the terminal may take from the accepted request to its answer.
constexpr uint32_t MaxWachtMs = 185000;

struct Resultaattekst {
    char teken;
    const char* tekst;
    int code;
};
constexpr Resultaattekst Resultaatteksten[] = {
    {'1', "Betaling NIET akkoord", CcvNietBetaald},
    {'2', "Incorrecte valuta", CcvMislukt},
    {'3', "Incorrecte product informatie", CcvMislukt},
    {'4', "Prijs per liter controle mislukt", CcvMislukt},
    {'5', "Totaalbedrag ongelijk aan som van subtotalen", CcvMislukt},
    {'6', "Syntax fout", CcvMislukt},
    {'7', "Bedrag niet toegestaan", CcvMislukt},
    {'8', "Bedrag te hoog (> 99999,99)", CcvMislukt},
    {'9', "Foutief versienummer", CcvMislukt},
};

int KaartCode(const char* code) {
    if (std::memcmp(code, "  ", 2) == 0) return CcvBetaaldGeenCode;
    if (std::memcmp(code, "CK", 2) == 0) return CcvBetaaldChipknip;
    for (const char* c : {"EC", "VI", "MX", "DC", "JC"})
        if (std::memcmp(code, c, 2) == 0) return CcvBetaaldCreditcard;
    return CcvBetaald;
}

}  // namespace

TStatusForm::TStatusForm(TComponent* Owner) : TForm(Owner), comm(std::make_unique<OmniComm>()) {
    SetName("StatusForm");
    SetCaption("Elektronische betaling");
    SetBorderStyle(bsDialog);
    SetFormStyle(fsStayOnTop);
    SetPosition(poScreenCenter);
    SetClientWidth(305);
    SetClientHeight(129);

    pnlStatus = new TPanel(this);
    pnlStatus->SetName("pnlStatus");
    pnlStatus->SetParent(this);
    pnlStatus->SetBounds(8, 8, 289, 81);
    pnlStatus->SetBevelInner(bvRaised);
    pnlStatus->SetBevelOuter(bvLowered);
    pnlStatus->SetCaption("");

    lblStatus = new TLabel(this);
    lblStatus->SetName("lblStatus");
    lblStatus->SetParent(pnlStatus);
    lblStatus->SetAutoSize(false);
    lblStatus->SetBounds(8, 8, 273, 33);
    lblStatus->SetAlignment(taCenter);
    lblStatus->SetWordWrap(true);
    lblStatus->SetCaption("");

    lblBedragTekst = new TLabel(this);
    lblBedragTekst->SetName("lblBedragTekst");
    lblBedragTekst->SetParent(pnlStatus);
    lblBedragTekst->SetBounds(8, 52, 60, 16);
    lblBedragTekst->SetCaption("Bedrag:");

    lblBedrag = new TFramedLabel(this);
    lblBedrag->SetName("lblBedrag");
    lblBedrag->SetParent(pnlStatus);
    lblBedrag->SetBounds(128, 48, 153, 24);
    lblBedrag->SetAlignment(taRightJustify);
    lblBedrag->SetCaption("");

    btnSluiten = new TButton(this);
    btnSluiten->SetName("btnSluiten");
    btnSluiten->SetParent(this);
    btnSluiten->SetBounds(112, 96, 81, 25);
    btnSluiten->SetCaption("Sluiten");
    btnSluiten->SetDefault(true);
    btnSluiten->OnClick = [this](TObject* s) { btnSluitenClick(s); };

    Timer = new TTimer(this);
    Timer->SetName("Timer");
    Timer->SetEnabled(false);
    Timer->SetInterval(100);
    Timer->SetOnTimer([this](TObject* s) { TimerTimer(s); });

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };

    achtergrond = new TfrmCcvBackground(Application->MainForm());
    achtergrond->Show();
    DoCreate();
}

TStatusForm::~TStatusForm() {
    delete achtergrond;
    comm.reset();
}

void TStatusForm::FormCreate(TObject*) {
    if (!_TAAL_ReplaceStrings(this)) return;
    Poort = 0;
    Resultaat = CcvMislukt;
}

void TStatusForm::FormShow(TObject*) {
    lblStatus->SetCaption(_TAAL("Initialiseren"));
    magSluiten = false;
    btnSluiten->SetEnabled(false);
    Timer->SetEnabled(true);
    lblBedrag->SetCaption(ztlib::Dbl2Str(Bedrag, 14, 2, true).Trim());
}

void TStatusForm::FormCloseQuery(TObject*, bool& CanClose) {
    CanClose = magSluiten;
}

void TStatusForm::btnSluitenClick(TObject*) {
    Close();
}

void TStatusForm::TimerTimer(TObject*) {
    Timer->SetEnabled(false);
    VoerBetalingUit();
}

void TStatusForm::SluitenToestaan() {
    magSluiten = true;
    btnSluiten->SetEnabled(true);
}

void TStatusForm::ToonFout(const AnsiString& tekst) {
    lblStatus->Font()->SetColor(Donkerrood);
    lblStatus->SetCaption(_TAAL(tekst));
    SluitenToestaan();
}

void TStatusForm::VoerBetalingUit() {
    if (Poort == 0) {
        SluitenToestaan();
        Close();
        return;
    }
    lblStatus->SetCaption(_TAAL("Aanvraag elektronische betaling."));
    lblStatus->Repaint();

    const AnsiString bericht = OmniComm::MaakBetaalBericht(Bedrag);
    if (bericht.IsEmpty()) {
        ToonFout("Ongeldig bedrag (max 99.999,99)");
        Resultaat = CcvNietBetaald;
        return;
    }
    if (!comm->Open(Poort)) {
        ToonFout("Kan COM-poort niet initialiseren.");
        Resultaat = CcvMislukt;
        return;
    }
    const int verstuurd = comm->Verstuur(bericht.c_str(), bericht.Length());
    if (verstuurd != OmniComm::Geaccepteerd) {
        ToonFout(verstuurd == OmniComm::GeenAntwoord ? "Time-out, in communicatie!" : "Communicatie fout.");
        Resultaat = CcvMislukt;
        return;
    }

    lblStatus->SetCaption(_TAAL("Wacht op elektronische betaling."));
    Application->ProcessMessages();
    const uint32_t start = GetTickCount();
    std::unique_ptr<char[]> antwoord;
    int lengte = 0;
    for (;;) {
        Application->ProcessMessages();
        if (GetTickCount() - start > MaxWachtMs) {
            ToonFout("Transactie duurt te lang.");
            Resultaat = CcvMislukt;
            return;
        }
        if (comm->Ontvang(antwoord, lengte) != OmniComm::NietsOntvangen) break;
    }
    Verwerk(antwoord.get(), lengte);
    SluitenToestaan();
}

void TStatusForm::Verwerk(const char* antwoord, int lengte) {
    TFontStyles vet = lblStatus->Font()->Style();
    vet << fsBold;
    lblStatus->Font()->SetStyle(vet);
    lblStatus->SetCaption("");
    if ((lengte != 25 && lengte != 27) || std::memcmp(antwoord, "00D1", 4) != 0) {
        Resultaat = CcvMislukt;
        lblStatus->Font()->SetColor(Donkerrood);
        lblStatus->SetCaption(_TAAL("Onverwachte data ontvangen."));
        return;
    }
    const char teken = antwoord[lengte - 1];
    if (teken == '0') {
        Resultaat = lengte == 27 ? KaartCode(antwoord + 24) : CcvBetaald;
        lblStatus->Font()->SetColor(Groen);
        lblStatus->SetCaption(_TAAL("Betaling akkoord"));
        return;
    }
    lblStatus->Font()->SetColor(Donkerrood);
    for (const Resultaattekst& r : Resultaatteksten) {
        if (r.teken != teken) continue;
        Resultaat = r.code;
        lblStatus->SetCaption(_TAAL(r.tekst));
        return;
    }
    Resultaat = CcvMislukt;
    lblStatus->SetCaption(_TAAL("Obekende fout opgetreden") + " " + AnsiString(std::string(1, teken)));
}

int DoeCcvBetaling(int poort, double bedrag, const AnsiString& omschrijving) {
    std::unique_ptr<TStatusForm, TObjectFree> venster(new TStatusForm(Application->MainForm()));
    if (!omschrijving.IsEmpty()) venster->SetCaption(omschrijving);
    venster->Poort = poort;
    venster->Bedrag = bedrag;
    venster->ShowModal();
    return venster->Resultaat;
}

bool ExtractStringEntry_orvccv(t_TaalExtractFunc callback) {
    std::unique_ptr<TStatusForm, TObjectFree> venster(new TStatusForm(nullptr));
    _TAAL_ExtractStrings(venster.get(), callback);
    return true;
}
