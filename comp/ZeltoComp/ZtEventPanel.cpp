#include "ZeltoComp/ZtEventPanel.h"

TZtEventPanel::TZtEventPanel(TComponent* AOwner) : TPanel(AOwner) {}

void TZtEventPanel::WMGetDlgCode(TMessage& Message) {
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
}

LRESULT TZtEventPanel::WndProc(UINT Msg, WPARAM WParam, LPARAM LParam) {
    if (Msg == WM_GETDLGCODE) {
        TMessage m{Msg, WParam, LParam, 0};
        WMGetDlgCode(m);
        return m.Result;
    }
    return TPanel::WndProc(Msg, WParam, LParam);
}
