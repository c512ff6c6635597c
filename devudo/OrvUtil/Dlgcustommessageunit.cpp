#include "OrvUtil/Dlgcustommessageunit.h"

#include <algorithm>
#include <memory>

#include "Devudo/ZadirSettings.h"
#include "OrvUtil/Dlggeluidenunit.h"
#include "Zelto/translation/Taal.h"
#include "Zelto/translation/VertaalForm.h"
#include "system/Clock.h"

namespace {

constexpr unsigned knoppenMasker = 0x07, iconMasker = 0x70;

// The three standard icons, 32 by 32: a red disc with a cross, a yellow triangle with an
// exclamation mark, a blue disc with an "i".
void TekenIcon(TCanvas* c, unsigned icon, int x, int y) {
    c->Pen()->Style = psSolid;
    c->Pen()->Width = 1;
    c->Brush()->Style = bsSolid;
    if (icon == 0x10) {
        c->Pen()->Color = 0x000080;
        c->Brush()->Color = clRed;
        c->Ellipse(x, y, x + 32, y + 32);
        c->Pen()->Color = clWhite;
        c->Pen()->Width = 3;
        c->MoveTo(x + 10, y + 10);
        c->LineTo(x + 22, y + 22);
        c->MoveTo(x + 22, y + 10);
        c->LineTo(x + 10, y + 22);
    } else if (icon == 0x30) {
        c->Pen()->Color = clBlack;
        c->Brush()->Color = clYellow;
        c->Polygon({TPoint{x + 16, y + 1}, TPoint{x + 31, y + 30}, TPoint{x + 1, y + 30}});
        c->Brush()->Color = clBlack;
        c->Rectangle(x + 15, y + 10, x + 18, y + 21);
        c->Rectangle(x + 15, y + 24, x + 18, y + 27);
    } else if (icon == 0x40) {
        c->Pen()->Color = clNavy;
        c->Brush()->Color = clBlue;
        c->Ellipse(x, y, x + 32, y + 32);
        c->Brush()->Color = clWhite;
        c->Pen()->Color = clWhite;
        c->Rectangle(x + 14, y + 7, x + 18, y + 11);
        c->Rectangle(x + 14, y + 14, x + 18, y + 26);
    }
}

}  // namespace

TdlgCustomMessage::TdlgCustomMessage(TComponent* Owner) : TForm(Owner) {
    build();
    DoCreate();
}

TdlgCustomMessage::TdlgCustomMessage(TComponent* Owner, const AnsiString& text, const AnsiString& caption,
                                     unsigned flags, bool noDefault, const AnsiString& soundName,
                                     const AnsiString& caption1, const AnsiString& caption2,
                                     const AnsiString& caption3)
    : TForm(Owner),
      messageText(text),
      titleText(caption),
      flags(flags),
      noDefault(noDefault),
      soundName(soundName),
      buttonCaption1(caption1),
      buttonCaption2(caption2),
      buttonCaption3(caption3) {
    build();
    DoCreate();
}

