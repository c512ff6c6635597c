#include "rtl/SysUtils.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "rtl/Exception.h"

namespace {

unsigned char Upper1252(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    switch (c) {
        case 0x9A:
            return 0x8A;  // š
        case 0x9C:
            return 0x8C;  // œ
        case 0x9E:
            return 0x8E;  // ž
        case 0xFF:
            return 0x9F;  // ÿ
        default:
            return c;
    }
}

unsigned char Lower1252(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    switch (c) {
        case 0x8A:
            return 0x9A;
        case 0x8C:
            return 0x9C;
        case 0x8E:
            return 0x9E;
        case 0x9F:
            return 0xFF;
        default:
            return c;
    }
}

[[noreturn]] void NotInteger(const AnsiString& s) {
    throw EConvertError("'" + s + "' is not a valid integer value");
}

// Decimal or "$"/"0x" hexadecimal, optional sign, surrounding blanks allowed.
bool ParseInt64(const AnsiString& text, int64_t& out) {
    std::string s = Trim(text).str();
    if (s.empty()) return false;
    size_t i = 0;
    bool neg = false;
    if (s[i] == '+' || s[i] == '-') neg = s[i++] == '-';
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size()) return false;
    unsigned long long v = 0;
    for (; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        if (v > (ULLONG_MAX - static_cast<unsigned>(d)) / static_cast<unsigned>(base)) return false;
        v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    }
    if (base == 10) {
        if (!neg && v > static_cast<unsigned long long>(INT64_MAX)) return false;
        if (neg && v > static_cast<unsigned long long>(INT64_MAX) + 1) return false;
        out = neg ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
    } else {
        out = static_cast<int64_t>(neg ? 0 - v : v);
    }
    return true;
}

}  // namespace

AnsiString IntToStr(int64_t value) {
    return AnsiString(std::to_string(value));
}

AnsiString IntToHex(int64_t value, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*llX", digits < 0 ? 0 : digits, static_cast<unsigned long long>(value));
    return AnsiString(buf);
}

bool TryStrToInt(const AnsiString& s, int& value) {
    int64_t v;
    if (!ParseInt64(s, v) || v < INT32_MIN || v > UINT32_MAX) return false;
    value = static_cast<int32_t>(static_cast<uint32_t>(v));
    if (v > INT32_MAX) {
        // Only hexadecimal texts may fill all 32 bits (as "$FFFFFFFF" gives -1).
        std::string t = Trim(s).str();
        if (t.find('$') == std::string::npos && t.find('x') == std::string::npos &&
            t.find('X') == std::string::npos)
            return false;
    }
    return true;
}

int StrToInt(const AnsiString& s) {
    int v;
    if (!TryStrToInt(s, v)) NotInteger(s);
    return v;
}

int StrToIntDef(const AnsiString& s, int defaultValue) {
    int v;
    return TryStrToInt(s, v) ? v : defaultValue;
}

int64_t StrToInt64(const AnsiString& s) {
    int64_t v;
    if (!ParseInt64(s, v)) NotInteger(s);
    return v;
}

int64_t StrToInt64Def(const AnsiString& s, int64_t defaultValue) {
    int64_t v;
    return ParseInt64(s, v) ? v : defaultValue;
}

AnsiString Trim(const AnsiString& s) {
    return TrimRight(TrimLeft(s));
}

AnsiString TrimLeft(const AnsiString& s) {
    const std::string& t = s.str();
    size_t i = 0;
    while (i < t.size() && static_cast<unsigned char>(t[i]) <= ' ') ++i;
    return AnsiString(t.substr(i));
}

AnsiString TrimRight(const AnsiString& s) {
    const std::string& t = s.str();
    size_t n = t.size();
    while (n > 0 && static_cast<unsigned char>(t[n - 1]) <= ' ') --n;
    return AnsiString(t.substr(0, n));
}

AnsiString UpperCase(const AnsiString& s) {
    std::string t = s.str();
    for (char& c : t)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return AnsiString(std::move(t));
}

AnsiString LowerCase(const AnsiString& s) {
    std::string t = s.str();
    for (char& c : t)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return AnsiString(std::move(t));
}

AnsiString AnsiUpperCase(const AnsiString& s) {
    std::string t = s.str();
    for (char& c : t) c = static_cast<char>(Upper1252(static_cast<unsigned char>(c)));
    return AnsiString(std::move(t));
}

AnsiString AnsiLowerCase(const AnsiString& s) {
    std::string t = s.str();
    for (char& c : t) c = static_cast<char>(Lower1252(static_cast<unsigned char>(c)));
    return AnsiString(std::move(t));
}

int CompareStr(const AnsiString& a, const AnsiString& b) {
    int c = a.str().compare(b.str());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int CompareText(const AnsiString& a, const AnsiString& b) {
    return CompareStr(UpperCase(a), UpperCase(b));
}

bool SameText(const AnsiString& a, const AnsiString& b) {
    return AnsiCompareText(a, b) == 0;
}

bool AnsiSameText(const AnsiString& a, const AnsiString& b) {
    return AnsiCompareText(a, b) == 0;
}

AnsiString QuotedStr(const AnsiString& s) {
    std::string out = "'";
    for (char c : s.str()) {
        out.push_back(c);
        if (c == '\'') out.push_back('\'');
    }
    out.push_back('\'');
    return AnsiString(std::move(out));
}

bool TryStrToInt64(const AnsiString& s, int64_t& value) {
    return ParseInt64(s, value);
}

AnsiString BoolToStr(bool value, bool useBoolStrs) {
    if (useBoolStrs) return value ? "True" : "False";
    return value ? "-1" : "0";
}

bool TryStrToBool(const AnsiString& s, bool& value) {
    AnsiString t = Trim(s);
    if (SameText(t, "True")) {
        value = true;
        return true;
    }
    if (SameText(t, "False")) {
        value = false;
        return true;
    }
    double d;
    if (TryStrToFloat(t, d)) {
        value = d != 0;
        return true;
    }
    return false;
}

bool StrToBool(const AnsiString& s) {
    bool v;
    if (!TryStrToBool(s, v)) throw EConvertError("'" + s + "' is not a valid boolean value");
    return v;
}

bool StrToBoolDef(const AnsiString& s, bool defaultValue) {
    bool v;
    return TryStrToBool(s, v) ? v : defaultValue;
}

void Abort() {
    throw EAbort("Operation aborted");
}
