#include "ZeltoComp/QGrid.h"

#include "ZeltoComp/Taal.h"

TQGrid::TQGrid(TComponent* AOwner) : TDrawGrid(AOwner) {
    SetDefaultRowHeight(20);
    SetRowCount(2);
    SetColCount(1);
    SetFixedCols(0);
    SetFixedRows(1);
    TGridOptions options = Options();
    options.insert(goColSizing);
    options.insert(goColMoving);
    SetOptions(options);
}

TInplaceEdit* TQGrid::CreateEditor() {
    if (!CreateEditorFunc) throw Exception(ZeltoComp::_TAAL("Nog geen CreateEditorFunc gezet!"));
    return CreateEditorFunc();
}
