#include "ZeltoPostgres/PgConnection.h"

#include <atomic>
#include <boost/make_shared.hpp>
#include <cstring>
#include <memory>

#include "ZeltoPostgres/PgTrace.h"
#include "rtl/Exception.h"

namespace ZeltoPostgres {

namespace {

const char kKeepAlive[] = " keepalives=1 keepalives_idle=15 keepalives_interval=2 keepalives_count=3";

std::atomic<int32_t> g_numberOfQueries{0};
std::atomic<uint32_t> g_totalQueryMicroseconds{0};

}  // namespace

LARGE_INTEGER PgConnection::Counter() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now;
}

AnsiString PgConnection::Text(const char* s) {
    return AnsiString(s ? s : "");
}

PgConnection::PgConnection() {
    if (PQisthreadsafe() == 0) throw Exception("Postgres Library is not thread safe.");
}

PgConnection::~PgConnection() {
    Close();
}

void PgConnection::TakeCancelHandle() {
    m_Cancel.reset(PQgetCancel(Handle()));
}

void PgConnection::Connect(const AnsiString& connInfo) {
    const LARGE_INTEGER start = Counter();
    Close();
    const AnsiString full = connInfo + kKeepAlive;
    m_Conn.reset(PQconnectdb(full.c_str()));
    CheckStatusAndThrow();
    TakeCancelHandle();
    TraceElapsed(Handle(), start, Counter());
}

bool PgConnection::ConnectStart(const AnsiString& connInfo) {
    Close();
    const AnsiString full = connInfo + kKeepAlive;
    m_Conn.reset(PQconnectStart(full.c_str()));
    if (!m_Conn) CheckStatusAndThrow();
    if (PQstatus(Handle()) == CONNECTION_BAD)
        throw PgConnectionError(Text(PQerrorMessage(Handle())), CONNECTION_BAD);
    TakeCancelHandle();
    return true;
}

PostgresPollingStatusType PgConnection::ConnectPoll() {
    return PQconnectPoll(Handle());
}

bool PgConnection::IsConnected() const {
    return Handle() && PQstatus(Handle()) == CONNECTION_OK;
}

ConnStatusType PgConnection::GetStatus() const {
    return PQstatus(Handle());
}

AnsiString PgConnection::GetErrorMessage() const {
    return Text(PQerrorMessage(Handle()));
}

void PgConnection::CheckStatusAndThrow() const {
    if (!Handle()) throw PgConnectionError("Geen connectie", CONNECTION_BAD);
    const ConnStatusType status = PQstatus(Handle());
    if (status == CONNECTION_OK) return;
    throw PgConnectionError(Text(PQerrorMessage(Handle())), status);
}

void PgConnection::Close() {
    m_Cancel.reset();
    if (m_Conn) {
        TraceStatement(Handle(), "CLOSE connecties was nog open");
        m_Conn.reset();
    } else {
        TraceStatement(nullptr, "CLOSE connecties was NIET open");
    }
}

void PgConnection::Reset() {
    if (!m_Conn) {
        Close();
        throw Exception("PgConnection::Reset() mislukt, er was geen bestaande verbinding om te herstellen.");
    }
    m_Cancel.reset();
    PQreset(Handle());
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
    return CheckResult(PgResultHandle(QueryUTF8_nt(sql)), ResultCheck::Query, AnsiString(sql));
}

PGresult* PgConnection::QueryUTF8_nt(const char* sql) {
    TraceStatement(Handle(), AnsiString(sql));
    const LARGE_INTEGER start = Counter();
    PGresult* result = PQexec(Handle(), sql);
    const LARGE_INTEGER end = Counter();
    AddQueryDuration(start, end);
    TraceElapsed(Handle(), start, end);
    return result;
}

boost::shared_ptr<PgResult> PgConnection::CheckResult(PgResultHandle result, ResultCheck kind,
                                                      const AnsiString& query,
                                                      const AnsiString& messageSuffix) {
    if (!result) {
        if (kind != ResultCheck::Prepare) Close();
        throw PgNoConnectionInsufficientMemoryException("Geen connectie of onvoldoende geheugen.");
    }
    const ExecStatusType status = PQresultStatus(result.get());
    bool accepted = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (kind == ResultCheck::Query)
        accepted = accepted || status == PGRES_COPY_OUT || status == PGRES_COPY_IN;
    if (!accepted && (status == PGRES_COPY_IN || status == PGRES_COPY_OUT)) AbandonCopy(status);
    if (!accepted) ThrowFailedResult(std::move(result), query, messageSuffix);
    if (kind == ResultCheck::Prepare) return boost::shared_ptr<PgResult>();
    return boost::make_shared<PgResult>(std::move(result));
}

