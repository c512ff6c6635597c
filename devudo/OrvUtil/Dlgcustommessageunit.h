#pragma once
// The touch message box: large buttons, the text wrapped to a sensible width, an icon, a
// configurable sound, and a no-default mode in which a barcode scanner's Enter cannot
// answer it. The box shows the text and caption it is given as they are; only its default
// button captions are translated.
#include "forms/ExtCtrls.h"
#include "forms/Forms.h"
#include "forms/StdCtrls.h"
#include "rtl/AnsiString.h"

class TdlgCustomMessage : public TForm {
public:
    // The design-time form, for the translation catalogue.
    explicit TdlgCustomMessage(TComponent* Owner);
    // flags: bits 0-2 the buttons (0 OK, 1 OK/cancel, 3 yes/no/cancel, 4 yes/no), bits 4-6
    // the icon (0x10 error, 0x30 warning, 0x40 information). An empty caption takes the
    // button's default.
    TdlgCustomMessage(TComponent* Owner, const AnsiString& text, const AnsiString& caption, unsigned flags,
                      bool noDefault, const AnsiString& soundName, const AnsiString& caption1,
                      const AnsiString& caption2, const AnsiString& caption3);

    // Before showing, in the OK set only: the OK button is enabled only after the delay of
    // setting "UitstelAnnulerenMsec" (default 1000 ms).
    void SetUitstelAnnuleren(bool on) { delayedEnable = on; }

    TPanel* pnlHoofd;
    TPanel* pnlIcon;
    TPaintBox* pbIcon;
    TPanel* pnlKnoppen;
    TTimer* tmrUitstelAnnuleren;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void pbIconPaint(TObject* Sender);
    void tmrUitstelAnnulerenTimer(TObject* Sender);

    const AnsiString& ShownText() const { return shownText; }
    const TRect& TextRect() const { return textRect; }

private:
    void build();
    void CreateButton(int n, int m, const AnsiString& caption, TModalResult result);
    int LeftPos(int n, int m) const;
    void StartUitstelAnnuleren();
    void StopUitstelAnnuleren();
    // No button to press: the set has none.
    bool zonderKnoppen() const;

    AnsiString messageText, titleText, shownText;
    unsigned flags = 0;
    bool noDefault = false;
    AnsiString soundName;
    AnsiString buttonCaption1, buttonCaption2, buttonCaption3;
    bool delayedEnable = false;
    TButton* delayedButton = nullptr;
    uint32_t delayStart = 0;
    int delayMsec = 1000;
    TRect textRect;
};

// Shows the box modally over the application's main form and returns the button pressed
// (1 OK, 2 cancel, 6 yes, 7 no).
int CustomMessage(const AnsiString& text, const AnsiString& caption, unsigned flags, bool noDefault,
                  const AnsiString& soundName);
int CustomError(const AnsiString& text, const AnsiString& caption, int flags);
int CustomWarning(const AnsiString& text, const AnsiString& caption, int flags);
int CustomWarning(const AnsiString& text, const AnsiString& caption, const AnsiString& caption1,
                  const AnsiString& caption2, int flags);
int CustomInfo(const AnsiString& text, const AnsiString& caption, int flags);
