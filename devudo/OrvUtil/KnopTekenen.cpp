#include "OrvUtil/KnopTekenen.h"

#include <algorithm>
#include <cmath>

#include "Devudo/Verloop.h"
#include "Zelto/settings/Config.h"
#include "Zelto/settings/ZtRegistry.h"
#include "ZeltoUtility/GdiplusHelpers.h"

using ZeltoUtility::MImageCenterStretch;

const ButtonColor c_DefaultBtnColor(clBtnFace, 0xD3D9DC, 0x9CABB1, ButtonColor::gsVertical, clBlack);
const ButtonColor c_DefaultBtnDisabledColor(clBtnFace, 0xD3D9DC, 0x9CABB1, ButtonColor::gsVertical,
                                            clBtnShadow);
const ButtonColor c_DefaultOkColor(0x40D040, 0xA0FFA0, 0x28A628, ButtonColor::gsVertical, clBlack);
const ButtonColor c_DefaultAnnuleerColor(0x4040D0, 0xB3B3F7, 0x2828A6, ButtonColor::gsVertical, clBlack);
const ButtonColor c_WachtrijBtnColor(0x00FFFF, 0x80FFFF, 0x00D0D0, ButtonColor::gsVertical, clBlack);
const ButtonColor c_BetaalWijzeColor(0xD0D000, 0xF0F000, 0xA0A000, ButtonColor::gsVertical, clBlack);
const ButtonColor c_BtnOranjeColor(0x00A0FF, 0x00C0FF, 0x0080FF, ButtonColor::gsVertical, clBlack);
const ButtonColor c_BtnBlauwColor(0xFFBF00, 0xFFDA6A, 0xD59F00, ButtonColor::gsVertical, clBlack);

