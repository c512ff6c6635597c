#pragma once
// One open file of fixed-size records, the lowest layer of the record-file
// engine. The file has no header: record n (from 1) lies at bytes
// (n - 1) * size .. n * size - 1, and a size that is not a multiple of the
// record size means the file is damaged.
//
// Nothing is cached in the process: other workstations write the same files
// between our calls, so every read goes to the file and every write goes out
// at once (and to disk, with auto-flush). Callers keep workstations apart
// with the named locks; this class only retries an opening that fails.
//
// While a RecordJournal is attached, writes, cuts and empties are held by the
// journal's scope until it commits; reads through this object see them.
//
// A name is relative to the data folder of the selected administration
// (it may hold sub-folders and start with "..\"); a name starting with "\\"
// or with a drive ("X:") is a full path and is taken as it stands.
#include <cstdint>

#include "rtl/AnsiString.h"
#include "system/FileIo.h"

class TCustomListBox;

namespace ztlib {

class RecordJournal;

class RecordFileImpl {
public:
    // Where SetFilePointer counts from.
    enum : uint32_t { FILE_BEGIN = 0, FILE_CURRENT = 1, FILE_END = 2 };

    // The entry the process-wide list of open files holds.
    struct GeopendBestand {
        AnsiString pad;                  // full path of the open file
        RecordFileImpl* file = nullptr;  // the object that holds it open
    };

    RecordFileImpl() = default;
    RecordFileImpl(uint32_t recordSize, const AnsiString& fileName, bool readOnly, bool autoFlush);
    ~RecordFileImpl();
    RecordFileImpl(const RecordFileImpl&) = delete;
    RecordFileImpl& operator=(const RecordFileImpl&) = delete;

    // (Re)opens the file. A missing file is no error: the object notes it
    // (GetState() 2) and the first write creates it. Other failures are
    // retried 5 times 100 ms apart and then offered as Retry/Cancel; Cancel
    // raises EMRFileOpen. A damaged size raises EMRFileCorrupt and leaves
    // the object closed.
    void Open(uint32_t recordSize, const AnsiString& fileName, bool readOnly, bool autoFlush);
    // Creates (or empties) the file under the stored name, read-write.
    void Create();
    // Flushes and closes; nothing when not open.
    void Close();
    // Writes the system's buffers of this file to disk.
    void Flush();

    // Reads record nr. Returns the number of records of the file, or 0 with
    // the buffer zeroed when nr lies beyond the end or the file is missing.
    int32_t Get(int32_t nr, void* rec);
    // The same without counting: true when record nr was read whole, false
    // with the buffer zeroed when it lies beyond the end (one system call
    // less for readers that need no count).
    bool Read(int32_t nr, void* rec);
    // Reads up to count records from nr; returns how many were read, the rest
    // of the buffer zeroed.
    int32_t Get(int32_t nr, int32_t count, void* rec);
    // Writes record nr, creating the file and filling any gap before nr with
    // zero records. Returns the number of records after the write.
    int32_t Put(int32_t nr, const void* rec);
    // Writes count records from nr; returns count.
    int32_t Put(int32_t nr, int32_t count, const void* rec);

    int32_t GetAantal() const;
    // Empties the file.
    void Clear();
    // Keeps records 1 .. nr - 1.
    void Truncate(int32_t nr);
    int64_t GetFileSize() const;
    // Moves the file position (FILE_BEGIN, FILE_CURRENT, FILE_END); returns
    // the new position, or -1 when the system refuses.
    int64_t SetFilePointer(int64_t distance, uint32_t moveMethod);

    // False only when closed: a file not created yet counts as open.
    bool IsOpen() const { return m_State != STATE_CLOSED; }
    bool GetAutoFlush() const { return m_AutoFlush; }
    bool GetReadOnly() const { return m_ReadOnly; }
    // 0 open, 1 closed, 2 the file did not exist at the last opening.
    uint8_t GetState() const { return m_State; }
    uint32_t GetRecordSize() const { return m_RecordSize; }
    const AnsiString& GetFileName() const { return m_FileName; }
    // The full path of the open file (empty when not open).
    const AnsiString& GetFullPath() const { return m_Entry.pad; }
    // A record-file name as a full path: "\\..." and "X:..." as given, any
    // other name inside the data folder of the selected administration.
    static AnsiString ResolveName(const AnsiString& fileName);

    enum : uint8_t { STATE_OPEN = 0, STATE_CLOSED = 1, STATE_MISSING = 2 };

    // Set by RecordJournal::Attach (directly or through a record cache).
    void SetJournal(RecordJournal* journal) { m_Journal = journal; }
    RecordJournal* GetJournal() const { return m_Journal; }

private:
    friend class RecordJournal;
    // The records on disk, whatever a journal holds.
    int32_t DiskCount();
    // The resolved name of the stored file name, kept from Open.
    const AnsiString& Path() const { return m_Path; }
    AnsiString FullPath() const;
    void Reopen();
    void CheckSize(const char* text, const char* operation);
    void EnterList();
    void LeaveList();
    int64_t SizeOf() const;
    void ExtendTo(int64_t oldSize, int64_t newSize);

    uint8_t m_State = STATE_CLOSED;
    uint32_t m_RecordSize = 0;
    AnsiString m_FileName;
    sys::UniqueFd m_Handle;
    bool m_ReadOnly = true;
    bool m_AutoFlush = true;
    GeopendBestand m_Entry;
    AnsiString m_Path;
    RecordJournal* m_Journal = nullptr;
};

// Flushes every open record file of the process that is writable and not
// auto-flushed (those are on disk already).
void FlushAllFiles();
// Attaches the list boxes that show the open files and trace every opening
// and closing; either may be null. Refreshes the first at once.
void ZetBestandsLijst(TCustomListBox* bestanden, TCustomListBox* trace);

}  // namespace ztlib
