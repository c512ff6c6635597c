#pragma once
// The handle through which packages reach a set of record files with one
// record size: one plain file (format NONE) or one file per calendar year
// with the year in its name (YEAR2: "%s%02d%s", YEAR4: "%s%04d%s" of base
// name, year and extension). Files open on first use and stay open until
// CloseAll; reads land in one record buffer owned by the cache, which the
// next Record call overwrites. Written data is never kept: other
// workstations write the same files (only an attached journal holds writes
// until its commit, see RecordJournal.h).
//
// Per-year operations take years 1980 .. 2079 (counting, emptying and
// cutting take any year). With an administration number n the files lie in
// "..\adminNNN\" beside the selected administration's data folder.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <type_traits>
#include <vector>

#include "Zelto/EZelto.h"
#include "Zelto/files/Bestanden.h"
#include "Zelto/storage/JaarNr.h"
#include "Zelto/storage/RecordFile.h"
#include "Zelto/storage/RecordJournal.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"
#include "rtl/AnsiString.h"
#include "rtl/SysUtils.h"

namespace ztlib {

class RecordCacheImpl {
public:
    RecordCacheImpl() = default;
    RecordCacheImpl(int32_t rsize, const AnsiString& name, t_Format format, bool readOnly, bool autoFlush);
    RecordCacheImpl(int adminnr, int32_t rsize, const AnsiString& name, t_Format format, bool readOnly,
                    bool autoFlush);
    // Copies the settings, not the open files nor the buffer's contents.
    RecordCacheImpl(const RecordCacheImpl& other);
    RecordCacheImpl& operator=(const RecordCacheImpl& other);
    ~RecordCacheImpl();

    // CloseAll, then SetFileNameOpt.
    void SetFileName(int32_t rsize, const AnsiString& name, t_Format format, bool readOnly, bool autoFlush);
    void SetFileName(int adminnr, int32_t rsize, const AnsiString& name, t_Format format, bool readOnly,
                     bool autoFlush);
    // Takes the settings; the open files stay open when nothing changes.
    void SetFileNameOpt(int32_t rsize, const AnsiString& name, t_Format format, bool readOnly,
                        bool autoFlush);
    void SetFileNameOpt(int adminnr, int32_t rsize, const AnsiString& name, t_Format format, bool readOnly,
                        bool autoFlush);

    // Record nr into the cache's buffer (zeros beyond the end).
    void* Record(int year, int32_t nr);
    void* Record(int32_t nr);
    // The number of records after the write.
    int32_t Store(int year, int32_t nr, const void* rec);
    int32_t Store(int32_t nr, const void* rec);
    int32_t Storen(int year, int32_t nr, int32_t count, const void* recs);
    int32_t Storen(int32_t nr, int32_t count, const void* recs);
    // The number read; the rest of the buffer zeroed.
    int32_t Records(int year, int32_t nr, int32_t count, void* buffer);
    int32_t Records(int32_t nr, int32_t count, void* buffer);
    int32_t RecordCount(int year) const;
    int32_t RecordCount() const;
    void Clear(int year);
    void Clear();
    void Truncate(int year, int32_t nr);
    void Truncate(int32_t nr);
    // Makes sure the year's file is open.
    void Open(int year) const;
    void FlushAll();
    void CloseAll();
    // Appends the years whose file exists, ascending.
    void BepaalJaren(std::vector<int>& jaren) const;

    int32_t GetRecordSize() const { return m_RSize; }
    t_Format GetFormat() const { return m_Format; }
    // Base name and extension, as the files of format NONE are named.
    AnsiString GetFileName() const { return m_BaseName + m_Extension; }
    bool GetReadOnly() const { return m_ReadOnly; }
    bool GetAutoFlush() const { return m_AutoFlush; }
    // Set by RecordJournal::Attach: every file of the cache, open now or
    // later, holds its writes in the journal's scope while set.
    void SetJournal(RecordJournal* journal);

protected:
    RecordFileImpl& File(int year) const;
    RecordFileImpl& PlainFile() const;
    void SplitName(const AnsiString& name);

