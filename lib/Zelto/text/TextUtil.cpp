#include "Zelto/text/TextUtil.h"

#include <cctype>
#include <cstring>

#include "Zelto/EZelto.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

namespace ztlib {

namespace {

// Trims like Trim: every character up to and including the blank (code 32) goes at both ends.
template <class Str>
Str TrimControls(const Str& s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned>(s[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned>(s[e - 1]) <= 32) --e;
    return s.substr(b, e - b);
}

template <class Str, class Ch>
int Extract(const Str& text, std::vector<Str>& fields, Ch separator) {
    fields.clear();
    if (text.empty()) return 0;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == separator) {
            fields.push_back(TrimControls(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    fields.push_back(TrimControls(text.substr(start)));  // empty after a closing separator
    return static_cast<int>(fields.size());
}

}  // namespace

int ExtractString(const AnsiString& text, std::vector<AnsiString>& fields, char separator) {
    std::vector<std::string> parts;
    int n = Extract(text.str(), parts, separator);
    fields.assign(parts.begin(), parts.end());
    return n;
}

int ExtractString(const WideString& text, std::vector<WideString>& fields, char16_t separator) {
    std::vector<std::u16string> parts;
    int n = Extract(text.str(), parts, separator);
    fields.assign(parts.begin(), parts.end());
    return n;
}

AnsiString BuildString(const std::vector<AnsiString>& fields, const AnsiString& separator) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += separator.str();
        out += fields[i].str();
    }
    return out;
}

AnsiString QuoteString(const AnsiString& text) {
    return "\"" + text + "\"";
}

AnsiString UnquoteString(const AnsiString& text) {
    const std::string& s = text.str();
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return text;
}

AnsiString EscapeSpecialChars(const AnsiString& text) {
    std::string out;
    out.reserve(text.str().size());
    for (char c : text.str()) {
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

AnsiString UnescapeSpecialChars(const AnsiString& text) {
    const std::string& s = text.str();
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == s.size()) break;  // a lone backslash at the end is dropped
        switch (s[i]) {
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
                out += s[i];
        }
    }
    return out;
}

void BreekAf(const AnsiString& text, int width, std::vector<AnsiString>& lines) {
    // A width below 1 would never shorten the text.
    ZT_PRECONDITION(width >= 1);
    lines.clear();
    std::string rest = text.str();
    const size_t w = static_cast<size_t>(width);
    while (rest.size() > w) {
        size_t cut = w;
        for (size_t p = w; p >= 1; --p) {
            if (rest[p - 1] == ' ') {
                cut = p;
                break;
            }
        }
        lines.emplace_back(rest.substr(0, cut));
        rest.erase(0, cut);
    }
    lines.emplace_back(rest);
}

void TruncLengte(AnsiString& text, int length) {
    if (text.Length() > length) text.SetLength(length < 0 ? 0 : length);
}

void WijzigLengte(AnsiString& text, int length, char fill) {
    if (length <= 0) {
        text = AnsiString();
        return;
    }
    text.str().resize(static_cast<size_t>(length), fill);
}

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

}  // namespace

std::string WStringToUTF8(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = static_cast<char32_t>(text[i]);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            char32_t low = static_cast<char32_t>(text[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        if (IsSurrogate(c) || c > 0x10FFFF) c = kReplacement;
        AppendUtf8(out, c);
    }
    return out;
}

std::wstring UTF8ToWString(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out += static_cast<wchar_t>(b);
            ++i;
            continue;
        }
        size_t extra;
        char32_t cp;
        char32_t min;
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1, cp = b & 0x1F, min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2, cp = b & 0x0F, min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3, cp = b & 0x07, min = 0x10000;
        } else {
            out += static_cast<wchar_t>(kReplacement);
            ++i;
            continue;
        }
        // A broken sequence yields one replacement and resumes at the first
        // byte that does not continue it.
        size_t j = 1;
        for (; j <= extra && i + j < n; ++j) {
            unsigned char cb = static_cast<unsigned char>(text[i + j]);
            if ((cb & 0xC0) != 0x80) break;
            cp = (cp << 6) | (cb & 0x3F);
        }
        if (j <= extra || cp < min || cp > 0x10FFFF || IsSurrogate(cp)) {
            out += static_cast<wchar_t>(kReplacement);
            i += (j <= extra) ? j : extra + 1;
            continue;
        }
        out += static_cast<wchar_t>(cp);
        i += extra + 1;
    }
    return out;
}

}  // namespace ztlib

