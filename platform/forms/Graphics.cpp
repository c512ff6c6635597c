#include "forms/Graphics.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

// ---- fonts ----

void TFont::Assign(const TFont& other) {
    name_ = other.name_;
    size_ = other.size_;
    style_ = other.style_;
    color_ = other.color_;
    orientation_ = other.orientation_;
    em_ = other.em_;
    changed();
}

void TFont::SetName(const AnsiString& v) {
    if (v == name_) return;
    name_ = v;
    changed();
}
void TFont::SetSize(int v) {
    if (v == size_ && em_ == 0) return;
    size_ = v;
    em_ = 0;
    changed();
}
int TFont::Height() const {
    return -EmPixels();
}
void TFont::SetHeight(int v) {
    // Positive heights include the internal leading; keep the em the same either way.
    int em = v < 0 ? -v : (v * 5 + 3) / 6;
    size_ = (em * 72 + ppi_ / 2) / ppi_;
    em_ = em;
    changed();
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
void TFont::SetOrientation(int v) {
    if (v == orientation_) return;
    orientation_ = v;
    changed();
}
void TFont::SetPixelsPerInch(int v) {
    if (v <= 0 || v == ppi_) return;
    ppi_ = v;
    changed();
}

bool TFont::FixedPitch() const {
    std::string n = name_.LowerCase().str();
    for (const char* f : {"courier", "consolas", "lucida console", "fixedsys", "mono", "terminal"})
        if (n.find(f) != std::string::npos) return true;
    return false;
}

int TFont::EmPixels() const {
    if (em_ > 0) return em_;
    return (size_ * ppi_ + 36) / 72;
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

// ---- colours ----

namespace {

constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r | (g << 8) | (b << 16);
}

// Indexes 0 to 30.
constexpr uint32_t kSysColors[] = {
    rgb(200, 200, 200), rgb(0, 0, 0),       rgb(153, 180, 209), rgb(191, 205, 219), rgb(240, 240, 240),
    rgb(255, 255, 255), rgb(100, 100, 100), rgb(0, 0, 0),       rgb(0, 0, 0),       rgb(0, 0, 0),
    rgb(180, 180, 180), rgb(244, 247, 252), rgb(171, 171, 171), rgb(51, 153, 255),  rgb(255, 255, 255),
    rgb(240, 240, 240), rgb(160, 160, 160), rgb(109, 109, 109), rgb(0, 0, 0),       rgb(0, 0, 0),
    rgb(255, 255, 255), rgb(105, 105, 105), rgb(227, 227, 227), rgb(0, 0, 0),       rgb(255, 255, 225),
    rgb(0, 0, 0),       rgb(0, 102, 204),   rgb(185, 209, 234), rgb(215, 228, 242), rgb(51, 153, 255),
    rgb(240, 240, 240),
};

}  // namespace

uint32_t GetSysColor(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kSysColors))) return 0;
    return kSysColors[index];
}

TColor ColorToRGB(TColor color) {
    if (color < 0) return static_cast<TColor>(GetSysColor(color & 0xFF));
    return color;
}

// ---- the recording device ----

int DeviceCapsValue(const TDeviceCaps& caps_, int index) {
    switch (index) {
        case TECHNOLOGY:
            return caps_.technology;
        case LOGPIXELSX:
            return caps_.dpiX;
        case LOGPIXELSY:
            return caps_.dpiY;
        case HORZRES:
            return caps_.width;
        case VERTRES:
            return caps_.height;
        case HORZSIZE:
            return caps_.width * 254 / (caps_.dpiX * 10);
        case VERTSIZE:
            return caps_.height * 254 / (caps_.dpiY * 10);
        case PHYSICALWIDTH:
            return caps_.paperWidth > 0 ? caps_.paperWidth : caps_.width;
        case PHYSICALHEIGHT:
            return caps_.paperHeight > 0 ? caps_.paperHeight : caps_.height;
        case PHYSICALOFFSETX:
            return caps_.offsetX;
        case PHYSICALOFFSETY:
            return caps_.offsetY;
        default:
            return 0;
    }
}