    int32_t m_RSize = 0;
    AnsiString m_BaseName;
    AnsiString m_Extension;
    t_Format m_Format = NONE;
    std::unique_ptr<uint8_t[]> m_CurRec;
    mutable std::map<int32_t, std::unique_ptr<RecordFileImpl>> m_Files;
    bool m_ReadOnly = true;
    bool m_AutoFlush = true;
    RecordJournal* m_Journal = nullptr;
};

// The typed face of the engine over a plain record structure tp_Rec (copied
// byte for byte to and from the file). Besides reading and writing whole
// records it keeps a free list and chains of records in the files
// themselves, through accessors that tp_Rec offers as far as it needs them:
//
//   static int ReservedRecs();        0 (no free list), or 1 or 2 leading
//                                     records; record 1 then heads the list
//   int32_t GetVrijeLijst() const;    next free record (header: first one)
//   void SetVrijeLijst(int32_t);
//   int32_t GetAn(int keten) const;   next record in chain keten (0: none)
//   void SetAn(int keten, int32_t);
//   int32_t GetVn(int keten) const;   previous record; negative: the type
//   void SetVn(int keten, int32_t);   keeps no previous links
//   bool KleinerDan(int keten, const tp_Rec& other, int32_t own, int32_t othersNr) const;
//   bool operator==(const K& key) const;
//
// A head record type (of another cache, or of this one) offers GetEerste,
// GetLaatste, SetEerste and SetLaatste per chain. Year-number chains use the
// same accessors with ztlib::JaarNr values.
//
// Invariants the operations keep for a sound file: a free record is all
// zeros but its free-list field; the free list is a stack; a chain's first
// and last lie with the caller (or in a head record), a last below zero
// meaning none is kept. Every walk along links is bounded by the number of
// records of the file, so a damaged chain that loops raises EMRCorrupt
// instead of running forever. The operations take no locks: callers hold
// the named lock of the file around each sequence.
//
// Scanners are callables taking (year, record number, record) - without the
// year for plain files - and returning false to stop; a method of an object
// is passed bound, e.g. std::bind_front(&Report::Regel, &report).
//
// Stored record types hold only fixed-width members: int8_t .. int64_t,
// uint8_t .. uint64_t, char arrays, float and double, and structs of those,
// packed (#pragma pack(push, 1)). A 32-bit field of the stored layout is
// int32_t, never long: long is 8 bytes here, so a record of long would not
// read the files other programs write. A struct may declare its stored size
// (static constexpr std::size_t kStoredSize); the cache then refuses to
// compile when the struct's size differs.
template <class tp_Rec>
class RecordCache : public RecordCacheImpl {
    static_assert(std::is_trivially_copyable_v<tp_Rec>, "records are copied byte for byte");
    static_assert(!std::is_same_v<std::remove_cv_t<tp_Rec>, long> &&
                      !std::is_same_v<std::remove_cv_t<tp_Rec>, unsigned long>,
                  "a stored 32-bit field is int32_t: long is 8 bytes here");
    static constexpr bool SizeAsDeclared() {
        if constexpr (requires { tp_Rec::kStoredSize; })
            return sizeof(tp_Rec) == tp_Rec::kStoredSize;
        else
            return true;
    }
    static_assert(SizeAsDeclared(), "the record type's size differs from its declared stored size");

public:
    RecordCache() = default;
    RecordCache(const AnsiString& name, t_Format format, bool readOnly, bool autoFlush)
        : RecordCacheImpl(kSize, name, format, readOnly, autoFlush) {}
    RecordCache(int adminnr, const AnsiString& name, t_Format format, bool readOnly, bool autoFlush)
        : RecordCacheImpl(adminnr, kSize, name, format, readOnly, autoFlush) {}

    void SetFileName(const AnsiString& name, t_Format format, bool readOnly, bool autoFlush) {
        RecordCacheImpl::SetFileName(kSize, name, format, readOnly, autoFlush);
    }
    void SetFileName(int adminnr, const AnsiString& name, t_Format format, bool readOnly, bool autoFlush) {
        RecordCacheImpl::SetFileName(adminnr, kSize, name, format, readOnly, autoFlush);
    }
    void SetFileNameOpt(const AnsiString& name, t_Format format, bool readOnly, bool autoFlush) {
        RecordCacheImpl::SetFileNameOpt(kSize, name, format, readOnly, autoFlush);
    }
    void SetFileNameOpt(int adminnr, const AnsiString& name, t_Format format, bool readOnly, bool autoFlush) {
        RecordCacheImpl::SetFileNameOpt(adminnr, kSize, name, format, readOnly, autoFlush);
    }

