#pragma once
// One connection to a PostgreSQL server: the one road from every package to
// the database. Callers hand and receive text in the ANSI code page; what
// travels to the server is UTF-8, except for the operations ending in UTF8,
// which take UTF-8 unchanged. A connection is used by one thread at a time and
// never reconnects by itself.
#include <libpq-fe.h>

#include <boost/shared_array.hpp>
#include <boost/shared_ptr.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ZeltoPostgres/PgException.h"
#include "ZeltoPostgres/PgNotify.h"
#include "ZeltoPostgres/PgParams.h"
#include "ZeltoPostgres/PgResult.h"
#include "ZeltoPostgres/PgText.h"
#include "rtl/AnsiString.h"
#include "system/Clock.h"

namespace ZeltoPostgres {

// Asked while a cancellable query waits; true abandons the query.
typedef std::function<bool()> t_AbortCallback;

class PgConnection {
public:
    // Throws Exception "Postgres Library is not thread safe." when libpq is
    // built without thread safety.
    PgConnection();
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // The connection string must be in keyword=value form: keep-alive terms
    // are appended to it. Throws PgConnectionError when not connected.
    void Connect(const AnsiString& connInfo);
    bool ConnectStart(const AnsiString& connInfo);
    PostgresPollingStatusType ConnectPoll();
    bool IsConnected() const;
    ConnStatusType GetStatus() const;
    AnsiString GetErrorMessage() const;
    void CheckStatusAndThrow() const;
    // Never throws; may be called any number of times.
    void Close();
    void Reset();

    boost::shared_ptr<PgResult> Query(const AnsiString& sql);
    boost::shared_ptr<PgResult> Query(const char* sql);
    boost::shared_ptr<PgResult> Query(const std::string& sql);
    boost::shared_ptr<PgResult> QueryUTF8(const char* sql);
    boost::shared_ptr<PgResult> QueryUTF8(const AnsiString& sql);
    boost::shared_ptr<PgResult> QueryUTF8(const std::string& sql);
    // Traced and timed but unchecked; the caller owns the result (may be null).
    PGresult* QueryUTF8_nt(const char* sql);
    // Field (0, 0) as text; PgNoScalarError without rows or for NULL.
    AnsiString QueryScalar(const char* sql);

    // One statement with the positional parameters $1..$n, all sent as text.
    // A COPY statement is refused here; the COPY is ended first so that the
    // connection stays usable.
    boost::shared_ptr<PgResult> QueryParam(const char* sql, const PgParams& params);
    boost::shared_ptr<PgResult> QueryParam(const AnsiString& sql, const PgParams& params);
    boost::shared_ptr<PgResult> QueryParam(const std::string& sql, const PgParams& params);
    // An empty type list lets the server infer every parameter type.
    void Prepare(const char* name, const char* sql, const std::vector<unsigned int>& types);
    void Prepare(const std::string& name, const std::string& sql, const std::vector<unsigned int>& types);
    boost::shared_ptr<PgResult> ExecPrepared(const char* name, const PgParams& params);

    // A parameterised query that can be abandoned while it runs: the abort
    // callback is asked at least every 50 ms; when it says true the server is
    // asked once to cancel, and a cancelled query gives an empty pointer.
    boost::shared_ptr<PgResult> QueryParam(const char* sql, const PgParams& params,
                                           const t_AbortCallback& abort);
    boost::shared_ptr<PgResult> QueryParam(const AnsiString& sql, const PgParams& params,
                                           const t_AbortCallback& abort);

    // libpq's asynchronous road: send, then ConsumeInput whenever Socket() is
    // readable until IsBusy is false, then GetResult until it is empty.
    int Socket() const;
    void SendQuery(const char* sql);
    void SendQueryParam(const char* sql, const PgParams& params);
    void ConsumeInput();
    bool IsBusy();
    // Empty when there is no further result or the statement was cancelled.
    boost::shared_ptr<PgResult> GetResult();
    // True when the cancel request was sent; the statement may still finish.
    bool Cancel();

