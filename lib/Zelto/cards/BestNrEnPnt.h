#pragma once
// The key of a card: its card number and its record number in the card file.
#include <cstdint>

namespace ztlib {

struct BestNrEnPnt {
    int32_t nr = 0;
    int32_t pnt = 0;
    bool operator==(const BestNrEnPnt&) const = default;
};

}  // namespace ztlib
