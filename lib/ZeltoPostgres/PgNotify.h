#pragma once
// One LISTEN/NOTIFY notification, handed out by PgConnection::GetNotifies.
// Its texts are passed on as the server sent them (no code-page conversion).
#include <libpq-fe.h>

#include "rtl/AnsiString.h"

namespace ZeltoPostgres {

class PgNotify {
public:
    // Takes ownership of the notification.
    explicit PgNotify(PGnotify* notify) : m_Notify(notify) {}
    ~PgNotify() {
        if (m_Notify) PQfreemem(m_Notify);
    }
    PgNotify(const PgNotify&) = delete;
    PgNotify& operator=(const PgNotify&) = delete;

    AnsiString GetName() const { return AnsiString(m_Notify->relname ? m_Notify->relname : ""); }
    int GetPID() const { return m_Notify->be_pid; }
    // Empty when the notifier sent no payload.
    AnsiString GetPayload() const { return AnsiString(m_Notify->extra ? m_Notify->extra : ""); }

private:
    PGnotify* m_Notify;
};

}  // namespace ZeltoPostgres
