#pragma once
// TQGrid: a draw grid for list-style screens. It carries the options and events that the
// code driving it reads and fires, and takes its in-place editor from CreateEditorFunc; the
// grid itself acts on none of the options.
#include <functional>

#include "forms/Grids.h"

class TQGrid;
using TQRijGeselecteerdEvent = std::function<void(TQGrid* Sender, int Rij, bool Sel)>;
using TQRijEvent = std::function<void(TQGrid* Sender, int Rij)>;
using TQEditCanEditEvent = std::function<void(TQGrid* Sender, int ItemId, int Rij, bool& CanEdit)>;
using TQEditCellExitEvent = std::function<void(TQGrid* Sender, int ItemId, int Rij, bool ValueChanged)>;
using TQEditValueChangedEvent = std::function<void(TQGrid* Sender, int ItemId, int Rij)>;
using TQCanSelecteerRijEvent = std::function<void(TQGrid* Sender, int Rij, bool& CanSelect)>;

class TQGrid : public TDrawGrid {
public:
    // Row height 20, one fixed row, no fixed column, 2 rows of 1 column; columns can be
    // sized and moved.
    explicit TQGrid(TComponent* AOwner);

    bool QSelectieKolom = false;
    bool QRijenAccentueren = false;
    bool QFocusRij = true;
    bool QGeselecteerdeRijWeergeven = true;
    bool QHideFocus = true;
    bool QGroepeerOptie = false;
    bool QOptieButtons = true;
    bool QAfdrukkenOptie = true;
    bool QExporterenOptie = true;

    TNotifyEvent OnQClearGrid;
    TQRijGeselecteerdEvent OnQRijGeselecteerd;
    TNotifyEvent OnQVullenGereed;
    TQRijEvent OnQRijVeranderd;
    TQEditCanEditEvent OnQEditCanEdit;
    TQEditCellExitEvent OnQEditCellExit;
    TQEditValueChangedEvent OnQEditValueChanged;
    TQCanSelecteerRijEvent OnQCanSelecteerRij;

    // Supplies the in-place editor; without it asking for an editor fails.
    std::function<TInplaceEdit*()> CreateEditorFunc;

    // CreateEditorFunc's editor; Exception "Nog geen CreateEditorFunc gezet!" without one.
    TInplaceEdit* CreateEditor() override;
};
