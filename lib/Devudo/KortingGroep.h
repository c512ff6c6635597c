#pragma once
// Discount groups: numbered lists of articles, each with a discount
// percentage or a fixed price. A customer belongs to groups through the
// price-group field of his card and through his memberships; each line of
// his receipt whose article is listed gets the group's percentage or price.
//
// Two record files of the administration: "orvkortgrp_hfd.dat", one header
// per group at the group's number, and "orvkortgrp_art.dat", the entries of
// each group chained from its header (record 1 heads the free list). Every
// operation opens what it needs and closes it again; nothing is cached
// between calls but the entries InlezenKortingen loads.
//
// Writers hold the named lock "orvkortgrp" (KortingGroep_Lock) around their
// calls; a write that changes several records runs in one journal scope
// "orvkortgrp.jnl", so a stop leaves the old list or the new one.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rtl/AnsiString.h"

namespace Devudo {

#pragma pack(push, 1)

struct orv_kortgroep_hfd {
    static constexpr std::size_t kStoredSize = 138;
    int32_t groepnr;
    char naam[82];
    int32_t aantal;
    int32_t eerste;
    int32_t laatste;
    uint8_t reserve[40];

    static int ReservedRecs() { return 0; }
    int32_t GetEerste(int) const { return eerste; }
    int32_t GetLaatste(int) const { return laatste; }
    void SetEerste(int, int32_t v) { eerste = v; }
    void SetLaatste(int, int32_t v) { laatste = v; }
};

struct orv_kortgroep_art {
    static constexpr std::size_t kStoredSize = 78;
    int32_t groepnr;
    int32_t vorige;
    int32_t volgende;  // in a free record: the next free record
    int32_t artnr;
    int32_t artnrpnt;
    int16_t soort;  // 0 percentage, 1 fixed price; only the low byte counts
    double percentage;
    double prijs;
    uint8_t reserve[40];

    static int ReservedRecs() { return 1; }
    int32_t GetVrijeLijst() const { return volgende; }
    void SetVrijeLijst(int32_t v) { volgende = v; }
    int32_t GetAn(int) const { return volgende; }
    void SetAn(int, int32_t v) { volgende = v; }
    int32_t GetVn(int) const { return vorige; }
    void SetVn(int, int32_t v) { vorige = v; }
};

#pragma pack(pop)

static_assert(offsetof(orv_kortgroep_hfd, naam) == 4 && offsetof(orv_kortgroep_hfd, aantal) == 86 &&
              offsetof(orv_kortgroep_hfd, eerste) == 90 && offsetof(orv_kortgroep_hfd, laatste) == 94 &&
              sizeof(orv_kortgroep_hfd) == 138);
static_assert(offsetof(orv_kortgroep_art, volgende) == 8 && offsetof(orv_kortgroep_art, artnr) == 12 &&
              offsetof(orv_kortgroep_art, soort) == 20 && offsetof(orv_kortgroep_art, percentage) == 22 &&
              offsetof(orv_kortgroep_art, prijs) == 30 && sizeof(orv_kortgroep_art) == 78);

class KortingGroep {
public:
    struct stGroep {
        int Nr = 0;
        AnsiString Naam;
        int Aantal = 0;
    };
    struct stArt {
        long ArtNr = 0;
        long ArtNrPnt = 0;
        bool IsPrijs = false;
        double KortPerc = 0;
        double KortPrijs = 0;
    };

    // The named lock of all writers; false when it was not obtained.
    static bool KortingGroep_Lock();
    static bool KortingGroep_Unlock();
    static int GetMaxGroepen() { return 99; }

    // Group numbers start at 1. All but InlezenKortingen and BepaalKorting
    // ignore the loaded entries.
    // Groups 1 .. max(99, header count); without alle only groups with a
    // name or a counted list. True when the list is not empty after.
    bool LeesGroepen(std::vector<stGroep>& groepen, bool alle) const;
    bool LeesGroep(int nr, stGroep& groep, std::vector<stArt>& artikelen) const;
    // Replaces the group's whole list.
    bool SchrijfArtikelLijst(int nr, const std::vector<stArt>& artikelen);
    bool LeesArtikel(int nr, long artNr, long artNrPnt, stArt& artikel) const;
    // Updates the entry of the article (number and record) or appends one.
    bool SchrijfArtikel(int nr, const stArt& artikel);
    bool VerwijderArtikel(int nr, long artNr, long artNrPnt);

    // Loads the entries of the groups, replacing what was loaded.
    void InlezenKortingen(const std::vector<long>& groepen);
    // The highest percentage the loaded groups give the article record, or
    // without any percentage entry the lowest fixed price. False when no
    // entry lists it or both come out 0.
    bool BepaalKorting(long artNrPnt, double& korting, double& prijs) const;

private:
    std::vector<stArt> m_Kortingen;
};

}  // namespace Devudo
