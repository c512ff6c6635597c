#pragma once
// One LISTEN/NOTIFY notification, handed out by PgConnection::GetNotifies.
// Its texts are passed on as the server sent them (no code-page conversion).
#include <libpq-fe.h>

#include "rtl/AnsiString.h"

namespace ZeltoPostgres {

class PgNotify {
public:
    // Takes ownership of the notification.
    explicit PgNotify(PGnotify* notify) : m_notify(notify) {}
    ~PgNotify() {
        if (m_notify) PQfreemem(m_notify);
    }
    PgNotify(const PgNotify&) = delete;
    PgNotify& operator=(const PgNotify&) = delete;

    AnsiString GetName() const { return AnsiString(m_notify->relname ? m_notify->relname : ""); }
    int GetPID() const { return m_notify->be_pid; }
    // Empty when the notifier sent no payload.
    AnsiString GetPayload() const { return AnsiString(m_notify->extra ? m_notify->extra : ""); }

private:
    PGnotify* m_notify;
};

}  // namespace ZeltoPostgres
