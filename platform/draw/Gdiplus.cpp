#include "draw/Gdiplus.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "draw/CairoDevice.h"
#include "draw/ImageDecode.h"

namespace Gdiplus {

namespace {

bool Known(PixelFormat f) {
    return f == PixelFormat24bppRGB || f == PixelFormat32bppRGB || f == PixelFormat32bppARGB ||
           f == PixelFormat32bppPARGB;
}

uint8_t Premultiply(uint8_t c, uint8_t a) {
    return static_cast<uint8_t>((c * a + 127) / 255);
}
uint8_t Unpremultiply(uint8_t c, uint8_t a) {
    if (a == 0) return 0;
    return static_cast<uint8_t>(std::min(255, (c * 255 + a / 2) / a));
}

// One pixel from a picture's own format to straight alpha, and back.
void ToStraight(const uint8_t* in, PixelFormat f, uint8_t* out) {
    if (f == PixelFormat32bppPARGB) {
        uint8_t a = in[3];
        out[0] = Unpremultiply(in[0], a), out[1] = Unpremultiply(in[1], a), out[2] = Unpremultiply(in[2], a);
        out[3] = a;
    } else {
        std::memcpy(out, in, 3);
        out[3] = f == PixelFormat32bppARGB ? in[3] : 255;
    }
}
void FromStraight(const uint8_t* in, PixelFormat f, uint8_t* out) {
    if (f == PixelFormat32bppPARGB) {
        uint8_t a = in[3];
        out[0] = Premultiply(in[0], a), out[1] = Premultiply(in[1], a), out[2] = Premultiply(in[2], a);
        out[3] = a;
    } else {
        std::memcpy(out, in, 3);
        out[3] = f == PixelFormat32bppARGB ? in[3] : 255;
    }
}

// A picture's pixel to a locked pixel of format to (straight or premultiplied, 3 or 4 bytes).
void Convert(const uint8_t* in, PixelFormat from, uint8_t* out, PixelFormat to) {
    if (from == to || (from == PixelFormat32bppPARGB && to == PixelFormat32bppPARGB)) {
        std::memcpy(out, in, to == PixelFormat24bppRGB ? 3 : 4);
        return;
    }
    uint8_t straight[4];
    ToStraight(in, from, straight);
    if (to == PixelFormat24bppRGB) {
        std::memcpy(out, straight, 3);
        return;
    }
    FromStraight(straight, to, out);
}

int BytesPerPixel(PixelFormat f) {
    return f == PixelFormat24bppRGB ? 3 : 4;
}

cairo_filter_t Filter(InterpolationMode mode) {
    switch (mode) {
        case InterpolationModeNearestNeighbor:
            return CAIRO_FILTER_NEAREST;
        case InterpolationModeHighQualityBicubic:
        case InterpolationModeBicubic:
        case InterpolationModeHighQuality:
            return CAIRO_FILTER_BEST;
        default:
            return CAIRO_FILTER_BILINEAR;
    }
}

TInterpolation CanvasInterpolation(InterpolationMode mode) {
    switch (Filter(mode)) {
        case CAIRO_FILTER_NEAREST:
            return TInterpolation::Nearest;
        case CAIRO_FILTER_BEST:
            return TInterpolation::HighQualityBicubic;
        default:
            return TInterpolation::Bilinear;
    }
}

void SetCairoColor(cairo_t* cr, const Color& c) {
    cairo_set_source_rgba(cr, c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0, c.GetA() / 255.0);
}

}  // namespace

// ---- ImageAttributes ----

Status ImageAttributes::SetColorMatrix(const ColorMatrix* matrix, ColorMatrixFlags, ColorAdjustType) {
    if (!matrix) return InvalidParameter;
    matrix_ = *matrix;
    has_ = true;
    return Ok;
}

Status ImageAttributes::ClearColorMatrix() {
    has_ = false;
    return Ok;
}

// ---- Image ----

Image::Image(int width, int height, PixelFormat format) : width_(width), height_(height), format_(format) {
    if (width <= 0 || height <= 0 || static_cast<int64_t>(width) * height > draw::kMaxPixels ||
        !Known(format)) {
        status_ = InvalidParameter;
        width_ = height_ = 0;
        return;
    }
    pixels_.assign(static_cast<size_t>(width) * height * 4, 0);
    if (format == PixelFormat24bppRGB || format == PixelFormat32bppRGB)
        for (size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
}

Image::~Image() = default;

void Image::decode(const void* data, size_t size) {
    draw::DecodedImage d;
    draw::DecodeResult r = data ? draw::DecodeImage(data, size, d) : draw::DecodeResult::UnknownFormat;
    if (r != draw::DecodeResult::Ok) {
        status_ = r == draw::DecodeResult::UnknownFormat ? UnknownImageFormat : OutOfMemory;
        return;
    }
    width_ = d.width;
    height_ = d.height;
    format_ = d.hasAlpha ? PixelFormat32bppARGB : PixelFormat24bppRGB;
    pixels_ = std::move(d.bgra);
    status_ = Ok;
}

Image* Image::FromBytes(const void* data, size_t size) {
    return Bitmap::FromBytes(data, size);
}

Image* Image::Clone() const {
    auto* copy = new Bitmap();
    copy->width_ = width_;
    copy->height_ = height_;
    copy->format_ = format_;
    copy->status_ = status_;
    copy->pixels_ = pixels_;
    return copy;
}

const uint8_t* Image::premultiplied() const {
    if (format_ == PixelFormat32bppPARGB || format_ == PixelFormat24bppRGB || format_ == PixelFormat32bppRGB)
        return pixels_.data();  // opaque pixels are their own premultiplied form (alpha kept 255)
    if (premultiplied_.size() != pixels_.size()) {
        premultiplied_.resize(pixels_.size());
        for (size_t i = 0; i < pixels_.size(); i += 4)
            FromStraight(&pixels_[i], PixelFormat32bppPARGB, &premultiplied_[i]);
    }
    return premultiplied_.data();
}

TPixelView Image::Pixels() const {
    return TPixelView{premultiplied(), width_, height_, stride()};
}

// ---- Bitmap ----

Bitmap::Bitmap(INT width, INT height, PixelFormat format) : Image(width, height, format) {}

Bitmap* Bitmap::FromBytes(const void* data, size_t size) {
    auto* b = new Bitmap();
    b->decode(data, size);
    return b;
}

Status Bitmap::LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data) {
    if (!data || !Known(format)) return InvalidParameter;
    if (status_ != Ok) return status_;
    if (lock_.active) return WrongState;
    Rect r = rect ? *rect : Rect(0, 0, width_, height_);
    if (r.X < 0 || r.Y < 0 || r.Width <= 0 || r.Height <= 0 || r.GetRight() > width_ ||
        r.GetBottom() > height_)
        return InvalidParameter;
    int bpp = BytesPerPixel(format);
    int stride = (r.Width * bpp + 3) / 4 * 4;
    uint8_t* buffer;
    if (flags & ImageLockModeUserInputBuf) {
        if (!data->Scan0 || std::abs(data->Stride) < r.Width * bpp) return InvalidParameter;
        stride = data->Stride;
        buffer = static_cast<uint8_t*>(data->Scan0);
    } else {
        lock_.buffer.assign(static_cast<size_t>(stride) * r.Height, 0);
        buffer = lock_.buffer.data();
    }
    if (flags & ImageLockModeRead)
        for (int y = 0; y < r.Height; ++y) {
            const uint8_t* src = row(r.Y + y) + r.X * 4;
            uint8_t* dst = buffer + static_cast<ptrdiff_t>(y) * stride;
            for (int x = 0; x < r.Width; ++x) Convert(src + x * 4, format_, dst + x * bpp, format);
        }
    lock_.rect = r;
    lock_.flags = flags;
    lock_.format = format;
    lock_.active = true;
    data->Width = static_cast<UINT>(r.Width);
    data->Height = static_cast<UINT>(r.Height);
    data->Stride = stride;
    data->PixelFormat = format;
    data->Scan0 = buffer;
    return Ok;
}

Status Bitmap::UnlockBits(BitmapData* data) {
    if (!data || !lock_.active) return WrongState;
    if (lock_.flags & ImageLockModeWrite) {
        const Rect& r = lock_.rect;
        int bpp = BytesPerPixel(lock_.format);
        const uint8_t* buffer = static_cast<const uint8_t*>(data->Scan0);
        for (int y = 0; y < r.Height; ++y) {
            const uint8_t* src = buffer + static_cast<ptrdiff_t>(y) * data->Stride;
            uint8_t* dst = row(r.Y + y) + r.X * 4;
            for (int x = 0; x < r.Width; ++x) {
                uint8_t px[4] = {src[x * bpp], src[x * bpp + 1], src[x * bpp + 2], 255};
                if (bpp == 4) px[3] = src[x * bpp + 3];
                PixelFormat from = lock_.format == PixelFormat24bppRGB ? PixelFormat32bppRGB : lock_.format;
                Convert(px, from, dst + x * 4, format_);
            }
        }
        changed();
    }
    lock_ = Lock{};
    return Ok;
}

Status Bitmap::GetPixel(INT x, INT y, Color* color) const {
    if (!color || x < 0 || y < 0 || x >= width_ || y >= height_) return InvalidParameter;
    uint8_t px[4];
    ToStraight(pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4, format_, px);
    *color = Color(px[3], px[2], px[1], px[0]);
    return Ok;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return InvalidParameter;
    uint8_t px[4] = {color.GetB(), color.GetG(), color.GetR(), color.GetA()};
    FromStraight(px, format_, row(y) + x * 4);
    changed();
    return Ok;
}

// ---- GraphicsPath ----

Status GraphicsPath::Reset() {
    points_.clear();
    types_.clear();
    newFigure_ = true;
    mode_ = FillModeAlternate;
    return Ok;
}

Status GraphicsPath::StartFigure() {
    newFigure_ = true;
    return Ok;
}

Status GraphicsPath::CloseFigure() {
    if (!types_.empty()) types_.back() |= PathPointTypeCloseSubpath;
    newFigure_ = true;
    return Ok;
}

void GraphicsPath::addPoint(PointF p, BYTE type) {
    points_.push_back(p);
    types_.push_back(type);
}

Status GraphicsPath::AddLine(INT x1, INT y1, INT x2, INT y2) {
    addPoint(PointF(REAL(x1), REAL(y1)), newFigure_ ? PathPointTypeStart : PathPointTypeLine);
    newFigure_ = false;
    addPoint(PointF(REAL(x2), REAL(y2)), PathPointTypeLine);
    return Ok;
}

Status GraphicsPath::AddRectangle(const Rect& r) {
    StartFigure();
    addPoint(PointF(REAL(r.X), REAL(r.Y)), PathPointTypeStart);
    addPoint(PointF(REAL(r.GetRight()), REAL(r.Y)), PathPointTypeLine);
    addPoint(PointF(REAL(r.GetRight()), REAL(r.GetBottom())), PathPointTypeLine);
    addPoint(PointF(REAL(r.X), REAL(r.GetBottom())), PathPointTypeLine);
    return CloseFigure();
}

Status GraphicsPath::AddArc(const Rect& r, REAL startAngle, REAL sweepAngle) {
    return AddArc(r.X, r.Y, r.Width, r.Height, startAngle, sweepAngle);
}

Status GraphicsPath::AddArc(INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle) {
    if (width <= 0 || height <= 0) return InvalidParameter;
    double rx = width / 2.0, ry = height / 2.0, cx = x + rx, cy = y + ry;
    // Angles are those of rays from the centre; the curve works with the ellipse's parameter.
    auto param = [&](double deg) {
        double a = deg * std::numbers::pi / 180.0;
        return std::atan2(std::sin(a) / ry, std::cos(a) / rx);
    };
    double sweep = std::clamp<double>(sweepAngle, -360, 360);
    double t1 = param(startAngle), t2 = t1;
    if (std::abs(sweep) >= 360) {
        t2 = t1 + (sweep > 0 ? 2 : -2) * std::numbers::pi;
    } else if (sweep != 0) {
        double delta = param(startAngle + sweep) - t1;
        const double turn = 2 * std::numbers::pi;
        if (sweep > 0) delta = std::fmod(std::fmod(delta, turn) + turn, turn);
        if (sweep < 0) delta = -std::fmod(std::fmod(-delta, turn) + turn, turn);
        t2 = t1 + delta;
    }
    auto at = [&](double t) { return PointF(REAL(cx + rx * std::cos(t)), REAL(cy + ry * std::sin(t))); };
    addPoint(at(t1), newFigure_ ? PathPointTypeStart : PathPointTypeLine);
    newFigure_ = false;
    int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(t2 - t1) / (std::numbers::pi / 2) - 1e-9)));
    double step = (t2 - t1) / pieces;
    for (int i = 0; i < pieces; ++i) {
        double a = t1 + i * step, b = a + step;
        double k = 4.0 / 3.0 * std::tan(step / 4);
        PointF p0 = at(a), p3 = at(b);
        addPoint(PointF(REAL(p0.X - k * rx * std::sin(a)), REAL(p0.Y + k * ry * std::cos(a))),
                 PathPointTypeBezier);
        addPoint(PointF(REAL(p3.X + k * rx * std::sin(b)), REAL(p3.Y - k * ry * std::cos(b))),
                 PathPointTypeBezier);
        addPoint(p3, PathPointTypeBezier);
    }
    return Ok;
}

