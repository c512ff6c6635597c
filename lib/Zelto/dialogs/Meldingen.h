#pragma once
// Message boxes for errors, warnings and information, and the small helpers
// of long-running screens. The scrolling message dialog is in ScrollMessage.h.
//
// Texts reach these functions already translated and formatted; nothing is
// translated here except the dialog's own button captions. Flags and results
// are the system message box's (MB_..., IDOK ...). Every box may be asked for
// from any thread: it is shown on the window thread and the caller waits.
#include <cstdint>

#include "forms/Dialogs.h"
#include "rtl/AnsiString.h"
#include "rtl/Exception.h"

namespace ztlib {

// Each adds its icon (error 0x10, warning 0x30, information 0x40) to flags
// and returns the button pressed. In the back-office product ("Zelto") the
// box is the ownerless system box, task-modal and topmost; elsewhere it is
// the application's box.
int ErrorMsg(const AnsiString& tekst, const AnsiString& titel, int flags = 0);
int WarningMsg(const AnsiString& tekst, const AnsiString& titel, int flags = 0);
int InfoMsg(const AnsiString& tekst, const AnsiString& titel, int flags = 0);

// The system's text for an error code; with metCode a line feed,
// _TAAL("Foutcode"), ": " and the code follow.
AnsiString FormatWin32Message(uint32_t code, bool metCode = false);

// The scrolling message dialog (ScrollMessage.h), shown modally on the
// window thread with the main form as owner; the button set comes from the
// low three bits of flags (0 OK, 1 OK/Cancel, 3 Yes/No/Cancel, 4 Yes/No).
int CustomScrollMessage(const AnsiString& tekst, const AnsiString& caption, unsigned flags,
                        bool geenDefaultKey, const AnsiString& geluid);
int CustomScrollError(const AnsiString& tekst, const AnsiString& caption, int flags = 0);
// The text, then a line "Uitzondering: " with the exception's class name,
// then a line with its message.
int CustomScrollError(const AnsiString& tekst, const Exception& e, const AnsiString& caption, int flags = 0);
int CustomScrollWarning(const AnsiString& tekst, const AnsiString& caption, int flags = 0);
// With the caller's captions for the first two buttons.
int CustomScrollWarning(const AnsiString& tekst, const AnsiString& caption, const AnsiString& knop1,
                        const AnsiString& knop2, int flags);
int CustomScrollInfo(const AnsiString& tekst, const AnsiString& caption, int flags = 0);

// Throttles progress updates and estimates the time still needed.
class ProgressTimer {
public:
    ProgressTimer();
    // True when more than 100 ms passed since the last true (or the start).
    bool Tick();
    // From the tick of the last Tick: the percentage done and the remaining
    // time as "hh:nn:ss" ("-:--:--" before anything is done, "0:00:00" and
    // 100 without a total).
    void GetProgress(long gedaan, long totaal, long& percentage, AnsiString& resttijd);

private:
    uint32_t m_Start;
    uint32_t m_LaatsteMelding;
    uint32_t m_Huidig;
};

}  // namespace ztlib
