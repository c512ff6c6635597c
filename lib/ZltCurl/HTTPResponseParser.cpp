#include "ZltCurl/HTTPResponseParser.h"

#include <cstdlib>
#include <string_view>
#include <vector>

namespace ZltCurl {

namespace {

void ToLowerAscii(std::string& s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

bool IsBlankOrTab(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlankOrTab(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlankOrTab(s.back())) s.remove_suffix(1);
    return s;
}

// Lines end at CR LF, a lone LF or a lone CR; a break at the very end starts no new line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(text.substr(start, i - start));
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::string_view WithoutTrailingCR(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

}  // namespace

void HTTPResponseParser::Read(const AnsiString& reply) {
    body_.clear();
    headers_.clear();

    std::string_view text(reply.str());
    text = text.substr(0, text.find('\0'));
    std::vector<std::string_view> lines = SplitLines(text);
    if (lines.empty()) return;

    size_t n = 0;
    std::string_view status = WithoutTrailingCR(lines[n++]);
    size_t blank = status.find(' ');
    if (status.starts_with("HTTP/") && blank != std::string_view::npos) {
        std::string code(status.substr(blank + 1, 3));
        statusCode_ = static_cast<int32_t>(std::atol(code.c_str()));
        reasonPhrase_ = blank + 5 <= status.size() ? std::string(status.substr(blank + 5)) : std::string();
    }

    const std::string* current = nullptr;  // the header that continuation lines extend
    while (n < lines.size()) {
        std::string_view line = WithoutTrailingCR(lines[n++]);
        if (line.empty()) break;
        if (IsBlankOrTab(line.front())) {
            if (!current) continue;
            while (!line.empty() && IsBlankOrTab(line.front())) line.remove_prefix(1);
            std::string& value = headers_[*current];
            value += ' ';
            value += line;
            continue;
        }
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string name(line.substr(0, colon));
        ToLowerAscii(name);
        auto inserted = headers_.emplace(std::move(name), std::string(TrimBlanks(line.substr(colon + 1))));
        current = &inserted.first->first;
    }

    for (; n < lines.size(); ++n) {
        body_ += WithoutTrailingCR(lines[n]);
        body_ += "\r\n";
    }
}

std::string HTTPResponseParser::GetHeader(std::string name) const {
    ToLowerAscii(name);
    auto it = headers_.find(name);
    return it == headers_.end() ? std::string() : it->second;
}

}  // namespace ZltCurl
