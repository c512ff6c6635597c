#include "draw/CairoDevice.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "draw/Fonts.h"
#include "rtl/CodePage.h"

namespace draw {

namespace {

// Hinting would snap widths to whole pixels differently per size; text is laid out the same
// on screen, image and paper.
void FixOptions(PangoContext* context) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
}

PangoLayout* MakeLayout(PangoContext* context, const AnsiString& name, double em, TFontStyles style,
                        const AnsiString& text) {
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, rtl::AnsiToUtf8(name.str()).c_str());
    pango_font_description_set_absolute_size(desc, std::max(em, 0.01) * PANGO_SCALE);
    pango_font_description_set_weight(desc, style.Contains(fsBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc,
                                     style.Contains(fsItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    if (style.Contains(fsUnderline) || style.Contains(fsStrikeOut)) {
        PangoAttrList* attrs = pango_attr_list_new();
        if (style.Contains(fsUnderline))
            pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (style.Contains(fsStrikeOut)) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    std::string utf8 = TextToUtf8(text, name);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    return layout;
}

// The pattern of a hatch brush: 8 by 8 device pixels, repeated from the device origin.
cairo_pattern_t* HatchPattern(TBrushStyle style, TColor color) {
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* t = cairo_create(tile);
    SetSourceColor(t, color);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool h = y == 7, v = x == 7, f = x == y, b = x + y == 7;
            bool on = style == bsHorizontal  ? h
                      : style == bsVertical  ? v
                      : style == bsFDiagonal ? f
                      : style == bsBDiagonal ? b
                      : style == bsCross     ? h || v
                                             : f || b;
            if (on) cairo_rectangle(t, x, y, 1, 1);
        }
    cairo_fill(t);
    cairo_destroy(t);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(tile);
    cairo_surface_destroy(tile);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
    return p;
}

void RoundRectPath(cairo_t* cr, double l, double t, double r, double b, double rx, double ry) {
    rx = std::min(rx, (r - l) / 2);
    ry = std::min(ry, (b - t) / 2);
    if (rx <= 0 || ry <= 0) {
        cairo_rectangle(cr, l, t, r - l, b - t);
        return;
    }
    auto corner = [&](double cx, double cy, double from) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, from, from + std::numbers::pi / 2);
        cairo_restore(cr);
    };
    cairo_new_sub_path(cr);
    corner(r - rx, t + ry, -std::numbers::pi / 2);
    corner(r - rx, b - ry, 0);
    corner(l + rx, b - ry, std::numbers::pi / 2);
    corner(l + rx, t + ry, std::numbers::pi);
    cairo_close_path(cr);
}

}  // namespace

void SetSourceColor(cairo_t* cr, TColor color) {
    uint32_t c = static_cast<uint32_t>(ColorToRGB(color));
    cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
}

CairoDevice::CairoDevice(cairo_t* cr, const TDeviceCaps& caps) : cr_(cr), caps_(caps) {
    std::lock_guard lock(FontLock());
    measure_ = pango_font_map_create_context(FontMap());
    FixOptions(measure_);
}

CairoDevice::~CairoDevice() {
    g_object_unref(measure_);
}

TTextExtent CairoDevice::MeasureText(const TFont& font, double scale, const AnsiString& text) {
    if (scale <= 0) scale = 1;
    std::lock_guard lock(FontLock());
    PangoLayout* layout = MakeLayout(measure_, font.Name(), font.EmPixels() * scale, font.Style(), text);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    double baseline = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
    g_object_unref(layout);
    return TTextExtent{logical.width / double(PANGO_SCALE) / scale,
                       logical.height / double(PANGO_SCALE) / scale, baseline / scale};
}

bool CairoDevice::setBrush(const TBrush& brush) {
    if (brush.Style == bsClear) return false;
    if (brush.Style == bsSolid) {
        SetSourceColor(cr_, brush.Color);
    } else {
        cairo_pattern_t* p = HatchPattern(brush.Style, brush.Color);
        cairo_set_source(cr_, p);
        cairo_pattern_destroy(p);
    }
    return true;
}

