#pragma once
// The stored records of the hotel-reservation files ("rsv_..." in the
// administration folder). All are packed and little-endian; texts are
// NUL-terminated arrays written into a zeroed record. The chain and free-list
// accessors are the ones the typed record cache looks for (RecordCache.h).
//
// Packed: bind no references or pointers to the fields, copy them.
#include <cstddef>
#include <cstdint>

#include "Zelto/storage/DosDatum.h"

namespace ztlib {

#pragma pack(push, 1)

// "rsv_update.dat", one file; record 1 holds the change counter.
struct WIN_rsv_update {
    int32_t teller;
    uint8_t reserve[80];  // written back as read

    static constexpr std::size_t kStoredSize = 84;
};

// "rsv_tariefsoort.dat", one file; record 1 heads the free list.
struct WIN_rsv_tariefsoort {
    int32_t ongebruikt;
    int32_t vrijeLijst;
    uint8_t inGebruik;
    char code[21];
    char omschr[81];
    uint8_t weekDagen[7];  // index 0 = Sunday
    int32_t aantalDagen;   // block length; 0 for a weekday rate kind
    int32_t versie;
    uint8_t reserve[40];

    static constexpr std::size_t kStoredSize = 166;
    static int ReservedRecs() { return 1; }
    int32_t GetVrijeLijst() const { return vrijeLijst; }
    void SetVrijeLijst(int32_t v) { vrijeLijst = v; }
};

// "rsv_kamertype.dat", one file; record 1 heads the free list.
struct WIN_rsv_kamertype {
    int32_t ongebruikt;
    int32_t vrijeLijst;
    uint8_t inGebruik;
    char code[21];
    char omschr[81];
    int32_t versie;
    uint8_t reserve[40];

    static constexpr std::size_t kStoredSize = 155;
    static int ReservedRecs() { return 1; }
    int32_t GetVrijeLijst() const { return vrijeLijst; }
    void SetVrijeLijst(int32_t v) { vrijeLijst = v; }
};

// "rsv_kamer.dat", one file; record 1 heads the free list.
struct WIN_rsv_kamer {
    int32_t ongebruikt;
    int32_t vrijeLijst;
    uint8_t inGebruik;
    int32_t kamerNr;
    int32_t kamerType;  // record in "rsv_kamertype.dat"; 0 = no type
    char omschr[81];
    int32_t versie;
    int16_t maxPers;
    DOS_datum_type beginDat;  // available from; all zero = no date
    uint8_t reserve[34];

    static constexpr std::size_t kStoredSize = 142;
    static int ReservedRecs() { return 1; }
    int32_t GetVrijeLijst() const { return vrijeLijst; }
    void SetVrijeLijst(int32_t v) { vrijeLijst = v; }
};

// "rsv_periode.dat", per year; record 1 is an ordinary record. A period ends
// the day before the next one begins.
struct WIN_rsv_periode {
    uint8_t inGebruik;
    char omschr[81];
    uint8_t ongebruikt;
    DOS_datum_type beginDat;
    uint8_t reserve[40];

    static constexpr std::size_t kStoredSize = 127;
};

// "rsv_tarief.dat", per year; record 1 heads the free list. The rates of one
// room type form one chain whose ends lie in "rsv_tarief.pnt".
struct WIN_rsv_tarief {
    int32_t vn;
    int32_t an;  // also the free-list link
    int32_t kamerType;
    int32_t tariefSoort;
    int32_t periode;
    double tarief;
    uint8_t reserve[40];

    static constexpr std::size_t kStoredSize = 68;
    static int ReservedRecs() { return 1; }
    int32_t GetVrijeLijst() const { return an; }
    void SetVrijeLijst(int32_t v) { an = v; }
    int32_t GetAn(int) const { return an; }
    void SetAn(int, int32_t v) { an = v; }
    int32_t GetVn(int) const { return vn; }
    void SetVn(int, int32_t v) { vn = v; }
};

// "rsv_tarief.pnt", per year; the record number is the room type's.
struct WIN_rsv_tariefpnt {
    int32_t eerste;
    int32_t laatste;
    uint8_t reserve[40];

