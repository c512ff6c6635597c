#pragma once
// Exact decimal arithmetic on boost's cpp_int, the reference that BigDecimal's
// results are checked against: a decimal text is an integer and a scale.
#include <boost/multiprecision/cpp_int.hpp>

#include <string>

namespace decimalref {

using Int = boost::multiprecision::cpp_int;

struct Decimal {
    Int mantissa;  // value = mantissa / 10^scale
    int scale = 0;
};

inline Int Pow10(int n) {
    return boost::multiprecision::pow(Int(10), static_cast<unsigned>(n));
}

// Plain decimal texts only: an optional "-", digits, an optional "." and digits.
inline Decimal Parse(const std::string& text) {
    Decimal d;
    std::string digits;
    bool negative = false, point = false;
    for (char c : text) {
        if (c == '-') {
            negative = true;
        } else if (c == '.') {
            point = true;
        } else {
            digits += c;
            if (point) ++d.scale;
        }
    }
    // A leading zero would make cpp_int read octal.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    d.mantissa = digits.empty() ? Int(0) : Int(digits);
    if (negative) d.mantissa = -d.mantissa;
    return d;
}

// The text with exactly `scale` decimals (scale >= 0).
inline std::string Text(const Int& mantissa, int scale) {
    std::string digits = (mantissa < 0 ? Int(-mantissa) : mantissa).str();
    if (static_cast<int>(digits.size()) <= scale)
        digits.insert(0, static_cast<size_t>(scale) + 1 - digits.size(), '0');
    if (scale > 0) digits.insert(digits.size() - static_cast<size_t>(scale), ".");
    return (mantissa < 0 ? "-" : "") + digits;
}

inline std::string Sum(const Decimal& a, const Decimal& b) {
    const int scale = std::max(a.scale, b.scale);
    return Text(a.mantissa * Pow10(scale - a.scale) + b.mantissa * Pow10(scale - b.scale), scale);
}

inline std::string Difference(const Decimal& a, const Decimal& b) {
    return Sum(a, Decimal{-b.mantissa, b.scale});
}

inline std::string Product(const Decimal& a, const Decimal& b) {
    return Text(a.mantissa * b.mantissa, a.scale + b.scale);
}

// a / b at `scale` decimals (scale >= 0), truncated toward zero or rounded
// half away from zero; b must not be zero.
inline std::string Quotient(const Decimal& a, const Decimal& b, int scale, bool round) {
    Int n = a.mantissa * Pow10(scale + b.scale), d = b.mantissa * Pow10(a.scale);
    Int q = n / d;  // toward zero
    const Int r = n % d;
    if (round && 2 * (r < 0 ? Int(-r) : r) >= (d < 0 ? Int(-d) : d)) q += ((n < 0) != (d < 0)) ? -1 : 1;
    return Text(q, scale);
}

}  // namespace decimalref
