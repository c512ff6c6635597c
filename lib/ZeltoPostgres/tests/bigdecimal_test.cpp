#include "ZeltoPostgres/BigDecimal.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "decimal_reference.h"

using ZeltoPostgres::BigDecimal;
using ZeltoPostgres::ENumericDivisionByZero;
using ZeltoPostgres::ENumericError;
using ZeltoPostgres::ENumericInvalidTextRepresentation;
using ZeltoPostgres::ENumericOutOfRange;

namespace {

std::vector<int> Digits(const BigDecimal& v) {
    return std::vector<int>(v.digits, v.digits + v.ndigits);
}

BigDecimal D(const char* text) {
    return BigDecimal(std::string(text), -1);
}

int Typmod(int precision, int scale) {
    return (precision << 16 | scale) + BigDecimal::VARHDRSZ;
}

}  // namespace

TEST(BigDecimal, ParsesIntoBaseTenThousandDigits) {
    struct Case {
        const char* text;
        int weight;
        std::vector<int> digits;
        int dscale;
        const char* printed;
    } cases[] = {
        {" 12.340 ", 0, {12, 3400}, 3, "12.340"},
        {"12.34", 0, {12, 3400}, 2, "12.34"},
        {"0.0005", -1, {5}, 4, "0.0005"},
        {"20000", 1, {2}, 0, "20000"},
        {"-.5", -1, {5000}, 1, "-0.5"},
        {"+7", 0, {7}, 0, "7"},
        {"1e3", 0, {1000}, 0, "1000"},
        {"1.5e-2", -1, {150}, 3, "0.015"},
        {"1.5E+2", 0, {150}, 0, "150"},
        {"0.000", 0, {}, 3, "0.000"},
        {"-0", 0, {}, 0, "0"},
        {"000123456789.98765", 2, {1, 2345, 6789, 9876, 5000}, 5, "123456789.98765"},
        {"\t\n5\r\f\v", 0, {5}, 0, "5"},
        {"9999.99990", 0, {9999, 9999}, 5, "9999.99990"},
    };
    for (const auto& c : cases) {
        BigDecimal v = D(c.text);
        EXPECT_EQ(v.weight, c.weight) << c.text;
        EXPECT_EQ(Digits(v), c.digits) << c.text;
        EXPECT_EQ(v.dscale, c.dscale) << c.text;
        EXPECT_EQ(v.ToString(-1), c.printed) << c.text;
    }
    EXPECT_EQ(D("-.5").sign, BigDecimal::NUMERIC_NEG);
    // A zero is normalised to a positive sign, however it was written.
    EXPECT_EQ(D("-0.00").sign, BigDecimal::NUMERIC_POS);
}

TEST(BigDecimal, RejectsTextThatIsNoNumber) {
    const char* bad[] = {"",        "abc", "+",    "-",    ".",    "1..2", "1 2", "1e",  "1e1001",
                         "1e-1001", "nan", " NaN", "NaN ", "1.5x", "e5",   "--1", "0x10"};
    for (const char* text : bad) {
        try {
            D(text);
            ADD_FAILURE() << "accepted: [" << text << "]";
        } catch (const ENumericInvalidTextRepresentation& e) {
            EXPECT_EQ(e.Message(), std::string("Invalid input syntax for type numeric: ") + text);
        }
    }
    EXPECT_EQ(D("1e1000").weight, 250);
    EXPECT_TRUE(D("NaN").IsNaN());
    EXPECT_EQ(D("NaN").ToString(-1), "NaN");
    // Only the text constructor knows NaN; the parser itself refuses it.
    BigDecimal v = D("4.5");
    EXPECT_THROW(v.set_var_from_str("NaN"), ENumericInvalidTextRepresentation);
    // A failed parse leaves the value as it was.
    EXPECT_EQ(v.ToString(-1), "4.5");
}

