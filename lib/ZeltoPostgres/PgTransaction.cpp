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
        const PgResultHandle ignored(conn->QueryUTF8_nt("ROLLBACK;"));
    } catch (...) {
    }
}

}  // namespace

PgTransaction::PgTransaction(PgConnection* conn, const AnsiString& mode) : m_Conn(conn) {
    Begin(mode);
}

PgTransaction::PgTransaction(PgConnection& conn, const AnsiString& mode) : m_Conn(&conn) {
    Begin(mode);
}

PgTransaction::PgTransaction(const boost::shared_ptr<PgConnection>& conn, const AnsiString& mode)
    : m_Conn(conn.get()) {
    Begin(mode);
}

void PgTransaction::Begin(const AnsiString& mode) {
    m_Finished = false;
    if (m_Conn->GetInTransactie()) {
        m_Conn->Query("ROLLBACK;");
        m_Conn->Reset();
        throw PgException(kAlreadyOpen);
    }
    m_Conn->Query("BEGIN" + mode + ";");
}

PgTransaction::~PgTransaction() {
    if (!m_Finished) RollbackQuietly(m_Conn);
}

void PgTransaction::Commit() {
    CheckCommittable(m_Conn, m_Finished);
    m_Conn->Query("COMMIT;");
    m_Finished = true;
}

void PgTransaction::Rollback() {
    if (m_Conn->GetInTransactie()) m_Conn->Query("ROLLBACK;");
    m_Finished = true;
}

void PgTransaction::Restart() {
    if (m_Conn->GetInTransactie()) {
        m_Conn->Query("ROLLBACK;");
        m_Finished = true;
    }
    m_Conn->Query("BEGIN;");
    m_Finished = false;
}

PgTxOptional::PgTxOptional(PgConnection* conn, const AnsiString& mode) : m_Conn(conn) {
    Begin(mode);
}

PgTxOptional::PgTxOptional(PgConnection& conn, const AnsiString& mode) : m_Conn(&conn) {
    Begin(mode);
}

PgTxOptional::PgTxOptional(const boost::shared_ptr<PgConnection>& conn, const AnsiString& mode)
    : m_Conn(conn.get()) {
    Begin(mode);
}

void PgTxOptional::Begin(const AnsiString& mode) {
    m_Finished = false;
    m_Joined = false;
    if (m_Conn->GetInTransactie()) {
        m_Joined = true;
        return;
    }
    m_Conn->Query("BEGIN" + mode + ";");
}

PgTxOptional::~PgTxOptional() {
    if (!m_Finished) RollbackQuietly(m_Conn);
}

void PgTxOptional::Commit() {
    if (m_Joined) {
        m_Finished = true;
        return;
    }
    CheckCommittable(m_Conn, m_Finished);
    m_Conn->Query("COMMIT;");
    m_Finished = true;
}

void PgTxOptional::Rollback() {
    if (m_Conn->GetInTransactie()) m_Conn->Query("ROLLBACK;");
    m_Finished = true;
}

}  // namespace ZeltoPostgres
