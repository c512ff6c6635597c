// BigDecimal arithmetic against exact integer arithmetic. The first byte is
// the scale of the divisions, the second bit by bit the signs, the points
// and a plain parse of the raw input; the rest gives the digits of the two
// operands (one decimal digit per byte, the operands parted at a byte 0xFF).
#include <string>

#include "ZeltoPostgres/BigDecimal.h"
#include "decimal_reference.h"
#include "testsupport/FuzzTarget.h"

namespace {

using ZeltoPostgres::BigDecimal;

std::string Operand(const uint8_t* data, size_t size, bool negative, uint8_t point) {
    std::string digits;
    for (size_t i = 0; i < size && digits.size() < 160; ++i) digits += static_cast<char>('0' + data[i] % 10);
    if (digits.empty()) digits = "0";
    const size_t at = point % (digits.size() + 1);
    if (at > 0 && at < digits.size()) digits.insert(digits.size() - at, ".");
    return (negative ? "-" : "") + digits;
}

void Check(const BigDecimal& got, const std::string& expected, const char* what) {
    ztfuzz::Require(got.ToString(-1) == expected, what);
}

}  // namespace

ZT_FUZZ_TARGET(bigdecimal) {
    if (size < 4) return;
    const int rscale = data[0] % 41;
    const uint8_t bits = data[1], points = data[2];
    if (bits & 8) {
        // The text reader: what it takes prints back as a text it takes again alike.
        try {
            const BigDecimal v(std::string(reinterpret_cast<const char*>(data) + 3, size - 3));
            ztfuzz::Require(BigDecimal(v.ToString(-1)) == v, "a printed number reads back as another");
        } catch (const ZeltoPostgres::ENumericError&) {
        }
        return;
    }
    size_t split = 3;
    while (split < size && data[split] != 0xFF) ++split;
    const std::string ta = Operand(data + 3, split - 3, bits & 1, points & 15);
    const std::string tb =
        split < size ? Operand(data + split + 1, size - split - 1, bits & 2, points >> 4) : "7";
    const decimalref::Decimal ra = decimalref::Parse(ta), rb = decimalref::Parse(tb);
    const BigDecimal a(ta), b(tb);
    BigDecimal r;
    BigDecimal::add_var(&a, &b, &r);
    Check(r, decimalref::Sum(ra, rb), "sum");
    BigDecimal::sub_var(&a, &b, &r);
    Check(r, decimalref::Difference(ra, rb), "difference");
    BigDecimal::mul_var(&a, &b, &r, a.dscale + b.dscale);
    Check(r, decimalref::Product(ra, rb), "product");
    if (rb.mantissa == 0) {
        bool refused = false;
        try {
            BigDecimal::div_var(&a, &b, &r, rscale, bits & 4);
        } catch (const ZeltoPostgres::ENumericDivisionByZero&) {
            refused = true;
        }
        ztfuzz::Require(refused, "a division by zero gave a result");
        return;
    }
    BigDecimal::div_var(&a, &b, &r, rscale, false);
    Check(r, decimalref::Quotient(ra, rb, rscale, false), "truncated quotient");
    BigDecimal::div_var(&a, &b, &r, rscale, true);
    Check(r, decimalref::Quotient(ra, rb, rscale, true), "rounded quotient");
}
