#include "OrvCcv/frmCcvBackgroundUnit.h"

TfrmCcvBackground::TfrmCcvBackground(TComponent* Owner) : TForm(Owner) {
    SetName("frmCcvBackground");
    SetCaption("");
    SetBorderStyle(bsNone);
    SetColor(clBlack);
    SetFormStyle(fsStayOnTop);
    SetWindowState(wsMaximized);
    DoCreate();
}
