// Number texts: FloatToStrF, FloatToStr, FormatFloat and the reading side.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

TFormatSettings FormatSettings;

namespace {

// value = 0.d1d2d3... x 10^exponent; digits carry no trailing zeros and are
// empty for zero.
struct Decimal {
    bool negative = false;
    int exponent = 0;
    std::string digits;
    bool zero() const { return digits.empty(); }
};

void StripTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.exponent = 0;
}

// Keeps `keep` significant digits, halves away from zero.
void RoundDigits(Decimal& d, int keep) {
    if (keep < 0) {
        d.digits.clear();
    } else if (static_cast<size_t>(keep) < d.digits.size()) {
        bool up = d.digits[static_cast<size_t>(keep)] >= '5';
        d.digits.resize(static_cast<size_t>(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9')
                d.digits[static_cast<size_t>(i--)] = '0';
            if (i >= 0) {
                ++d.digits[static_cast<size_t>(i)];
            } else {
                d.digits.insert(d.digits.begin(), '1');
                ++d.exponent;
            }
        }
    }
    StripTrailingZeros(d);
}

// The exact binary value is printed with far more digits than a double holds,
// so cutting at `precision` digits sees true halves as halves.
Decimal ToDecimal(double value, int precision) {
    Decimal d;
    d.negative = std::signbit(value);
    double a = std::fabs(value);
    if (a == 0) {
        d.negative = false;
        return d;
    }
    char buf[96];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 60);
    std::string_view s(buf, ec == std::errc() ? static_cast<size_t>(end - buf) : 0);
    size_t e = s.find('e');
    d.digits.push_back(s[0]);
    d.digits.append(s.substr(2, e - 2));
    d.exponent = std::atoi(std::string(s.substr(e + 1)).c_str()) + 1;
    RoundDigits(d, precision);
    return d;
}

void RoundToDecimals(Decimal& d, int decimals) {
    if (d.zero()) return;
    RoundDigits(d, d.exponent + decimals);
    if (d.zero()) d.negative = false;
}

char DigitAt(const Decimal& d, int index) {
    return index >= 0 && static_cast<size_t>(index) < d.digits.size() ? d.digits[static_cast<size_t>(index)]
                                                                      : '0';
}

std::string IntegerDigits(const Decimal& d) {
    std::string s;
    for (int i = 0; i < d.exponent; ++i) s.push_back(DigitAt(d, i));
    return s;
}

std::string Group(const std::string& digits, char separator) {
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0 && separator != '\0') out.push_back(separator);
        out.push_back(digits[static_cast<size_t>(i)]);
    }
    return out;
}

// Digits of a fixed form without sign.
std::string FixedBody(const Decimal& d, int decimals, bool thousands) {
    std::string integer = IntegerDigits(d);
    if (integer.empty()) integer = "0";
    std::string out = thousands ? Group(integer, FormatSettings.ThousandSeparator) : integer;
    if (decimals > 0) {
        out.push_back(FormatSettings.DecimalSeparator);
        for (int i = 0; i < decimals; ++i) out.push_back(DigitAt(d, d.exponent + i));
    }
    return out;
}

std::string GeneralText(double value, int precision) {
    Decimal d = ToDecimal(value, precision);
    if (d.zero()) return "0";
    std::string out = d.negative ? "-" : "";
    int n = static_cast<int>(d.digits.size());
    if (d.exponent > precision || d.exponent < -3) {
        out.push_back(d.digits[0]);
        if (n > 1) {
            out.push_back(FormatSettings.DecimalSeparator);
            out.append(d.digits, 1);
        }
        out.push_back('E');
        out += std::to_string(d.exponent - 1);
        return out;
    }
    return out + FixedBody(d, std::max(0, n - d.exponent), false);
}

std::string ExponentText(double value, int precision, int expDigits) {
    Decimal d = ToDecimal(value, precision);
    std::string out = d.negative ? "-" : "";
    out.push_back(DigitAt(d, 0));
    if (precision > 1) {
        out.push_back(FormatSettings.DecimalSeparator);
        for (int i = 1; i < precision; ++i) out.push_back(DigitAt(d, i));
    }
    int exp = d.zero() ? 0 : d.exponent - 1;
    out.push_back('E');
    out.push_back(exp < 0 ? '-' : '+');
    std::string e = std::to_string(std::abs(exp));
    if (static_cast<int>(e.size()) < expDigits) e.insert(0, static_cast<size_t>(expDigits) - e.size(), '0');
    return out + e;
}

