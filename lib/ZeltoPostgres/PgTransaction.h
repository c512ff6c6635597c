#pragma once
// Scope objects that put the statements of one unit of work into a server
// transaction block: construct on the stack, run the statements, Commit at
// the end; an exception leaving the scope before Commit rolls the block back.
// Neither keeps its own idea of the server state: every decision asks the
// connection whether a block is open.
#include "ZeltoPostgres/PgConnection.h"
#include "rtl/AnsiString.h"

namespace ZeltoPostgres {

// Always begins a block of its own and refuses to start inside an open one.
class PgTransaction {
public:
    // The mode follows "BEGIN" directly: empty, or starting with a blank.
    // Inside an open block: sends ROLLBACK, resets the connection and throws.
    explicit PgTransaction(PgConnection* conn, const AnsiString& mode = AnsiString());
    explicit PgTransaction(PgConnection& conn, const AnsiString& mode = AnsiString());
    explicit PgTransaction(const boost::shared_ptr<PgConnection>& conn,
                           const AnsiString& mode = AnsiString());
    ~PgTransaction();
    PgTransaction(const PgTransaction&) = delete;
    PgTransaction& operator=(const PgTransaction&) = delete;

    // Throws instead of reporting success when the work cannot be stored: the
    // block had a failed statement, or someone else already ended it.
    void Commit();
    void Rollback();
    // Rolls the open block back and begins a new one (without the mode).
    void Restart();

private:
    void Begin(const AnsiString& mode);

    PgConnection* m_Conn;
    bool m_Finished = false;
};

// Joins the block that is open on the connection, or begins one.
class PgTxOptional {
public:
    explicit PgTxOptional(PgConnection* conn, const AnsiString& mode = AnsiString());
    explicit PgTxOptional(PgConnection& conn, const AnsiString& mode = AnsiString());
    explicit PgTxOptional(const boost::shared_ptr<PgConnection>& conn, const AnsiString& mode = AnsiString());
    ~PgTxOptional();
    PgTxOptional(const PgTxOptional&) = delete;
    PgTxOptional& operator=(const PgTxOptional&) = delete;

    // A joined object sends nothing and leaves the commit to the block's owner.
    void Commit();
    // Rolls the open block back, also when joined.
    void Rollback();

private:
    void Begin(const AnsiString& mode);

    PgConnection* m_Conn;
    bool m_Finished = false;
    bool m_Joined = false;
};

}  // namespace ZeltoPostgres
