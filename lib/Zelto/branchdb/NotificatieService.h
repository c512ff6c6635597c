#pragma once
// An in-process queue of short texts for the user. Any thread adds a text;
// each text added posts message 1030 (WM_USER + 6, both parameters 0) to the
// application's main form, which takes out every waiting text and shows it.
//
// A text added while there is no main form stays queued; its message is
// simply not posted. Posting from another thread goes through the main
// window thread, which alone may look at the main form.
#include <deque>

#include "ZeltoUtility/ZtCriticalSection.h"
#include "rtl/AnsiString.h"

namespace ztlib {

class NotificatieService {
public:
    static constexpr unsigned WM_NOTIFICATIE = 0x0400 + 6;

    // The one instance of the process, created at the first call (from any
    // thread) and never destroyed.
    static NotificatieService* GetService();

    // Appends the text, then posts the message outside the lock.
    virtual void NotificatiteToevoegen(const AnsiString& tekst);
    // Takes the oldest text; false, and the argument untouched, when empty.
    virtual bool GetVolgendeNotificatie(AnsiString& tekst);

private:
    NotificatieService() = default;

    ZeltoUtility::ZtCriticalSection m_Cs;
    std::deque<AnsiString> m_Queue;
    static NotificatieService* s_Service;
};

}  // namespace ztlib