Status GraphicsPath::GetPathPoints(PointF* points, INT count) const {
    if (!points || count < GetPointCount()) return InsufficientBuffer;
    std::copy(points_.begin(), points_.end(), points);
    return Ok;
}

Status GraphicsPath::GetPathTypes(BYTE* types, INT count) const {
    if (!types || count < GetPointCount()) return InsufficientBuffer;
    std::copy(types_.begin(), types_.end(), types);
    return Ok;
}

Status GraphicsPath::GetBounds(RectF* bounds) const {
    if (!bounds) return InvalidParameter;
    if (points_.empty()) {
        *bounds = RectF();
        return Ok;
    }
    REAL l = points_[0].X, t = points_[0].Y, r = l, b = t;
    for (const PointF& p : points_) {
        l = std::min(l, p.X), t = std::min(t, p.Y), r = std::max(r, p.X), b = std::max(b, p.Y);
    }
    *bounds = RectF(l, t, r - l, b - t);
    return Ok;
}

// ---- Graphics ----

// A cairo context on a bitmap's pixels: directly on premultiplied pixels, else on a
// premultiplied copy that is written back after every operation.
struct Graphics::Target {
    Image* image = nullptr;
    std::vector<uint8_t> work;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;

    explicit Target(Image* img) : image(img) {
        uint8_t* data;
        if (img->format_ == PixelFormat32bppPARGB) {
            data = img->pixels_.data();
        } else {
            const uint8_t* pre = img->premultiplied();
            work.assign(pre, pre + img->pixels_.size());
            data = work.data();
        }
        surface = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, img->width_, img->height_,
                                                      img->stride());
        cr = cairo_create(surface);
    }
    ~Target() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    void Done() {
        cairo_surface_flush(surface);
        if (!work.empty()) {
            for (size_t i = 0; i < work.size(); i += 4) {
                uint8_t straight[4];
                ToStraight(&work[i], PixelFormat32bppPARGB, straight);
                FromStraight(straight, image->format_, &image->pixels_[i]);
            }
        }
        image->changed();
    }
};

