#pragma once
// Fonts, pens, brushes and the canvas with the device it draws on.
//
// Text metrics of the recording device are fixed so that layout arithmetic made from text
// sizes gives the same numbers on every machine: a font of S points has an em of
// round(S * P / 72) logical units, P being the font's pixels per inch (96 unless the canvas
// belongs to a device of another resolution), and a line is em + em / 5 high (the design
// font, 8 points, gives 13 for "0"); of that height one fifth, rounded down, lies below the
// baseline. In a proportional font most characters are (em * 6 + 5) / 11 wide (6 for 8
// points), the narrow ones (" .,:;'!|iIjlft()[]-") half that, rounded up, and "mwMW@" half
// again as wide, rounded down; in a fixed-pitch font (Courier, Consolas, Lucida Console,
// Fixedsys, "Mono") every character is (em * 3 + 2) / 5 wide. Bold adds one unit per character.
// A drawing device (platform/draw) measures with the real font instead; line breaking stays in
// the canvas over a one-line measure, so breaks follow the same rules on every device.
#include <cstdint>
#include <functional>
#include <memory>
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
        : name_(other.name_),
          size_(other.size_),
          style_(other.style_),
          color_(other.color_),
          orientation_(other.orientation_),
          em_(other.em_) {}
    TFont& operator=(const TFont& other) {
        Assign(other);
        return *this;
    }
    // Copies name, size, style, colour and orientation; the pixels per inch stay this font's,
    // so a size in points keeps its meaning on this font's device.
    void Assign(const TFont& other);

    const AnsiString& Name() const { return name_; }
    void SetName(const AnsiString& v);
    int Size() const { return size_; }
    void SetSize(int v);
    // Height in logical units, negative for the character height without leading.
    int Height() const;
    void SetHeight(int v);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles v);
    TColor Color() const { return color_; }
    void SetColor(TColor v);
    // Escapement of the text's base line in tenths of a degree, counter-clockwise.
    int Orientation() const { return orientation_; }
    void SetOrientation(int v);
    // Resolution at which Size converts to Height; set by the canvas from its device.
    int PixelsPerInch() const { return ppi_; }
    void SetPixelsPerInch(int v);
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
    int orientation_ = 0;
    int ppi_ = 96;
    int em_ = 0;  // set by SetHeight: the exact em, which a size in whole points may not give
};