TEST(BigDecimal, RoundsHalfAwayFromZero) {
    struct Case {
        const char* text;
        int scale;
        const char* printed;
    } cases[] = {
        {"2.5", 0, "3"},
        {"-2.5", 0, "-3"},
        {"0.125", 2, "0.13"},
        {"-0.125", 2, "-0.13"},
        {"0.124999", 2, "0.12"},
        {"-0.001", 2, "-0.00"},
        {"7", 3, "7.000"},
        {"9999.5", 0, "10000"},
        {"99999999.99995", 4, "100000000.0000"},
        {"0.5", 0, "1"},
        {"0.4", 0, "0"},
        {"0.00005", 4, "0.0001"},
        {"0.00004", 4, "0.0000"},
        {"123.456", 5, "123.45600"},
        {"1.99995", 4, "2.0000"},
        {"0.99999", 0, "1"},
        {"5555.5555", 3, "5555.556"},
        {"5555.5555", 1, "5555.6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(D(c.text).ToString(c.scale), c.printed) << c.text << " @" << c.scale;

    EXPECT_EQ(D("12345678").round(-4).ToString(-1), "12350000");
    // A negative scale given to ToString means the display scale.
    EXPECT_EQ(D("12345678").ToString(-4), "12345678");
    BigDecimal r = D("1234.5").round(-2);
    EXPECT_EQ(r.ToString(-1), "1200");
    EXPECT_EQ(D("49.9").round(-2).ToString(-1), "0");
    EXPECT_EQ(D("50").round(-2).ToString(-1), "100");
    EXPECT_EQ(D("-0.001").round(2).sign, BigDecimal::NUMERIC_NEG);
    // Rounding a value that already carried out of its top digit once.
    BigDecimal twice = D("9999.9999").round(2);
    EXPECT_EQ(twice.ToString(-1), "10000.00");
    EXPECT_EQ(twice.round(-4).ToString(-1), "10000");
    EXPECT_EQ(D("99999999.5").round(0).round(-8).ToString(-1), "100000000");
}

TEST(BigDecimal, TruncatesWithoutCarry) {
    BigDecimal v = D("9999.9999");
    v.trunc_var(2);
    EXPECT_EQ(v.ToString(-1), "9999.99");
    BigDecimal w = D("-0.75");
    w.trunc_var(0);
    EXPECT_EQ(w.ndigits, 0);
    EXPECT_EQ(w.sign, BigDecimal::NUMERIC_POS);
}

TEST(BigDecimal, TypeModifierRoundsThenChecksIntegerDigits) {
    const int t52 = Typmod(5, 2);
    EXPECT_EQ(t52, (5 * 65536 + 2) + 4);
    BigDecimal v("123.456", t52);
    EXPECT_EQ(v.ToString(-1), "123.46");
    EXPECT_EQ(v.dscale, 2);
    EXPECT_EQ(BigDecimal("999.994", t52).ToString(-1), "999.99");
    EXPECT_EQ(BigDecimal("-999.99", t52).ToString(-1), "-999.99");
    EXPECT_EQ(BigDecimal("0.001", t52).ToString(-1), "0.00");
    for (const char* text : {"1234.5", "999.995", "-999.995", "100000"}) {
        try {
            BigDecimal b(text, t52);
            ADD_FAILURE() << text << " fits as " << b.ToString(-1);
        } catch (const ENumericOutOfRange& e) {
            EXPECT_EQ(e.Message(), "Numeric overflow") << text;
        }
    }
    // The overflow check runs after rounding: the rounded value is what overflows.
    BigDecimal edge = D("999.995");
    EXPECT_THROW(edge.apply_typmod(t52), ENumericOutOfRange);
    EXPECT_EQ(edge.ToString(-1), "1000.00");
    // Zero integer digits allowed: only fractions fit.
    EXPECT_EQ(BigDecimal("0.994", Typmod(2, 2)).ToString(-1), "0.99");
    EXPECT_THROW(BigDecimal("0.995", Typmod(2, 2)), ENumericOutOfRange);
    EXPECT_EQ(BigDecimal("12345678", Typmod(8, 0)).ToString(-1), "12345678");
    EXPECT_THROW(BigDecimal("123456789", Typmod(8, 0)), ENumericOutOfRange);
    EXPECT_EQ(BigDecimal("0", Typmod(1, 0)).ToString(-1), "0");
    // Below the header size there is no modifier at all.
    EXPECT_EQ(BigDecimal("123456.789", 3).ToString(-1), "123456.789");
}

TEST(BigDecimal, ComparesNumbersAndNaN) {
    EXPECT_EQ(D("1.0").compare(D("1.00")), 0);
    EXPECT_TRUE(D("1.0") == D("1.00"));
    EXPECT_EQ(D("NaN").compare(D("NaN")), 0);
    BigDecimal big = D("1e100");
    EXPECT_EQ(D("NaN").compare(big), 1);
    EXPECT_EQ(big.compare(D("NaN")), -1);
    struct Case {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"0", "0.000", 0},         {"0", "-1", 1},
        {"0", "0.0001", -1},       {"-3", "2", -1},
        {"-3", "-2", -1},          {"-2", "-3", 1},
        {"10000", "9999.9999", 1}, {"0.0001", "0.00009", 1},
        {"12.5", "12.50001", -1},  {"123456789", "123456788.9999", 1},
        {"-0.5", "0", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(D(c.a).compare(D(c.b)), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(D(c.b).compare(D(c.a)), -c.expected) << c.b << " vs " << c.a;
    }
    EXPECT_EQ(BigDecimal::cmp_abs(&BigDecimal::ONE, &BigDecimal::ZERO), 1);
    BigDecimal minusTwo = D("-2");
    EXPECT_EQ(BigDecimal::cmp_abs(&minusTwo, &BigDecimal::ONE), 1);
}

TEST(BigDecimal, ConstantsAndMakers) {
    EXPECT_EQ(BigDecimal::ZERO.ToString(-1), "0");
    EXPECT_EQ(BigDecimal::ONE.ToString(-1), "1");
    EXPECT_TRUE(BigDecimal::NaN.IsNaN());
    EXPECT_EQ(BigDecimal::PI_8.ToString(-1), "3.14159265");
    EXPECT_EQ(BigDecimal::PI_12.ToString(-1), "3.141592653589");
    EXPECT_EQ(BigDecimal::PI_12.digits[3], 3589);
    EXPECT_EQ(BigDecimal::PI_20.ToString(-1), "3.14159265358979323846");
    EXPECT_EQ(BigDecimal::PI_20.dscale, 20);

    struct Maker {
        void (BigDecimal::*make)();
        const char* equals;
        int weight;
        std::vector<int> digits;
    } makers[] = {
        {&BigDecimal::makeZero, "0", 0, {}},
        {&BigDecimal::makeOne, "1", 0, {1}},
        {&BigDecimal::makeTwo, "2", 0, {2}},
        {&BigDecimal::makeZeroPointFive, "0.5", -1, {5000}},
        {&BigDecimal::makeZeroPointNine, "0.9", -1, {9000}},
        {&BigDecimal::makeZeroPoint01, "0.01", -1, {100}},
        {&BigDecimal::makeOnePointOne, "1.1", 0, {1, 1000}},
    };
    for (const auto& m : makers) {
        BigDecimal v = D("-123.456");
        (v.*m.make)();
        EXPECT_EQ(v.compare(D(m.equals)), 0) << m.equals;
        EXPECT_EQ(v.weight, m.weight) << m.equals;
        EXPECT_EQ(Digits(v), m.digits) << m.equals;
        EXPECT_EQ(v.dscale, 0) << m.equals;
        EXPECT_EQ(v.sign, BigDecimal::NUMERIC_POS) << m.equals;
    }
    BigDecimal n = D("5");
    n.makeNan();
    EXPECT_TRUE(n.IsNaN());
    EXPECT_EQ(n.ndigits, 0);
}

TEST(BigDecimal, CopiesAreDeepAndSelfAssignmentIsHarmless) {
    BigDecimal a = D("-1234.5678");
    BigDecimal b(a);
    b.digits[0] = 9;
    EXPECT_EQ(a.ToString(-1), "-1234.5678");
    BigDecimal& self = a;
    a = self;
    EXPECT_EQ(a.ToString(-1), "-1234.5678");
    BigDecimal c = D("1.5");
    c = a;
    EXPECT_EQ(c.ToString(-1), "-1234.5678");
    c = BigDecimal::ZERO;
    EXPECT_EQ(c.ToString(-1), "0");
    EXPECT_EQ(c.ndigits, 0);

    const BigDecimal::NumericDigit raw[] = {0, 12, 3400};
    BigDecimal fromRaw(2, 0, BigDecimal::NUMERIC_NEG, 2, raw);
    EXPECT_EQ(fromRaw.ToString(-1), "-12.34");
    EXPECT_EQ(BigDecimal(0, 0, BigDecimal::NUMERIC_POS, 3, nullptr).ToString(-1), "0.000");
}

TEST(BigDecimal, AbsCeilFloor) {
    EXPECT_TRUE(D("NaN").abs().IsNaN());
    EXPECT_EQ(D("-3.25").abs().ToString(-1), "3.25");
    struct Case {
        const char* text;
        const char* ceil;
        const char* floor;
    } cases[] = {
        {"-1.5", "-1", "-2"},         {"1.2", "2", "1"}, {"3", "3", "3"},
        {"-3", "-3", "-3"},           {"0.5", "1", "0"}, {"-0.5", "0", "-1"},
        {"9999.01", "10000", "9999"}, {"0", "0", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(D(c.text).ceil().ToString(-1), c.ceil) << c.text;
        EXPECT_EQ(D(c.text).floor().ToString(-1), c.floor) << c.text;
        EXPECT_EQ(D(c.text).ceil().dscale, 0);
    }
    EXPECT_TRUE(D("NaN").ceil().IsNaN());
    EXPECT_TRUE(D("NaN").floor().IsNaN());
}

TEST(BigDecimal, AddsAndSubtracts) {
    BigDecimal r;
    BigDecimal a = D("1.5"), b = D("-1.5");
    BigDecimal::add_var(&a, &b, &r);
    EXPECT_EQ(r.ndigits, 0);
    EXPECT_EQ(r.dscale, 1);
    EXPECT_EQ(r.ToString(-1), "0.0");

    BigDecimal p = D("0.1"), q = D("0.25");
    BigDecimal::sub_var(&p, &q, &r);
    EXPECT_EQ(r.ToString(-1), "-0.15");
    EXPECT_EQ(r.dscale, 2);

    struct Case {
        const char* a;
        const char* b;
        const char* sum;
        const char* diff;
    } cases[] = {
        {"9999.9999", "0.0001", "10000.0000", "9999.9998"},
        {"-5", "3", "-2", "-8"},
        {"-5", "-3", "-8", "-2"},
        {"5", "-3", "2", "8"},
        {"3", "-5", "-2", "8"},
        {"0", "-0.001", "-0.001", "0.001"},
        {"123456789012345678901234567890", "0.000000000000000000001",
         "123456789012345678901234567890.000000000000000000001",
         "123456789012345678901234567889.999999999999999999999"},
        {"1e20", "-1e20", "0", "200000000000000000000"},
    };
    for (const auto& c : cases) {
        BigDecimal x = D(c.a), y = D(c.b), s, d;
        BigDecimal::add_var(&x, &y, &s);
        BigDecimal::sub_var(&x, &y, &d);
        EXPECT_EQ(s.ToString(-1), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(d.ToString(-1), c.diff) << c.a << " - " << c.b;
    }

    // The result may be an operand; a zero result keeps the larger scale of the operands as given.
    BigDecimal acc = D("2.25"), step = D("0.5");
    BigDecimal::add_var(&acc, &step, &acc);
    EXPECT_EQ(acc.ToString(-1), "2.75");
    BigDecimal self = D("4.125");
    BigDecimal::sub_var(&self, &self, &self);
    EXPECT_EQ(self.ToString(-1), "0.000");
    BigDecimal m = D("-1.50"), n = D("1.5");
    BigDecimal::add_var(&m, &n, &m);
    EXPECT_EQ(m.ToString(-1), "0.00");

    BigDecimal big = D("-7.5"), small = D("2.5");
    BigDecimal::add_abs(&big, &small, &r);
    EXPECT_EQ(r.abs().ToString(-1), "10.0");
    BigDecimal::sub_abs(&big, &small, &r);
    EXPECT_EQ(r.abs().ToString(-1), "5.0");
}

TEST(BigDecimal, MultipliesToARequestedScale) {
    BigDecimal a = D("1.5"), r;
    BigDecimal::mul_var(&a, &a, &r, 2);
    EXPECT_EQ(r.ToString(-1), "2.25");
    BigDecimal::mul_var(&a, &a, &r, 1);
    EXPECT_EQ(r.ToString(-1), "2.3");
    BigDecimal zero = D("0"), seven = D("7.77");
    BigDecimal::mul_var(&zero, &seven, &r, 3);
    EXPECT_EQ(r.ToString(-1), "0.000");
    EXPECT_EQ(r.dscale, 3);

    BigDecimal sq = D("-12.5");
    BigDecimal::mul_var(&sq, &sq, &sq, 2);
    EXPECT_EQ(sq.ToString(-1), "156.25");

    struct Case {
        const char* a;
        const char* b;
        int rscale;
        const char* product;
    } cases[] = {
        {"9999.9999", "9999.9999", 8, "99999998.00000001"},
        {"-3", "0.333333", 6, "-0.999999"},
        {"123456789.123456789", "987654321.987654321", 18, "121932631356500531.347203169112635269"},
        {"0.0001", "0.0001", 8, "0.00000001"},
        {"0.0001", "0.0001", 4, "0.0000"},
        {"2", "0.5", 0, "1"},
        {"-2", "0.25", 0, "-1"},
        // Low digits of both operands still count at a small scale.
        {"7602.13173732974", "-99999999.99995", 0, "-760213173733"},
        {"-496385600.5633", "-5.6842686762", 0, "2821589121"},
        {"12345", "2", -3, "25000"},
    };
    for (const auto& c : cases) {
        BigDecimal x = D(c.a), y = D(c.b), p;
        BigDecimal::mul_var(&x, &y, &p, c.rscale);
        EXPECT_EQ(p.ToString(-1), c.product) << c.a << " * " << c.b;
    }
    // Many large digits force the accumulator to carry part-way.
    std::string nines(400, '9');
    BigDecimal n1 = D(nines.c_str()), n2;
    BigDecimal::mul_var(&n1, &n1, &n2, 0);
    std::string expected = std::string(399, '9') + "8" + std::string(399, '0') + "1";
    EXPECT_EQ(n2.ToString(-1), expected);
}

TEST(BigDecimal, DividesRoundedOrTruncated) {
    BigDecimal one = D("1"), two = D("2"), three = D("3"), zero = D("0"), seven = D("7"), r;
    BigDecimal::div_var(&one, &three, &r, 5, true);
    EXPECT_EQ(r.ToString(-1), "0.33333");
    BigDecimal::div_var(&two, &three, &r, 5, true);
    EXPECT_EQ(r.ToString(-1), "0.66667");
    BigDecimal::div_var(&two, &three, &r, 5, false);
    EXPECT_EQ(r.ToString(-1), "0.66666");
    try {
        BigDecimal::div_var(&one, &zero, &r, 2, true);
        ADD_FAILURE() << "no error";
    } catch (const ENumericDivisionByZero& e) {
        EXPECT_EQ(e.Message(), "division by zero");
    }
    EXPECT_THROW(BigDecimal::div_var(&one, &zero, &r, 2, true), ENumericError);
    BigDecimal::div_var(&zero, &seven, &r, 2, true);
    EXPECT_EQ(r.ToString(-1), "0.00");
    EXPECT_EQ(r.dscale, 2);

    struct Case {
        const char* a;
        const char* b;
        int rscale;
        const char* quotient;
    } cases[] = {
        {"1", "8", 2, "0.13"},
        {"-1", "8", 2, "-0.13"},
        {"10", "4", 0, "3"},
        {"100", "0.0003", 4, "333333.3333"},
        {"99999999999999999999", "3", 0, "33333333333333333333"},
        {"1", "99999999.99999999", 20, "0.00000001000000000000"},
        {"123456789.987654321", "-0.000123", 6, "-1003713739737.027000"},
        {"22", "7", 30, "3.142857142857142857142857142857"},
    };
    for (const auto& c : cases) {
        BigDecimal x = D(c.a), y = D(c.b), q;
        BigDecimal::div_var(&x, &y, &q, c.rscale, true);
        EXPECT_EQ(q.ToString(-1), c.quotient) << c.a << " / " << c.b;
    }
    BigDecimal self = D("10");
    BigDecimal::div_var(&self, &self, &self, 3, true);
    EXPECT_EQ(self.ToString(-1), "1.000");
}

// Products and quotients that once came out wrong, checked against exact
// integer arithmetic.
TEST(BigDecimal, ProductsAndQuotientsAreExact) {
    struct Case {
        std::string a, b;
        int rscale;  // of the division
        const char* why;
    };
    const std::string nines88 = std::string(88, '9') + "77777009";
    // clang-format off
    const Case cases[] = {
        {nines88, nines88, 0,        "the carry overflowed the accumulator in squaring"},
        {std::string(120, '9'), std::string(97, '9') + ".9999", 4, "long runs of the largest digit"},
        {"6006", "66", 20,           "an exact quotient truncated one unit low: 90.999..."},
        {"33", "33", 17,             "one came out 0.99999999999999999"},
        {"-6006", "66", 20,          "the same below zero"},
        {"7", "7", 30,               "a long scale of an exact one"},
        {"1", "3", 20,               "a quotient that never ends"},
        {"123456789.987654321", "-0.000123", 6, "mixed scales"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const decimalref::Decimal ra = decimalref::Parse(c.a), rb = decimalref::Parse(c.b);
        BigDecimal x = D(c.a.c_str()), y = D(c.b.c_str()), r;
        BigDecimal::mul_var(&x, &y, &r, x.dscale + y.dscale);
        EXPECT_EQ(r.ToString(-1), decimalref::Product(ra, rb));
        BigDecimal::div_var(&x, &y, &r, c.rscale, false);
        EXPECT_EQ(r.ToString(-1), decimalref::Quotient(ra, rb, c.rscale, false));
        BigDecimal::div_var(&x, &y, &r, c.rscale, true);
        EXPECT_EQ(r.ToString(-1), decimalref::Quotient(ra, rb, c.rscale, true));
    }
    // The literal cases, as a reader would check them by hand.
    BigDecimal a = D("6006"), b = D("66"), q;
    BigDecimal::div_var(&a, &b, &q, 20, false);
    EXPECT_EQ(q.ToString(-1), "91.00000000000000000000");
    a = D("33");
    BigDecimal::div_var(&a, &a, &a, 17, false);
    EXPECT_EQ(a.ToString(-1), "1.00000000000000000");
}

TEST(BigDecimal, PrintRepDumpsTheFields) {
    std::ostringstream os;
    D("-12.34").PrintRep(os);
    EXPECT_EQ(os.str(),
              "\nndigits: 2\nweight:  0\nsign:    16384\ndscale:  2\nbuf: 0 12 3400 \ndigits: 12 3400 \n");
}