    // The cache's record buffer, overwritten by the next Record call.
    tp_Rec& Record(int year, int32_t nr) { return *static_cast<tp_Rec*>(RecordCacheImpl::Record(year, nr)); }
    tp_Rec& Record(int32_t nr) { return *static_cast<tp_Rec*>(RecordCacheImpl::Record(nr)); }
    tp_Rec& Record(const JaarNr& key) { return Record(key.jaar, key.nr); }
    int32_t Store(int year, int32_t nr, const tp_Rec& rec) { return RecordCacheImpl::Store(year, nr, &rec); }
    int32_t Store(int32_t nr, const tp_Rec& rec) { return RecordCacheImpl::Store(nr, &rec); }
    int32_t Store(const JaarNr& key, const tp_Rec& rec) { return Store(key.jaar, key.nr, rec); }
    int32_t Storen(int year, int32_t nr, int32_t count, const tp_Rec* recs) {
        return RecordCacheImpl::Storen(year, nr, count, recs);
    }
    int32_t Storen(int32_t nr, int32_t count, const tp_Rec* recs) {
        return RecordCacheImpl::Storen(nr, count, recs);
    }
    int32_t Records(int year, int32_t nr, int32_t count, tp_Rec* recs) {
        return RecordCacheImpl::Records(year, nr, count, recs);
    }
    int32_t Records(int32_t nr, int32_t count, tp_Rec* recs) {
        return RecordCacheImpl::Records(nr, count, recs);
    }

    // ---- free records ----
    int32_t GetFreeRecord(int year) { return GetFree(Year(year)); }
    int32_t GetFreeRecord() { return GetFree(Plain()); }
    void FreeRecord(int year, int32_t nr) { Free(Year(year), nr); }
    void FreeRecord(int32_t nr) { Free(Plain(), nr); }
    void FreeRecord(const JaarNr& key) { Free(Year(key.jaar), key.nr); }

    // ---- chains with the ends in the caller's variables ----
    void VoegVoorKetting(int year, int32_t nr, int keten, int32_t& eerste, int32_t& laatste) {
        Voor(Year(year), nr, keten, eerste, laatste);
    }
    void VoegVoorKetting(int32_t nr, int keten, int32_t& eerste, int32_t& laatste) {
        Voor(Plain(), nr, keten, eerste, laatste);
    }
    void VoegAchterKetting(int year, int32_t nr, int keten, int32_t& eerste, int32_t& laatste) {
        Achter(Year(year), nr, keten, eerste, laatste);
    }
    void VoegAchterKetting(int32_t nr, int keten, int32_t& eerste, int32_t& laatste) {
        Achter(Plain(), nr, keten, eerste, laatste);
    }
    void VoegTussenKetting(int year, int32_t nr, int keten, int32_t& eerste, int32_t& laatste) {
        Tussen(Year(year), nr, keten, eerste, laatste);
    }
    void VoegTussenKetting(int32_t nr, int keten, int32_t& eerste, int32_t& laatste) {
        Tussen(Plain(), nr, keten, eerste, laatste);
    }
    void NeemUitKetting(int year, int32_t nr, int keten, int32_t& eerste, int32_t& laatste) {
        NeemUit(Year(year), nr, keten, eerste, laatste);
    }
    void NeemUitKetting(int32_t nr, int keten, int32_t& eerste, int32_t& laatste) {
        NeemUit(Plain(), nr, keten, eerste, laatste);
    }
    void VerwijderKetting(int year, int keten, int32_t& eerste, int32_t& laatste) {
        Verwijder(Year(year), keten, eerste, laatste);
    }
    void VerwijderKetting(int keten, int32_t& eerste, int32_t& laatste) {
        Verwijder(Plain(), keten, eerste, laatste);
    }

    int32_t NextRecord(int year, int keten, tp_Rec& rec) { return Follow(Year(year), rec.GetAn(keten), rec); }
    int32_t NextRecord(int keten, tp_Rec& rec) { return Follow(Plain(), rec.GetAn(keten), rec); }
    int32_t PrevRecord(int year, int keten, tp_Rec& rec) { return Follow(Year(year), rec.GetVn(keten), rec); }
    int32_t PrevRecord(int keten, tp_Rec& rec) { return Follow(Plain(), rec.GetVn(keten), rec); }

    template <class K>
    int32_t Zoek(int year, int keten, int32_t start, const K& key) {
        return Find(Year(year), keten, start, key);
    }
    template <class K>
    int32_t Zoek(int keten, int32_t start, const K& key) {
        return Find(Plain(), keten, start, key);
    }

    // Calls visit(record number, record) for each record of chain keten from
    // start on, until a link of 0 or less or visit returns false.
    template <class F>
    void LoopKeten(int year, int keten, int32_t start, F&& visit) {
        Loop(Year(year), keten, start, visit);
    }
    template <class F>
    void LoopKeten(int keten, int32_t start, F&& visit) {
        Loop(Plain(), keten, start, visit);
    }

