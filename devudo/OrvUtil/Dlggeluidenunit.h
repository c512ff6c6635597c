#pragma once
// Sounds of the till by name ("SndBekendeBarcode", "SndOnbekendeBarcode",
// "SndVraagBarcode"): each a tone, a wave file, a system sound or nothing, set in a section
// of the machine's till ini named after the sound, with the installation's "Sounds.ini" as
// the defaults. Every play reads the settings again. The dialog TdlgGeluiden lets the user
// set up and try the three barcode sounds.
#include <cstdint>

#include "forms/ExtCtrls.h"
#include "forms/Forms.h"
#include "forms/StdCtrls.h"
#include "rtl/AnsiString.h"

struct SoundSettings {
    // type 3: nothing.
    SoundSettings() = default;
    // type 2: a system sound (a MessageBeep code).
    explicit SoundSettings(int code) : type(2), frequency(code) {}
    // type 0: a tone.
    SoundSettings(int frequency, int duration) : type(0), frequency(frequency), duration(duration) {}
    // type 1: a wave file.
    explicit SoundSettings(const AnsiString& file) : type(1), file(file) {}

    uint8_t type = 3;
    int frequency = 0;  // Hz for a tone, the code for a system sound
    int duration = 0;   // ms
    AnsiString file;
};

// True and out filled for a tone, a file or a system sound; false, out untouched, for
// anything else. A section of the till ini without "Type" is read whole from "Sounds.ini";
// a name that neither file knows is a tone of 440 Hz for 250 ms.
bool LeesSoundSetting(const AnsiString& name, SoundSettings& out);
// Writes the section into the till ini in the common application-data folder.
void SchrijfSoundSettings(const AnsiString& name, const SoundSettings& settings);
// A tone returns when it has ended; a wave file plays on in the background.
void PlayCustomSound(const AnsiString& name);
void DisplayGeluiden(TComponent* Owner);

class TdlgGeluiden : public TForm {
public:
    explicit TdlgGeluiden(TComponent* Owner);

    TLabel* lblBekBarc;
    TButton* btnBekBarcInst;
    TButton* btnBekBarcTest;
    TLabel* lblOnbBarc;
    TButton* btnOnbBarcInstellen;
    TButton* btnOnbBarcTest;
    TLabel* lblVraagBarc;
    TButton* btnVraagBarcInst;
    TButton* btnVraagBarcTest;
    TBevel* Bevel1;
    TButton* btnSluiten;

    void FormCreate(TObject* Sender);
    void btnBekBarcInstClick(TObject* Sender);
    void btnOnbBarcInstellenClick(TObject* Sender);
    void btnVraagBarcInstClick(TObject* Sender);
    void btnBekBarcTestClick(TObject* Sender);
    void btnOnbBarcTestClick(TObject* Sender);
    void btnVraagBarcTestClick(TObject* Sender);

private:
    void instellen(const AnsiString& soundName);
};
