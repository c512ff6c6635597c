#include "ZeltoPostgres/PgConnection.h"

#include <atomic>
#include <cstring>
#include <memory>

#include "ZeltoPostgres/PgTrace.h"
#include "rtl/Exception.h"

namespace ZeltoPostgres {

namespace {

const char kKeepAlive[] = " keepalives=1 keepalives_idle=15 keepalives_interval=2 keepalives_count=3";

std::atomic<int32_t> g_numberOfQueries{0};
std::atomic<uint32_t> g_totalQueryMicroseconds{0};

LARGE_INTEGER Counter() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now;
}

AnsiString Text(const char* s) {
    return AnsiString(s ? s : "");
}

}  // namespace

PgConnection::PgConnection() {
    if (PQisthreadsafe() == 0) throw Exception("Postgres Library is not thread safe.");
}

PgConnection::~PgConnection() {
    Close();
}

void PgConnection::TakeCancelHandle() {
    FreeCancelHandle();
    m_cancel = PQgetCancel(m_conn);
}

void PgConnection::FreeCancelHandle() {
    if (m_cancel) {
        PQfreeCancel(m_cancel);
        m_cancel = nullptr;
    }
}

void PgConnection::Connect(const AnsiString& connInfo) {
    const LARGE_INTEGER start = Counter();
    Close();
    const AnsiString full = connInfo + kKeepAlive;
    m_conn = PQconnectdb(full.c_str());
    CheckStatusAndThrow();
    TakeCancelHandle();
    TraceElapsed(m_conn, start, Counter());
}

bool PgConnection::ConnectStart(const AnsiString& connInfo) {
    Close();
    const AnsiString full = connInfo + kKeepAlive;
    m_conn = PQconnectStart(full.c_str());
    if (!m_conn) CheckStatusAndThrow();
    if (PQstatus(m_conn) == CONNECTION_BAD)
        throw PgConnectionError(Text(PQerrorMessage(m_conn)), CONNECTION_BAD);
    TakeCancelHandle();
    return true;
}

PostgresPollingStatusType PgConnection::ConnectPoll() {
    return PQconnectPoll(m_conn);
}

bool PgConnection::IsConnected() const {
    return m_conn && PQstatus(m_conn) == CONNECTION_OK;
}

ConnStatusType PgConnection::GetStatus() const {
    return PQstatus(m_conn);
}

AnsiString PgConnection::GetErrorMessage() const {
    return Text(PQerrorMessage(m_conn));
}

void PgConnection::CheckStatusAndThrow() const {
    if (!m_conn) throw PgConnectionError("Geen connectie", CONNECTION_BAD);
    const ConnStatusType status = PQstatus(m_conn);
    if (status == CONNECTION_OK) return;
    throw PgConnectionError(Text(PQerrorMessage(m_conn)), status);
}

void PgConnection::Close() {
    FreeCancelHandle();
    if (m_conn) {
        TraceStatement(m_conn, "CLOSE connecties was nog open");
        PQfinish(m_conn);
        m_conn = nullptr;
    } else {
        TraceStatement(nullptr, "CLOSE connecties was NIET open");
    }
}

void PgConnection::Reset() {
    if (!m_conn) {
        Close();
        throw Exception("PgConnection::Reset() mislukt, er was geen bestaande verbinding om te herstellen.");
    }
    FreeCancelHandle();
    PQreset(m_conn);
    CheckStatusAndThrow();
    TakeCancelHandle();
}

boost::shared_ptr<PgResult> PgConnection::Query(const AnsiString& sql) {
    return Query(sql.c_str());
}

boost::shared_ptr<PgResult> PgConnection::Query(const std::string& sql) {
    return Query(sql.c_str());
}

boost::shared_ptr<PgResult> PgConnection::Query(const char* sql) {
    const boost::shared_array<char> utf8 = AnsiToUtf8Array(sql);
    return QueryUTF8(utf8.get());
}

