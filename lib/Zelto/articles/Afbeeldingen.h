#pragma once
// Numbered images of an article: per article a chain of image records in
// "afb_art_rgl.zltd", headed by the article's record in "afb_art_hfd.zltd"
// (record number = the article's record in "voor"), in ascending image
// number; the image files are copies in the image folder (setting "DataMap"
// of section "Artikelen"), spread over two levels of sub-folders.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Zelto/articles/Keten.h"
#include "Zelto/storage/RecordCache.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

namespace ztlib {

#pragma pack(push, 1)
struct artikel_afbeelding_pnt {
    int32_t kaartnr;
    int32_t eerste;  // first record of the chain, 0 = none
    uint8_t reserve[16];

    static constexpr std::size_t kStoredSize = 24;
    static int ReservedRecs() { return 0; }
};
// Record 1 heads the free list.
struct artikel_afbeelding : GekoppeldRecord<artikel_afbeelding> {
    int32_t kaartnr;
    int32_t vorige;
    int32_t volgende;
    int32_t volgnr;
    char naam[64];  // the copy's file name in the image folder
    double datum;
    uint8_t reserve[32];

    static constexpr std::size_t kStoredSize = 120;
    static int ReservedRecs() { return 1; }
};
#pragma pack(pop)
static_assert(offsetof(artikel_afbeelding, volgnr) == 12 && offsetof(artikel_afbeelding, naam) == 16 &&
              offsetof(artikel_afbeelding, datum) == 80);

struct Afbeelding {
    int32_t volgnr = 0;
    AnsiString pad;  // empty when the stored name is shorter than 20 characters
    TDateTime datum;
};

class Afbeeldingen {
public:
    Afbeeldingen();

    // By ascending image number.
    std::vector<Afbeelding> GetArtikelAfbeeldingen(long kaartnr, long recnr);
    // Copies the source into the image folder and stores the copy under the
    // image number.
    void OpslaanArtikelAfb(long kaartnr, long recnr, int volgnr, const AnsiString& bron);
    // Stores or replaces the record of the image number; a replaced image's
    // old file is deleted first.
    void OpslaanArtikelAfbImpl(long kaartnr, long recnr, int volgnr, const AnsiString& naam);
    // Removes the image and its file; nothing when the number is not there.
    void VerwijderArtikelAfb(long kaartnr, long recnr, int volgnr);

    AnsiString GetPad() const;
    AnsiString GetVolledigPad(const AnsiString& naam) const;
    // Copies the source into the image folder under a name of its own: a
    // digest followed by the source's extension. Every copy gets a new name,
    // so two articles (or an image replaced from the same source) never share
    // one file. Raises EMRuntime when the copy fails.
    AnsiString KopieerNieuweAfbeelding(const AnsiString& bron);
    // Deletes the file from the image folder; a file that is already gone is
    // no error. Raises EMRuntime when it is there and cannot be deleted.
    void VerwijderBestand(const AnsiString& naam);

private:
    RecordCache<artikel_afbeelding_pnt> m_Pnt;
    RecordCache<artikel_afbeelding> m_Rgl;
};

}  // namespace ztlib