void PgConnection::ThrowFailedResult(PgResultHandle result, const AnsiString& query,
                                     const AnsiString& messageSuffix) {
    const ExecStatusType status = PQresultStatus(result.get());
    const AnsiString message = Text(PQresultErrorMessage(result.get()));
    const AnsiString code = Text(PQresultErrorField(result.get(), PG_DIAG_SQLSTATE));
    result.reset();
    if (code.Length() >= 2 && (code.str().compare(0, 2, "08") == 0 || code.str().compare(0, 2, "57") == 0))
        Close();
    ThrowResultError(message + messageSuffix, status, query, code);
}

void PgConnection::DiscardResults() {
    while (PgResultHandle rest{PQgetResult(Handle())}) {
    }
}

void PgConnection::AbandonCopy(ExecStatusType status) {
    if (!m_Conn) return;
    if (status == PGRES_COPY_IN) {
        PQputCopyEnd(Handle(), "COPY is hier niet toegestaan");
    } else {
        char* buffer = nullptr;
        while (PQgetCopyData(Handle(), &buffer, 0) > 0) {
            PQfreemem(buffer);
            buffer = nullptr;
        }
    }
    DiscardResults();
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
    TraceStatement(Handle(), AnsiString(sql) + "\n" + listing);
    const LARGE_INTEGER start = Counter();
    const boost::shared_array<char> utf8 = AnsiToUtf8Array(sql);
    PgResultHandle result(PQexecParams(Handle(), utf8.get(), params.Count(), params.GetOids(),
                                       params.GetValues(), params.GetLengths(), nullptr, 0));
    const LARGE_INTEGER end = Counter();
    TraceElapsed(Handle(), start, end);
    AddQueryDuration(start, end);
    return CheckResult(std::move(result), ResultCheck::QueryParam, AnsiString(sql), listing);
}

void PgConnection::Prepare(const std::string& name, const std::string& sql,
                           const std::vector<unsigned int>& types) {
    Prepare(name.c_str(), sql.c_str(), types);
}

void PgConnection::Prepare(const char* name, const char* sql, const std::vector<unsigned int>& types) {
    CheckStatusAndThrow();
    const boost::shared_array<char> utf8 = AnsiToUtf8Array(sql);
    PgResultHandle result(PQprepare(Handle(), name, utf8.get(), static_cast<int>(types.size()),
                                    types.empty() ? nullptr : types.data()));
    CheckResult(std::move(result), ResultCheck::Prepare, AnsiString(sql));
}

boost::shared_ptr<PgResult> PgConnection::ExecPrepared(const char* name, const PgParams& params) {
    TraceStatement(Handle(), AnsiString("Prepared: ") + name);
    const bool none = params.Count() == 0;
    PgResultHandle result(PQexecPrepared(Handle(), name, params.Count(), none ? nullptr : params.GetValues(),
                                         none ? nullptr : params.GetLengths(), nullptr, 0));
    return CheckResult(std::move(result), ResultCheck::ExecPrepared, AnsiString(name));
}

AnsiString PgConnection::QueryScalar(const char* sql) {
    boost::shared_ptr<PgResult> result = Query(sql);
    if (result->GetRowCount() == 0) throw PgNoScalarError("Query retourneerde geen resultaat");
    if (result->GetIsNull(0, 0)) throw PgNoScalarError("Query retourneerde NULL resultaat");
    return result->GetValue(0, 0);
}

std::string PgConnection::EscapeStringUTF8(const std::string& utf8) {
    std::unique_ptr<char[]> escaped(new char[2 * utf8.size() + 1]);
    int error = 0;
    const size_t length = PQescapeStringConn(Handle(), escaped.get(), utf8.c_str(), utf8.size(), &error);
    if (error) throw PgEscapeError(Text(PQerrorMessage(Handle())));
    return std::string(escaped.get(), length);
}

AnsiString PgConnection::EscapeString(const AnsiString& text) {
    const boost::shared_array<char> utf8 = AnsiToUtf8Array(text.c_str());
    const std::string escaped = EscapeStringUTF8(utf8.get());
    return Utf8BytesToAnsi(escaped.data(), escaped.size());
}

std::string PgConnection::EscapeString(const std::string& text) {
    const boost::shared_array<char> utf8 = AnsiToUtf8Array(text.c_str());
    const std::string escaped = EscapeStringUTF8(utf8.get());
    return Utf8BytesToAnsi(escaped.data(), escaped.size()).str();
}

bool PgConnection::GetInTransactie() const {
    const PGTransactionStatusType status = PQtransactionStatus(Handle());
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

bool PgConnection::GetTransactieAborted() const {
    CheckStatusAndThrow();
    return PQtransactionStatus(Handle()) == PQTRANS_INERROR;
}

int PgConnection::GetPID() const {
    return PQbackendPID(Handle());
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
