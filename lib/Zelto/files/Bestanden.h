#pragma once
// File helpers every package uses instead of calling the system directly:
// listing by wildcard and per year, copying, deleting, pruning, file times,
// the lock files behind the named locks, and a list of standard strings.
// None of them shows a message or raises: each reports by its result.
//
// Names are Windows-form paths, mapped by the system layer at the call.
// Three resolution rules are used, and each operation names its rule:
//   A: "\\..." or "X:..." unchanged, anything else inside the data folder of
//      the selected administration;
//   B: always inside the data folder;
//   C: unchanged (a relative name is relative to the current folder).
#include <cstdint>
#include <string>
#include <vector>

#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

class TStrings;

namespace ztlib {

// File-name format of a record file set; stored in one byte.
enum t_Format : uint8_t {
    NONE = 0,   // one plain file: base name + extension
    YEAR2 = 1,  // base name + two-digit year + extension
    YEAR4 = 2,  // base name + four-digit year + extension
};

// A two-digit year from a name or key: below 80 is 20yy, 80 to 99 is 19yy; a
// year of 100 or more stays as it is.
int ExpandYear(int year);

// Per-year listing of a record file set (rule A). Fills list (when given; it
// is cleared first) with the bare file names and appends the widened years
// to years (when given; it is not cleared, and sorted as a whole), both in
// ascending year order. True when at least one file of the set exists.
bool FindFiles(const AnsiString& name, t_Format format, TStrings* list, std::vector<int>* years);
// Entries matching the pattern (rule A), folders and "." and ".." included,
// in the order of the directory search. The list is cleared first; a null
// list returns false and does nothing.
bool FindFiles(const AnsiString& pattern, TStrings* list);
bool FindFiles(const std::string& pattern, std::vector<std::string>& list);

// Creation, last-access and last-write time (UTC) of the first entry that
// matches name (rule A); false when none does.
bool GetFileDateTime(const AnsiString& name, TDateTime* created, TDateTime* accessed, TDateTime* written);
// Last-write time in local time at the 2-second resolution of file dates
// (rule C); 0 when the file cannot be opened or its date not converted.
TDateTime GetFileDateTime(const AnsiString& name);

// Called with the destination after every successful copy; nothing to do here.
bool FileShare(const AnsiString& name);
// Copies every file of sourceFolder matching pattern into destFolder (rule C),
// stopping at the first failure; with recursive, sub-folders not starting
// with "." are copied first, into folders created as needed (their result
// does not count).
bool FileCopyPat(AnsiString sourceFolder, const AnsiString& pattern, AnsiString destFolder,
                 bool recursive = false);
// FileCopyN with both names inside the data folder (rule B).
bool FileCopy(const AnsiString& source, const AnsiString& destination);
// Copies the content of source over destination (rule C). The destination is
// replaced only when the whole content was written: a failed copy leaves it
// as it was.
bool FileCopyN(const AnsiString& source, const AnsiString& destination);
// Deletes a file of the data folder (rule B).
bool FileDelete(const AnsiString& name);
// Deletes every file matching pattern (rule A) whose last-write date lies at
// least days calendar days back; days 0 deletes them all.
void RemoveFilesOlderThen(const AnsiString& pattern, int days);

// Lock files: the holder's number as "%d " from the start of the file; a
// released file starts with "0  ". Absent, unreadable or unnumbered reads 0.
int ReadLockNumber(const AnsiString& fileName);
// 0 claimed; -3 already held by number (holder = number); -4 held by another
// when 1000 ms have passed (holder = that number, 0 when it read free last);
// -5 lock text written short (holder = system error code); -6 the file cannot
// be created. Two claimants never both get 0: the number is read and written
// under an fcntl lock on the file that every claimant takes, so a second
// claimant sees the first one's number. Where the file system takes no file
// locks (fcntl fails with ENOLCK, EOPNOTSUPP...), or SetLockFileReadBack is
// on, the claim is written, read back 10 ms later and is ours only when our
// number still stands there. While the lock is held this process keeps the
// file open with a lock on it, so a live holder can be told from one that
// ended (TakeOverLockFile); a file that reads free while such a holder lives
// (cleared by hand) counts as held.
int ClaimLockFile(const AnsiString& fileName, int number, int* holder);
// 0 released; -4 not held by number or not writable (holder = number read).
// This process's hold of the file ends either way.
int ReleaseLockFile(const AnsiString& fileName, int number, int* holder);
// Claims by write and read-back also where file locks are taken: for a data
// folder on a mount whose file locks do not reach the other workstations
// (NFS with local_lock, CIFS with nobrl), which cannot be detected. Off by
// default.
void SetLockFileReadBack(bool always);
// Takes over for number a lock file that holds number while no process holds
// it (its holder ended without releasing), as if claimed now. False when a
// live process holds it, when it holds another number or none, and where the
// file system takes no file locks (a live holder cannot be told apart there).
bool TakeOverLockFile(const AnsiString& fileName, int number);
// Ends this process's hold of the lock file without touching its contents,
// after its number was cleared by hand.
void ForgetLockFileHold(const AnsiString& fileName);
// Creates or truncates the file for reading and writing. A file descriptor
// (close-on-exec) owned by the caller, or -1 with GetLastError set.
int CreateSharedFile(const AnsiString& fileName);

// The lock-file claim and release that the named locks call; replaceable, so
// a program can arbitrate elsewhere. The defaults are ClaimLockFile and
// ReleaseLockFile.
using t_ZtLockFileFunc = int32_t (*)(const AnsiString& fileName, int32_t owner, int32_t& holder);
extern t_ZtLockFileFunc ZtLockFile;
extern t_ZtLockFileFunc ZtUnlockFile;

// A list of standard strings in the order they were added.
class StringList : public std::vector<std::string> {
public:
    using std::vector<std::string>::vector;

    // Replaces the entries by the lines of the file (CR LF or LF ends a line;
    // a final line end gives a last, empty entry; a line of any length stays
    // one entry). False, with the list empty, when the file cannot be opened.
    bool LoadFromFile(const std::string& fileName);
    // Writes every entry followed by CR LF, replacing the file only when all
    // was written; false when it could not be (the old file stays then).
    bool SaveToFile(const std::string& fileName) const;
    // The pieces of text between separators; an empty text gives no entries,
    // a final separator a last, empty entry.
    void SplitString(const std::string& text, char separator);
    std::string BuildString(char separator) const;
    // The first entry equal to text (case counts), or end().
    const_iterator Find(const std::string& text) const;

    // The same on any vector of lines, for callers that keep their own.
    static void SplitString(std::vector<std::string>& list, const std::string& text, char separator);
    static bool LoadFromFile(std::vector<std::string>& lines, const std::string& fileName);
    static bool SaveToFile(const std::vector<std::string>& lines, const std::string& fileName);
};

}  // namespace ztlib
