#include "screen/Screen.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>

#include "draw/Bitmap.h"
#include "draw/CairoDevice.h"
#include "forms/ComCtrls.h"
#include "forms/Menus.h"
#include "forms/StdCtrls.h"
#include "rtl/CodePage.h"
#include "screen/Keys.h"
#include "screen/Painters.h"
#include "system/FileIo.h"
#include "system/Messages.h"

namespace screen {

bool DisplayWanted() {
    const char* mode = std::getenv("ZT_SCREEN");
    if (mode && std::strcmp(mode, "headless") == 0) return false;
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

namespace {

using Clock = std::chrono::steady_clock;

// Measures text with the real fonts, remembering every answer: a frame measures the same
// captions again and again, and a measure is the dearest step of recording.
class MeasureCache {
public:
    explicit MeasureCache(draw::CairoDevice* measurer) : measurer_(measurer) {}
    TTextExtent Measure(const TFont& font, double scale, const AnsiString& text) {
        struct Fixed {
            int height, ppi, orientation;
            unsigned style;
            double scale;
        } fixed;
        // The key holds the struct's bytes: no padding may stay unset.
        std::memset(&fixed, 0, sizeof fixed);
        fixed.height = font.Height();
        fixed.ppi = font.PixelsPerInch();
        fixed.orientation = font.Orientation();
        fixed.scale = scale;
        for (TFontStyle st : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
            if (font.Style().Contains(st)) fixed.style |= 1u << st;
        std::string key(reinterpret_cast<const char*>(&fixed), sizeof fixed);
        key += font.Name().str();
        key += '\0';
        key += text.str();
        auto it = cache_.find(key);
        if (it != cache_.end()) return it->second;
        if (cache_.size() > 50000) cache_.clear();
        TTextExtent e = measurer_->MeasureText(font, scale, text);
        cache_.emplace(std::move(key), e);
        return e;
    }
    draw::CairoDevice* Measurer() const { return measurer_; }

private:
    draw::CairoDevice* measurer_;
    std::unordered_map<std::string, TTextExtent> cache_;
};

// Records a painter's operations for the display list; text is measured with the real fonts.
class RecordingDevice : public TCanvasDevice {
public:
    explicit RecordingDevice(MeasureCache* measures) : measures_(measures) {}
    int DeviceCaps(int index) const override { return measures_->Measurer()->DeviceCaps(index); }
    TTextExtent MeasureText(const TFont& font, double scale, const AnsiString& text) override {
        return measures_->Measure(font, scale, text);
    }
    void Paint(const TCanvasOp& op) override {
        if (out_) out_->push_back(op);
    }
    void SetOutput(std::vector<TCanvasOp>* out) { out_ = out; }

private:
    MeasureCache* measures_;
    std::vector<TCanvasOp>* out_ = nullptr;
};

bool sameOp(const TCanvasOp& a, const TCanvasOp& b) {
    return a.kind == b.kind && a.rect == b.rect && a.text == b.text && a.color == b.color &&
           a.brush.Color == b.brush.Color && a.brush.Style == b.brush.Style && a.pen.Color == b.pen.Color &&
           a.pen.Width == b.pen.Width && a.pen.Style == b.pen.Style && a.penWidth == b.penWidth &&
           a.origin == b.origin && a.fontName == b.fontName && a.fontEm == b.fontEm &&
           a.fontStyle == b.fontStyle && a.escapement == b.escapement && a.cell == b.cell &&
           a.opaque == b.opaque && a.points == b.points && a.graphic == b.graphic &&
           a.pixels.data == b.pixels.data && a.pixels.width == b.pixels.width &&
           a.pixels.height == b.pixels.height && a.source == b.source && a.interpolation == b.interpolation &&
           a.clipped == b.clipped && (!a.clipped || a.clip == b.clip);
}

// Pictures can change under the same pointer: their pixels are compared by a hash.
uint64_t pixelHash(const std::vector<TCanvasOp>& ops) {
    uint64_t h = 1469598103934665603ull;
    for (const TCanvasOp& op : ops) {
        if (!op.pixels.data) continue;
        const uint8_t* p = op.pixels.data;
        size_t n = static_cast<size_t>(op.pixels.stride) * static_cast<size_t>(op.pixels.height);
        for (size_t i = 0; i < n; i += 8) {
            uint64_t v = 0;
            std::memcpy(&v, p + i, std::min<size_t>(8, n - i));
            h = (h ^ v) * 1099511628211ull;
        }
    }
    return h;
}

TRect intersect(const TRect& a, const TRect& b) {
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
    if (r.Right <= r.Left || r.Bottom <= r.Top) return TRect{};
    return r;
}
bool empty(const TRect& r) {
    return r.Right <= r.Left || r.Bottom <= r.Top;
}
TRect unite(const TRect& a, const TRect& b) {
    if (empty(a)) return b;
    if (empty(b)) return a;
    return TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                 std::max(a.Bottom, b.Bottom)};
}
TRect offset(TRect r, int dx, int dy) {
    return TRect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

// What a frame draws of one thing: a form's frame, a control, an overlay.
struct PaintEntry {
    const void* key = nullptr;
    int part = 0;  // 0 control, 1 form frame, 2 drop-down list, 3 pop-up menu
    TControl* control = nullptr;
    TCustomForm* form = nullptr;
    TRect bounds;  // monitor coordinates, what the entry may paint
    std::vector<TCanvasOp> ops;
    uint64_t pixels = 0;
};

struct Monitor {
    int display = 0;
    TRect area;  // virtual desktop coordinates
    SDL_Window* window = nullptr;
    cairo_surface_t* back = nullptr;
    cairo_t* cr = nullptr;
    std::unique_ptr<draw::CairoDevice> device;
    std::unique_ptr<MeasureCache> measures;
    std::vector<PaintEntry> list;
    bool full = true;
    bool represent = false;
};

// An open pop-up menu.
struct OpenPopup {
    TWeakRef<TComponent> owner;  // the menu or menu item whose items it shows
    TMenuItem* items = nullptr;
    TPoint at;  // screen
    int hot = -1;
};

constexpr Uint32 NoWindow = 0;

}  // namespace

struct ScreenBackEnd::Impl {
    ScreenBackEnd* self = nullptr;
    std::vector<std::unique_ptr<Monitor>> monitors;
    Uint32 wakeEvent = 0;
    std::atomic<bool> wakePending{false};
    Clock::time_point lastFrame{};
    bool everPainted = false;
    std::vector<TWeakRef<TControl>> invalid;
    bool invalidAll = false;
    TCanvas shared;
    std::map<const TCustomForm*, bool> maximized;
    // Input state.
    bool suppressText = false;
    SDL_FingerID finger = 0;
    bool fingerDown = false;
    std::unique_ptr<OpenPopup> popup;
    TWeakRef<TControl> droppedCombo;

    Monitor* monitorOfDisplay(int display) {
        for (auto& m : monitors)
            if (m->display == display) return m.get();
        return nullptr;
    }

    int displayOf(const TCustomForm* f) const {
        int n = SDL_GetNumVideoDisplays();
        TPoint c{f->Left() + f->Width() / 2, f->Top() + f->Height() / 2};
        for (int i = 0; i < n; ++i) {
            SDL_Rect r;
            if (SDL_GetDisplayBounds(i, &r) == 0 && TRect{r.x, r.y, r.x + r.w, r.y + r.h}.Contains(c))
                return i;
        }
        return 0;
    }

    Monitor* openMonitor(int display) {
        if (Monitor* m = monitorOfDisplay(display)) return m;
        SDL_Rect r{0, 0, Screen->Width(), Screen->Height()};
        SDL_GetDisplayBounds(display, &r);
        auto m = std::make_unique<Monitor>();
        m->display = display;
        m->area = TRect{r.x, r.y, r.x + r.w, r.y + r.h};
        AnsiString title = Application->Title().IsEmpty() ? AnsiString("Orvane") : Application->Title();
        m->window = SDL_CreateWindow(rtl::AnsiToUtf8(title.str()).c_str(), r.x, r.y, r.w, r.h,
                                     SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
        if (!m->window) throw EInvalidOperation(AnsiString("Cannot open a window: ") + SDL_GetError());
        m->back = cairo_image_surface_create(CAIRO_FORMAT_RGB24, r.w, r.h);
        m->cr = cairo_create(m->back);
        TDeviceCaps caps;
        caps.width = r.w;
        caps.height = r.h;
        m->device = std::make_unique<draw::CairoDevice>(m->cr, caps);
        m->measures = std::make_unique<MeasureCache>(m->device.get());
        monitors.push_back(std::move(m));
        return monitors.back().get();
    }

    void closeMonitor(Monitor* m) {
        m->measures.reset();
        m->device.reset();
        if (m->cr) cairo_destroy(m->cr);
        if (m->back) cairo_surface_destroy(m->back);
        if (m->window) SDL_DestroyWindow(m->window);
        monitors.erase(
            std::remove_if(monitors.begin(), monitors.end(), [m](auto& p) { return p.get() == m; }),
            monitors.end());
    }

    // ---- the display list ----

    void record(Monitor* m, PaintEntry& e, TControl* c, TPoint origin, TRect clipLocal,
                const std::function<void(TCanvas*)>& paint) {
        RecordingDevice rec(m->measures.get());
        rec.SetOutput(&e.ops);
        TCanvas* canvas = c ? CanvasFor(c, &shared) : &shared;
        canvas->SetDevice(&rec);
        canvas->SetViewportOrg(origin.X, origin.Y);
        canvas->IntersectClipRect(clipLocal);
        try {
            paint(canvas);
        } catch (const ELoopAbort&) {
            canvas->SetDevice(nullptr);
            throw;
        } catch (const Exception&) {
            // A paint handler that fails draws what it drew so far; the failure is shown.
            canvas->SetDevice(nullptr);
            Application->HandleException(c);
            return;
        }
        canvas->SetDevice(nullptr);
        e.pixels = pixelHash(e.ops);
    }

    void recordControl(Monitor* m, std::vector<PaintEntry>& out, TCustomForm* f, TControl* c,
                       TRect parentClip) {
        if (!c->Visible()) return;
        TPoint tl = c->ClientToScreen(TPoint{0, 0});
        TPoint origin{tl.X - m->area.Left, tl.Y - m->area.Top};
        TRect bounds =
            intersect(TRect{origin.X, origin.Y, origin.X + c->Width(), origin.Y + c->Height()}, parentClip);
        if (empty(bounds)) return;
        PaintEntry e;
        e.key = c;
        e.control = c;
        e.form = f;
        e.bounds = bounds;
        const TPainter& painter = PainterFor(c);
        record(m, e, c, origin, offset(bounds, -origin.X, -origin.Y), [&](TCanvas* cv) { painter(c, cv); });
        out.push_back(std::move(e));
        if (auto* w = dynamic_cast<TWinControl*>(c))
            for (int i = 0; i < w->ControlCount(); ++i) recordControl(m, out, f, w->Controls(i), bounds);
    }

    std::vector<PaintEntry> buildList(Monitor* m, const std::vector<TCustomForm*>& forms) {
        std::vector<PaintEntry> out;
        TRect screenRect{0, 0, m->area.Width(), m->area.Height()};
        for (TCustomForm* f : forms) {
            TPoint fo{f->Left() - m->area.Left, f->Top() - m->area.Top};
            TRect fr = intersect(TRect{fo.X, fo.Y, fo.X + f->Width(), fo.Y + f->Height()}, screenRect);
            if (empty(fr)) continue;
            if (f->BorderSize() > 0 || f->CaptionHeight() > 0) {
                PaintEntry e;
                e.key = f;
                e.part = 1;
                e.control = f;
                e.form = f;
                e.bounds = fr;
                record(m, e, nullptr, fo, offset(fr, -fo.X, -fo.Y),
                       [&](TCanvas* cv) { PaintFormFrame(f, cv); });
                out.push_back(std::move(e));
            }
            TPoint co = f->ClientOrigin();
            TRect client{co.X - m->area.Left, co.Y - m->area.Top, 0, 0};
            client.Right = client.Left + f->ClientWidth();
            client.Bottom = client.Top + f->ClientHeight();
            client = intersect(client, fr);
            if (empty(client)) continue;
            PaintEntry e;
            e.key = f;
            e.control = f;
            e.form = f;
            e.bounds = client;
            TPoint origin{co.X - m->area.Left, co.Y - m->area.Top};
            const TPainter& painter = PainterFor(f);
            record(m, e, f, origin, offset(client, -origin.X, -origin.Y),
                   [&](TCanvas* cv) { painter(f, cv); });
            out.push_back(std::move(e));
            for (int i = 0; i < f->ControlCount(); ++i) recordControl(m, out, f, f->Controls(i), client);
        }
        // Overlays above every form: an open drop-down list, an open pop-up menu.
        if (auto* combo = dynamic_cast<TCustomComboBox*>(droppedCombo.get())) {
            if (combo->DroppedDown() && combo->Showing()) {
                TPoint tl = combo->ClientToScreen(TPoint{0, 0});
                TPoint origin{tl.X - m->area.Left, tl.Y - m->area.Top};
                TRect dr = offset(DropDownRect(combo), origin.X, origin.Y);
                PaintEntry e;
                e.key = combo;
                e.part = 2;
                e.control = combo;
                e.form = GetParentForm(combo);
                e.bounds = intersect(dr, screenRect);
                record(m, e, nullptr, origin, DropDownRect(combo),
                       [&](TCanvas* cv) { PaintDropDown(combo, cv); });
                out.push_back(std::move(e));
            }
        }
        if (popup && popup->owner) {
            TRect pr =
                PopupMenuRect(popup->items, TPoint{popup->at.X - m->area.Left, popup->at.Y - m->area.Top});
            PaintEntry e;
            e.key = popup->items;
            e.part = 3;
            e.bounds = intersect(pr, screenRect);
            record(m, e, nullptr, TPoint{pr.Left, pr.Top}, TRect{0, 0, pr.Width(), pr.Height()},
                   [&](TCanvas* cv) { PaintPopupMenu(popup->items, cv, popup->hot); });
            out.push_back(std::move(e));
        }
        return out;
    }

    static bool sameEntry(const PaintEntry& a, const PaintEntry& b) {
        if (a.bounds != b.bounds || a.pixels != b.pixels || a.ops.size() != b.ops.size()) return false;
        for (size_t i = 0; i < a.ops.size(); ++i)
            if (!sameOp(a.ops[i], b.ops[i])) return false;
        return true;
    }

    // The rectangles where the new list differs from the old one.
    static std::vector<TRect> diff(const std::vector<PaintEntry>& oldList,
                                   const std::vector<PaintEntry>& newList, bool& reordered) {
        std::vector<TRect> damage;
        std::map<std::pair<const void*, int>, const PaintEntry*> old;
        for (const PaintEntry& e : oldList) old[{e.key, e.part}] = &e;
        std::set<std::pair<const void*, int>> seen;
        std::vector<std::pair<const void*, int>> oldOrder, newOrder;
        for (const PaintEntry& e : newList) {
            auto k = std::make_pair(e.key, e.part);
            seen.insert(k);
            auto it = old.find(k);
            if (it == old.end()) {
                damage.push_back(e.bounds);
                continue;
            }
            newOrder.push_back(k);
            if (!sameEntry(*it->second, e)) {
                damage.push_back(e.bounds);
                damage.push_back(it->second->bounds);
            }
        }
        for (const PaintEntry& e : oldList) {
            auto k = std::make_pair(e.key, e.part);
            if (!seen.count(k))
                damage.push_back(e.bounds);
            else
                oldOrder.push_back(k);
        }
        // Entries that changed places in the stacking order (a form brought to front).
        reordered = oldOrder != newOrder;
        return damage;
    }

    // Few, non-overlapping rectangles: overlapping ones are joined, and too many become one.
    static std::vector<TRect> merge(std::vector<TRect> rects) {
        rects.erase(std::remove_if(rects.begin(), rects.end(), [](const TRect& r) { return empty(r); }),
                    rects.end());
        bool changed = true;
        while (changed) {
            changed = false;
            for (size_t i = 0; i < rects.size() && !changed; ++i)
                for (size_t j = i + 1; j < rects.size(); ++j)
                    if (!empty(intersect(rects[i], rects[j]))) {
                        rects[i] = unite(rects[i], rects[j]);
                        rects.erase(rects.begin() + static_cast<long>(j));
                        changed = true;
                        break;
                    }
        }
        if (rects.size() > 16) {
            TRect all;
            for (const TRect& r : rects) all = unite(all, r);
            rects = {all};
        }
        return rects;
    }

    void replay(Monitor* m, const std::vector<TRect>& damage, FrameStats& stats) {
        cairo_t* cr = m->cr;
        std::set<TControl*> painted;
        for (const TRect& d : damage) {
            cairo_save(cr);
            cairo_rectangle(cr, d.Left, d.Top, d.Width(), d.Height());
            cairo_clip(cr);
            draw::SetSourceColor(cr, static_cast<TColor>(GetSysColor(COLOR_BACKGROUND)));
            cairo_paint(cr);
            for (const PaintEntry& e : m->list) {
                if (empty(intersect(e.bounds, d))) continue;
                cairo_save(cr);
                cairo_rectangle(cr, e.bounds.Left, e.bounds.Top, e.bounds.Width(), e.bounds.Height());
                cairo_clip(cr);
                for (const TCanvasOp& op : e.ops) m->device->Paint(op);
                cairo_restore(cr);
                if (e.control && painted.insert(e.control).second) stats.painted.push_back(e.control);
            }
            cairo_restore(cr);
        }
        cairo_surface_flush(m->back);
        present(m, damage);
    }

    // Copies the repainted rectangles to the window.
    void present(Monitor* m, const std::vector<TRect>& damage) {
        SDL_Surface* ws = SDL_GetWindowSurface(m->window);
        if (!ws) return;
        SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(
            cairo_image_surface_get_data(m->back), cairo_image_surface_get_width(m->back),
            cairo_image_surface_get_height(m->back), 32, cairo_image_surface_get_stride(m->back),
            SDL_PIXELFORMAT_RGB888);
        if (!src) return;
        std::vector<SDL_Rect> rects;
        for (const TRect& d : damage) {
            SDL_Rect r{d.Left, d.Top, d.Width(), d.Height()};
            SDL_Rect dst = r;
            SDL_BlitSurface(src, &r, ws, &dst);
            rects.push_back(r);
        }
        SDL_FreeSurface(src);
        SDL_UpdateWindowSurfaceRects(m->window, rects.data(), static_cast<int>(rects.size()));
    }

    // ---- one frame ----

    void frame(FrameStats& stats) {
        stats.damage.clear();
        stats.painted.clear();
        ++stats.frames;
        lastFrame = Clock::now();
        everPainted = true;
        std::vector<TCustomForm*> shown = Screen->ShownForms();
        // A maximized form fills its monitor; the model's geometry follows, so its layout does.
        for (TCustomForm* f : shown) {
            bool wantMax = f->WindowState() == wsMaximized;
            if (wantMax && !maximized[f]) {
                SDL_Rect r{0, 0, Screen->Width(), Screen->Height()};
                SDL_GetDisplayBounds(displayOf(f), &r);
                f->SetBounds(r.x, r.y, r.w, r.h);
            }
            maximized[f] = wantMax;
        }
        for (auto it = maximized.begin(); it != maximized.end();)
            it = std::find(shown.begin(), shown.end(), it->first) == shown.end() ? maximized.erase(it)
                                                                                 : std::next(it);
        if (droppedCombo) {
            auto* combo = dynamic_cast<TCustomComboBox*>(droppedCombo.get());
            if (!combo || !combo->DroppedDown() || !combo->Focused()) {
                if (combo && combo->DroppedDown()) combo->SetDroppedDown(false);
                droppedCombo = nullptr;
            }
        }
        std::map<int, std::vector<TCustomForm*>> perDisplay;
        for (TCustomForm* f : shown)
            if (!f->Parent()) perDisplay[displayOf(f)].push_back(f);
        for (auto& [display, forms] : perDisplay) openMonitor(display);
        std::vector<Monitor*> idle;
        for (auto& m : monitors)
            if (!perDisplay.count(m->display)) idle.push_back(m.get());
        for (Monitor* m : idle) closeMonitor(m);

        std::vector<TRect> explicitDamage;
        for (auto& w : invalid)
            if (TControl* c = w.get(); c && c->Showing()) {
                TPoint tl = c->ClientToScreen(TPoint{0, 0});
                if (auto* f = dynamic_cast<TCustomForm*>(c); f && !f->Parent())
                    tl = TPoint{f->Left(), f->Top()};
                explicitDamage.push_back(TRect{tl.X, tl.Y, tl.X + c->Width(), tl.Y + c->Height()});
            }
        invalid.clear();
        bool all = invalidAll;
        invalidAll = false;

        for (auto& mp : monitors) {
            Monitor* m = mp.get();
            std::vector<PaintEntry> next = buildList(m, perDisplay[m->display]);
            bool reordered = false;
            std::vector<TRect> damage = diff(m->list, next, reordered);
            for (const TRect& r : explicitDamage) damage.push_back(offset(r, -m->area.Left, -m->area.Top));
            TRect whole{0, 0, m->area.Width(), m->area.Height()};
            if (m->full || all || reordered) damage = {whole};
            m->full = false;
            for (TRect& r : damage) r = intersect(r, whole);
            damage = merge(damage);
            m->list = std::move(next);
            if (m->represent && damage != std::vector<TRect>{whole}) present(m, {whole});
            m->represent = false;
            if (damage.empty()) continue;
            replay(m, damage, stats);
            for (const TRect& r : damage) stats.damage.push_back(r);
        }
    }

    Clock::duration frameInterval() const {
        return std::chrono::microseconds(1000000 / std::max(1, self->refreshHz_));
    }

    // ---- input ----

    Monitor* monitorOfWindow(Uint32 id) {
        for (auto& m : monitors)
            if (m->window && SDL_GetWindowID(m->window) == id) return m.get();
        return nullptr;
    }

    // The topmost shown form at a screen point.
    static TCustomForm* formAt(TPoint p) {
        auto shown = Screen->ShownForms();
        for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
            TCustomForm* f = *it;
            if (!f->Parent() && f->BoundsRect().Contains(p)) return f;
        }
        return nullptr;
    }

    static TPoint clientPoint(TCustomForm* f, TPoint screenPoint) { return f->ScreenToClient(screenPoint); }

    bool inClient(TCustomForm* f, TPoint screenPoint) {
        TPoint c = clientPoint(f, screenPoint);
        return f->ClientRect().Contains(c);
    }

    void openPopup(TComponent* owner, TMenuItem* items, TPoint at) {
        popup = std::make_unique<OpenPopup>();
        popup->owner = owner;
        popup->items = items;
        popup->at = at;
    }

    // The visible item of the open pop-up at a screen point, or null; row gets its index.
    TMenuItem* popupItemAt(TPoint p, int* row) {
        if (popup && !popup->owner) popup.reset();  // its menu was freed while it was open
        if (!popup) return nullptr;
        TRect r = PopupMenuRect(popup->items, popup->at);
        if (!r.Contains(p)) return nullptr;
        int k = (p.Y - r.Top - 1) / PopupItemHeight(), n = 0;
        for (int i = 0; i < popup->items->Count(); ++i) {
            TMenuItem* it = popup->items->Items(i);
            if (!it->Visible()) continue;
            if (n == k) {
                if (row) *row = n;
                return it;
            }
            ++n;
        }
        return nullptr;
    }

    void pointerDown(TPoint p, TMouseButton button, TShiftState shift, bool doubleClick) {
        if (popup && !popup->owner) popup.reset();
        if (popup) {
            if (!popupItemAt(p, nullptr)) popup.reset();
            return;  // a press on the menu acts on release
        }
        if (auto* combo = dynamic_cast<TCustomComboBox*>(droppedCombo.get())) {
            TPoint local = combo->ScreenToClient(p);
            if (DropDownItemAt(combo, local) >= 0) return;
            combo->SetDroppedDown(false);
            droppedCombo = nullptr;
            if (combo->ClientRect().Contains(local)) return;  // the press that closes does nothing more
        }
        TCustomForm* f = formAt(p);
        if (!f) return;  // outside every form: nobody's input
        if (!inClient(f, p)) {
            if (!f->BlockedByModal()) f->BringToFront();
            return;
        }
        Application->MouseDownAt(f, clientPoint(f, p), button, shift, doubleClick);
    }

    void pointerMove(TPoint p, TShiftState shift) {
        if (popup && !popup->owner) popup.reset();
        if (popup) {
            int row = -1;
            popupItemAt(p, &row);
            popup->hot = row;
            return;
        }
        TControl* cap = Application->CaptureControl();
        TCustomForm* f = cap ? GetParentForm(cap) : formAt(p);
        if (!f || (!cap && !inClient(f, p))) return;
        Application->MouseMoveAt(f, clientPoint(f, p), shift);
    }

    void pointerUp(TPoint p, TMouseButton button, TShiftState shift) {
        if (popup && !popup->owner) popup.reset();
        if (popup) {
            if (TMenuItem* it = popupItemAt(p, nullptr)) {
                if (!it->Enabled() || it->Caption() == "-") return;
                popup.reset();
                if (it->Count() > 0) {
                    openPopup(it, it, p);
                    return;
                }
                Application->Perform(it, [it] { it->Click(); });
            }
            return;
        }
        if (auto* combo = dynamic_cast<TCustomComboBox*>(droppedCombo.get())) {
            int i = DropDownItemAt(combo, combo->ScreenToClient(p));
            if (i >= 0) {
                TWeakRef<TControl> keep = combo;
                Application->Perform(combo, [&] {
                    combo->UserSelect(i);
                    if (keep) combo->SetDroppedDown(false);
                });
                droppedCombo = nullptr;
                return;
            }
        }
        TControl* cap = Application->CaptureControl();
        TCustomForm* f = cap ? GetParentForm(cap) : formAt(p);
        if (!f) return;
        if (!cap) {
            // A release on the frame: the close box closes, a menu bar item opens its menu.
            if (inClient(f, p) || f->BlockedByModal()) return;
            TPoint fp{p.X - f->Left(), p.Y - f->Top()};
            if (CloseBoxRect(f).Contains(fp)) {
                Application->Perform(f, [f] { f->Close(); });
                return;
            }
            TRect ir;
            if (TMenuItem* item = MenuBarItemAt(f, fp, &ir); item && item->Enabled()) {
                if (item->Count() > 0)
                    openPopup(item, item, TPoint{f->Left() + ir.Left, f->Top() + ir.Bottom});
                else
                    Application->Perform(item, [item] { item->Click(); });
            }
            return;
        }
        TWeakRef<TControl> target = cap;
        TPoint local = cap->ScreenToClient(p);
        bool inside = cap->ClientRect().Contains(local);
        Application->MouseUpAt(f, clientPoint(f, p), button, shift);
        if (!target || !inside || button != mbLeft) return;
        // Controls whose list or days the screen draws act on the click here.
        if (auto* combo = dynamic_cast<TCustomComboBox*>(target.get()); combo && combo->Focused()) {
            Application->Perform(combo, [&] { combo->SetDroppedDown(!combo->DroppedDown()); });
            if (combo->DroppedDown()) droppedCombo = combo;
        }
        if (int tab = TabControlTabAt(target.get(), local); tab >= 0) {
            auto* tc = static_cast<TTabControl*>(target.get());
            Application->Perform(tc, [&] { tc->UserSelect(tab); });
        }
        TDateTime d;
        if (auto* cal = dynamic_cast<TMonthCalendar*>(target.get()); cal && CalendarDateAt(cal, local, d))
            Application->Perform(cal, [&] { cal->UserChange(d); });
    }

    void key(const SDL_KeyboardEvent& k, bool down) {
        WORD vk = VirtualKeyOf(k.keysym.sym, k.keysym.scancode);
        if (vk == 0) return;  // a key the forms have no code for
        TShiftState shift = ShiftOf(k.keysym.mod);
        if (!down) {
            suppressText = false;
            Application->KeyUp(vk, shift);
            return;
        }
        if (popup && vk == VK_ESCAPE) {
            popup.reset();
            suppressText = true;
            return;
        }
        bool consumed = Application->KeyDown(vk, shift);
        suppressText = consumed;
        if (!consumed)
            if (char ch = ControlCharOf(vk, shift)) Application->KeyPress(ch);
    }

    void text(const char* utf8) {
        if (suppressText) {
            suppressText = false;
            return;
        }
        for (char ch : TypedChars(utf8)) Application->KeyPress(ch);
    }

    // A touch point as a screen point; false when it lies on no window of ours.
    bool touchPoint(const SDL_TouchFingerEvent& t, TPoint& p) {
        Monitor* m = monitorOfWindow(t.windowID);
        if (!m) return false;
        p = TPoint{m->area.Left + static_cast<int>(t.x * m->area.Width()),
                   m->area.Top + static_cast<int>(t.y * m->area.Height())};
        return true;
    }

    bool handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                closeFront();
                return true;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeFront();
                // Uncovered pixels are shown again from the back buffer; nothing is repainted.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED)
                    if (Monitor* m = monitorOfWindow(e.window.windowID)) m->represent = true;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    if (Monitor* m = monitorOfWindow(e.window.windowID)) m->full = true;
                return true;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) return true;  // the touch itself is handled
                Monitor* m = monitorOfWindow(e.button.windowID);
                if (!m) return true;
                TMouseButton b = e.button.button == SDL_BUTTON_RIGHT    ? mbRight
                                 : e.button.button == SDL_BUTTON_MIDDLE ? mbMiddle
                                                                        : mbLeft;
                TPoint p{m->area.Left + e.button.x, m->area.Top + e.button.y};
                TShiftState s = ShiftOf(static_cast<Uint16>(SDL_GetModState()));
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    pointerDown(p, b, s, e.button.clicks == 2);
                else
                    pointerUp(p, b, s);
                return true;
            }
            case SDL_MOUSEMOTION: {
                if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
                Monitor* m = monitorOfWindow(e.motion.windowID);
                if (!m) return true;
                TShiftState s = ShiftOf(static_cast<Uint16>(SDL_GetModState()));
                if (e.motion.state & SDL_BUTTON_LMASK) s << ssLeft;
                pointerMove(TPoint{m->area.Left + e.motion.x, m->area.Top + e.motion.y}, s);
                return true;
            }
            case SDL_FINGERDOWN: {
                // The first finger is the mouse; further fingers are ignored.
                TPoint p;
                if (fingerDown || !touchPoint(e.tfinger, p)) return true;
                fingerDown = true;
                finger = e.tfinger.fingerId;
                pointerDown(p, mbLeft, {}, false);
                return true;
            }
            case SDL_FINGERMOTION: {
                TPoint p;
                if (!fingerDown || e.tfinger.fingerId != finger || !touchPoint(e.tfinger, p)) return true;
                pointerMove(p, TShiftState{ssLeft});
                return true;
            }
            case SDL_FINGERUP: {
                if (!fingerDown || e.tfinger.fingerId != finger) return true;
                fingerDown = false;
                TPoint p;
                if (!touchPoint(e.tfinger, p)) p = TPoint{-1000000, -1000000};
                pointerUp(p, mbLeft, {});
                return true;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                key(e.key, e.type == SDL_KEYDOWN);
                return true;
            case SDL_TEXTINPUT:
                text(e.text.text);
                return true;
            default:
                if (e.type == wakeEvent) wakePending = false;
                return true;
        }
    }

