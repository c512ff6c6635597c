#pragma once
// Dates and times as record files store them, and their conversions to and
// from TDateTime. All zero bytes mean "no date" and convert to the TDateTime 0;
// a stored date that is no real date (30 February, month 13) also reads as 0,
// so a damaged record never stops a program. Integers are little-endian.
#include <bit>
#include <cstddef>
#include <cstdint>

#include "rtl/DateTime.h"

namespace ztlib {

static_assert(std::endian::native == std::endian::little, "record layouts are little-endian");

#pragma pack(push, 1)

// 4 bytes: day, month, year in full.
struct DOS_datum_type {
    uint8_t dag = 0;
    uint8_t maand = 0;
    uint16_t jaar = 0;
};

// 7 bytes: the date as above, then hour, minute, second.
struct DOS_datumtijd_type {
    uint8_t dag = 0;
    uint8_t maand = 0;
    uint16_t jaar = 0;
    uint8_t uur = 0;
    uint8_t minuut = 0;
    uint8_t seconde = 0;
};

// 3 bytes: hour, minute, second.
struct DOS_tijd_type {
    uint8_t uur = 0;
    uint8_t minuut = 0;
    uint8_t seconde = 0;
};

// 6 bytes: day, month, year, each 16 bits. Holds a calendar date only; like
// the other record dates, all zero is "no date" and stands for the TDateTime 0.
struct stDatumDisk {
    uint16_t dag = 0;
    uint16_t maand = 0;
    uint16_t jaar = 0;

    stDatumDisk() = default;
    stDatumDisk(const TDateTime& datum) { *this = datum; }
    stDatumDisk& operator=(const TDateTime& datum);
    // The whole day, 0 when empty or no real date.
    operator TDateTime() const;
};

#pragma pack(pop)

static_assert(sizeof(DOS_datum_type) == 4);
static_assert(offsetof(DOS_datum_type, dag) == 0 && offsetof(DOS_datum_type, maand) == 1 &&
              offsetof(DOS_datum_type, jaar) == 2);
static_assert(sizeof(DOS_datumtijd_type) == 7);
static_assert(offsetof(DOS_datumtijd_type, dag) == 0 && offsetof(DOS_datumtijd_type, maand) == 1 &&
              offsetof(DOS_datumtijd_type, jaar) == 2 && offsetof(DOS_datumtijd_type, uur) == 4 &&
              offsetof(DOS_datumtijd_type, minuut) == 5 && offsetof(DOS_datumtijd_type, seconde) == 6);
static_assert(sizeof(DOS_tijd_type) == 3);
static_assert(offsetof(DOS_tijd_type, uur) == 0 && offsetof(DOS_tijd_type, minuut) == 1 &&
              offsetof(DOS_tijd_type, seconde) == 2);
static_assert(sizeof(stDatumDisk) == 6);
static_assert(offsetof(stDatumDisk, dag) == 0 && offsetof(stDatumDisk, maand) == 2 &&
              offsetof(stDatumDisk, jaar) == 4);

// These never raise.
TDateTime DatumToDate(const DOS_datum_type& datum);
TDateTime DatumToDate(int dag, int maand, int jaar);
DOS_datum_type DateToDatum(const TDateTime& datum);
TDateTime DatumTijdToDate(const DOS_datumtijd_type& datumTijd);
// The time is cut to the second: 10:30:59.999 is stored as 10:30:59.
DOS_datumtijd_type DateToDatumTijd(const TDateTime& datumTijd);
// The same into a record field the caller already holds.
inline void DateToDatumTijd(DOS_datumtijd_type& veld, const TDateTime& datumTijd) {
    veld = DateToDatumTijd(datumTijd);
}
// Raises EConvertError for an hour, minute or second out of range.
TDateTime TijdToTime(const DOS_tijd_type& tijd);
// The time of day only; the date part is ignored.
DOS_tijd_type TimeToTijd(const TDateTime& tijd);

}  // namespace ztlib
