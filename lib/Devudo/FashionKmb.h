#pragma once
// The colour/size matrix of fashion articles: per article a list of colour
// names (rows), a list of size names (columns) and, for every colour/size
// pair that ever received goods, a cell record with its stock.
//
// Files, all in the administration folder, without year suffix:
//   fshkmb.pnt    pointer record per article (record number = the article's
//                 record in the card file "voor")
//   fshkmb.sub    cell records, chained per article; record 1 heads the
//                 free list
//   fshkmbkl.tkt  colour names, one text list per article
//   fshkmbma.tkt  size names, one text list per article
//   fshkmb.idx    blob file (blocks of 512): per article its cell index, 6
//                 bytes per cell (colour, size, cell record) in creation
//                 order
//
// Writers hold the named lock "fsh": PutKmb takes it itself, callers of
// SaveElem, UpdateElem, UpdateVoorraad and VerwijderKmb hold it around them.
// Every change that touches more than one record or file runs in one record
// journal scope ("fsh.jnl"), which joins a scope the caller has open: a stop
// halfway never leaves a cell without its chain link or index entry.
//
// Colour and size numbers are 1-based. The index holds them in one byte
// each: callers keep to MaxKleuren and MaxMaten.
//
// An object serves one thread and one task; its files reopen on their next
// use after CloseAll, the blob file included.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Zelto/cardlayouts/BestVerwijderControle.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/storage/TekstLijst.h"
#include "rtl/AnsiString.h"

namespace ztlib {
class BlobFile;
class TBestSource;
}  // namespace ztlib

namespace Devudo {

#pragma pack(push, 1)
struct fashion_kmb_hfd_strukt {
    int32_t ArtNr;  // owner; 0 = free
    int32_t EersteCel;
    int32_t LaatsteCel;
    int32_t KleurLijst;
    int32_t MaatLijst;
    int32_t IndexBlob;
    uint8_t Reserve[40];

    static constexpr std::size_t kStoredSize = 64;
    static int ReservedRecs() { return 0; }
    int32_t GetEerste(int) const { return EersteCel; }
    int32_t GetLaatste(int) const { return LaatsteCel; }
    void SetEerste(int, int32_t v) { EersteCel = v; }
    void SetLaatste(int, int32_t v) { LaatsteCel = v; }
};

struct fashion_kmb_sub_strukt {
    int32_t Vorige;
    int32_t Volgende;  // also the free list
    int32_t ArtNr;
    int16_t Kleur;
    int16_t Maat;
    uint8_t Reserve1[21];
    double Waarde1;
    double Waarde2;
    double Voorraad;
    uint8_t Reserve2[56];

    static constexpr std::size_t kStoredSize = 117;
    static int ReservedRecs() { return 1; }
    int32_t GetVrijeLijst() const { return Volgende; }
    void SetVrijeLijst(int32_t v) { Volgende = v; }
    int32_t GetAn(int) const { return Volgende; }
    void SetAn(int, int32_t v) { Volgende = v; }
    int32_t GetVn(int) const { return Vorige; }
    void SetVn(int, int32_t v) { Vorige = v; }
};

// One entry of an article's cell index.
struct fashion_kmb_idx_strukt {
    uint8_t Kleur;
    uint8_t Maat;
    int32_t SubRecNr;
};
#pragma pack(pop)
static_assert(sizeof(fashion_kmb_hfd_strukt) == 64);
static_assert(offsetof(fashion_kmb_hfd_strukt, IndexBlob) == 20 &&
              offsetof(fashion_kmb_hfd_strukt, Reserve) == 24);
static_assert(sizeof(fashion_kmb_sub_strukt) == 117);
static_assert(offsetof(fashion_kmb_sub_strukt, Kleur) == 12 && offsetof(fashion_kmb_sub_strukt, Maat) == 14 &&
              offsetof(fashion_kmb_sub_strukt, Waarde1) == 37 &&
              offsetof(fashion_kmb_sub_strukt, Waarde2) == 45 &&
              offsetof(fashion_kmb_sub_strukt, Voorraad) == 53 &&
              offsetof(fashion_kmb_sub_strukt, Reserve2) == 61);
static_assert(sizeof(fashion_kmb_idx_strukt) == 6 && offsetof(fashion_kmb_idx_strukt, SubRecNr) == 2);

using t_FileFashionKmbHfd = ztlib::RecordCache<fashion_kmb_hfd_strukt>;
using t_FileFashionKmbSub = ztlib::RecordCache<fashion_kmb_sub_strukt>;

class FashionKmb {
public:
    struct stKmbElem {
        bool Aanwezig = false;  // read from a cell record
        double Voorraad = 0.0;
        double Waarde1 = 0.0;
        double Waarde2 = 0.0;
        long SubRecNr = 0;    // 0: the cell has no record
        double Aantal = 0.0;  // quantity selected for the cell; never stored
    };
    typedef std::vector<stKmbElem> stMatrix;
    struct stKmbSelectie {
        int Kleur = 0;
        int Maat = 0;
        double Aantal = 0.0;
    };

