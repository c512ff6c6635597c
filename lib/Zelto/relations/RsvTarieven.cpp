#include "Zelto/relations/RsvTarieven.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Zelto/dialogs/Meldingen.h"
#include "Zelto/relations/RecordTekst.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/text/Getallen.h"
#include "rtl/SysUtils.h"

namespace ztlib {

namespace {

const char* const kTariefSoorten = "rsv_tariefsoort.dat";
const char* const kKamerTypes = "rsv_kamertype.dat";
const char* const kKamers = "rsv_kamer.dat";
const char* const kPeriodes = "rsv_periode.dat";
const char* const kTarieven = "rsv_tarief.dat";
const char* const kTariefPnt = "rsv_tarief.pnt";

}  // namespace

// ---- rate kinds

stTariefSoort::stTariefSoort() : recNr(0), versie(0), weekDagen{}, aantalDagen(0) {}

bool stTariefSoort::IsWeekDag() const {
    return std::any_of(weekDagen.begin(), weekDagen.end(), [](uint8_t v) { return v != 0; });
}

AnsiString stTariefSoort::GetSoortOmschr() const {
    if (aantalDagen > 0) return IntToStr(aantalDagen) + " dagen";
    AnsiString tekst;
    for (size_t dag = 0; dag < weekDagen.size(); ++dag) {
        if (weekDagen[dag] == 0) continue;
        if (!tekst.IsEmpty()) tekst += ", ";
        tekst += FormatSettings.ShortDayNames[dag];
    }
    return tekst;
}

WIN_rsv_tariefsoort stTariefSoort::GetRcd() const {
    auto rcd = rel::LeegRecord<WIN_rsv_tariefsoort>();
    rcd.inGebruik = 1;
    rel::ZetVeldTekst(rcd.code, code);
    rel::ZetVeldTekst(rcd.omschr, omschr);
    std::memcpy(rcd.weekDagen, weekDagen.data(), sizeof rcd.weekDagen);
    rcd.aantalDagen = aantalDagen;
    rcd.versie = versie;
    return rcd;
}

void stTariefSoort::PutRcd(long nr, const WIN_rsv_tariefsoort& rcd) {
    recNr = static_cast<int32_t>(nr);
    versie = rcd.versie;
    code = rel::VeldTekst(rcd.code);
    omschr = rel::VeldTekst(rcd.omschr);
    aantalDagen = rcd.aantalDagen;
    std::memcpy(weekDagen.data(), rcd.weekDagen, weekDagen.size());
}

// ---- room types

stKamerType::stKamerType() : recNr(0), versie(0) {}

WIN_rsv_kamertype stKamerType::GetRcd() const {
    auto rcd = rel::LeegRecord<WIN_rsv_kamertype>();
    rcd.inGebruik = 1;
    rel::ZetVeldTekst(rcd.code, code);
    rel::ZetVeldTekst(rcd.omschr, omschr);
    rcd.versie = versie;
    return rcd;
}

void stKamerType::PutRcd(long nr, const WIN_rsv_kamertype& rcd) {
    recNr = static_cast<int32_t>(nr);
    versie = rcd.versie;
    code = rel::VeldTekst(rcd.code);
    omschr = rel::VeldTekst(rcd.omschr);
}

bool stKamerType::operator<(const stKamerType& other) const {
    // std::string compares bytes as unsigned: ordinal order.
    return AnsiLowerCase(code).str() < AnsiLowerCase(other.code).str();
}

// ---- rooms

stKamer::stKamer() : recNr(0), versie(0), kamerNr(0), maxPers(0), beginDat(0) {}

WIN_rsv_kamer stKamer::GetRcd() const {
    auto rcd = rel::LeegRecord<WIN_rsv_kamer>();
    rcd.inGebruik = 1;
    rcd.kamerNr = kamerNr;
    rcd.kamerType = kamerType.recNr;
    rel::ZetVeldTekst(rcd.omschr, omschr);
    rcd.versie = versie;
    rcd.maxPers = static_cast<int16_t>(maxPers);
    rcd.beginDat = DateToDatum(beginDat);
    return rcd;
}

void stKamer::PutRcd(long nr, const WIN_rsv_kamer& rcd) {
    recNr = static_cast<int32_t>(nr);
    versie = rcd.versie;
    kamerNr = rcd.kamerNr;
    omschr = rel::VeldTekst(rcd.omschr);
    maxPers = rcd.maxPers;
    beginDat = DatumToDate(rcd.beginDat);
}

// ---- periods

stPeriode::stPeriode() : recNr(0), beginDat(0), eindDat(0) {}

WIN_rsv_periode stPeriode::GetRcd() const {
    auto rcd = rel::LeegRecord<WIN_rsv_periode>();
    rcd.inGebruik = 1;
    rel::ZetVeldTekst(rcd.omschr, omschr);
    rcd.beginDat = DateToDatum(beginDat);
    return rcd;
}

void stPeriode::PutRcd(long nr, const WIN_rsv_periode& rcd) {
    recNr = static_cast<int32_t>(nr);
    beginDat = DatumToDate(rcd.beginDat);
    omschr = rel::VeldTekst(rcd.omschr);
}

// ---- readers

bool InlezenTariefSoorten(std::vector<stTariefSoort>& soorten) {
    soorten.clear();
    RecordCache<WIN_rsv_tariefsoort> cache(kTariefSoorten, NONE, true, true);
    cache.Scan(1, [&](int32_t nr, const WIN_rsv_tariefsoort& rcd) {
        if (rcd.inGebruik != 0) {
            soorten.emplace_back();
            soorten.back().PutRcd(nr, rcd);
        }
        return true;
    });
    return true;
}

bool InlezenKamerTypes(std::vector<stKamerType>& types) {
    types.clear();
    RecordCache<WIN_rsv_kamertype> cache(kKamerTypes, NONE, true, true);
    cache.Scan(1, [&](int32_t nr, const WIN_rsv_kamertype& rcd) {
        if (rcd.inGebruik != 0) {
            types.emplace_back();
            types.back().PutRcd(nr, rcd);
        }
        return true;
    });
    std::stable_sort(types.begin(), types.end());
    return !types.empty();
}

bool InlezenKamers(std::vector<stKamer>& kamers) {
    kamers.clear();
    RecordCache<WIN_rsv_kamer> cache(kKamers, NONE, true, true);
    RecordCache<WIN_rsv_kamertype> types(kKamerTypes, NONE, true, true);
    cache.Scan(1, [&](int32_t nr, const WIN_rsv_kamer& rcd) {
        if (rcd.inGebruik == 0) return true;
        stKamer kamer;
        kamer.PutRcd(nr, rcd);
        // A freed type record still gives its number: the room keeps it.
        const int32_t typeNr = rcd.kamerType;
        if (typeNr > 0) kamer.kamerType.PutRcd(typeNr, types.Record(typeNr));
        kamers.push_back(std::move(kamer));
        return true;
    });
    std::stable_sort(kamers.begin(), kamers.end());
    return !kamers.empty();
}

bool InlezenPeriodes(int jaar, std::vector<stPeriode>& periodes) {
    periodes.clear();
    RecordCache<WIN_rsv_periode> cache(kPeriodes, YEAR2, true, true);
    cache.Scan(jaar, 1, [&](int, int32_t nr, const WIN_rsv_periode& rcd) {
        if (rcd.inGebruik != 0) {
            periodes.emplace_back();
            periodes.back().PutRcd(nr, rcd);
        }
        return true;
    });
    std::stable_sort(periodes.begin(), periodes.end());
    for (size_t i = 0; i < periodes.size(); ++i)
        periodes[i].eindDat = i + 1 < periodes.size() ? TDateTime(periodes[i + 1].beginDat - 1.0)
                                                      : EncodeDate(static_cast<Word>(jaar), 12, 31);
    return !periodes.empty();
}

bool InlezenKamerTypeTarieven(int jaar, stKamerType& kamerType) {
    kamerType.tarieven.clear();
    // A room type that was never stored has no pointer record and no rates.
    if (kamerType.recNr <= 0) return true;
    RecordCache<WIN_rsv_tarief> cache(kTarieven, YEAR2, true, true);
    RecordCache<WIN_rsv_tariefpnt> pnt(kTariefPnt, YEAR2, true, true);
    const int32_t eerste = pnt.Record(jaar, kamerType.recNr).GetEerste(0);
    cache.LoopKeten(jaar, 0, eerste, [&](int32_t nr, const WIN_rsv_tarief& rcd) {
        stTarief t;
        t.recNr = nr;
        t.tariefSoortNr = rcd.tariefSoort;
        t.periodeNr = rcd.periode;
        t.tarief = rcd.tarief;
        kamerType.tarieven.push_back(t);
        return true;
    });
    return true;
}

// ---- the rate matrix

bool MaakTariefMatrix(int jaar, std::vector<stMatrix>& matrix) {
    matrix.clear();
    std::vector<stTariefSoort> soorten;
    std::vector<stPeriode> periodes;
    InlezenTariefSoorten(soorten);
    if (!InlezenPeriodes(jaar, periodes)) return false;
    for (const stTariefSoort& soort : soorten) {
        stMatrix rij;
        rij.gevuld = 1;
        rij.tariefSoort = soort;
        rij.periodes = periodes;
        rij.tarieven.assign(periodes.size(), 0.0);
        matrix.push_back(std::move(rij));
    }
    return true;
}

void VulTariefMatrix(std::vector<stMatrix>& matrix, const std::vector<stTarief>& tarieven) {
    for (const stTarief& t : tarieven) {
        auto rij = std::find(matrix.begin(), matrix.end(), static_cast<int>(t.tariefSoortNr));
        if (rij == matrix.end()) continue;
        auto periode = std::find(rij->periodes.begin(), rij->periodes.end(), static_cast<long>(t.periodeNr));
        if (periode == rij->periodes.end()) continue;
        const size_t kolom = static_cast<size_t>(periode - rij->periodes.begin());
        if (kolom < rij->tarieven.size()) rij->tarieven[kolom] = t.tarief;
    }
}

void MaakTariefLijst(const std::vector<stMatrix>& matrix, std::vector<stTarief>& tarieven) {
    tarieven.clear();
    for (const stMatrix& rij : matrix) {
        for (size_t kolom = 0; kolom < rij.periodes.size() && kolom < rij.tarieven.size(); ++kolom) {
            const double bedrag = rij.tarieven[kolom];
            if (bedrag == 0.0 || std::isnan(bedrag)) continue;
            stTarief t;
            t.tariefSoortNr = rij.tariefSoort.recNr;
            t.periodeNr = rij.periodes[kolom].recNr;
            t.tarief = bedrag;
            tarieven.push_back(t);
        }
    }
}

namespace {

double Cel(const stMatrix& rij, int kolom) {
    return kolom >= 0 && static_cast<size_t>(kolom) < rij.tarieven.size()
               ? rij.tarieven[static_cast<size_t>(kolom)]
               : 0.0;
}

}  // namespace

void RsvBepaalHuidigTarief(std::vector<stRes>::iterator res) {
    const std::vector<stMatrix>& matrix = res->tariefMatrix;
    if (matrix.empty()) return;

    const std::vector<stPeriode>& periodes = matrix[0].periodes;
    res->periodeIndex = -1;
    for (size_t i = 0; i < periodes.size(); ++i) {
        if (periodes[i].beginDat <= res->begin && periodes[i].eindDat >= res->begin) {
            res->periodeIndex = static_cast<int32_t>(i);
            break;
        }
    }
    if (res->periodeIndex < 0) {
        ErrorMsg("Onverwachte fout, periode niet gevonden!", "Foutmelding");
        return;
    }
    const int kolom = res->periodeIndex;

    const int nachten = static_cast<int>(std::trunc(res->eind - res->begin));
    int extra = 0;
    int gekozen = -1;

    if (nachten <= 7) {
        std::array<uint8_t, 7> dagen{};
        for (TDateTime d = res->begin; d < res->eind; d += 1.0)
            dagen[static_cast<size_t>(DayOfWeek(d) - 1)] = 1;
        for (size_t i = 0; i < matrix.size(); ++i) {
            if (matrix[i].tariefSoort.aantalDagen == 0 && matrix[i].tariefSoort.weekDagen == dagen) {
                gekozen = static_cast<int>(i);
                break;
            }
        }
    }
    if (gekozen < 0) {
        int kandidaat = -1;
        for (size_t i = 0; i < matrix.size(); ++i) {
            const int32_t dagen = matrix[i].tariefSoort.aantalDagen;
            if (dagen == nachten) {
                gekozen = static_cast<int>(i);
                break;
            }
            if (dagen < nachten &&
                (kandidaat < 0 || dagen > matrix[static_cast<size_t>(kandidaat)].tariefSoort.aantalDagen))
                kandidaat = static_cast<int>(i);
        }
        if (gekozen < 0 && kandidaat >= 0) {
            gekozen = kandidaat;
            extra = nachten - matrix[static_cast<size_t>(kandidaat)].tariefSoort.aantalDagen;
        }
    }
    if (gekozen < 0) gekozen = 0;

    const stMatrix& rij = matrix[static_cast<size_t>(gekozen)];
    res->soortIndex = gekozen;
    res->tariefPrijs = Cel(rij, kolom);
    double bedrag = res->tariefPrijs;
    if (extra > 0) bedrag += extra * Cel(matrix[0], kolom);
    res->totaalPrijs = rondaf(bedrag, 2);
    res->tariefTekst = rij.tariefSoort.code;
    if (gekozen != 0 && extra > 0) res->tariefTekst += " +" + IntToStr(extra);
    res->periodeTekst = static_cast<size_t>(kolom) < rij.periodes.size()
                            ? rij.periodes[static_cast<size_t>(kolom)].omschr
                            : AnsiString();
}

}  // namespace ztlib
