#pragma once
// Wait window of long searches: a progress bar under a fixed text. Its user
// creates it without owner, sets the bar's maximum, shows it modelessly,
// moves the bar, and hides and frees it at the end. Not translated.
#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "forms/Forms.h"

class TfrmWachtenDlg : public TForm {
public:
    explicit TfrmWachtenDlg(TComponent* AOwner);
    TPanel* Panel1;
    TProgressBar* pbProgress;
};