void TdlgCustomMessage::build() {
    SetName("dlgCustomMessage");
    SetCaption("CustomMessage");
    SetBorderStyle(bsDialog);
    SetClientWidth(313);
    SetClientHeight(121);
    SetFormStyle(fsStayOnTop);
    SetKeyPreview(true);
    SetPosition(poScreenCenter);

    pnlHoofd = new TPanel(this);
    pnlHoofd->SetName("pnlHoofd");
    pnlHoofd->SetParent(this);
    pnlHoofd->SetAlign(alClient);
    pnlHoofd->SetBevelOuter(bvNone);
    pnlHoofd->SetBorderWidth(8);
    pnlHoofd->SetCaption("");

    pnlIcon = new TPanel(this);
    pnlIcon->SetName("pnlIcon");
    pnlIcon->SetParent(pnlHoofd);
    pnlIcon->SetAlign(alClient);
    pnlIcon->SetBevelInner(bvRaised);
    pnlIcon->SetBevelOuter(bvLowered);
    pnlIcon->SetCaption("");

    pbIcon = new TPaintBox(this);
    pbIcon->SetName("pbIcon");
    pbIcon->SetParent(pnlIcon);
    pbIcon->SetAlign(alClient);
    pbIcon->OnPaint = [this](TObject* s) { pbIconPaint(s); };

    pnlKnoppen = new TPanel(this);
    pnlKnoppen->SetName("pnlKnoppen");
    pnlKnoppen->SetParent(this);
    pnlKnoppen->SetAlign(alBottom);
    pnlKnoppen->SetHeight(41);
    pnlKnoppen->SetBevelOuter(bvNone);
    pnlKnoppen->SetCaption("");

    tmrUitstelAnnuleren = new TTimer(this);
    tmrUitstelAnnuleren->SetName("tmrUitstelAnnuleren");
    tmrUitstelAnnuleren->SetEnabled(false);
    tmrUitstelAnnuleren->SetInterval(100);
    tmrUitstelAnnuleren->SetOnTimer([this](TObject* s) { tmrUitstelAnnulerenTimer(s); });

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

void TdlgCustomMessage::FormCreate(TObject*) {
    if (!_TAAL_ReplaceStrings(this)) return;
    shownText = messageText;
    SetCaption(titleText);
}

bool TdlgCustomMessage::zonderKnoppen() const {
    unsigned set = flags & knoppenMasker;
    return set != 0 && set != 1 && set != 3 && set != 4;
}

void TdlgCustomMessage::FormShow(TObject*) {
    TCanvas* canvas = pbIcon->Canvas();
    canvas->Font()->Assign(*pbIcon->Font());
    TRect r{64, 8, 264, 9};
    canvas->DrawText(shownText, r, DT_CALCRECT | DT_NOPREFIX);
    int breedte = (r.Right - r.Left) / 3;
    breedte = std::max(breedte, 200);
    breedte = std::min(breedte, (Screen->Width() / 4) * 3);
    r.Right = 64 + breedte;
    canvas->DrawText(shownText, r, DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK);
    int tekstHoogte = r.Bottom - r.Top;
    int h = tekstHoogte + 24;
    if (h < 64) {
        h = 64;
        r.Top = (64 - tekstHoogte) / 2;
        r.Bottom = r.Top + tekstHoogte;
    }
    textRect = r;
    SetWidth(std::max(Width() - pnlIcon->Width() + (r.Right - r.Left) + 72, 280));
    SetHeight(Height() - pnlIcon->Height() + h);

    switch (flags & knoppenMasker) {
        case 0:
            CreateButton(1, 1, buttonCaption1.IsEmpty() ? _TAAL("OK") : buttonCaption1, mrOk);
            if (delayedEnable) {
                delayedButton->SetEnabled(false);
                StartUitstelAnnuleren();
            }
            break;
        case 1:
            CreateButton(1, 2, buttonCaption1.IsEmpty() ? _TAAL("OK") : buttonCaption1, mrOk);
            CreateButton(2, 2, buttonCaption2.IsEmpty() ? _TAAL("Annuleer") : buttonCaption2, mrCancel);
            break;
        case 3:
            CreateButton(1, 3, buttonCaption1.IsEmpty() ? _TAAL("Ja") : buttonCaption1, mrYes);
            CreateButton(2, 3, buttonCaption2.IsEmpty() ? _TAAL("Nee") : buttonCaption2, mrNo);
            CreateButton(3, 3, buttonCaption3.IsEmpty() ? _TAAL("Annuleer") : buttonCaption3, mrCancel);
            break;
        case 4:
            CreateButton(1, 2, buttonCaption1.IsEmpty() ? _TAAL("Ja") : buttonCaption1, mrYes);
            CreateButton(2, 2, buttonCaption2.IsEmpty() ? _TAAL("Nee") : buttonCaption2, mrNo);
            break;
        default:
            break;  // the other sets have no buttons; Escape closes such a box
    }

    // Centred on the screen with its final size.
    SetBounds((Screen->Width() - Width()) / 2, (Screen->Height() - Height()) / 2, Width(), Height());

    if (soundName.IsEmpty())
        MessageBeep(flags & iconMasker);
    else
        PlayCustomSound(soundName);
}

int TdlgCustomMessage::LeftPos(int n, int m) const {
    return (Width() - (88 * m - 7)) / 2 + 88 * (n - 1);
}

void TdlgCustomMessage::CreateButton(int n, int m, const AnsiString& caption, TModalResult result) {
    auto* knop = new TButton(this);
    knop->SetName("btnKnop" + AnsiString(n));
    knop->SetParent(pnlKnoppen);
    knop->SetBounds(LeftPos(n, m), 0, 81, 33);
    knop->SetCaption(caption);
    knop->SetModalResult(result);
    knop->SetDefault(!noDefault);
    knop->SetTabStop(!noDefault);
    knop->SetCancel(false);
    if (m == 1) delayedButton = knop;
}

void TdlgCustomMessage::pbIconPaint(TObject*) {
    TCanvas* c = pbIcon->Canvas();
    TekenIcon(c, flags & iconMasker, 16, (pnlIcon->Height() - 32) / 2);
    c->Brush()->Style = bsClear;
    c->Font()->Assign(*pbIcon->Font());
    TRect r = textRect;
    c->DrawText(shownText, r, DT_NOPREFIX | DT_WORDBREAK | DT_VCENTER);
}

void TdlgCustomMessage::FormKeyDown(TObject*, WORD& Key, TShiftState) {
    // A box without buttons can only be closed with Escape, whatever its mode.
    if (!noDefault && !zonderKnoppen()) return;
    if (Key == VK_RETURN) {
        Key = 0;
    } else if (Key == VK_ESCAPE) {
        Key = 0;
        SetModalResult(mrCancel);
    }
}

void TdlgCustomMessage::FormClose(TObject*, TCloseAction&) {
    if (delayedEnable) StopUitstelAnnuleren();
}

void TdlgCustomMessage::StartUitstelAnnuleren() {
    delayMsec = Devudo::ZadirSettings::ReadInteger("PvZadir", "Algemeen", "UitstelAnnulerenMsec", 1000);
    delayStart = GetTickCount();
    tmrUitstelAnnuleren->SetEnabled(true);
}

void TdlgCustomMessage::StopUitstelAnnuleren() {
    tmrUitstelAnnuleren->SetEnabled(false);
}

void TdlgCustomMessage::tmrUitstelAnnulerenTimer(TObject*) {
    uint32_t verstreken = GetTickCount() - delayStart;
    if (static_cast<int64_t>(verstreken) > delayMsec) {
        StopUitstelAnnuleren();
        if (delayedButton) delayedButton->SetEnabled(true);
    }
}

namespace {

int Toon(const AnsiString& text, const AnsiString& caption, unsigned flags, bool noDefault,
         const AnsiString& soundName, const AnsiString& c1, const AnsiString& c2) {
    std::unique_ptr<TdlgCustomMessage> box(new TdlgCustomMessage(Application->MainForm(), text, caption,
                                                                 flags, noDefault, soundName, c1, c2, ""));
    return box->ShowModal();
}

}  // namespace

int CustomMessage(const AnsiString& text, const AnsiString& caption, unsigned flags, bool noDefault,
                  const AnsiString& soundName) {
    return Toon(text, caption, flags, noDefault, soundName, "", "");
}

int CustomError(const AnsiString& text, const AnsiString& caption, int flags) {
    return CustomMessage(text, caption, static_cast<unsigned>(flags) | 0x10, false, "");
}

int CustomWarning(const AnsiString& text, const AnsiString& caption, int flags) {
    return CustomMessage(text, caption, static_cast<unsigned>(flags) | 0x30, false, "");
}

int CustomWarning(const AnsiString& text, const AnsiString& caption, const AnsiString& caption1,
                  const AnsiString& caption2, int flags) {
    return Toon(text, caption, static_cast<unsigned>(flags) | 0x30, false, "", caption1, caption2);
}

int CustomInfo(const AnsiString& text, const AnsiString& caption, int flags) {
    return CustomMessage(text, caption, static_cast<unsigned>(flags) | 0x40, false, "");
}
