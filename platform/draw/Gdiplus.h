#pragma once
// The imaging object model the touch screens and the layouts use: images and bitmaps with
// their pixel formats and locked pixel access, graphics that draw on a bitmap or a canvas,
// paths, colours and brushes. Pictures decode from PNG (libpng), JPEG (libjpeg) and BMP; a
// file that cannot be decoded gives an image whose status is not Ok.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "forms/Graphics.h"

namespace Gdiplus {

using INT = int32_t;
using UINT = uint32_t;
using BYTE = uint8_t;
using REAL = float;
using ARGB = uint32_t;
using PixelFormat = INT;
using WCHAR = char16_t;

enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
};

constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;
constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;
constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B;

enum ImageLockMode { ImageLockModeRead = 1, ImageLockModeWrite = 2, ImageLockModeUserInputBuf = 4 };
enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3 };
enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };
enum WrapMode { WrapModeTile = 0, WrapModeTileFlipX, WrapModeTileFlipY, WrapModeTileFlipXY, WrapModeClamp };
enum InterpolationMode {
    InterpolationModeDefault = 0,
    InterpolationModeLowQuality = 1,
    InterpolationModeHighQuality = 2,
    InterpolationModeBilinear = 3,
    InterpolationModeBicubic = 4,
    InterpolationModeNearestNeighbor = 5,
    InterpolationModeHighQualityBilinear = 6,
    InterpolationModeHighQualityBicubic = 7,
};
enum SmoothingMode {
    SmoothingModeDefault = 0,
    SmoothingModeHighSpeed = 1,
    SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4,
};
enum ColorMatrixFlags { ColorMatrixFlagsDefault = 0 };
enum ColorAdjustType { ColorAdjustTypeDefault = 0, ColorAdjustTypeBitmap = 1 };
// Kinds of the points of a path.
enum PathPointType : BYTE {
    PathPointTypeStart = 0,
    PathPointTypeLine = 1,
    PathPointTypeBezier = 3,
    PathPointTypeCloseSubpath = 0x80,
};

struct Point {
    INT X = 0, Y = 0;
    Point() = default;
    Point(INT x, INT y) : X(x), Y(y) {}
    friend bool operator==(const Point&, const Point&) = default;
};
struct PointF {
    REAL X = 0, Y = 0;
    PointF() = default;
    PointF(REAL x, REAL y) : X(x), Y(y) {}
};
struct Rect {
    INT X = 0, Y = 0, Width = 0, Height = 0;
    Rect() = default;
    Rect(INT x, INT y, INT width, INT height) : X(x), Y(y), Width(width), Height(height) {}
    INT GetLeft() const { return X; }
    INT GetTop() const { return Y; }
    INT GetRight() const { return X + Width; }
    INT GetBottom() const { return Y + Height; }
    void Offset(INT dx, INT dy) {
        X += dx;
        Y += dy;
    }
    void Inflate(INT dx, INT dy) {
        X -= dx;
        Y -= dy;
        Width += 2 * dx;
        Height += 2 * dy;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};
struct RectF {
    REAL X = 0, Y = 0, Width = 0, Height = 0;
    RectF() = default;
    RectF(REAL x, REAL y, REAL width, REAL height) : X(x), Y(y), Width(width), Height(height) {}
};

// A colour with straight alpha: alpha << 24 | red << 16 | green << 8 | blue.
class Color {
public:
    Color() = default;
    Color(BYTE r, BYTE g, BYTE b) : argb_(MakeARGB(255, r, g, b)) {}
    Color(BYTE a, BYTE r, BYTE g, BYTE b) : argb_(MakeARGB(a, r, g, b)) {}
    explicit Color(ARGB argb) : argb_(argb) {}
    BYTE GetA() const { return static_cast<BYTE>(argb_ >> 24); }
    BYTE GetR() const { return static_cast<BYTE>(argb_ >> 16); }
    BYTE GetG() const { return static_cast<BYTE>(argb_ >> 8); }
    BYTE GetB() const { return static_cast<BYTE>(argb_); }
    BYTE GetAlpha() const { return GetA(); }
    BYTE GetRed() const { return GetR(); }
    BYTE GetGreen() const { return GetG(); }
    BYTE GetBlue() const { return GetB(); }
    ARGB GetValue() const { return argb_; }
    void SetValue(ARGB argb) { argb_ = argb; }
    // A TColor (red in the low byte) as an opaque colour.
    void SetFromCOLORREF(uint32_t rgb) {
        argb_ = MakeARGB(255, rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    }
    static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
        return static_cast<ARGB>(a) << 24 | static_cast<ARGB>(r) << 16 | static_cast<ARGB>(g) << 8 | b;
    }

private:
    ARGB argb_ = 0xFF000000;
};

// Pixels handed out by Bitmap::LockBits.
struct BitmapData {
    UINT Width = 0, Height = 0;
    INT Stride = 0;
    INT PixelFormat = 0;  // a Gdiplus::PixelFormat
    void* Scan0 = nullptr;
    uintptr_t Reserved = 0;
};

// Rows are the input red, green, blue, alpha and a constant term; columns the output red,
// green, blue, alpha and constant; values on a scale of 0 to 1.
struct ColorMatrix {
    REAL m[5][5] = {};
};

class ImageAttributes {
public:
    Status SetColorMatrix(const ColorMatrix* matrix, ColorMatrixFlags flags = ColorMatrixFlagsDefault,
                          ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearColorMatrix();
    // The matrix applied to an unpremultiplied colour; null when none is set.
    const ColorMatrix* Matrix() const { return has_ ? &matrix_ : nullptr; }

private:
    ColorMatrix matrix_;
    bool has_ = false;
};

// A picture of 32-bit pixels. The pixels are kept in the picture's own format: straight alpha
// for PixelFormat32bppARGB, premultiplied for PixelFormat32bppPARGB, opaque for the RGB forms.
class Image : public TGraphic {
public:
    ~Image() override;
    // Decodes a PNG, JPEG or BMP picture; the status says whether that worked.
    static Image* FromBytes(const void* data, size_t size);

