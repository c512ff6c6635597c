#pragma once
// A touch numeric keypad as a frame. Its keys post characters to the input control set
// with SetInputVeld, as a physical keyboard would; the frame keeps no text and applies no
// editing rules. Enter and Annuleer post nothing: they raise the owner's events. The
// special keys asked for are packed into fixed slots, so the keypad has no holes.
#include <set>

#include "forms/CanvasButton.h"
#include "forms/Forms.h"

enum e_SpecialNumKey { snkKomma = 0, snkMinus = 1, snkBackspace = 2, snkEnter = 3, snkAnnuleer = 4 };

class TframeNumKeys : public TFrame {
public:
    // The set is used only here; other keys need a new frame.
    TframeNumKeys(TComponent* Owner, std::set<e_SpecialNumKey> keys);

    // The control that receives the characters (not owned); may be switched at any time.
    void SetInputVeld(TWinControl* control) { inputVeld = control; }
    TWinControl* InputVeld() const { return inputVeld; }

    TNotifyEvent OnEnterClick;
    TNotifyEvent OnAnnuleerClick;

    TCanvasButton* CanvasButton4;
    TCanvasButton* CanvasButton5;
    TCanvasButton* btn9;
    TCanvasButton* btnMinus;
    TCanvasButton* CanvasButton10;
    TCanvasButton* CanvasButton11;
    TCanvasButton* btn6;
    TCanvasButton* btnBackspace;
    TCanvasButton* CanvasButton16;
    TCanvasButton* CanvasButton18;
    TCanvasButton* btn3;
    TCanvasButton* btnEnter;
    TCanvasButton* btnNul;
    TCanvasButton* btnKomma;
    TCanvasButton* btnAnnuleer;

    // Digits, backspace, minus and comma.
    void CanvasButton4Click(TObject* Sender);
    void btnEnterClick(TObject* Sender);
    void btnAnnuleerClick(TObject* Sender);

private:
    TWinControl* inputVeld = nullptr;
};