    template <class F>
    void Scan(int year, int32_t start, F&& scanner) {
        ScanFrom(Year(year), start, [&](int32_t nr, tp_Rec& r) { return std::invoke(scanner, year, nr, r); });
    }
    template <class F>
    void Scan(int32_t start, F&& scanner) {
        ScanFrom(Plain(), start, [&](int32_t nr, tp_Rec& r) { return std::invoke(scanner, nr, r); });
    }
    template <class F>
    void ScanRev(int year, F&& scanner) {
        ScanBack(Year(year), [&](int32_t nr, tp_Rec& r) { return std::invoke(scanner, year, nr, r); });
    }
    template <class F>
    void ScanRev(F&& scanner) {
        ScanBack(Plain(), [&](int32_t nr, tp_Rec& r) { return std::invoke(scanner, nr, r); });
    }

    // The records of a scan block: 64 KiB of them, at least one.
    static constexpr int32_t ScanBlock() { return std::max<int32_t>(1, 65536 / static_cast<int32_t>(kSize)); }

    // ---- chains with the ends in a head record ----
    template <class T2>
    void VoegVoorKetting(int year, int32_t nr, int keten, RecordCache<T2>& heads, int32_t headnr,
                         int headketen) {
        ViaHead(Year(year), heads, headnr, headketen,
                [&](int32_t& e, int32_t& l) { Voor(Year(year), nr, keten, e, l); });
    }
    template <class T2>
    void VoegVoorKetting(int32_t nr, int keten, RecordCache<T2>& heads, int32_t headnr, int headketen) {
        ViaHead(Plain(), heads, headnr, headketen,
                [&](int32_t& e, int32_t& l) { Voor(Plain(), nr, keten, e, l); });
    }
    template <class T2>
    void VoegAchterKetting(int year, int32_t nr, int keten, RecordCache<T2>& heads, int32_t headnr,
                           int headketen) {
        ViaHead(Year(year), heads, headnr, headketen,
                [&](int32_t& e, int32_t& l) { Achter(Year(year), nr, keten, e, l); });
    }
    template <class T2>
    void VoegAchterKetting(int32_t nr, int keten, RecordCache<T2>& heads, int32_t headnr, int headketen) {
        ViaHead(Plain(), heads, headnr, headketen,
                [&](int32_t& e, int32_t& l) { Achter(Plain(), nr, keten, e, l); });
    }
    template <class T2>
    void VoegTussenKetting(int year, int32_t nr, int keten, RecordCache<T2>& heads, int32_t headnr,
                           int headketen) {
        ViaHead(Year(year), heads, headnr, headketen,
                [&](int32_t& e, int32_t& l) { Tussen(Year(year), nr, keten, e, l); });
    }
    template <class T2>
    void VoegTussenKetting(int32_t nr, int keten, RecordCache<T2>& heads, int32_t headnr, int headketen) {
        ViaHead(Plain(), heads, headnr, headketen,
                [&](int32_t& e, int32_t& l) { Tussen(Plain(), nr, keten, e, l); });
    }
    template <class T2>
    void NeemUitKetting(int year, int32_t nr, int keten, RecordCache<T2>& heads, int32_t headnr,
                        int headketen) {
        ViaHead(Year(year), heads, headnr, headketen,
                [&](int32_t& e, int32_t& l) { NeemUit(Year(year), nr, keten, e, l); });
    }
    template <class T2>
    void NeemUitKetting(int32_t nr, int keten, RecordCache<T2>& heads, int32_t headnr, int headketen) {
        ViaHead(Plain(), heads, headnr, headketen,
                [&](int32_t& e, int32_t& l) { NeemUit(Plain(), nr, keten, e, l); });
    }
    template <class T2>
    void VerwijderKetting(int year, int keten, RecordCache<T2>& heads, int32_t headnr, int headketen) {
        ViaHead(Year(year), heads, headnr, headketen,
                [&](int32_t& e, int32_t& l) { Verwijder(Year(year), keten, e, l); });
    }
    template <class T2>
    void VerwijderKetting(int keten, RecordCache<T2>& heads, int32_t headnr, int headketen) {
        ViaHead(Plain(), heads, headnr, headketen,
                [&](int32_t& e, int32_t& l) { Verwijder(Plain(), keten, e, l); });
    }
    template <class T2>
    int32_t EersteRecord(int year, tp_Rec& rec, RecordCache<T2>& heads, int32_t headnr, int headketen) {
        T2 head = heads.Record(year, headnr);
        return Follow(Year(year), head.GetEerste(headketen), rec);
    }
    template <class T2>
    int32_t EersteRecord(tp_Rec& rec, RecordCache<T2>& heads, int32_t headnr, int headketen) {
        T2 head = heads.Record(headnr);
        return Follow(Plain(), head.GetEerste(headketen), rec);
    }
    template <class T2>
    int32_t LaatsteRecord(int year, tp_Rec& rec, RecordCache<T2>& heads, int32_t headnr, int headketen) {
        T2 head = heads.Record(year, headnr);
        return FollowRaw(Year(year), head.GetLaatste(headketen), rec);
    }
    template <class T2>
    int32_t LaatsteRecord(tp_Rec& rec, RecordCache<T2>& heads, int32_t headnr, int headketen) {
        T2 head = heads.Record(headnr);
        return FollowRaw(Plain(), head.GetLaatste(headketen), rec);
    }
    template <class K, class T2>
    int32_t Zoek(int year, int keten, const K& key, RecordCache<T2>& heads, int32_t headnr, int headketen) {
        T2 head = heads.Record(year, headnr);
        return Find(Year(year), keten, head.GetEerste(headketen), key);
    }
    template <class K, class T2>
    int32_t Zoek(int keten, const K& key, RecordCache<T2>& heads, int32_t headnr, int headketen) {
        T2 head = heads.Record(headnr);
        return Find(Plain(), keten, head.GetEerste(headketen), key);
    }

