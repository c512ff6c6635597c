#include "Zelto/articles/ArtikelSpecs.h"

#include <cstring>
#include <limits>
#include <memory>

#include "Zelto/EZelto.h"
#include "Zelto/storage/BlobFile.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/storage/RecordJournal.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"

namespace ztlib {

const char* const c_FileArtSpecPntNaam = "artspec.pnt";
const char* const c_FileArtSpecDatNaam = "artspec.dat";
const int c_FileArtSpecDatBlokSize = 256;
const char* const c_FileArtSpecLockNaam = "artspec";

namespace {

int32_t LeesInt(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void SchrijfInt(uint8_t* p, int32_t v) {
    std::memcpy(p, &v, 4);
}

}  // namespace

int ArtikelSpecs::getSpecNr(const AnsiString& naam) const {
    for (size_t i = 0; i < specs.size(); ++i)
        if (specs[i].naam.str() == naam.str()) return static_cast<int>(i);
    return -1;
}

AnsiString ArtikelSpecs::getSpecName(int i) const {
    ZT_PRECONDITION(i >= 0 && i < getSpecCount());
    return specs[static_cast<size_t>(i)].naam;
}

AnsiString ArtikelSpecs::getSpecValue(int i) const {
    ZT_PRECONDITION(i >= 0 && i < getSpecCount());
    return specs[static_cast<size_t>(i)].waarde;
}

int ArtikelSpecs::getTotalBinSize() const {
    size_t grootte = 12 + 4 * specs.size();
    for (const t_Spec& s : specs) grootte += 8 + s.naam.str().size() + s.waarde.str().size();
    ZT_PRECONDITION(grootte <= static_cast<size_t>(std::numeric_limits<int32_t>::max()));
    return static_cast<int>(grootte);
}

void ArtikelSpecs::MaakBin(uint8_t*& blok) const {
    const int grootte = getTotalBinSize();
    blok = new uint8_t[static_cast<size_t>(grootte)];
    SchrijfInt(blok, recordNr);
    SchrijfInt(blok + 4, artikelNr);
    SchrijfInt(blok + 8, getSpecCount());
    size_t p = 12 + 4 * specs.size();
    for (size_t i = 0; i < specs.size(); ++i) {
        const std::string& naam = specs[i].naam.str();
        const std::string& waarde = specs[i].waarde.str();
        SchrijfInt(blok + 12 + 4 * i, static_cast<int32_t>(p));
        SchrijfInt(blok + p, static_cast<int32_t>(naam.size()));
        SchrijfInt(blok + p + 4, static_cast<int32_t>(waarde.size()));
        std::memcpy(blok + p + 8, naam.data(), naam.size());
        std::memcpy(blok + p + 8 + naam.size(), waarde.data(), waarde.size());
        p += 8 + naam.size() + waarde.size();
    }
}

void ArtikelSpecs::VanBin(const uint8_t* blok) {
    VanBin(blok, std::numeric_limits<int32_t>::max());
}

void ArtikelSpecs::VanBin(const uint8_t* blok, int32_t grootte) {
    const int64_t g = grootte;
    auto beschadigd = [&]() {
        throw EMRCorrupt(ZltFormat(_TAAL("Specificaties van kaart {1} zijn beschadigd."))
                             << AnsiString(recordNr),
                         ZT_OPERATION_LOCATION("ArtikelSpecs::VanBin"));
    };
    if (g < 12) beschadigd();
    const int32_t n = LeesInt(blok + 8);
    if (n < 0 || 12 + 4 * static_cast<int64_t>(n) > g) beschadigd();
    std::vector<t_Spec> nieuw;
    nieuw.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const int64_t p = LeesInt(blok + 12 + 4 * static_cast<int64_t>(i));
        if (p < 0 || p + 8 > g) beschadigd();
        const int64_t l1 = LeesInt(blok + p), l2 = LeesInt(blok + p + 4);
        if (l1 < 0 || l2 < 0 || p + 8 + l1 + l2 > g) beschadigd();
        const char* tekst = reinterpret_cast<const char*>(blok + p + 8);
        nieuw.push_back(t_Spec{AnsiString(std::string(tekst, static_cast<size_t>(l1))),
                               AnsiString(std::string(tekst + l1, static_cast<size_t>(l2)))});
    }
    recordNr = LeesInt(blok);
    artikelNr = LeesInt(blok + 4);
    specs = std::move(nieuw);
}

bool ArtikelSpecs::LeesSpecs(int32_t artikel, int32_t record) {
    artikelNr = artikel;
    recordNr = record;
    RecordCache<WIN_aspec_pnt> pnt(c_FileArtSpecPntNaam, NONE, true, false);
    BlobFile dat(c_FileArtSpecDatNaam, c_FileArtSpecDatBlokSize);
    const WIN_aspec_pnt p = pnt.Record(recordNr);
    if (p.artikelNr != artikelNr || p.blobNr <= 0) return false;
    const long grootte = dat.Grote(p.blobNr);
    if (grootte < 0 || grootte > std::numeric_limits<int32_t>::max()) {
        throw EMRCorrupt(ZltFormat(_TAAL("Specificaties van kaart {1} zijn beschadigd."))
                             << AnsiString(recordNr),
                         ZT_OPERATION_LOCATION("ArtikelSpecs::LeesSpecs"));
    }
    std::unique_ptr<uint8_t[]> blok(new uint8_t[static_cast<size_t>(grootte) + 1]);
    dat.Inlezen(p.blobNr, blok.get());
    VanBin(blok.get(), static_cast<int32_t>(grootte));
    return true;
}

void ArtikelSpecs::OpslaanSpecs() {
    RecordJournal journaal(AnsiString(c_FileArtSpecLockNaam) + ".jnl");
    RecordCache<WIN_aspec_pnt> pnt(c_FileArtSpecPntNaam, NONE, false, false);
    BlobFile dat(c_FileArtSpecDatNaam, c_FileArtSpecDatBlokSize);
    journaal.Attach(pnt);
    journaal.Attach(dat);
    WIN_aspec_pnt p = pnt.Record(recordNr);
    int32_t blobNr = p.blobNr;
    if (specs.empty()) {
        if (blobNr > 0) dat.Verwijder(blobNr);
        p = WIN_aspec_pnt{0, 0, 0};
    } else {
        uint8_t* ruw = nullptr;
        MaakBin(ruw);
        std::unique_ptr<uint8_t[]> blok(ruw);
        if (blobNr != 0)
            dat.Vervang(blobNr, blok.get(), getTotalBinSize());
        else
            blobNr = static_cast<int32_t>(dat.Nieuw(blok.get(), getTotalBinSize()));
        p = WIN_aspec_pnt{artikelNr, recordNr, blobNr};
    }
    pnt.Store(recordNr, p);
    journaal.Commit();
}

}  // namespace ztlib