    // COPY ... FROM STDIN: one piece of data in the COPY text format per call,
    // then PutCopyEnd with an empty text (a text abandons the COPY with it).
    void PutCopyData(const AnsiString& data);
    void PutCopyEnd(const AnsiString& errorText);
    // COPY ... TO STDOUT: one row (with its line feed) per call; false after
    // the last row, once the statement's final result has been checked.
    bool GetCopyData(AnsiString& row);

    // The next waiting notification, or empty; reads pending input first.
    boost::shared_ptr<PgNotify> GetNotifies();

    // For use between single quotes in SQL; the quotes are not added.
    AnsiString EscapeString(const AnsiString& text);
    std::string EscapeString(const std::string& text);
    // The same for text that is UTF-8 already; the result is UTF-8 as well.
    std::string EscapeStringUTF8(const std::string& utf8);

    // True while a transaction block is open, also a failed one.
    bool GetInTransactie() const;
    bool GetTransactieAborted() const;
    int GetPID() const;

    // Process-wide statistics of timed queries; each read clears its counter.
    static void AddQueryDuration(LARGE_INTEGER start, LARGE_INTEGER end);
    static int GetNumberOfQueries();
    static int GetTotalQueryDuration();

    // The libpq handle, null while closed.
    PGconn* Handle() const { return m_Conn.get(); }

private:
    // How a query's result is judged: which statuses are accepted, whether a
    // missing result closes the connection.
    enum class ResultCheck { Query, QueryParam, Prepare, ExecPrepared };

    struct ConnFinish {
        void operator()(PGconn* conn) const { PQfinish(conn); }
    };
    struct CancelFree {
        void operator()(PGcancel* cancel) const { PQfreeCancel(cancel); }
    };

    // Wraps an accepted result, or closes when required and throws the
    // family's error. Prepare releases an accepted result and returns nothing.
    boost::shared_ptr<PgResult> CheckResult(PgResultHandle result, ResultCheck kind, const AnsiString& query,
                                            const AnsiString& messageSuffix = AnsiString());
    // The one road for a failed result: reads the server's message and
    // SQLSTATE, frees the result, closes for SQLSTATE classes 08 (connection)
    // and 57 (operator intervention, a cancelled statement included), and
    // throws the family's error for the code.
    [[noreturn]] void ThrowFailedResult(PgResultHandle result, const AnsiString& query,
                                        const AnsiString& messageSuffix = AnsiString());
    // Reads and frees every result still to come, so the connection is idle.
    void DiscardResults();
    // Ends a COPY that a statement started where none is accepted, and reads
    // every result that follows, so that the connection is idle again.
    void AbandonCopy(ExecStatusType status);
    // The asynchronous result rule: COPY statuses are accepted, a cancelled
    // statement gives an empty pointer, other failures throw.
    boost::shared_ptr<PgResult> CheckAsyncResult(PgResultHandle result, const AnsiString& query);
    // The final result after a COPY: accepted, or thrown as the failure.
    void CheckCopyEnd(PgResultHandle result, const AnsiString& query);
    void TakeCancelHandle();
    // The performance counter now, for timing statements.
    static LARGE_INTEGER Counter();
    // libpq's text, empty for a null pointer.
    static AnsiString Text(const char* s);

    std::unique_ptr<PGconn, ConnFinish> m_Conn;
    std::unique_ptr<PGcancel, CancelFree> m_Cancel;
};

// The connection as callers hold it: by reference, pointer or shared pointer.
class PgConnArg {
public:
    PgConnArg(PgConnection& conn) : m_Conn(conn) {}
    PgConnArg(PgConnection* conn) : m_Conn(*conn) {}
    PgConnArg(const boost::shared_ptr<PgConnection>& conn) : m_Conn(*conn) {}
    PgConnection& operator*() const { return m_Conn; }
    PgConnection* operator->() const { return &m_Conn; }

private:
    PgConnection& m_Conn;
};

}  // namespace ZeltoPostgres