std::string CurrencyText(const std::string& body, bool negative) {
    const std::string& c = FormatSettings.CurrencyString.str();
    if (!negative) {
        switch (FormatSettings.CurrencyFormat) {
            case 0:
                return c + body;
            case 1:
                return body + c;
            case 3:
                return body + " " + c;
            default:
                return c + " " + body;
        }
    }
    switch (FormatSettings.NegCurrFormat) {
        case 0:
            return "(" + c + body + ")";
        case 1:
            return "-" + c + body;
        case 2:
            return c + "-" + body;
        case 3:
            return c + body + "-";
        case 4:
            return "(" + body + c + ")";
        case 5:
            return "-" + body + c;
        case 6:
            return body + "-" + c;
        case 7:
            return body + c + "-";
        case 8:
            return "-" + body + " " + c;
        case 9:
            return "-" + c + " " + body;
        case 10:
            return body + " " + c + "-";
        case 11:
            return c + " " + body + "-";
        case 13:
            return body + "- " + c;
        case 14:
            return "(" + c + " " + body + ")";
        case 15:
            return "(" + body + " " + c + ")";
        default:
            return c + " -" + body;
    }
}

std::string SpecialText(double value) {
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

// ---- FormatFloat ----

std::vector<std::string> SplitSections(const std::string& format) {
    std::vector<std::string> sections(1);
    char quote = 0;
    for (char c : format) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            sections.emplace_back();
            continue;
        }
        sections.back().push_back(c);
    }
    return sections;
}

struct Picture {
    int integerPlaces = 0;     // "0" and "#" before the point
    int requiredInteger = 0;   // places from the first "0" before the point
    int decimals = 0;          // places after the point
    int requiredDecimals = 0;  // up to the last "0" after the point
    bool thousands = false;
    bool scientific = false;
    int expDigits = 0;
};

Picture Analyse(const std::string& s) {
    Picture p;
    bool afterPoint = false;
    bool seenZero = false;
    char quote = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (p.scientific) break;
        switch (c) {
            case '"':
            case '\'':
                quote = c;
                break;
            case '0':
            case '#':
                if (afterPoint) {
                    ++p.decimals;
                    if (c == '0') p.requiredDecimals = p.decimals;
                } else {
                    ++p.integerPlaces;
                    if (c == '0') seenZero = true;
                    if (seenZero) ++p.requiredInteger;
                }
                break;
            case '.':
                afterPoint = true;
                break;
            case ',':
                p.thousands = true;
                break;
            case 'E':
            case 'e':
                if (i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) {
                    p.scientific = true;
                    for (size_t j = i + 2; j < s.size() && s[j] == '0'; ++j) ++p.expDigits;
                }
                break;
            default:
                break;
        }
    }
    return p;
}

// Writes the section with the value's digits put in its placeholders.
std::string Render(const std::string& s, const Picture& p, double value, bool withSign) {
    Decimal d;
    int exponent = 0;
    if (p.scientific) {
        int intPlaces = std::max(1, p.integerPlaces);
        d = ToDecimal(value, 15);
        if (!d.zero()) {
            exponent = d.exponent - intPlaces;
            d.exponent = intPlaces;
            RoundToDecimals(d, p.decimals);
            if (d.exponent > intPlaces) {  // 9,99E2 rounding to 10,0E2
                exponent += d.exponent - intPlaces;
                d.exponent = intPlaces;
            }
        }
    } else {
        d = ToDecimal(value, 15);
        RoundToDecimals(d, p.decimals);
    }

    std::string integer = IntegerDigits(d);
    if (static_cast<int>(integer.size()) < p.requiredInteger)
        integer.insert(0, static_cast<size_t>(p.requiredInteger) - integer.size(), '0');
    std::string fraction;
    for (int i = 0; i < p.decimals; ++i) fraction.push_back(DigitAt(d, d.exponent + i));
    while (static_cast<int>(fraction.size()) > p.requiredDecimals && fraction.back() == '0')
        fraction.pop_back();

    std::string out;
    if (withSign && d.negative && !(d.zero())) out.push_back('-');

    int n = static_cast<int>(integer.size());
    int place = 0;      // integer placeholders written so far
    int fracIndex = 0;  // fraction digits written so far
    bool afterPoint = false;
    bool afterExponent = false;
    char quote = 0;
    // Never outside the digits, whatever the picture holds.
    auto emitInteger = [&](int from, int to) {
        for (int k = std::max(from, 0); k < std::min(to, n); ++k) {
            out.push_back(integer[static_cast<size_t>(k)]);
            int left = n - k - 1;
            if (p.thousands && left > 0 && left % 3 == 0) out.push_back(FormatSettings.ThousandSeparator);
        }
    };
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                out.push_back(c);
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '0' || c == '#') {
            // The analysis ends at the exponent: placeholders behind it take no digits.
            if (afterExponent) continue;
            if (!afterPoint) {
                // The first placeholder takes every digit the picture has no room for.
                int first = n - (p.integerPlaces - place);
                if (place == 0)
                    emitInteger(0, std::max(0, first + 1));
                else if (first >= 0)
                    emitInteger(first, first + 1);
                ++place;
            } else if (fracIndex < static_cast<int>(fraction.size())) {
                out.push_back(fraction[static_cast<size_t>(fracIndex++)]);
            }
        } else if (c == '.') {
            // Only the first point is the decimal point; later ones print nothing.
            if (afterPoint) continue;
            if (place == 0 && p.integerPlaces == 0) emitInteger(0, n);
            afterPoint = true;
            if (!fraction.empty()) out.push_back(FormatSettings.DecimalSeparator);
        } else if (c == ',') {
            // Grouping is placed by digit position, not here.
        } else if ((c == 'E' || c == 'e') && p.scientific && !afterExponent && i + 1 < s.size() &&
                   (s[i + 1] == '+' || s[i + 1] == '-')) {
            out.push_back(c);
            if (exponent < 0)
                out.push_back('-');
            else if (s[i + 1] == '+')
                out.push_back('+');
            std::string e = std::to_string(std::abs(exponent));
            if (static_cast<int>(e.size()) < p.expDigits)
                e.insert(0, static_cast<size_t>(p.expDigits) - e.size(), '0');
            out += e;
            i += 1;
            while (i + 1 < s.size() && s[i + 1] == '0') ++i;
            afterExponent = true;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

bool RoundsToZero(const Picture& p, double value) {
    if (p.scientific) return value == 0;
    Decimal d = ToDecimal(value, 15);
    RoundToDecimals(d, p.decimals);
    return d.zero();
}

}  // namespace

