#include "rtl/CodePage.h"

#include <array>
#include <unordered_map>

namespace rtl {
namespace {

// 0x80..0x9F of Windows-1252; the undefined bytes keep their C1 value.
constexpr std::array<char16_t, 32> kHigh1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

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
    const auto& map = WideToAnsiMap();
    for (char16_t w : wide) {
        if (w < 0x80 || (w >= 0xA0 && w <= 0xFF)) {
            out.push_back(static_cast<char>(w));
        } else if (auto it = map.find(w); it != map.end()) {
            out.push_back(it->second);
        } else {
            out.push_back('?');
        }
    }
    return out;
}

}  // namespace rtl