    // ---- year-number chains: links and ends are keys, across year files ----
    void VoegVoorKettingJ(int year, int32_t nr, int keten, JaarNr& eerste, JaarNr& laatste) {
        const JaarNr me(year, nr);
        tp_Rec r = Record(me);
        r.SetVn(keten, JaarNr());
        if (eerste == JaarNr()) {
            r.SetAn(keten, JaarNr());
            Store(me, r);
            eerste = me;
            if (!NoLast(laatste)) laatste = me;
            return;
        }
        r.SetAn(keten, eerste);
        Store(me, r);
        tp_Rec f = Record(eerste);
        f.SetVn(keten, me);
        Store(eerste, f);
        eerste = me;
    }
    void VoegAchterKettingJ(int year, int32_t nr, int keten, JaarNr& eerste, JaarNr& laatste) {
        if (eerste == JaarNr()) {
            VoegVoorKettingJ(year, nr, keten, eerste, laatste);
            return;
        }
        const JaarNr me(year, nr);
        JaarNr t = laatste;
        if (NoLast(laatste)) {
            KeyWalk walk(*this);
            t = eerste;
            for (;;) {
                walk.Step(t, "RecordCache<tp_Rec>::VoegAchterKettingJ");
                JaarNr n = Record(t).GetAn(keten);
                if (n.nr <= 0) break;
                t = n;
            }
        }
        tp_Rec r = Record(me);
        r.SetAn(keten, JaarNr());
        r.SetVn(keten, t);
        Store(me, r);
        tp_Rec last = Record(t);
        last.SetAn(keten, me);
        Store(t, last);
        if (!NoLast(laatste)) laatste = me;
    }
    template <class T2>
    void VoegAchterKettingJ(int year, int32_t nr, int keten, RecordCache<T2>& heads, const JaarNr& headkey,
                            int headketen) {
        T2 head = heads.Record(headkey);
        JaarNr e = head.GetEerste(headketen), l = head.GetLaatste(headketen);
        const JaarNr e0 = e, l0 = l;
        VoegAchterKettingJ(year, nr, keten, e, l);
        if (e == e0 && (NoLast(l) || l == l0)) return;
        head = heads.Record(headkey);
        head.SetEerste(headketen, e);
        head.SetLaatste(headketen, l);
        heads.Store(headkey, head);
    }
    template <class T2>
    JaarNr EersteRecordJ(tp_Rec& rec, RecordCache<T2>& heads, const JaarNr& headkey, int headketen) {
        T2 head = heads.Record(headkey);
        JaarNr e = head.GetEerste(headketen);
        if (e.nr > 0) rec = Record(e);
        return e;
    }
    JaarNr NextRecordJ(int keten, tp_Rec& rec) {
        JaarNr n = rec.GetAn(keten);
        if (n.nr <= 0) return JaarNr();
        rec = Record(n);
        return n;
    }

private:
    static constexpr int32_t kSize = static_cast<int32_t>(sizeof(tp_Rec));

    static int Reserved() {
        if constexpr (requires { tp_Rec::ReservedRecs(); })
            return tp_Rec::ReservedRecs();
        else
            return 0;
    }
    static tp_Rec Zero() {
        tp_Rec r;
        std::memset(static_cast<void*>(&r), 0, sizeof(r));
        return r;
    }
    static bool NoLast(const JaarNr& key) { return key.nr < 0; }

