#include "rtl/CodePage.h"

#include <array>
#include <atomic>
#include <cstring>
#include <unordered_map>

namespace rtl {
namespace {

// 0x80..0x9F of Windows-1252; the undefined bytes keep their C1 value.
constexpr std::array<char16_t, 32> kHigh1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// 0x80..0xFF of the OEM code pages; 0x00..0x7F are ASCII.
constexpr std::array<char16_t, 128> kHigh437 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
constexpr std::array<char16_t, 128> kHigh850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

char16_t AnsiCharToWide(unsigned char c) {
    if (c >= 0x80 && c <= 0x9F) return kHigh1252[c - 0x80];
    return c;
}

const std::unordered_map<char16_t, char>& WideToAnsiMap() {
    static const auto* map = [] {
        auto* m = new std::unordered_map<char16_t, char>;
        for (int i = 0x80; i <= 0x9F; ++i) (*m)[kHigh1252[i - 0x80]] = static_cast<char>(i);
        return m;
    }();
    return *map;
}

// A plain look-alike for a character a code page lacks; 0 when there is none.
char LookAlike(char16_t w) {
    // Latin-1 letters without their accents.
    static const char kLatin1[] =
        "AAAAAAACEEEEIIII"   // C0..CF
        "DNOOOOOxOUUUUYPs"   // D0..DF
        "aaaaaaaceeeeiiii"   // E0..EF
        "dnooooo/ouuuuypy";  // F0..FF
    if (w >= 0xC0 && w <= 0xFF) return kLatin1[w - 0xC0];
    switch (w) {
        case 0x20AC:
            return 'E';
        case 0x0160:
            return 'S';
        case 0x0161:
            return 's';
        case 0x0152:
            return 'O';
        case 0x0153:
            return 'o';
        case 0x017D:
            return 'Z';
        case 0x017E:
            return 'z';
        case 0x0178:
            return 'Y';
        case 0x0192:
            return 'f';
        case 0x0131:
            return 'i';
        case 0x201A:
            return ',';
        case 0x201E:
        case 0x201C:
        case 0x201D:
            return '"';
        case 0x2018:
        case 0x2019:
            return '\'';
        case 0x2039:
            return '<';
        case 0x203A:
            return '>';
        case 0x02C6:
            return '^';
        case 0x02DC:
            return '~';
        case 0x2013:
        case 0x2014:
            return '-';
        case 0x2026:
            return '.';
        case 0x2022:
            return '*';
        case 0x2017:
            return '_';
        case 0x00A0:
            return ' ';
        case 0x00AB:
            return '<';
        case 0x00BB:
            return '>';
        case 0x00A6:
            return '|';
        case 0x00AD:
            return '-';
        default:
            break;
    }
    // Box drawing: horizontals, verticals and the rest as corners.
    if (w == 0x2500 || w == 0x2550) return '-';
    if (w == 0x2502 || w == 0x2551) return '|';
    if (w >= 0x2500 && w <= 0x257F) return '+';
    return 0;
}

std::atomic<int> gOemCodePage{850};

char16_t OemCharToWide(unsigned char c, int page) {
    if (c < 0x80) return c;
    if (page == 437) return kHigh437[c - 0x80];
    if (page == 858 && c == 0xD5) return 0x20AC;
    return kHigh850[c - 0x80];
}

struct OemReverse {
    std::unordered_map<char16_t, char> map;
    explicit OemReverse(int page) {
        for (int c = 0x80; c <= 0xFF; ++c)
            map[OemCharToWide(static_cast<unsigned char>(c), page)] = static_cast<char>(c);
    }
};

const OemReverse& ReverseFor(int page) {
    static const OemReverse r437(437), r850(850), r858(858);
    return page == 437 ? r437 : page == 858 ? r858 : r850;
}

char WideToOemChar(char16_t w, int page) {
    if (w < 0x80) return static_cast<char>(w);
    const auto& map = ReverseFor(page).map;
    if (auto it = map.find(w); it != map.end()) return it->second;
    char look = LookAlike(w);
    return look ? look : '?';
}

char WideToAnsiChar(char16_t w) {
    if (w < 0x80 || (w >= 0xA0 && w <= 0xFF)) return static_cast<char>(w);
    const auto& map = WideToAnsiMap();
    if (auto it = map.find(w); it != map.end()) return it->second;
    return '?';
}

// The OEM to ANSI direction keeps what 1252 has and uses look-alikes for the rest.
char OemToAnsiChar(unsigned char c, int page) {
    char16_t w = OemCharToWide(c, page);
    char a = WideToAnsiChar(w);
    if (a != '?' || w == u'?') return a;
    char look = LookAlike(w);
    return look ? look : '?';
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

}  // namespace

std::u16string AnsiToWide(const std::string& ansi) {
    std::u16string out;
    out.reserve(ansi.size());
    for (char c : ansi) out.push_back(AnsiCharToWide(static_cast<unsigned char>(c)));
    return out;
}

std::string WideToAnsi(const std::u16string& wide) {
    std::string out;
    out.reserve(wide.size());
    for (char16_t w : wide) out.push_back(WideToAnsiChar(w));
    return out;
}

std::u16string Utf8ToWide(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    const size_t n = s.size();
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    while (i < n) {
        unsigned char b = byte(i);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        int len;
        char32_t cp;
        unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            cp = b & 0x0F;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            cp = b & 0x07;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        size_t k = 1;
        bool ok = true;
        for (; k < static_cast<size_t>(len); ++k) {
            if (i + k >= n) {
                ok = false;
                break;
            }
            unsigned char c = byte(i + k);
            unsigned char l = k == 1 ? lo : 0x80, h = k == 1 ? hi : 0xBF;
            if (c < l || c > h) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            i += k;  // the maximal valid beginning is replaced as one
            continue;
        }
        AppendUtf16(out, cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

std::string WideToUtf8(std::u16string_view w) {
    std::string out;
    out.reserve(w.size());
    for (size_t i = 0; i < w.size(); ++i) {
        char32_t c = w[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < w.size() && w[i + 1] >= 0xDC00 && w[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (w[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::string AnsiToUtf8(const std::string& ansi) {
    std::string out;
    out.reserve(ansi.size());
    for (char c : ansi) AppendUtf8(out, AnsiCharToWide(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToAnsi(std::string_view utf8) {
    return WideToAnsi(Utf8ToWide(utf8));
}

bool SetOemCodePage(int codePage) {
    if (codePage != 437 && codePage != 850 && codePage != 858) return false;
    gOemCodePage = codePage;
    return true;
}

int OemCodePage() {
    return gOemCodePage;
}

std::u16string OemToWide(const std::string& oem) {
    int page = gOemCodePage;
    std::u16string out;
    out.reserve(oem.size());
    for (char c : oem) out.push_back(OemCharToWide(static_cast<unsigned char>(c), page));
    return out;
}

std::string WideToOem(std::u16string_view wide) {
    int page = gOemCodePage;
    std::string out;
    out.reserve(wide.size());
    for (char16_t w : wide) out.push_back(WideToOemChar(w, page));
    return out;
}

std::string AnsiToOem(const std::string& ansi) {
    int page = gOemCodePage;
    std::string out;
    out.reserve(ansi.size());
    for (char c : ansi) out.push_back(WideToOemChar(AnsiCharToWide(static_cast<unsigned char>(c)), page));
    return out;
}

std::string OemToAnsi(const std::string& oem) {
    int page = gOemCodePage;
    std::string out;
    out.reserve(oem.size());
    for (char c : oem) out.push_back(OemToAnsiChar(static_cast<unsigned char>(c), page));
    return out;
}

}  // namespace rtl

AnsiString AnsiToUtf8(const AnsiString& s) {
    return AnsiString(rtl::AnsiToUtf8(s.str()));
}
AnsiString Utf8ToAnsi(const AnsiString& s) {
    return AnsiString(rtl::Utf8ToAnsi(s.str()));
}
AnsiString UTF8Encode(const WideString& s) {
    return AnsiString(rtl::WideToUtf8(s.str()));
}
WideString UTF8Decode(const AnsiString& s) {
    return WideString(rtl::Utf8ToWide(s.str()));
}

bool CharToOemBuff(const char* source, char* destination, uint32_t length) {
    if (!source || !destination) return false;
    std::string converted = rtl::AnsiToOem(std::string(source, length));
    std::memcpy(destination, converted.data(), length);
    return true;
}

bool OemToCharBuff(const char* source, char* destination, uint32_t length) {
    if (!source || !destination) return false;
    std::string converted = rtl::OemToAnsi(std::string(source, length));
    std::memcpy(destination, converted.data(), length);
    return true;
}

bool CharToOem(const char* source, char* destination) {
    if (!source || !destination) return false;
    size_t n = std::strlen(source);
    return CharToOemBuff(source, destination, static_cast<uint32_t>(n + 1));
}

bool OemToChar(const char* source, char* destination) {
    if (!source || !destination) return false;
    size_t n = std::strlen(source);
    return OemToCharBuff(source, destination, static_cast<uint32_t>(n + 1));
}
