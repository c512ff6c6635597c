#include "Zelto/dialogs/ScrollMessage.h"

#include <memory>
#include <vector>

#include "Zelto/dialogs/Meldingen.h"
#include "Zelto/translation/Taal.h"
#include "Zelto/translation/VertaalForm.h"
#include "system/Messages.h"

namespace ztlib {

TdlgScrollMessage::TdlgScrollMessage(TComponent* AOwner, const AnsiString& tekst, const AnsiString& caption,
                                     unsigned flags, bool geenDefaultKey, const AnsiString& geluid,
                                     const AnsiString& knop1, const AnsiString& knop2,
                                     const AnsiString& knop3)
    : TForm(AOwner),
      m_Tekst(tekst),
      m_Caption(caption),
      m_Flags(flags),
      m_GeenDefaultKey(geenDefaultKey),
      m_Geluid(geluid),
      m_Knop1(knop1),
      m_Knop2(knop2),
      m_Knop3(knop3) {
    SetName("dlgScrollMessage");
    SetBorderStyle(bsDialog);
    SetClientWidth(559);
    SetClientHeight(323);
    SetCaption("CustomMessage");
    SetPosition(poScreenCenter);
    SetKeyPreview(true);

    pnlHoofd = new TPanel(this);
    pnlHoofd->SetName("pnlHoofd");
    pnlHoofd->SetCaption("");
    pnlHoofd->SetParent(this);
    pnlHoofd->SetBounds(0, 0, 559, 282);
    pnlHoofd->SetBevelOuter(bvNone);
    pnlHoofd->SetBorderWidth(8);

    pnlIcon = new TPanel(this);
    pnlIcon->SetName("pnlIcon");
    pnlIcon->SetCaption("");
    pnlIcon->SetParent(pnlHoofd);
    pnlIcon->SetBevelInner(bvRaised);
    pnlIcon->SetBevelOuter(bvLowered);
    pnlIcon->SetBounds(8, 8, 543, 266);
    pnlIcon->SetAlign(alClient);

    pbIcon = new TPaintBox(this);
    pbIcon->SetName("pbIcon");
    pbIcon->SetParent(pnlIcon);
    pbIcon->SetBounds(2, 2, 63, 262);
    pbIcon->SetAlign(alLeft);
    pbIcon->OnPaint = [this](TObject* s) { pbIconPaint(s); };

    Memo = new TMemo(this);
    Memo->SetName("Memo");
    Memo->SetParent(pnlIcon);
    Memo->SetBounds(71, 8, 464, 250);
    Memo->SetAnchors({akLeft, akTop, akRight, akBottom});
    Memo->Font()->SetName("Courier New");
    Memo->Font()->SetSize(10);
    Memo->SetParentFont(false);
    Memo->SetReadOnly(true);
    Memo->SetScrollBars(ssBoth);
    Memo->SetWordWrap(false);
    Memo->SetWantReturns(false);
    Memo->SetText("Memo");
    Memo->SetTabStop(true);

    pnlKnoppen = new TPanel(this);
    pnlKnoppen->SetName("pnlKnoppen");
    pnlKnoppen->SetCaption("");
    pnlKnoppen->SetParent(this);
    pnlKnoppen->SetBounds(0, 282, 559, 41);
    pnlKnoppen->SetBevelOuter(bvNone);
    pnlKnoppen->SetAlign(alBottom);
    pnlHoofd->SetAlign(alClient);

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    DoCreate();
}

void TdlgScrollMessage::FormCreate(TObject*) {
    if (!_TAAL_ReplaceStrings(this)) return;
    SetCaption(m_Caption);
    Memo->Lines()->SetTextStr(m_Tekst);
}

void TdlgScrollMessage::FormShow(TObject*) {
    struct Knop {
        AnsiString tekst;
        TModalResult resultaat;
        bool annuleer;
    };
    auto of = [](const AnsiString& eigen, const char* standaard) {
        return eigen.IsEmpty() ? _TAAL(standaard) : eigen;
    };
    std::vector<Knop> knoppen;
    switch (m_Flags & 7) {
        case 1:
            knoppen = {{of(m_Knop1, "OK"), mrOk, false}, {of(m_Knop2, "Annuleer"), mrCancel, true}};
            break;
        case 3:
            knoppen = {{of(m_Knop1, "Ja"), mrYes, false},
                       {of(m_Knop2, "Nee"), mrNo, false},
                       {of(m_Knop3, "Annuleer"), mrCancel, true}};
            break;
        case 4:
            knoppen = {{of(m_Knop1, "Ja"), mrYes, false}, {of(m_Knop2, "Nee"), mrNo, true}};
            break;
        default:
            // The sets with abort, retry or continue are not offered; an OK
            // button keeps such a dialog closable.
            knoppen = {{of(m_Knop1, "OK"), mrOk, m_GeenDefaultKey}};
            break;
    }
    const int n = static_cast<int>(knoppen.size());
    const int links = (Width() - (88 * n - 7)) / 2;
    for (int i = 0; i < n; ++i) {
        auto* knop = new TButton(this);
        knop->SetParent(pnlKnoppen);
        knop->SetBounds(links + 88 * i, 0, 81, 33);
        knop->SetCaption(knoppen[static_cast<size_t>(i)].tekst);
        knop->SetModalResult(knoppen[static_cast<size_t>(i)].resultaat);
        knop->SetCancel(knoppen[static_cast<size_t>(i)].annuleer);
        knop->SetDefault(i == 0 && !m_GeenDefaultKey);
        knop->SetTabStop(!m_GeenDefaultKey);
    }
    if (m_Geluid.IsEmpty()) MessageBeep(m_Flags & 0x70);
}

void TdlgScrollMessage::FormKeyDown(TObject*, WORD& Key, TShiftState) {
    if (!m_GeenDefaultKey) return;
    if (Key == VK_RETURN) {
        Key = 0;
    } else if (Key == VK_ESCAPE) {
        Key = 0;
        SetModalResult(mrCancel);
    }
}

void TdlgScrollMessage::pbIconPaint(TObject*) {
    TColor kleur;
    const char* teken;
    switch (m_Flags & 0x70) {
        case 0x10:
            kleur = clRed;
            teken = "X";
            break;
        case 0x30:
            kleur = clYellow;
            teken = "!";
            break;
        case 0x40:
            kleur = clBlue;
            teken = "i";
            break;
        default:
            return;
    }
    TCanvas* canvas = pbIcon->Canvas();
    const int boven = (pnlIcon->Height() - 32) / 2;
    canvas->Brush()->Color = kleur;
    canvas->Pen()->Color = kleur;
    canvas->Rectangle(16, boven, 16 + 32, boven + 32);
    canvas->TextOut(16 + (32 - canvas->TextWidth(teken)) / 2, boven + (32 - canvas->TextHeight(teken)) / 2,
                    teken);
}

namespace {

int ToonDialoog(const AnsiString& tekst, const AnsiString& caption, unsigned flags, bool geenDefaultKey,
                const AnsiString& geluid, const AnsiString& knop1, const AnsiString& knop2) {
    int resultaat = 0;
    sys::SynchronizeOnMainThread([&] {
        std::unique_ptr<TdlgScrollMessage, TObjectFree> dlg(new TdlgScrollMessage(
            Application->MainForm(), tekst, caption, flags, geenDefaultKey, geluid, knop1, knop2, ""));
        resultaat = dlg->ShowModal();
    });
    return resultaat;
}

}  // namespace

int CustomScrollMessage(const AnsiString& tekst, const AnsiString& caption, unsigned flags,
                        bool geenDefaultKey, const AnsiString& geluid) {
    return ToonDialoog(tekst, caption, flags, geenDefaultKey, geluid, "", "");
}

int CustomScrollError(const AnsiString& tekst, const AnsiString& caption, int flags) {
    return CustomScrollMessage(tekst, caption, static_cast<unsigned>(flags) | 0x10, false, "");
}

int CustomScrollError(const AnsiString& tekst, const Exception& e, const AnsiString& caption, int flags) {
    return CustomScrollError(tekst + "\nUitzondering: " + e.ClassName() + "\n" + e.Message, caption, flags);
}

int CustomScrollWarning(const AnsiString& tekst, const AnsiString& caption, int flags) {
    return CustomScrollMessage(tekst, caption, static_cast<unsigned>(flags) | 0x30, false, "");
}

int CustomScrollWarning(const AnsiString& tekst, const AnsiString& caption, const AnsiString& knop1,
                        const AnsiString& knop2, int flags) {
    return ToonDialoog(tekst, caption, static_cast<unsigned>(flags) | 0x30, false, "", knop1, knop2);
}

int CustomScrollInfo(const AnsiString& tekst, const AnsiString& caption, int flags) {
    return CustomScrollMessage(tekst, caption, static_cast<unsigned>(flags) | 0x40, false, "");
}

}  // namespace ztlib