boost::shared_ptr<PgResult> PgConnection::QueryUTF8(const AnsiString& sql) {
    return QueryUTF8(sql.c_str());
}

boost::shared_ptr<PgResult> PgConnection::QueryUTF8(const std::string& sql) {
    return QueryUTF8(sql.c_str());
}

boost::shared_ptr<PgResult> PgConnection::QueryUTF8(const char* sql) {
    CheckStatusAndThrow();
    return CheckResult(QueryUTF8_nt(sql), ResultCheck::Query, AnsiString(sql));
}

PGresult* PgConnection::QueryUTF8_nt(const char* sql) {
    TraceStatement(m_conn, AnsiString(sql));
    const LARGE_INTEGER start = Counter();
    PGresult* result = PQexec(m_conn, sql);
    const LARGE_INTEGER end = Counter();
    AddQueryDuration(start, end);
    TraceElapsed(m_conn, start, end);
    return result;
}

boost::shared_ptr<PgResult> PgConnection::CheckResult(PGresult* result, ResultCheck kind,
                                                      const AnsiString& query,
                                                      const AnsiString& messageSuffix) {
    if (!result) {
        if (kind != ResultCheck::Prepare) Close();
        throw PgNoConnectionInsufficientMemoryException("Geen connectie of onvoldoende geheugen.");
    }
    const ExecStatusType status = PQresultStatus(result);
    bool accepted = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (kind == ResultCheck::Query)
        accepted = accepted || status == PGRES_COPY_OUT || status == PGRES_COPY_IN;
    if (!accepted && (status == PGRES_COPY_IN || status == PGRES_COPY_OUT)) AbandonCopy(status);
    if (accepted) {
        if (kind == ResultCheck::Prepare) {
            PQclear(result);
            return boost::shared_ptr<PgResult>();
        }
        return boost::shared_ptr<PgResult>(new PgResult(result));
    }
    const AnsiString message = Text(PQresultErrorMessage(result));
    const AnsiString code = Text(PQresultErrorField(result, PG_DIAG_SQLSTATE));
    PQclear(result);
    CloseOnFatalClass(code);
    ThrowResultError(message + messageSuffix, status, query, code);
}

void PgConnection::AbandonCopy(ExecStatusType status) {
    if (!m_conn) return;
    if (status == PGRES_COPY_IN) {
        PQputCopyEnd(m_conn, "COPY is hier niet toegestaan");
    } else {
        char* buffer = nullptr;
        while (PQgetCopyData(m_conn, &buffer, 0) > 0) {
            PQfreemem(buffer);
            buffer = nullptr;
        }
    }
    while (PGresult* rest = PQgetResult(m_conn)) PQclear(rest);
}

void PgConnection::CloseOnFatalClass(const AnsiString& code) {
    if (code.Length() >= 2 && (code.str().compare(0, 2, "08") == 0 || code.str().compare(0, 2, "57") == 0))
        Close();
}

boost::shared_ptr<PgResult> PgConnection::QueryParam(const AnsiString& sql, const PgParams& params) {
    return QueryParam(sql.c_str(), params);
}

boost::shared_ptr<PgResult> PgConnection::QueryParam(const std::string& sql, const PgParams& params) {
    return QueryParam(sql.c_str(), params);
}

boost::shared_ptr<PgResult> PgConnection::QueryParam(const char* sql, const PgParams& params) {
    CheckStatusAndThrow();
    const AnsiString listing = params.ToString();
    TraceStatement(m_conn, AnsiString(sql) + "\n" + listing);
    const LARGE_INTEGER start = Counter();
    const boost::shared_array<char> utf8 = AnsiToUtf8Array(sql);
    PGresult* result = PQexecParams(m_conn, utf8.get(), params.Count(), params.GetOids(), params.GetValues(),
                                    params.GetLengths(), nullptr, 0);
    const LARGE_INTEGER end = Counter();
    TraceElapsed(m_conn, start, end);
    AddQueryDuration(start, end);
    return CheckResult(result, ResultCheck::QueryParam, AnsiString(sql), listing);
}