TTextExtent TRecordingDevice::MeasureText(const TFont& font, double, const AnsiString& text) {
    int h = font.TextHeight(text);
    return TTextExtent{static_cast<double>(font.TextWidth(text)), static_cast<double>(h),
                       static_cast<double>(h - h / 5)};
}

// ---- the canvas ----

namespace {

int roundToInt(double v) {
    return static_cast<int>(std::lround(v));
}

TRect normalized(TRect r) {
    if (r.Left > r.Right) std::swap(r.Left, r.Right);
    if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
    return r;
}

TRect intersect(const TRect& a, const TRect& b) {
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    return r;
}

}  // namespace

TCanvas::TCanvas() : device_(&recorder_) {}

void TCanvas::SetDevice(TCanvasDevice* device) {
    device_ = device ? device : &recorder_;
    font_.SetPixelsPerInch(device_->DeviceCaps(LOGPIXELSY));
    map_mode_ = MM_TEXT;
    win_org_ = vp_org_ = TPoint{};
    win_ext_ = vp_ext_ = TPoint{1, 1};
    text_align_ = TA_LEFT | TA_TOP;
    bk_mode_ = OPAQUE;
    clipped_ = false;
}

const std::vector<TCanvas::Op>& TCanvas::Ops() const {
    static const std::vector<Op> none;
    auto* rec = dynamic_cast<TRecordingDevice*>(device_);
    return rec ? rec->Ops() : none;
}

void TCanvas::ClearOps() {
    if (auto* rec = dynamic_cast<TRecordingDevice*>(device_)) rec->ClearOps();
}

double TCanvas::scaleX() const {
    return static_cast<double>(vp_ext_.X) / win_ext_.X;
}
double TCanvas::scaleY() const {
    return static_cast<double>(vp_ext_.Y) / win_ext_.Y;
}

TPoint TCanvas::LogicalToDevice(TPoint p) const {
    return TPoint{roundToInt((p.X - win_org_.X) * scaleX()) + vp_org_.X,
                  roundToInt((p.Y - win_org_.Y) * scaleY()) + vp_org_.Y};
}

TPoint TCanvas::DeviceToLogical(TPoint p) const {
    return TPoint{roundToInt((p.X - vp_org_.X) / scaleX()) + win_org_.X,
                  roundToInt((p.Y - vp_org_.Y) / scaleY()) + win_org_.Y};
}

TRect TCanvas::toDevice(const TRect& r) const {
    TPoint a = LogicalToDevice(TPoint{r.Left, r.Top});
    TPoint b = LogicalToDevice(TPoint{r.Right, r.Bottom});
    return normalized(TRect{a.X, a.Y, b.X, b.Y});
}

int TCanvas::SetMapMode(int mode) {
    int previous = map_mode_;
    int dpiX = device_->DeviceCaps(LOGPIXELSX), dpiY = device_->DeviceCaps(LOGPIXELSY);
    switch (mode) {
        case MM_TEXT:
            win_ext_ = vp_ext_ = TPoint{1, 1};
            break;
        case MM_HIMETRIC:
            win_ext_ = TPoint{2540, 2540};
            vp_ext_ = TPoint{dpiX, -dpiY};
            break;
        case MM_TWIPS:
            win_ext_ = TPoint{1440, 1440};
            vp_ext_ = TPoint{dpiX, -dpiY};
            break;
        case MM_ISOTROPIC:
        case MM_ANISOTROPIC:
            // Both start as one-to-one until the caller sets the extents.
            if (map_mode_ != MM_ISOTROPIC && map_mode_ != MM_ANISOTROPIC) win_ext_ = vp_ext_ = TPoint{1, 1};
            break;
        default:
            return 0;
    }
    map_mode_ = mode;
    return previous;
}

