#pragma once
// The record layouts of a till's transaction files (names in KasBestanden.h,
// one file per booking year with the two-digit year before the extension):
// transactions with their three extensions, texts, VAT, account and payment
// detail lines, points, day pointers and day sequences, cash counts, the
// customer and deferred-payment indexes, the revenue split and preparation
// methods of stored receipt lines, on-approval lines and card-terminal
// transactions. Packed, little-endian, doubles in IEEE 754 form, texts
// 8-bit in fixed fields. A record that lies beyond the end of its file reads
// as zeros, and a record number of 0 in any link or head means "none".
//
// Transaction number = record number in the year's "sks_mu": that file has
// no reserved record and no free list, so numbers run from 1 without gaps and
// restart each booking year. Files with a free list reserve record 1 for its
// head (ReservedRecs 1). Chains whose owner keeps no tail answer -1 as last.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Zelto/articles/Keten.h"
#include "Zelto/storage/DosDatum.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/storage/RecordJournal.h"
#include "Zelto/storage/TekstLijst.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

namespace Devudo {

#pragma pack(push, 1)

// Day pointer, record number = day of the year of the booking day (1..366).
struct tv_kas_dag_pnt {
    int32_t eerste;   // first day sequence of the day
    int32_t laatste;  // last day sequence of the day

    static constexpr std::size_t kStoredSize = 8;
    int32_t GetEerste(int) const { return eerste; }
    int32_t GetLaatste(int) const { return laatste; }
    void SetEerste(int, int32_t v) { eerste = v; }
    void SetLaatste(int, int32_t v) { laatste = v; }
};

// One day sequence (cash-up period) of a booking day; a member of its day's
// chain and the owner of the chain of its transactions.
struct tv_kas_dagvolgnr : ztlib::GekoppeldRecord<tv_kas_dagvolgnr> {
    int32_t dagNr;
    int32_t vorige;
    int32_t volgende;  // record 1: the first free record
    int32_t volgNr;
    int32_t medewerker;  // 0 = not recorded
    uint8_t uur;
    uint8_t minuut;
    uint8_t seconde;
    int32_t eersteMut;
    int32_t laatsteMut;
    double beginSaldo;
    double eindSaldo;  // begin balance plus the totals booked, rounded per step
    uint8_t reserve1[12];
    uint8_t vlaggen;  // bit 0 closed; the other bits are left as read
    int32_t telling;  // record of its cash count in the same year, 0 none
    uint8_t reserve2[3];

    static constexpr std::size_t kStoredSize = 67;
    static constexpr uint8_t kGesloten = 1;
    static int ReservedRecs() { return 1; }
    bool IsGesloten() const { return (vlaggen & kGesloten) != 0; }
    // As the owner of the transaction chain.
    int32_t GetEerste(int) const { return eersteMut; }
    int32_t GetLaatste(int) const { return laatsteMut; }
    void SetEerste(int, int32_t v) { eersteMut = v; }
    void SetLaatste(int, int32_t v) { laatsteMut = v; }
};

// A booked transaction. As a member it is chained in its day sequence; as
// an owner it holds the heads, without tails, of chain 0 (VAT lines), 1
// (receipt lines) and 2 (account lines).
struct tv_kas_mut {
    int32_t dagNr;
    int32_t volgNr;
    int32_t vorige;
    int32_t volgende;
    int32_t eersteBtw;
    int32_t eersteArt;
    int32_t eersteRek;
    int32_t tekstRec;
    int32_t relatiePnt;  // record of the customer's card, 0 none
    int16_t finJaar;
    int32_t finNr;
    int16_t orderJaar;
    int32_t orderNr;
    uint16_t dag;  // calendar day and month of the date; the year is not kept
    uint16_t maand;
    uint16_t uur;
    uint16_t minuut;
    uint16_t seconde;
    uint16_t medewerker;  // see SetMedewerker
    uint8_t vlaggen;
    uint8_t bestelNr0;  // bits 0-7 of the order number; the rest in ex3
    double totaal;

