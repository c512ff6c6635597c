#include "OrvUtil/NumKeys.h"

#include "system/Messages.h"

namespace {

constexpr TColor standaardBegin = 13883868, standaardEind = 10267569;

TCanvasButton* Toets(TframeNumKeys* frame, const AnsiString& name, const AnsiString& caption, int tag,
                     int left, int top, int width, const AnsiString& font, int pixels, TColor begin,
                     TColor eind) {
    auto* b = new TCanvasButton(frame);
    b->SetName(name);
    b->SetParent(frame);
    b->SetBounds(left, top, width, 50);
    b->SetCaption(caption);
    b->SetTag(tag);
    b->SetColor(clBtnFace);
    b->SetPaintGradient(true);
    b->Gradient()->Direction = dVertical;
    b->Gradient()->BeginColor = begin;
    b->Gradient()->EndColor = eind;
    b->Font()->SetName(font);
    b->Font()->SetHeight(-pixels);
    b->Font()->SetColor(clBlack);
    return b;
}

}  // namespace

TframeNumKeys::TframeNumKeys(TComponent* Owner, std::set<e_SpecialNumKey> keys) : TFrame(Owner) {
    SetName("frameNumKeys");
    SetBounds(0, 0, 201, 202);
    SetTabStop(true);
    auto toets = [this](const AnsiString& name, const AnsiString& caption, int tag, int left, int top) {
        return Toets(this, name, caption, tag, left, top, 50, "Tahoma", 19, standaardBegin, standaardEind);
    };
    CanvasButton4 = toets("CanvasButton4", "7", 7, 0, 0);
    CanvasButton5 = toets("CanvasButton5", "8", 8, 50, 0);
    btn9 = toets("btn9", "9", 9, 100, 0);
    btnMinus = toets("btnMinus", "-", 11, 150, 0);
    CanvasButton10 = toets("CanvasButton10", "4", 4, 0, 50);
    CanvasButton11 = toets("CanvasButton11", "5", 5, 50, 50);
    btn6 = toets("btn6", "6", 6, 100, 50);
    // "\xDF" is the left arrow of the Wingdings symbol font.
    btnBackspace =
        Toets(this, "btnBackspace", "\xDF", 10, 150, 50, 50, "Wingdings", 19, standaardBegin, standaardEind);
    CanvasButton16 = toets("CanvasButton16", "1", 1, 0, 100);
    CanvasButton18 = toets("CanvasButton18", "2", 2, 50, 100);
    btn3 = toets("btn3", "3", 3, 100, 100);
    btnEnter = Toets(this, "btnEnter", "Enter", 13, 150, 100, 50, "Tahoma", 11, 8454143, 53456);
    btnNul = Toets(this, "btnNul", "0", 0, 0, 150, 100, "Tahoma", 19, standaardBegin, standaardEind);
    btnKomma = toets("btnKomma", ",", 12, 100, 150);
    btnAnnuleer = Toets(this, "btnAnnuleer", "Annuleer", 13, 150, 150, 50, "Tahoma", 11, 10526967, 2631846);

    for (TCanvasButton* b : {CanvasButton4, CanvasButton5, btn9, btnMinus, CanvasButton10, CanvasButton11,
                             btn6, btnBackspace, CanvasButton16, CanvasButton18, btn3, btnNul, btnKomma})
        b->OnClick = [this](TObject* s) { CanvasButton4Click(s); };
    btnEnter->OnClick = [this](TObject* s) { btnEnterClick(s); };
    btnAnnuleer->OnClick = [this](TObject* s) { btnAnnuleerClick(s); };

    // Shown special keys move into the free slots in order: beside "0" first, then the
    // right-hand column from the top down.
    int rechts = btn9->Left() + btn9->Width();
    const TPoint slots[5] = {{btn3->Left(), btnNul->Top()},
                             {rechts, btn9->Top()},
                             {rechts, btn6->Top()},
                             {rechts, btn3->Top()},
                             {rechts, btnNul->Top()}};
    const std::pair<e_SpecialNumKey, TCanvasButton*> speciaal[5] = {{snkKomma, btnKomma},
                                                                    {snkMinus, btnMinus},
                                                                    {snkBackspace, btnBackspace},
                                                                    {snkEnter, btnEnter},
                                                                    {snkAnnuleer, btnAnnuleer}};
    int vrij = 0;
    for (const auto& [key, knop] : speciaal) {
        if (!keys.count(key)) {
            knop->SetVisible(false);
            continue;
        }
        knop->SetVisible(true);
        knop->SetLeft(slots[vrij].X);
        knop->SetTop(slots[vrij].Y);
        ++vrij;
    }
}

void TframeNumKeys::CanvasButton4Click(TObject* Sender) {
    auto* knop = dynamic_cast<TCanvasButton*>(Sender);
    if (!knop) return;
    intptr_t tag = knop->Tag();
    char teken;
    if (tag >= 0 && tag <= 9)
        teken = static_cast<char>('0' + tag);
    else if (tag == 10)
        teken = 8;
    else if (tag == 11)
        teken = '-';
    else if (tag == 12)
        teken = ',';
    else if (tag == 13)
        teken = 13;
    else
        return;
    if (inputVeld)
        PostMessage(inputVeld->Handle(), WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(teken)), 1);
}

void TframeNumKeys::btnEnterClick(TObject*) {
    if (OnEnterClick) OnEnterClick(this);
}

void TframeNumKeys::btnAnnuleerClick(TObject*) {
    if (OnAnnuleerClick) OnAnnuleerClick(this);
}
