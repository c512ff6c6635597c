#include "ZeltoService/StrFunc.h"

void StripStr(std::string& text, const std::string& chars, bool atStart, bool atEnd) {
    const std::string set = chars + "\r\n";
    if (atEnd) {
        size_t end = text.find_last_not_of(set);
        text.erase(end == std::string::npos ? 0 : end + 1);
    }
    if (atStart) text.erase(0, std::min(text.find_first_not_of(set), text.size()));
}

std::string StripStrR(const std::string& text, const std::string& chars, bool atStart, bool atEnd) {
    std::string copy = text;
    StripStr(copy, chars, atStart, atEnd);
    return copy;
}

std::string ToUpper(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string ToLower(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string EscapeSpecialChars(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string UnescapeSpecialChars(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) break;
        switch (text[i]) {
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                out += text[i];
        }
    }
    return out;
}

std::string QuoteString(const std::string& text) {
    return "\"" + text + "\"";
}

std::string UnquoteString(const std::string& text) {
    std::string out = text;
    if (!out.empty() && out.front() == '"') out.erase(0, 1);
    if (!out.empty() && out.back() == '"') out.pop_back();
    return out;
}

void WideToNormal(std::string& out, const std::u16string& text) {
    out.clear();
    out.reserve(text.size());
    for (char16_t u : text) out += static_cast<char>(u & 0xFF);
}

void NormalToWide(std::u16string& out, const std::string& text) {
    out.clear();
    out.reserve(text.size());
    for (char c : text) out += static_cast<char16_t>(static_cast<unsigned char>(c));
}

int32_t InStr(const std::string& text, const std::string& pattern) {
    const size_t n = text.size(), m = pattern.size();
    if (m == 0 || n < m) return 0;
    auto matches = [](unsigned char t, unsigned char p) {
        if (p == '?' || t == p) return true;
        // The long-standing comparison also lets an upper-case text letter match
        // bytes that differ from it only in the bits 2, 4 and 16.
        return t >= 'A' && t <= 'Z' && ((t ^ p) & ~0x16u) == 0;
    };
    for (size_t i = 0; i + m <= n; ++i) {
        size_t k = 0;
        while (k < m &&
               matches(static_cast<unsigned char>(text[i + k]), static_cast<unsigned char>(pattern[k])))
            ++k;
        if (k == m) return static_cast<int32_t>(i + 1);
    }
    return 0;
}
