#pragma once
// The till's ledger accounts: their fixed numbers and display names, and the
// conversion table that maps each to an account of the outside bookkeeping.
// The table is the record file "sksrekcv" of till 1's folder; another till's
// file overrides single entries for that till.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "rtl/AnsiString.h"

namespace Devudo {

#pragma pack(push, 1)
struct tv_kas_rekconv {
    int16_t rek;      // till account
    int32_t extern_;  // external account
    static constexpr std::size_t kStoredSize = 6;
};
#pragma pack(pop)
static_assert(sizeof(tv_kas_rekconv) == 6 && offsetof(tv_kas_rekconv, extern_) == 2);

// The translated name of an account; empty for a number that is none.
AnsiString GetRekeningNaam(int rek);
// The 145 existing accounts, ascending.
void BestaandeRekeningen(std::vector<int>& rekeningen);
// Till 1's table, with till zadir's own entries over it; true when till 1's
// table has an entry.
bool LeesRekConv(int zadir, std::map<int, long>& conv);

class RekConv {
public:
    RekConv() = default;
    // One entry per existing account: till 1's number, else 0.
    void Inlezen();
    // Replaces till 1's file with one record per entry, ascending. A stop
    // leaves the old table or the new one; false when the file could not be
    // locked or written (the old table then stands).
    bool Opslaan();
    // 0 for an account not in the table.
    int GetExternNr(int rek) const;

    std::map<int, long>& Tabel() { return m_Tabel; }

private:
    std::map<int, long> m_Tabel;
};

}  // namespace Devudo