    static constexpr std::size_t kStoredSize = 48;
    int32_t GetEerste(int) const { return eerste; }
    int32_t GetLaatste(int) const { return laatste; }
    void SetEerste(int, int32_t v) { eerste = v; }
    void SetLaatste(int, int32_t v) { laatste = v; }
};

// "rsv_reshfd.dat", per year; the record number is the reservation number.
// Header records are never reused. The header heads the chain of its lines
// (eersteRegel, laatsteRegel) and is itself a member of the chain of the
// arrivals of its day (vorigeHfd, volgendeHfd).
struct WIN_rsv_res_hfd {
    int16_t status;  // e_ResStatus
    DOS_datumtijd_type regDatum;
    int32_t resGeg;  // list in "rsv_resgeg.tkt"
    int32_t extra;   // list in "rsv_resext.tkt"
    int32_t relNr;
    int32_t relPnt;
    int32_t prodEerste;
    int32_t prodLaatste;
    int16_t metProd;
    uint8_t ongebruikt[2];
    DOS_datum_type beginDatum;
    DOS_datum_type eindDatum;
    int16_t aankomstDagNr;
    int16_t aantalKamers;
    double totBedrag;
    int32_t eersteRegel;
    int32_t laatsteRegel;
    int32_t vorigeHfd;
    int32_t volgendeHfd;
    int32_t wijzigNr;
    int16_t resType;
    int16_t nationaliteit;
    int16_t zakPriv;
    uint8_t extras[10];
    int32_t eersteVoorReg;  // chain in "rsv_voorreg.dat"
    int32_t groepNr;
    int32_t relLabel;  // list in "rsv_resrel.tkt"
    int32_t relGeg;    // list in "rsv_resrel.tkt"
    uint8_t reserve[8];

    static constexpr std::size_t kStoredSize = 117;
    // Head of the reservation's lines (one chain).
    int32_t GetEerste(int) const { return eersteRegel; }
    int32_t GetLaatste(int) const { return laatsteRegel; }
    void SetEerste(int, int32_t v) { eersteRegel = v; }
    void SetLaatste(int, int32_t v) { laatsteRegel = v; }
    // Member of the chain of the arrivals of a day.
    int32_t GetAn(int) const { return volgendeHfd; }
    void SetAn(int, int32_t v) { volgendeHfd = v; }
    int32_t GetVn(int) const { return vorigeHfd; }
    void SetVn(int, int32_t v) { vorigeHfd = v; }
};

// "rsv_resrgl.dat", per year; record 1 heads the free list. A line is in two
// chains: the lines of its reservation (knRes) and the lines that arrive on
// its day (knDag).
struct WIN_rsv_res_rgl {
    static constexpr int knRes = 0;
    static constexpr int knDag = 1;

    int32_t hfdNr;
    DOS_datum_type beginDatum;
    DOS_datum_type eindDatum;
    int16_t dagNr;
    int32_t kamerNr;
    double tariefPrijs;
    double totaalPrijs;
    char tariefTekst[21];
    char periodeTekst[21];
    int32_t mutatieTeller;
    int32_t vnRes;
    int32_t anRes;  // also the free-list link
    int32_t vnDag;
    int32_t anDag;
    int32_t inCheckNr;  // record in the same year's "rsv_incheck.dat"; 0 = none
    int16_t resType;
    int16_t personen;
    int32_t verplaatstNaar;  // room the stay continues in; 0 = not moved
    uint8_t reserve[28];

    static constexpr std::size_t kStoredSize = 136;
    static int ReservedRecs() { return 1; }
    int32_t GetVrijeLijst() const { return anRes; }
    void SetVrijeLijst(int32_t v) { anRes = v; }
    int32_t GetAn(int keten) const { return keten == knRes ? anRes : keten == knDag ? anDag : 0; }
    void SetAn(int keten, int32_t v) {
        if (keten == knRes) anRes = v;
        if (keten == knDag) anDag = v;
    }
    int32_t GetVn(int keten) const { return keten == knRes ? vnRes : keten == knDag ? vnDag : 0; }
    void SetVn(int keten, int32_t v) {
        if (keten == knRes) vnRes = v;
        if (keten == knDag) vnDag = v;
    }
};

// "rsv_dagrgl.pnt", per year; the record number is the day of the year.
struct WIN_rsv_dagnr_rgl_pnt {
    uint8_t ongebruikt[2];
    int32_t eerste;
    int32_t laatste;
    uint8_t reserve[40];

    static constexpr std::size_t kStoredSize = 50;
    int32_t GetEerste(int) const { return eerste; }
    int32_t GetLaatste(int) const { return laatste; }
    void SetEerste(int, int32_t v) { eerste = v; }
    void SetLaatste(int, int32_t v) { laatste = v; }
};

// "rsv_incheck.dat", per year; the check-in number is the record number.
struct WIN_rsv_incheck {
    int32_t hfdNr;
    int32_t regelNr;  // line in the same year's "rsv_resrgl.dat"
    DOS_datumtijd_type inCheckDatum;
    uint8_t uitgecheckt;
    DOS_datumtijd_type uitCheckDatum;
    int32_t eerstePersoon;  // chain in "rsv_persoon.dat"; 0 = no guests
    int32_t mutatieTeller;
    int16_t regJaar;
    int32_t regNr;
    uint8_t regProducten;
    uint8_t geannuleerd;
    uint8_t reserve[32];

