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
