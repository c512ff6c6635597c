#pragma once
// The stored forms of a receipt line: the older line record with its two
// extensions (tv_kas_art_rgls, _ex, _ex2), used by the booked transactions,
// and the newer single record (tv_kas_art_rgls2), used by orders. Packed,
// little-endian, texts NUL-terminated in their fixed fields.
//
// The conversions from a line fill the fields that come straight from it
// and clear the rest; the chain fields, the heads of the revenue-split and
// preparation-method chains and the text list are the storing code's. The
// fields that both layouts keep beyond those (points, original price, piece
// stock, employee, content, the gift card or FashionCheque number) are
// filled by VulAanvulling and read back by LeesAanvulling and the newer
// record's conversion.
//
// The deposit per unit is kept in whole cents in 16 unsigned bits, in both
// layouts: 0 to 655.35. A deposit outside that range is refused with
// EMRuntime rather than wrapped into another amount.
#include <cstddef>
#include <cstdint>

#include "Zelto/articles/Keten.h"

namespace Devudo {

class t_BonRegel;
struct t_SetRegel;

#pragma pack(push, 1)

struct tv_kas_art_rgls : ztlib::GekoppeldRecord<tv_kas_art_rgls> {
    int32_t artNr;
    int32_t artNrPnt;  // 0 for a special line
    char omschrijving[32];
    double aantal;
    double basisPrijs;
    double korting;
    double bedrag;  // GetBedrag, for readers of the file; not read back
    int16_t omzetGroep;
    int16_t btwCode;
    uint8_t reserve1[4];
    int32_t vorige;
    int32_t volgende;  // record 1: the first free record
    uint8_t vlaggen;
    uint8_t reserve2;
    uint16_t statiegeld;  // cents

    static constexpr std::size_t kStoredSize = 92;
    static int ReservedRecs() { return 1; }

    // Clear and fill from a line, or from a promotion-set component.
    tv_kas_art_rgls& operator=(const t_BonRegel& regel);
    tv_kas_art_rgls& operator=(const t_SetRegel& set);
};

struct tv_kas_art_rgls_ex {
    int32_t prijsPer;
    char eenheid[8];
    double inkoopprijs;
    uint8_t kenmerk1;
    uint8_t kenmerk2;
    int32_t omzetKop;  // head of the revenue-split chain
    uint8_t prijsType;
    uint8_t kortingsType;
    int32_t activiteit;

    static constexpr std::size_t kStoredSize = 32;

    tv_kas_art_rgls_ex& operator=(const t_BonRegel& regel);
};

struct tv_kas_art_rgls_ex2 {
    int32_t puntPrijs;
    int32_t bwKop;     // head of the preparation-method chain
    int32_t tekstRec;  // first record of the text list
    double origPrijs;
    int16_t stuksJaar;
    int32_t stuksNr;
    int32_t medewerker;
    uint8_t reserve1[4];
    double inhoud;
    // Gift card: int16 year, int32 number, 2 bytes 0; or with flag 8 the
    // FashionCheque number as a signed 64-bit integer.
    uint8_t kaart[8];
    uint8_t reserve2[10];
    uint8_t vlaggen;
    uint8_t gang;     // low 8 bits
    uint16_t punten;  // low 16 bits

    static constexpr std::size_t kStoredSize = 64;
    static constexpr uint8_t kBetMetPunten = 1, kNietOpBon = 2, kInleveringPunten = 4, kFashionCheque = 8,
                             kSamengesteld = 16, kComponent = 32;
};

struct tv_kas_art_rgls2 : ztlib::GekoppeldRecord<tv_kas_art_rgls2> {
    int32_t artNr;
    int32_t artNrPnt;
    char omschrijving[32];
    double aantal;
    double basisPrijs;
    uint8_t prijsType;
    double korting;
    uint8_t kortingsType;
    uint8_t reserve1[4];
    int32_t vorige;
    int32_t volgende;  // record 1: the first free record
    uint16_t vlaggen;
    uint8_t reserve2;
    uint8_t gang;         // low 8 bits
    uint16_t statiegeld;  // cents
    int32_t prijsPer;
    char eenheid[8];
    double inkoopprijs;
    uint8_t kenmerk1;
    uint8_t kenmerk2;
    int32_t omzetKop;
    int32_t activiteit;
    int32_t puntPrijs;
    int32_t bwKop;
    uint16_t punten;  // low 16 bits
    int32_t tekstRec;
    double origPrijs;
    int16_t stuksJaar;
    int32_t stuksNr;
    int32_t medewerker;
    uint8_t reserve3[4];
    double inhoud;
    uint8_t kaart[8];  // as in tv_kas_art_rgls_ex2, with flag 2048
    uint8_t reserve4[20];

    static constexpr std::size_t kStoredSize = 186;
    static int ReservedRecs() { return 1; }
    static constexpr uint16_t kBetMetPunten = 256, kNietOpBon = 512, kInleveringPunten = 1024,
                              kFashionCheque = 2048, kSamengesteld = 4096, kComponent = 8192;

