#pragma once
// TZtEventPanel: a panel that takes keyboard input. It asks for arrow keys and characters,
// so they reach its key events instead of moving the focus.
#include "forms/ExtCtrls.h"

class TZtEventPanel : public TPanel {
public:
    explicit TZtEventPanel(TComponent* AOwner);

    // Answers the get-dialog-code message with 0x81: arrow keys and characters.
    void WMGetDlgCode(TMessage& Message);
    LRESULT WndProc(UINT Msg, WPARAM WParam, LPARAM LParam) override;
};
