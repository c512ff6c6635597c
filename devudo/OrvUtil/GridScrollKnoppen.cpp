#include "OrvUtil/GridScrollKnoppen.h"

#include <algorithm>

#include "ZeltoComp/GridView.h"
#include "forms/Menus.h"

namespace {

template <class Fn>
void Koppel(TSpeedButton* button, GridScrollKnoppen* self, Fn fn) {
    if (button) button->OnClick = [self, fn](TObject* s) { (self->*fn)(s); };
}

}  // namespace

bool GridScrollKnoppen::bruikbaar() const {
    if (!grid) return false;
    // A list grid that is still waiting for its first data has nothing to move over.
    if (auto* gv = dynamic_cast<TGridView*>(grid)) return gv->HeeftData();
    return true;
}

void GridScrollKnoppen::naarRij(int rij) {
    if (auto* gv = dynamic_cast<TGridView*>(grid)) {
        bool bewerken = gv->Options().count(goEditing) > 0;
        if (bewerken) gv->SetEditMode(false, false);
        gv->FocusRij(rij, 0);
        if (bewerken) gv->SetEditMode(true, false);
    } else {
        grid->SetRow(rij);
    }
}

void GridScrollKnoppen::naarKolom(int kolom) {
    if (auto* gv = dynamic_cast<TGridView*>(grid))
        gv->FocusRij(gv->Row(), kolom);
    else
        grid->SetCol(kolom);
}

void GridScrollKnoppen::SetHomeEnd(TSpeedButton* home, TSpeedButton* end) {
    Koppel(home, this, &GridScrollKnoppen::btnHomeClick);
    Koppel(end, this, &GridScrollKnoppen::btnEndClick);
}
void GridScrollKnoppen::SetPageUpDown(TSpeedButton* up, TSpeedButton* down) {
    Koppel(up, this, &GridScrollKnoppen::btnPageUpClick);
    Koppel(down, this, &GridScrollKnoppen::btnPageDownClick);
}
void GridScrollKnoppen::SetRijUpDown(TSpeedButton* up, TSpeedButton* down) {
    Koppel(up, this, &GridScrollKnoppen::btnRijUpClick);
    Koppel(down, this, &GridScrollKnoppen::btnRijDownClick);
}
void GridScrollKnoppen::SetFirstLastCol(TSpeedButton* first, TSpeedButton* last) {
    Koppel(first, this, &GridScrollKnoppen::btnFirstColClick);
    Koppel(last, this, &GridScrollKnoppen::btnLastColClick);
}
void GridScrollKnoppen::SetPageLeftRight(TSpeedButton* left, TSpeedButton* right) {
    Koppel(left, this, &GridScrollKnoppen::btnPageLeftClick);
    Koppel(right, this, &GridScrollKnoppen::btnPageRightClick);
}
void GridScrollKnoppen::SetLeftRight(TSpeedButton* left, TSpeedButton* right) {
    Koppel(left, this, &GridScrollKnoppen::btnLeftClick);
    Koppel(right, this, &GridScrollKnoppen::btnRightClick);
}
void GridScrollKnoppen::SetProperty(TSpeedButton* button) {
    Koppel(button, this, &GridScrollKnoppen::btnPropClick);
}

void GridScrollKnoppen::btnHomeClick(TObject*) {
    if (bruikbaar()) naarRij(grid->FixedRows());
}

void GridScrollKnoppen::btnEndClick(TObject*) {
    if (bruikbaar()) naarRij(grid->RowCount() - 1);
}

void GridScrollKnoppen::btnPageUpClick(TObject*) {
    if (!bruikbaar()) return;
    int f = grid->FixedRows(), r = grid->Row();
    if (r > f) naarRij(std::max(f, r + 1 - grid->VisibleRowCount()));
}

void GridScrollKnoppen::btnPageDownClick(TObject*) {
    if (!bruikbaar()) return;
    int n = grid->RowCount(), r = grid->Row();
    if (r < n - 1) naarRij(std::min(n - 1, r + grid->VisibleRowCount() - 1));
}

void GridScrollKnoppen::btnRijUpClick(TObject*) {
    if (!bruikbaar()) return;
    int r = grid->Row();
    if (r <= grid->FixedRows()) return;
    naarRij(r - 1);
    if (r - 1 < grid->TopRow()) grid->SetTopRow(r - 1);
}

void GridScrollKnoppen::btnRijDownClick(TObject*) {
    if (!bruikbaar()) return;
    int r = grid->Row();
    if (r >= grid->RowCount() - 1) return;
    naarRij(r + 1);
    // The new row stays in view.
    int zichtbaar = grid->VisibleRowCount();
    if (r + 1 >= grid->TopRow() + zichtbaar) grid->SetTopRow(r + 2 - zichtbaar);
}

void GridScrollKnoppen::btnFirstColClick(TObject*) {
    if (bruikbaar()) naarKolom(grid->FixedCols());
}

void GridScrollKnoppen::btnLastColClick(TObject*) {
    if (bruikbaar()) naarKolom(grid->ColCount() - 1);
}

void GridScrollKnoppen::btnPageLeftClick(TObject*) {
    if (!bruikbaar()) return;
    int f = grid->FixedCols(), c = grid->Col();
    if (c > f) naarKolom(std::max(f, c + 1 - grid->VisibleColCount()));
}

void GridScrollKnoppen::btnPageRightClick(TObject*) {
    if (!bruikbaar()) return;
    int n = grid->ColCount(), c = grid->Col();
    if (c < n - 1) naarKolom(std::min(n - 1, c + grid->VisibleColCount() - 1));
}

void GridScrollKnoppen::btnLeftClick(TObject*) {
    if (!bruikbaar()) return;
    int c = grid->Col();
    if (c <= grid->FixedCols()) return;
    naarKolom(c - 1);
    if (c - 1 < grid->LeftCol()) grid->SetLeftCol(c - 1);
}

void GridScrollKnoppen::btnRightClick(TObject*) {
    if (!bruikbaar()) return;
    int c = grid->Col();
    if (c >= grid->ColCount() - 1) return;
    naarKolom(c + 1);
    int zichtbaar = grid->VisibleColCount();
    if (c + 1 >= grid->LeftCol() + zichtbaar) grid->SetLeftCol(c + 2 - zichtbaar);
}

void GridScrollKnoppen::btnPropClick(TObject* Sender) {
    if (!grid || !grid->PopupMenu()) return;
    auto* knop = dynamic_cast<TControl*>(Sender);
    TPoint p = knop ? knop->ClientToScreen(TPoint{0, 0}) : TPoint{};
    grid->PopupMenu()->Popup(p.X, p.Y);
}
