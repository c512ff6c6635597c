#pragma once
// The small stores of colour/size (fashion) articles, each call opening and
// closing what it needs in the data folder:
//
//   "maatlst.hfd" / "kleurlst.hfd"  named size and colour lists: record 1
//       heads the free list, record 2 anchors the chain of lists (first in
//       volgende, last in vorige); each list's items are a text in the
//       matching ".sub" text-list file, one item per line
//   "kleurnrs"                colour names; record n is colour number n
//   "artgrpsnrs.zltd"         the article groups 0 .. 9999 with their codes
//   "artgrpkleurvolgnr.zltd"  the last order number per article group and
//       colour: group g and colour k (1 .. 100) in record (g - 1) x 100 + k
//
// Writers of the lists hold the lock "maatlst" or "kleurlst"; a change of
// several records runs in one journal scope.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Zelto/articles/Keten.h"

#include "rtl/AnsiString.h"

namespace ztlib {

struct MaatLijst {
    MaatLijst() = default;
    MaatLijst(const AnsiString& n, int32_t r) : naam(n), rec(r) {}
    AnsiString naam;
    int32_t rec = 0;  // header record; 0 for a list not stored yet
};

struct KleurLijst {
    KleurLijst() = default;
    KleurLijst(const AnsiString& n, int32_t r) : naam(n), rec(r) {}
    AnsiString naam;
    int32_t rec = 0;
};

using t_StringLst = std::vector<AnsiString>;
using t_MaatLijsten = std::vector<MaatLijst>;
using t_KleurLijsten = std::vector<KleurLijst>;

// One size list with its items.
struct stAlleMaatLijsten {
    std::vector<AnsiString> maten;
    // The first item equal to maat ignoring case; -1 when none.
    int32_t GetMaatIdx(const AnsiString& maat) const;
};

struct ArtGrpsNrsLijst {
    int32_t groep = 0;
    AnsiString naam;  // empty: the group is not in use
    int16_t omzgroep = 0;
    int16_t omzcode = 0;
    int16_t btwcode = 0;
    char mitex_code = 0;  // A .. Z, a space for another stored letter, 0 without a record
};

// One size of a colour/size bar; names compare ignoring case.
struct stMaat {
    AnsiString naam;
    int32_t kaartNr = 0;
    int32_t recNr = 0;
    double prijs = 0;
    double bruto = 0;
    double voorraad = 0;

    bool operator==(const AnsiString& tekst) const;
    bool operator<(const stMaat& ander) const;
};

// One colour of a colour/size bar with its sizes.
struct stKleur {
    AnsiString naam;
    std::vector<stMaat> maten;

    bool operator==(const AnsiString& tekst) const;
    bool operator<(const stKleur& ander) const;
};

#pragma pack(push, 1)
struct WIN_maatlst_hfd : GekoppeldRecord<WIN_maatlst_hfd> {
    char naam[24];
    int32_t volgende;  // record 1: the first free record; record 2: the first list
    int32_t vorige;    // record 2: the last list
    int32_t eersteItem;

