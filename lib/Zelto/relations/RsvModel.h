#pragma once
// The hotel-reservation model in memory: rate kinds, room types, rooms,
// periods, rates, the rate matrix, guests, check-ins, reservation lines and
// pre-registrations. Plain values, copied member by member; the conversions
// to and from the stored records live beside them.
#include <array>
#include <cstdint>
#include <vector>

#include "Zelto/relations/RsvRecords.h"
#include "Zelto/storage/JaarNr.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

namespace ztlib {

// One stored rate of a room type.
class stTarief {
public:
    int32_t recNr = 0;  // record in "rsv_tarief.dat"; 0 = not stored yet
    int32_t tariefSoortNr = 0;
    int32_t periodeNr = 0;
    double tarief = 0;
};

// How a stay is priced: on given weekdays, or per block of aantalDagen days.
class stTariefSoort {
public:
    stTariefSoort();

    int32_t recNr;  // 0 = not stored yet
    int32_t versie;
    AnsiString code;
    AnsiString omschr;
    std::array<uint8_t, 7> weekDagen;  // index 0 = Sunday
    int32_t aantalDagen;               // 0 for a weekday rate kind

    bool IsWeekDag() const;
    // "7 dagen" for a block kind, else the short day names of the set days,
    // Sunday first, joined by ", ".
    AnsiString GetSoortOmschr() const;
    WIN_rsv_tariefsoort GetRcd() const;
    void PutRcd(long nr, const WIN_rsv_tariefsoort& rcd);
};

class stKamerType {
public:
    stKamerType();

    int32_t recNr;  // 0 = none; also the pointer record of its rates
    int32_t versie;
    AnsiString code;
    AnsiString omschr;
    std::vector<stTarief> tarieven;  // of one year, see InlezenKamerTypeTarieven

    WIN_rsv_kamertype GetRcd() const;
    // Leaves the rates as they are.
    void PutRcd(long nr, const WIN_rsv_kamertype& rcd);
    bool operator==(long nr) const { return recNr == nr; }
    // By code, lower-cased with the system's locale, byte by byte.
    bool operator<(const stKamerType& other) const;
};

class stKamer {
public:
    stKamer();

    int32_t recNr;
    int32_t versie;
    int32_t kamerNr;  // the number users see
    AnsiString omschr;
    stKamerType kamerType;  // recNr 0 = no type
    int32_t maxPers;
    TDateTime beginDat;  // available from; 0 = always

    WIN_rsv_kamer GetRcd() const;
    // Leaves the room type as it is.
    void PutRcd(long nr, const WIN_rsv_kamer& rcd);
    bool operator<(const stKamer& other) const { return kamerNr < other.kamerNr; }
    bool operator==(long nr) const { return kamerNr == nr; }
    bool operator!=(long nr) const { return !(*this == nr); }
};

// A rate period (season) of one year.
class stPeriode {
public:
    stPeriode();

    int32_t recNr;
    AnsiString omschr;
    TDateTime beginDat;
    TDateTime eindDat;  // not stored: computed by InlezenPeriodes

    WIN_rsv_periode GetRcd() const;
    void PutRcd(long nr, const WIN_rsv_periode& rcd);
    bool operator<(const stPeriode& other) const { return beginDat < other.beginDat; }
    bool operator==(long nr) const { return recNr == nr; }
    bool operator==(const TDateTime& begin) const { return beginDat == begin; }
};

// One row of the rate matrix: a rate kind with one amount per period.
class stMatrix {
public:
    uint8_t gevuld = 0;  // 1 once the row is built
    stTariefSoort tariefSoort;
    std::vector<stPeriode> periodes;
    std::vector<double> tarieven;  // one per period; 0.0 = no rate entered

    bool operator==(int nr) const { return tariefSoort.recNr == nr; }
};

// A guest of a check-in: field values interpreted through a list of field
// names (or fixed positions when that list is empty).
class stPersoon {
public:
    int32_t persoonNr = 0;  // record in "rsv_persoon.dat"; 0 = new
    std::vector<AnsiString> velden;
    int32_t relNr = 0;
    int32_t relRecNr = 0;

    AnsiString GetNaam(const std::vector<AnsiString>& namen) const;
    AnsiString GetPlaats(const std::vector<AnsiString>& namen) const;
    // 0 when there is no valid date.
    TDateTime GetGeboorteDatum(const std::vector<AnsiString>& namen) const;
    // Name, address and "postcode city", the non-empty ones in that order.
    std::vector<AnsiString> GetNAW(const std::vector<AnsiString>& namen) const;
};

class stInCheck {
public:
    JaarNr inCheckNr;  // record in "rsv_incheck.dat"; (0, 0) = not checked in
    TDateTime inCheckDatum = 0;
    bool uitgecheckt = false;
    TDateTime uitCheckDatum = 0;
    std::vector<stPersoon> personen;
    JaarNr regNr;              // the registration that collects the stay's products
    uint8_t regProducten = 0;  // non-zero when that registration applies
};

// One reservation line: a room for a stay, with its pricing and check-in.
class stRes {
public:
    int32_t regelRecNr = 0;  // record in "rsv_resrgl.dat"
    JaarNr resNr;
    TDateTime begin = 0;
    TDateTime eind = 0;
    int32_t kamerNr = -1;
    bool nieuw = false;
    bool inTekening = false;
    int8_t resType = 0;
    stKamerType kamerType;
    std::vector<stMatrix> tariefMatrix;
    int32_t soortIndex = -1;
    int32_t periodeIndex = -1;
    double tariefPrijs = 0;
    double totaalPrijs = 0;
    AnsiString tariefTekst;
    AnsiString periodeTekst;
    stInCheck inCheck;
    int32_t personen = 0;
    // On the part of a stay before a room move: the room it continues in.
    int32_t verplaatstNaar = 0;

    bool operator<(const stRes& other) const { return kamerNr < other.kamerNr; }
    bool operator==(const JaarNr& res) const { return resNr == res; }
};

// A guest registered for one room before arrival.
class stVoorReg {
public:
    int32_t kamerNr = 0;
    std::vector<AnsiString> velden;
    int32_t relNr = 0;
    int32_t relRecNr = 0;

    bool operator==(long nr) const { return kamerNr == nr; }
};

// A reservation met by the planning, with its pre-registrations.
class stExtraRes {
public:
    JaarNr resNr;
    std::vector<AnsiString> teksten;
    int32_t versie = 0;
    int32_t groepNr = 0;
    std::vector<stVoorReg> voorRegistraties;
};

}  // namespace ztlib
