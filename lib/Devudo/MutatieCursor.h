#pragma once
// Readers of a till's stored transactions: a cursor opens the till's record
// files and fills a TolvarMutatie from them, with the parts a set of read
// options names. MutatieCursorRandom reads by key, MutatieCursorDag walks the
// transactions of one booking day in stored order (both ways), and
// MutatieCursorKlant walks one customer's transactions, newest first, year
// by year down to 1981. A cursor takes no lock: what a writer stores is seen
// once it is on disk.
#include <cstdint>
#include <memory>
#include <vector>

#include "Devudo/ArtikelSource.h"
#include "Devudo/BonRegelBestanden.h"
#include "Devudo/KasRecords.h"
#include "Devudo/TolvarMutatie.h"
#include "Zelto/storage/JaarNr.h"
#include "Zelto/storage/TekstLijst.h"
#include "rtl/DateTime.h"
#include "rtl/Set.h"

namespace Devudo {

enum t_skReadOption : uint8_t {
    skBtwRegels = 0,
    skBonRegels = 1,
    skArtikelen = 2,  // with skBonRegels: the lines with their article data
    skRekRegels = 3,
    skTekst = 4,
    skExtraTekst = 5,
};
using t_skReadOptions = System::Set<t_skReadOption, 0, 5>;

class MutatieCursor {
public:
    explicit MutatieCursor(int zadir);
    // Fills mutatie (reset first) with transaction `key` and the parts of the
    // read options last given; moves the previous and next transaction.
    void VulGegegevens(TolvarMutatie& mutatie, const ztlib::JaarNr& key);

protected:
    int m_ZadirNr;
    t_FileKasDagPnt m_Dagen;
    t_FileKasDagVolgnr m_Volgnrs;
    t_FileKasMut m_Muts;
    ztlib::t_TekstCache m_Naw;
    t_FileKasMutEx m_MutEx;
    t_FileKasMutEx2 m_MutEx2;
    t_FileKasMutEx3 m_MutEx3;
    t_FileKasBtwRgls m_Btw;
    BonRegelBestanden m_BonRegels;
    t_FileKasRekRgls m_Rek;
    t_FileKasTekst m_Tekst;
    ztlib::t_TekstCache m_ExtraTekst;
    std::unique_ptr<ArtikelSource> m_Artikelen;  // made on the first read with skArtikelen
    t_skReadOptions m_Opties;
    t_FileOpzichtRegel m_Opzicht;
    ztlib::t_TekstCache m_OpzichtTekst;
    t_FileKasBwDetail m_BwDetail;
    ztlib::t_TekstCache m_ExtraVoet;
    int32_t m_VorigeMut = 0;
    int32_t m_VolgendeMut = 0;
};

class MutatieCursorRandom : public MutatieCursor {
public:
    explicit MutatieCursorRandom(int zadir) : MutatieCursor(zadir) {}
    // Always true; a number beyond the year's file gives an empty transaction.
    bool At(const ztlib::JaarNr& key, t_skReadOptions opties, TolvarMutatie& mutatie);
    // The highest transaction number of the year; 0 without a file.
    int GetAantal(int jaar);
};

class MutatieCursorDag : public MutatieCursor {
public:
    explicit MutatieCursorDag(int zadir) : MutatieCursor(zadir) {}
    // volgNr 0: every sequence of the day; else only that one. False (the
    // transaction untouched) when there is none.
    bool First(TDateTime datum, long volgNr, t_skReadOptions opties, TolvarMutatie& mutatie);
    bool Last(TDateTime datum, long volgNr, t_skReadOptions opties, TolvarMutatie& mutatie);
    bool Next(TolvarMutatie& mutatie);
    bool Prev(TolvarMutatie& mutatie);

private:
    int Jaar() const;
    TDateTime m_Datum = 0;
    long m_VolgNr = 0;
    int32_t m_VolgendeVolgnr = 0;
    int32_t m_VorigeVolgnr = 0;
};

class MutatieCursorKlant : public MutatieCursor {
public:
    explicit MutatieCursorKlant(int zadir);
    // From the current year, or from `jaar`, down to 1981.
    bool First(long relatie, t_skReadOptions opties, TolvarMutatie& mutatie);
    bool First(long relatie, int jaar, t_skReadOptions opties, TolvarMutatie& mutatie);
    bool Next(TolvarMutatie& mutatie);

private:
    long m_Relatie = 0;
    int m_Jaar = 0;
    int32_t m_Huidig = 0;
    t_FileRelIndexHfd m_Hfd;
    t_FileRelIndexLst m_Lst;
};

// The days (1..31, ascending) of the month on which the till has a day
// sequence.
void GetMutatiesAanwezig(int zadir, int jaar, int maand, std::vector<int>& dagen);

}  // namespace Devudo
