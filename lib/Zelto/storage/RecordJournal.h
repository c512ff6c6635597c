#pragma once
// An undo journal for stores that change several records or files in a row
// (a chain freed and rewritten, a header and its lines, a blob and the text
// list beside it). While a journal is attached to record caches, record
// files or blob files, their writes, cuts and empties are held in the scope
// (reads through them see the held state) until Commit, which:
//   1. saves the old bytes and the old length of every record about to
//      change in the journal file, in one write, and syncs it;
//   2. writes the held records in place;
//   3. syncs each changed file once and removes the journal (a synced
//      removal: a journal left behind would undo committed work).
// Syncs per commit: the journal, its folder when the journal is created and
// again when it is removed, and one per file changed, however many records
// changed. A scope that holds more than a few megabytes writes out early
// (steps 1 and 2); the commit then adds only the rest.
//
// A journal left behind (a stop, a crash, a failed commit) is rolled back, so
// the files are exactly as they were before the scope began, and a file the
// scope created is removed again:
//   - by the destructor, when the scope did not commit (a rollback that
//     fails there is written to the library log, and the journal stays);
//   - by the next RecordJournal of the same name, before it starts;
//   - by Recover for a data folder, which the selection of an administration
//     and the package start run, so readers never see half a scope.
// Rolling back only writes saved bytes back, so a rollback cut short is
// simply run again.
//
//   RecordJournal journaal("kas\\kasboek.jnl");   // rolls back a leftover
//   journaal.Attach(regels);
//   journaal.Attach(koppen);
//   regels.VoegAchterKetting(nr, 0, koppen, kop, 0);
//   ...
//   journaal.Commit();
//
// Name and lock: a journal is named after the named lock that guards its
// files, with ".jnl" added (lock "kas\\kasboek": journal "kas\\kasboek.jnl");
// it is used only while that lock is held, and Recover takes that lock
// before it rolls back.
//
// Nested scopes: a RecordJournal made while another one is alive on the same
// thread joins it, whatever its name (a card write inside a sale): what it
// attaches joins the outer scope, its Commit only marks its part done, and
// only the outermost Commit makes the writes final. An inner scope that ends
// without Commit spoils the whole: the outer Commit then raises, and the
// outer scope rolls back the inner writes with its own. A writer takes a
// scope by name and need not know whether it is nested.
//
// Reads see held writes only through attached objects: attach every cache
// and file the scope reads back. Text lists join through their cache
// (SchrijfTekstLijstFile and friends) or, for the functions taking a file
// name, by themselves; a day index through Attach.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "rtl/AnsiString.h"
#include "system/FileIo.h"

namespace ztlib {

class RecordCacheImpl;
class RecordFileImpl;
class DagJaarNrLijst;

class RecordJournal {
public:
    // The journal file, named like a record file (relative to the data
    // folder, or a full path). A journal left by an earlier scope of that
    // name is rolled back first.
    explicit RecordJournal(const AnsiString& name);
    // Rolls back the writes of a scope that did not commit.
    ~RecordJournal();
    RecordJournal(const RecordJournal&) = delete;
    RecordJournal& operator=(const RecordJournal&) = delete;

    // Holds the writes of cache (of every file it has open or opens later)
    // until Commit or destruction.
    void Attach(RecordCacheImpl& cache);
    // The same for one record file or blob file.
    void Attach(RecordFileImpl& file);
    // Both caches of a day index.
    void Attach(DagJaarNrLijst& lijst);
    // Writes held for the cache stay in the scope; reads through it no
    // longer see them.
    void Detach(RecordCacheImpl& cache);
    void Detach(RecordFileImpl& file);
    // Makes the writes so far final and starts afresh. Raises EMRFile when a
    // write or sync fails: the journal then stays, and the destructor (or
    // the next opener) rolls back. Raises EMRuntime after an inner scope
    // ended without committing. Inside another scope: marks this part done.
    void Commit();

    // The outermost scope alive on this thread, or null. Helpers that open
    // a file for one call (the text-list functions taking a file name)
    // attach it here, so inside a scope they read and write with it.
    static RecordJournal* Current();

    // Rolls back every journal left in a data folder (and its sub-folders),
    // each under its named lock; a journal whose lock another holder keeps
    // is left for its next opener. Returns how many were rolled back.
    static int Recover(const AnsiString& dataFolder);

    // ---- for RecordFileImpl: the held state of an attached file ----
    // The record count as the scope sees it; -1 when it holds nothing of it.
    int32_t HeldCount(const RecordFileImpl& file) const;
    // Record nr as the scope sees it: 1 read, 0 beyond the end (zeroed), -1
    // not held (read the file).
    int ReadHeld(const RecordFileImpl& file, int32_t nr, void* rec) const;
    // Holds count records from nr; returns the record count after.
    int32_t Hold(RecordFileImpl& file, int32_t nr, int32_t count, const void* recs);
    // Holds a cut: records from nr on are gone.
    void Cut(RecordFileImpl& file, int32_t nr);
    // An attached file that is destroyed.
    void Forget(RecordFileImpl& file);

private:
    // What the scope holds of one file, by full path.
    struct Held {
        uint32_t size = 0;
        bool existed = false;  // the file was there when the scope began
        int32_t disk = 0;      // records on disk at the last write-out
        int32_t count = 0;     // records as the scope sees them
        int32_t floor = 0;     // records above it not in `records` are zeros
        std::map<int32_t, std::string> records;
    };

    Held& HeldFor(RecordFileImpl& file);
    void WriteOut();
    void Remove();
    void Release();

    AnsiString m_Name;
    std::string m_Native;
    RecordJournal* m_Outer = nullptr;  // the scope this one joined
    bool m_Done = false;               // an inner scope that committed
    bool m_Spoiled = false;            // an inner scope ended without commit
    sys::UniqueFd m_Fd;                // the journal, once written
    std::vector<RecordCacheImpl*> m_Caches;
    std::vector<RecordFileImpl*> m_Files;
    std::map<std::string, Held> m_Held;
    size_t m_HeldBytes = 0;
    std::set<std::pair<std::string, int32_t>> m_Imaged;  // (full path, record) saved
    std::set<std::string> m_Journaled;                   // full paths with their old length saved
    std::set<std::string> m_Changed;                     // full paths written since the last commit
};

}  // namespace ztlib
