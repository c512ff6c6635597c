#pragma once
// What every writer and reader of the hotel-reservation files shares: the one
// lock "rsv" that guards all of them, the change counter through which
// workstations notice each other's changes, and the status of a reservation.
//
// A writer takes the lock, reads, checks and stores, raises the counter and
// gives the lock back; a screen remembers the counter at its last reload and
// reloads when it differs. A store that touches several records (a header,
// its lines and the day index) runs as one RsvWijziging, so that a stop in
// the middle leaves the files as they were before it.
#include <cstdint>
#include <memory>

#include "rtl/AnsiString.h"

namespace ztlib {

class RecordCacheImpl;
class RecordJournal;

// The status of a reservation, one byte in its header.
enum e_ResStatus : uint8_t {
    rsNietIngecheckt = 0,
    rsIngecheckt = 1,
    rsUitgecheckt = 2,
    rsGeannuleerd = 99,
};

// Takes and gives back the lock "rsv" through LockFile and UnlockFile, which
// show their own waits and failures; false when that failed.
bool RsvLock();
bool RsvUnlock();

// The counter in record 1 of "rsv_update.dat"; 0 while the file is missing.
int32_t RsvGetUpdateCount();
// Adds 1 to the counter and returns the new value. Takes no lock: the caller
// holds "rsv". Inside a journal scope the store joins that scope.
int32_t RsvChangeUpdateCount();

// "Niet ingechecked", "Ingechecked", "Uitgechecked", "Geannuleerd", "???".
AnsiString RsvGetStatusOmschr(e_ResStatus status);

// One change of the hotel-reservation files: holds the lock "rsv" and a
// journal scope ("rsv.jnl") from construction to destruction.
//
//   RsvWijziging wijziging;
//   if (!wijziging.Vergrendeld()) return false;   // the lock service told the user
//   wijziging.Attach(koppen);
//   wijziging.Attach(regels);
//   ...                                          // stores through the caches
//   wijziging.Commit();                          // counter raised, all final
//
// Without Commit (an exception, an early return) every store of the scope is
// undone before the lock is given back; a stop of the process is undone by
// the next opener or at start-up.
class RsvWijziging {
public:
    RsvWijziging();
    ~RsvWijziging();
    RsvWijziging(const RsvWijziging&) = delete;
    RsvWijziging& operator=(const RsvWijziging&) = delete;

    // False when the lock was refused; nothing may then be written.
    bool Vergrendeld() const { return m_Vergrendeld; }
    // Holds the writes of the cache in the scope until Commit.
    void Attach(RecordCacheImpl& cache);
    // Raises the change counter in the same scope, makes every write final
    // and returns the new counter. Raises the journal's EMRFile when a write
    // fails; the scope is then undone.
    int32_t Commit();

private:
    bool m_Vergrendeld = false;
    std::unique_ptr<RecordJournal> m_Journaal;
};

}  // namespace ztlib