    static constexpr std::size_t kStoredSize = 71;
};

// "rsv_persoon.dat", one file; the guests of a check-in form one chain.
struct WIN_rsv_persoon {
    int32_t persoonNr;
    int32_t tekst;  // list in "rsv_persoon.tkt"; 0 = none
    int32_t vn;
    int32_t an;
    int32_t relNr;
    int32_t relRecNr;
    uint8_t reserve[32];

    static constexpr std::size_t kStoredSize = 56;
    int32_t GetAn(int) const { return an; }
    void SetAn(int, int32_t v) { an = v; }
    int32_t GetVn(int) const { return vn; }
    void SetVn(int, int32_t v) { vn = v; }
};

// "rsv_voorreg.dat", per year; record 1 heads the free list. The
// pre-registrations of a reservation form one chain from its header.
struct WIN_rsv_voorreg {
    uint8_t ongebruikt[4];
    int32_t kamerNr;
    int32_t tekst;  // list in the year's "rsv_voorreg.tkt"; 0 = none
    int32_t relNr;
    int32_t relRecNr;
    int32_t vn;
    int32_t an;  // also the free-list link
    uint8_t reserve[40];

    static constexpr std::size_t kStoredSize = 68;
    static int ReservedRecs() { return 1; }
    int32_t GetVrijeLijst() const { return an; }
    void SetVrijeLijst(int32_t v) { an = v; }
    int32_t GetAn(int) const { return an; }
    void SetAn(int, int32_t v) { an = v; }
    int32_t GetVn(int) const { return vn; }
    void SetVn(int, int32_t v) { vn = v; }
};

#pragma pack(pop)

static_assert(sizeof(WIN_rsv_update) == 84);
static_assert(sizeof(WIN_rsv_tariefsoort) == 166);
static_assert(offsetof(WIN_rsv_tariefsoort, vrijeLijst) == 4 &&
              offsetof(WIN_rsv_tariefsoort, inGebruik) == 8 && offsetof(WIN_rsv_tariefsoort, code) == 9 &&
              offsetof(WIN_rsv_tariefsoort, omschr) == 30 &&
              offsetof(WIN_rsv_tariefsoort, weekDagen) == 111 &&
              offsetof(WIN_rsv_tariefsoort, aantalDagen) == 118 &&
              offsetof(WIN_rsv_tariefsoort, versie) == 122);
static_assert(sizeof(WIN_rsv_kamertype) == 155);
static_assert(offsetof(WIN_rsv_kamertype, code) == 9 && offsetof(WIN_rsv_kamertype, omschr) == 30 &&
              offsetof(WIN_rsv_kamertype, versie) == 111);
static_assert(sizeof(WIN_rsv_kamer) == 142);
static_assert(offsetof(WIN_rsv_kamer, kamerNr) == 9 && offsetof(WIN_rsv_kamer, kamerType) == 13 &&
              offsetof(WIN_rsv_kamer, omschr) == 17 && offsetof(WIN_rsv_kamer, versie) == 98 &&
              offsetof(WIN_rsv_kamer, maxPers) == 102 && offsetof(WIN_rsv_kamer, beginDat) == 104);
static_assert(sizeof(WIN_rsv_periode) == 127);
static_assert(offsetof(WIN_rsv_periode, omschr) == 1 && offsetof(WIN_rsv_periode, beginDat) == 83);
static_assert(sizeof(WIN_rsv_tarief) == 68);
static_assert(offsetof(WIN_rsv_tarief, an) == 4 && offsetof(WIN_rsv_tarief, kamerType) == 8 &&
              offsetof(WIN_rsv_tarief, tariefSoort) == 12 && offsetof(WIN_rsv_tarief, periode) == 16 &&
              offsetof(WIN_rsv_tarief, tarief) == 20);
static_assert(sizeof(WIN_rsv_tariefpnt) == 48);
static_assert(sizeof(WIN_rsv_res_hfd) == 117);
static_assert(offsetof(WIN_rsv_res_hfd, regDatum) == 2 && offsetof(WIN_rsv_res_hfd, resGeg) == 9 &&
              offsetof(WIN_rsv_res_hfd, extra) == 13 && offsetof(WIN_rsv_res_hfd, relNr) == 17 &&
              offsetof(WIN_rsv_res_hfd, relPnt) == 21 && offsetof(WIN_rsv_res_hfd, prodEerste) == 25 &&
              offsetof(WIN_rsv_res_hfd, prodLaatste) == 29 && offsetof(WIN_rsv_res_hfd, metProd) == 33 &&
              offsetof(WIN_rsv_res_hfd, beginDatum) == 37 && offsetof(WIN_rsv_res_hfd, eindDatum) == 41 &&
              offsetof(WIN_rsv_res_hfd, aankomstDagNr) == 45 &&
              offsetof(WIN_rsv_res_hfd, aantalKamers) == 47 && offsetof(WIN_rsv_res_hfd, totBedrag) == 49 &&
              offsetof(WIN_rsv_res_hfd, eersteRegel) == 57 && offsetof(WIN_rsv_res_hfd, laatsteRegel) == 61 &&
              offsetof(WIN_rsv_res_hfd, vorigeHfd) == 65 && offsetof(WIN_rsv_res_hfd, volgendeHfd) == 69 &&
              offsetof(WIN_rsv_res_hfd, wijzigNr) == 73 && offsetof(WIN_rsv_res_hfd, resType) == 77 &&
              offsetof(WIN_rsv_res_hfd, nationaliteit) == 79 && offsetof(WIN_rsv_res_hfd, zakPriv) == 81 &&
              offsetof(WIN_rsv_res_hfd, extras) == 83 && offsetof(WIN_rsv_res_hfd, eersteVoorReg) == 93 &&
              offsetof(WIN_rsv_res_hfd, groepNr) == 97 && offsetof(WIN_rsv_res_hfd, relLabel) == 101 &&
              offsetof(WIN_rsv_res_hfd, relGeg) == 105);
static_assert(sizeof(WIN_rsv_res_rgl) == 136);
static_assert(offsetof(WIN_rsv_res_rgl, beginDatum) == 4 && offsetof(WIN_rsv_res_rgl, eindDatum) == 8 &&
              offsetof(WIN_rsv_res_rgl, dagNr) == 12 && offsetof(WIN_rsv_res_rgl, kamerNr) == 14 &&
              offsetof(WIN_rsv_res_rgl, tariefPrijs) == 18 && offsetof(WIN_rsv_res_rgl, totaalPrijs) == 26 &&
              offsetof(WIN_rsv_res_rgl, tariefTekst) == 34 && offsetof(WIN_rsv_res_rgl, periodeTekst) == 55 &&
              offsetof(WIN_rsv_res_rgl, mutatieTeller) == 76 && offsetof(WIN_rsv_res_rgl, vnRes) == 80 &&
              offsetof(WIN_rsv_res_rgl, anRes) == 84 && offsetof(WIN_rsv_res_rgl, vnDag) == 88 &&
              offsetof(WIN_rsv_res_rgl, anDag) == 92 && offsetof(WIN_rsv_res_rgl, inCheckNr) == 96 &&
              offsetof(WIN_rsv_res_rgl, resType) == 100 && offsetof(WIN_rsv_res_rgl, personen) == 102 &&
              offsetof(WIN_rsv_res_rgl, verplaatstNaar) == 104);
static_assert(sizeof(WIN_rsv_dagnr_rgl_pnt) == 50);
static_assert(offsetof(WIN_rsv_dagnr_rgl_pnt, eerste) == 2 && offsetof(WIN_rsv_dagnr_rgl_pnt, laatste) == 6);
static_assert(sizeof(WIN_rsv_incheck) == 71);
static_assert(offsetof(WIN_rsv_incheck, regelNr) == 4 && offsetof(WIN_rsv_incheck, inCheckDatum) == 8 &&
              offsetof(WIN_rsv_incheck, uitgecheckt) == 15 &&
              offsetof(WIN_rsv_incheck, uitCheckDatum) == 16 &&
              offsetof(WIN_rsv_incheck, eerstePersoon) == 23 &&
              offsetof(WIN_rsv_incheck, mutatieTeller) == 27 && offsetof(WIN_rsv_incheck, regJaar) == 31 &&
              offsetof(WIN_rsv_incheck, regNr) == 33 && offsetof(WIN_rsv_incheck, regProducten) == 37 &&
              offsetof(WIN_rsv_incheck, geannuleerd) == 38);
static_assert(sizeof(WIN_rsv_persoon) == 56);
static_assert(offsetof(WIN_rsv_persoon, tekst) == 4 && offsetof(WIN_rsv_persoon, vn) == 8 &&
              offsetof(WIN_rsv_persoon, an) == 12 && offsetof(WIN_rsv_persoon, relNr) == 16 &&
              offsetof(WIN_rsv_persoon, relRecNr) == 20);
static_assert(sizeof(WIN_rsv_voorreg) == 68);
static_assert(offsetof(WIN_rsv_voorreg, kamerNr) == 4 && offsetof(WIN_rsv_voorreg, tekst) == 8 &&
              offsetof(WIN_rsv_voorreg, relNr) == 12 && offsetof(WIN_rsv_voorreg, relRecNr) == 16 &&
              offsetof(WIN_rsv_voorreg, vn) == 20 && offsetof(WIN_rsv_voorreg, an) == 24);

}  // namespace ztlib
