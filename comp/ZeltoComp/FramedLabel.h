#pragma once
// TFramedLabel: a read-only value (a count, a range, a name) on a filled background inside a
// thin frame with cut corners, drawn in a darker shade of the label's own colour.
#include "forms/StdCtrls.h"

class TFramedLabel : public TCustomLabel {
public:
    // Caption centred vertically, no automatic size, "&" shown as is.
    explicit TFramedLabel(TComponent* AOwner);

    // Color (a system colour resolved first) with delta added to red, green and blue, each
    // kept within 0..255.
    static TColor GetKleurDonker(TColor Color, int Delta);

    void Paint() override;

protected:
    // With AutoSize: the caption's size plus 2 pixels of margin and 1 of frame on each side;
    // a right-aligned label keeps its right edge.
    void AdjustBounds() override;

private:
    unsigned drawFlags() const;
};
