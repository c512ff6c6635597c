// Arithmetic of BigDecimal. Every routine reads its operands completely
// before it touches the result, so the result may be one of the operands.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "ZeltoPostgres/BigDecimal.h"

namespace ZeltoPostgres {

namespace {

// Largest bound of accumulated digit products before carries must be
// propagated to keep 32-bit accumulators from overflowing. The room for the
// carry that comes in from the next lower position is kept free.
const int kMaxAccum = (INT_MAX - INT_MAX / BigDecimal::NBASE) / (BigDecimal::NBASE - 1);

// The scale that holds every digit of v, whatever its display scale says.
int ExactScale(const BigDecimal& v) {
    return std::max(0, (v.ndigits - v.weight - 1) * BigDecimal::DEC_DIGITS);
}

// `digit` in the last place of `scale` decimals: 1 at scale 2 is 0.01.
BigDecimal Unit(int scale, char digit) {
    if (scale > 0) return BigDecimal("0." + std::string(static_cast<size_t>(scale - 1), '0') + digit);
    return BigDecimal(digit + std::string(static_cast<size_t>(-scale), '0'));
}

// |x| * |y| compared with |z|, exactly.
int CompareProduct(const BigDecimal& x, const BigDecimal& y, const BigDecimal& z) {
    BigDecimal product;
    BigDecimal::mul_var(&x, &y, &product, ExactScale(x) + ExactScale(y));
    return BigDecimal::cmp_abs(&product, &z);
}

// Brings a working digit into 0..NBASE-1 and returns the carry for the next
// higher position (negative for a borrow).
inline int Normalise(int& value) {
    int carry;
    if (value < 0) {
        carry = -((-value - 1) / BigDecimal::NBASE) - 1;
        value -= carry * BigDecimal::NBASE;
    } else if (value >= BigDecimal::NBASE) {
        carry = value / BigDecimal::NBASE;
        value -= carry * BigDecimal::NBASE;
    } else {
        carry = 0;
    }
    return carry;
}

}  // namespace

void BigDecimal::add_abs(const BigDecimal* var1, const BigDecimal* var2, BigDecimal* result) {
    const int n1 = var1->ndigits, n2 = var2->ndigits;
    const int w1 = var1->weight, w2 = var2->weight;
    const int resWeight = std::max(w1, w2) + 1;
    const int resDscale = std::max(var1->dscale, var2->dscale);
    const int resFrac = std::max(n1 - w1 - 1, n2 - w2 - 1);
    int resNdigits = resFrac + resWeight + 1;
    if (resNdigits <= 0) resNdigits = 1;

    NumericDigit* newBuf = new NumericDigit[resNdigits + 1];
    NumericDigit* out = newBuf + 1;
    int i1 = resFrac + w1 + 1;
    int i2 = resFrac + w2 + 1;
    int carry = 0;
    for (int i = resNdigits - 1; i >= 0; i--) {
        i1--;
        i2--;
        if (i1 >= 0 && i1 < n1) carry += var1->digits[i1];
        if (i2 >= 0 && i2 < n2) carry += var2->digits[i2];
        if (carry >= NBASE) {
            out[i] = static_cast<NumericDigit>(carry - NBASE);
            carry = 1;
        } else {
            out[i] = static_cast<NumericDigit>(carry);
            carry = 0;
        }
    }
    result->install(newBuf, resNdigits);
    result->weight = resWeight;
    result->dscale = resDscale;
    result->strip_var();
}

void BigDecimal::sub_abs(const BigDecimal* var1, const BigDecimal* var2, BigDecimal* result) {
    const int n1 = var1->ndigits, n2 = var2->ndigits;
    const int w1 = var1->weight, w2 = var2->weight;
    const int resWeight = w1;
    const int resDscale = std::max(var1->dscale, var2->dscale);
    const int resFrac = std::max(n1 - w1 - 1, n2 - w2 - 1);
    int resNdigits = resFrac + resWeight + 1;
    if (resNdigits <= 0) resNdigits = 1;

    NumericDigit* newBuf = new NumericDigit[resNdigits + 1];
    NumericDigit* out = newBuf + 1;
    int i1 = resFrac + w1 + 1;
    int i2 = resFrac + w2 + 1;
    int borrow = 0;
    for (int i = resNdigits - 1; i >= 0; i--) {
        i1--;
        i2--;
        if (i1 >= 0 && i1 < n1) borrow += var1->digits[i1];
        if (i2 >= 0 && i2 < n2) borrow -= var2->digits[i2];
        if (borrow < 0) {
            out[i] = static_cast<NumericDigit>(borrow + NBASE);
            borrow = -1;
        } else {
            out[i] = static_cast<NumericDigit>(borrow);
            borrow = 0;
        }
    }
    result->install(newBuf, resNdigits);
    result->weight = resWeight;
    result->dscale = resDscale;
    result->strip_var();
}

// Signed addition by the signs of the operands; sub_var passes the second sign reversed.
static void AddSigned(const BigDecimal* var1, const BigDecimal* var2, int sign2, BigDecimal* result) {
    const int sign1 = var1->sign;
    const int maxDscale = std::max(var1->dscale, var2->dscale);
    if (sign1 == sign2) {
        BigDecimal::add_abs(var1, var2, result);
        result->sign = sign1;
        return;
    }
    switch (BigDecimal::cmp_abs(var1, var2)) {
        case 0:
            result->clear();
            result->dscale = maxDscale;
            break;
        case 1:
            BigDecimal::sub_abs(var1, var2, result);
            result->sign = sign1;
            break;
        default:
            BigDecimal::sub_abs(var2, var1, result);
            result->sign = sign2;
            break;
    }
}

void BigDecimal::add_var(const BigDecimal* var1, const BigDecimal* var2, BigDecimal* result) {
    AddSigned(var1, var2, var2->sign == NUMERIC_NEG ? NUMERIC_NEG : NUMERIC_POS, result);
}

void BigDecimal::sub_var(const BigDecimal* var1, const BigDecimal* var2, BigDecimal* result) {
    AddSigned(var1, var2, var2->sign == NUMERIC_NEG ? NUMERIC_POS : NUMERIC_NEG, result);
}

void BigDecimal::mul_var(const BigDecimal* var1, const BigDecimal* var2, BigDecimal* result, int rscale) {
    int n1 = var1->ndigits, n2 = var2->ndigits;
    if (n1 == 0 || n2 == 0) {
        result->clear();
        result->dscale = rscale;
        return;
    }
    const int resSign = var1->sign == var2->sign ? NUMERIC_POS : NUMERIC_NEG;
    const int resWeight = var1->weight + var2->weight + 2;
    // Every digit of both operands takes part. Shortening the operands to a
    // few guard digits past rscale, as the server's old routine did, gives
    // plainly wrong products at small scales (7602.13173732974 x
    // -99999999.99995 at scale 0 came out 2 too small).
    const int resNdigits = n1 + n2 + 1;

    std::vector<int> acc(static_cast<size_t>(resNdigits), 0);
    const NumericDigit* d1 = var1->digits;
    const NumericDigit* d2 = var2->digits;
    int bound = 0;
    int ri = resNdigits - 1;
    for (int i1 = n1 - 1; i1 >= 0; ri--, i1--) {
        const int digit1 = d1[i1];
        if (digit1 == 0) continue;
        bound += digit1;
        if (bound > kMaxAccum) {
            int carry = 0;
            for (int i = resNdigits - 1; i >= 0; i--) {
                int v = acc[static_cast<size_t>(i)] + carry;
                carry = Normalise(v);
                acc[static_cast<size_t>(i)] = v;
            }
            bound = 1 + digit1;
        }
        int i = ri;
        for (int i2 = n2 - 1; i2 >= 0; i2--) acc[static_cast<size_t>(i--)] += digit1 * d2[i2];
    }

    result->initDigits(resNdigits);
    result->ndigits = resNdigits;
    int carry = 0;
    for (int i = resNdigits - 1; i >= 0; i--) {
        int v = acc[static_cast<size_t>(i)] + carry;
        carry = Normalise(v);
        result->digits[i] = static_cast<NumericDigit>(v);
    }
    result->weight = resWeight;
    result->sign = resSign;
    result->round_var(rscale);
    result->strip_var();
}

void BigDecimal::div_var(const BigDecimal* var1, const BigDecimal* var2, BigDecimal* result, int rscale,
                         bool round) {
    const int n1 = var1->ndigits, n2 = var2->ndigits;
    if (n2 == 0 || var2->digits[0] == 0) throw ENumericDivisionByZero("division by zero");
    if (n1 == 0) {
        result->clear();
        result->dscale = rscale;
        return;
    }
    const int resSign = var1->sign == var2->sign ? NUMERIC_POS : NUMERIC_NEG;
    // Kept for settling the last digit: the result may be one of the operands.
    const BigDecimal dividend(*var1), divisorValue(*var2);
    const int resWeight = var1->weight - var2->weight + 1;
    int q = resWeight + 1 + (rscale + DEC_DIGITS - 1) / DEC_DIGITS + DIV_GUARD_DIGITS;
    q = std::max(q, DIV_GUARD_DIGITS);
    q = std::max(q, n1);

    std::vector<int> div(static_cast<size_t>(q) + 1, 0);
    for (int i = 0; i < n1; i++) div[static_cast<size_t>(i) + 1] = var1->digits[i];
    std::vector<int> divisor(var2->digits, var2->digits + n2);

    double fdivisor = divisor[0];
    for (int i = 1; i < 4; i++) {
        fdivisor *= NBASE;
        if (i < n2) fdivisor += divisor[static_cast<size_t>(i)];
    }
    const double inverse = 1.0 / fdivisor;

    auto estimate = [&](int qi) {
        double f = div[static_cast<size_t>(qi)];
        for (int i = 1; i < 4; i++) {
            f *= NBASE;
            if (qi + i <= q) f += div[static_cast<size_t>(qi + i)];
        }
        const double fq = f * inverse;
        return fq >= 0.0 ? static_cast<int>(fq) : static_cast<int>(fq) - 1;
    };

    int bound = 1;
    int qi;
    for (qi = 0; qi < q; qi++) {
        int qdigit = estimate(qi);
        if (qdigit != 0) {
            bound += std::abs(qdigit);
            if (bound > kMaxAccum) {
                int carry = 0;
                for (int i = q; i > qi; i--) {
                    int v = div[static_cast<size_t>(i)] + carry;
                    carry = Normalise(v);
                    div[static_cast<size_t>(i)] = v;
                }
                div[static_cast<size_t>(qi)] += carry;
                bound = std::max(std::abs(div[static_cast<size_t>(qi)]) / (NBASE - 1), 1);
                qdigit = estimate(qi);
                bound += std::abs(qdigit);
            }
            if (qdigit != 0) {
                const int stop = std::min(n2, q - qi + 1);
                for (int i = 0; i < stop; i++)
                    div[static_cast<size_t>(qi + i)] -= qdigit * divisor[static_cast<size_t>(i)];
            }
        }
        div[static_cast<size_t>(qi) + 1] += div[static_cast<size_t>(qi)] * NBASE;
        div[static_cast<size_t>(qi)] = qdigit;
    }
    {
        double f = div[static_cast<size_t>(qi)];
        for (int i = 1; i < 4; i++) f *= NBASE;
        const double fq = f * inverse;
        div[static_cast<size_t>(qi)] = fq >= 0.0 ? static_cast<int>(fq) : static_cast<int>(fq) - 1;
    }

    result->initDigits(q + 1);
    result->ndigits = q + 1;
    int carry = 0;
    for (int i = q; i >= 0; i--) {
        int v = div[static_cast<size_t>(i)] + carry;
        carry = Normalise(v);
        result->digits[i] = static_cast<NumericDigit>(v);
    }
    result->weight = resWeight;
    result->sign = NUMERIC_POS;
    result->trunc_var(rscale);
    result->strip_var();

    // The floating-point digit estimate can leave the quotient a unit off in
    // its last place (6006 / 66 came out 90.99...): settle it exactly, so that
    // |q| x |divisor| <= |dividend| < (|q| + unit) x |divisor|.
    const BigDecimal unit = Unit(rscale, '1');
    while (result->ndigits > 0 && CompareProduct(*result, divisorValue, dividend) > 0)
        sub_var(result, &unit, result);
    for (;;) {
        BigDecimal next;
        add_var(result, &unit, &next);
        if (CompareProduct(next, divisorValue, dividend) > 0) break;
        *result = next;
    }
    if (round) {
        // Half a unit and more rounds away from zero.
        BigDecimal half;
        const BigDecimal halfUnit = Unit(rscale + 1, '5');
        add_var(result, &halfUnit, &half);
        if (CompareProduct(half, divisorValue, dividend) <= 0) add_var(result, &unit, result);
    }
    result->dscale = rscale;
    result->strip_var();
    result->sign = result->ndigits == 0 ? NUMERIC_POS : resSign;
}

BigDecimal BigDecimal::ceil() const {
    BigDecimal v(*this);
    if (sign == NUMERIC_NAN) return v;
    v.trunc_var(0);
    if (sign == NUMERIC_POS && compare(v) != 0) add_var(&v, &ONE, &v);
    return v;
}

BigDecimal BigDecimal::floor() const {
    BigDecimal v(*this);
    if (sign == NUMERIC_NAN) return v;
    v.trunc_var(0);
    if (sign == NUMERIC_NEG && compare(v) != 0) sub_var(&v, &ONE, &v);
    return v;
}

}  // namespace ZeltoPostgres