    static constexpr std::size_t kStoredSize = 36;
    static int ReservedRecs() { return 2; }
    // Record 2 as the head of the chain of lists.
    int32_t GetEerste(int) const { return volgende; }
    int32_t GetLaatste(int) const { return vorige; }
    void SetEerste(int, int32_t v) { volgende = v; }
    void SetLaatste(int, int32_t v) { vorige = v; }
};

struct WIN_kleur_nrs {
    char naam[80];  // 79 characters, blank-padded, and a NUL
    static constexpr std::size_t kStoredSize = 80;
};

struct WIN_art_grps_nrs {
    int32_t groep;
    char naam[42];  // 40 characters, blank-padded, a NUL and a zero
    int16_t omzgroep;
    int16_t omzcode;
    int16_t btwcode;
    char mitex_code;
    char reserve[39];
    static constexpr std::size_t kStoredSize = 92;
};

struct WIN_artgroepkleur_volgnr {
    int32_t groep;
    int32_t kleur;
    int32_t volgnr;  // the last number handed out; 0: none yet
    char reserve[16];
    static constexpr std::size_t kStoredSize = 28;
};
#pragma pack(pop)
static_assert(sizeof(WIN_maatlst_hfd) == 36);
static_assert(offsetof(WIN_maatlst_hfd, volgende) == 24 && offsetof(WIN_maatlst_hfd, vorige) == 28 &&
              offsetof(WIN_maatlst_hfd, eersteItem) == 32);
static_assert(sizeof(WIN_kleur_nrs) == 80);
static_assert(sizeof(WIN_art_grps_nrs) == 92);
static_assert(offsetof(WIN_art_grps_nrs, naam) == 4 && offsetof(WIN_art_grps_nrs, omzgroep) == 46 &&
              offsetof(WIN_art_grps_nrs, omzcode) == 48 && offsetof(WIN_art_grps_nrs, btwcode) == 50 &&
              offsetof(WIN_art_grps_nrs, mitex_code) == 52 && offsetof(WIN_art_grps_nrs, reserve) == 53);
static_assert(sizeof(WIN_artgroepkleur_volgnr) == 28);
static_assert(offsetof(WIN_artgroepkleur_volgnr, kleur) == 4 &&
              offsetof(WIN_artgroepkleur_volgnr, volgnr) == 8 &&
              offsetof(WIN_artgroepkleur_volgnr, reserve) == 12);

// ---- size lists and colour lists; every function returns true.
// Names are stored cut to 22 characters.
bool MaatLijstenInlezen(std::vector<MaatLijst>& lijsten);
bool MaatLijstToevoegen(MaatLijst& lijst);
bool MaatLijstWijzigen(const MaatLijst& lijst);
bool MaatLijstVerwijderen(const MaatLijst& lijst);
bool MaatLijstLeesItems(const MaatLijst& lijst, std::vector<AnsiString>& items);
bool MaatLijstSchrijfItems(const MaatLijst& lijst, const std::vector<AnsiString>& items);
bool KleurLijstenInlezen(std::vector<KleurLijst>& lijsten);
bool KleurLijstToevoegen(KleurLijst& lijst);
bool KleurLijstWijzigen(const KleurLijst& lijst);
bool KleurLijstVerwijderen(const KleurLijst& lijst);
bool KleurLijstLeesItems(const KleurLijst& lijst, std::vector<AnsiString>& items);
bool KleurLijstSchrijfItems(const KleurLijst& lijst, const std::vector<AnsiString>& items);

// Every size list with its items, in stored order; true when there is one.
bool GetAlleMaatLijsten(std::vector<stAlleMaatLijsten>& lijsten);

// 1000 names: 0 empty, n the trimmed name of colour n. True.
bool KleurNrsLezen(std::vector<AnsiString>& namen);
// Stores the names of colours 1 .. 999 (beyond the list: empty). True.
bool KleurNrsSchrijven(const std::vector<AnsiString>& namen);

// 10000 groups, entry i group i. True.
bool ArtGrpsNrsLezen(std::vector<ArtGrpsNrsLijst>& groepen);
// Stores the named groups 1 .. 9999 of a list as ArtGrpsNrsLezen gives it. True.
bool ArtGrpsNrsSchrijven(const std::vector<ArtGrpsNrsLijst>& groepen);

// The next order number of an article group and colour, under the lock
// "artgrpkleurvolgnr"; 0 when the lock is not obtained. A group below 1, a
// colour outside 1 .. 100 raise Exception "Ongeldig groep- of kleurnr!".
int32_t GetArtGroepKleurVolgNr(int32_t groep, int32_t kleur);
// Gives back the last order number handed out when it was not used.
void HerstelArtGroepKleurVolgNr(int32_t groep, int32_t kleur, int32_t volgnr);

// Puts size texts in their natural order: letter sizes by the built-in
// table, plain sizes by the first size list holding them all (else by their
// digits), other letter sizes last.
void KmbSortMaten(std::vector<AnsiString>& maten, const std::vector<stAlleMaatLijsten>& lijsten);

}  // namespace ztlib
