#pragma once
// Purchase prices per supplier of an article, kept per article as a chain in
// "voor_ipl.hfd" headed by the article's record in "voor_ipl.pnt" (record
// number = the article's record in the card file "voor"). The card's own
// supplier fields always show one entry, the preferred supplier.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Zelto/articles/Keten.h"
#include "Zelto/cards/BestSource.h"
#include "Zelto/storage/DosDatum.h"
#include "Zelto/storage/RecordCache.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

namespace ztlib {

#pragma pack(push, 1)
struct WIN_multi_inkprijs_lev_pnt {
    int32_t kaartnr;
    int32_t eerste;     // first record of the chain, 0 = none
    uint16_t voorkeur;  // 1-based position of the entry on the card, 0 = the first
    uint8_t reserve[14];

    static constexpr std::size_t kStoredSize = 24;
    static int ReservedRecs() { return 0; }
};
// Record 1 heads the free list.
struct WIN_multi_inkprijs_lev : GekoppeldRecord<WIN_multi_inkprijs_lev> {
    int32_t vorige;
    int32_t volgende;
    DOS_datum_type datum;
    int32_t kaartnr;
    int32_t artikelpnt;
    int32_t relatienr;
    int32_t relatiepnt;
    char naam[42];
    char artnrlev[32];
    double inkoopprijs;
    int32_t nul;
    uint8_t uur;
    uint8_t minuut;
    uint8_t seconde;
    uint8_t reserve[33];

    static constexpr std::size_t kStoredSize = 150;
    static int ReservedRecs() { return 1; }
};
#pragma pack(pop)
static_assert(offsetof(WIN_multi_inkprijs_lev_pnt, voorkeur) == 8);
static_assert(offsetof(WIN_multi_inkprijs_lev, datum) == 8 &&
              offsetof(WIN_multi_inkprijs_lev, kaartnr) == 12 &&
              offsetof(WIN_multi_inkprijs_lev, relatienr) == 20 &&
              offsetof(WIN_multi_inkprijs_lev, naam) == 28 &&
              offsetof(WIN_multi_inkprijs_lev, artnrlev) == 70 &&
              offsetof(WIN_multi_inkprijs_lev, inkoopprijs) == 102 &&
              offsetof(WIN_multi_inkprijs_lev, nul) == 110 && offsetof(WIN_multi_inkprijs_lev, uur) == 114);

// One purchase price at one supplier.
class MultiInkPrijsLev {
public:
    MultiInkPrijsLev() = default;
    // Date with the time to the second; artikelpnt from the record's
    // article record number.
    explicit MultiInkPrijsLev(const WIN_multi_inkprijs_lev& rec);
    bool operator==(long levNr) const { return relatienr == levNr; }
    bool operator!=(long levNr) const { return relatienr != levNr; }

    TDateTime datum = 0.0;
    int32_t relatienr = 0;
    int32_t relatiepnt = 0;
    AnsiString naam;
    AnsiString artnrlev;
    double inkoopprijs = 0.0;
    int32_t artikelpnt = 0;  // the article's record in "voor"; never stored from here
};
typedef std::vector<MultiInkPrijsLev> lstMultiInkPrijsLev;

class LeveranciersPerArtAccess {
public:
    // Per-mille progress of a search; false stops it.
    typedef std::function<bool(int promille)> t_Voortgang;

    struct ScanLev {
        int32_t relatienr = 0;
        int32_t relatiepnt = 0;
        lstMultiInkPrijsLev* lijst = nullptr;
        t_Voortgang voortgang;
        int32_t aantal = 0;
    };

    LeveranciersPerArtAccess();
    ~LeveranciersPerArtAccess();

    // Replaces the article's list and brings the card's purchase price,
    // supplier number, supplier name and supplier article number in step
    // with the preferred entry (the first when voorkeur is not a position of
    // the list; empty fields for an empty list). List and card change
    // together or not at all. With lock the lock "voor" is taken and given
    // back on every path; false only when it is refused.
    bool OpslaanLijst(long kaartnr, long recnr, const lstMultiInkPrijsLev& lijst, int voorkeur, bool lock);
    // The list in chain order and the stored preferred entry.
    void InlezenLijst(long kaartnr, long recnr, lstMultiInkPrijsLev& lijst, int& voorkeur);
    // Appends every stored entry of any article with these supplier numbers.
    void ZoekVanLeverancier(long relatienr, long relatiepnt, lstMultiInkPrijsLev& lijst,
                            t_Voortgang voortgang = nullptr);

    RecordCache<WIN_multi_inkprijs_lev_pnt>& Pointers() { return m_Pnt; }
    RecordCache<WIN_multi_inkprijs_lev>& Regels() { return m_Hfd; }

private:
    void KaartBijwerken(long recnr, const lstMultiInkPrijsLev& lijst, int voorkeur);

    RecordCache<WIN_multi_inkprijs_lev_pnt> m_Pnt;
    RecordCache<WIN_multi_inkprijs_lev> m_Hfd;
    std::unique_ptr<TBestSource> m_Voor;
};

}  // namespace ztlib