namespace {

int kanaal(TColor c, int shift) {
    return (c >> shift) & 0xFF;
}

TColor verschuif(TColor kleur, int stap) {
    TColor c = ColorToRGB(kleur);
    int r = std::clamp(kanaal(c, 0) + stap, 0, 255);
    int g = std::clamp(kanaal(c, 8) + stap, 0, 255);
    int b = std::clamp(kanaal(c, 16) + stap, 0, 255);
    return r | g << 8 | b << 16;
}

// The picture with its aspect kept inside the box, centred.
TRect Inpassen(int boxLeft, int boxTop, int boxRight, int boxBottom, int pw, int ph) {
    int bw = boxRight - boxLeft, bh = boxBottom - boxTop;
    int w, h;
    double p = static_cast<double>(pw) / ph;
    double b = bh != 0 ? static_cast<double>(bw) / bh : 0;
    if (p > b) {
        w = bw;
        h = static_cast<int>(std::floor(bw / p + 0.5));
    } else {
        h = bh;
        w = static_cast<int>(std::floor(bh * p + 0.5));
    }
    int l = boxLeft + (bw - w) / 2, t = boxTop + (bh - h) / 2;
    return TRect{l, t, l + w, t + h};
}

void TekenPlaatje(Gdiplus::Graphics* g, Gdiplus::Image* image, int l, int t, int r, int b) {
    int pw = static_cast<int>(image->GetWidth()), ph = static_cast<int>(image->GetHeight());
    if (pw <= 0 || ph <= 0) return;
    TRect fit = Inpassen(l, t, r, b, pw, ph);
    g->DrawImage(image, Gdiplus::Rect(fit.Left, fit.Top, fit.Width(), fit.Height()), 0, 0, pw, ph,
                 Gdiplus::UnitPixel);
}

bool IsLetterOfCijfer(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

Gdiplus::Color GdiKleur(TColor kleur) {
    Gdiplus::Color c;
    c.SetFromCOLORREF(static_cast<uint32_t>(ColorToRGB(kleur)));
    return c;
}

// The images of the GDI+ buttons, made on the first GDI+ button and kept until unload.
struct KnopBeelden {
    std::unique_ptr<ButtonCache> face;
    std::unique_ptr<ButtonCache> down;
    boost::intrusive_ptr<MImageCenterStretch> pressed;
    boost::intrusive_ptr<MImageCenterStretch> disabled;
};

boost::intrusive_ptr<MImageCenterStretch> Overlay(const AnsiString& file, int l, int r, int t, int b) {
    boost::intrusive_ptr<MImageCenterStretch> p(new MImageCenterStretch);
    if (Gdiplus::Image* img = ZeltoUtility::LaadGdiplusImage(GetButtonPath() + "\\" + file))
        p->Init(img, true, l, r, t, b);
    return p;
}

KnopBeelden& Beelden() {
    static std::unique_ptr<KnopBeelden> beelden;
    if (!beelden) {
        auto b = std::make_unique<KnopBeelden>();
        b->face = std::make_unique<ButtonCache>("knop1_c.png", 11, 79, 11, 41);
        b->down = std::make_unique<ButtonCache>("knop1d_c.png", 14, 76, 14, 38);
        b->pressed = Overlay("knop1p_c.png", 18, 72, 27, 40);
        b->disabled = Overlay("knop1_c.png", 18, 72, 27, 40);
        b->disabled->Transparency(64);
        beelden = std::move(b);
    }
    return *beelden;
}

}  // namespace

void ButtonColor::AssignTo(TCanvasButton* button) const {
    button->Font()->SetColor(fontColor);
    button->SetColor(face);
    button->Gradient()->BeginColor = gradientBegin;
    button->Gradient()->EndColor = gradientEnd;
    switch (gradientStyle) {
        case gsNone:
            button->SetPaintGradient(false);
            break;
        case gsHorizontal:
            button->Gradient()->Direction = dHorizontal;
            button->SetPaintGradient(true);
            break;
        case gsVertical:
            button->Gradient()->Direction = dVertical;
            button->SetPaintGradient(true);
            break;
    }
    button->Invalidate();
}

TColor PressedColor(TColor kleur) {
    return verschuif(kleur, 16);
}

TColor DownColor(TColor kleur) {
    return verschuif(kleur, -16);
}

TColor CaptionColor(TColor normal) {
    TColor c = ColorToRGB(normal);
    int lum = (30 * kanaal(c, 0) + 59 * kanaal(c, 8) + 11 * kanaal(c, 16) + 50) / 100;
    return lum <= 128 ? clWhite : clBlack;
}

void DrawKnopRand(TCanvas* canvas, int left, int top, int right, int bottom, bool down, TColor shadow,
                  TColor highlight, int width) {
    TPen* pen = canvas->Pen();
    pen->Width = 1;
    pen->Style = psSolid;
    auto lijn = [canvas](int ax, int ay, int bx, int by, int cx, int cy) {
        canvas->MoveTo(ax, ay);
        canvas->LineTo(bx, by);
        canvas->LineTo(cx, cy);
    };
    if (down) {
        pen->Color = shadow;
        lijn(left, bottom, left, top, right, top);
        pen->Color = cl3DDkShadow;
        for (int i = 0; i < width; ++i)
            lijn(left + i + 1, bottom - i, left + i + 1, top + i + 1, right - i, top + i + 1);
        pen->Color = highlight;
        for (int i = 0; i < width; ++i) lijn(right - i, top + i, right - i, bottom - i, left + i, bottom - i);
    } else {
        pen->Color = highlight;
        for (int i = 0; i < width; ++i) lijn(left + i, bottom - i - 1, left + i, top + i, right - i, top + i);
        pen->Color = shadow;
        for (int i = 0; i < width; ++i)
            lijn(right - i - 1, top + i, right - i - 1, bottom - i - 1, left + i, bottom - i - 1);
        pen->Color = cl3DDkShadow;
        lijn(right, top + 1, right, bottom, left + 1, bottom);
    }
}

void DrawKnop(TCanvas* canvas, const t_KnopKleuren& kleuren, int x, int y, int w, int h, t_KnopState state,
              const AnsiString& caption, Gdiplus::Image* image, int border, const AnsiString& fontName,
              int fontSize, TFontStyles fontStyle) {
    TColor face = state == ksPressed ? kleuren.pressed : state == ksDown ? kleuren.down : kleuren.normal;
    TColor base = state == ksDisabled ? clBtnFace : face;
    TColor light = Devudo::Lighten(base, 0.8);
    TColor dark = Devudo::Darken(base, 0.8);
    TColor highlight = Devudo::Lighten(light, 0.3);
    TColor shadow = Devudo::Darken(dark, 0.8);

    TRect vlak{x + 1, y + 1, x + w, y + h};
    Devudo::ZltDrawVerloop(canvas, vlak, light, dark);
    canvas->Brush()->Style = bsClear;

    if (image) {
        Gdiplus::Graphics g(canvas->Handle());
        g.SetInterpolationMode(Gdiplus::InterpolationModeBilinear);
        TekenPlaatje(&g, image, x + border, y + border, x + w - border, y + h - border);
    }

    if (!caption.IsEmpty() && !fontName.IsEmpty()) {
        TFont* font = canvas->Font();
        font->SetName(fontName);
        font->SetSize(fontSize);
        font->SetStyle(fontStyle);
        font->SetColor(CaptionColor(kleuren.normal));
        TSize extent;
        GetTextExtentPoint32(canvas->Handle(), caption.c_str(), caption.Length(), &extent);
        int regels = 1 + static_cast<int>(std::count(caption.str().begin(), caption.str().end(), '\n'));
        int hoogte = extent.cy * regels;
        int t = y + h / 2 - (hoogte + 1) / 2;
        TRect tekst{x, t, x + w, t + hoogte};
        constexpr unsigned formaat = DT_CENTER | DT_NOPREFIX;
        if (state == ksDisabled) {
            font->SetColor(clBtnHighlight);
            TRect schaduw{tekst.Left + 1, tekst.Top + 1, tekst.Right + 1, tekst.Bottom + 1};
            canvas->DrawText(caption, schaduw, formaat);
            font->SetColor(clBtnShadow);
        }
        canvas->DrawText(caption, tekst, formaat);
    }

    DrawKnopRand(canvas, x, y, x + w, y + h, state == ksPressed || state == ksDown, shadow, highlight,
                 border);
}

void DrawKnop(Gdiplus::Graphics* graphics, const t_KnopKleuren& kleuren, int x, int y, int w, int h,
              t_KnopState state, const AnsiString& caption, Gdiplus::Image* image, int /*border*/,
              const AnsiString& fontName, int fontSize, TFontStyles fontStyle) {
    KnopBeelden& beelden = Beelden();
    if (state == ksDisabled) {
        if (beelden.disabled->GetImage()) {
            beelden.disabled->Paint(graphics, x, y, w, h);
        } else {
            Gdiplus::Rect r(x, y, w, h);
            Devudo::ZltDrawVerloop(graphics, r, GdiKleur(Devudo::Lighten(clBtnFace, 0.8)),
                                   GdiKleur(Devudo::Darken(clBtnFace, 0.8)));
        }
        return;
    }
    if (beelden.face->Image()) {
        beelden.face->GetButtonForColor(kleuren.normal)->Paint(graphics, x, y, w, h);
    } else {
        Gdiplus::Rect r(x, y, w, h);
        Devudo::ZltDrawVerloop(graphics, r, GdiKleur(Devudo::Lighten(kleuren.normal, 0.8)),
                               GdiKleur(Devudo::Darken(kleuren.normal, 0.8)));
    }
    if (image) {
        graphics->SetInterpolationMode(Gdiplus::InterpolationModeLowQuality);
        TekenPlaatje(graphics, image, x + 8, y + 8, x + w - 8, y + h - 8);
    }
    if (state == ksDown && beelden.down->Image())
        beelden.down->GetButtonForColor(clWhite)->Paint(graphics, x, y, w, h);
    if (!caption.IsEmpty()) {
        WideString familie(fontName);
        Gdiplus::FontFamily family(familie.c_bstr());
        int stijl = Gdiplus::FontStyleRegular;
        if (fontStyle.Contains(fsBold)) stijl |= Gdiplus::FontStyleBold;
        if (fontStyle.Contains(fsItalic)) stijl |= Gdiplus::FontStyleItalic;
        Gdiplus::Font font(&family, static_cast<Gdiplus::REAL>(fontSize), stijl, Gdiplus::UnitPoint);
        Gdiplus::SolidBrush brush(GdiKleur(CaptionColor(kleuren.normal)));
        Gdiplus::StringFormat formaat;
        formaat.SetAlignment(Gdiplus::StringAlignmentCenter);
        formaat.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        WideString tekst(caption);
        graphics->DrawString(
            tekst.c_bstr(), tekst.Length(), &font,
            Gdiplus::RectF(static_cast<Gdiplus::REAL>(x + 5), static_cast<Gdiplus::REAL>(y + 5),
                           static_cast<Gdiplus::REAL>(w - 10), static_cast<Gdiplus::REAL>(h - 10)),
            &formaat, &brush);
    }
    if (state == ksPressed) beelden.pressed->Paint(graphics, x, y, w, h);
}

AnsiString Afbreken(TCanvas* canvas, const AnsiString& text, int width, const AnsiString& fontName,
                    int fontSize, TFontStyles fontStyle) {
    TFont* font = canvas->Font();
    font->SetName(fontName);
    font->SetSize(fontSize);
    font->SetStyle(fontStyle);
    std::string result;
    std::string rest = text.Trim().str();
    size_t breakAt = 0;  // 1-based, 0 for none
    auto breek = [&]() {
        char sep = rest[breakAt - 1];
        result += rest.substr(0, sep == ' ' || sep == '-' ? breakAt - 1 : breakAt);
        result += "\r\n";
        rest.erase(0, breakAt);
        breakAt = 0;
    };
    auto breedte = [&](size_t n) { return canvas->TextWidth(AnsiString(rest.substr(0, n))); };
    for (size_t i = 1; i <= rest.size(); ++i) {
        if (IsLetterOfCijfer(rest[i - 1])) continue;
        int w = breedte(i - 1);
        if (w <= width) {
            breakAt = i;
        } else if (breakAt == 0) {
            // Nothing before the first character to cut off: a width below 0 must not loop.
            if (i == 1) continue;
            result += rest.substr(0, i - 1);
            result += "\r\n";
            rest.erase(0, i - 1);
            i = 0;
        } else {
            breek();
            i = 0;
        }
    }
    if (breakAt > 0 && breedte(rest.size()) > width) breek();
    result += rest;
    return AnsiString(result);
}

AnsiString GetButtonPath() {
    ztlib::ZtRegistry reg;
    AnsiString pad;
    if (reg.OpenMachineKey("", KEY_READ) && reg.ReadString("ButtonPath", pad)) return pad;
    return ztlib::InstallPath() + "\\Buttons";
}

ButtonCache::ButtonCache(const AnsiString& fileName, int cutLeft, int cutRight, int cutTop, int cutBottom)
    : cutLeft(cutLeft),
      cutRight(cutRight),
      cutTop(cutTop),
      cutBottom(cutBottom),
      image(ZeltoUtility::LaadGdiplusImage(GetButtonPath() + "\\" + fileName)) {}

ButtonCache::~ButtonCache() {
    ZeltoUtility::AutoCriticalSection hold(lock);
    tinted.clear();
}

boost::intrusive_ptr<MImageCenterStretch> ButtonCache::GetButtonForColor(TColor kleur) {
    ZeltoUtility::AutoCriticalSection hold(lock);
    auto it = tinted.find(kleur);
    if (it != tinted.end()) return it->second;
    boost::intrusive_ptr<MImageCenterStretch> p(new MImageCenterStretch);
    if (image) {
        p->Init(image->Clone(), true, cutLeft, cutRight, cutTop, cutBottom);
        p->Colorize(kleur);
    }
    tinted.emplace(kleur, p);
    return p;
}

int ButtonCache::Count() {
    ZeltoUtility::AutoCriticalSection hold(lock);
    return static_cast<int>(tinted.size());
}

// ---- panel buttons ----

clBtnPnl::clBtnPnl(TPanel* container) : container(container) {
    InitPanels();
}

void clBtnPnl::InitPanels() {
    for (int i = 0; i < container->ControlCount(); ++i) {
        auto* panel = dynamic_cast<TPanel*>(container->Controls(i));
        if (!panel || panel->Tag() == -1) continue;
        panel->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            PanelMouseDown(s, b, sh, x, y);
        };
        panel->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            PanelMouseUp(s, b, sh, x, y);
        };
        InitLabels(panel);
    }
}

