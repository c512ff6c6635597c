#pragma once
// The characteristics of one article: an ordered list of (name, value) pairs,
// both byte texts. The list of an article lies as one block in the block file
// "artspec.dat", found through record n of the pointer file "artspec.pnt",
// n being the record number of the article card.
//
// Block (integers signed 32-bit little-endian): card record number, article
// number, entry count n, n offsets (from the block's start) of the entries,
// then per entry the name length, the value length, the name bytes and the
// value bytes. A block read from disk is checked against its stored size: a
// damaged block raises EMRCorrupt and leaves the list as it was.
//
// Writers hold the lock c_FileArtSpecLockNaam; storing the block and its
// pointer runs in one journal scope.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rtl/AnsiString.h"

namespace ztlib {

extern const char* const c_FileArtSpecPntNaam;   // "artspec.pnt"
extern const char* const c_FileArtSpecDatNaam;   // "artspec.dat"
extern const int c_FileArtSpecDatBlokSize;       // 256
extern const char* const c_FileArtSpecLockNaam;  // "artspec"

#pragma pack(push, 1)
struct WIN_aspec_pnt {
    int32_t artikelNr;
    int32_t recordNr;
    int32_t blobNr;  // 0: none
    static constexpr std::size_t kStoredSize = 12;
};
#pragma pack(pop)
static_assert(sizeof(WIN_aspec_pnt) == 12);
static_assert(offsetof(WIN_aspec_pnt, recordNr) == 4 && offsetof(WIN_aspec_pnt, blobNr) == 8);

class ArtikelSpecs {
public:
    struct t_Spec {
        AnsiString naam;
        AnsiString waarde;
    };

    ArtikelSpecs() = default;

    // Sets both numbers, then reads the stored list of the article. False,
    // with the list left as it was, when the card has none or its pointer
    // belongs to another article number.
    bool LeesSpecs(int32_t artikelNr, int32_t recordNr);
    // Stores the list under recordNr; an empty list removes the stored one.
    void OpslaanSpecs();

    int getSpecCount() const { return static_cast<int>(specs.size()); }
    void Clear() { specs.clear(); }
    void Add(const AnsiString& naam, const AnsiString& waarde) { specs.push_back(t_Spec{naam, waarde}); }
    // The first entry whose name equals naam byte for byte; -1 when none.
    int getSpecNr(const AnsiString& naam) const;
    // 0 <= i < getSpecCount(), else EMLogic.
    AnsiString getSpecName(int i) const;
    AnsiString getSpecValue(int i) const;

    int getTotalBinSize() const;
    // A new array of getTotalBinSize() bytes holding the block; the caller
    // frees it with delete[].
    void MaakBin(uint8_t*& blok) const;
    // Replaces the list and both numbers by a block as MaakBin makes it.
    void VanBin(const uint8_t* blok);
    // The same for a block of grootte bytes from outside: every offset and
    // length is checked against it (EMRCorrupt, the object unchanged).
    void VanBin(const uint8_t* blok, int32_t grootte);

    int32_t artikelNr = 0;
    int32_t recordNr = 0;
    std::vector<t_Spec> specs;
};

}  // namespace ztlib
