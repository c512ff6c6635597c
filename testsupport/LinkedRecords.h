#pragma once
// Record types for tests of the record-file engine's free lists and chains:
// packed, fixed-width, with the accessors the typed record cache looks for.
// Record 1 heads the free list where ReservedRecs says so. Fields are read
// into locals before comparing: packed fields bind no references.
#include <cstddef>
#include <cstdint>

namespace zstoragetest {

#pragma pack(push, 1)

// 12 bytes: previous link at 0, next link at 4 (also the free-list field),
// key at 8. One free-list header record.
struct Schakel {
    int32_t vn;
    int32_t an;
    int32_t sleutel;

    static constexpr std::size_t kStoredSize = 12;
    static int ReservedRecs() { return 1; }
    int32_t GetVrijeLijst() const { return an; }
    void SetVrijeLijst(int32_t v) { an = v; }
    int32_t GetAn(int) const { return an; }
    void SetAn(int, int32_t v) { an = v; }
    int32_t GetVn(int) const { return vn; }
    void SetVn(int, int32_t v) { vn = v; }
    bool KleinerDan(int, const Schakel& o, int32_t, int32_t) const {
        const int32_t a = sleutel, b = o.sleutel;
        return a < b;
    }
    bool operator==(int32_t key) const {
        const int32_t a = sleutel;
        return a == key;
    }
};

// 16 bytes: the same with a data word at 12.
struct Regel {
    int32_t vn;
    int32_t an;
    int32_t sleutel;
    int32_t data;

    static constexpr std::size_t kStoredSize = 16;
    static int ReservedRecs() { return 1; }
    int32_t GetVrijeLijst() const { return an; }
    void SetVrijeLijst(int32_t v) { an = v; }
    int32_t GetAn(int) const { return an; }
    void SetAn(int, int32_t v) { an = v; }
    int32_t GetVn(int) const { return vn; }
    void SetVn(int, int32_t v) { vn = v; }
    bool KleinerDan(int, const Regel& o, int32_t, int32_t) const {
        const int32_t a = sleutel, b = o.sleutel;
        return a < b;
    }
    bool operator==(int32_t key) const {
        const int32_t a = sleutel;
        return a == key;
    }
};

// 8 bytes: two reserved records, one chain without previous links.
struct Enkel {
    int32_t an;
    int32_t waarde;

    static constexpr std::size_t kStoredSize = 8;
    static int ReservedRecs() { return 2; }
    int32_t GetVrijeLijst() const { return an; }
    void SetVrijeLijst(int32_t v) { an = v; }
    int32_t GetAn(int) const { return an; }
    void SetAn(int, int32_t v) { an = v; }
    int32_t GetVn(int) const { return -1; }
    void SetVn(int, int32_t) {}
};

// 16 bytes: a head record with first and last of two chains.
struct Kop {
    int32_t eerste[2];
    int32_t laatste[2];

    static constexpr std::size_t kStoredSize = 16;
    int32_t GetEerste(int k) const { return eerste[k]; }
    int32_t GetLaatste(int k) const { return laatste[k]; }
    void SetEerste(int k, int32_t v) { eerste[k] = v; }
    void SetLaatste(int k, int32_t v) { laatste[k] = v; }
};

// 12 bytes: a document head with one chain and a total.
struct DocKop {
    int32_t eerste;
    int32_t laatste;
    int32_t totaal;

    static constexpr std::size_t kStoredSize = 12;
    int32_t GetEerste(int) const { return eerste; }
    int32_t GetLaatste(int) const { return laatste; }
    void SetEerste(int, int32_t v) { eerste = v; }
    void SetLaatste(int, int32_t v) { laatste = v; }
};

#pragma pack(pop)

static_assert(offsetof(Schakel, an) == 4 && offsetof(Schakel, sleutel) == 8);
static_assert(offsetof(Regel, an) == 4 && offsetof(Regel, sleutel) == 8 && offsetof(Regel, data) == 12);

}  // namespace zstoragetest
