#include "ZeltoService/Conversies.h"

#include <boost/lexical_cast.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <sstream>

#include "Zelto/translation/Taal.h"
#include "ZeltoService/Datum.h"
#include "ZeltoService/StrFunc.h"
#include "rtl/Classes.h"
#include "rtl/Exception.h"

std::string LeesRegel(TStream* stream) {
    std::string line;
    for (;;) {
        char c;
        int n = stream->Read(&c, 1);
        if (n == 1) {
            if (c == '\n') return line;
            line += c;
        } else if (n == 0) {
            throw ESocketError(TAAL("Kan niet lezen van socket"));
        }
    }
}

double RondAf(double value, int32_t decimals) {
    if (decimals < 0) decimals = 0;
    const double f = std::pow(10.0, decimals);
    const double sign = value >= 0 ? 1.0 : -1.0;
    const double v = f * std::fabs(value) + 0.0000000001;
    double whole;
    const double fraction = std::modf(v, &whole);
    if (fraction >= 0.5) whole += 1;
    return sign * whole / f;
}

std::string FormatDouble(double value, int32_t precision) {
    std::ostringstream os;
    os << std::fixed << std::showpoint << std::setprecision(precision) << value;
    return os.str();
}

std::string Dbl2Str(double value, int32_t width, int32_t precision, bool thousands, bool stripZeros,
                    bool blankWhenZero) {
    // Rounded half away from zero at the printed precision, so the C library's
    // round-half-even never decides what a customer sees.
    const double rounded = RondAf(value, precision);
    if (blankWhenZero && rounded == 0) return std::string(width > 0 ? static_cast<size_t>(width) : 0, ' ');
    const int p = precision < 0 ? 0 : precision;
    // Sized by a first pass, so huge magnitudes are printed whole.
    const int n = std::snprintf(nullptr, 0, "%.*f", p, rounded);
    std::string s(static_cast<size_t>(n < 0 ? 0 : n) + 1, '\0');
    std::snprintf(s.data(), s.size(), "%.*f", p, rounded);
    s.pop_back();
    size_t comma = s.find('.');
    if (comma != std::string::npos) s[comma] = ',';
    if (thousands) {
        size_t end = comma == std::string::npos ? s.size() : comma;
        size_t begin = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
        for (size_t i = end; i > begin + 3; i -= 3) s.insert(i - 3, 1, '.');
    }
    if (stripZeros && s.find(',') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == ',') s.pop_back();
    }
    if (width > 0 && s.size() < static_cast<size_t>(width))
        s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
    return s;
}

bool Str2Dbl(const std::string& text, double& value) {
    std::string s = StripStrR(text, " ", false, true);
    std::string t;
    t.reserve(s.size());
    for (char c : s)
        if (c != '.') t += c;
    size_t comma = t.find(',');
    if (comma != std::string::npos) t[comma] = '.';
    const char* begin = t.c_str();
    char* end = nullptr;
    double v = std::strtod(begin, &end);
    if (end != begin + t.size()) return false;
    value = v;
    return true;
}

bool Str2Int(const std::string& text, int32_t& value) {
    std::string s = StripStrR(text, " ", true, true);
    value = 0;
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        // Reported, not wrapped: a wrapped number would be a wrong amount.
        if (v > INT32_MAX) return false;
        value = static_cast<int32_t>(v);
    }
    return true;
}

bool Str2Long(const std::string& text, int32_t& value) {
    return Str2Int(text, value);
}

std::string Int2Str(int32_t value, int32_t width, char fill, bool fillLeft) {
    std::ostringstream os;
    if (fillLeft) {
        os << std::setw(width) << std::setfill(fill) << value;
    } else {
        os << value;
        std::string s = os.str();
        if (width > 0 && s.size() < static_cast<size_t>(width))
            s.append(static_cast<size_t>(width) - s.size(), ' ');
        return s;
    }
    return os.str();
}

Datum Str2Datum(const std::string& text) {
    size_t first = text.find('-');
    if (first == std::string::npos) return Datum();
    const int32_t day = boost::lexical_cast<int32_t>(text.substr(0, first));
    size_t second = text.find('-', first + 1);
    if (second == std::string::npos) return Datum();
    int32_t month, year;
    try {
        month = boost::lexical_cast<int32_t>(text.substr(first + 1, second - first - 1));
        year = boost::lexical_cast<int32_t>(text.substr(second + 1));
    } catch (const boost::bad_lexical_cast&) {
        return Datum();
    }
    return Datum(year, month, day);
}

int32_t OmkStr(std::string& name) {
    StripStr(name, " ", false, true);
    size_t comma = name.find(',');
    if (comma != std::string::npos && comma != 0) {
        if (comma == name.size() - 1) {
            name.erase(comma);
        } else {
            std::string rest = comma + 2 <= name.size() ? name.substr(comma + 2) : std::string();
            name = rest + " " + name.substr(0, comma);
        }
    }
    return static_cast<int32_t>(name.size());
}
