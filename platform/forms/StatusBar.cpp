#include "forms/StatusBar.h"

#include <algorithm>
#include <functional>

TStatusBar::TStatusBar(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 200, 19);
    SetAlign(alBottom);
}

TStatusPanel* TStatusBar::AddPanel() {
    panels_.push_back(std::make_unique<TStatusPanel>());
    return panels_.back().get();
}

TStatusPanel* TStatusBar::Panels(int i) const {
    if (i < 0 || i >= PanelCount()) throw EListError("List index out of bounds (" + AnsiString(i) + ")");
    return panels_[static_cast<size_t>(i)].get();
}