void TCanvas::SetWindowExt(int x, int y) {
    if (map_mode_ != MM_ISOTROPIC && map_mode_ != MM_ANISOTROPIC) return;
    if (x == 0 || y == 0) return;
    win_ext_ = TPoint{x, y};
}

void TCanvas::SetViewportExt(int x, int y) {
    if (map_mode_ != MM_ISOTROPIC && map_mode_ != MM_ANISOTROPIC) return;
    if (x == 0 || y == 0) return;
    vp_ext_ = TPoint{x, y};
    if (map_mode_ == MM_ISOTROPIC) {
        // Units are equally long on both axes: the axis with the smaller scale sets both.
        double sx = std::abs(scaleX()), sy = std::abs(scaleY());
        if (sx < sy)
            vp_ext_.Y = (vp_ext_.Y < 0 ? -1 : 1) * roundToInt(sx * std::abs(win_ext_.Y));
        else if (sy < sx)
            vp_ext_.X = (vp_ext_.X < 0 ? -1 : 1) * roundToInt(sy * std::abs(win_ext_.X));
    }
}

void TCanvas::SetWindowOrg(int x, int y) {
    win_org_ = TPoint{x, y};
}
void TCanvas::SetViewportOrg(int x, int y) {
    vp_org_ = TPoint{x, y};
}

unsigned TCanvas::SetTextAlign(unsigned align) {
    unsigned previous = text_align_;
    text_align_ = align;
    return previous;
}

int TCanvas::SetBkMode(int mode) {
    int previous = bk_mode_;
    if (mode == TRANSPARENT || mode == OPAQUE) bk_mode_ = mode;
    return previous;
}

TColor TCanvas::SetTextColor(TColor c) {
    TColor previous = font_.Color();
    font_.SetColor(c);
    return previous;
}

TTextExtent TCanvas::measure(const AnsiString& text) {
    return device_->MeasureText(font_, std::abs(scaleY()), text);
}

int TCanvas::TextWidth(const AnsiString& text) {
    return roundToInt(measure(text).width);
}
int TCanvas::TextHeight(const AnsiString& text) {
    return roundToInt(measure(text).height);
}
TPoint TCanvas::TextExtent(const AnsiString& text) {
    TTextExtent e = measure(text);
    return TPoint{roundToInt(e.width), roundToInt(e.height)};
}

TEXTMETRIC TCanvas::GetTextMetrics() {
    TTextExtent e = measure("x");
    TEXTMETRIC tm;
    tm.tmHeight = roundToInt(e.height);
    tm.tmAscent = roundToInt(e.ascent);
    tm.tmDescent = tm.tmHeight - tm.tmAscent;
    tm.tmInternalLeading = std::max(0, tm.tmHeight - font_.EmPixels());
    tm.tmExternalLeading = 0;
    tm.tmAveCharWidth = roundToInt(e.width);
    tm.tmMaxCharWidth = TextWidth("W");
    tm.tmWeight = font_.Style().Contains(fsBold) ? 700 : 400;
    return tm;
}

double TCanvas::devicePenWidth() const {
    return std::max(1.0, pen_.Width * std::abs(scaleX()));
}

void TCanvas::paint(Op op, bool clipToCurrent) {
    if (clipToCurrent && clipped_) {
        op.clip = op.clipped ? intersect(op.clip, clip_) : clip_;
        op.clipped = true;
    }
    device_->Paint(op);
}

