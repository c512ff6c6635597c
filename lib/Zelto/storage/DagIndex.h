#pragma once
// Document keys filed under calendar days: per year a day-pointer file
// (base name + two-digit year + ".pnt", one record per day of the year) and
// a list file (".lst") whose records are the entries, chained per day in
// ascending key order (newer before older among equal keys).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Zelto/storage/JaarNr.h"
#include "Zelto/storage/RecordCache.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

namespace ztlib {

class RecordJournal;

// Packed records: copy fields out, bind no references to them.
#pragma pack(push, 1)
struct dag_pnt_strukt {
    int32_t eerste;   // the day's first entry, 0: none
    int32_t laatste;  // the day's last entry

    int32_t GetEerste(int) const { return eerste; }
    int32_t GetLaatste(int) const { return laatste; }
    void SetEerste(int, int32_t v) { eerste = v; }
    void SetLaatste(int, int32_t v) { laatste = v; }
};

struct jaar_nr_strukt {
    int16_t jaar;  // low 16 bits of the key's year
    int32_t nr;
    int32_t vn;  // previous entry of the day; free list; record 1: first free
    int32_t an;  // next entry of the day

    static int ReservedRecs() { return 1; }
    int32_t GetVrijeLijst() const { return vn; }
    void SetVrijeLijst(int32_t v) { vn = v; }
    int32_t GetAn(int) const { return an; }
    void SetAn(int, int32_t v) { an = v; }
    int32_t GetVn(int) const { return vn; }
    void SetVn(int, int32_t v) { vn = v; }
    bool KleinerDan(int, const jaar_nr_strukt& o, int32_t, int32_t) const {
        const int16_t j = jaar, oj = o.jaar;
        const int32_t n = nr, on = o.nr;
        return j != oj ? j < oj : n < on;
    }
    bool operator==(const JaarNr& key) const {
        const int16_t j = jaar;
        const int32_t n = nr;
        return j == static_cast<int16_t>(key.jaar) && n == key.nr;
    }
};
#pragma pack(pop)
static_assert(sizeof(dag_pnt_strukt) == 8);
static_assert(sizeof(jaar_nr_strukt) == 14);
static_assert(offsetof(jaar_nr_strukt, nr) == 2 && offsetof(jaar_nr_strukt, vn) == 6 &&
              offsetof(jaar_nr_strukt, an) == 10);

class DagJaarNrLijst {
public:
    explicit DagJaarNrLijst(const AnsiString& naam);
    ~DagJaarNrLijst();
    DagJaarNrLijst(const DagJaarNrLijst&) = delete;
    DagJaarNrLijst& operator=(const DagJaarNrLijst&) = delete;

    void Toevoegen(const TDateTime& datum, const JaarNr& key);
    // Removes the first entry of the day with that key, if any.
    void Verwijderen(const TDateTime& datum, const JaarNr& key);
    // The day's keys in order.
    void Opvragen(const TDateTime& datum, std::vector<JaarNr>& keys);

private:
    friend class RecordJournal;  // attaches both caches

    AnsiString m_Naam;
    RecordCache<dag_pnt_strukt> m_Dagen;
    RecordCache<jaar_nr_strukt> m_Lijst;
};

}  // namespace ztlib
