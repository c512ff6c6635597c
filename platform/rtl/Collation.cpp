// Locale-style ordering of Windows-1252 text for AnsiCompareStr and
// AnsiCompareText: letters by their base letter first (é next to e, not after
// z), then accents, then case (lower before upper), with hyphens and
// apostrophes only breaking ties, as in a word sort. Punctuation sorts before
// digits, digits before letters. Equal keys fall back to the bytes, so only
// equal texts (or, ignoring case, texts equal but for case) compare equal.
#include <cstdint>
#include <string>
#include <string_view>

#include "rtl/SysUtils.h"

namespace {

struct Weight {
    char base1 = 0;  // base letter (upper case), 0 when not a letter
    char base2 = 0;  // second letter of an expansion (Æ = AE)
    uint8_t accent = 0;
    bool upper = false;
};

enum Accent : uint8_t {
    kNone,
    kAcute,
    kGrave,
    kCircumflex,
    kTilde,
    kDiaeresis,
    kRing,
    kCedilla,
    kStroke,
    kCaron,
    kOther
};

Weight LetterWeight(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return {static_cast<char>(c), 0, kNone, true};
    if (c >= 'a' && c <= 'z') return {static_cast<char>(c - 32), 0, kNone, false};
    // C0..FF: base letter and accent, upper case half first.
    static const char kBase[] = "AAAAAA\0CEEEEIIIIDNOOOOO\0OUUUUY\0\0";
    static const uint8_t kAcc[] = {
        kGrave,  kAcute, kCircumflex, kTilde,      kDiaeresis,  kRing,  kNone,       kCedilla,
        kGrave,  kAcute, kCircumflex, kDiaeresis,  kGrave,      kAcute, kCircumflex, kDiaeresis,
        kStroke, kTilde, kGrave,      kAcute,      kCircumflex, kTilde, kDiaeresis,  kNone,
        kStroke, kGrave, kAcute,      kCircumflex, kDiaeresis,  kAcute, kNone,       kNone};
    if (c >= 0xC0) {
        bool upper = c < 0xE0;
        int k = (c - 0xC0) % 32;
        if (k == 6) return {'A', 'E', kNone, upper};   // Æ æ
        if (k == 30) return {'T', 'H', kNone, upper};  // Þ þ
        if (k == 31) {
            if (upper) return {'S', 'S', kNone, false};  // ß
            return {'Y', 0, kDiaeresis, false};          // ÿ
        }
        if (kBase[k] == 0) return {};  // × ÷
        return {kBase[k], 0, kAcc[k], upper};
    }
    switch (c) {
        case 0x8A:
            return {'S', 0, kCaron, true};
        case 0x9A:
            return {'S', 0, kCaron, false};
        case 0x8E:
            return {'Z', 0, kCaron, true};
        case 0x9E:
            return {'Z', 0, kCaron, false};
        case 0x8C:
            return {'O', 'E', kNone, true};
        case 0x9C:
            return {'O', 'E', kNone, false};
        case 0x9F:
            return {'Y', 0, kDiaeresis, true};
        case 0x83:
            return {'F', 0, kOther, false};
        case 0xAA:
            return {'A', 0, kOther, false};
        case 0xBA:
            return {'O', 0, kOther, false};
        default:
            return {};
    }
}

bool WordSortIgnorable(unsigned char c) {
    return c == '-' || c == '\'' || c == 0xAD || c == 0x96 || c == 0x97;
}

struct Unit {
    uint16_t primary;
    uint8_t secondary;
    uint8_t tertiary;
};

// Walks the collation units of a text (expansions give two), skipping the
// word-sort ignorables; nothing is allocated, so most comparisons end after a
// few characters of the first level.
class Units {
public:
    explicit Units(std::string_view s) : s_(s) {}
    bool Next(Unit& u) {
        if (pending_) {
            u = second_;
            pending_ = false;
            return true;
        }
        while (i_ < s_.size()) {
            unsigned char c = static_cast<unsigned char>(s_[i_++]);
            if (WordSortIgnorable(c)) continue;
            Weight w = LetterWeight(c);
            if (w.base1) {
                uint8_t t = w.upper ? 1 : 0;
                u = {static_cast<uint16_t>(0x3000 + w.base1), w.accent, t};
                if (w.base2) {
                    second_ = {static_cast<uint16_t>(0x3000 + w.base2), w.accent, t};
                    pending_ = true;
                }
            } else if (c >= '0' && c <= '9') {
                u = {static_cast<uint16_t>(0x2000 + c), 0, 0};
            } else {
                // Blanks, punctuation and symbols, in byte order, below digits.
                u = {static_cast<uint16_t>(0x1000 + c), 0, 0};
            }
            return true;
        }
        return false;
    }

private:
    std::string_view s_;
    size_t i_ = 0;
    bool pending_ = false;
    Unit second_{};
};

template <class Field>
int CompareLevel(std::string_view a, std::string_view b, Field field) {
    Units ua(a), ub(b);
    Unit x{}, y{};
    for (;;) {
        bool hx = ua.Next(x), hy = ub.Next(y);
        if (!hx || !hy) return hx ? 1 : hy ? -1 : 0;
        int fx = field(x), fy = field(y);
        if (fx != fy) return fx < fy ? -1 : 1;
    }
}

// The ignorables by position and byte.
int CompareIgnorables(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    for (;;) {
        while (i < a.size() && !WordSortIgnorable(static_cast<unsigned char>(a[i]))) ++i;
        while (j < b.size() && !WordSortIgnorable(static_cast<unsigned char>(b[j]))) ++j;
        bool hx = i < a.size(), hy = j < b.size();
        if (!hx || !hy) return hx ? 1 : hy ? -1 : 0;
        if (i != j) return i < j ? -1 : 1;
        unsigned char x = static_cast<unsigned char>(a[i++]), y = static_cast<unsigned char>(b[j++]);
        if (x != y) return x < y ? -1 : 1;
    }
}

int Collate(const AnsiString& a, const AnsiString& b, bool ignoreCase) {
    // A common beginning gives the same units on every level.
    size_t p = 0;
    while (p < a.str().size() && p < b.str().size() && a.str()[p] == b.str()[p]) ++p;
    const std::string_view sa = std::string_view(a.str()).substr(p);
    const std::string_view sb = std::string_view(b.str()).substr(p);
    if (int c = CompareLevel(sa, sb, [](const Unit& u) { return int{u.primary}; })) return c;
    if (int c = CompareLevel(sa, sb, [](const Unit& u) { return int{u.secondary}; })) return c;
    if (!ignoreCase)
        if (int c = CompareLevel(sa, sb, [](const Unit& u) { return int{u.tertiary}; })) return c;
    if (int c = CompareIgnorables(sa, sb)) return c;
    if (ignoreCase) return CompareStr(AnsiLowerCase(a), AnsiLowerCase(b));
    return CompareStr(a, b);
}

}  // namespace

int AnsiCompareStr(const AnsiString& a, const AnsiString& b) {
    if (a.str() == b.str()) return 0;
    return Collate(a, b, false);
}

int AnsiCompareText(const AnsiString& a, const AnsiString& b) {
    if (a.str() == b.str()) return 0;
    return Collate(a, b, true);
}