void TCanvas::textOp(const std::string& kind, int x, int y, const AnsiString& text, unsigned align,
                     bool opaque, const TRect* clip) {
    // Everything is placed in device units, where y grows downwards whatever the mapping.
    TTextExtent e = measure(text);
    double sx = std::abs(scaleX()), sy = std::abs(scaleY());
    double w = e.width * sx, h = e.height * sy, ascent = e.ascent * sy;
    double ox = 0, oy = 0;
    if ((align & TA_CENTER) == TA_CENTER)
        ox = -w / 2;
    else if (align & TA_RIGHT)
        ox = -w;
    if ((align & TA_BASELINE) == TA_BASELINE)
        oy = -ascent;
    else if (align & TA_BOTTOM)
        oy = -h;
    TPoint ref = LogicalToDevice(TPoint{x, y});
    int escapement = kind == "DrawText" || kind == "TextRect" ? 0 : font_.Orientation();
    double a = escapement * std::numbers::pi / 1800.0, c = std::cos(a), s = std::sin(a);
    // Counter-clockwise on the page is clockwise in device units, whose y grows downwards.
    auto turn = [&](double px, double py) { return std::pair{px * c + py * s, -px * s + py * c}; };
    auto [cx0, cy0] = turn(ox, oy);
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
    for (auto [px, py] : {std::pair{0.0, 0.0}, {w, 0.0}, {w, h}, {0.0, h}}) {
        auto [tx, ty] = turn(px, py);
        left = std::min(left, tx);
        right = std::max(right, tx);
        top = std::min(top, ty);
        bottom = std::max(bottom, ty);
    }
    Op op;
    op.kind = kind;
    op.text = text;
    op.color = font_.Color();
    op.origin = TPoint{ref.X + roundToInt(cx0), ref.Y + roundToInt(cy0)};
    op.rect = TRect{ref.X + roundToInt(cx0 + left), ref.Y + roundToInt(cy0 + top),
                    ref.X + roundToInt(cx0 + right), ref.Y + roundToInt(cy0 + bottom)};
    op.cell = TSize{roundToInt(w), roundToInt(h)};
    op.fontName = font_.Name();
    op.fontEm = font_.EmPixels() * sy;
    op.fontStyle = font_.Style();
    op.escapement = escapement;
    op.brush = brush_;
    op.opaque = opaque;
    if (clip) {
        op.clipped = true;
        op.clip = *clip;
    }
    paint(op);
}

void TCanvas::TextOut(int x, int y, const AnsiString& text) {
    textOp("TextOut", x, y, text, text_align_, brush_.Style != bsClear && bk_mode_ == OPAQUE, nullptr);
    pen_pos_ = TPoint{x + TextWidth(text), y};
}

void TCanvas::TextRect(const TRect& r, int x, int y, const AnsiString& text) {
    TRect dev = toDevice(r);
    Op op;
    op.kind = "TextRect";
    op.rect = dev;
    op.text = text;
    op.color = font_.Color();
    TTextExtent e = measure(text);
    op.origin = LogicalToDevice(TPoint{x, y});
    op.cell = TSize{roundToInt(e.width * std::abs(scaleX())), roundToInt(e.height * std::abs(scaleY()))};
    op.fontName = font_.Name();
    op.fontEm = font_.EmPixels() * std::abs(scaleY());
    op.fontStyle = font_.Style();
    op.brush = brush_;
    op.opaque = brush_.Style != bsClear;
    op.clipped = true;
    op.clip = dev;
    paint(op);
}

void TCanvas::ExtTextOut(int x, int y, unsigned options, const TRect* rect, const AnsiString& text) {
    TRect dev;
    if (rect) dev = toDevice(*rect);
    if (rect && (options & ETO_OPAQUE)) {
        Op fill;
        fill.kind = "FillRect";
        fill.rect = dev;
        fill.color = brush_.Color;
        fill.brush = TBrush{brush_.Color, bsSolid};
        paint(fill);
    }
    textOp("ExtTextOut", x, y, text, text_align_, brush_.Style != bsClear && bk_mode_ == OPAQUE,
           rect && (options & ETO_CLIPPED) ? &dev : nullptr);
}

void TCanvas::FillRect(const TRect& r) {
    Op op;
    op.kind = "FillRect";
    op.rect = toDevice(r);
    op.color = brush_.Color;
    op.brush = brush_;
    paint(op);
}

