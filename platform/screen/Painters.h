#pragma once
// A painter per control class: how each standard control of the forms model looks on screen,
// in a plain flat style with the system colours. Every painter draws through a TCanvas, so
// what it draws can be recorded, compared and replayed like any other canvas output.
#include <functional>
#include <typeinfo>

#include "forms/Forms.h"
#include "forms/Menus.h"
#include "rtl/DateTime.h"

namespace screen {

// Draws one control on canvas, whose origin is the control's top-left corner and whose clip
// is the control's visible part.
using TPainter = std::function<void(TControl* Control, TCanvas* Canvas)>;

// Registers the painter of class T, used for T and the classes derived from it. Where several
// registered classes match a control, the one registered last paints it, so register a base
// class before its descendants (the standard painters are registered first of all).
template <class T>
void RegisterPainter(TPainter painter) {
    RegisterPainterFor([](const TControl* c) { return dynamic_cast<const T*>(c) != nullptr; },
                       std::move(painter));
}
void RegisterPainterFor(std::function<bool(const TControl*)> matches, TPainter painter);
// The painter of c; every control has one (the plain one for a class without its own).
const TPainter& PainterFor(const TControl* c);

// The canvas c is painted on: its own for controls that paint themselves (graphic and custom
// controls), otherwise shared.
TCanvas* CanvasFor(TControl* c, TCanvas* shared);

// The non-client frame of a form (border, caption bar with title and close box, main menu
// items in the caption bar), in the form's coordinates (its top-left corner at 0, 0).
void PaintFormFrame(TCustomForm* f, TCanvas* canvas);
// The close box of a form's caption bar, in the form's coordinates (empty without one).
TRect CloseBoxRect(const TCustomForm* f);
// The main menu items in the caption bar, in the form's coordinates: the item under p, or null.
TMenuItem* MenuBarItemAt(const TCustomForm* f, TPoint p, TRect* itemRect = nullptr);

// The tab of a tab control under a local point, or -1.
int TabControlTabAt(const TControl* tabControl, TPoint p);
// A month calendar's day cells: the date shown in the cell under a local point, or false.
bool CalendarDateAt(const TControl* calendar, TPoint p, TDateTime& date);
// The drop-down list of a combo box, in the combo's coordinates (below it).
TRect DropDownRect(const TControl* combo);
// The item of a dropped-down list under a point in the combo's coordinates, or -1.
int DropDownItemAt(const TControl* combo, TPoint p);
// Paints the dropped-down list of a combo box, in the combo's coordinates.
void PaintDropDown(TControl* combo, TCanvas* canvas);
// The width of a combo box's drop button.
constexpr int DropButtonWidth = 17;

// A pop-up menu as the screen shows it: its items from a screen position.
int PopupItemHeight();
TRect PopupMenuRect(TMenuItem* items, TPoint at);
void PaintPopupMenu(TMenuItem* items, TCanvas* canvas, int hot);

}  // namespace screen