    static constexpr std::size_t kStoredSize = 70;
    static constexpr uint8_t kGecrediteerd = 1, kCreditering = 2, kExclusiefBtw = 4;
    static constexpr int kKetenBtw = 0, kKetenArt = 1, kKetenRek = 2;
    // The largest employee number the field keeps: readers take it signed
    // as well as unsigned, and both agree up to here.
    static constexpr long kMaxMedewerker = 32767;

    int32_t GetAn(int) const { return volgende; }
    void SetAn(int, int32_t v) { volgende = v; }
    int32_t GetVn(int) const { return vorige; }
    void SetVn(int, int32_t v) { vorige = v; }
    int32_t GetEerste(int keten) const;
    int32_t GetLaatste(int) const { return -1; }
    void SetEerste(int keten, int32_t v);
    void SetLaatste(int, int32_t) {}

    // Refuses (EMRuntime) a number the 16-bit field would not give back.
    void SetMedewerker(long nr);
    // Day, month, hour, minute and second of the date.
    void SetDatumTijd(TDateTime datumTijd);
    // The date rule: the calendar year is the booking year, or the next one
    // for month 1 on a booking day above 360 (a sale after midnight on the
    // last booking day of a year). 0 when the stored parts are no date.
    TDateTime GetDatumTijd(int boekJaar) const;
};

struct tv_kas_mut_ex {
    int32_t zadirNr;
    int32_t tafelNr;  // item number of kind table (at most one of these three)
    int32_t kamerNr;  // kind room
    int32_t orderNr;  // kind order
    int32_t extraTekstRec;
    int32_t activiteit;
    double valutaBedrag;

    static constexpr std::size_t kStoredSize = 32;
};

struct tv_kas_mut_ex2 {
    int16_t regJaar;
    int32_t regNr;
    double wisselgeld;
    int32_t omzetPunten;
    int32_t relatieNr;
    int32_t nawRec;
    int32_t eersteEft;
    int16_t aanbetSoort;  // 0 none, 1 order, 2 invoice
    int16_t aanbetJaar;
    int32_t aanbetNr;
    int32_t eersteOpzicht;
    int64_t opzichtRetourId;
    double munten;
    char postcode[8];  // blank-padded, no terminator
    int32_t eersteBwDetail;

    static constexpr std::size_t kStoredSize = 70;
    // Cut to 8 characters, padded with blanks.
    void SetPostcode(const AnsiString& postcode);
    AnsiString GetPostcode() const;  // trimmed
};

struct tv_kas_mut_ex3 {
    int32_t extraVoetRec;
    double valutaKoers;
    char valutaSymbool[10];  // zero-filled, no terminator when 10 long
    uint8_t bestelNr1;       // bits 8-15 of the order number
    uint8_t bestelNr2;
    uint8_t bestelNr3;
    uint8_t reserve[39];

    static constexpr std::size_t kStoredSize = 64;
    void SetValutaSymbool(const AnsiString& symbool);
    AnsiString GetValutaSymbool() const;
};

// The text of a transaction; the free link is the first field.
struct tv_kas_tekst {
    int32_t mutNr;  // record 1: the first free record
    char tekst[80];

    static constexpr std::size_t kStoredSize = 84;
    static int ReservedRecs() { return 1; }
    int32_t GetVrijeLijst() const { return mutNr; }
    void SetVrijeLijst(int32_t v) { mutNr = v; }
    // At most 80 characters; the rest of the field zero.
    void SetTekst(const AnsiString& tekst);
    AnsiString GetTekst() const;
};

struct tv_kas_btw_rgls : ztlib::GekoppeldRecord<tv_kas_btw_rgls> {
    int32_t mutNr;
    int32_t vorige;
    int32_t volgende;  // record 1: the first free record
    int16_t btwCode;
    double btwPerc;
    double omzet;  // excluding VAT
    double btw;