void PgConnection::Prepare(const std::string& name, const std::string& sql,
                           const std::vector<unsigned int>& types) {
    Prepare(name.c_str(), sql.c_str(), types);
}

void PgConnection::Prepare(const char* name, const char* sql, const std::vector<unsigned int>& types) {
    CheckStatusAndThrow();
    const boost::shared_array<char> utf8 = AnsiToUtf8Array(sql);
    PGresult* result = PQprepare(m_conn, name, utf8.get(), static_cast<int>(types.size()),
                                 types.empty() ? nullptr : types.data());
    CheckResult(result, ResultCheck::Prepare, AnsiString(sql));
}

boost::shared_ptr<PgResult> PgConnection::ExecPrepared(const char* name, const PgParams& params) {
    TraceStatement(m_conn, AnsiString("Prepared: ") + name);
    const bool none = params.Count() == 0;
    PGresult* result = PQexecPrepared(m_conn, name, params.Count(), none ? nullptr : params.GetValues(),
                                      none ? nullptr : params.GetLengths(), nullptr, 0);
    return CheckResult(result, ResultCheck::ExecPrepared, AnsiString(name));
}

AnsiString PgConnection::QueryScalar(const char* sql) {
    boost::shared_ptr<PgResult> result = Query(sql);
    if (result->GetRowCount() == 0) throw PgNoScalarError("Query retourneerde geen resultaat");
    if (result->GetIsNull(0, 0)) throw PgNoScalarError("Query retourneerde NULL resultaat");
    return result->GetValue(0, 0);
}

namespace {

// Escapes UTF-8 text on the connection; the result is UTF-8 as well.
std::string EscapeUtf8(PGconn* conn, const char* utf8) {
    const size_t n = std::strlen(utf8);
    std::unique_ptr<char[]> escaped(new char[2 * n + 1]);
    int error = 0;
    const size_t length = PQescapeStringConn(conn, escaped.get(), utf8, n, &error);
    if (error) throw PgEscapeError(Text(PQerrorMessage(conn)));
    return std::string(escaped.get(), length);
}

}  // namespace

AnsiString PgConnection::EscapeString(const AnsiString& text) {
    const boost::shared_array<char> utf8 = AnsiToUtf8Array(text.c_str());
    const std::string escaped = EscapeUtf8(m_conn, utf8.get());
    return Utf8BytesToAnsi(escaped.data(), escaped.size());
}

std::string PgConnection::EscapeString(const std::string& text) {
    const boost::shared_array<char> utf8 = AnsiToUtf8Array(text.c_str());
    const std::string escaped = EscapeUtf8(m_conn, utf8.get());
    return Utf8BytesToAnsi(escaped.data(), escaped.size()).str();
}

bool PgConnection::GetInTransactie() const {
    const PGTransactionStatusType status = PQtransactionStatus(m_conn);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

bool PgConnection::GetTransactieAborted() const {
    CheckStatusAndThrow();
    return PQtransactionStatus(m_conn) == PQTRANS_INERROR;
}

int PgConnection::GetPID() const {
    return PQbackendPID(m_conn);
}

void PgConnection::AddQueryDuration(LARGE_INTEGER start, LARGE_INTEGER end) {
    g_numberOfQueries.fetch_add(1, std::memory_order_relaxed);
    g_totalQueryMicroseconds.fetch_add(static_cast<uint32_t>(ElapsedMicroseconds(start, end)),
                                       std::memory_order_relaxed);
}

int PgConnection::GetNumberOfQueries() {
    return g_numberOfQueries.exchange(0);
}

int PgConnection::GetTotalQueryDuration() {
    return static_cast<int>(g_totalQueryMicroseconds.exchange(0));
}

}  // namespace ZeltoPostgres