    // One file of the cache: a year's file or the plain one.
    struct Yr {
        RecordCache* c;
        int year;
        bool plain;
        tp_Rec Read(int32_t nr) const { return plain ? c->Record(nr) : c->Record(year, nr); }
        void Write(int32_t nr, const tp_Rec& r) const {
            // Only a damaged link points past the end: writing there would
            // grow the file by the whole gap.
            if (nr > Count() + 1) c->Looping("RecordCache<tp_Rec>::Store");
            if (plain)
                c->Store(nr, r);
            else
                c->Store(year, nr, r);
        }
        int32_t Count() const { return plain ? c->RecordCount() : c->RecordCount(year); }
    };
    Yr Year(int year) { return Yr{this, year, false}; }
    Yr Plain() { return Yr{this, 0, true}; }

    [[noreturn]] void FreeListDamaged(const char* operation) const {
        throw EMRCorrupt(ZltFormat(_TAAL("Vrije lijst in bestand {1} is beschadigd.")) << GetFileName(),
                         ZT_OPERATION_LOCATION(operation));
    }
    [[noreturn]] void Looping(const char* operation) const {
        throw EMRCorrupt(ZltFormat(_TAAL("Keten in bestand {1} is beschadigd.")) << GetFileName(),
                         ZT_OPERATION_LOCATION(operation));
    }

    // Counts the records a walk visits; more than the file holds means the
    // chain runs in a circle.
    class Walk {
    public:
        Walk(const RecordCache& c, const Yr& f) : c_(c), limit_(f.Count()) {}
        void Step(const char* operation) {
            if (++steps_ > limit_) c_.Looping(operation);
        }

    private:
        const RecordCache& c_;
        int64_t limit_;
        int64_t steps_ = 0;
    };
    // The same across year files: the bound grows by each year's count.
    class KeyWalk {
    public:
        explicit KeyWalk(RecordCache& c) : c_(c) {}
        void Step(const JaarNr& key, const char* operation) {
            if (years_.insert(key.jaar).second) limit_ += c_.RecordCount(key.jaar);
            if (++steps_ > limit_) c_.Looping(operation);
        }

    private:
        RecordCache& c_;
        std::set<int> years_;
        int64_t limit_ = 0;
        int64_t steps_ = 0;
    };

    int32_t GetFree(const Yr& f) {
        const int reserved = Reserved();
        if (reserved == 0) return f.Count() + 1;
        if constexpr (requires(tp_Rec r) { r.GetVrijeLijst(); }) {
            tp_Rec head;
            const int32_t c = f.Count();
            if (c < reserved) {
                head = Zero();
                head.SetVrijeLijst(0);
                for (int32_t i = c + 1; i <= reserved; ++i) f.Write(i, head);
            } else {
                head = f.Read(1);
            }
            int32_t result;
            const int32_t vrij = head.GetVrijeLijst();
            if (vrij != 0) {
                // Handing out a reserved record would wipe the header.
                if (vrij <= reserved) FreeListDamaged("RecordCache<tp_Rec>::GetFreeRecord");
                const int32_t next = f.Read(vrij).GetVrijeLijst();
                // A record that links to itself would be handed out again
                // by the next take, while its new owner holds it.
                if (next == vrij) FreeListDamaged("RecordCache<tp_Rec>::GetFreeRecord");
                head.SetVrijeLijst(next);
                f.Write(1, head);
                result = vrij;
            } else {
                result = f.Count() + 1;
            }
            f.Write(result, Zero());
            return result;
        } else {
            return f.Count() + 1;
        }
    }

    void Free(const Yr& f, int32_t nr) {
        const int reserved = Reserved();
        ZT_PRECONDITION(nr > reserved);
        if constexpr (requires(tp_Rec r) { r.GetVrijeLijst(); }) {
            if (reserved > 0) {
                tp_Rec head = f.Read(1);
                // Freeing the head again would make it link to itself.
                if (head.GetVrijeLijst() == nr) FreeListDamaged("RecordCache<tp_Rec>::FreeRecord");
                tp_Rec vrij = Zero();
                vrij.SetVrijeLijst(head.GetVrijeLijst());
                // The freed record first: a stop in between then loses one
                // record instead of handing out a live one.
                f.Write(nr, vrij);
                head.SetVrijeLijst(nr);
                f.Write(1, head);
                return;
            }
        }
        f.Write(nr, Zero());
    }

    void Voor(const Yr& f, int32_t nr, int keten, int32_t& eerste, int32_t& laatste) {
        tp_Rec r = f.Read(nr);
        r.SetVn(keten, 0);
        if (eerste == 0) {
            r.SetAn(keten, 0);
            f.Write(nr, r);
            eerste = nr;
            if (laatste >= 0) laatste = nr;
            return;
        }
        r.SetAn(keten, eerste);
        f.Write(nr, r);
        tp_Rec first = f.Read(eerste);
        first.SetVn(keten, nr);
        f.Write(eerste, first);
        eerste = nr;
    }