    // A request to close the window: the front form is asked to close (its CloseQuery and
    // OnClose decide).
    void closeFront() {
        TCustomForm* f = Screen->ActiveForm();
        if (!f) f = Application->MainForm();
        if (!f) {
            Application->Terminate();
            return;
        }
        Application->Perform(f, [f] { f->Close(); });
    }
};

// ---- ScreenBackEnd ----

ScreenBackEnd::ScreenBackEnd() : impl_(std::make_unique<Impl>()) {
    impl_->self = this;
    // Touches are handled as touches; the mouse events SDL would make of them are not wanted.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The window's pixels go straight to the display server (shared memory where it has it):
    // a GL texture in between only costs time when, as on a till, there is no GPU.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw EInvalidOperation(AnsiString("Cannot start the screen: ") + SDL_GetError());
    impl_->wakeEvent = SDL_RegisterEvents(1);
    SDL_Rect r;
    if (SDL_GetDisplayBounds(0, &r) == 0) Screen->SetSize(r.w, r.h);
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) refreshHz_ = mode.refresh_rate;
    SDL_StartTextInput();
    Impl* impl = impl_.get();
    sys::SetWakeHook([impl] {
        if (impl->wakePending.exchange(true)) return;
        SDL_Event e{};
        e.type = impl->wakeEvent;
        SDL_PushEvent(&e);
    });
    Application->SetBackEnd(this);
    previousService_ = SetDialogService(this);
}