Graphics::Graphics(Image* image) : image_(image) {
    if (!image || image->status_ != Ok || image->width_ == 0) {
        status_ = InvalidParameter;
        return;
    }
    target_ = std::make_unique<Target>(image);
}

LinearGradientBrush::LinearGradientBrush(const Rect& rect, const Color& c1, const Color& c2, REAL angle,
                                         bool isAngleScalable)
    : c1_(c1), c2_(c2) {
    const double pi = 3.14159265358979323846;
    double a = angle * pi / 180.0;
    double dx = std::cos(a), dy = std::sin(a);
    if (isAngleScalable && rect.Width > 0 && rect.Height > 0) {
        // The direction on the unit square, carried back to the rectangle's proportions.
        dx *= rect.Width;
        dy *= rect.Height;
        double len = std::hypot(dx, dy);
        dx /= len;
        dy /= len;
    }
    // The gradient line runs through the centre; its ends are where the corners project.
    const double cx = rect.X + rect.Width / 2.0, cy = rect.Y + rect.Height / 2.0;
    const double reach = std::abs(dx) * rect.Width / 2.0 + std::abs(dy) * rect.Height / 2.0;
    p1_ = PointF(static_cast<REAL>(cx - dx * reach), static_cast<REAL>(cy - dy * reach));
    p2_ = PointF(static_cast<REAL>(cx + dx * reach), static_cast<REAL>(cy + dy * reach));
}

