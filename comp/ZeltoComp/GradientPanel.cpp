#include "ZeltoComp/GradientPanel.h"

#include "draw/Gdiplus.h"

ZltGradientPanel::ZltGradientPanel(TComponent* AOwner) : TCustomPanel(AOwner) {
    FParentBackground = false;
}

void ZltGradientPanel::SetColorStart(TColor Value) {
    FColorStart = Value;
    Repaint();
}

void ZltGradientPanel::SetColorEnd(TColor Value) {
    FColorEnd = Value;
    Repaint();
}

void ZltGradientPanel::SetAngle(float Value) {
    FAngle = Value;
    Repaint();
}

void ZltGradientPanel::SetAngleScalable(bool Value) {
    FAngleScalable = Value;
    Repaint();
}

namespace {
Gdiplus::Color Opaque(TColor c) {
    const uint32_t rgb = static_cast<uint32_t>(ColorToRGB(c));
    return Gdiplus::Color(255, static_cast<Gdiplus::BYTE>(rgb & 0xFF),
                          static_cast<Gdiplus::BYTE>((rgb >> 8) & 0xFF),
                          static_cast<Gdiplus::BYTE>((rgb >> 16) & 0xFF));
}
}  // namespace

void ZltGradientPanel::Paint() {
    Gdiplus::Graphics graphics(Canvas());
    const Gdiplus::Rect all(0, 0, Width(), Height());
    Gdiplus::LinearGradientBrush brush(all, Opaque(FColorStart), Opaque(FColorEnd), FAngle, FAngleScalable);
    brush.SetWrapMode(Gdiplus::WrapModeTile);
    graphics.FillRectangle(&brush, all);
}

void ZltGradientPanel::StopFlicker(TMessage& Message) {
    Message.Result = 1;
}

LRESULT ZltGradientPanel::WndProc(UINT Msg, WPARAM WParam, LPARAM LParam) {
    if (Msg == WM_ERASEBKGND) {
        TMessage m{Msg, WParam, LParam, 0};
        StopFlicker(m);
        return m.Result;
    }
    return TCustomPanel::WndProc(Msg, WParam, LParam);
}