    void Achter(const Yr& f, int32_t nr, int keten, int32_t& eerste, int32_t& laatste) {
        if (eerste == 0) {
            Voor(f, nr, keten, eerste, laatste);
            return;
        }
        int32_t t = laatste;
        if (t < 0) {
            Walk walk(*this, f);
            t = eerste;
            for (;;) {
                walk.Step("RecordCache<tp_Rec>::VoegAchterKetting");
                const int32_t n = f.Read(t).GetAn(keten);
                if (n <= 0) break;
                t = n;
            }
        }
        tp_Rec r = f.Read(nr);
        r.SetAn(keten, 0);
        r.SetVn(keten, t);
        f.Write(nr, r);
        tp_Rec last = f.Read(t);
        last.SetAn(keten, nr);
        f.Write(t, last);
        if (laatste >= 0) laatste = nr;
    }

    void Tussen(const Yr& f, int32_t nr, int keten, int32_t& eerste, int32_t& laatste) {
        if (eerste == 0) {
            Voor(f, nr, keten, eerste, laatste);
            return;
        }
        tp_Rec nieuw = f.Read(nr);
        int32_t p = 0, q = eerste;
        Walk walk(*this, f);
        while (q > 0) {
            walk.Step("RecordCache<tp_Rec>::VoegTussenKetting");
            const tp_Rec rq = f.Read(q);
            if (!rq.KleinerDan(keten, nieuw, q, nr)) break;
            p = q;
            q = rq.GetAn(keten);
        }
        nieuw.SetVn(keten, p);
        nieuw.SetAn(keten, q);
        f.Write(nr, nieuw);
        if (p <= 0) {
            eerste = nr;
        } else {
            tp_Rec rp = f.Read(p);
            rp.SetAn(keten, nr);
            f.Write(p, rp);
        }
        if (q <= 0) {
            laatste = nr;
        } else {
            tp_Rec rq = f.Read(q);
            rq.SetVn(keten, nr);
            f.Write(q, rq);
        }
    }

    void NeemUit(const Yr& f, int32_t nr, int keten, int32_t& eerste, int32_t& laatste) {
        const char* location = f.plain ? "RecordCache<tp_Rec>::NeemUitKetting(long,int,long,long)"
                                       : "RecordCache<tp_Rec>::NeemUitKetting(int,long,int,long,long)";
        tp_Rec r = f.Read(nr);
        const int32_t v = r.GetVn(keten), a = r.GetAn(keten);
        r.SetVn(keten, 0);
        r.SetAn(keten, 0);
        f.Write(nr, r);

        int32_t p = 0;
        if (v > 0) {
            p = v;
            tp_Rec rv = f.Read(v);
            rv.SetAn(keten, a);
            f.Write(v, rv);
        } else if (v < 0 && nr != eerste) {
            // No previous links: find the record that points at nr.
            Walk walk(*this, f);
            for (int32_t s = eerste; s > 0;) {
                walk.Step("RecordCache<tp_Rec>::NeemUitKetting");
                tp_Rec rs = f.Read(s);
                if (rs.GetAn(keten) == nr) {
                    p = s;
                    rs.SetAn(keten, a);
                    f.Write(s, rs);
                    break;
                }
                s = rs.GetAn(keten);
            }
        }
        if (p == 0) {
            if (nr != eerste) {
                AnsiString message = "vn is 0 terwijl eerste ongelijk aan recnr is!";
                if (!f.plain)
                    message += "Bestand: " + GetFileName() + " eerste = " + IntToStr(eerste) +
                               " recnr = " + IntToStr(nr);
                throw EMRuntime(message, location);
            }
            eerste = a;
        }
        if (a <= 0) {
            if (laatste < 0) return;
            if (nr != laatste) throw EMRuntime("an is 0 terwijl laatste ongelijk aan recnr is!", location);
            laatste = p;
        }
        if (a > 0 && v >= 0) {
            tp_Rec ra = f.Read(a);
            ra.SetVn(keten, v);
            f.Write(a, ra);
        }
    }