int instr(const char* string, const char* pattern) {
    if (!string || !pattern) return 0;
    const size_t n = std::strlen(string);
    const size_t m = std::strlen(pattern);
    if (m == 0 || m > n) return 0;
    for (size_t pos = 0; pos + m <= n; ++pos) {
        size_t k = 0;
        for (; k < m; ++k) {
            unsigned char p = static_cast<unsigned char>(pattern[k]);
            unsigned char c = static_cast<unsigned char>(string[pos + k]);
            if (p == '?' || p == c) continue;
            if (c >= 'A' && c <= 'Z' && std::toupper(p) == c) continue;
            break;
        }
        if (k == m) return static_cast<int>(pos + 1);
    }
    return 0;
}

int innstr(const char* string, const char* pattern, int start) {
    if (!string || !pattern) return 0;
    const size_t n = std::strlen(string);
    const size_t m = std::strlen(pattern);
    for (size_t offset = start < 0 ? 0 : static_cast<size_t>(start); offset < n; ++offset) {
        if (std::strncmp(string + offset, pattern, m) == 0) return static_cast<int>(offset + 1);
    }
    return 0;
}

int stripstr(char* string) {
    size_t n = std::strlen(string);
    while (n > 0 && (string[n - 1] == ' ' || string[n - 1] == '.' || string[n - 1] == ':')) --n;
    string[n] = '\0';
    return static_cast<int>(n);
}

int shrt_str(char* string) {
    size_t n = std::strlen(string);
    while (n > 0 && string[n - 1] == ' ') --n;
    string[n] = '\0';
    return static_cast<int>(n);
}

int omk_str(AnsiString& text) {
    text = Trim(text);
    int comma = text.Pos(",");
    if (comma > 0) {
        if (comma == text.Length()) {
            text.SetLength(comma - 1);
        } else {
            const int first =
                text[comma + 1] == ' ' ? comma + 2 : comma + 1;  // one blank after the comma goes
            text = text.SubString(first, text.Length()) + " " + text.SubString(1, comma - 1);
        }
    }
    return text.Length();
}

int omk_str(char* text) {
    AnsiString name(text);
    const int length = omk_str(name);
    std::memcpy(text, name.c_str(), static_cast<size_t>(length) + 1);
    return length;
}

namespace {

// Reads up to LF or EOF, storing at most limit characters; -1 when EOF came
// first, -2 when a character beyond limit was met (it stays unread). eof
// tells whether the end of the file ended the read.
int ReadLine(FILE* file, char* buffer, size_t limit, bool& eof) {
    size_t n = 0;
    eof = false;
    for (;;) {
        int c = std::fgetc(file);
        if (c == EOF) {
            eof = true;
            buffer[n] = '\0';
            return n == 0 ? -1 : static_cast<int>(n);
        }
        if (c == '\n') {
            buffer[n] = '\0';
            return static_cast<int>(n);
        }
        if (n == limit) {
            std::ungetc(c, file);
            buffer[n] = '\0';
            return -2;
        }
        buffer[n++] = static_cast<char>(c);
    }
}

}  // namespace

int scanf_s(FILE* file, char* buffer) {
    bool eof;
    return ReadLine(file, buffer, static_cast<size_t>(-1) - 1, eof);
}

int scanf_s(FILE* file, char* buffer, int size) {
    ZT_PRECONDITION(size >= 1);
    bool eof;
    int n = ReadLine(file, buffer, static_cast<size_t>(size - 1), eof);
    if (n == -2) throw Exception("[int scanf_s(FILE *, char *, int)] buffer te klein");
    return n;
}

int fscanf_s(FILE* file, char* buffer) {
    if (!file) return -1;
    bool eof;
    int n = ReadLine(file, buffer, static_cast<size_t>(-1) - 1, eof);
    // Closing only when nothing more can be returned keeps a caller that
    // loops until -1 from reading a closed file after a last unterminated line.
    if (n == -1) std::fclose(file);
    return n;
}
