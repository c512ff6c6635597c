#pragma once
// Large speed buttons beside a grid in place of arrows and scroll bars: first and last row,
// a page or a row up and down, the same for columns, and the grid's pop-up menu. A list
// grid (TGridView) is moved through its own focus routine, not before its first data, and
// a row move leaves and re-enters its edit mode.
#include "forms/Buttons.h"
#include "forms/Grids.h"

class GridScrollKnoppen {
public:
    // grid may be null: every button then does nothing. The object must not outlive it.
    explicit GridScrollKnoppen(TDrawGrid* grid) : grid(grid) {}

    // Each setter takes over the buttons' click events.
    void SetHomeEnd(TSpeedButton* home, TSpeedButton* end);
    void SetPageUpDown(TSpeedButton* up, TSpeedButton* down);
    void SetRijUpDown(TSpeedButton* up, TSpeedButton* down);
    void SetFirstLastCol(TSpeedButton* first, TSpeedButton* last);
    void SetPageLeftRight(TSpeedButton* left, TSpeedButton* right);
    void SetLeftRight(TSpeedButton* left, TSpeedButton* right);
    void SetProperty(TSpeedButton* button);

    void btnHomeClick(TObject* Sender);
    void btnEndClick(TObject* Sender);
    void btnPageUpClick(TObject* Sender);
    void btnPageDownClick(TObject* Sender);
    void btnRijUpClick(TObject* Sender);
    void btnRijDownClick(TObject* Sender);
    void btnFirstColClick(TObject* Sender);
    void btnLastColClick(TObject* Sender);
    void btnPageLeftClick(TObject* Sender);
    void btnPageRightClick(TObject* Sender);
    void btnLeftClick(TObject* Sender);
    void btnRightClick(TObject* Sender);
    void btnPropClick(TObject* Sender);

private:
    bool bruikbaar() const;
    void naarRij(int rij);
    void naarKolom(int kolom);

    TDrawGrid* grid;
};
