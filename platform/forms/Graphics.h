#pragma once
// Fonts, a recording canvas and the headless text metrics.
//
// Text metrics are fixed so that layout arithmetic made from text sizes gives the same
// numbers on every machine: a font of S points has an em of round(S * 96 / 72) pixels, and a
// line is em + em / 5 high (the design font, 8 points, gives 13 for "0"). In a proportional
// font most characters are (em * 6 + 5) / 11 wide (6 for 8 points), the narrow ones
// (" .,:;'!|iIjlft()[]-") half that, rounded up, and "mwMW@" half again as wide, rounded down;
// in a fixed-pitch font (Courier, Consolas, Lucida Console, Fixedsys, "Mono") every character
// is (em * 3 + 2) / 5 wide. Bold adds one pixel per character.
#include <functional>
#include <string>
#include <vector>

#include "forms/Types.h"
#include "rtl/AnsiString.h"

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };

class TFontStyles {
public:
    TFontStyles() = default;
    TFontStyles(std::initializer_list<TFontStyle> items) {
        for (auto i : items) bits_ |= bit(i);
    }
    bool Contains(TFontStyle s) const { return (bits_ & bit(s)) != 0; }
    TFontStyles& operator<<(TFontStyle s) {
        bits_ |= bit(s);
        return *this;
    }
    TFontStyles& operator>>(TFontStyle s) {
        bits_ &= static_cast<uint8_t>(~bit(s));
        return *this;
    }
    bool Empty() const { return bits_ == 0; }
    friend bool operator==(const TFontStyles&, const TFontStyles&) = default;

private:
    static uint8_t bit(TFontStyle s) { return static_cast<uint8_t>(1u << static_cast<unsigned>(s)); }
    uint8_t bits_ = 0;
};

class TFont {
public:
    TFont() = default;
    TFont(const TFont& other)
        : name_(other.name_), size_(other.size_), style_(other.style_), color_(other.color_) {}
    TFont& operator=(const TFont& other) {
        Assign(other);
        return *this;
    }
    void Assign(const TFont& other);

    const AnsiString& Name() const { return name_; }
    void SetName(const AnsiString& v);
    int Size() const { return size_; }
    void SetSize(int v);
    // Height in pixels, negative for the character height without leading, as in the original.
    int Height() const;
    void SetHeight(int v);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles v);
    TColor Color() const { return color_; }
    void SetColor(TColor v);
    bool FixedPitch() const;

    int EmPixels() const;
    int TextHeight(const AnsiString& text) const;
    int TextWidth(const AnsiString& text) const;
    int CharWidth(char c) const;

    // Called after every change; controls use it to stop inheriting their parent's font.
    std::function<void()> OnChange;

    static const char* DefaultName() { return "MS Sans Serif"; }

private:
    void changed() {
        if (OnChange) OnChange();
    }
    AnsiString name_ = DefaultName();
    int size_ = 8;
    TFontStyles style_;
    TColor color_ = clWindowText;
};

enum TBrushStyle { bsSolid, bsClear };
class TBrush {
public:
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};
class TPen {
public:
    TColor Color = clBlack;
    int Width = 1;
};

// Text layout flags of the system's DrawText.
constexpr unsigned DT_TOP = 0x0, DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4,
                   DT_BOTTOM = 0x8, DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40,
                   DT_NOCLIP = 0x100, DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800, DT_END_ELLIPSIS = 0x8000;

// Stand-in canvas: it measures with the headless metrics and records what is drawn, so a
// paint handler can be run and checked without a display. A renderer replaces the recording.
class TCanvas {
public:
    struct Op {
        std::string kind;  // "TextOut", "FillRect", "Rectangle", "LineTo", "Draw"
        TRect rect;
        AnsiString text;
        TColor color = clNone;
    };

    TFont* Font() { return &font_; }
    TBrush* Brush() { return &brush_; }
    TPen* Pen() { return &pen_; }

    int TextWidth(const AnsiString& text) const { return font_.TextWidth(text); }
    int TextHeight(const AnsiString& text) const { return font_.TextHeight(text); }
    TPoint TextExtent(const AnsiString& text) const { return TPoint{TextWidth(text), TextHeight(text)}; }

    void TextOut(int x, int y, const AnsiString& text);
    // The system's DrawText on this canvas: lines break at CR LF (not with DT_SINGLELINE) and,
    // with DT_WORDBREAK, between words that no longer fit (a word wider than the rectangle
    // keeps its own line). "&" marks a prefix unless DT_NOPREFIX ("&&" shows one "&").
    // With DT_CALCRECT nothing is drawn: rect gets the width of the widest line and the
    // height of all lines. Returns the height of the text.
    int DrawText(const AnsiString& text, TRect& rect, unsigned format);
    // The lines DrawText would show within width (no width limit without DT_WORDBREAK).
    std::vector<AnsiString> LayoutLines(const AnsiString& text, int width, unsigned format) const;
    void TextRect(const TRect& r, int x, int y, const AnsiString& text);
    void FillRect(const TRect& r);
    void Rectangle(int l, int t, int r, int b);
    void MoveTo(int x, int y) { pen_pos_ = TPoint{x, y}; }
    void LineTo(int x, int y);
    TPoint PenPos() const { return pen_pos_; }

    const std::vector<Op>& Ops() const { return ops_; }
    void ClearOps() { ops_.clear(); }

private:
    TFont font_;
    TBrush brush_;
    TPen pen_;
    TPoint pen_pos_;
    std::vector<Op> ops_;
};
