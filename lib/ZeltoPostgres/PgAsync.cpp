// The members of PgConnection that do not simply send a statement and wait:
// the cancellable query, libpq's asynchronous building blocks, COPY and
// notifications.
#include <chrono>
#include <cstring>

#include "ZeltoPostgres/PgConnection.h"
#include "ZeltoPostgres/PgTrace.h"
#include "ZeltoUtility/ZtEvent.h"
#include "system/Sockets.h"
#include "system/Sync.h"

namespace ZeltoPostgres {

namespace {

const char kAsyncQuery[] = "{async query}";
const char kCancelled[] = "57014";
constexpr DWORD kWaitMs = 50;

AnsiString Text(const char* s) {
    return AnsiString(s ? s : "");
}

LARGE_INTEGER Counter() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now;
}

bool IsCopy(ExecStatusType status) {
    return status == PGRES_COPY_IN || status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH;
}

bool IsAcceptedAsync(ExecStatusType status) {
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_COPY_OUT ||
           status == PGRES_COPY_IN;
}

// The connection's socket attached to the wait event for the length of one
// wait loop; detached again before anything may close the connection.
class SocketSelection {
public:
    SocketSelection(int socket, HANDLE event) : m_socket(socket) {
        if (WSAEventSelect(socket, event, FD_READ | FD_CLOSE) != 0)
            throw PgException("Kan de verbinding met de database niet bewaken.");
    }
    ~SocketSelection() { WSAEventSelect(m_socket, nullptr, 0); }
    SocketSelection(const SocketSelection&) = delete;
    SocketSelection& operator=(const SocketSelection&) = delete;

private:
    int m_socket;
};

}  // namespace

boost::shared_ptr<PgResult> PgConnection::CheckAsyncResult(PGresult* result, const AnsiString& query) {
    if (!result) return boost::shared_ptr<PgResult>();
    const ExecStatusType status = PQresultStatus(result);
    if (IsAcceptedAsync(status)) return boost::shared_ptr<PgResult>(new PgResult(result));
    const AnsiString message = Text(PQresultErrorMessage(result));
    const AnsiString code = Text(PQresultErrorField(result, PG_DIAG_SQLSTATE));
    PQclear(result);
    if (code == kCancelled) return boost::shared_ptr<PgResult>();
    CloseOnFatalClass(code);
    ThrowResultError(message, status, query, code);
}

boost::shared_ptr<PgResult> PgConnection::QueryParam(const AnsiString& sql, const PgParams& params,
                                                     const t_AbortCallback& abort) {
    return QueryParam(sql.c_str(), params, abort);
}

boost::shared_ptr<PgResult> PgConnection::QueryParam(const char* sql, const PgParams& params,
                                                     const t_AbortCallback& abort) {
    ZeltoUtility::ZtEvent event(ZeltoUtility::ZtEvent::ManualResetOn,
                                ZeltoUtility::ZtEvent::InitialStateClear);
    bool cancelled = false;
    CheckStatusAndThrow();
    TraceStatement(m_conn, AnsiString(sql) + "\n" + params.ToString());
    const boost::shared_array<char> utf8 = AnsiToUtf8Array(sql);
    const LARGE_INTEGER start = Counter();
    if (PQsendQueryParams(m_conn, utf8.get(), params.Count(), params.GetOids(), params.GetValues(),
                          params.GetLengths(), nullptr, 0) == 0) {
        Close();
        throw PgException("Versturen van query mislukt");
    }

    {
        SocketSelection selection(Socket(), event.Handle());
        // The callback is asked at least every 50 ms, also while input keeps
        // arriving (notices), and the event is cleared after every report so
        // that a wait never returns at once for input already read.
        using Clock = std::chrono::steady_clock;
        Clock::time_point lastAsked = Clock::now();
        for (;;) {
            const DWORD wait = WaitForSingleObject(event.Handle(), kWaitMs);
            if (wait == WAIT_OBJECT_0) {
                WSANETWORKEVENTS events;
                WSAEnumNetworkEvents(Socket(), event.Handle(), &events);
            }
            // Also read on a time-out: a reply that libpq took in while
            // sending would otherwise never be noticed.
            ConsumeInput();
            if (!IsBusy()) break;
            const Clock::time_point now = Clock::now();
            if (abort && (wait == WAIT_TIMEOUT || now - lastAsked >= std::chrono::milliseconds(kWaitMs))) {
                lastAsked = now;
                if (abort() && !cancelled) {
                    Cancel();
                    cancelled = true;
                }
            }
        }
    }

    // Every result up to the end of the statement is read, so that the
    // connection is free again; only the last is kept. A COPY ends the
    // statement's results for now: the caller goes on with the COPY.
    PGresult* last = nullptr;
    while (PGresult* next = PQgetResult(m_conn)) {
        if (last) PQclear(last);
        last = next;
        if (IsCopy(PQresultStatus(next))) break;
    }
    const LARGE_INTEGER end = Counter();
    TraceElapsed(m_conn, start, end);
    AddQueryDuration(start, end);
    return CheckAsyncResult(last, kAsyncQuery);
}

