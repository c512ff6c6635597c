#include "OrvUtil/Dlggeluidsinstellingenunit.h"

#include <cmath>

#include "OrvUtil/Dlggeluidenunit.h"
#include "Zelto/settings/DataPaden.h"
#include "Zelto/translation/Taal.h"
#include "Zelto/translation/VertaalForm.h"
#include "sound/Sound.h"

const int TdlgGeluidsInstellingen::c_LengteTabel[6] = {125, 250, 500, 1000, 1500, 2000};

namespace {

constexpr int freqStandaard = 36;   // 440 Hz
constexpr int lengteStandaard = 2;  // 500 ms

template <class T>
T* Maak(TComponent* owner, TWinControl* parent, const AnsiString& name) {
    auto* c = new T(owner);
    c->SetName(name);
    c->SetParent(parent);
    return c;
}

TTabSheet* Pagina(TComponent* owner, TPageControl* pc, const AnsiString& name, const AnsiString& caption) {
    auto* ts = new TTabSheet(owner);
    ts->SetName(name);
    ts->SetPageControl(pc);
    ts->SetCaption(caption);
    return ts;
}

}  // namespace

TdlgGeluidsInstellingen::TdlgGeluidsInstellingen(TComponent* Owner, const AnsiString& soundName)
    : TForm(Owner), soundName(soundName) {
    SetName("dlgGeluidsInstellingen");
    SetCaption("Geluidsinstellingen");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(313);
    SetClientHeight(243);

    pcSoort = Maak<TPageControl>(this, this, "pcSoort");
    pcSoort->SetBounds(8, 8, 297, 185);
    pcSoort->Font()->SetName("Tahoma");

    tsSpeaker = Pagina(this, pcSoort, "tsSpeaker", "PC-Speaker");
    lblFrequentie = Maak<TLabel>(this, tsSpeaker, "lblFrequentie");
    lblFrequentie->SetBounds(8, 8, 60, 13);
    lblFrequentie->SetCaption("Frequentie:");
    lblFreq = Maak<TLabel>(this, tsSpeaker, "lblFreq");
    lblFreq->SetBounds(80, 8, 60, 13);
    tbFrequentie = Maak<TTrackBar>(this, tsSpeaker, "tbFrequentie");
    tbFrequentie->SetBounds(8, 24, 273, 45);
    tbFrequentie->SetMax(59);
    tbFrequentie->SetPageSize(12);
    tbFrequentie->SetFrequency(12);
    tbFrequentie->SetPosition(freqStandaard);
    tbFrequentie->SetThumbLength(30);
    lblLengteTitel = Maak<TLabel>(this, tsSpeaker, "lblLengteTitel");
    lblLengteTitel->SetBounds(8, 80, 60, 13);
    lblLengteTitel->SetCaption("Lengte:");
    lblLengte = Maak<TLabel>(this, tsSpeaker, "lblLengte");
    lblLengte->SetBounds(80, 80, 60, 13);
    tbLengte = Maak<TTrackBar>(this, tsSpeaker, "tbLengte");
    tbLengte->SetBounds(8, 96, 273, 45);
    tbLengte->SetMax(5);
    tbLengte->SetPosition(lengteStandaard);
    tbLengte->SetThumbLength(30);

    tsSysteem = Pagina(this, pcSoort, "tsSysteem", "Systeemgeluid");
    rgSysteem = Maak<TRadioGroup>(this, tsSysteem, "rgSysteem");
    rgSysteem->SetBounds(8, 8, 273, 137);
    rgSysteem->SetCaption("");
    for (const char* item : {"Standaard toon", "Sterretje", "Uitroepteken", "Kritiekestop"})
        rgSysteem->Items()->Add(item);
    rgSysteem->SetItemIndex(3);

    tsBestand = Pagina(this, pcSoort, "tsBestand", "Bestand");
    lblBestand = Maak<TLabel>(this, tsBestand, "lblBestand");
    lblBestand->SetBounds(8, 8, 60, 13);
    lblBestand->SetCaption("Bestand:");
    editBestandsNaam = Maak<TEdit>(this, tsBestand, "editBestandsNaam");
    editBestandsNaam->SetBounds(8, 24, 273, 21);
    editBestandsNaam->SetText("");
    btnOpen = Maak<TButton>(this, tsBestand, "btnOpen");
    btnOpen->SetBounds(200, 56, 81, 33);
    btnOpen->SetCaption("Open");

    tsGeen = Pagina(this, pcSoort, "tsGeen", "Geen");
    pcSoort->SetActivePage(tsSpeaker);

    btnTest = Maak<TButton>(this, this, "btnTest");
    btnTest->SetBounds(8, 202, 81, 33);
    btnTest->SetCaption("Test");
    OKBtn = Maak<TButton>(this, this, "OKBtn");
    OKBtn->SetBounds(136, 202, 81, 33);
    OKBtn->SetCaption("OK");
    OKBtn->SetDefault(true);
    OKBtn->SetModalResult(mrOk);
    CancelBtn = Maak<TButton>(this, this, "CancelBtn");
    CancelBtn->SetBounds(224, 202, 81, 33);
    CancelBtn->SetCaption("Annuleren");
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);

    dlgOpen = new TOpenDialog(this);
    dlgOpen->SetName("dlgOpen");
    dlgOpen->SetFilter("Geluidsbestanden (*.wav)|*.wav|Alle bestanden (*.*)|*.*");
    for (TOpenOption o : {ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing})
        dlgOpen->SetOption(o, true);

    tbFrequentie->OnChange = [this](TObject* s) { tbFrequentieChange(s); };
    tbLengte->OnChange = [this](TObject* s) { tbLengteChange(s); };
    btnOpen->OnClick = [this](TObject* s) { btnOpenClick(s); };
    btnTest->OnClick = [this](TObject* s) { btnTestClick(s); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
    DoCreate();
}

