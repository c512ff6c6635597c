#include "Zelto/relations/Rsv.h"

#include "Zelto/EZelto.h"
#include "Zelto/files/Locks.h"
#include "Zelto/relations/RsvRecords.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/storage/RecordJournal.h"

namespace ztlib {

namespace {
const char* const kLock = "rsv";
const char* const kUpdate = "rsv_update.dat";
}  // namespace

bool RsvLock() {
    return LockFile(kLock);
}

bool RsvUnlock() {
    return UnlockFile(kLock);
}

int32_t RsvGetUpdateCount() {
    RecordCache<WIN_rsv_update> cache(kUpdate, NONE, true, true);
    return cache.Record(1).teller;
}

int32_t RsvChangeUpdateCount() {
    RecordCache<WIN_rsv_update> cache(kUpdate, NONE, false, false);
    if (RecordJournal* scope = RecordJournal::Current()) scope->Attach(cache);
    WIN_rsv_update rec = cache.Record(1);
    rec.teller = rec.teller + 1;
    cache.Store(1, rec);
    return rec.teller;
}

AnsiString RsvGetStatusOmschr(e_ResStatus status) {
    switch (status) {
        case rsNietIngecheckt:
            return "Niet ingechecked";
        case rsIngecheckt:
            return "Ingechecked";
        case rsUitgecheckt:
            return "Uitgechecked";
        case rsGeannuleerd:
            return "Geannuleerd";
    }
    return "???";
}

RsvWijziging::RsvWijziging() {
    m_Vergrendeld = RsvLock();
    if (!m_Vergrendeld) return;
    try {
        // Rolls back what a stopped change of an earlier holder left.
        m_Journaal = std::make_unique<RecordJournal>(AnsiString(kLock) + ".jnl");
    } catch (...) {
        RsvUnlock();
        throw;
    }
}

RsvWijziging::~RsvWijziging() {
    // The rollback of an unfinished scope runs while the lock is still held.
    m_Journaal.reset();
    if (!m_Vergrendeld) return;
    try {
        RsvUnlock();
    } catch (const Exception&) {
        // UnlockFile has shown it; a destructor lets nothing out.
    }
}

void RsvWijziging::Attach(RecordCacheImpl& cache) {
    ZT_PRECONDITION(m_Journaal != nullptr);
    m_Journaal->Attach(cache);
}

int32_t RsvWijziging::Commit() {
    ZT_PRECONDITION(m_Journaal != nullptr);
    const int32_t teller = RsvChangeUpdateCount();
    m_Journaal->Commit();
    return teller;
}

}  // namespace ztlib