    static constexpr std::size_t kStoredSize = 38;
    static int ReservedRecs() { return 1; }
};

struct tv_kas_rek_rgls : ztlib::GekoppeldRecord<tv_kas_rek_rgls> {
    int32_t rekening;
    double bedrag;
    int32_t mutNr;
    int32_t vorige;
    int32_t volgende;  // record 1: the first free record

    static constexpr std::size_t kStoredSize = 24;
    static int ReservedRecs() { return 1; }
};

// One text line under a payment method of a transaction.
struct tv_kas_bw_detail_rgl : ztlib::GekoppeldRecord<tv_kas_bw_detail_rgl> {
    int32_t betaalwijze;  // 16-bit method stored sign-extended
    int32_t mutNr;
    int32_t vorige;
    int32_t volgende;  // record 1: the first free record
    char tekst[80];    // at most 79 characters and a NUL
    uint8_t reserve[32];

    static constexpr std::size_t kStoredSize = 128;
    static int ReservedRecs() { return 1; }
    void SetTekst(const AnsiString& tekst);
    AnsiString GetTekst() const;
};

// Points of a transaction while branch management is active, record n =
// transaction n.
struct tv_kas_mut_punten {
    int32_t relatieNr;
    int32_t punten;

    static constexpr std::size_t kStoredSize = 8;
};

// A cash count. This package reads the day, the sequence, the counted cash
// and what was deposited; the cash-count screen owns the other fields.
struct tv_kas_telling {
    int32_t dagNr;
    int32_t volgNr;
    uint8_t reserve0[8];
    double betaalwijzen[20];  // counted amounts of payment accounts 20 to 39
    double zadirSaldo;        // counted cash
    int32_t aantallen[5][16];
    double afgestort;  // deposited out of the drawer
    int32_t medewerker;
    uint8_t reserve[36];

    static constexpr std::size_t kStoredSize = 552;
};

// Head of a customer's index chain, record number = record of the card.
struct tv_kas_relindex_hfd {
    int32_t eerste;
    int32_t laatste;  // the newest
    uint8_t reserve[32];

    static constexpr std::size_t kStoredSize = 40;
    int32_t GetEerste(int) const { return eerste; }
    int32_t GetLaatste(int) const { return laatste; }
    void SetEerste(int, int32_t v) { eerste = v; }
    void SetLaatste(int, int32_t v) { laatste = v; }
};

// One transaction of a customer; appended at the end, no free list.
struct tv_kas_relindex_lst : ztlib::GekoppeldRecord<tv_kas_relindex_lst> {
    int32_t vorige;  // older
    int32_t volgende;
    int32_t relatieNr;
    int32_t mutNr;

    static constexpr std::size_t kStoredSize = 16;
};

// Head of a customer's deferred-payment chain, record number = record of
// the card.
struct tv_kas_uitgesteld_pnt {
    int32_t eerste;
    int32_t laatste;

    static constexpr std::size_t kStoredSize = 8;
    int32_t GetEerste(int) const { return eerste; }
    int32_t GetLaatste(int) const { return laatste; }
    void SetEerste(int, int32_t v) { eerste = v; }
    void SetLaatste(int, int32_t v) { laatste = v; }
};

// One deferred-payment movement, record n = transaction n.
struct tv_kas_uitgesteld : ztlib::GekoppeldRecord<tv_kas_uitgesteld> {
    int16_t dagNr;
    int32_t relatiePnt;
    double bedrag;  // owed positive, a settlement or deposit negative
    uint16_t jaar;
    uint8_t maand;
    uint8_t dag;
    int32_t vorige;
    int32_t volgende;

    static constexpr std::size_t kStoredSize = 26;
};

// One line of a stored receipt line's revenue split.
struct tv_kas_rgls_omzet : ztlib::GekoppeldRecord<tv_kas_rgls_omzet> {
    int32_t eigenaar;  // the line record it belongs to
    int32_t vorige;
    int32_t volgende;  // record 1: the first free record
    int16_t omzetGroep;
    double perc;
    int16_t btwCode;
    int16_t code2;
    uint8_t reserve[28];