void clBtnPnl::InitLabels(TPanel* panel) {
    for (int i = 0; i < panel->ControlCount(); ++i) {
        auto* label = dynamic_cast<TLabel*>(panel->Controls(i));
        if (!label) continue;
        label->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            PanelMouseDown(s, b, sh, x, y);
        };
        label->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            PanelMouseUp(s, b, sh, x, y);
        };
    }
}

TPanel* clBtnPnl::GetPanel(TObject* sender, int& x, int& y) const {
    if (auto* label = dynamic_cast<TLabel*>(sender)) {
        auto* panel = dynamic_cast<TPanel*>(label->Parent());
        if (!panel) return nullptr;
        TPoint p = panel->ScreenToClient(label->ClientToScreen(TPoint{x, y}));
        x = p.X;
        y = p.Y;
        return panel;
    }
    return dynamic_cast<TPanel*>(sender);
}

bool clBtnPnl::PanelIsDown(TPanel* panel) const {
    return showBevel ? panel->BevelOuter() == bvLowered : panel->Color() == downColor;
}

void clBtnPnl::PanelDown(TPanel* panel, bool down) {
    if (down) {
        if (showBevel) panel->SetBevelOuter(bvLowered);
        panel->SetColor(downColor);
    } else {
        panel->SetBevelOuter(bvRaised);
        panel->SetColor(upColor);
    }
    panel->Invalidate();
}

