#include "Zelto/text/Getallen.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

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

// Drops the "0" characters that end the decimals of `text`, at most `limit` of
// them, and only while the text is longer than `maxLength`. The integer part of
// a number is never touched, nor the mantissa of an exponent form.
void DropDecimalZeros(std::string& text, size_t limit, size_t maxLength) {
    size_t separator = text.find(DecimalSeparator);
    if (separator == std::string::npos || text.find('E') != std::string::npos) return;
    while (limit > 0 && text.size() > maxLength && text.size() > separator + 1 && text.back() == '0') {
        text.pop_back();
        --limit;
    }
}

// The text after removing the thousands separators that stand where a
// separator belongs: the first one, then every one found three further on.
std::string WithoutThousands(const std::string& text) {
    std::string s = text;
    size_t pos = s.find(ThousandSeparator);
    if (pos == std::string::npos) return s;
    s.erase(pos, 1);
    pos += 3;
    while (s.size() > pos && s[pos] == ThousandSeparator) {
        s.erase(pos, 1);
        pos += 3;
    }
    return s;
}

}  // namespace

AnsiString Dbl2Str(double value, int width, int decimals, bool thousands) {
    if (decimals < 0 && value == 0.0) return AnsiString();
    const size_t w = static_cast<size_t>(std::abs(width));
    int d = std::abs(decimals);
    std::string text = FloatToStrF(value, thousands ? ffNumber : ffFixed, 15, d).str();

    bool trimmed = false;
    if (width < 0 && d > 0) {
        DropDecimalZeros(text, std::string::npos, 0);
        size_t separator = text.find(DecimalSeparator);
        if (separator != std::string::npos && separator + 1 == text.size()) text.pop_back();
        separator = text.find(DecimalSeparator);
        d = separator == std::string::npos || text.find('E') != std::string::npos
                ? 0
                : static_cast<int>(text.size() - separator - 1);
        trimmed = true;
    }
    if (text.size() <= w) return AnsiString(std::string(w - text.size(), ' ') + text);

    text = FloatToStrF(value, ffFixed, 15, d).str();
    if (text.size() <= w) return AnsiString(text);

    if (!trimmed) {
        DropDecimalZeros(text, std::string::npos, w);
        if (!text.empty() && text.back() == DecimalSeparator) text.pop_back();
    }
    if (text.size() > w) return AnsiString(std::string(w, '#'));
    return AnsiString(text);
}

AnsiString FormatDouble(double value, int minDecimals, int maxDecimals, bool thousands) {
    if (maxDecimals < 0 && value == 0.0) return AnsiString();
    std::string text = Trim(Dbl2Str(value, 20, maxDecimals, thousands)).str();
    if (minDecimals < maxDecimals) {
        size_t limit = static_cast<size_t>(maxDecimals - minDecimals);
        // An exponent form (beyond 15 integer digits) has no decimals to drop.
        if (text.find('E') != std::string::npos) limit = 0;
        while (limit > 0 && !text.empty() && text.back() == '0') {
            text.pop_back();
            --limit;
        }
        // A comma left last goes, as it always did; so does the regional decimal
        // separator, or "2." would stay where that separator is a point.
        if (!text.empty() && (text.back() == ',' || text.back() == DecimalSeparator)) text.pop_back();
    }
    return AnsiString(text);
}

AnsiString BedragToStr(double amount) {
    return Trim(Dbl2Str(amount, 20, 2, true));
}

bool StrToDbl(const AnsiString& text, double& value) {
    AnsiString trimmed = Trim(text);
    if (trimmed.IsEmpty()) {
        value = 0.0;
        return true;
    }
    try {
        value = StrToFloat(AnsiString(WithoutThousands(trimmed.str())));
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

double StrToDbl(const AnsiString& text) {
    if (Trim(text).IsEmpty()) return 0.0;
    try {
        return StrToDblE(text);
    } catch (const EConvertError&) {
        return 0.0;
    }
}

double StrToDblE(const AnsiString& text) {
    AnsiString trimmed = Trim(text);
    if (trimmed.IsEmpty()) throw EConvertError("Kan lege string niet naar decimaal getal converteren.");
    return StrToFloat(AnsiString(WithoutThousands(trimmed.str())));
}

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

AnsiString Int2Str(int value, int width, char fill, bool left) {
    return SignedToStr(value, width, fill, left);
}
AnsiString Int2Str(long value, int width, char fill, bool left) {
    return SignedToStr(value, width, fill, left);
}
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
