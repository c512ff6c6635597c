#pragma once
// A small undo journal for stores that change several records in a row (a
// chain freed and rewritten, a header and its lines). While a journal is
// attached to record caches, every write through them first saves the old
// bytes of the records it changes, and the file's old length, in the
// journal file, synced to disk before the record is written in place.
// Commit syncs the changed files and removes the journal; a journal left
// behind (a stop, a crash, an exception) is rolled back, so the files are
// as they were before the sequence began:
//   - by the destructor, when the sequence did not commit;
//   - by the next RecordJournal of the same name (the next store under the
//     same named lock, on any workstation), before it starts.
//
//   RecordJournal journaal("kas\\kasboek.jnl");   // rolls back a leftover
//   journaal.Attach(regels);
//   journaal.Attach(koppen);
//   regels.VoegAchterKetting(nr, 0, koppen, kop, 0);
//   ...
//   journaal.Commit();
//
// The journal is taken under the named lock that guards its files, like the
// stores themselves; one journal name per lock. An entry that was cut short
// by a stop was never followed by its write and is ignored.
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "rtl/AnsiString.h"

namespace ztlib {

class RecordCacheImpl;
class RecordFileImpl;

class RecordJournal {
public:
    // The journal file, named like a record file (relative to the data
    // folder, or a full path). A journal left by an earlier sequence is
    // rolled back first.
    explicit RecordJournal(const AnsiString& name);
    // Rolls back the writes of a sequence that did not commit.
    ~RecordJournal();
    RecordJournal(const RecordJournal&) = delete;
    RecordJournal& operator=(const RecordJournal&) = delete;

    // Journals the writes of cache until Commit or destruction.
    void Attach(RecordCacheImpl& cache);
    void Detach(RecordCacheImpl& cache);
    // Makes the writes so far final and starts afresh.
    void Commit();

    // Called by an attached cache before it changes records nr .. nr + count - 1
    // of file (count 0: nr up to the end, for cutting and emptying).
    void Before(RecordFileImpl& file, int32_t nr, int32_t count);

private:
    void RollBack();
    void Remove();

    AnsiString m_Name;
    std::string m_Native;
    int m_Fd = -1;
    std::vector<RecordCacheImpl*> m_Caches;
    std::set<std::pair<std::string, int32_t>> m_Imaged;  // (full path, record)
    std::set<std::string> m_Files;                       // full paths changed
};

}  // namespace ztlib