    static constexpr std::size_t kStoredSize = 54;
    static int ReservedRecs() { return 1; }
};

// One preparation method of a stored receipt line; the second-language
// text is UTF-16LE.
struct bereidingswijze : ztlib::GekoppeldRecord<bereidingswijze> {
    char tekst[41];  // at most 40 characters, NUL-terminated
    uint8_t reserve1;
    char16_t taal[40];
    char16_t taalEinde;
    uint8_t reserve2[2];
    double toeslag;
    int32_t vorige;
    int32_t volgende;  // record 1: the first free record
    int32_t eigenaar;  // the line record it belongs to
    uint8_t reserve3[28];

    static constexpr std::size_t kStoredSize = 174;
    static int ReservedRecs() { return 1; }
};

// One on-approval line of a transaction.
struct opzicht_regel : ztlib::GekoppeldRecord<opzicht_regel> {
    int32_t mutNr;
    int32_t vorige;
    int32_t volgende;  // record 1: the first free record
    int32_t artNrPnt;
    int32_t artNr;
    double aantal;
    double korting;
    double prijs;
    int32_t tekstRec;
    int16_t stuksJaar;
    int32_t stuksNr;
    uint8_t reserve[32];

    static constexpr std::size_t kStoredSize = 86;
    static int ReservedRecs() { return 1; }
};

// One approved card payment; appended, no reserved record. The receipt
// text of the terminal lies in the year's blob file.
struct tv_kas_eft_transactie {
    int32_t vorige;  // of the same booked transaction
    int32_t volgende;
    int32_t mutNr;  // 0 = not linked yet
    int32_t blob;
    double bedrag;
    int32_t code;  // one byte, sign-extended
    ztlib::DOS_datumtijd_type kasTijd;
    ztlib::DOS_datumtijd_type terminalTijd;
    char terminal[40];    // "%-39.39s"
    char transactie[20];  // "%-19.19s"
    char kaart[20];       // "%-19.19s"
    uint8_t reserve[63];
    uint8_t vlaggen;  // bit 0 signature