bool CairoDevice::setPen(const TCanvasOp& op) {
    if (op.pen.Style == psClear) return false;
    SetSourceColor(cr_, op.pen.Color);
    double w = std::max(1.0, op.penWidth);
    cairo_set_line_width(cr_, w);
    std::vector<double> dash;
    switch (op.pen.Style) {
        case psDash:
            dash = {18, 6};
            break;
        case psDot:
            dash = {3, 3};
            break;
        case psDashDot:
            dash = {9, 6, 3, 6};
            break;
        case psDashDotDot:
            dash = {9, 3, 3, 3, 3, 3};
            break;
        default:
            break;
    }
    for (double& d : dash) d *= w;
    cairo_set_dash(cr_, dash.data(), static_cast<int>(dash.size()), 0);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
    return true;
}

void CairoDevice::Paint(const TCanvasOp& op) {
    if (!cr_) return;
    cairo_save(cr_);
    if (op.clipped) {
        cairo_rectangle(cr_, op.clip.Left, op.clip.Top, op.clip.Width(), op.clip.Height());
        cairo_clip(cr_);
    }
    const TRect& r = op.rect;
    const std::string& k = op.kind;
    if (k == "TextOut" || k == "TextRect" || k == "DrawText" || k == "ExtTextOut") {
        text(op);
    } else if (k == "FillRect") {
        if (setBrush(op.brush)) {
            cairo_rectangle(cr_, r.Left, r.Top, r.Width(), r.Height());
            cairo_fill(cr_);
        }
    } else if (k == "FrameRect") {
        SetSourceColor(cr_, op.brush.Color);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_rectangle(cr_, r.Left, r.Top, r.Width(), r.Height());
        if (r.Width() > 2 && r.Height() > 2)
            cairo_rectangle(cr_, r.Left + 1, r.Top + 1, r.Width() - 2, r.Height() - 2);
        cairo_fill(cr_);
    } else if (k == "Rectangle" || k == "RoundRect" || k == "Ellipse") {
        // The outline lies inside the box; right and bottom are outside, as for a fill.
        double w = op.pen.Style == psClear ? 0 : std::max(1.0, op.penWidth);
        auto path = [&](double inset) {
            cairo_new_path(cr_);
            double pl = r.Left + inset, pt = r.Top + inset, pr = r.Right - inset, pb = r.Bottom - inset;
            if (pr <= pl || pb <= pt) return false;
            if (k == "Rectangle") {
                cairo_rectangle(cr_, pl, pt, pr - pl, pb - pt);
            } else if (k == "RoundRect") {
                TPoint corner = op.points.empty() ? TPoint{} : op.points[0];
                RoundRectPath(cr_, pl, pt, pr, pb, corner.X / 2.0, corner.Y / 2.0);
            } else {
                cairo_save(cr_);
                cairo_translate(cr_, (pl + pr) / 2, (pt + pb) / 2);
                cairo_scale(cr_, (pr - pl) / 2, (pb - pt) / 2);
                cairo_arc(cr_, 0, 0, 1, 0, 2 * std::numbers::pi);
                cairo_restore(cr_);
            }
            return true;
        };
        if (setBrush(op.brush) && path(0)) cairo_fill(cr_);
        if (setPen(op) && path(w / 2)) cairo_stroke(cr_);
    } else if (k == "LineTo" || k == "Polyline" || k == "Polygon") {
        std::vector<TPoint> pts =
            k == "LineTo" ? std::vector<TPoint>{{r.Left, r.Top}, {r.Right, r.Bottom}} : op.points;
        // Odd widths sit on pixel centres so a one-pixel line covers whole pixels. A
        // horizontal or vertical line keeps its ends on the pixel edges along its length,
        // so it paints from its first pixel up to, not including, its last point.
        double off = static_cast<int>(std::lround(std::max(1.0, op.penWidth))) % 2 ? 0.5 : 0;
        double offX = off, offY = off;
        if (k == "LineTo" && r.Top == r.Bottom) offX = 0;
        if (k == "LineTo" && r.Left == r.Right) offY = 0;
        auto path = [&] {
            cairo_new_path(cr_);
            for (size_t i = 0; i < pts.size(); ++i) {
                if (i == 0)
                    cairo_move_to(cr_, pts[i].X + offX, pts[i].Y + offY);
                else
                    cairo_line_to(cr_, pts[i].X + offX, pts[i].Y + offY);
            }
            if (k == "Polygon") cairo_close_path(cr_);
        };
        if (k == "Polygon" && setBrush(op.brush)) {
            cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
            path();
            cairo_fill(cr_);
        }
        if (setPen(op)) {
            path();
            cairo_stroke(cr_);
        }
    } else if (k == "Draw" || k == "StretchDraw" || k == "DrawImage") {
        picture(op);
    }
    cairo_restore(cr_);
}

