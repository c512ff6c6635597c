#pragma once
// One VAT line of a booked transaction: a VAT code with its percentage, the
// turnover excluding VAT and the VAT on it. A transaction has five, one per
// code 0 to 4.
#include <cstdint>
#include <vector>

namespace Devudo {

struct t_BtwRegel {
    int16_t BtwCode = 0;
    double BtwPerc = 0;
    double Omzet = 0;  // excluding VAT
    double BtwBedrag = 0;

    t_BtwRegel() = default;
    t_BtwRegel(int16_t code, double perc, double omzet, double btw)
        : BtwCode(code), BtwPerc(perc), Omzet(omzet), BtwBedrag(btw) {}
    bool operator==(int16_t code) const { return BtwCode == code; }
};

// The percentage of the first line with `code`; false, leaving perc alone,
// when no line has it.
bool FindBtwPerc(const std::vector<t_BtwRegel>& regels, int16_t code, double& perc);

}  // namespace Devudo
