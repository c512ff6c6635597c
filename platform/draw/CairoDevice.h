#pragma once
// A canvas device that draws with cairo and measures text with pango. It draws on any cairo
// context: an image, a PDF page, a printer page or a window.
#include <cairo.h>

typedef struct _PangoContext PangoContext;

#include "forms/Graphics.h"

namespace draw {

class CairoDevice : public TCanvasDevice {
public:
    // Draws on cr (not owned), whose user space is in device units (dots of the caps).
    CairoDevice(cairo_t* cr, const TDeviceCaps& caps);
    ~CairoDevice() override;
    CairoDevice(const CairoDevice&) = delete;
    CairoDevice& operator=(const CairoDevice&) = delete;

    // A new page or window surface: the same device draws on another context.
    void SetTarget(cairo_t* cr) { cr_ = cr; }
    cairo_t* Target() const { return cr_; }
    const TDeviceCaps& Caps() const { return caps_; }

    int DeviceCaps(int index) const override { return DeviceCapsValue(caps_, index); }
    TTextExtent MeasureText(const TFont& font, double scale, const AnsiString& text) override;
    void Paint(const TCanvasOp& op) override;

private:
    void text(const TCanvasOp& op);
    void picture(const TCanvasOp& op);
    bool setBrush(const TBrush& brush);
    bool setPen(const TCanvasOp& op);

    cairo_t* cr_;
    TDeviceCaps caps_;
    PangoContext* measure_;  // a context of its own, fixed options: the same widths everywhere
};

// The colour of a TColor (system colours resolved) as cairo takes it.
void SetSourceColor(cairo_t* cr, TColor color);

}  // namespace draw
