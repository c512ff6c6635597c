#pragma once
// Exact decimal number, the client-side counterpart of the server's numeric
// type. Digits are kept in base 10000 (four decimal digits per base digit) so
// that parsing, rounding and comparison give exactly the server's answers.
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <string>

namespace ZeltoPostgres {

class ENumericError {
public:
    explicit ENumericError(const std::string& message) : m_Message(message) {}
    virtual ~ENumericError() = default;
    const std::string& Message() const { return m_Message; }
    const char* what() const { return m_Message.c_str(); }

private:
    std::string m_Message;
};

class ENumericInvalidTextRepresentation : public ENumericError {
public:
    using ENumericError::ENumericError;
};

class ENumericOutOfRange : public ENumericError {
public:
    using ENumericError::ENumericError;
};

class ENumericDivisionByZero : public ENumericError {
public:
    using ENumericError::ENumericError;
};

class BigDecimal {
public:
    typedef int16_t NumericDigit;

    static constexpr int NBASE = 10000;
    static constexpr int HALF_NBASE = 5000;
    static constexpr int DEC_DIGITS = 4;
    static constexpr int MUL_GUARD_DIGITS = 2;
    static constexpr int DIV_GUARD_DIGITS = 4;
    static constexpr int VARHDRSZ = 4;

    static constexpr int NUMERIC_POS = 0x0000;
    static constexpr int NUMERIC_NEG = 0x4000;
    static constexpr int NUMERIC_NAN = 0xC000;

    static const BigDecimal ZERO;
    static const BigDecimal ONE;
    static const BigDecimal NaN;
    static const BigDecimal PI_8;
    static const BigDecimal PI_12;
    static const BigDecimal PI_20;

    BigDecimal();
    // digits points at the spare digit; ndigits + 1 values are copied.
    BigDecimal(int ndigits, int weight, int sign, int dscale, const NumericDigit* digits);
    // "NaN" exactly gives NaN; any other text is parsed and then fitted to the
    // type modifier (-1: none).
    explicit BigDecimal(const std::string& text, int typmod = -1);
    BigDecimal(const BigDecimal& other);
    BigDecimal& operator=(const BigDecimal& other);
    ~BigDecimal();

    bool operator==(const BigDecimal& other) const { return compare(other) == 0; }
    bool operator!=(const BigDecimal& other) const { return compare(other) != 0; }
    // -1, 0 or 1; NaN equals NaN and is above every number.
    int compare(const BigDecimal& other) const;

    // A negative scale prints the value's own display scale.
    std::string ToString(int scale = -1) const;
    BigDecimal round(int scale) const;
    BigDecimal abs() const;
    BigDecimal ceil() const;
    BigDecimal floor() const;
    bool IsNaN() const { return sign == NUMERIC_NAN; }
    void PrintRep(std::ostream& os) const;

    void clear();
    void init();
    void initDigits(int n);

    void makeZero();
    void makeOne();
    void makeTwo();
    void makeZeroPointFive();
    void makeZeroPointNine();
    void makeZeroPoint01();
    void makeOnePointOne();
    void makeNan();

    void set_var_from_str(const char* str);
    void apply_typmod(int typmod);
    void round_var(int rscale);
    void trunc_var(int rscale);
    void strip_var();

    static int cmp_abs(const BigDecimal* var1, const BigDecimal* var2);
    static int cmp_abs_common(const NumericDigit* var1digits, int var1ndigits, int var1weight,
                              const NumericDigit* var2digits, int var2ndigits, int var2weight);
    static int cmp_var_common(const NumericDigit* var1digits, int var1ndigits, int var1weight, int var1sign,
                              const NumericDigit* var2digits, int var2ndigits, int var2weight, int var2sign);

    // Arithmetic: the result may be one of the operands; no operand may be NaN.
    static void add_var(const BigDecimal* var1, const BigDecimal* var2, BigDecimal* result);
    static void sub_var(const BigDecimal* var1, const BigDecimal* var2, BigDecimal* result);
    static void mul_var(const BigDecimal* var1, const BigDecimal* var2, BigDecimal* result, int rscale);
    static void div_var(const BigDecimal* var1, const BigDecimal* var2, BigDecimal* result, int rscale,
                        bool round);
    static void add_abs(const BigDecimal* var1, const BigDecimal* var2, BigDecimal* result);
    static void sub_abs(const BigDecimal* var1, const BigDecimal* var2, BigDecimal* result);

    int32_t ndigits;
    int32_t weight;
    int32_t sign;
    int32_t dscale;
    // The digits' storage, owned; digits points into it.
    std::unique_ptr<NumericDigit[]> buf;
    NumericDigit* digits;

private:
    // Replaces the digits by a new buffer whose first element is the spare;
    // the buffer is owned from here on.
    void install(NumericDigit* newBuf, int newNdigits);
    void setSmall(int weight, std::initializer_list<NumericDigit> digitValues);
};

}  // namespace ZeltoPostgres