    FashionKmb();
    ~FashionKmb();
    FashionKmb(const FashionKmb&) = delete;
    FashionKmb& operator=(const FashionKmb&) = delete;

    void CloseAll();
    // CloseAll, then the named lock "fsh" (waiting in its dialog); false when
    // not obtained.
    bool Lock();
    bool Unlock();

    // ---- the current article
    void SetArtikel(long artNr, long artNrPnt);
    bool InlezenKmb(long artNr, long artNrPnt);
    // Reads the colour and size lists; false (lists empty) when the card at
    // ArtNrPnt does not carry ArtNr or the pointer record is another's.
    bool GetKmb();
    // Writes both lists and the pointer record under the lock "fsh"; false,
    // nothing written, when the lock is not obtained.
    bool PutKmb();
    bool OpslaanKmb() { return PutKmb(); }

    unsigned GetAantalKleuren() const { return AantalKleuren; }
    unsigned GetAantalMaten() const { return AantalMaten; }
    // Appends unless the exact name is in the list already (then false).
    bool AddKleur(const AnsiString& naam);
    bool AddMaat(const AnsiString& naam);
    // "" outside 1..count.
    AnsiString GetKleur(int n);
    AnsiString GetMaat(int n);
    void ChangeKleur(int n, const AnsiString& naam);
    void ChangeMaat(int n, const AnsiString& naam);
    // "K: " colour " / M: " size, both trimmed.
    AnsiString GetKleurMaatRgl(int kleur, int maat);

    // ---- the matrix in memory
    void CreateMatrix(bool behouden);
    void VulMatrix();
    stKmbElem GetMatrixElem(int kleur, int maat);
    void SetMatrixElem(int kleur, int maat, const stKmbElem& e);
    bool GetSelectieLijst(std::vector<stKmbSelectie>& lijst) const;

    // ---- header tests
    bool KmbAanwezig(long artNr, long artNrPnt);
    bool KmbInGebruik(long artNr, long artNrPnt);
    // Removes the article's lists and pointer record when it has no cells.
    bool VerwijderKmb(long artNr, long artNrPnt);

    // ---- cells on file
    stKmbElem LoadElem(int kleur, int maat);
    bool SaveElem(int kleur, int maat, const stKmbElem& e);
    // Adds aantal to the cell's stock (rounded to 4 decimals), creating the
    // cell when absent.
    bool UpdateElem(int kleur, int maat, double aantal);
    double GetVoorraad(long artNr, long artNrPnt, int kleur, int maat);
    bool UpdateVoorraad(long artNr, long artNrPnt, int kleur, int maat, double aantal);

    long ArtNr = 0;
    long ArtNrPnt = 0;
    int MaxKleuren = 99;
    int MaxMaten = 38;

private:
    ztlib::BlobFile& Blob();
    std::vector<fashion_kmb_idx_strukt> LeesIndex(int32_t blob);
    // The first index entry of (kleur, maat) with a cell record; 0 when none.
    int32_t ZoekCel(int32_t blob, int kleur, int maat);
    // A new cell record at the end of the article's chain with its index
    // entry; the caller has a journal scope open.
    int32_t NieuweCel(fashion_kmb_sub_strukt rec, int kleur, int maat);
    // Attaches every file of the object to the scope.
    void Journaal(ztlib::RecordJournal& journaal);

    std::unique_ptr<ztlib::TBestSource> m_Voor;
    t_FileFashionKmbHfd t_FileHfd;
    t_FileFashionKmbSub t_FileSub;
    ztlib::t_TekstCache m_Kleuren;
    ztlib::t_TekstCache m_Maten;
    std::unique_ptr<ztlib::BlobFile> m_Blob;
    unsigned AantalKleuren = 0;
    unsigned AantalMaten = 0;
    std::vector<stMatrix> Matrix;
    std::vector<AnsiString> Kleuren;
    std::vector<AnsiString> Maten;
};

// The matrix's part in deleting an article card: a matrix with cells keeps
// the card, one without goes with it.
class FashionKmbVerwCtrl : public ztlib::BestVerwijderControle {
public:
    void Setup(const AnsiString& bestNaam) override;
    void TearDown() override;
    AnsiString GetBestNaam() override { return "voor"; }
    AnsiString GetLockNaam() override { return "fsh"; }
    int Controleer(long kaartNr, long recNr, AnsiString& tekst) override;
    void Verwijder(long kaartNr, long recNr) override;

private:
    FashionKmb m_Kmb;
};

}  // namespace Devudo

// The package's delete checks, called by the card files' delete register.
extern "C" void _BestVerwijderControle_devudo();