Graphics::Graphics(HDC dc) : canvas_(dc) {
    if (!dc) status_ = InvalidParameter;
}

Graphics::~Graphics() = default;

Status Graphics::Clear(const Color& color) {
    if (status_ != Ok) return status_;
    if (target_) {
        cairo_save(target_->cr);
        cairo_set_operator(target_->cr, CAIRO_OPERATOR_SOURCE);
        SetCairoColor(target_->cr, color);
        cairo_paint(target_->cr);
        cairo_restore(target_->cr);
        target_->Done();
        return Ok;
    }
    SolidBrush brush(color);
    TRect clip = canvas_->ClipRect();
    return FillRectangle(&brush, Rect(clip.Left, clip.Top, clip.Width(), clip.Height()));
}

Status Graphics::DrawImage(Image* image, INT x, INT y) {
    if (!image) return InvalidParameter;
    return DrawImage(image, Rect(x, y, image->width_, image->height_));
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT width, INT height) {
    return DrawImage(image, Rect(x, y, width, height));
}

Status Graphics::DrawImage(Image* image, const Rect& dest) {
    if (!image) return InvalidParameter;
    return draw(image, dest, Rect(0, 0, image->width_, image->height_), nullptr);
}

Status Graphics::DrawImage(Image* image, const Rect& dest, INT srcx, INT srcy, INT srcwidth, INT srcheight,
                           Unit, const ImageAttributes* attributes) {
    return draw(image, dest, Rect(srcx, srcy, srcwidth, srcheight), attributes);
}