    UINT GetWidth() const { return static_cast<UINT>(width_); }
    UINT GetHeight() const { return static_cast<UINT>(height_); }
    PixelFormat GetPixelFormat() const { return format_; }
    Status GetLastStatus() const { return status_; }
    // A copy of the whole picture, as a Bitmap.
    Image* Clone() const;

    // As a canvas picture: premultiplied pixels, valid until the picture changes.
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    TPixelView Pixels() const override;

protected:
    Image() = default;
    Image(int width, int height, PixelFormat format);
    friend class Bitmap;
    friend class Graphics;

    void decode(const void* data, size_t size);
    // The pixels premultiplied, shared with storage when the format is premultiplied.
    const uint8_t* premultiplied() const;
    uint8_t* row(int y) { return pixels_.data() + static_cast<size_t>(y) * stride(); }
    int stride() const { return width_ * 4; }
    void changed() { premultiplied_.clear(); }

    int width_ = 0, height_ = 0;
    PixelFormat format_ = PixelFormat32bppARGB;
    Status status_ = Ok;
    std::vector<uint8_t> pixels_;  // blue, green, red, alpha per pixel, rows width * 4 apart
    mutable std::vector<uint8_t> premultiplied_;
};

class Bitmap : public Image {
public:
    // A new picture, transparent black.
    Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);
    static Bitmap* FromBytes(const void* data, size_t size);

    // Presents the rectangle (the whole picture when null) in format (32bppARGB, 32bppPARGB,
    // 32bppRGB or 24bppRGB); with ImageLockModeWrite, UnlockBits writes it back.
    Status LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data);
    Status UnlockBits(BitmapData* data);
    Status GetPixel(INT x, INT y, Color* color) const;
    Status SetPixel(INT x, INT y, const Color& color);

private:
    Bitmap() = default;
    friend class Image;
    struct Lock {
        Rect rect;
        UINT flags = 0;
        PixelFormat format = 0;
        std::vector<uint8_t> buffer;
        bool active = false;
    };
    Lock lock_;
};

class Brush {
public:
    virtual ~Brush() = default;
};
class SolidBrush : public Brush {
public:
    explicit SolidBrush(const Color& color) : color_(color) {}
    Color GetColor() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }

private:
    Color color_;
};
class LinearGradientBrush : public Brush {
public:
    LinearGradientBrush(const Point& p1, const Point& p2, const Color& c1, const Color& c2)
        : p1_(static_cast<REAL>(p1.X), static_cast<REAL>(p1.Y)),
          p2_(static_cast<REAL>(p2.X), static_cast<REAL>(p2.Y)),
          c1_(c1),
          c2_(c2) {}
    // A gradient over rect at angle degrees (clockwise from the x axis, y pointing down): the
    // start colour at the rectangle's corner that lies furthest against the direction, the
    // end colour at the opposite one. With isAngleScalable the angle is taken on the
    // rectangle stretched to a square, so a diagonal angle runs corner to corner.
    LinearGradientBrush(const Rect& rect, const Color& c1, const Color& c2, REAL angle,
                        bool isAngleScalable = false);
    Status SetWrapMode(WrapMode mode) {
        wrap_ = mode;
        return Ok;
    }
    WrapMode GetWrapMode() const { return wrap_; }
    PointF P1() const { return p1_; }
    PointF P2() const { return p2_; }
    Color C1() const { return c1_; }
    Color C2() const { return c2_; }

private:
    PointF p1_, p2_;
    Color c1_, c2_;
    WrapMode wrap_ = WrapModeTile;
};

