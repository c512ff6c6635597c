#pragma once
// The till's touch buttons drawn by the till itself: the colour rules for pressed and
// down faces and for captions, a button painted on a canvas or on a GDI+ surface with
// tinted images, caption wrapping, a process-wide cache of tinted button images, the
// named colour sets of the canvas buttons, and panels that act as push or toggle buttons.
#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "ZeltoUtility/ImagePainters.h"
#include "ZeltoUtility/ZtCriticalSection.h"
#include "draw/Gdiplus.h"
#include "forms/CanvasButton.h"
#include "forms/ExtCtrls.h"
#include "forms/Graphics.h"
#include "rtl/AnsiString.h"

struct t_KnopKleuren {
    t_KnopKleuren() = default;
    TColor normal = clBtnFace;
    TColor pressed = clBtnFace;
    TColor down = clBtnFace;
    TColor disabled = clBtnFace;  // kept with the others; the drawing does not read it
};

enum t_KnopState : uint8_t { ksNormal = 0, ksPressed = 1, ksDown = 2, ksDisabled = 3 };

struct t_Font {
    t_Font() = default;
    AnsiString naam = "Arial";
    int size = 10;
    TColor kleur = clBlack;
    TFontStyles style;
    bool vlag = false;
};

struct ButtonColor {
    enum t_GradientStyle { gsNone = 0, gsHorizontal = 1, gsVertical = 2 };

    ButtonColor() = default;
    // The style as a t_GradientStyle or as its number (0 none, 1 horizontal, 2 vertical).
    ButtonColor(TColor face, TColor gradientBegin, TColor gradientEnd, int gradientStyle, TColor fontColor)
        : face(face),
          gradientBegin(gradientBegin),
          gradientEnd(gradientEnd),
          gradientStyle(static_cast<t_GradientStyle>(gradientStyle)),
          fontColor(fontColor) {}

    // Font colour, face and gradient colours; style 0 switches the gradient off, 1 and 2
    // switch it on horizontal or vertical, any other value leaves the switch alone.
    void AssignTo(TCanvasButton* button) const;

    TColor face = clBtnFace;
    TColor gradientBegin = clBtnFace;
    TColor gradientEnd = clBtnFace;
    t_GradientStyle gradientStyle = gsNone;
    TColor fontColor = clBlack;
};

extern const ButtonColor c_DefaultBtnColor;
extern const ButtonColor c_DefaultBtnDisabledColor;
extern const ButtonColor c_DefaultOkColor;
extern const ButtonColor c_DefaultAnnuleerColor;
extern const ButtonColor c_WachtrijBtnColor;
extern const ButtonColor c_BetaalWijzeColor;
extern const ButtonColor c_BtnOranjeColor;
extern const ButtonColor c_BtnBlauwColor;

// Each channel 16 up (at most 255) or 16 down (at least 0); system colours resolved first.
TColor PressedColor(TColor kleur);
TColor DownColor(TColor kleur);
// White on a dark face (luminance 128 or less), black on a light one.
TColor CaptionColor(TColor normal);

void DrawKnop(TCanvas* canvas, const t_KnopKleuren& kleuren, int x, int y, int w, int h, t_KnopState state,
              const AnsiString& caption, Gdiplus::Image* image, int border, const AnsiString& fontName,
              int fontSize, TFontStyles fontStyle);
// Faces come from the tinted button images; border is not read. When an image file is
// missing the face is a plain gradient of the button colour instead.
void DrawKnop(Gdiplus::Graphics* graphics, const t_KnopKleuren& kleuren, int x, int y, int w, int h,
              t_KnopState state, const AnsiString& caption, Gdiplus::Image* image, int border,
              const AnsiString& fontName, int fontSize, TFontStyles fontStyle);
void DrawKnopRand(TCanvas* canvas, int left, int top, int right, int bottom, bool down, TColor shadow,
                  TColor highlight, int width);
// The text with "\r\n" inserted so that its lines fit width in that font; breaks only at
// characters other than ASCII letters and digits. Leaves the font set on the canvas.
AnsiString Afbreken(TCanvas* canvas, const AnsiString& text, int width, const AnsiString& fontName,
                    int fontSize, TFontStyles fontStyle);

// The folder of the button images: the product's machine registry value "ButtonPath", else
// the installation folder followed by "\Buttons". Read on every call.
AnsiString GetButtonPath();

// One master image and a tinted copy of it per colour, made on first request and shared.
class ButtonCache {
public:
    ButtonCache(const AnsiString& fileName, int cutLeft, int cutRight, int cutTop, int cutBottom);
    ~ButtonCache();
    ButtonCache(const ButtonCache&) = delete;
    ButtonCache& operator=(const ButtonCache&) = delete;

    // The key is the colour as passed: a system colour and its RGB value are two entries.
    boost::intrusive_ptr<ZeltoUtility::MImageCenterStretch> GetButtonForColor(TColor kleur);
    Gdiplus::Image* Image() const { return image.get(); }
    int Count();

private:
    int cutLeft, cutRight, cutTop, cutBottom;
    std::unique_ptr<Gdiplus::Image> image;
    ZeltoUtility::ZtCriticalSection lock;
    std::map<TColor, boost::intrusive_ptr<ZeltoUtility::MImageCenterStretch>> tinted;
};

// The child panels of a container as buttons, by Tag: -1 left alone, 0 push button,
// 1 toggle button; any other tag flips its look on every press and never calls back.
// The handlers stay on the panels: the owner keeps the group alive as long as they can be
// clicked.
class clBtnPnl {
public:
    using TPanelSelectEvent = std::function<void(TPanel* panel, bool selected)>;

    explicit clBtnPnl(TPanel* container);

    void SetPanelSelect(TPanelSelectEvent fn) { onPanelSelect = std::move(fn); }
    // Panels that already show a look keep it until they change.
    void SetBtnColor(TColor up, TColor down) {
        upColor = up;
        downColor = down;
    }
    void SetShowBevel(bool v) { showBevel = v; }
    void SetPanelDown(TPanel* panel, bool down) { PanelDown(panel, down); }
    void PanelDown(TPanel* panel, bool down);
    bool PanelIsDown(TPanel* panel) const;
    void PanelSelect(TPanel* panel);
    void PanelDeselect(TPanel* panel);
    void InitPanels();
    void InitLabels(TPanel* panel);
    // The button panel of a mouse event; x and y become panel coordinates. Null when none.
    TPanel* GetPanel(TObject* sender, int& x, int& y) const;
    void PanelMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void PanelMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);

private:
    TPanel* container;
    TPanelSelectEvent onPanelSelect;
    TColor upColor = clBtnFace;
    TColor downColor = clYellow;
    bool showBevel = true;
};