ScreenBackEnd::~ScreenBackEnd() {
    sys::SetWakeHook(nullptr);
    if (Application->BackEnd() == this) Application->SetBackEnd(nullptr);
    SetDialogService(previousService_);
    while (!impl_->monitors.empty()) impl_->closeMonitor(impl_->monitors.back().get());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool ScreenBackEnd::ProcessInput() {
    SDL_Event e;
    if (SDL_PollEvent(&e)) {
        impl_->handle(e);
        return true;
    }
    // A long run of work that keeps the loop busy still shows its progress.
    if (Clock::now() - impl_->lastFrame >= impl_->frameInterval() * 4) impl_->frame(stats_);
    return false;
}

void ScreenBackEnd::WaitForInput(int64_t timeoutNs) {
    auto now = Clock::now();
    auto due = impl_->lastFrame + impl_->frameInterval();
    int64_t waitNs = timeoutNs;
    if (now >= due) {
        impl_->frame(stats_);
    } else {
        // Too soon after the last frame: wait for the next one at the latest.
        int64_t untilFrame = std::chrono::duration_cast<std::chrono::nanoseconds>(due - now).count();
        waitNs = waitNs < 0 ? untilFrame : std::min(waitNs, untilFrame);
    }
    int ms = waitNs < 0 ? -1 : static_cast<int>((waitNs + 999999) / 1000000);
    if (sys::PendingMessages() > 0) return;
    // Without a window no input can come, and SDL could only wait by polling: the queue's own
    // wait serves then.
    if (impl_->monitors.empty()) {
        MsgWaitForMultipleObjects(0, nullptr, 0, ms < 0 ? INFINITE : static_cast<DWORD>(ms), QS_ALLINPUT);
        return;
    }
    SDL_WaitEventTimeout(nullptr, ms);
}

void ScreenBackEnd::Invalidate(TControl* Control) {
    impl_->invalid.emplace_back(Control);
}

void ScreenBackEnd::ShowPopup(TPopupMenu* Menu, int X, int Y) {
    if (Menu && Menu->Items()->Count() > 0) impl_->openPopup(Menu, Menu->Items(), TPoint{X, Y});
}

void ScreenBackEnd::InvalidateAll() {
    impl_->invalidAll = true;
}

void ScreenBackEnd::Flush() {
    impl_->frame(stats_);
}

unsigned ScreenBackEnd::WindowIdOf(const TCustomForm* f) const {
    if (!f || !f->Visible()) return NoWindow;
    Monitor* m = impl_->monitorOfDisplay(impl_->displayOf(f));
    return m && m->window ? SDL_GetWindowID(m->window) : NoWindow;
}

TPoint ScreenBackEnd::WindowPointOf(const TCustomForm* f, TPoint client) const {
    TPoint s = f->ClientToScreen(client);
    Monitor* m = impl_->monitorOfDisplay(impl_->displayOf(f));
    if (!m) return s;
    return TPoint{s.X - m->area.Left, s.Y - m->area.Top};
}

bool ScreenBackEnd::Screenshot(TCustomForm* f, const std::string& nativePath) {
    Flush();
    cairo_surface_t* img = nullptr;
    if (f) {
        Monitor* m = f->Visible() ? impl_->monitorOfDisplay(impl_->displayOf(f)) : nullptr;
        if (!m || f->Width() <= 0 || f->Height() <= 0) return false;
        img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, f->Width(), f->Height());
        cairo_t* cr = cairo_create(img);
        int dx = f->Left() - m->area.Left, dy = f->Top() - m->area.Top;
        cairo_translate(cr, -dx, -dy);
        draw::CairoDevice dev(cr, m->device->Caps());
        for (const PaintEntry& e : m->list) {
            if (e.form != f || e.part >= 2) continue;
            cairo_save(cr);
            cairo_rectangle(cr, e.bounds.Left, e.bounds.Top, e.bounds.Width(), e.bounds.Height());
            cairo_clip(cr);
            for (const TCanvasOp& op : e.ops) dev.Paint(op);
            cairo_restore(cr);
        }
        cairo_destroy(cr);
    } else {
        TRect all;
        for (auto& m : impl_->monitors) all = unite(all, m->area);
        if (empty(all)) all = TRect{0, 0, Screen->Width(), Screen->Height()};
        img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, all.Width(), all.Height());
        cairo_t* cr = cairo_create(img);
        draw::SetSourceColor(cr, static_cast<TColor>(GetSysColor(COLOR_BACKGROUND)));
        cairo_paint(cr);
        for (auto& m : impl_->monitors) {
            // What the window shows: its surface, as the last frame presented it.
            SDL_Surface* ws = SDL_GetWindowSurface(m->window);
            cairo_surface_t* shown = m->back;
            if (ws && ws->format->format == SDL_PIXELFORMAT_RGB888 && SDL_LockSurface(ws) == 0) {
                cairo_surface_t* view = cairo_image_surface_create_for_data(
                    static_cast<unsigned char*>(ws->pixels), CAIRO_FORMAT_RGB24, ws->w, ws->h, ws->pitch);
                cairo_set_source_surface(cr, view, m->area.Left - all.Left, m->area.Top - all.Top);
                cairo_paint(cr);
                cairo_surface_destroy(view);
                SDL_UnlockSurface(ws);
                continue;
            }
            cairo_set_source_surface(cr, shown, m->area.Left - all.Left, m->area.Top - all.Top);
            cairo_paint(cr);
        }
        cairo_destroy(cr);
    }
    cairo_surface_flush(img);
    std::string bytes;
    bool ok = draw::EncodePng(img, bytes) && sys::ReplaceFileAtomically(nativePath, bytes);
    cairo_surface_destroy(img);
    return ok;
}

std::unique_ptr<ScreenBackEnd> StartScreen() {
    static bool told = false;
    if (DisplayWanted()) {
        try {
            return std::make_unique<ScreenBackEnd>();
        } catch (const Exception& e) {
            if (!told) std::fprintf(stderr, "%s; running without a screen\n", e.Message.c_str());
            told = true;
            return nullptr;
        }
    }
    if (!told) std::fprintf(stderr, "No display: running without a screen\n");
    told = true;
    return nullptr;
}

}  // namespace screen