AnsiString FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
    if (std::isnan(value) || std::isinf(value)) return AnsiString(SpecialText(value));
    precision = std::clamp(precision, 1, 18);
    switch (format) {
        case ffGeneral:
            return AnsiString(GeneralText(value, precision));
        case ffExponent:
            return AnsiString(ExponentText(value, precision, std::clamp(digits, 0, 4)));
        case ffFixed:
        case ffNumber:
        case ffCurrency: {
            digits = std::clamp(digits, 0, 18);
            Decimal d = ToDecimal(value, precision);
            if (d.exponent > precision) return AnsiString(GeneralText(value, precision));
            RoundToDecimals(d, digits);
            std::string body = FixedBody(d, digits, format != ffFixed);
            if (format == ffCurrency) return AnsiString(CurrencyText(body, d.negative));
            return AnsiString(d.negative ? "-" + body : body);
        }
    }
    return AnsiString(GeneralText(value, precision));
}

AnsiString FloatToStr(double value) {
    return FloatToStrF(value, ffGeneral, 15, 0);
}

AnsiString FormatFloat(const AnsiString& format, double value) {
    if (std::isnan(value) || std::isinf(value)) return AnsiString(SpecialText(value));
    std::vector<std::string> sections = SplitSections(format.str());
    if (sections.size() == 1 && sections[0].empty()) return FloatToStrF(value, ffGeneral, 15, 0);
    const std::string& positive = sections[0];
    Picture p0 = Analyse(positive);
    if (sections.size() >= 3 && !sections[2].empty() && RoundsToZero(p0, value)) {
        const std::string& zero = sections[2];
        return AnsiString(Render(zero, Analyse(zero), 0.0, false));
    }
    if (value < 0 && sections.size() >= 2 && !sections[1].empty()) {
        const std::string& negative = sections[1];
        return AnsiString(Render(negative, Analyse(negative), -value, false));
    }
    return AnsiString(Render(positive, p0, value, true));
}

bool TryStrToFloat(const AnsiString& text, double& value) {
    std::string s = Trim(text).str();
    // Rebuilt in C notation so strtod never meets the regional separator,
    // nor "inf", "nan" or hexadecimal forms.
    std::string c;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) c.push_back(s[i++]);
    size_t mantissaDigits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        c.push_back(s[i++]);
        ++mantissaDigits;
    }
    if (i < s.size() && s[i] == FormatSettings.DecimalSeparator) {
        c.push_back('.');
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            c.push_back(s[i++]);
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        c.push_back('e');
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) c.push_back(s[i++]);
        size_t expDigits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            c.push_back(s[i++]);
            ++expDigits;
        }
        if (expDigits == 0) return false;
    }
    if (i != s.size()) return false;
    char* end = nullptr;
    double v = std::strtod(c.c_str(), &end);
    if (std::isinf(v)) return false;
    value = v;
    return true;
}

double StrToFloat(const AnsiString& s) {
    double v;
    if (!TryStrToFloat(s, v)) throw EConvertError("'" + s + "' is not a valid floating point value");
    return v;
}

double StrToFloatDef(const AnsiString& s, double defaultValue) {
    double v;
    return TryStrToFloat(s, v) ? v : defaultValue;
}
