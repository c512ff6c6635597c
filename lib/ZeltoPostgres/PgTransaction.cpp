#include "ZeltoPostgres/PgTransaction.h"

namespace ZeltoPostgres {

namespace {

const char kAlreadyOpen[] = "Er kan geen nieuwe transactie gestart worden als er reeds een transactie loopt!";
const char kBlockFailed[] =
    "De transactie kan niet vastgelegd worden: een eerdere opdracht in de transactie is mislukt.";
const char kBlockGone[] =
    "De transactie kan niet vastgelegd worden: de transactie is al afgesloten en het werk is teruggedraaid.";

// A COMMIT in a failed block is answered with a roll-back and no error, and
// one outside a block with a mere warning: both would report lost work as
// stored. A closed connection is left to the COMMIT itself, which throws.
void CheckCommittable(PgConnection* conn, bool& finished) {
    if (!conn->IsConnected()) return;
    if (!conn->GetInTransactie()) {
        finished = true;
        throw PgException(kBlockGone);
    }
    if (conn->GetTransactieAborted()) throw PgException(kBlockFailed);
}

// For destructors: never throws, ignores every failure.
void RollbackQuietly(PgConnection* conn) noexcept {
    try {
        if (!conn->GetInTransactie()) return;
        if (PGresult* result = conn->QueryUTF8_nt("ROLLBACK;")) PQclear(result);
    } catch (...) {
    }
}

}  // namespace

PgTransaction::PgTransaction(PgConnection* conn, const AnsiString& mode) : m_conn(conn) {
    Begin(mode);
}

PgTransaction::PgTransaction(PgConnection& conn, const AnsiString& mode) : m_conn(&conn) {
    Begin(mode);
}

PgTransaction::PgTransaction(const boost::shared_ptr<PgConnection>& conn, const AnsiString& mode)
    : m_conn(conn.get()) {
    Begin(mode);
}

void PgTransaction::Begin(const AnsiString& mode) {
    m_finished = false;
    if (m_conn->GetInTransactie()) {
        m_conn->Query("ROLLBACK;");
        m_conn->Reset();
        throw PgException(kAlreadyOpen);
    }
    m_conn->Query("BEGIN" + mode + ";");
}

PgTransaction::~PgTransaction() {
    if (!m_finished) RollbackQuietly(m_conn);
}

void PgTransaction::Commit() {
    CheckCommittable(m_conn, m_finished);
    m_conn->Query("COMMIT;");
    m_finished = true;
}

void PgTransaction::Rollback() {
    if (m_conn->GetInTransactie()) m_conn->Query("ROLLBACK;");
    m_finished = true;
}

void PgTransaction::Restart() {
    if (m_conn->GetInTransactie()) {
        m_conn->Query("ROLLBACK;");
        m_finished = true;
    }
    m_conn->Query("BEGIN;");
    m_finished = false;
}

PgTxOptional::PgTxOptional(PgConnection* conn, const AnsiString& mode) : m_conn(conn) {
    Begin(mode);
}

PgTxOptional::PgTxOptional(PgConnection& conn, const AnsiString& mode) : m_conn(&conn) {
    Begin(mode);
}

PgTxOptional::PgTxOptional(const boost::shared_ptr<PgConnection>& conn, const AnsiString& mode)
    : m_conn(conn.get()) {
    Begin(mode);
}

void PgTxOptional::Begin(const AnsiString& mode) {
    m_finished = false;
    m_joined = false;
    if (m_conn->GetInTransactie()) {
        m_joined = true;
        return;
    }
    m_conn->Query("BEGIN" + mode + ";");
}

PgTxOptional::~PgTxOptional() {
    if (!m_finished) RollbackQuietly(m_conn);
}

void PgTxOptional::Commit() {
    if (m_joined) {
        m_finished = true;
        return;
    }
    CheckCommittable(m_conn, m_finished);
    m_conn->Query("COMMIT;");
    m_finished = true;
}

void PgTxOptional::Rollback() {
    if (m_conn->GetInTransactie()) m_conn->Query("ROLLBACK;");
    m_finished = true;
}

}  // namespace ZeltoPostgres