enum TBrushStyle {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};
class TBrush {
public:
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode { pmCopy };
class TPen {
public:
    TColor Color = clBlack;
    // In logical units; a width below 1 draws one device pixel wide.
    int Width = 1;
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
};

// System colour indexes and their fixed colours (0x00BBGGRR), a light desktop scheme.
constexpr int COLOR_SCROLLBAR = 0, COLOR_BACKGROUND = 1, COLOR_ACTIVECAPTION = 2, COLOR_WINDOW = 5,
              COLOR_WINDOWTEXT = 8, COLOR_HIGHLIGHT = 13, COLOR_HIGHLIGHTTEXT = 14, COLOR_BTNFACE = 15,
              COLOR_BTNSHADOW = 16, COLOR_GRAYTEXT = 17, COLOR_BTNTEXT = 18, COLOR_BTNHIGHLIGHT = 20,
              COLOR_INFOTEXT = 23, COLOR_INFOBK = 24;
// The colour of a system colour index; black for an index outside the table.
uint32_t GetSysColor(int index);
// A system colour (top bit set) resolved through GetSysColor of its low byte; any other
// colour unchanged.
TColor ColorToRGB(TColor color);

// Text layout flags of the system's DrawText.
constexpr unsigned DT_TOP = 0x0, DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4,
                   DT_BOTTOM = 0x8, DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40,
                   DT_NOCLIP = 0x100, DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800, DT_END_ELLIPSIS = 0x8000;

// Device capabilities (GetDeviceCaps).
constexpr int TECHNOLOGY = 2, HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10, LOGPIXELSX = 88,
              LOGPIXELSY = 90, PHYSICALWIDTH = 110, PHYSICALHEIGHT = 111, PHYSICALOFFSETX = 112,
              PHYSICALOFFSETY = 113;
// Values of TECHNOLOGY.
constexpr int DT_PLOTTER = 0, DT_RASDISPLAY = 1, DT_RASPRINTER = 2, DT_METAFILE = 5;
// Mapping modes.
constexpr int MM_TEXT = 1, MM_HIMETRIC = 3, MM_TWIPS = 6, MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8;
// Text alignment (SetTextAlign): one horizontal and one vertical value combined.
constexpr unsigned TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24;
// ExtTextOut options and background modes.
constexpr unsigned ETO_OPAQUE = 2, ETO_CLIPPED = 4;
constexpr int TRANSPARENT = 1, OPAQUE = 2;

struct TSize {
    int cx = 0, cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};
using SIZE = TSize;
using POINT = TPoint;
using RECT = TRect;

// Text metrics of the canvas font, in logical units.
struct TEXTMETRIC {
    int tmHeight = 0, tmAscent = 0, tmDescent = 0, tmInternalLeading = 0, tmExternalLeading = 0,
        tmAveCharWidth = 0, tmMaxCharWidth = 0, tmWeight = 0;
};

// Premultiplied 32-bit pixels, in memory blue, green, red, alpha; rows stride bytes apart.
struct TPixelView {
    const uint8_t* data = nullptr;
    int width = 0, height = 0, stride = 0;
};

// A picture that a canvas can draw (Draw, StretchDraw).
class TGraphic {
public:
    virtual ~TGraphic() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual TPixelView Pixels() const = 0;
};

// How a picture is scaled when drawn at another size.
enum class TInterpolation { Nearest, Bilinear, HighQualityBicubic };

class TCanvas;
// A device context handle: the canvas it belongs to.
using HDC = TCanvas*;

// One drawing operation in device units, as the canvas hands it to its device.
struct TCanvasOp {
    // "TextOut", "TextRect", "DrawText", "ExtTextOut", "FillRect", "FrameRect", "Rectangle",
    // "RoundRect", "Ellipse", "LineTo", "Polyline", "Polygon", "Draw", "StretchDraw"
    std::string kind;
    // The box of a shape or picture, the ends of a line (Left, Top to Right, Bottom), the
    // cell of a text (its bounding box when rotated), the rectangle of a TextRect.
    TRect rect;
    AnsiString text;
    // The text colour for texts, the brush colour for FillRect and FrameRect, the pen colour
    // for outlined shapes and lines; system colours unresolved.
    TColor color = clNone;

    TBrush brush;
    TPen pen;
    double penWidth = 1;  // in device units
    // Texts: the top-left corner of the unrotated cell, the font and the escapement.
    TPoint origin;
    AnsiString fontName;
    double fontEm = 0;  // device units
    TFontStyles fontStyle;
    int escapement = 0;
    TSize cell;  // the unrotated cell, device units
    // Behind the text brush.Color fills the rectangle of a TextRect, the cell of other texts.
    bool opaque = false;
    // Polylines and polygons; for a RoundRect, one point holding the corner ellipse's size.
    std::vector<TPoint> points;
    // Pictures: the part of the picture drawn into rect.
    const TGraphic* graphic = nullptr;
    TPixelView pixels;
    TRect source;
    TInterpolation interpolation = TInterpolation::HighQualityBicubic;
    // Nothing outside clip is painted.
    bool clipped = false;
    TRect clip;
};

// What a device answers to GetDeviceCaps.
struct TDeviceCaps {
    int dpiX = 96, dpiY = 96;
    int width = 1024, height = 768;       // HORZRES, VERTRES: the printable area in device units
    int offsetX = 0, offsetY = 0;         // PHYSICALOFFSETX/Y: the printable area within the paper
    int paperWidth = 0, paperHeight = 0;  // PHYSICALWIDTH/HEIGHT; 0: the printable area is the paper
    int technology = DT_RASDISPLAY;
};
int DeviceCapsValue(const TDeviceCaps& caps, int index);

// A text measured on one line, in logical units.
struct TTextExtent {
    double width = 0, height = 0, ascent = 0;
};

// What a canvas draws on. The canvas works out every position, size, line break and clip in
// device units; the device measures text and paints the operations.
class TCanvasDevice {
public:
    virtual ~TCanvasDevice() = default;
    virtual int DeviceCaps(int index) const = 0;
    // One line of text for the font at the given scale (device units per logical unit of the
    // font's height), in logical units.
    virtual TTextExtent MeasureText(const TFont& font, double scale, const AnsiString& text) = 0;
    virtual void Paint(const TCanvasOp& op) = 0;
};

// The device of a canvas that is not drawn: it measures with the headless metrics and keeps
// what is drawn, so a paint handler can be run and checked without a display.
class TRecordingDevice : public TCanvasDevice {
public:
    TRecordingDevice() = default;
    explicit TRecordingDevice(const TDeviceCaps& caps) : caps_(caps) {}
    int DeviceCaps(int index) const override { return DeviceCapsValue(caps_, index); }
    TTextExtent MeasureText(const TFont& font, double scale, const AnsiString& text) override;
    void Paint(const TCanvasOp& op) override { ops_.push_back(op); }
    const std::vector<TCanvasOp>& Ops() const { return ops_; }
    void ClearOps() { ops_.clear(); }

private:
    TDeviceCaps caps_;
    std::vector<TCanvasOp> ops_;
};

// The canvas of a control, bitmap or printer page. Coordinates are logical units, turned into
// device units by the mapping mode (MM_TEXT: one unit is one device pixel).
class TCanvas {
public:
    using Op = TCanvasOp;

    TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // Draws on device from now on (not owned; it must outlive its use here); null returns to
    // the canvas's own recording device. The device context starts anew (MM_TEXT, no origins,
    // no clip, left-top text alignment, opaque background); the font takes the device's
    // vertical resolution.
    void SetDevice(TCanvasDevice* device);
    TCanvasDevice* Device() const { return device_; }
    HDC Handle() { return this; }

    TFont* Font() { return &font_; }
    TBrush* Brush() { return &brush_; }
    TPen* Pen() { return &pen_; }

    int TextWidth(const AnsiString& text);
    int TextHeight(const AnsiString& text);
    TPoint TextExtent(const AnsiString& text);

    // Draws at (x, y) placed by the text alignment (SetTextAlign), turned by the font's
    // orientation about that point; the cell is filled with the brush unless it is clear or
    // the background mode is TRANSPARENT.
    void TextOut(int x, int y, const AnsiString& text);
    // The system's DrawText on this canvas: lines break at CR LF (not with DT_SINGLELINE) and,
    // with DT_WORDBREAK, between words that no longer fit (a word wider than the rectangle
    // keeps its own line). "&" marks a prefix unless DT_NOPREFIX ("&&" shows one "&").
    // DT_EXPANDTABS moves a tab to the next multiple of eight average character widths;
    // DT_END_ELLIPSIS ends a line that does not fit with "...". The text is clipped to rect
    // unless DT_NOCLIP. With DT_CALCRECT nothing is drawn: rect gets the width of the widest
    // line and the height of all lines. Returns the height of the text.
    int DrawText(const AnsiString& text, TRect& rect, unsigned format);
    // The lines DrawText would show within width (no width limit without DT_WORDBREAK).
    std::vector<AnsiString> LayoutLines(const AnsiString& text, int width, unsigned format);
    // Text at (x, y) clipped to r; r is filled with the brush first unless it is clear.
    void TextRect(const TRect& r, int x, int y, const AnsiString& text);
    void FillRect(const TRect& r);
    // A border one device pixel wide in the brush colour.
    void FrameRect(const TRect& r);
    // Shapes are outlined with the pen and filled with the brush; right and bottom are outside.
    void Rectangle(int l, int t, int r, int b);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void RoundRect(int l, int t, int r, int b, int cornerWidth, int cornerHeight);
    void Ellipse(int l, int t, int r, int b);
    void Polyline(const std::vector<TPoint>& points);
    void Polygon(const std::vector<TPoint>& points);
    void MoveTo(int x, int y) { pen_pos_ = TPoint{x, y}; }
    // A line from the pen position up to, not including, (x, y).
    void LineTo(int x, int y);
    TPoint PenPos() const { return pen_pos_; }
    // The picture at its own size (one logical unit per pixel) with its top-left corner at (x, y).
    void Draw(int x, int y, const TGraphic* graphic);
    void StretchDraw(const TRect& r, const TGraphic* graphic);
    // The part source of a picture's pixels stretched over r (logical units).
    void DrawPixels(const TPixelView& pixels, const TRect& source, const TRect& r, TInterpolation mode);