void TCanvas::FrameRect(const TRect& r) {
    Op op;
    op.kind = "FrameRect";
    op.rect = toDevice(r);
    op.color = brush_.Color;
    op.brush = brush_;
    paint(op);
}

void TCanvas::shape(const std::string& kind, int l, int t, int r, int b, std::vector<TPoint> points) {
    Op op;
    op.kind = kind;
    op.rect = toDevice(TRect{l, t, r, b});
    op.color = pen_.Color;
    op.brush = brush_;
    op.pen = pen_;
    op.penWidth = devicePenWidth();
    op.points = std::move(points);
    paint(op);
}

void TCanvas::Rectangle(int l, int t, int r, int b) {
    shape("Rectangle", l, t, r, b);
}

void TCanvas::RoundRect(int l, int t, int r, int b, int cornerWidth, int cornerHeight) {
    TPoint corner{roundToInt(std::abs(cornerWidth * scaleX())),
                  roundToInt(std::abs(cornerHeight * scaleY()))};
    shape("RoundRect", l, t, r, b, {corner});
}

void TCanvas::Ellipse(int l, int t, int r, int b) {
    shape("Ellipse", l, t, r, b);
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
    if (points.empty()) return;
    Op op;
    op.kind = "Polyline";
    op.color = pen_.Color;
    op.pen = pen_;
    op.penWidth = devicePenWidth();
    op.brush = TBrush{brush_.Color, bsClear};
    TRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const TPoint& p : points) {
        TPoint d = LogicalToDevice(p);
        op.points.push_back(d);
        box = TRect{std::min(box.Left, d.X), std::min(box.Top, d.Y), std::max(box.Right, d.X),
                    std::max(box.Bottom, d.Y)};
    }
    op.rect = box;
    paint(op);
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
    if (points.empty()) return;
    Op op;
    op.kind = "Polygon";
    op.color = pen_.Color;
    op.pen = pen_;
    op.penWidth = devicePenWidth();
    op.brush = brush_;
    TRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const TPoint& p : points) {
        TPoint d = LogicalToDevice(p);
        op.points.push_back(d);
        box = TRect{std::min(box.Left, d.X), std::min(box.Top, d.Y), std::max(box.Right, d.X),
                    std::max(box.Bottom, d.Y)};
    }
    op.rect = box;
    paint(op);
}

void TCanvas::LineTo(int x, int y) {
    TPoint a = LogicalToDevice(pen_pos_), b = LogicalToDevice(TPoint{x, y});
    Op op;
    op.kind = "LineTo";
    op.rect = TRect{a.X, a.Y, b.X, b.Y};
    op.color = pen_.Color;
    op.pen = pen_;
    op.penWidth = devicePenWidth();
    paint(op);
    pen_pos_ = TPoint{x, y};
}

void TCanvas::DrawPixels(const TPixelView& pixels, const TRect& source, const TRect& r, TInterpolation mode) {
    Op op;
    op.kind = "DrawImage";
    op.rect = toDevice(r);
    op.pixels = pixels;
    op.source = source;
    op.interpolation = mode;
    paint(op);
}

void TCanvas::Draw(int x, int y, const TGraphic* graphic) {
    if (!graphic) return;
    Op op;
    op.kind = "Draw";
    op.rect = toDevice(TRect{x, y, x + graphic->Width(), y + graphic->Height()});
    op.graphic = graphic;
    op.pixels = graphic->Pixels();
    op.source = TRect{0, 0, graphic->Width(), graphic->Height()};
    paint(op);
}

void TCanvas::StretchDraw(const TRect& r, const TGraphic* graphic) {
    if (!graphic) return;
    Op op;
    op.kind = "StretchDraw";
    op.rect = toDevice(r);
    op.graphic = graphic;
    op.pixels = graphic->Pixels();
    op.source = TRect{0, 0, graphic->Width(), graphic->Height()};
    paint(op);
}

