#pragma once
// A tree of named article groups beside the article card file: under each
// parent an ordered list of groups, each with an ordered list of article
// entries (number pairs the caller gives), an optional free text and groups
// of its own to any depth. Files in the data folder:
//
//   "artlst.hfd"    one record per group; record 1 heads the free list,
//                   record 2 is the root whose eersteGroep/laatsteGroep
//                   anchor the top-level groups
//   "artlstex.hfd"  extension record n of group n: its first text block
//   "artlst.sub"    one record per entry; record 1 heads the free list
//   "artlst.tkt"    block file of the texts (the text and a zero byte)
//
// No lock is taken: callers that share the files serialise the changes.
// Each change of several records runs in one journal scope.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Zelto/articles/Keten.h"

#include "Zelto/storage/RecordCache.h"
#include "rtl/AnsiString.h"
#include "rtl/Classes.h"
#include "rtl/Set.h"

namespace ztlib {

class BlobFile;
class RecordJournal;

struct Artikel {
    int32_t nummer1 = 0;
    int32_t nummer2 = 0;
};

enum t_ArtGroepReadOption { agArtikelen = 0, agTekst = 1, agSubGroepen = 2 };
using t_ArtGroepReadOptions = System::Set<t_ArtGroepReadOption, agArtikelen, agSubGroepen>;

// One group in memory; names a stored group through rec.
class ArtGroep {
public:
    ArtGroep();
    ArtGroep(const AnsiString& naam, int32_t rec);
    // The text lines are copied into this group's own list.
    ArtGroep(const ArtGroep& ander);
    ArtGroep& operator=(const ArtGroep& ander);
    ~ArtGroep();

    int32_t GetRec() const { return rec; }

    AnsiString naam;
    bool heeftArtikelen = false;
    bool heeftTekst = false;
    std::vector<Artikel> artikelen;
    TStringList* tekst;  // owned
    std::vector<ArtGroep> subGroepen;
    int32_t rec = 0;  // record in "artlst.hfd"; 0 for a group not from the file
};

#pragma pack(push, 1)
struct WIN_art_lst_hfd : GekoppeldRecord<WIN_art_lst_hfd> {
    int32_t vorige;
    int32_t volgende;  // record 1: the first free record
    char naam[80];
    int32_t ouder;  // 2 for a top-level group
    int32_t eersteGroep;
    int32_t laatsteGroep;
    int32_t eersteArtikel;
    int32_t laatsteArtikel;

    static constexpr std::size_t kStoredSize = 108;
    static int ReservedRecs() { return 2; }
    // As a head: chain 0 its sub-groups, chain 1 its entries.
    int32_t GetEerste(int keten) const { return keten == 0 ? eersteGroep : eersteArtikel; }
    int32_t GetLaatste(int keten) const { return keten == 0 ? laatsteGroep : laatsteArtikel; }
    void SetEerste(int keten, int32_t v) { (keten == 0 ? eersteGroep : eersteArtikel) = v; }
    void SetLaatste(int keten, int32_t v) { (keten == 0 ? laatsteGroep : laatsteArtikel) = v; }
};

struct WIN_art_lst_hfd_ex {
    int32_t tekstBlok;  // first block of the text; 0 or less: none
    char reserve[28];
    static constexpr std::size_t kStoredSize = 32;
};

struct WIN_art_lst_sub : GekoppeldRecord<WIN_art_lst_sub> {
    int32_t vorige;
    int32_t volgende;  // record 1: the first free record
    int32_t groep;
    int32_t nummer1;
    int32_t nummer2;

    static constexpr std::size_t kStoredSize = 20;
    static int ReservedRecs() { return 1; }
};
#pragma pack(pop)
static_assert(sizeof(WIN_art_lst_hfd) == 108);
static_assert(offsetof(WIN_art_lst_hfd, naam) == 8 && offsetof(WIN_art_lst_hfd, ouder) == 88 &&
              offsetof(WIN_art_lst_hfd, eersteGroep) == 92 && offsetof(WIN_art_lst_hfd, laatsteGroep) == 96 &&
              offsetof(WIN_art_lst_hfd, eersteArtikel) == 100 &&
              offsetof(WIN_art_lst_hfd, laatsteArtikel) == 104);
static_assert(sizeof(WIN_art_lst_hfd_ex) == 32);
static_assert(sizeof(WIN_art_lst_sub) == 20);
static_assert(offsetof(WIN_art_lst_sub, groep) == 8 && offsetof(WIN_art_lst_sub, nummer1) == 12 &&
              offsetof(WIN_art_lst_sub, nummer2) == 16);

class ArtikelGroepenMN {
public:
    ArtikelGroepenMN();
    ~ArtikelGroepenMN();
    ArtikelGroepenMN(const ArtikelGroepenMN&) = delete;
    ArtikelGroepenMN& operator=(const ArtikelGroepenMN&) = delete;

    // The groups under ouder (the top level when null), with what opties
    // asks besides names, flags and records. Always true.
    bool getGroepen(const ArtGroep* ouder, std::vector<ArtGroep>& groepen, t_ArtGroepReadOptions opties);
    // False for a null group (the list untouched).
    bool getArtikelen(const ArtGroep* groep, std::vector<Artikel>& artikelen);
    void setArtikelen(const ArtGroep* groep, const std::vector<Artikel>& artikelen);
    // Empties tekst, then fills it with the group's text. True.
    bool getTekst(const ArtGroep* groep, TStrings* tekst);
    // The group's text; a group without one leaves tekst as it was. True.
    bool getTekst(const ArtGroep* groep, AnsiString& tekst);
    void setTekst(const ArtGroep* groep, TStrings* tekst);
    // A new group last under ouder (the top level when null).
    ArtGroep createGroep(const ArtGroep* ouder, const AnsiString& naam);
    // A new group directly before another one, under the same parent.
    ArtGroep createGroepBefore(const ArtGroep* before, const AnsiString& naam);
    // Names are stored cut to 79 characters; a null group does nothing.
    void wijzigGroepNaam(const ArtGroep* groep, const AnsiString& naam);
    // Removes the group with everything under it.
    void destroyGroep(const ArtGroep* groep);
    // Swaps the group with its next (previous) sibling; 0 when there is none.
    int GroepOmlaag(const ArtGroep* groep);
    int GroepOmhoog(const ArtGroep* groep);
    // Frees a list of groups (with everything under each), a list of
    // entries and a text.
    void destroySubLijsten(int32_t eersteGroep, int32_t eersteArtikel, int32_t tekstBlok);

private:
    BlobFile& Teksten();
    void Koppel(RecordJournal& journaal);
    void LeesGroepen(int32_t ouder, std::vector<ArtGroep>& groepen, t_ArtGroepReadOptions opties,
                     KetenLoop& loop);
    void VrijGroepen(int32_t eersteGroep, int32_t eersteArtikel, int32_t tekstBlok, KetenLoop& loop);
    int32_t NieuwRecord(const AnsiString& naam, int32_t ouder);
    int Wissel(const ArtGroep* groep, bool omlaag);

    RecordCache<WIN_art_lst_hfd> m_Hfd;
    RecordCache<WIN_art_lst_hfd_ex> m_Ex;
    RecordCache<WIN_art_lst_sub> m_Sub;
    std::unique_ptr<BlobFile> m_Tkt;
};

}  // namespace ztlib