    tv_kas_art_rgls2& operator=(const t_BonRegel& regel);
    tv_kas_art_rgls2& operator=(const t_SetRegel& set);
};

#pragma pack(pop)

// Flags of the line record; the newer record keeps the same low byte.
constexpr uint8_t kVlagNietVerdichten = 1, kVlagSetRegel = 2, kVlagGeenKorting = 4, kVlagAchterafWegen = 128;

static_assert(sizeof(tv_kas_art_rgls) == 92);
static_assert(offsetof(tv_kas_art_rgls, omschrijving) == 8 && offsetof(tv_kas_art_rgls, aantal) == 40 &&
              offsetof(tv_kas_art_rgls, bedrag) == 64 && offsetof(tv_kas_art_rgls, omzetGroep) == 72 &&
              offsetof(tv_kas_art_rgls, btwCode) == 74 && offsetof(tv_kas_art_rgls, vorige) == 80 &&
              offsetof(tv_kas_art_rgls, volgende) == 84 && offsetof(tv_kas_art_rgls, vlaggen) == 88 &&
              offsetof(tv_kas_art_rgls, statiegeld) == 90);
static_assert(sizeof(tv_kas_art_rgls_ex) == 32);
static_assert(offsetof(tv_kas_art_rgls_ex, eenheid) == 4 && offsetof(tv_kas_art_rgls_ex, inkoopprijs) == 12 &&
              offsetof(tv_kas_art_rgls_ex, kenmerk1) == 20 && offsetof(tv_kas_art_rgls_ex, omzetKop) == 22 &&
              offsetof(tv_kas_art_rgls_ex, prijsType) == 26 &&
              offsetof(tv_kas_art_rgls_ex, activiteit) == 28);
static_assert(sizeof(tv_kas_art_rgls_ex2) == 64);
static_assert(offsetof(tv_kas_art_rgls_ex2, origPrijs) == 12 &&
              offsetof(tv_kas_art_rgls_ex2, stuksJaar) == 20 &&
              offsetof(tv_kas_art_rgls_ex2, stuksNr) == 22 &&
              offsetof(tv_kas_art_rgls_ex2, medewerker) == 26 &&
              offsetof(tv_kas_art_rgls_ex2, inhoud) == 34 && offsetof(tv_kas_art_rgls_ex2, kaart) == 42 &&
              offsetof(tv_kas_art_rgls_ex2, vlaggen) == 60 && offsetof(tv_kas_art_rgls_ex2, gang) == 61 &&
              offsetof(tv_kas_art_rgls_ex2, punten) == 62);
static_assert(sizeof(tv_kas_art_rgls2) == 186);
static_assert(offsetof(tv_kas_art_rgls2, prijsType) == 56 && offsetof(tv_kas_art_rgls2, korting) == 57 &&
              offsetof(tv_kas_art_rgls2, kortingsType) == 65 && offsetof(tv_kas_art_rgls2, vorige) == 70 &&
              offsetof(tv_kas_art_rgls2, volgende) == 74 && offsetof(tv_kas_art_rgls2, vlaggen) == 78 &&
              offsetof(tv_kas_art_rgls2, gang) == 81 && offsetof(tv_kas_art_rgls2, statiegeld) == 82 &&
              offsetof(tv_kas_art_rgls2, prijsPer) == 84 && offsetof(tv_kas_art_rgls2, eenheid) == 88 &&
              offsetof(tv_kas_art_rgls2, inkoopprijs) == 96 && offsetof(tv_kas_art_rgls2, kenmerk1) == 104 &&
              offsetof(tv_kas_art_rgls2, omzetKop) == 106 && offsetof(tv_kas_art_rgls2, activiteit) == 110 &&
              offsetof(tv_kas_art_rgls2, puntPrijs) == 114 && offsetof(tv_kas_art_rgls2, bwKop) == 118 &&
              offsetof(tv_kas_art_rgls2, punten) == 122 && offsetof(tv_kas_art_rgls2, tekstRec) == 124 &&
              offsetof(tv_kas_art_rgls2, origPrijs) == 128 && offsetof(tv_kas_art_rgls2, stuksJaar) == 136 &&
              offsetof(tv_kas_art_rgls2, stuksNr) == 138 && offsetof(tv_kas_art_rgls2, medewerker) == 142 &&
              offsetof(tv_kas_art_rgls2, inhoud) == 150 && offsetof(tv_kas_art_rgls2, kaart) == 158);

// A deposit per unit as stored cents: rondaf(deposit x 100, 0); EMRuntime
// when that lies outside 0 to 65535.
uint16_t StatiegeldCenten(double statiegeld);

// The second extension from zeros, without its chain heads (preparation
// methods, text list), which the storing code sets.
void VulAanvulling(tv_kas_art_rgls_ex2& rec, const t_BonRegel& regel);
// The same fields of the newer record (points, original price, piece stock,
// employee, content, the card number and flags 2048, 4096 and 8192), on a
// record already filled from the line.
void VulAanvulling(tv_kas_art_rgls2& rec, const t_BonRegel& regel);
// Reads the second extension's own fields into a line (not the chains).
void LeesAanvulling(t_BonRegel& regel, const tv_kas_art_rgls_ex2& rec);

}  // namespace Devudo
