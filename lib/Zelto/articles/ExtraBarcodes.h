#pragma once
// Extra barcodes of articles: further codes by which an article of the stock
// card file "voor" is found, each with a quantity and a gross price of its
// own. "barcodeextra.pnt" holds per article record number the ends of the
// article's chain in "barcodeextra.rgl"; record 1 of that file heads its free
// list.
//
// The search works on one sorted copy of all extra barcodes. Reading and
// sorting the whole file is what a search costs, so the sorted copy is kept
// for the process and taken again only when the file has changed since it
// was read (its stamp, see system/FileStamp.h); a search gives the same
// result as reading the file anew.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Zelto/cardlayouts/BestVerwijderControle.h"
#include "Zelto/cards/BestNrEnPnt.h"
#include "Zelto/storage/RecordCache.h"
#include "rtl/AnsiString.h"

namespace ztlib {

#pragma pack(push, 1)
struct WIN_barcode_extra_pnt {
    int32_t eerste;  // first record of the chain, 0: none
    int32_t laatste;
    uint8_t reserve[40];

    static constexpr std::size_t kStoredSize = 48;
    int32_t GetEerste(int) const { return eerste; }
    int32_t GetLaatste(int) const { return laatste; }
    void SetEerste(int, int32_t v) { eerste = v; }
    void SetLaatste(int, int32_t v) { laatste = v; }
};

struct WIN_barcode_extra_rgl {
    int32_t nr;        // card number of the article
    int32_t pnt;       // record number of the article in "voor"
    int32_t vorige;    // previous record of the chain, 0: first
    int32_t volgende;  // next record of the chain, 0: last; free list; record 1: first free
    char barcode[42];  // at most 40 characters, zero-filled
    double aantal;
    double brutoprijs;
    uint8_t reserve[40];

    static constexpr std::size_t kStoredSize = 114;
    static int ReservedRecs() { return 1; }
    int32_t GetVrijeLijst() const { return volgende; }
    void SetVrijeLijst(int32_t v) { volgende = v; }
    int32_t GetAn(int) const { return volgende; }
    void SetAn(int, int32_t v) { volgende = v; }
    int32_t GetVn(int) const { return vorige; }
    void SetVn(int, int32_t v) { vorige = v; }
};
#pragma pack(pop)
static_assert(sizeof(WIN_barcode_extra_pnt) == 48);
static_assert(sizeof(WIN_barcode_extra_rgl) == 114);
static_assert(offsetof(WIN_barcode_extra_rgl, volgende) == 12);
static_assert(offsetof(WIN_barcode_extra_rgl, barcode) == 16);
static_assert(offsetof(WIN_barcode_extra_rgl, aantal) == 58);
static_assert(offsetof(WIN_barcode_extra_rgl, brutoprijs) == 66);

class ExBarcode {
public:
    ExBarcode() = default;
    explicit ExBarcode(const WIN_barcode_extra_rgl& rec);
    // Clears the record, then writes the numbers, the first 40 characters of
    // the barcode, quantity and gross price; the links stay 0.
    void AssignTo(WIN_barcode_extra_rgl& rec) const;
    // Lower-cased texts compared byte by byte.
    bool operator<(const ExBarcode& other) const;
    bool operator<(const AnsiString& tekst) const;
    bool operator==(const AnsiString& tekst) const;
    bool operator!=(const AnsiString& tekst) const { return !(*this == tekst); }
    bool operator==(const BestNrEnPnt& kaart) const { return nr == kaart.nr && pnt == kaart.pnt; }
    bool operator!=(const BestNrEnPnt& kaart) const { return !(*this == kaart); }

    int32_t nr = 0;
    int32_t pnt = 0;
    AnsiString barcode;
    double aantal = 0.0;
    double brutoprijs = 0.0;
};

using t_ExBarcodes = std::vector<ExBarcode>;

class BarcodeExtra {
public:
    BarcodeExtra() = default;
    // The article record number of the first entry equal to the text with
    // its quantity and gross price; 0 and 0.0, 0.0 when there is none.
    long ZoekBarcode(const AnsiString& barcode, double& aantal, double& brutoPrijs);
    // Appends every entry equal to the text; returns how many.
    int ZoekBarcode(const AnsiString& barcode, t_ExBarcodes& gevonden);
    // Takes all extra barcodes of the file, sorted.
    void LeesAlleBarcodes();
    bool LeesFunctie(int32_t recNr, const WIN_barcode_extra_rgl& rec);
    // The next search reads the file again.
    void UpdateBarcodes();

    // Sorted entries with their lower-cased texts, shared between objects
    // while the file is unchanged.
    struct Lijst {
        t_ExBarcodes barcodes;
        std::vector<std::string> sleutels;
    };

private:
    // First entry whose text is not less than the lower-cased text.
    size_t Zoek(const std::string& sleutel) const;

    bool m_Gelezen = false;
    std::shared_ptr<const Lijst> m_Lijst;
    Lijst* m_Vullen = nullptr;  // the list LeesFunctie fills while reading
};

class ExBarcodeAccess {
public:
    ExBarcodeAccess();
    // The article's barcodes in chain order; the card number is not used.
    void ExtraBarcodesInlezen(long kaartNr, long recNr, t_ExBarcodes& lijst);
    // Replaces the article's barcodes by the list; false only when the lock
    // "voor" was asked for and refused.
    bool ExtraBarcodesOpslaan(long kaartNr, long recNr, const t_ExBarcodes& lijst, bool lock);
    void CloseAll();

    RecordCache<WIN_barcode_extra_pnt>& Pointers() { return m_Pnt; }
    RecordCache<WIN_barcode_extra_rgl>& Regels() { return m_Rgl; }

private:
    void Opslaan(int32_t recNr, const t_ExBarcodes& lijst);

    RecordCache<WIN_barcode_extra_pnt> m_Pnt;
    RecordCache<WIN_barcode_extra_rgl> m_Rgl;
};

// Lists an article's extra barcodes among the data deleted with the card,
// and removes them.
class ExtraBarcodesVerwCtrl : public BestVerwijderControle {
public:
    void Setup(const AnsiString& bestNaam) override;
    void TearDown() override;
    AnsiString GetBestNaam() override { return "voor"; }
    AnsiString GetLockNaam() override { return AnsiString(); }
    int Controleer(long kaartNr, long recNr, AnsiString& melding) override;
    void Verwijder(long kaartNr, long recNr) override;

private:
    ExBarcodeAccess m_Access;
};

}  // namespace ztlib
