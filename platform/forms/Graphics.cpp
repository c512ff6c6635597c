#include "forms/Graphics.h"

#include <algorithm>
#include <cctype>
#include <cstring>

void TFont::Assign(const TFont& other) {
    name_ = other.name_;
    size_ = other.size_;
    style_ = other.style_;
    color_ = other.color_;
    changed();
}

void TFont::SetName(const AnsiString& v) {
    if (v == name_) return;
    name_ = v;
    changed();
}
void TFont::SetSize(int v) {
    if (v == size_) return;
    size_ = v;
    changed();
}
int TFont::Height() const {
    return -EmPixels();
}
void TFont::SetHeight(int v) {
    // Positive heights include the internal leading; keep the em the same either way.
    int em = v < 0 ? -v : (v * 5 + 3) / 6;
    SetSize((em * 72 + 48) / 96);
}
void TFont::SetStyle(TFontStyles v) {
    if (v == style_) return;
    style_ = v;
    changed();
}
void TFont::SetColor(TColor v) {
    if (v == color_) return;
    color_ = v;
    changed();
}

bool TFont::FixedPitch() const {
    std::string n = name_.LowerCase().str();
    for (const char* f : {"courier", "consolas", "lucida console", "fixedsys", "mono", "terminal"})
        if (n.find(f) != std::string::npos) return true;
    return false;
}

int TFont::EmPixels() const {
    return (size_ * 96 + 36) / 72;
}

int TFont::TextHeight(const AnsiString&) const {
    int em = EmPixels();
    return em + em / 5;
}

int TFont::CharWidth(char c) const {
    int em = EmPixels();
    int w;
    if (FixedPitch()) {
        w = (em * 3 + 2) / 5;
    } else {
        int normal = (em * 6 + 5) / 11;
        if (c != '\0' && std::strchr(" .,:;'!|iIjlft()[]-", c))
            w = (normal + 1) / 2;
        else if (c != '\0' && std::strchr("mwMW@", c))
            w = normal * 3 / 2;
        else
            w = normal;
    }
    if (style_.Contains(fsBold)) ++w;
    return w;
}

int TFont::TextWidth(const AnsiString& text) const {
    int w = 0;
    for (char c : text.str()) w += CharWidth(c);
    return w;
}

void TCanvas::TextOut(int x, int y, const AnsiString& text) {
    ops_.push_back(
        Op{"TextOut", TRect{x, y, x + TextWidth(text), y + TextHeight(text)}, text, font_.Color()});
    pen_pos_ = TPoint{x + TextWidth(text), y};
}
void TCanvas::TextRect(const TRect& r, int x, int y, const AnsiString& text) {
    (void)x;
    (void)y;
    ops_.push_back(Op{"TextRect", r, text, font_.Color()});
}
void TCanvas::FillRect(const TRect& r) {
    ops_.push_back(Op{"FillRect", r, AnsiString(), brush_.Color});
}
void TCanvas::Rectangle(int l, int t, int r, int b) {
    ops_.push_back(Op{"Rectangle", TRect{l, t, r, b}, AnsiString(), pen_.Color});
}
void TCanvas::LineTo(int x, int y) {
    ops_.push_back(Op{"LineTo", TRect{pen_pos_.X, pen_pos_.Y, x, y}, AnsiString(), pen_.Color});
    pen_pos_ = TPoint{x, y};
}

std::vector<AnsiString> TCanvas::LayoutLines(const AnsiString& text, int width, unsigned format) const {
    std::string t;
    const std::string& src = text.str();
    for (size_t i = 0; i < src.size(); ++i) {
        if (!(format & DT_NOPREFIX) && src[i] == '&') {
            if (i + 1 < src.size() && src[i + 1] == '&') {
                t += '&';
                ++i;
            }
            continue;
        }
        t += src[i];
    }
    std::vector<std::string> paragraphs;
    if (format & DT_SINGLELINE) {
        paragraphs.push_back(t);
    } else {
        std::string cur;
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i] == '\r' || t[i] == '\n') {
                paragraphs.push_back(cur);
                cur.clear();
                if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
            } else {
                cur += t[i];
            }
        }
        paragraphs.push_back(cur);
    }
    std::vector<AnsiString> lines;
    for (const std::string& p : paragraphs) {
        if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) {
            lines.emplace_back(p);
            continue;
        }
        std::string line;
        size_t i = 0;
        while (i <= p.size()) {
            size_t end = p.find(' ', i);
            if (end == std::string::npos) end = p.size();
            std::string word = p.substr(i, end - i);
            std::string candidate = line.empty() ? word : line + " " + word;
            if (!line.empty() && TextWidth(candidate) > width) {
                lines.emplace_back(line);
                line = word;
            } else {
                line = candidate;
            }
            i = end + 1;
        }
        lines.emplace_back(line);
    }
    return lines;
}

int TCanvas::DrawText(const AnsiString& text, TRect& rect, unsigned format) {
    auto lines = LayoutLines(text, rect.Width(), format);
    int lineHeight = TextHeight("0");
    int height = lineHeight * static_cast<int>(lines.size());
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (auto& l : lines) widest = std::max(widest, TextWidth(l));
        rect.Right = rect.Left + widest;
        rect.Bottom = rect.Top + height;
        return height;
    }
    int y = rect.Top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = rect.Top + (rect.Height() - height) / 2;
        else if (format & DT_BOTTOM)
            y = rect.Bottom - height;
    }
    for (auto& l : lines) {
        int w = TextWidth(l);
        int x = format & DT_CENTER  ? rect.Left + (rect.Width() - w) / 2
                : format & DT_RIGHT ? rect.Right - w
                                    : rect.Left;
        ops_.push_back(Op{"DrawText", TRect{x, y, x + w, y + lineHeight}, l, font_.Color()});
        y += lineHeight;
    }
    return height;
}
