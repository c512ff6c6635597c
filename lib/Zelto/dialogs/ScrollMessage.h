#pragma once
// The message dialog with a read-only, fixed-pitch, scrolling text, for texts
// too long for a message box (exception reports). Reached through the
// CustomScroll... functions of Meldingen.h, which create it for one call.
#include "forms/ExtCtrls.h"
#include "forms/Forms.h"
#include "forms/StdCtrls.h"
#include "rtl/AnsiString.h"

namespace ztlib {

class TdlgScrollMessage : public TForm {
public:
    // flags: the button set in the low three bits (0 OK, 1 OK/Cancel,
    // 3 Yes/No/Cancel, 4 Yes/No) and the icon in 0x70. Empty button texts take
    // the translated default. With geenDefaultKey no button is the default and
    // Enter and Escape do not reach the buttons; an empty geluid plays the
    // system sound of the icon when the dialog is shown.
    TdlgScrollMessage(TComponent* AOwner, const AnsiString& tekst, const AnsiString& caption, unsigned flags,
                      bool geenDefaultKey, const AnsiString& geluid, const AnsiString& knop1,
                      const AnsiString& knop2, const AnsiString& knop3);

    TPanel* pnlHoofd;
    TPanel* pnlIcon;
    TPaintBox* pbIcon;
    TMemo* Memo;
    TPanel* pnlKnoppen;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void pbIconPaint(TObject* Sender);

private:
    AnsiString m_Tekst;
    AnsiString m_Caption;
    unsigned m_Flags;
    bool m_GeenDefaultKey;
    AnsiString m_Geluid;
    AnsiString m_Knop1, m_Knop2, m_Knop3;
};

}  // namespace ztlib