void clBtnPnl::PanelSelect(TPanel* panel) {
    if (panel->Tag() == 1) PanelDown(panel, true);
    if (onPanelSelect) onPanelSelect(panel, true);
}

void clBtnPnl::PanelDeselect(TPanel* panel) {
    PanelDown(panel, false);
    if (onPanelSelect) onPanelSelect(panel, false);
}

void clBtnPnl::PanelMouseDown(TObject* sender, TMouseButton button, TShiftState, int x, int y) {
    if (button != mbLeft) return;
    if (TPanel* panel = GetPanel(sender, x, y)) PanelDown(panel, !PanelIsDown(panel));
}

void clBtnPnl::PanelMouseUp(TObject* sender, TMouseButton button, TShiftState, int x, int y) {
    if (button != mbLeft) return;
    TPanel* panel = GetPanel(sender, x, y);
    if (!panel) return;
    intptr_t tag = panel->Tag();
    if (tag == 0) PanelDown(panel, false);
    bool binnen = x >= 0 && x < panel->Width() && y >= 0 && y < panel->Height();
    if (binnen) {
        if (tag == 0)
            PanelSelect(panel);
        else if (tag == 1)
            PanelIsDown(panel) ? PanelSelect(panel) : PanelDeselect(panel);
    } else if (tag == 1) {
        PanelDown(panel, !PanelIsDown(panel));
    }
}
