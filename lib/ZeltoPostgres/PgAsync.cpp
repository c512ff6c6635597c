// The members of PgConnection that do not simply send a statement and wait:
// the cancellable query, libpq's asynchronous building blocks, COPY and
// notifications.
#include <boost/make_shared.hpp>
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
    SocketSelection(int socket, HANDLE event) : m_Socket(socket) {
        if (WSAEventSelect(socket, event, FD_READ | FD_CLOSE) != 0)
            throw PgException("Kan de verbinding met de database niet bewaken.");
    }
    ~SocketSelection() { WSAEventSelect(m_Socket, nullptr, 0); }
    SocketSelection(const SocketSelection&) = delete;
    SocketSelection& operator=(const SocketSelection&) = delete;

private:
    int m_Socket;
};

}  // namespace

boost::shared_ptr<PgResult> PgConnection::CheckAsyncResult(PgResultHandle result, const AnsiString& query) {
    if (!result) return boost::shared_ptr<PgResult>();
    if (IsAcceptedAsync(PQresultStatus(result.get()))) return boost::make_shared<PgResult>(std::move(result));
    if (Text(PQresultErrorField(result.get(), PG_DIAG_SQLSTATE)) == kCancelled)
        return boost::shared_ptr<PgResult>();
    ThrowFailedResult(std::move(result), query);
}

void PgConnection::CheckCopyEnd(PgResultHandle result, const AnsiString& query) {
    if (!IsAcceptedAsync(PQresultStatus(result.get()))) ThrowFailedResult(std::move(result), query);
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
    TraceStatement(Handle(), AnsiString(sql) + "\n" + params.ToString());
    const boost::shared_array<char> utf8 = AnsiToUtf8Array(sql);
    const LARGE_INTEGER start = Counter();
    if (PQsendQueryParams(Handle(), utf8.get(), params.Count(), params.GetOids(), params.GetValues(),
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
    PgResultHandle last;
    while (PgResultHandle next{PQgetResult(Handle())}) {
        last = std::move(next);
        if (IsCopy(PQresultStatus(last.get()))) break;
    }
    const LARGE_INTEGER end = Counter();
    TraceElapsed(Handle(), start, end);
    AddQueryDuration(start, end);
    return CheckAsyncResult(std::move(last), kAsyncQuery);
}

int PgConnection::Socket() const {
    return PQsocket(Handle());
}

void PgConnection::SendQuery(const char* sql) {
    TraceStatement(Handle(), AnsiString(sql));
    const boost::shared_array<char> utf8 = AnsiToUtf8Array(sql);
    if (PQsendQuery(Handle(), utf8.get()) == 0) {
        const AnsiString message = Text(PQerrorMessage(Handle()));
        Close();
        throw PgSendError(message);
    }
}

void PgConnection::SendQueryParam(const char* sql, const PgParams& params) {
    TraceStatement(Handle(), AnsiString(sql));
    const boost::shared_array<char> utf8 = AnsiToUtf8Array(sql);
    if (PQsendQueryParams(Handle(), utf8.get(), params.Count(), params.GetOids(), params.GetValues(),
                          params.GetLengths(), nullptr, 0) == 0)
        throw PgSendError(Text(PQerrorMessage(Handle())));
}

void PgConnection::ConsumeInput() {
    if (PQconsumeInput(Handle()) == 0) {
        TraceStatement(Handle(), "CONSUME FAILED");
        throw PgConsumeError(Text(PQerrorMessage(Handle())));
    }
}

bool PgConnection::IsBusy() {
    return PQisBusy(Handle()) == 1;
}

boost::shared_ptr<PgResult> PgConnection::GetResult() {
    return CheckAsyncResult(PgResultHandle(PQgetResult(Handle())), kAsyncQuery);
}

bool PgConnection::Cancel() {
    if (!m_Cancel) return false;
    char error[256];
    return PQcancel(m_Cancel.get(), error, sizeof error) == 1;
}

void PgConnection::PutCopyData(const AnsiString& data) {
    const boost::shared_array<char> utf8 = AnsiToUtf8Array(data.c_str());
    if (PQputCopyData(Handle(), utf8.get(), static_cast<int>(std::strlen(utf8.get()))) == -1)
        throw PgPutCopyError(Text(PQerrorMessage(Handle())));
}

void PgConnection::PutCopyEnd(const AnsiString& errorText) {
    int sent;
    if (errorText.IsEmpty()) {
        sent = PQputCopyEnd(Handle(), nullptr);
    } else {
        const boost::shared_array<char> utf8 = AnsiToUtf8Array(errorText.c_str());
        sent = PQputCopyEnd(Handle(), utf8.get());
    }
    if (sent == -1) throw PgPutCopyError(Text(PQerrorMessage(Handle())));
    PgResultHandle result(PQgetResult(Handle()));
    if (!result) throw PgNoConnectionInsufficientMemoryException("Geen connectie of onvoldoende geheugen.");
    // Whatever follows the final result is read too, so that the connection
    // is idle whatever the caller does next.
    DiscardResults();
    CheckCopyEnd(std::move(result), "PutCopyEnd");
}

bool PgConnection::GetCopyData(AnsiString& row) {
    char* buffer = nullptr;
    const int n = PQgetCopyData(Handle(), &buffer, 0);
    if (n > 0) {
        row = Utf8BytesToAnsi(buffer, static_cast<size_t>(n));
        PQfreemem(buffer);
        return true;
    }
    if (n == -2) throw PgConsumeError(Text(PQerrorMessage(Handle())));
    row = AnsiString();
    PgResultHandle result(PQgetResult(Handle()));
    DiscardResults();
    if (result) CheckCopyEnd(std::move(result), "GetCopyData");
    return false;
}

boost::shared_ptr<PgNotify> PgConnection::GetNotifies() {
    ConsumeInput();
    CheckStatusAndThrow();
    PGnotify* notify = PQnotifies(Handle());
    if (!notify) return boost::shared_ptr<PgNotify>();
    return boost::shared_ptr<PgNotify>(new PgNotify(notify));
}

}  // namespace ZeltoPostgres