    static constexpr std::size_t kStoredSize = 186;
};

#pragma pack(pop)

static_assert(sizeof(tv_kas_dag_pnt) == 8 && offsetof(tv_kas_dag_pnt, laatste) == 4);
static_assert(sizeof(tv_kas_dagvolgnr) == 67);
static_assert(offsetof(tv_kas_dagvolgnr, vorige) == 4 && offsetof(tv_kas_dagvolgnr, volgende) == 8 &&
              offsetof(tv_kas_dagvolgnr, volgNr) == 12 && offsetof(tv_kas_dagvolgnr, medewerker) == 16 &&
              offsetof(tv_kas_dagvolgnr, uur) == 20 && offsetof(tv_kas_dagvolgnr, seconde) == 22 &&
              offsetof(tv_kas_dagvolgnr, eersteMut) == 23 && offsetof(tv_kas_dagvolgnr, laatsteMut) == 27 &&
              offsetof(tv_kas_dagvolgnr, beginSaldo) == 31 && offsetof(tv_kas_dagvolgnr, eindSaldo) == 39 &&
              offsetof(tv_kas_dagvolgnr, vlaggen) == 59 && offsetof(tv_kas_dagvolgnr, telling) == 60 &&
              offsetof(tv_kas_dagvolgnr, reserve2) == 64);
static_assert(sizeof(tv_kas_mut) == 70);
static_assert(offsetof(tv_kas_mut, vorige) == 8 && offsetof(tv_kas_mut, volgende) == 12 &&
              offsetof(tv_kas_mut, eersteBtw) == 16 && offsetof(tv_kas_mut, eersteArt) == 20 &&
              offsetof(tv_kas_mut, eersteRek) == 24 && offsetof(tv_kas_mut, tekstRec) == 28 &&
              offsetof(tv_kas_mut, relatiePnt) == 32 && offsetof(tv_kas_mut, finJaar) == 36 &&
              offsetof(tv_kas_mut, finNr) == 38 && offsetof(tv_kas_mut, orderJaar) == 42 &&
              offsetof(tv_kas_mut, orderNr) == 44 && offsetof(tv_kas_mut, dag) == 48 &&
              offsetof(tv_kas_mut, maand) == 50 && offsetof(tv_kas_mut, uur) == 52 &&
              offsetof(tv_kas_mut, minuut) == 54 && offsetof(tv_kas_mut, seconde) == 56 &&
              offsetof(tv_kas_mut, medewerker) == 58 && offsetof(tv_kas_mut, vlaggen) == 60 &&
              offsetof(tv_kas_mut, bestelNr0) == 61 && offsetof(tv_kas_mut, totaal) == 62);
static_assert(sizeof(tv_kas_mut_ex) == 32);
static_assert(offsetof(tv_kas_mut_ex, tafelNr) == 4 && offsetof(tv_kas_mut_ex, kamerNr) == 8 &&
              offsetof(tv_kas_mut_ex, orderNr) == 12 && offsetof(tv_kas_mut_ex, extraTekstRec) == 16 &&
              offsetof(tv_kas_mut_ex, activiteit) == 20 && offsetof(tv_kas_mut_ex, valutaBedrag) == 24);
static_assert(sizeof(tv_kas_mut_ex2) == 70);
static_assert(offsetof(tv_kas_mut_ex2, regNr) == 2 && offsetof(tv_kas_mut_ex2, wisselgeld) == 6 &&
              offsetof(tv_kas_mut_ex2, omzetPunten) == 14 && offsetof(tv_kas_mut_ex2, relatieNr) == 18 &&
              offsetof(tv_kas_mut_ex2, nawRec) == 22 && offsetof(tv_kas_mut_ex2, eersteEft) == 26 &&
              offsetof(tv_kas_mut_ex2, aanbetSoort) == 30 && offsetof(tv_kas_mut_ex2, aanbetJaar) == 32 &&
              offsetof(tv_kas_mut_ex2, aanbetNr) == 34 && offsetof(tv_kas_mut_ex2, eersteOpzicht) == 38 &&
              offsetof(tv_kas_mut_ex2, opzichtRetourId) == 42 && offsetof(tv_kas_mut_ex2, munten) == 50 &&
              offsetof(tv_kas_mut_ex2, postcode) == 58 && offsetof(tv_kas_mut_ex2, eersteBwDetail) == 66);
static_assert(sizeof(tv_kas_mut_ex3) == 64);
static_assert(offsetof(tv_kas_mut_ex3, valutaKoers) == 4 && offsetof(tv_kas_mut_ex3, valutaSymbool) == 12 &&
              offsetof(tv_kas_mut_ex3, bestelNr1) == 22 && offsetof(tv_kas_mut_ex3, bestelNr3) == 24 &&
              offsetof(tv_kas_mut_ex3, reserve) == 25);
static_assert(sizeof(tv_kas_tekst) == 84 && offsetof(tv_kas_tekst, tekst) == 4);
static_assert(sizeof(tv_kas_btw_rgls) == 38);
static_assert(offsetof(tv_kas_btw_rgls, vorige) == 4 && offsetof(tv_kas_btw_rgls, volgende) == 8 &&
              offsetof(tv_kas_btw_rgls, btwCode) == 12 && offsetof(tv_kas_btw_rgls, btwPerc) == 14 &&
              offsetof(tv_kas_btw_rgls, omzet) == 22 && offsetof(tv_kas_btw_rgls, btw) == 30);
static_assert(sizeof(tv_kas_rek_rgls) == 24);
static_assert(offsetof(tv_kas_rek_rgls, bedrag) == 4 && offsetof(tv_kas_rek_rgls, mutNr) == 12 &&
              offsetof(tv_kas_rek_rgls, vorige) == 16 && offsetof(tv_kas_rek_rgls, volgende) == 20);
static_assert(sizeof(tv_kas_bw_detail_rgl) == 128);
static_assert(offsetof(tv_kas_bw_detail_rgl, mutNr) == 4 && offsetof(tv_kas_bw_detail_rgl, vorige) == 8 &&
              offsetof(tv_kas_bw_detail_rgl, volgende) == 12 && offsetof(tv_kas_bw_detail_rgl, tekst) == 16 &&
              offsetof(tv_kas_bw_detail_rgl, reserve) == 96);
static_assert(sizeof(tv_kas_mut_punten) == 8);
static_assert(sizeof(tv_kas_telling) == 552);
static_assert(offsetof(tv_kas_telling, volgNr) == 4 && offsetof(tv_kas_telling, betaalwijzen) == 16 &&
              offsetof(tv_kas_telling, zadirSaldo) == 176 && offsetof(tv_kas_telling, aantallen) == 184 &&
              offsetof(tv_kas_telling, afgestort) == 504 && offsetof(tv_kas_telling, medewerker) == 512);
static_assert(sizeof(tv_kas_relindex_hfd) == 40 && offsetof(tv_kas_relindex_hfd, reserve) == 8);
static_assert(sizeof(tv_kas_relindex_lst) == 16);
static_assert(offsetof(tv_kas_relindex_lst, volgende) == 4 && offsetof(tv_kas_relindex_lst, relatieNr) == 8 &&
              offsetof(tv_kas_relindex_lst, mutNr) == 12);
static_assert(sizeof(tv_kas_uitgesteld_pnt) == 8);
static_assert(sizeof(tv_kas_uitgesteld) == 26);
static_assert(offsetof(tv_kas_uitgesteld, relatiePnt) == 2 && offsetof(tv_kas_uitgesteld, bedrag) == 6 &&
              offsetof(tv_kas_uitgesteld, jaar) == 14 && offsetof(tv_kas_uitgesteld, maand) == 16 &&
              offsetof(tv_kas_uitgesteld, dag) == 17 && offsetof(tv_kas_uitgesteld, vorige) == 18 &&
              offsetof(tv_kas_uitgesteld, volgende) == 22);
static_assert(sizeof(tv_kas_rgls_omzet) == 54);
static_assert(offsetof(tv_kas_rgls_omzet, vorige) == 4 && offsetof(tv_kas_rgls_omzet, volgende) == 8 &&
              offsetof(tv_kas_rgls_omzet, omzetGroep) == 12 && offsetof(tv_kas_rgls_omzet, perc) == 14 &&
              offsetof(tv_kas_rgls_omzet, btwCode) == 22 && offsetof(tv_kas_rgls_omzet, code2) == 24 &&
              offsetof(tv_kas_rgls_omzet, reserve) == 26);
static_assert(sizeof(bereidingswijze) == 174);
static_assert(offsetof(bereidingswijze, taal) == 42 && offsetof(bereidingswijze, taalEinde) == 122 &&
              offsetof(bereidingswijze, toeslag) == 126 && offsetof(bereidingswijze, vorige) == 134 &&
              offsetof(bereidingswijze, volgende) == 138 && offsetof(bereidingswijze, eigenaar) == 142 &&
              offsetof(bereidingswijze, reserve3) == 146);
static_assert(sizeof(opzicht_regel) == 86);
static_assert(offsetof(opzicht_regel, artNrPnt) == 12 && offsetof(opzicht_regel, artNr) == 16 &&
              offsetof(opzicht_regel, aantal) == 20 && offsetof(opzicht_regel, korting) == 28 &&
              offsetof(opzicht_regel, prijs) == 36 && offsetof(opzicht_regel, tekstRec) == 44 &&
              offsetof(opzicht_regel, stuksJaar) == 48 && offsetof(opzicht_regel, stuksNr) == 50 &&
              offsetof(opzicht_regel, reserve) == 54);
static_assert(sizeof(tv_kas_eft_transactie) == 186);
static_assert(offsetof(tv_kas_eft_transactie, bedrag) == 16 && offsetof(tv_kas_eft_transactie, code) == 24 &&
              offsetof(tv_kas_eft_transactie, kasTijd) == 28 &&
              offsetof(tv_kas_eft_transactie, terminalTijd) == 35 &&
              offsetof(tv_kas_eft_transactie, terminal) == 42 &&
              offsetof(tv_kas_eft_transactie, transactie) == 82 &&
              offsetof(tv_kas_eft_transactie, kaart) == 102 &&
              offsetof(tv_kas_eft_transactie, reserve) == 122 &&
              offsetof(tv_kas_eft_transactie, vlaggen) == 185);

using t_FileKasDagPnt = ztlib::RecordCache<tv_kas_dag_pnt>;
using t_FileKasDagVolgnr = ztlib::RecordCache<tv_kas_dagvolgnr>;
using t_FileKasMut = ztlib::RecordCache<tv_kas_mut>;
using t_FileKasMutEx = ztlib::RecordCache<tv_kas_mut_ex>;
using t_FileKasMutEx2 = ztlib::RecordCache<tv_kas_mut_ex2>;
using t_FileKasMutEx3 = ztlib::RecordCache<tv_kas_mut_ex3>;
using t_FileKasTekst = ztlib::RecordCache<tv_kas_tekst>;
using t_FileKasBtwRgls = ztlib::RecordCache<tv_kas_btw_rgls>;
using t_FileKasRekRgls = ztlib::RecordCache<tv_kas_rek_rgls>;
using t_FileKasBwDetail = ztlib::RecordCache<tv_kas_bw_detail_rgl>;
using t_FileKasMutPunten = ztlib::RecordCache<tv_kas_mut_punten>;
using t_FileKasTelling = ztlib::RecordCache<tv_kas_telling>;
using t_FileRelIndexHfd = ztlib::RecordCache<tv_kas_relindex_hfd>;
using t_FileRelIndexLst = ztlib::RecordCache<tv_kas_relindex_lst>;
using t_FileUitgesteldPnt = ztlib::RecordCache<tv_kas_uitgesteld_pnt>;
using t_FileUitgesteld = ztlib::RecordCache<tv_kas_uitgesteld>;
using t_FileFbFlags = ztlib::RecordCache<uint8_t>;

// The record number of day sequence volgnr on day dagnr of the year, found
// along the day's chain; 0 when the day has none with that number.
int32_t ZoekDagVolgnr(t_FileKasDagVolgnr& volgnrs, int jaar, int32_t volgnr, t_FileKasDagPnt& dagen,
                      int32_t dagnr);

// The kitchen order number: its low byte in the transaction, the next three,
// lowest first, in the third extension.
void SetBestelNr(tv_kas_mut& mut, tv_kas_mut_ex3& ex3, uint32_t bestelNr);
uint32_t GetBestelNr(const tv_kas_mut& mut, const tv_kas_mut_ex3& ex3);

// A writer that changes several records of a till's transaction files: it
// holds the till's lock "mutatie" (a nested hold when its caller holds it
// already) and one journal scope named after it, so a stop leaves the files
// as they were before or after, and the next writer rolls back a leftover.
// Raises EMRuntime when the lock is not given.
class MutatieScope {
public:
    explicit MutatieScope(int zadir);
    ~MutatieScope();
    MutatieScope(const MutatieScope&) = delete;
    MutatieScope& operator=(const MutatieScope&) = delete;

    void Attach(ztlib::RecordCacheImpl& cache) { m_Journaal->Attach(cache); }
    void Commit() { m_Journaal->Commit(); }

private:
    AnsiString m_Lock;
    std::unique_ptr<ztlib::RecordJournal> m_Journaal;
};

// Stores one upload flag (0: to upload) at record nr.
void SchrijfFbFlag(t_FileFbFlags& flags, int jaar, int32_t nr, uint8_t waarde);

}  // namespace Devudo
