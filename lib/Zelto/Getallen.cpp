#include "Zelto/Getallen.h"

#include <cmath>
#include <string>

double rondaf(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    double sign = 1.0;
    if (!(value >= 0.0)) {
        sign = -1.0;
        value = -value;
    }
    double factor = 1.0;
    for (int i = 0; i < decimals; ++i) factor *= 10.0;
    double scaled = factor * value + 1e-10;
    double whole = 0.0;
    double fraction = std::modf(scaled, &whole);
    if (fraction >= 0.5) whole += 1.0;
    return sign * whole / factor;
}

double atodb(const char* text) {
    if (text == nullptr) return 0.0;
    const char* p = text;
    while (*p == ' ') ++p;
    double sign = 1.0;
    if (*p == '-') {
        sign = -1.0;
        ++p;
    } else if (*p == '+') {
        ++p;
    }
    // Digits are gathered as one whole number and scaled once at the end, so
    // 1234,56 is the double nearest to 1234.56 and not an accumulated error.
    double digits = 0.0;
    bool afterDigit = false;
    for (;; ++p) {
        if (*p >= '0' && *p <= '9') {
            digits = digits * 10.0 + (*p - '0');
            afterDigit = true;
        } else if (*p == '.' && afterDigit) {
            afterDigit = false;
        } else {
            break;
        }
    }
    double scale = 1.0;
    if (*p == ',') {
        ++p;
        for (; *p >= '0' && *p <= '9'; ++p) {
            digits = digits * 10.0 + (*p - '0');
            scale *= 10.0;
        }
    }
    return sign * digits / scale;
}

int n_atoi(const char* text, int count) {
    if (text == nullptr || count <= 0) return 0;
    // Unsigned arithmetic: an overlong field wraps instead of being undefined.
    unsigned int result = 0;
    bool negative = false;
    bool signSeen = false;
    bool digitSeen = false;
    for (int i = 0; i < count; ++i) {
        char c = text[i];
        if (c == ' ' && result == 0 && !signSeen) continue;
        if (c == '-' && !digitSeen) {
            negative = true;
            signSeen = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        result = result * 10u + static_cast<unsigned int>(c - '0');
        digitSeen = true;
    }
    return static_cast<int>(negative ? 0u - result : result);
}

namespace ztlib {

namespace {

AnsiString SignedToStr(long long value, int width, char fill, bool left) {
    bool negative = value < 0;
    // The magnitude as unsigned, so the most negative value has its digits too.
    unsigned long long magnitude =
        negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    int length = static_cast<int>(digits.size());
    std::string sign = negative ? "-" : "";
    if (length >= width) return AnsiString(sign + digits);
    int n = width - length - (negative ? 1 : 0);
    if (left) {
        if (fill == ' ') return AnsiString(std::string(n, ' ') + sign + digits);
        return AnsiString(sign + std::string(n, fill) + digits);
    }
    return AnsiString(sign + digits + std::string(n, ' '));
}

AnsiString UnsignedToStr(unsigned long long value, int width, char fill, bool left) {
    std::string digits = std::to_string(value);
    int n = width - static_cast<int>(digits.size());
    if (n <= 0) return AnsiString(digits);
    if (left) return AnsiString(std::string(n, fill) + digits);
    return AnsiString(digits + std::string(n, ' '));
}

}  // namespace

AnsiString Int2Str(int value, int width, char fill, bool left) { return SignedToStr(value, width, fill, left); }
AnsiString Int2Str(long value, int width, char fill, bool left) { return SignedToStr(value, width, fill, left); }
AnsiString Int2Str(long long value, int width, char fill, bool left) {
    return SignedToStr(value, width, fill, left);
}
AnsiString Int2Str(unsigned int value, int width, char fill, bool left) {
    return UnsignedToStr(value, width, fill, left);
}
AnsiString Int2Str(unsigned long value, int width, char fill, bool left) {
    return UnsignedToStr(value, width, fill, left);
}
AnsiString Int2Str(unsigned long long value, int width, char fill, bool left) {
    return UnsignedToStr(value, width, fill, left);
}

}  // namespace ztlib
