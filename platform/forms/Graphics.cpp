#include "forms/Graphics.h"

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
int TFont::Height() const { return -EmPixels(); }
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

int TFont::EmPixels() const { return (size_ * 96 + 36) / 72; }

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
    ops_.push_back(Op{"TextOut", TRect{x, y, x + TextWidth(text), y + TextHeight(text)}, text, font_.Color()});
    pen_pos_ = TPoint{x + TextWidth(text), y};
}
void TCanvas::TextRect(const TRect& r, int x, int y, const AnsiString& text) {
    (void)x;
    (void)y;
    ops_.push_back(Op{"TextRect", r, text, font_.Color()});
}
void TCanvas::FillRect(const TRect& r) { ops_.push_back(Op{"FillRect", r, AnsiString(), brush_.Color}); }
void TCanvas::Rectangle(int l, int t, int r, int b) {
    ops_.push_back(Op{"Rectangle", TRect{l, t, r, b}, AnsiString(), pen_.Color});
}
void TCanvas::LineTo(int x, int y) {
    ops_.push_back(Op{"LineTo", TRect{pen_pos_.X, pen_pos_.Y, x, y}, AnsiString(), pen_.Color});
    pen_pos_ = TPoint{x, y};
}
