#include "Zelto/dialogs/WachtenDlg.h"

TfrmWachtenDlg::TfrmWachtenDlg(TComponent* AOwner) : TForm(AOwner) {
    SetName("frmWachtenDlg");
    SetBorderStyle(bsDialog);
    SetClientWidth(369);
    SetClientHeight(95);
    SetCaption("Even geduld A.U.B.");
    SetFormStyle(fsStayOnTop);
    SetPosition(poScreenCenter);
    Font()->SetName("Tahoma");
    Font()->SetSize(8);

    Panel1 = new TPanel(this);
    Panel1->SetName("Panel1");
    Panel1->SetParent(this);
    Panel1->SetBounds(0, 0, 369, 49);
    Panel1->SetAlign(alTop);
    Panel1->SetBevelOuter(bvNone);
    Panel1->SetCaption("Bezig met zoeken naar nieuw kaartnummer...");
    Panel1->SetParentFont(false);
    Panel1->Font()->SetName("Tahoma");
    Panel1->Font()->SetSize(8);
    Panel1->Font()->SetStyle({fsBold});

    pbProgress = new TProgressBar(this);
    pbProgress->SetName("pbProgress");
    pbProgress->SetParent(this);
    pbProgress->SetBounds(8, 56, 353, 17);
    pbProgress->SetAnchors({akLeft, akTop, akRight});
    pbProgress->SetSmooth(true);
    pbProgress->SetMin(0);
    pbProgress->SetMax(0);
    pbProgress->SetPosition(0);
    DoCreate();
}
