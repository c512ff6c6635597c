#pragma once
// The stored discount rule: 146 bytes, packed, little-endian. Conversion of a
// rule writes only the kind byte and the fields of that kind, so a record
// keeps the bytes it held elsewhere (the chained rule files keep their links
// in the first reserved range).
#include <cstddef>
#include <cstdint>

#include "Zelto/storage/DosDatum.h"

namespace Discount {

// The price kinds as stored in the record and in the card fields.
enum e_DiscountType : uint8_t {
    dtPercentage = 1,
    dtMarginExcl = 2,
    dtMarginIncl = 3,
    dtSalesPriceExcl = 4,
    dtSalesPriceIncl = 5,
};

#pragma pack(push, 1)
struct WIN_discount_struct {
    uint8_t relfilt_type;  // 1 every relation, 2 discount group, 3 one relation
    int32_t rel_nr;        // group (kind 2) or card number (kind 3)
    int32_t rel_nrpnt;     // kind 3: record number in the relation card file
    uint8_t reserved1[8];
    int32_t next;          // chained files: next record of the chain, 0 = last
    int32_t prev;          // chained files: previous record, 0 = first
    uint8_t artfilt_type;  // 1 every article, 2 group or turnover code, 3 one article
    int32_t art_nr;        // group value (>= 1000: turnover code) or card number
    int32_t art_nrpnt;     // kind 3: record number in the article card file
    double art_count;      // kind 3: minimum quantity
    uint8_t spec_type;     // e_DiscountType
    double spec_value;
    uint8_t datetime_type;  // 1 always, 2 one period
    ztlib::DOS_datumtijd_type start;
    ztlib::DOS_datumtijd_type end;
    uint8_t reserved2[80];
};
#pragma pack(pop)

static_assert(sizeof(WIN_discount_struct) == 146);
static_assert(offsetof(WIN_discount_struct, relfilt_type) == 0 &&
              offsetof(WIN_discount_struct, rel_nr) == 1 && offsetof(WIN_discount_struct, rel_nrpnt) == 5 &&
              offsetof(WIN_discount_struct, reserved1) == 9);
static_assert(offsetof(WIN_discount_struct, next) == 17 && offsetof(WIN_discount_struct, prev) == 21);
static_assert(offsetof(WIN_discount_struct, artfilt_type) == 25 &&
              offsetof(WIN_discount_struct, art_nr) == 26 && offsetof(WIN_discount_struct, art_nrpnt) == 30 &&
              offsetof(WIN_discount_struct, art_count) == 34);
static_assert(offsetof(WIN_discount_struct, spec_type) == 42 &&
              offsetof(WIN_discount_struct, spec_value) == 43);
static_assert(offsetof(WIN_discount_struct, datetime_type) == 51 &&
              offsetof(WIN_discount_struct, start) == 52 && offsetof(WIN_discount_struct, end) == 59 &&
              offsetof(WIN_discount_struct, reserved2) == 66);

}  // namespace Discount