void TdlgGeluidsInstellingen::FormCreate(TObject*) {
    if (!_TAAL_ReplaceStrings(this)) return;
    frequencies.clear();
    for (int i = 0; i < 60; ++i)
        frequencies.push_back(static_cast<int>(std::floor(440.0 * std::pow(2.0, (i - 36) / 12.0) + 0.5)));
}

int TdlgGeluidsInstellingen::BepaalFreq() const {
    int p = tbFrequentie->Position();
    return p >= 0 && p < static_cast<int>(frequencies.size()) ? frequencies[static_cast<size_t>(p)] : 440;
}

void TdlgGeluidsInstellingen::ZetFreq(int frequency) {
    for (size_t i = 0; i < frequencies.size(); ++i)
        if (frequencies[i] >= frequency) {
            tbFrequentie->SetPosition(static_cast<int>(i));
            return;
        }
    tbFrequentie->SetPosition(freqStandaard);
}

int TdlgGeluidsInstellingen::BepaalLengte() const {
    int p = tbLengte->Position();
    return p >= 0 && p < 6 ? c_LengteTabel[p] : 500;
}

void TdlgGeluidsInstellingen::ZetLengte(int duration) {
    for (int i = 0; i < 6; ++i)
        if (c_LengteTabel[i] >= duration) {
            tbLengte->SetPosition(i);
            return;
        }
    tbLengte->SetPosition(lengteStandaard);
}

int TdlgGeluidsInstellingen::BepaalSysteem() const {
    switch (rgSysteem->ItemIndex()) {
        case 0:
            return -1;
        case 1:
            return 64;
        case 2:
            return 48;
        default:
            return 16;
    }
}

void TdlgGeluidsInstellingen::ZetSysteem(int code) {
    rgSysteem->SetItemIndex(3);
    if (code == 48)
        rgSysteem->SetItemIndex(2);
    else if (code == 64)
        rgSysteem->SetItemIndex(1);
    else if (code == -1)
        rgSysteem->SetItemIndex(0);
}

void TdlgGeluidsInstellingen::tbFrequentieChange(TObject*) {
    lblFreq->SetCaption(AnsiString(BepaalFreq()) + " Hz");
}

void TdlgGeluidsInstellingen::tbLengteChange(TObject*) {
    lblLengte->SetCaption(AnsiString(BepaalLengte()) + " ms");
}

void TdlgGeluidsInstellingen::FormShow(TObject*) {
    if (!soundName.IsEmpty()) {
        SoundSettings s;
        LeesSoundSetting(soundName, s);
        switch (s.type) {
            case 0:
                pcSoort->SetActivePage(tsSpeaker);
                ZetFreq(s.frequency);
                ZetLengte(s.duration);
                break;
            case 1:
                pcSoort->SetActivePage(tsBestand);
                editBestandsNaam->SetText(s.file);
                break;
            case 2:
                pcSoort->SetActivePage(tsSysteem);
                ZetSysteem(s.frequency);
                break;
            default:
                pcSoort->SetActivePage(tsGeen);
                break;
        }
    }
    tbFrequentieChange(tbFrequentie);
    tbLengteChange(tbLengte);
    if (ztlib::SystemInfo::Create()->Platform() == 1) {
        lblFreq->SetCaption(_TAAL("niet ondersteund"));
        lblLengte->SetCaption(_TAAL("niet ondersteund"));
        tbFrequentie->SetEnabled(false);
        tbLengte->SetEnabled(false);
    }
}

void TdlgGeluidsInstellingen::FormCloseQuery(TObject*, bool&) {
    if (ModalResult() != mrOk || soundName.IsEmpty()) return;
    TTabSheet* pagina = pcSoort->ActivePage();
    SoundSettings s;
    if (pagina == tsSpeaker)
        s = SoundSettings(BepaalFreq(), BepaalLengte());
    else if (pagina == tsSysteem)
        s = SoundSettings(BepaalSysteem());
    else if (pagina == tsBestand)
        s = SoundSettings(editBestandsNaam->Text());
    SchrijfSoundSettings(soundName, s);
}

void TdlgGeluidsInstellingen::btnOpenClick(TObject*) {
    dlgOpen->SetFileName(editBestandsNaam->Text());
    if (dlgOpen->Execute()) editBestandsNaam->SetText(dlgOpen->FileName());
}

void TdlgGeluidsInstellingen::btnTestClick(TObject*) {
    TTabSheet* pagina = pcSoort->ActivePage();
    if (pagina == tsSpeaker)
        Beep(static_cast<DWORD>(BepaalFreq()), static_cast<DWORD>(BepaalLengte()));
    else if (pagina == tsSysteem)
        MessageBeep(static_cast<UINT>(BepaalSysteem()));
    else if (pagina == tsBestand)
        PlaySound(editBestandsNaam->Text().c_str(), nullptr, SND_ASYNC | SND_FILENAME);
}
