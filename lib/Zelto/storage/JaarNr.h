#pragma once
// The key of a document (invoice, order, delivery, booking): a year and a
// sequence number. The year also selects the per-year file of a record cache.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rtl/AnsiString.h"

namespace ztlib {

struct JaarNr {
    int32_t jaar;
    int32_t nr;

    // (0, 0) is the empty key: no document.
    JaarNr() : jaar(0), nr(0) {}
    JaarNr(int year, int32_t number) : jaar(year), nr(number) {}
    // From the text form "yy.nnnnnn": the year from characters 1-2 (widened:
    // below 80 is 20yy, 80 to 99 is 19yy), the number from characters 4-9.
    // A part that is no number reads as 0; the separator is not checked.
    explicit JaarNr(const AnsiString& text);

    // "%0*d.%0*d" of the year modulo 10^yearWidth and the number: widths 2
    // and 6 give "24.000123". A wider number is written in full.
    AnsiString String(int yearWidth, int numberWidth) const;

    // Ordered by year, then by number.
    friend bool operator==(const JaarNr&, const JaarNr&) = default;
    friend std::strong_ordering operator<=>(const JaarNr&, const JaarNr&) = default;
};

static_assert(sizeof(JaarNr) == 8, "a key is two 32-bit integers");
static_assert(offsetof(JaarNr, jaar) == 0 && offsetof(JaarNr, nr) == 4);

// A list of keys, e.g. the journal entries behind one statement line.
using t_JaarNrLst = std::vector<JaarNr>;

// The same key with a 64-bit number.
struct JaarNr64 {
    int32_t jaar = 0;
    int64_t nr = 0;

    JaarNr64() = default;
    JaarNr64(int year, int64_t number) : jaar(year), nr(number) {}
    // "yy.n..." (a point as third character: a two-digit year, widened) or
    // "yyyy.n..." (the year as written); without a point the whole text is
    // the number and the year is 0. A part that is no number reads as 0.
    explicit JaarNr64(const AnsiString& text);

    AnsiString String(int yearWidth, int numberWidth) const;

    friend bool operator==(const JaarNr64&, const JaarNr64&) = default;
    friend std::strong_ordering operator<=>(const JaarNr64&, const JaarNr64&) = default;
};

}  // namespace ztlib

using ztlib::t_JaarNrLst;