Status Graphics::draw(Image* image, const Rect& dest, const Rect& src, const ImageAttributes* attributes) {
    if (status_ != Ok) return status_;
    if (!image || image->status_ != Ok) return InvalidParameter;
    if (src.Width <= 0 || src.Height <= 0 || dest.Width == 0 || dest.Height == 0) return Ok;
    // The source part, premultiplied, through the colour matrix when one is given.
    const uint8_t* pixels = image->premultiplied();
    std::vector<uint8_t> treated;
    if (attributes && attributes->Matrix()) {
        const ColorMatrix& m = *attributes->Matrix();
        treated.resize(image->pixels_.size());
        for (size_t i = 0; i < treated.size(); i += 4) {
            uint8_t s[4];
            ToStraight(&image->pixels_[i], image->format_, s);
            double in[5] = {s[2] / 255.0, s[1] / 255.0, s[0] / 255.0, s[3] / 255.0, 1.0};
            uint8_t out[4];
            for (int c = 0; c < 4; ++c) {
                double v = 0;
                for (int k = 0; k < 5; ++k) v += in[k] * m.m[k][c];
                out[c] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
            }
            uint8_t bgra[4] = {out[2], out[1], out[0], out[3]};
            FromStraight(bgra, PixelFormat32bppPARGB, &treated[i]);
        }
        pixels = treated.data();
    }
    if (canvas_) {
        canvas_->DrawPixels(TPixelView{pixels, image->width_, image->height_, image->stride()},
                            TRect{src.X, src.Y, src.GetRight(), src.GetBottom()},
                            TRect{dest.X, dest.Y, dest.GetRight(), dest.GetBottom()},
                            CanvasInterpolation(interpolation_));
        return Ok;
    }
    cairo_surface_t* whole = cairo_image_surface_create_for_data(
        const_cast<uint8_t*>(pixels), CAIRO_FORMAT_ARGB32, image->width_, image->height_, image->stride());
    // Only the source part is sampled, its edge pixels repeated outwards.
    cairo_surface_t* part = cairo_surface_create_for_rectangle(whole, src.X, src.Y, src.Width, src.Height);
    cairo_t* cr = target_->cr;
    cairo_save(cr);
    cairo_rectangle(cr, dest.X, dest.Y, dest.Width, dest.Height);
    cairo_clip(cr);
    cairo_translate(cr, dest.X, dest.Y);
    cairo_scale(cr, dest.Width / double(src.Width), dest.Height / double(src.Height));
    cairo_set_source_surface(cr, part, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), Filter(interpolation_));
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(part);
    cairo_surface_destroy(whole);
    target_->Done();
    return Ok;
}

