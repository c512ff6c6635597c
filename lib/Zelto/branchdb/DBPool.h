#pragma once
// One long-lived connection to the branch-management database per thread,
// and a cache of the database's properties (table eigenschappen).
//
// Code that needs the database asks Conn() and uses the connection at once on
// its own thread; it never opens, hands on or closes the pool's connection.
// A connection that broke (the query that met the break closed it) is
// replaced at the owning thread's next Conn(); nothing reconnects in the
// background. A thread's entry goes when the thread ends: the first Conn() of
// a thread arms a thread-exit hook (a key of the thread library whose
// destructor runs on every ending thread) that calls Free().
//
// Locks: CsInstance guards the creation of the pool and the two connection
// strings; Cs (recursive) guards the connections, the string they were opened
// with and the property cache. Cs may be held while CsInstance is taken,
// never the other way round. Neither is held while a thread's first
// connection is opened or while connections are closed outside a change of
// connection string.
#include <map>

#include "Zelto/branchdb/DombrinConnectie.h"
#include "ZeltoUtility/ZtCriticalSection.h"
#include "rtl/AnsiString.h"

namespace ztlib {

class DBPool {
public:
    virtual ~DBPool();
    DBPool(const DBPool&) = delete;
    DBPool& operator=(const DBPool&) = delete;

    // Sets up the pool's lock and the thread-exit hook; the package start
    // calls it. Later calls do nothing.
    static void InitLock();
    // The pool, created at the first call. The Q back office must have called
    // SetConnString ("Nog geen connectie geselecteerd." otherwise); the till
    // and the back office take the string from their settings once, when the
    // pool is created; when that throws, the pool stays and the string empty.
    static DBPool* GetInstance();
    // The pool and its connections live until the process ends.
    static void DestroyInstance();

    // A changed string makes the next Conn() of any thread drop every pooled
    // connection and the property cache.
    static void SetConnString(const AnsiString& connString);
    static AnsiString GetConnString();
    static void SetMasterConnString(const AnsiString& connString);
    static AnsiString GetMasterConnString();
    // A new connection to the master database owned by the caller; an empty
    // pointer without a master connection string.
    static PgConnShrdPtr GetMasterConnectie(int timeout);

    // The calling thread's connection, opened (or replaced when broken) first.
    static PgConnShrdPtr Conn();
    // The value of a property, "" when absent; names are case-sensitive. The
    // cache is filled once per pool life, when some thread's first connection
    // is opened.
    static AnsiString GetEigenschap(const AnsiString& naam);
    // Drop the calling thread's connection, or all of them; neither creates
    // the pool.
    static void Free();
    static void FreeAllConnections();

protected:
    DBPool() = default;
    virtual PgConnShrdPtr OpenConn() = 0;
    virtual void FreeConn() = 0;
    virtual void FreeAll() = 0;

    std::map<AnsiString, AnsiString> Eigenschappen;
    ZeltoUtility::ZtCriticalSection Cs;
};

// True in the Q back office; false without branch management; otherwise
// "Vized" of section "Algemeen" of the global settings, set once from whether
// the database has the property "Q_SCHEMA_VERSIE". Any failure of that step
// answers false and stores nothing.
bool GetIsVized();
// Whether the property "SLAVE" is exactly "1"; errors pass on.
bool GetIsQSlave();

}  // namespace ztlib