    void Verwijder(const Yr& f, int keten, int32_t& eerste, int32_t& laatste) {
        if (eerste <= 0) return;
        // Walk the whole chain before writing, so a damaged chain is found
        // before any record of it has been freed.
        std::vector<int32_t> chain;
        Walk walk(*this, f);
        for (int32_t s = eerste; s > 0; s = f.Read(s).GetAn(keten)) {
            walk.Step("RecordCache<tp_Rec>::VerwijderKetting");
            chain.push_back(s);
        }
        bool freeList = false;
        if constexpr (requires(tp_Rec r) { r.GetVrijeLijst(); }) {
            if (Reserved() > 0) {
                freeList = true;
                tp_Rec head = f.Read(1);
                const int32_t oud = head.GetVrijeLijst();
                // A chain that runs into the free list is freed already.
                if (oud != 0 && std::find(chain.begin(), chain.end(), oud) != chain.end())
                    FreeListDamaged("RecordCache<tp_Rec>::VerwijderKetting");
                for (size_t i = 0; i < chain.size(); ++i) {
                    tp_Rec z = Zero();
                    z.SetVrijeLijst(i + 1 < chain.size() ? chain[i + 1] : oud);
                    f.Write(chain[i], z);
                }
                head.SetVrijeLijst(eerste);
                f.Write(1, head);
            }
        }
        if (!freeList)
            for (int32_t nr : chain) f.Write(nr, Zero());
        eerste = 0;
        if (laatste >= 0) laatste = 0;
    }

    // Reads record nr into rec when nr is a record; returns nr, or 0 when
    // the link ends the chain.
    int32_t Follow(const Yr& f, int32_t nr, tp_Rec& rec) {
        if (nr <= 0) return 0;
        rec = f.Read(nr);
        return nr;
    }
    // The same, returning the link as stored (a last of -1 stays -1).
    int32_t FollowRaw(const Yr& f, int32_t nr, tp_Rec& rec) {
        if (nr > 0) rec = f.Read(nr);
        return nr;
    }

    template <class K>
    int32_t Find(const Yr& f, int keten, int32_t start, const K& key) {
        Walk walk(*this, f);
        for (int32_t nr = start; nr > 0;) {
            walk.Step("RecordCache<tp_Rec>::Zoek");
            const tp_Rec r = f.Read(nr);
            if (r == key) return nr;
            nr = r.GetAn(keten);
        }
        return 0;
    }

    template <class F>
    void Loop(const Yr& f, int keten, int32_t start, F& visit) {
        Walk walk(*this, f);
        for (int32_t nr = start; nr > 0;) {
            walk.Step("RecordCache<tp_Rec>::LoopKeten");
            const tp_Rec r = f.Read(nr);
            if (!visit(nr, r)) return;
            nr = r.GetAn(keten);
        }
    }

    template <class T2, class Op>
    void ViaHead(const Yr& f, RecordCache<T2>& heads, int32_t headnr, int headketen, Op op) {
        T2 head = f.plain ? heads.Record(headnr) : heads.Record(f.year, headnr);
        int32_t e = head.GetEerste(headketen), l = head.GetLaatste(headketen);
        const int32_t e0 = e, l0 = l;
        op(e, l);
        if (e == e0 && (l < 0 || l == l0)) return;
        // Read again: the head may lie in the file just changed (the header
        // with the free list, or a record of the same cache).
        head = f.plain ? heads.Record(headnr) : heads.Record(f.year, headnr);
        head.SetEerste(headketen, e);
        head.SetLaatste(headketen, l);
        if (f.plain)
            heads.Store(headnr, head);
        else
            heads.Store(f.year, headnr, head);
    }

    template <class F>
    void ScanFrom(const Yr& f, int32_t start, F&& call) {
        const int32_t block = ScanBlock();
        std::unique_ptr<tp_Rec[]> buffer(new tp_Rec[block]);
        const int32_t count = f.Count();
        for (int32_t nr = start; nr <= count;) {
            const int32_t want = std::min(block, count - nr + 1);
            const int32_t got =
                f.plain ? Records(nr, want, buffer.get()) : Records(f.year, nr, want, buffer.get());
            if (got <= 0) return;  // the file shrank meanwhile
            for (int32_t i = 0; i < got; ++i)
                if (!call(nr + i, buffer[i])) return;
            nr += got;
        }
    }

    template <class F>
    void ScanBack(const Yr& f, F&& call) {
        const int32_t block = ScanBlock();
        const int32_t count = f.Count();
        if (count <= 0) return;
        std::unique_ptr<tp_Rec[]> buffer(new tp_Rec[block]);
        for (int32_t first = ((count - 1) / block) * block + 1; first > 0; first -= block) {
            const int32_t want = std::min(block, count - first + 1);
            const int32_t got =
                f.plain ? Records(first, want, buffer.get()) : Records(f.year, first, want, buffer.get());
            for (int32_t i = got - 1; i >= 0; --i)
                if (!call(first + i, buffer[i])) return;
        }
    }
};

}  // namespace ztlib
