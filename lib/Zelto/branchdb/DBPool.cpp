#include "Zelto/branchdb/DBPool.h"

#include <pthread.h>

#include <atomic>
#include <exception>
#include <mutex>

#include "Zelto/settings/Config.h"
#include "Zelto/settings/GlobalSettings.h"
#include "system/Sync.h"

namespace ztlib {

namespace {

// Plain data, so the package start may set it up before any constructor of
// this file has run.
CRITICAL_SECTION g_CsInstance;
std::once_flag g_InitOnce;
pthread_key_t g_ThreadEnd;

std::atomic<DBPool*> g_Instance{nullptr};
AnsiString g_ConnString;
AnsiString g_MasterConnString;

// Runs on every ending thread whose first Conn() armed it.
void ThreadEnds(void*) {
    DBPool::Free();
}

class LockGuard {
public:
    LockGuard() {
        DBPool::InitLock();
        EnterCriticalSection(&g_CsInstance);
    }
    ~LockGuard() { LeaveCriticalSection(&g_CsInstance); }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;
};

class DBPoolStandaard : public DBPool {
public:
    PgConnShrdPtr OpenConn() override;
    void FreeConn() override;
    void FreeAll() override;

private:
    void LeesEigenschappen(ZeltoPostgres::PgConnection& conn);

    AnsiString PoolConnString;
    std::map<DWORD, PgConnShrdPtr> Connecties;
};

PgConnShrdPtr DBPoolStandaard::OpenConn() {
    const DWORD id = GetCurrentThreadId();
    for (;;) {
        AnsiString connString;
        {
            ZeltoUtility::AutoCriticalSection lock(Cs);
            connString = GetConnString();
            if (connString != PoolConnString) {
                FreeAll();
                PoolConnString = connString;
            }
            auto it = Connecties.find(id);
            if (it != Connecties.end()) {
                // The broken object lives on for whoever still holds a copy.
                if (!it->second->IsConnected()) it->second = OpenDombrinConnection(connString, -1);
                return it->second;
            }
        }
        // Opened outside the lock, so a slow server holds up only this thread.
        PgConnShrdPtr conn = OpenDombrinConnection(connString, -1);
        ZeltoUtility::AutoCriticalSection lock(Cs);
        // The string changed meanwhile: this connection reaches the old
        // database, so it is dropped and the new string is used.
        if (PoolConnString != connString) continue;
        Connecties[id] = conn;
        pthread_setspecific(g_ThreadEnd, this);
        if (Eigenschappen.empty()) LeesEigenschappen(*conn);
        return conn;
    }
}

void DBPoolStandaard::LeesEigenschappen(ZeltoPostgres::PgConnection& conn) {
    const boost::shared_ptr<ZeltoPostgres::PgResult> r =
        conn.Query("SELECT eigenschap,waarde FROM eigenschappen");
    for (int row = 0; row < r->GetRowCount(); row++)
        Eigenschappen[r->GetAsAnsiString(row, 0)] = r->GetAsAnsiString(row, 1);
}

void DBPoolStandaard::FreeConn() {
    PgConnShrdPtr oud;
    {
        ZeltoUtility::AutoCriticalSection lock(Cs);
        auto it = Connecties.find(GetCurrentThreadId());
        if (it == Connecties.end()) return;
        oud = it->second;
        Connecties.erase(it);
    }
    // Closed here, outside the lock, when nobody else holds it.
}

void DBPoolStandaard::FreeAll() {
    std::map<DWORD, PgConnShrdPtr> oud;
    {
        ZeltoUtility::AutoCriticalSection lock(Cs);
        Eigenschappen.clear();
        oud.swap(Connecties);
    }
}

}  // namespace

DBPool::~DBPool() = default;

void DBPool::InitLock() {
    std::call_once(g_InitOnce, [] {
        InitializeCriticalSection(&g_CsInstance);
        pthread_key_create(&g_ThreadEnd, &ThreadEnds);
    });
}

DBPool* DBPool::GetInstance() {
    LockGuard lock;
    if (IsZeltoQApp() || !g_ConnString.IsEmpty()) {
        if (g_ConnString.IsEmpty()) throw Exception("Nog geen connectie geselecteerd.");
        if (!g_Instance.load()) g_Instance = new DBPoolStandaard;
    } else if (!g_Instance.load()) {
        g_Instance = new DBPoolStandaard;
        g_ConnString = GetDombrinConnString();
    }
    return g_Instance.load();
}

void DBPool::DestroyInstance() {
    // Threads may still hold pool connections while the process ends; they
    // close with the process.
}

void DBPool::SetConnString(const AnsiString& connString) {
    LockGuard lock;
    g_ConnString = connString;
}

AnsiString DBPool::GetConnString() {
    LockGuard lock;
    return g_ConnString;
}

void DBPool::SetMasterConnString(const AnsiString& connString) {
    LockGuard lock;
    g_MasterConnString = connString;
}

AnsiString DBPool::GetMasterConnString() {
    LockGuard lock;
    return g_MasterConnString;
}

PgConnShrdPtr DBPool::GetMasterConnectie(int timeout) {
    const AnsiString master = GetMasterConnString();
    if (master.IsEmpty()) return PgConnShrdPtr();
    return OpenDombrinConnection(master, timeout);
}

PgConnShrdPtr DBPool::Conn() {
    return GetInstance()->OpenConn();
}

AnsiString DBPool::GetEigenschap(const AnsiString& naam) {
    DBPool* pool = GetInstance();
    bool leeg;
    {
        ZeltoUtility::AutoCriticalSection lock(pool->Cs);
        leeg = pool->Eigenschappen.empty();
    }
    if (leeg) pool->OpenConn();
    ZeltoUtility::AutoCriticalSection lock(pool->Cs);
    auto it = pool->Eigenschappen.find(naam);
    return it == pool->Eigenschappen.end() ? AnsiString() : it->second;
}

void DBPool::Free() {
    if (DBPool* pool = g_Instance.load()) pool->FreeConn();
}

void DBPool::FreeAllConnections() {
    if (DBPool* pool = g_Instance.load()) pool->FreeAll();
}

bool GetIsVized() {
    if (IsZeltoQApp()) return true;
    if (!DombrinActief()) return false;
    GlobalSettings settings("Algemeen");
    int vized = settings.ReadInteger("Vized", -1);
    if (vized < 0) {
        // Asked once per administration; a database that cannot answer now
        // is asked again next time.
        try {
            vized = DBPool::GetEigenschap("Q_SCHEMA_VERSIE").IsEmpty() ? 0 : 1;
            settings.WriteInteger("Vized", vized);
        } catch (const std::exception&) {
            return false;
        }
    }
    return vized > 0;
}

bool GetIsQSlave() {
    return DBPool::GetEigenschap("SLAVE") == "1";
}

}  // namespace ztlib
