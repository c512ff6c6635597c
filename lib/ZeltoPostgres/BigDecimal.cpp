#include "ZeltoPostgres/BigDecimal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>

namespace ZeltoPostgres {

namespace {

// Power of ten that removes the dropped decimal digits of a base digit, by the
// number of decimal digits kept in it (1 to 3).
const int kRoundPowers[4] = {0, 1000, 100, 10};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

const BigDecimal BigDecimal::ZERO;
const BigDecimal BigDecimal::ONE = [] {
    BigDecimal v;
    v.makeOne();
    return v;
}();
const BigDecimal BigDecimal::NaN = [] {
    BigDecimal v;
    v.makeNan();
    return v;
}();
const BigDecimal BigDecimal::PI_8("3.14159265");
const BigDecimal BigDecimal::PI_12("3.141592653589");
const BigDecimal BigDecimal::PI_20("3.14159265358979323846");

BigDecimal::BigDecimal() {
    init();
}

BigDecimal::BigDecimal(int nd, int w, int s, int ds, const NumericDigit* src) {
    init();
    weight = w;
    sign = s;
    dscale = ds;
    if (nd > 0) {
        buf.reset(new NumericDigit[nd + 1]);
        std::memcpy(buf.get(), src, sizeof(NumericDigit) * static_cast<size_t>(nd + 1));
        digits = buf.get() + 1;
        ndigits = nd;
    }
}

BigDecimal::BigDecimal(const std::string& text, int typmod) {
    init();
    if (text == "NaN") {
        makeNan();
        return;
    }
    set_var_from_str(text.c_str());
    apply_typmod(typmod);
}

BigDecimal::BigDecimal(const BigDecimal& other) {
    init();
    *this = other;
}

BigDecimal& BigDecimal::operator=(const BigDecimal& other) {
    if (this == &other) return *this;
    if (other.ndigits > 0) {
        if (!buf || ndigits != other.ndigits || digits != buf.get() + 1) {
            buf.reset(new NumericDigit[other.ndigits + 1]);
            digits = buf.get() + 1;
        }
        buf[0] = 0;
        std::memcpy(digits, other.digits, sizeof(NumericDigit) * static_cast<size_t>(other.ndigits));
    }
    ndigits = other.ndigits;
    weight = other.weight;
    sign = other.sign;
    dscale = other.dscale;
    return *this;
}

BigDecimal::~BigDecimal() = default;

void BigDecimal::init() {
    ndigits = 0;
    weight = 0;
    sign = NUMERIC_POS;
    dscale = 0;
    buf.reset();
    digits = nullptr;
}

void BigDecimal::clear() {
    init();
}

void BigDecimal::initDigits(int n) {
    // A buffer of the right size is only reused when the spare sits right
    // before the digits; otherwise a later carry out of the top would miss it.
    if (!buf || n != ndigits || digits != buf.get() + 1) {
        buf.reset(new NumericDigit[n + 1]);
        ndigits = n;
        digits = buf.get() + 1;
    }
    buf[0] = 0;
}

void BigDecimal::install(NumericDigit* newBuf, int newNdigits) {
    buf.reset(newBuf);
    buf[0] = 0;
    digits = buf.get() + 1;
    ndigits = newNdigits;
}

void BigDecimal::setSmall(int w, std::initializer_list<NumericDigit> values) {
    initDigits(static_cast<int>(values.size()));
    int i = 0;
    for (NumericDigit d : values) digits[i++] = d;
    weight = w;
    sign = NUMERIC_POS;
    dscale = 0;
}

void BigDecimal::makeZero() {
    clear();
}
void BigDecimal::makeOne() {
    setSmall(0, {1});
}
void BigDecimal::makeTwo() {
    setSmall(0, {2});
}
void BigDecimal::makeZeroPointFive() {
    setSmall(-1, {5000});
}
void BigDecimal::makeZeroPointNine() {
    setSmall(-1, {9000});
}
void BigDecimal::makeZeroPoint01() {
    setSmall(-1, {100});
}
void BigDecimal::makeOnePointOne() {
    setSmall(0, {1, 1000});
}
void BigDecimal::makeNan() {
    clear();
    sign = NUMERIC_NAN;
}

void BigDecimal::set_var_from_str(const char* str) {
    const char* cp = str;
    auto invalid = [str]() {
        throw ENumericInvalidTextRepresentation(std::string("Invalid input syntax for type numeric: ") + str);
    };

    while (*cp && IsBlank(*cp)) cp++;
    int newSign = NUMERIC_POS;
    if (*cp == '+') {
        cp++;
    } else if (*cp == '-') {
        newSign = NUMERIC_NEG;
        cp++;
    }
    bool havePoint = false;
    if (*cp == '.') {
        havePoint = true;
        cp++;
    }
    if (!IsDigit(*cp)) invalid();

    // Single decimal digits, with four zeros in front and three behind, so
    // that every group of four read below stays inside the array.
    std::unique_ptr<unsigned char[]> dec(new unsigned char[std::strlen(cp) + DEC_DIGITS * 2]);
    std::memset(dec.get(), 0, DEC_DIGITS);
    int i = DEC_DIGITS;
    int dweight = -1;
    int newDscale = 0;
    while (*cp) {
        if (IsDigit(*cp)) {
            dec[i++] = static_cast<unsigned char>(*cp++ - '0');
            if (havePoint)
                newDscale++;
            else
                dweight++;
        } else if (*cp == '.') {
            if (havePoint) invalid();
            havePoint = true;
            cp++;
        } else {
            break;
        }
    }
    const int ddigits = i - DEC_DIGITS;
    dec[i] = dec[i + 1] = dec[i + 2] = 0;

    if (*cp == 'e' || *cp == 'E') {
        cp++;
        char* end = nullptr;
        errno = 0;
        long exponent = std::strtol(cp, &end, 10);
        if (end == cp) invalid();
        if (exponent > 1000 || exponent < -1000) invalid();
        cp = end;
        dweight += static_cast<int>(exponent);
        newDscale -= static_cast<int>(exponent);
        if (newDscale < 0) newDscale = 0;
    }
    while (*cp) {
        if (!IsBlank(*cp)) invalid();
        cp++;
    }

    int newWeight;
    if (dweight >= 0)
        newWeight = (dweight + 1 + DEC_DIGITS - 1) / DEC_DIGITS - 1;
    else
        newWeight = -((-dweight - 1) / DEC_DIGITS + 1);
    const int offset = (newWeight + 1) * DEC_DIGITS - (dweight + 1);
    const int newNdigits = (ddigits + offset + DEC_DIGITS - 1) / DEC_DIGITS;

    NumericDigit* newBuf = new NumericDigit[newNdigits + 1];
    int pos = DEC_DIGITS - offset;
    for (int k = 0; k < newNdigits; k++, pos += DEC_DIGITS)
        newBuf[k + 1] = static_cast<NumericDigit>(((dec[pos] * 10 + dec[pos + 1]) * 10 + dec[pos + 2]) * 10 +
                                                  dec[pos + 3]);
    install(newBuf, newNdigits);
    sign = newSign;
    weight = newWeight;
    dscale = newDscale;
    strip_var();
}

void BigDecimal::apply_typmod(int typmod) {
    if (typmod < VARHDRSZ) return;
    typmod -= VARHDRSZ;
    const int precision = (typmod >> 16) & 0xFFFF;
    const int scale = typmod & 0xFFFF;
    const int maxdigits = precision - scale;

    // Rounding first: a value can gain an integer digit by it (999.995 at two decimals).
    round_var(scale);

    int ddigits = (weight + 1) * DEC_DIGITS;
    if (ddigits > maxdigits) {
        for (int i = 0; i < ndigits; i++) {
            const NumericDigit d = digits[i];
            if (d) {
                if (d <= 9)
                    ddigits -= 3;
                else if (d < 100)
                    ddigits -= 2;
                else if (d < 1000)
                    ddigits -= 1;
                if (ddigits > maxdigits) throw ENumericOutOfRange("Numeric overflow");
                break;
            }
            ddigits -= DEC_DIGITS;
        }
    }
}

void BigDecimal::round_var(int rscale) {
    dscale = rscale;
    int di = (weight + 1) * DEC_DIGITS + rscale;
    if (di < 0) {
        ndigits = 0;
        weight = 0;
        sign = NUMERIC_POS;
        return;
    }
    int keep = (di + DEC_DIGITS - 1) / DEC_DIGITS;
    di %= DEC_DIGITS;
    if (!(keep < ndigits || (keep == ndigits && di > 0))) return;

    ndigits = keep;
    int carry;
    if (di == 0) {
        carry = digits[keep] >= HALF_NBASE ? 1 : 0;
    } else {
        const int pow10 = kRoundPowers[di];
        const int last = keep - 1;
        const int extra = digits[last] % pow10;
        int d = digits[last] - extra;
        carry = 0;
        if (extra >= pow10 / 2) {
            d += pow10;
            if (d >= NBASE) {
                d -= NBASE;
                carry = 1;
            }
        }
        digits[last] = static_cast<NumericDigit>(d);
        keep = last;
    }
    while (carry && keep > 0) {
        int d = digits[--keep] + carry;
        if (d >= NBASE) {
            d -= NBASE;
            carry = 1;
        } else {
            carry = 0;
        }
        digits[keep] = static_cast<NumericDigit>(d);
    }
    if (carry) {
        if (digits == buf.get()) {
            // The spare was used by an earlier carry: make a new one.
            std::unique_ptr<NumericDigit[]> newBuf(new NumericDigit[ndigits + 2]);
            std::memcpy(newBuf.get() + 2, digits, sizeof(NumericDigit) * static_cast<size_t>(ndigits));
            buf = std::move(newBuf);
            buf[0] = 0;
            digits = buf.get() + 2;
        }
        digits--;
        digits[0] = 1;
        ndigits++;
        weight++;
    }
}

void BigDecimal::trunc_var(int rscale) {
    dscale = rscale;
    int di = (weight + 1) * DEC_DIGITS + rscale;
    if (di <= 0) {
        ndigits = 0;
        weight = 0;
        sign = NUMERIC_POS;
        return;
    }
    const int keep = (di + DEC_DIGITS - 1) / DEC_DIGITS;
    if (keep <= ndigits) {
        ndigits = keep;
        di %= DEC_DIGITS;
        if (di > 0) {
            const int pow10 = kRoundPowers[di];
            digits[keep - 1] = static_cast<NumericDigit>(digits[keep - 1] - digits[keep - 1] % pow10);
        }
    }
}

void BigDecimal::strip_var() {
    while (ndigits > 0 && digits[0] == 0) {
        digits++;
        weight--;
        ndigits--;
    }
    while (ndigits > 0 && digits[ndigits - 1] == 0) ndigits--;
    if (ndigits == 0) {
        sign = NUMERIC_POS;
        weight = 0;
    }
}

std::string BigDecimal::ToString(int scale) const {
    if (sign == NUMERIC_NAN) return "NaN";
    if (scale < 0) scale = dscale;
    BigDecimal v(*this);
    v.round_var(scale);

    std::string out;
    out.reserve(
        static_cast<size_t>((v.weight > 0 ? v.weight + 1 : 1) * DEC_DIGITS + (scale > 0 ? scale : 0) + 8));
    if (v.sign == NUMERIC_NEG) out += '-';

    int d;
    if (v.weight < 0) {
        d = v.weight + 1;
        out += '0';
    } else {
        for (d = 0; d <= v.weight; d++) {
            int dig = d < v.ndigits ? v.digits[d] : 0;
            char four[4] = {char('0' + dig / 1000), char('0' + dig / 100 % 10), char('0' + dig / 10 % 10),
                            char('0' + dig % 10)};
            int from = 0;
            if (d == 0)
                while (from < 3 && four[from] == '0') from++;
            out.append(four + from, four + 4);
        }
    }
    if (scale > 0) {
        out += '.';
        const size_t end = out.size() + static_cast<size_t>(scale);
        for (int i = 0; i < scale; d++, i += DEC_DIGITS) {
            int dig = (d >= 0 && d < v.ndigits) ? v.digits[d] : 0;
            out += char('0' + dig / 1000);
            out += char('0' + dig / 100 % 10);
            out += char('0' + dig / 10 % 10);
            out += char('0' + dig % 10);
        }
        out.resize(end);
    }
    return out;
}

BigDecimal BigDecimal::round(int scale) const {
    BigDecimal v(*this);
    if (v.sign != NUMERIC_NAN) v.round_var(scale);
    return v;
}

BigDecimal BigDecimal::abs() const {
    BigDecimal v(*this);
    if (v.sign != NUMERIC_NAN) v.sign = NUMERIC_POS;
    return v;
}

int BigDecimal::compare(const BigDecimal& other) const {
    if (sign == NUMERIC_NAN) return other.sign == NUMERIC_NAN ? 0 : 1;
    if (other.sign == NUMERIC_NAN) return -1;
    return cmp_var_common(digits, ndigits, weight, sign, other.digits, other.ndigits, other.weight,
                          other.sign);
}

int BigDecimal::cmp_abs(const BigDecimal* var1, const BigDecimal* var2) {
    return cmp_abs_common(var1->digits, var1->ndigits, var1->weight, var2->digits, var2->ndigits,
                          var2->weight);
}

int BigDecimal::cmp_abs_common(const NumericDigit* d1, int n1, int w1, const NumericDigit* d2, int n2,
                               int w2) {
    int i1 = 0, i2 = 0;
    // Digits of the side with the higher weight that the other side lacks.
    while (w1 > w2 && i1 < n1) {
        if (d1[i1++] != 0) return 1;
        w1--;
    }
    while (w2 > w1 && i2 < n2) {
        if (d2[i2++] != 0) return -1;
        w2--;
    }
    if (w1 == w2) {
        while (i1 < n1 && i2 < n2) {
            int diff = d1[i1++] - d2[i2++];
            if (diff) return diff > 0 ? 1 : -1;
        }
    }
    while (i1 < n1)
        if (d1[i1++] != 0) return 1;
    while (i2 < n2)
        if (d2[i2++] != 0) return -1;
    return 0;
}

int BigDecimal::cmp_var_common(const NumericDigit* d1, int n1, int w1, int s1, const NumericDigit* d2, int n2,
                               int w2, int s2) {
    if (n1 == 0) {
        if (n2 == 0) return 0;
        return s2 == NUMERIC_NEG ? 1 : -1;
    }
    if (n2 == 0) return s1 == NUMERIC_POS ? 1 : -1;
    if (s1 == NUMERIC_POS) {
        if (s2 == NUMERIC_NEG) return 1;
        return cmp_abs_common(d1, n1, w1, d2, n2, w2);
    }
    if (s2 == NUMERIC_POS) return -1;
    return cmp_abs_common(d2, n2, w2, d1, n1, w1);
}

void BigDecimal::PrintRep(std::ostream& os) const {
    os << "\nndigits: " << ndigits << "\nweight:  " << weight << "\nsign:    " << sign
       << "\ndscale:  " << dscale << "\nbuf: ";
    if (buf && ndigits > 0)
        for (const NumericDigit* p = buf.get(); p < digits + ndigits; ++p) os << *p << " ";
    os << "\ndigits: ";
    for (int i = 0; i < ndigits; i++) os << digits[i] << " ";
    os << "\n";
    os.flush();
}

}  // namespace ZeltoPostgres