// Figures of lines and Bezier curves; an arc is stored as the curves that draw it.
class GraphicsPath {
public:
    explicit GraphicsPath(FillMode mode = FillModeAlternate) : mode_(mode) {}
    Status Reset();
    Status SetFillMode(FillMode mode) {
        mode_ = mode;
        return Ok;
    }
    FillMode GetFillMode() const { return mode_; }
    Status StartFigure();
    Status CloseFigure();
    // The arc of the ellipse in (x, y, width, height) from startAngle sweeping sweepAngle
    // degrees clockwise; within a figure a line joins it to the previous point.
    Status AddArc(INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle);
    Status AddArc(const Rect& rect, REAL startAngle, REAL sweepAngle);
    Status AddLine(INT x1, INT y1, INT x2, INT y2);
    Status AddRectangle(const Rect& rect);
    INT GetPointCount() const { return static_cast<INT>(points_.size()); }
    Status GetPathPoints(PointF* points, INT count) const;
    Status GetPathTypes(BYTE* types, INT count) const;
    Status GetBounds(RectF* bounds) const;

private:
    void addPoint(PointF p, BYTE type);
    FillMode mode_;
    std::vector<PointF> points_;
    std::vector<BYTE> types_;
    bool newFigure_ = true;
};

enum FontStyle {
    FontStyleRegular = 0,
    FontStyleBold = 1,
    FontStyleItalic = 2,
    FontStyleBoldItalic = 3,
    FontStyleUnderline = 4,
    FontStyleStrikeout = 8
};
enum StringAlignment { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };

class FontFamily {
public:
    explicit FontFamily(const WCHAR* name) : name_(WideString(name)) {}
    const AnsiString& Name() const { return name_; }

private:
    AnsiString name_;
};

// A font of emSize in unit (points or pixels) with FontStyle bits.
class Font {
public:
    Font(const FontFamily* family, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint)
        : name_(family ? family->Name() : AnsiString()), size_(emSize), style_(style), unit_(unit) {}
    const AnsiString& Name() const { return name_; }
    REAL GetSize() const { return size_; }
    INT GetStyle() const { return style_; }
    Unit GetUnit() const { return unit_; }

private:
    AnsiString name_;
    REAL size_;
    INT style_;
    Unit unit_;
};

class StringFormat {
public:
    Status SetAlignment(StringAlignment a) {
        align_ = a;
        return Ok;
    }
    Status SetLineAlignment(StringAlignment a) {
        lineAlign_ = a;
        return Ok;
    }
    StringAlignment GetAlignment() const { return align_; }
    StringAlignment GetLineAlignment() const { return lineAlign_; }

private:
    StringAlignment align_ = StringAlignmentNear;
    StringAlignment lineAlign_ = StringAlignmentNear;
};

// Draws on a Bitmap or on a canvas (in the canvas's logical units).
class Graphics {
public:
    explicit Graphics(Image* image);
    explicit Graphics(HDC dc);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;
    static Graphics* FromImage(Image* image) { return new Graphics(image); }
    static Graphics* FromHDC(HDC dc) { return new Graphics(dc); }
    Status GetLastStatus() const { return status_; }

    Status SetInterpolationMode(InterpolationMode mode) {
        interpolation_ = mode;
        return Ok;
    }
    InterpolationMode GetInterpolationMode() const { return interpolation_; }
    Status SetSmoothingMode(SmoothingMode mode) {
        smoothing_ = mode;
        return Ok;
    }
    SmoothingMode GetSmoothingMode() const { return smoothing_; }
    // Coordinates are pixels (a canvas's logical units) whatever the unit.
    Status SetPageUnit(Unit unit) {
        unit_ = unit;
        return Ok;
    }

    Status Clear(const Color& color);
    Status DrawImage(Image* image, INT x, INT y);
    Status DrawImage(Image* image, INT x, INT y, INT width, INT height);
    Status DrawImage(Image* image, const Rect& dest);
    // The part (srcx, srcy, srcwidth, srcheight) of image stretched over dest.
    Status DrawImage(Image* image, const Rect& dest, INT srcx, INT srcy, INT srcwidth, INT srcheight,
                     Unit srcUnit, const ImageAttributes* attributes = nullptr);
    Status FillRectangle(const Brush* brush, const Rect& rect);
    Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height);
    Status FillPath(const Brush* brush, const GraphicsPath* path);
    // Text wrapped at word boundaries inside layoutRect and placed by format (near when
    // null), in the colour of a solid brush; length -1 for a zero-terminated string.
    Status DrawString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                      const StringFormat* format, const Brush* brush);

private:
    struct Target;
    Status fill(const Brush* brush, const Rect& bounds, const GraphicsPath* path, const Rect* rect);
    Status draw(Image* image, const Rect& dest, const Rect& src, const ImageAttributes* attributes);

    std::unique_ptr<Target> target_;
    Image* image_ = nullptr;
    TCanvas* canvas_ = nullptr;
    InterpolationMode interpolation_ = InterpolationModeBilinear;
    SmoothingMode smoothing_ = SmoothingModeDefault;
    Unit unit_ = UnitDisplay;
    Status status_ = Ok;
};

}  // namespace Gdiplus