TRect TCanvas::ClipRect() const {
    TRect dev = clipped_ ? clip_ : TRect{0, 0, device_->DeviceCaps(HORZRES), device_->DeviceCaps(VERTRES)};
    TPoint a = DeviceToLogical(TPoint{dev.Left, dev.Top}), b = DeviceToLogical(TPoint{dev.Right, dev.Bottom});
    return TRect{a.X, a.Y, b.X, b.Y};
}

void TCanvas::IntersectClipRect(const TRect& r) {
    TRect dev = toDevice(r);
    clip_ = clipped_ ? intersect(clip_, dev) : dev;
    clipped_ = true;
}

void TCanvas::ResetClip() {
    clipped_ = false;
}

// ---- text layout ----

int TCanvas::widthOf(const std::string& line, unsigned format) {
    if (!(format & DT_EXPANDTABS) || line.find('\t') == std::string::npos) return TextWidth(line);
    int tab = std::max(1, TextWidth("x") * 8);
    int x = 0;
    size_t start = 0;
    for (;;) {
        size_t end = line.find('\t', start);
        x += TextWidth(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return x;
        x = (x / tab + 1) * tab;
        start = end + 1;
    }
}

std::vector<AnsiString> TCanvas::LayoutLines(const AnsiString& text, int width, unsigned format) {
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
    auto add = [&](std::string line) {
        if ((format & DT_END_ELLIPSIS) && width > 0 && widthOf(line, format) > width) {
            while (!line.empty() && widthOf(line + "...", format) > width) line.pop_back();
            line += "...";
        }
        lines.emplace_back(line);
    };
    for (const std::string& p : paragraphs) {
        if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) {
            add(p);
            continue;
        }
        std::string line;
        size_t i = 0;
        while (i <= p.size()) {
            size_t end = p.find(' ', i);
            if (end == std::string::npos) end = p.size();
            std::string word = p.substr(i, end - i);
            std::string candidate = line.empty() ? word : line + " " + word;
            if (!line.empty() && widthOf(candidate, format) > width) {
                add(line);
                line = word;
            } else {
                line = candidate;
            }
            i = end + 1;
        }
        add(line);
    }
    return lines;
}

int TCanvas::DrawText(const AnsiString& text, TRect& rect, unsigned format) {
    auto lines = LayoutLines(text, std::abs(rect.Width()), format);
    int lineHeight = TextHeight("0");
    int height = lineHeight * static_cast<int>(lines.size());
    // Lines run down the page: towards smaller y when the mapping turns y upwards.
    int down = scaleY() < 0 ? -1 : 1;
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (auto& l : lines) widest = std::max(widest, widthOf(l.str(), format));
        rect.Right = rect.Left + widest;
        rect.Bottom = rect.Top + down * height;
        return height;
    }
    int y = rect.Top;
    int boxHeight = std::abs(rect.Height());
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = rect.Top + down * ((boxHeight - height) / 2);
        else if (format & DT_BOTTOM)
            y = rect.Bottom - down * height;
    }
    TRect devRect = toDevice(rect);
    const TRect* clip = (format & DT_NOCLIP) ? nullptr : &devRect;
    bool opaque = brush_.Style != bsClear && bk_mode_ == OPAQUE;
    int tab = std::max(1, TextWidth("x") * 8);
    for (auto& l : lines) {
        int w = widthOf(l.str(), format);
        int x = format & DT_CENTER  ? rect.Left + (rect.Width() - w) / 2
                : format & DT_RIGHT ? rect.Right - w
                                    : rect.Left;
        const std::string& s = l.str();
        if (!(format & DT_EXPANDTABS) || s.find('\t') == std::string::npos) {
            textOp("DrawText", x, y, l, TA_LEFT | TA_TOP, opaque, clip);
        } else {
            int pos = 0;
            size_t start = 0;
            for (;;) {
                size_t end = s.find('\t', start);
                std::string part =
                    s.substr(start, end == std::string::npos ? std::string::npos : end - start);
                if (!part.empty()) textOp("DrawText", x + pos, y, part, TA_LEFT | TA_TOP, opaque, clip);
                pos += TextWidth(part);
                if (end == std::string::npos) break;
                pos = (pos / tab + 1) * tab;
                start = end + 1;
            }
        }
        y += down * lineHeight;
    }
    return height;
}

