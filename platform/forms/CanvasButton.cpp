#include "forms/CanvasButton.h"

#include <algorithm>

TCanvasButton::TCanvasButton(TComponent* AOwner) : TGraphicControl(AOwner) {
    setCaptionFromName_ = true;
    SetBounds(0, 0, 75, 25);
}

namespace {

int blend(int a, int b, int step, int steps) {
    return steps <= 0 ? a : a + (b - a) * step / steps;
}

TColor mix(TColor a, TColor b, int step, int steps) {
    int r = blend(a & 0xFF, b & 0xFF, step, steps);
    int g = blend((a >> 8) & 0xFF, (b >> 8) & 0xFF, step, steps);
    int bl = blend((a >> 16) & 0xFF, (b >> 16) & 0xFF, step, steps);
    return r | g << 8 | bl << 16;
}

}  // namespace

void TCanvasButton::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    if (paintGradient_) {
        // Bands of equal colour, at most ColorCount of them, across the gradient's direction.
        TColor a = ColorToRGB(gradient_.BeginColor), b = ColorToRGB(gradient_.EndColor);
        bool vertical = gradient_.Direction == dVertical;
        int length = vertical ? r.Height() : r.Width();
        int steps = std::max(1, std::min(gradient_.ColorCount, length));
        c->Brush()->Style = bsSolid;
        for (int i = 0; i < steps; ++i) {
            int from = length * i / steps, to = length * (i + 1) / steps;
            c->Brush()->Color = mix(a, b, i, std::max(1, steps - 1));
            c->FillRect(vertical ? TRect{r.Left, from, r.Right, to} : TRect{from, r.Top, to, r.Bottom});
        }
    } else {
        c->Brush()->Style = bsSolid;
        c->Brush()->Color = Color();
        c->FillRect(r);
    }
    if (picture_ && showPicture_ && picture_->Width() > 0 && picture_->Height() > 0) {
        if (stretchPicture_) {
            c->StretchDraw(r, picture_);
        } else {
            int x = (r.Width() - picture_->Width()) / 2;
            int y = pictureLayout_ == plTopCenter ? 0 : (r.Height() - picture_->Height()) / 2;
            c->Draw(x, y, picture_);
        }
    }
    if (showCaption_ && !Caption().IsEmpty()) {
        c->Font()->Assign(*Font());
        c->Brush()->Style = bsClear;
        unsigned format = DT_NOPREFIX | (wordWrap_ ? DT_WORDBREAK : DT_SINGLELINE);
        format |= alignment_ == taCenter ? DT_CENTER : alignment_ == taRightJustify ? DT_RIGHT : DT_LEFT;
        TRect box = r;
        int h = c->DrawText(Caption(), box, format | DT_CALCRECT);
        TRect text = r;
        if (layout_ == tlCenter)
            text.Top = (r.Height() - h) / 2;
        else if (layout_ == tlBottom)
            text.Top = r.Height() - h;
        text.Bottom = text.Top + h;
        c->DrawText(Caption(), text, format);
    }
}