int PgConnection::Socket() const {
    return PQsocket(m_conn);
}

void PgConnection::SendQuery(const char* sql) {
    TraceStatement(m_conn, AnsiString(sql));
    const boost::shared_array<char> utf8 = AnsiToUtf8Array(sql);
    if (PQsendQuery(m_conn, utf8.get()) == 0) {
        const AnsiString message = Text(PQerrorMessage(m_conn));
        Close();
        throw PgSendError(message);
    }
}

void PgConnection::SendQueryParam(const char* sql, const PgParams& params) {
    TraceStatement(m_conn, AnsiString(sql));
    const boost::shared_array<char> utf8 = AnsiToUtf8Array(sql);
    if (PQsendQueryParams(m_conn, utf8.get(), params.Count(), params.GetOids(), params.GetValues(),
                          params.GetLengths(), nullptr, 0) == 0)
        throw PgSendError(Text(PQerrorMessage(m_conn)));
}

void PgConnection::ConsumeInput() {
    if (PQconsumeInput(m_conn) == 0) {
        TraceStatement(m_conn, "CONSUME FAILED");
        throw PgConsumeError(Text(PQerrorMessage(m_conn)));
    }
}

bool PgConnection::IsBusy() {
    return PQisBusy(m_conn) == 1;
}

boost::shared_ptr<PgResult> PgConnection::GetResult() {
    return CheckAsyncResult(PQgetResult(m_conn), kAsyncQuery);
}

bool PgConnection::Cancel() {
    if (!m_cancel) return false;
    char error[256];
    return PQcancel(m_cancel, error, sizeof error) == 1;
}

void PgConnection::PutCopyData(const AnsiString& data) {
    const boost::shared_array<char> utf8 = AnsiToUtf8Array(data.c_str());
    if (PQputCopyData(m_conn, utf8.get(), static_cast<int>(std::strlen(utf8.get()))) == -1)
        throw PgPutCopyError(Text(PQerrorMessage(m_conn)));
}

void PgConnection::PutCopyEnd(const AnsiString& errorText) {
    int sent;
    if (errorText.IsEmpty()) {
        sent = PQputCopyEnd(m_conn, nullptr);
    } else {
        const boost::shared_array<char> utf8 = AnsiToUtf8Array(errorText.c_str());
        sent = PQputCopyEnd(m_conn, utf8.get());
    }
    if (sent == -1) throw PgPutCopyError(Text(PQerrorMessage(m_conn)));
    PGresult* result = PQgetResult(m_conn);
    if (!result) throw PgNoConnectionInsufficientMemoryException("Geen connectie of onvoldoende geheugen.");
    // Whatever follows the final result is read too, so that the connection
    // is idle whatever the caller does next.
    while (PGresult* rest = PQgetResult(m_conn)) PQclear(rest);
    const ExecStatusType status = PQresultStatus(result);
    if (IsAcceptedAsync(status)) {
        PQclear(result);
        return;
    }
    const AnsiString message = Text(PQresultErrorMessage(result));
    const AnsiString code = Text(PQresultErrorField(result, PG_DIAG_SQLSTATE));
    PQclear(result);
    CloseOnFatalClass(code);
    ThrowResultError(message, status, "PutCopyEnd", code);
}

bool PgConnection::GetCopyData(AnsiString& row) {
    char* buffer = nullptr;
    const int n = PQgetCopyData(m_conn, &buffer, 0);
    if (n > 0) {
        row = Utf8BytesToAnsi(buffer, static_cast<size_t>(n));
        PQfreemem(buffer);
        return true;
    }
    if (n == -2) throw PgConsumeError(Text(PQerrorMessage(m_conn)));
    row = AnsiString();
    PGresult* result = PQgetResult(m_conn);
    while (PGresult* rest = PQgetResult(m_conn)) PQclear(rest);
    if (!result) return false;
    const ExecStatusType status = PQresultStatus(result);
    if (IsAcceptedAsync(status)) {
        PQclear(result);
        return false;
    }
    const AnsiString message = Text(PQresultErrorMessage(result));
    const AnsiString code = Text(PQresultErrorField(result, PG_DIAG_SQLSTATE));
    PQclear(result);
    CloseOnFatalClass(code);
    ThrowResultError(message, status, "GetCopyData", code);
}

boost::shared_ptr<PgNotify> PgConnection::GetNotifies() {
    ConsumeInput();
    CheckStatusAndThrow();
    PGnotify* notify = PQnotifies(m_conn);
    if (!notify) return boost::shared_ptr<PgNotify>();
    return boost::shared_ptr<PgNotify>(new PgNotify(notify));
}

}  // namespace ZeltoPostgres