Status Graphics::FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height) {
    return FillRectangle(brush, Rect(x, y, width, height));
}

Status Graphics::FillRectangle(const Brush* brush, const Rect& rect) {
    return fill(brush, rect, nullptr, &rect);
}

Status Graphics::FillPath(const Brush* brush, const GraphicsPath* path) {
    if (!path) return InvalidParameter;
    RectF b;
    path->GetBounds(&b);
    Rect bounds(static_cast<INT>(std::floor(b.X)), static_cast<INT>(std::floor(b.Y)),
                static_cast<INT>(std::ceil(b.X + b.Width)) - static_cast<INT>(std::floor(b.X)) + 1,
                static_cast<INT>(std::ceil(b.Y + b.Height)) - static_cast<INT>(std::floor(b.Y)) + 1);
    return fill(brush, bounds, path, nullptr);
}

Status Graphics::fill(const Brush* brush, const Rect& bounds, const GraphicsPath* path, const Rect* rect) {
    if (status_ != Ok) return status_;
    if (!brush) return InvalidParameter;
    if (bounds.Width <= 0 || bounds.Height <= 0) return Ok;
    if (canvas_) {
        // On a canvas the fill is made on a picture of its bounds, which is then drawn.
        Bitmap layer(bounds.Width, bounds.Height, PixelFormat32bppPARGB);
        Graphics g(&layer);
        g.SetSmoothingMode(smoothing_);
        cairo_translate(g.target_->cr, -bounds.X, -bounds.Y);
        Status s = g.fill(brush, bounds, path, rect);
        if (s != Ok) return s;
        canvas_->DrawPixels(layer.Pixels(), TRect{0, 0, bounds.Width, bounds.Height},
                            TRect{bounds.X, bounds.Y, bounds.GetRight(), bounds.GetBottom()},
                            TInterpolation::Nearest);
        return Ok;
    }
    cairo_t* cr = target_->cr;
    cairo_save(cr);
    bool smooth = smoothing_ == SmoothingModeAntiAlias || smoothing_ == SmoothingModeHighQuality;
    cairo_set_antialias(cr, smooth ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_new_path(cr);
    if (rect) {
        cairo_rectangle(cr, rect->X, rect->Y, rect->Width, rect->Height);
    } else {
        std::vector<PointF> pts(path->GetPointCount());
        std::vector<BYTE> types(pts.size());
        path->GetPathPoints(pts.data(), static_cast<INT>(pts.size()));
        path->GetPathTypes(types.data(), static_cast<INT>(types.size()));
        for (size_t i = 0; i < pts.size(); ++i) {
            BYTE t = types[i] & 0x7F;
            if (t == PathPointTypeStart) {
                cairo_move_to(cr, pts[i].X, pts[i].Y);
            } else if (t == PathPointTypeBezier && i + 2 < pts.size()) {
                cairo_curve_to(cr, pts[i].X, pts[i].Y, pts[i + 1].X, pts[i + 1].Y, pts[i + 2].X,
                               pts[i + 2].Y);
                i += 2;
            } else {
                cairo_line_to(cr, pts[i].X, pts[i].Y);
            }
            if (types[i] & PathPointTypeCloseSubpath) cairo_close_path(cr);
        }
        cairo_set_fill_rule(cr, path->GetFillMode() == FillModeAlternate ? CAIRO_FILL_RULE_EVEN_ODD
                                                                         : CAIRO_FILL_RULE_WINDING);
    }
    cairo_pattern_t* pattern = nullptr;
    if (auto* solid = dynamic_cast<const SolidBrush*>(brush)) {
        SetCairoColor(cr, solid->GetColor());
    } else if (auto* grad = dynamic_cast<const LinearGradientBrush*>(brush)) {
        pattern = cairo_pattern_create_linear(grad->P1().X, grad->P1().Y, grad->P2().X, grad->P2().Y);
        for (auto [offset, c] : {std::pair{0.0, grad->C1()}, {1.0, grad->C2()}})
            cairo_pattern_add_color_stop_rgba(pattern, offset, c.GetR() / 255.0, c.GetG() / 255.0,
                                              c.GetB() / 255.0, c.GetA() / 255.0);
        cairo_pattern_set_extend(
            pattern, grad->GetWrapMode() == WrapModeClamp ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_REPEAT);
        cairo_set_source(cr, pattern);
    } else {
        cairo_restore(cr);
        return InvalidParameter;
    }
    cairo_fill(cr);
    if (pattern) cairo_pattern_destroy(pattern);
    cairo_restore(cr);
    target_->Done();
    return Ok;
}

Status Graphics::DrawString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                            const StringFormat* format, const Brush* brush) {
    if (status_ != Ok) return status_;
    auto* solid = dynamic_cast<const SolidBrush*>(brush);
    if (!string || !font || !solid) return InvalidParameter;
    AnsiString text(
        WideString(string, length < 0 ? static_cast<int>(std::u16string(string).size()) : length));
    // Both targets lay the text out through a canvas, so a picture and a screen wrap alike.
    std::unique_ptr<draw::CairoDevice> device;
    TCanvas own;
    TCanvas* c = canvas_;
    if (!c) {
        device = std::make_unique<draw::CairoDevice>(target_->cr, TDeviceCaps{});
        own.SetDevice(device.get());
        c = &own;
    }
    TFont saved(*c->Font());
    TBrushStyle savedBrush = c->Brush()->Style;
    TFont* f = c->Font();
    f->SetName(font->Name());
    if (font->GetUnit() == UnitPixel)
        f->SetHeight(-static_cast<int>(std::lround(font->GetSize())));
    else
        f->SetSize(static_cast<int>(std::lround(font->GetSize())));
    TFontStyles styles;
    if (font->GetStyle() & FontStyleBold) styles << fsBold;
    if (font->GetStyle() & FontStyleItalic) styles << fsItalic;
    if (font->GetStyle() & FontStyleUnderline) styles << fsUnderline;
    if (font->GetStyle() & FontStyleStrikeout) styles << fsStrikeOut;
    f->SetStyle(styles);
    Color colour = solid->GetColor();
    f->SetColor(colour.GetR() | colour.GetG() << 8 | colour.GetB() << 16);
    c->Brush()->Style = bsClear;
    StringFormat near;
    if (!format) format = &near;
    unsigned flags = DT_WORDBREAK | DT_NOPREFIX;
    flags |= format->GetAlignment() == StringAlignmentCenter ? DT_CENTER
             : format->GetAlignment() == StringAlignmentFar  ? DT_RIGHT
                                                             : DT_LEFT;
    TRect box{static_cast<int>(std::lround(layoutRect.X)), static_cast<int>(std::lround(layoutRect.Y)),
              static_cast<int>(std::lround(layoutRect.X + layoutRect.Width)),
              static_cast<int>(std::lround(layoutRect.Y + layoutRect.Height))};
    TRect measure = box;
    int h = c->DrawText(text, measure, flags | DT_CALCRECT);
    TRect place = box;
    if (format->GetLineAlignment() == StringAlignmentCenter)
        place.Top = box.Top + (box.Height() - h) / 2;
    else if (format->GetLineAlignment() == StringAlignmentFar)
        place.Top = box.Bottom - h;
    place.Bottom = place.Top + h;
    c->DrawText(text, place, flags);
    *c->Font() = saved;
    c->Brush()->Style = savedBrush;
    if (target_) target_->Done();
    return Ok;
}

}  // namespace Gdiplus
