#pragma once
// The set-up of one sound: a tone from two sliders (60 semitones, six lengths), a system
// sound, a wave file or nothing. OK writes what the active page shows; Test plays it
// without saving.
#include <vector>

#include "forms/ComCtrls.h"
#include "forms/Dialogs.h"
#include "forms/ExtCtrls.h"
#include "forms/Forms.h"
#include "forms/StdCtrls.h"
#include "rtl/AnsiString.h"

class TdlgGeluidsInstellingen : public TForm {
public:
    TdlgGeluidsInstellingen(TComponent* Owner, const AnsiString& soundName);

    static const int c_LengteTabel[6];

    TPageControl* pcSoort;
    TTabSheet* tsSpeaker;
    TLabel* lblFrequentie;
    TLabel* lblFreq;
    TTrackBar* tbFrequentie;
    TLabel* lblLengteTitel;
    TLabel* lblLengte;
    TTrackBar* tbLengte;
    TTabSheet* tsSysteem;
    TRadioGroup* rgSysteem;
    TTabSheet* tsBestand;
    TLabel* lblBestand;
    TEdit* editBestandsNaam;
    TButton* btnOpen;
    TTabSheet* tsGeen;
    TButton* btnTest;
    TButton* OKBtn;
    TButton* CancelBtn;
    TOpenDialog* dlgOpen;

    // Slider and radio-group conversions.
    int BepaalFreq() const;
    void ZetFreq(int frequency);
    int BepaalLengte() const;
    void ZetLengte(int duration);
    int BepaalSysteem() const;
    void ZetSysteem(int code);

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void tbFrequentieChange(TObject* Sender);
    void tbLengteChange(TObject* Sender);
    void btnOpenClick(TObject* Sender);
    void btnTestClick(TObject* Sender);

    const std::vector<int>& Frequencies() const { return frequencies; }

private:
    AnsiString soundName;
    std::vector<int> frequencies;
};
