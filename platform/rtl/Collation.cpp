// Locale-style ordering of Windows-1252 text for AnsiCompareStr and
// AnsiCompareText: letters by their base letter first (é next to e, not after
// z), then accents, then case (lower before upper), with hyphens and
// apostrophes only breaking ties, as in a word sort. Punctuation sorts before
// digits, digits before letters. Equal keys fall back to the bytes, so only
// equal texts (or, ignoring case, texts equal but for case) compare equal.
#include <cstdint>
#include <string>

#include "rtl/SysUtils.h"

namespace {

struct Weight {
    char base1 = 0;     // base letter (upper case), 0 when not a letter
    char base2 = 0;     // second letter of an expansion (Æ = AE)
    uint8_t accent = 0;
    bool upper = false;
};

enum Accent : uint8_t { kNone, kAcute, kGrave, kCircumflex, kTilde, kDiaeresis, kRing, kCedilla, kStroke, kCaron, kOther };

Weight LetterWeight(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return {static_cast<char>(c), 0, kNone, true};
    if (c >= 'a' && c <= 'z') return {static_cast<char>(c - 32), 0, kNone, false};
    // C0..FF: base letter and accent, upper case half first.
    static const char kBase[] = "AAAAAA\0CEEEEIIIIDNOOOOO\0OUUUUY\0\0";
    static const uint8_t kAcc[] = {kGrave, kAcute, kCircumflex, kTilde, kDiaeresis, kRing, kNone,  kCedilla,
                                   kGrave, kAcute, kCircumflex, kDiaeresis, kGrave, kAcute, kCircumflex, kDiaeresis,
                                   kStroke, kTilde, kGrave, kAcute, kCircumflex, kTilde, kDiaeresis, kNone,
                                   kStroke, kGrave, kAcute, kCircumflex, kDiaeresis, kAcute, kNone, kNone};
    if (c >= 0xC0) {
        bool upper = c < 0xE0;
        int k = (c - 0xC0) % 32;
        if (k == 6) return {'A', 'E', kNone, upper};            // Æ æ
        if (k == 30) return {'T', 'H', kNone, upper};           // Þ þ
        if (k == 31) {
            if (upper) return {'S', 'S', kNone, false};         // ß
            return {'Y', 0, kDiaeresis, false};                 // ÿ
        }
        if (kBase[k] == 0) return {};                           // × ÷
        return {kBase[k], 0, kAcc[k], upper};
    }
    switch (c) {
        case 0x8A: return {'S', 0, kCaron, true};
        case 0x9A: return {'S', 0, kCaron, false};
        case 0x8E: return {'Z', 0, kCaron, true};
        case 0x9E: return {'Z', 0, kCaron, false};
        case 0x8C: return {'O', 'E', kNone, true};
        case 0x9C: return {'O', 'E', kNone, false};
        case 0x9F: return {'Y', 0, kDiaeresis, true};
        case 0x83: return {'F', 0, kOther, false};
        case 0xAA: return {'A', 0, kOther, false};
        case 0xBA: return {'O', 0, kOther, false};
        default: return {};
    }
}

bool WordSortIgnorable(unsigned char c) { return c == '-' || c == '\'' || c == 0xAD || c == 0x96 || c == 0x97; }

// Sort keys of one text, level by level.
struct Keys {
    std::u16string primary;
    std::string secondary;
    std::string tertiary;
    std::string ignorable;
};

Keys MakeKeys(const std::string& s) {
    Keys k;
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (WordSortIgnorable(c)) {
            k.ignorable.push_back(static_cast<char>(i < 255 ? i + 1 : 255));
            k.ignorable.push_back(static_cast<char>(c));
            continue;
        }
        Weight w = LetterWeight(c);
        if (w.base1) {
            k.primary.push_back(static_cast<char16_t>(0x3000 + w.base1));
            k.secondary.push_back(static_cast<char>(w.accent));
            k.tertiary.push_back(w.upper ? '\1' : '\0');
            if (w.base2) {
                k.primary.push_back(static_cast<char16_t>(0x3000 + w.base2));
                k.secondary.push_back(static_cast<char>(w.accent));
                k.tertiary.push_back(w.upper ? '\1' : '\0');
            }
        } else if (c >= '0' && c <= '9') {
            k.primary.push_back(static_cast<char16_t>(0x2000 + c));
            k.secondary.push_back(0);
            k.tertiary.push_back(0);
        } else {
            // Blanks, punctuation and symbols, in byte order, below digits.
            k.primary.push_back(static_cast<char16_t>(0x1000 + c));
            k.secondary.push_back(0);
            k.tertiary.push_back(0);
        }
    }
    return k;
}

template <class S>
int Compare(const S& a, const S& b) {
    int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int Collate(const AnsiString& a, const AnsiString& b, bool ignoreCase) {
    Keys ka = MakeKeys(a.str()), kb = MakeKeys(b.str());
    if (int c = Compare(ka.primary, kb.primary)) return c;
    if (int c = Compare(ka.secondary, kb.secondary)) return c;
    if (!ignoreCase)
        if (int c = Compare(ka.tertiary, kb.tertiary)) return c;
    if (int c = Compare(ka.ignorable, kb.ignorable)) return c;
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
