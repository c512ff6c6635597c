#pragma once
// ZltGradientPanel: a panel whose whole surface is a linear colour gradient; it paints no
// caption and no bevel.
#include "forms/ExtCtrls.h"

class ZltGradientPanel : public TCustomPanel {
public:
    explicit ZltGradientPanel(TComponent* AOwner);

    TColor ztColorStart() const { return FColorStart; }
    void SetColorStart(TColor Value);
    TColor ztColorEnd() const { return FColorEnd; }
    void SetColorEnd(TColor Value);
    // Degrees clockwise from left-to-right: 0 shades left to right, 90 top to bottom.
    float ztAngle() const { return FAngle; }
    void SetAngle(float Value);
    // The angle taken on the panel stretched to a square.
    bool ztAngleScalable() const { return FAngleScalable; }
    void SetAngleScalable(bool Value);

    bool ParentBackground() const { return FParentBackground; }
    void SetParentBackground(bool Value) { FParentBackground = Value; }

    void Paint() override;
    // The whole surface is painted, so the background is never erased apart: answers 1.
    void StopFlicker(TMessage& Message);
    LRESULT WndProc(UINT Msg, WPARAM WParam, LPARAM LParam) override;

private:
    TColor FColorStart = clBtnHighlight;
    TColor FColorEnd = clBtnFace;
    float FAngle = 0;
    bool FAngleScalable = false;
    bool FParentBackground = true;
};