void CairoDevice::text(const TCanvasOp& op) {
    if (op.opaque && op.brush.Style != bsClear) {
        SetSourceColor(cr_, op.brush.Color);
        if (op.kind == "TextRect") {
            cairo_rectangle(cr_, op.rect.Left, op.rect.Top, op.rect.Width(), op.rect.Height());
        } else {
            cairo_save(cr_);
            cairo_translate(cr_, op.origin.X, op.origin.Y);
            cairo_rotate(cr_, -op.escapement * std::numbers::pi / 1800.0);
            cairo_rectangle(cr_, 0, 0, op.cell.cx, op.cell.cy);
            cairo_restore(cr_);
        }
        cairo_fill(cr_);
    }
    std::lock_guard lock(FontLock());
    PangoContext* context = pango_font_map_create_context(FontMap());
    FixOptions(context);
    cairo_translate(cr_, op.origin.X, op.origin.Y);
    cairo_rotate(cr_, -op.escapement * std::numbers::pi / 1800.0);
    pango_cairo_update_context(cr_, context);
    PangoLayout* layout = MakeLayout(context, op.fontName, op.fontEm, op.fontStyle, op.text);
    SetSourceColor(cr_, op.color);
    cairo_move_to(cr_, 0, 0);
    pango_cairo_show_layout(cr_, layout);
    g_object_unref(layout);
    g_object_unref(context);
}

void CairoDevice::picture(const TCanvasOp& op) {
    const TPixelView& px = op.pixels;
    if (!px.data || px.width <= 0 || px.height <= 0 || op.source.Width() <= 0 || op.source.Height() <= 0 ||
        op.rect.Width() == 0 || op.rect.Height() == 0)
        return;
    cairo_surface_t* img = cairo_image_surface_create_for_data(
        const_cast<uint8_t*>(px.data), CAIRO_FORMAT_ARGB32, px.width, px.height, px.stride);
    cairo_translate(cr_, op.rect.Left, op.rect.Top);
    cairo_scale(cr_, op.rect.Width() / double(op.source.Width()),
                op.rect.Height() / double(op.source.Height()));
    cairo_set_source_surface(cr_, img, -op.source.Left, -op.source.Top);
    cairo_pattern_t* p = cairo_get_source(cr_);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(p, op.interpolation == TInterpolation::Nearest    ? CAIRO_FILTER_NEAREST
                                : op.interpolation == TInterpolation::Bilinear ? CAIRO_FILTER_BILINEAR
                                                                               : CAIRO_FILTER_BEST);
    cairo_rectangle(cr_, 0, 0, op.source.Width(), op.source.Height());
    cairo_fill(cr_);
    cairo_surface_destroy(img);
}

}  // namespace draw
