#pragma once
// Helpers shared by the article stores: walking record links read from disk
// and the fixed name fields of their records.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Zelto/storage/RecordCache.h"
#include "rtl/AnsiString.h"

namespace ztlib {

// A walk along links read from disk. Every link must name a record of the
// file past the reserved ones, and a walk visits each record at most once
// (no more steps than the file has records); a damaged link or a circle
// raises EMRCorrupt before a wrong record is read or written.
class KetenLoop {
public:
    KetenLoop(const RecordCacheImpl& cache, int32_t gereserveerd);
    // A walk in the file of one year of a per-year cache.
    KetenLoop(const RecordCacheImpl& cache, int year, int32_t gereserveerd);
    // Checks link nr before the walk reads it.
    void Stap(int32_t nr, const char* operatie);

private:
    const RecordCacheImpl& m_Cache;
    int32_t m_Gereserveerd;
    int64_t m_Aantal;
    int64_t m_Stappen = 0;
};

// The accessors the record cache asks of a record that links through its
// int32 fields volgende (the next record; in record 1 the first free one)
// and vorige. Derive the stored struct from it: it adds no bytes.
template <class R>
struct GekoppeldRecord {
    int32_t GetVrijeLijst() const { return Self().volgende; }
    void SetVrijeLijst(int32_t v) { Self().volgende = v; }
    int32_t GetAn(int) const { return Self().volgende; }
    void SetAn(int, int32_t v) { Self().volgende = v; }
    int32_t GetVn(int) const { return Self().vorige; }
    void SetVn(int, int32_t v) { Self().vorige = v; }

private:
    const R& Self() const { return static_cast<const R&>(*this); }
    R& Self() { return static_cast<R&>(*this); }
};

// A record of zeros.
template <class T>
T LeegRecord() {
    T r;
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    return r;
}

// Writes naam cut to max characters and a NUL into veld (at least max + 1
// bytes); the bytes behind the NUL stay as they were.
void SchrijfNaamVeld(char* veld, int max, const AnsiString& naam);
// The text of a name field up to its NUL, never past the field.
AnsiString LeesNaamVeld(const char* veld, size_t grootte);

}  // namespace ztlib