    // Clipping: the current clip in logical units (the whole device when none is set).
    TRect ClipRect() const;
    void IntersectClipRect(const TRect& r);
    void ResetClip();

    // The device context calls, in logical units where they take coordinates.
    int GetDeviceCaps(int index) const { return device_->DeviceCaps(index); }
    int SetMapMode(int mode);
    int GetMapMode() const { return map_mode_; }
    void SetWindowExt(int x, int y);
    void SetViewportExt(int x, int y);
    void SetWindowOrg(int x, int y);
    void SetViewportOrg(int x, int y);
    TSize WindowExt() const { return TSize{win_ext_.X, win_ext_.Y}; }
    TSize ViewportExt() const { return TSize{vp_ext_.X, vp_ext_.Y}; }
    TPoint WindowOrg() const { return win_org_; }
    TPoint ViewportOrg() const { return vp_org_; }
    TPoint LogicalToDevice(TPoint p) const;
    TPoint DeviceToLogical(TPoint p) const;
    unsigned SetTextAlign(unsigned align);
    unsigned GetTextAlign() const { return text_align_; }
    int SetBkMode(int mode);
    int GetBkMode() const { return bk_mode_; }
    TColor SetTextColor(TColor c);
    void ExtTextOut(int x, int y, unsigned options, const TRect* rect, const AnsiString& text);
    TEXTMETRIC GetTextMetrics();

    // The operations kept by the recording device (empty while another device draws).
    const std::vector<Op>& Ops() const;
    void ClearOps();

private:
    double scaleX() const;
    double scaleY() const;
    TRect toDevice(const TRect& r) const;
    double devicePenWidth() const;
    TTextExtent measure(const AnsiString& text);
    int widthOf(const std::string& line, unsigned format);
    void paint(Op op, bool clipToCurrent = true);
    void textOp(const std::string& kind, int x, int y, const AnsiString& text, unsigned align, bool opaque,
                const TRect* clip);
    void shape(const std::string& kind, int l, int t, int r, int b, std::vector<TPoint> points = {});

    TRecordingDevice recorder_;
    TCanvasDevice* device_;
    TFont font_;
    TBrush brush_;
    TPen pen_;
    TPoint pen_pos_;
    int map_mode_ = MM_TEXT;
    TPoint win_org_, vp_org_, win_ext_{1, 1}, vp_ext_{1, 1};
    unsigned text_align_ = TA_LEFT | TA_TOP;
    int bk_mode_ = OPAQUE;
    bool clipped_ = false;
    TRect clip_;  // device units
};

// The device context calls on a canvas handle.
int GetDeviceCaps(HDC dc, int index);
int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);
bool SetWindowExtEx(HDC dc, int x, int y, TSize* previous);
bool SetViewportExtEx(HDC dc, int x, int y, TSize* previous);
bool SetWindowOrgEx(HDC dc, int x, int y, TPoint* previous);
bool SetViewportOrgEx(HDC dc, int x, int y, TPoint* previous);
bool LPtoDP(HDC dc, TPoint* points, int count);
bool DPtoLP(HDC dc, TPoint* points, int count);
unsigned SetTextAlign(HDC dc, unsigned align);
unsigned GetTextAlign(HDC dc);
int SetBkMode(HDC dc, int mode);
TColor SetTextColor(HDC dc, TColor color);
bool ExtTextOut(HDC dc, int x, int y, unsigned options, const TRect* rect, const char* text, int count,
                const int* dx);
bool GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
bool GetTextExtentPoint32(HDC dc, const char* text, int count, TSize* size);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
// Multiplies and divides in 64 bits, rounding half away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);
