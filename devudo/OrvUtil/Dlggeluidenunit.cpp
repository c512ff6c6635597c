#include "OrvUtil/Dlggeluidenunit.h"

#include <memory>

#include "Devudo/OrvSettings.h"
#include "OrvUtil/Dlggeluidsinstellingenunit.h"
#include "Zelto/settings/Config.h"
#include "Zelto/translation/VertaalForm.h"
#include "sound/Sound.h"
#include "system/IniFiles.h"

bool LeesSoundSetting(const AnsiString& name, SoundSettings& out) {
    std::unique_ptr<TMemIniFile> ini = Devudo::OpenZadirIni(true);
    // The type is kept in one byte: -1 (no type in the till ini) reads as 0xFF.
    auto type = static_cast<uint8_t>(ini->ReadInteger(name, "Type", -1));
    if (type == 0xFF) {
        ini = std::make_unique<TMemIniFile>(ztlib::InstallPath() + "\\Settings\\Sounds.ini");
        type = static_cast<uint8_t>(ini->ReadInteger(name, "Type", 0));
    }
    switch (type) {
        case 0:
            out = SoundSettings(ini->ReadInteger(name, "Freqency", 440),
                                ini->ReadInteger(name, "Duration", 250));
            return true;
        case 1:
            out = SoundSettings(ini->ReadString(name, "File", ""));
            return true;
        case 2:
            out = SoundSettings(ini->ReadInteger(name, "System", 0));
            return true;
        default:
            return false;
    }
}

void SchrijfSoundSettings(const AnsiString& name, const SoundSettings& settings) {
    std::unique_ptr<TMemIniFile> ini = Devudo::OpenZadirIni(false);
    ini->WriteInteger(name, "Type", settings.type);
    switch (settings.type) {
        case 0:
            ini->WriteInteger(name, "Freqency", settings.frequency);
            ini->WriteInteger(name, "Duration", settings.duration);
            break;
        case 1:
            ini->WriteString(name, "File", settings.file);
            break;
        case 2:
            ini->WriteInteger(name, "System", settings.frequency);
            break;
        default:
            break;
    }
    ini->UpdateFile();
}

void PlayCustomSound(const AnsiString& name) {
    if (name.IsEmpty()) return;
    SoundSettings s;
    if (!LeesSoundSetting(name, s)) return;
    switch (s.type) {
        case 0:
            Beep(static_cast<DWORD>(s.frequency), static_cast<DWORD>(s.duration));
            break;
        case 1:
            PlaySound(s.file.c_str(), nullptr, SND_ASYNC | SND_FILENAME);
            break;
        case 2:
            MessageBeep(static_cast<UINT>(s.frequency));
            break;
        default:
            break;
    }
}

void DisplayGeluiden(TComponent* Owner) {
    std::unique_ptr<TdlgGeluiden> dlg(new TdlgGeluiden(Owner));
    dlg->ShowModal();
}

namespace {

TButton* Knop(TForm* form, const AnsiString& name, const AnsiString& caption, int left, int top) {
    auto* b = new TButton(form);
    b->SetName(name);
    b->SetParent(form);
    b->SetBounds(left, top, 81, 33);
    b->SetCaption(caption);
    return b;
}

TLabel* Label(TForm* form, const AnsiString& name, const AnsiString& caption, int left, int top) {
    auto* l = new TLabel(form);
    l->SetName(name);
    l->SetParent(form);
    l->SetLeft(left);
    l->SetTop(top);
    l->SetCaption(caption);
    return l;
}

}  // namespace

TdlgGeluiden::TdlgGeluiden(TComponent* Owner) : TForm(Owner) {
    SetName("dlgGeluiden");
    SetCaption("Geluiden");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(313);
    SetClientHeight(178);

    lblBekBarc = Label(this, "lblBekBarc", "Bekende barcode", 8, 18);
    btnBekBarcInst = Knop(this, "btnBekBarcInst", "Instellen", 136, 8);
    btnBekBarcTest = Knop(this, "btnBekBarcTest", "Test", 224, 8);
    lblOnbBarc = Label(this, "lblOnbBarc", "Onbekende barcode", 8, 58);
    btnOnbBarcInstellen = Knop(this, "btnOnbBarcInstellen", "Instellen", 136, 48);
    btnOnbBarcTest = Knop(this, "btnOnbBarcTest", "Test", 224, 48);
    lblVraagBarc = Label(this, "lblVraagBarc", "Meerdere barcodes", 8, 98);
    btnVraagBarcInst = Knop(this, "btnVraagBarcInst", "Instellen", 136, 88);
    btnVraagBarcTest = Knop(this, "btnVraagBarcTest", "Test", 224, 88);

    Bevel1 = new TBevel(this);
    Bevel1->SetName("Bevel1");
    Bevel1->SetParent(this);
    Bevel1->SetShape(bsTopLine);
    Bevel1->SetBounds(8, 129, 297, 2);

    btnSluiten = Knop(this, "btnSluiten", "Sluiten", 224, 137);
    btnSluiten->SetDefault(true);
    btnSluiten->SetModalResult(mrOk);

    btnBekBarcInst->OnClick = [this](TObject* s) { btnBekBarcInstClick(s); };
    btnOnbBarcInstellen->OnClick = [this](TObject* s) { btnOnbBarcInstellenClick(s); };
    btnVraagBarcInst->OnClick = [this](TObject* s) { btnVraagBarcInstClick(s); };
    btnBekBarcTest->OnClick = [this](TObject* s) { btnBekBarcTestClick(s); };
    btnOnbBarcTest->OnClick = [this](TObject* s) { btnOnbBarcTestClick(s); };
    btnVraagBarcTest->OnClick = [this](TObject* s) { btnVraagBarcTestClick(s); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
    DoCreate();
}

void TdlgGeluiden::FormCreate(TObject*) {
    _TAAL_ReplaceStrings(this);
}

void TdlgGeluiden::instellen(const AnsiString& soundName) {
    std::unique_ptr<TdlgGeluidsInstellingen> dlg(new TdlgGeluidsInstellingen(this, soundName));
    dlg->ShowModal();
}

void TdlgGeluiden::btnBekBarcInstClick(TObject*) {
    instellen("SndBekendeBarcode");
}
void TdlgGeluiden::btnOnbBarcInstellenClick(TObject*) {
    instellen("SndOnbekendeBarcode");
}
void TdlgGeluiden::btnVraagBarcInstClick(TObject*) {
    instellen("SndVraagBarcode");
}
void TdlgGeluiden::btnBekBarcTestClick(TObject*) {
    PlayCustomSound("SndBekendeBarcode");
}
void TdlgGeluiden::btnOnbBarcTestClick(TObject*) {
    PlayCustomSound("SndOnbekendeBarcode");
}
void TdlgGeluiden::btnVraagBarcTestClick(TObject*) {
    PlayCustomSound("SndVraagBarcode");
}
