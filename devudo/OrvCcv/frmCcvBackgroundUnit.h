#pragma once
// The backdrop of the CCV status window: a borderless black window over the
// whole screen, on top, 160 of 255 opaque, so the screen behind is dimmed.
#include "forms/Forms.h"

class TfrmCcvBackground : public TForm {
public:
    explicit TfrmCcvBackground(TComponent* Owner);
    // Opacity in 0..255, for a screen that can blend windows.
    int AlphaBlendValue() const { return alphaBlendValue; }

private:
    int alphaBlendValue = 160;
};