// ---- the device context calls ----

int GetDeviceCaps(HDC dc, int index) {
    return dc ? dc->GetDeviceCaps(index) : 0;
}
int SetMapMode(HDC dc, int mode) {
    return dc ? dc->SetMapMode(mode) : 0;
}
int GetMapMode(HDC dc) {
    return dc ? dc->GetMapMode() : 0;
}
bool SetWindowExtEx(HDC dc, int x, int y, TSize* previous) {
    if (!dc) return false;
    if (previous) *previous = dc->WindowExt();
    dc->SetWindowExt(x, y);
    return true;
}
bool SetViewportExtEx(HDC dc, int x, int y, TSize* previous) {
    if (!dc) return false;
    if (previous) *previous = dc->ViewportExt();
    dc->SetViewportExt(x, y);
    return true;
}
bool SetWindowOrgEx(HDC dc, int x, int y, TPoint* previous) {
    if (!dc) return false;
    if (previous) *previous = dc->WindowOrg();
    dc->SetWindowOrg(x, y);
    return true;
}
bool SetViewportOrgEx(HDC dc, int x, int y, TPoint* previous) {
    if (!dc) return false;
    if (previous) *previous = dc->ViewportOrg();
    dc->SetViewportOrg(x, y);
    return true;
}
bool LPtoDP(HDC dc, TPoint* points, int count) {
    if (!dc) return false;
    for (int i = 0; i < count; ++i) points[i] = dc->LogicalToDevice(points[i]);
    return true;
}
bool DPtoLP(HDC dc, TPoint* points, int count) {
    if (!dc) return false;
    for (int i = 0; i < count; ++i) points[i] = dc->DeviceToLogical(points[i]);
    return true;
}
unsigned SetTextAlign(HDC dc, unsigned align) {
    return dc ? dc->SetTextAlign(align) : 0;
}
unsigned GetTextAlign(HDC dc) {
    return dc ? dc->GetTextAlign() : 0;
}
int SetBkMode(HDC dc, int mode) {
    return dc ? dc->SetBkMode(mode) : 0;
}
TColor SetTextColor(HDC dc, TColor color) {
    return dc ? dc->SetTextColor(color) : clNone;
}
bool ExtTextOut(HDC dc, int x, int y, unsigned options, const TRect* rect, const char* text, int count,
                const int*) {
    if (!dc) return false;
    std::string s = text && count > 0 ? std::string(text, static_cast<size_t>(count)) : std::string();
    dc->ExtTextOut(x, y, options, rect, AnsiString(s));
    return true;
}
bool GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
    if (!dc || !metrics) return false;
    *metrics = dc->GetTextMetrics();
    return true;
}
bool GetTextExtentPoint32(HDC dc, const char* text, int count, TSize* size) {
    if (!dc || !size) return false;
    std::string s = text && count > 0 ? std::string(text, static_cast<size_t>(count)) : std::string();
    TPoint e = dc->TextExtent(AnsiString(s));
    *size = TSize{e.X, e.Y};
    return true;
}
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    if (!dc) return 0;
    dc->IntersectClipRect(TRect{left, top, right, bottom});
    return 3;  // a simple rectangular region
}

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    int64_t p = static_cast<int64_t>(a) * b;
    int64_t q = p / c, r = p % c;
    // Round half away from zero.
    if (2 * std::llabs(r) >= std::llabs(static_cast<int64_t>(c))) q += ((p < 0) != (c < 0)) ? -1 : 1;
    return static_cast<int>(q);
}
