#include "ZeltoComp/FramedLabel.h"

#include <algorithm>

namespace {
constexpr int kRadius = 2;
}

TFramedLabel::TFramedLabel(TComponent* AOwner) : TCustomLabel(AOwner) {
    SetLayout(tlCenter);
    SetAutoSize(false);
    SetShowAccelChar(false);
    // The label's design size, not the fit of the empty caption made while AutoSize was on.
    SetBounds(Left(), Top(), 65, 17);
}

TColor TFramedLabel::GetKleurDonker(TColor Color, int Delta) {
    const uint32_t rgb = static_cast<uint32_t>(ColorToRGB(Color));
    auto part = [&](int shift) {
        return static_cast<uint32_t>(std::clamp(static_cast<int>((rgb >> shift) & 0xFF) + Delta, 0, 255));
    };
    return static_cast<TColor>(part(0) | part(8) << 8 | part(16) << 16);
}

unsigned TFramedLabel::drawFlags() const {
    unsigned flags = DT_EXPANDTABS;
    if (WordWrap()) flags |= DT_WORDBREAK;
    if (Alignment() == taRightJustify)
        flags |= DT_RIGHT;
    else if (Alignment() == taCenter)
        flags |= DT_CENTER;
    if (!ShowAccelChar()) flags |= DT_NOPREFIX;
    return flags;
}

void TFramedLabel::Paint() {
    TCanvas* c = Canvas();
    c->Font()->Assign(*Font());
    const TRect client = ClientRect();

    c->Brush()->Style = bsSolid;
    c->Brush()->Color = Color();
    c->FillRect(TRect{client.Left + 1, client.Top + 1, client.Right - 1, client.Bottom - 1});
    c->Brush()->Style = bsClear;

    TRect r{client.Left + 2, client.Top, client.Right - 3, client.Bottom - 2};
    const unsigned flags = drawFlags();
    if (Layout() != tlTop) {
        TRect calc = r;
        c->DrawText(Caption(), calc, flags | DT_CALCRECT);
        int shift = Height() - calc.Height() - 2;
        if (Layout() == tlCenter) shift /= 2;
        r.Top += shift;
        r.Bottom += shift;
    }
    c->Font()->SetColor(Enabled() ? Font()->Color() : clGrayText);
    c->DrawText(Caption(), r, flags);

    const int L = client.Left, T = client.Top, R = client.Right - 1, B = client.Bottom - 1;
    c->Pen()->Style = psSolid;
    c->Pen()->Width = 1;
    c->Pen()->Color = GetKleurDonker(Color(), -40);
    c->Polyline({{L, B - kRadius},
                 {L, T + kRadius},
                 {L + kRadius, T},
                 {R - kRadius, T},
                 {R, T + kRadius},
                 {R, B - kRadius},
                 {R - kRadius, B},
                 {L + kRadius, B},
                 {L, B - kRadius}});
}

void TFramedLabel::AdjustBounds() {
    if (!AutoSize()) return;
    TCanvas screen;
    screen.Font()->Assign(*Font());
    TRect r = ClientRect();
    r = TRect{r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2};
    unsigned flags = DT_EXPANDTABS | DT_CALCRECT | (ShowAccelChar() ? 0u : DT_NOPREFIX);
    if (WordWrap()) flags |= DT_WORDBREAK;
    screen.DrawText(Caption(), r, flags);
    r = TRect{r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom + 2};
    const int w = r.Right + 1, h = r.Bottom + 1;
    int left = Left();
    if (Alignment() == taRightJustify) left = Left() + Width() - w;
    SetBounds(left, Top(), w, h);
}
