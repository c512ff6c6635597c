// The grid view's printing: the page set-up dialog, the paged table on the printer (in
// hundredths of a millimetre with y growing upward, integer arithmetic throughout) and the
// same column logic on any other canvas in device pixels (PaintTo).
#include <algorithm>

#include "ZeltoComp/GridView.h"
#include "ZeltoComp/MargeDlg.h"
#include "ZeltoComp/Taal.h"
#include "forms/Dialogs.h"
#include "rtl/DateTime.h"
#include "rtl/SysUtils.h"
#include "system/Clock.h"

using ZeltoComp::_TAAL;

namespace {
const char* const kJobTitel = "Zelto overzicht";
constexpr unsigned kTekstVlaggen = DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX | DT_END_ELLIPSIS;

unsigned Uitlijning(TGridBase::ColumnJustifyModeType mode) {
    return mode == 1 ? DT_CENTER : mode == 2 ? DT_RIGHT : DT_LEFT;
}

void Lijn(TCanvas* c, int x1, int y1, int x2, int y2) {
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
}

int Regelovergangen(const AnsiString& tekst) {
    int n = 0;
    for (char ch : tekst.str())
        if (ch == '#' || ch == '\n') ++n;
    return n;
}
}  // namespace

TMargeDlg* TGridView::MargeDlg() const {
    return FMargeDlg.get();
}

AnsiString TGridView::TitelDispStr(const AnsiString& Titel) {
    std::string s = Titel.str();
    for (char& c : s)
        if (c == '#' || c == '\n') c = '/';
    return AnsiString(s);
}

int TGridView::TotaalAantalRegels() const {
    return RowCount() - FixedRows();
}

void TGridView::PrintZetKopRegels(const AnsiString& Titel, TStrings* Regels) {
    FPrintTitel = Titel;
    if (!Regels) return;
    if (!FKopRegels) FKopRegels = std::make_unique<TStringList>();
    FKopRegels->Clear();
    for (int i = 0; i < Regels->Count; ++i) FKopRegels->Add(Regels->Strings[i]);
}

int TGridView::Print() {
    if (!FAfdrukbaar || !FHeeftData) return -2;
    TMargeDlg* dlg = FMargeDlg.get();
    if (!dlg) return -1;
    while (dlg->FPrinter && dlg->FPrinter->Printing()) {
        const int antwoord = Application->MessageBox(
            _TAAL("Wacht totdat printer gereed is met afdrukken en\ndruk op \"Nogmaals\" om het opnieuw te "
                  "proberen."),
            _TAAL("Afdrukken"), MB_RETRYCANCEL | MB_ICONEXCLAMATION);
        if (antwoord != IDRETRY) return -3;
        Sleep(2500);
    }
    InitMargeDlg();
    return dlg->ShowModal() == mrOk ? 0 : -1;
}

void TGridView::InitMargeDlg() {
    TMargeDlg* dlg = FMargeDlg.get();
    if (!dlg) return;
    TCheckListBox* lijst = dlg->lstbxKolommen;
    lijst->Items()->Clear();
    for (int c = 0; c < ColCount(); ++c) {
        AnsiString tekst;
        KolomStrukt* k = GetKolomStruct(c);
        if (c < FixedCols())
            tekst = "[" + _TAAL("sel") + "]";
        else if (k && k->Breedte == 9999)
            tekst = "[" + _TAAL("lijn") + "]";
        else
            tekst = TitelDispStr(k ? k->Titel : Cells(c, 0));
        lijst->Items()->Add(tekst);
        lijst->SetChecked(lijst->Items()->Count - 1, true);
    }
    dlg->memoKopregels->Lines()->Clear();
    if (FKopRegels)
        for (int i = 0; i < FKopRegels->Count; ++i) dlg->memoKopregels->Lines()->Add(FKopRegels->Strings[i]);
    dlg->SetCaption(_TAAL("Afdrukken") + ": " + FPrintTitel);
    dlg->chkbxAccentRijen->SetEnabled(ztItemsAccentueren);
    if (!ztItemsAccentueren) dlg->chkbxAccentRijen->SetChecked(false);
}

void TGridView::GegevensMargeDlg() {
    if (!FKopRegels) FKopRegels = std::make_unique<TStringList>();
    FKopRegels->Clear();
    TMargeDlg* dlg = FMargeDlg.get();
    if (!dlg) return;
    TStrings* regels = dlg->memoKopregels->Lines();
    for (int i = 0; i < regels->Count; ++i) {
        const AnsiString regel = TrimRight(regels->Strings[i]);
        if (!regel.IsEmpty() || FKopRegels->Count > 0) FKopRegels->Add(regel);
    }
    while (FKopRegels->Count > 0 && FKopRegels->Strings[FKopRegels->Count - 1].IsEmpty())
        FKopRegels->Delete(FKopRegels->Count - 1);
}

void TGridView::SetupPrinter(TPrinter* Printer) {
    TCanvas* c = Printer->Canvas();
    c->SetMapMode(MM_HIMETRIC);
    c->Brush()->Color = clWhite;
    TMargeDlg* dlg = FMargeDlg.get();
    const TFont* font = dlg ? dlg->FontDialog->Font() : Font();
    c->Font()->SetName(font->Name());
    c->Font()->SetStyle(font->Style());
    // The point size must hold under the metric mapping, where a unit is not a pixel.
    c->Font()->SetSize(font->Size() * 2540 / c->GetDeviceCaps(LOGPIXELSY));
}

int TGridView::ColumnWidth(TCanvas* Canvas, TStringGrid* Grid, int Kolom) {
    auto* basis = dynamic_cast<TGridBase*>(Grid);
    int breedste = 0;
    for (int r = 0; r < Grid->RowCount(); ++r) {
        TColor achter, voor;
        TFontStyles stijl;
        if (!basis || !basis->CellPropertiesGet(Kolom, r, achter, voor, stijl)) stijl = {};
        Canvas->Font()->SetStyle(stijl);
        const int w = r == 0 ? BepaalBreedtsteKopregel(Grid->Cells(Kolom, 0), Canvas)
                             : Canvas->TextWidth(Grid->Cells(Kolom, r));
        breedste = std::max(breedste, w);
    }
    return breedste + 10;
}

int TGridView::PrintRoutine() {
    TMargeDlg* dlg = FMargeDlg.get();
    if (!dlg || !dlg->FPrinter) return 0;
    TPrinter* prn = dlg->FPrinter;
    const TDateTime nu = Now();
    const int rijen = RowCount();
    GegevensMargeDlg();
    prn->Title = kJobTitel;
    prn->BeginDoc();
    SetupPrinter(prn);
    TCanvas* cv = prn->Canvas();
    const bool accent = dlg->chkbxAccentRijen->Enabled() && dlg->chkbxAccentRijen->Checked();
    const TColor accentKleur = dlg->GetAccentKleur();
    const bool horizontaal = dlg->chkbxHorizontaal->Checked();
    const bool verticaal = dlg->chkbxVerticaal->Checked();

    int hl = 1;
    for (int c = 0; c < ColCount(); ++c) hl = std::max(hl, 1 + Regelovergangen(Cells(c, 0)));

    const int dx = cv->GetDeviceCaps(LOGPIXELSX), dy = cv->GetDeviceCaps(LOGPIXELSY);
    const int paginaBreedte = cv->GetDeviceCaps(PHYSICALWIDTH) * 2540 / dx;
    const int paginaHoogte = cv->GetDeviceCaps(PHYSICALHEIGHT) * 2540 / dy;
    const int offsetX = cv->GetDeviceCaps(PHYSICALOFFSETX) * 2540 / dx;
    const int offsetY = cv->GetDeviceCaps(PHYSICALOFFSETY) * 2540 / dy;
    const int x0 = dlg->FMargeLinks - offsetX;
    const int y0 = offsetY - dlg->FMargeBoven;
    const int xr = x0 + paginaBreedte - dlg->FMargeLinks - dlg->FMargeRechts;
    const int ph = paginaHoogte - dlg->FMargeBoven - dlg->FMargeOnder;
    const int yb = y0 - ph;

    std::vector<AnsiString> titels;
    if (!FPrintTitel.IsEmpty()) titels.push_back(FPrintTitel);
    for (int i = 0; FKopRegels && i < FKopRegels->Count; ++i) titels.push_back(FKopRegels->Strings[i]);
    if (titels.empty()) titels.push_back("");
    const int L = cv->TextHeight("Pp") + 100;
    const int T = static_cast<int>(titels.size()) * L;

    // A page on which not a single row fits still carries one row: dividing by the rows per
    // page, and moving to a new page, needs at least one.
    const int perPagina = std::max(1, (ph - T - 375) / L - hl);
    const int paginas = (rijen - 1) / perPagina + ((rijen - 1) % perPagina > 0 ? 1 : 0);

    cv->Pen()->Width = 20;
    cv->Pen()->Color = clBlack;
    std::vector<int> xs{x0}, cols;
    for (int c = 0; c < ColCount() && c < dlg->lstbxKolommen->Items()->Count; ++c) {
        if (!dlg->lstbxKolommen->Checked(c)) continue;
        cols.push_back(c);
        KolomStrukt* k = GetKolomStruct(c);
        const int w = k && k->Breedte == 9999 ? 70 : ColumnWidth(cv, this, c) + 300;
        if (xs.back() + w > xr) {
            if (k && (k->Type == tChar || k->Type == tCString || k->Type == tAnsiString)) xs.push_back(xr);
            break;
        }
        xs.push_back(xs.back() + w);
    }
    const int nkol = static_cast<int>(xs.size()) - 1;
    const int xe = xs.back();
    const int xt = std::max(xr * 66 / 100, xe);

    int rij = FixedRows(), pagina = 1;
    while (rij < rijen) {
        dlg->lblPagina->SetCaption(_TAAL("Pagina") + " " + IntToStr(pagina) + " " + _TAAL("van") + " " +
                                   IntToStr(paginas));
        dlg->lblPagina->Repaint();
        cv->Font()->SetStyle({});
        const AnsiString kop = _TAAL("Datum") + ": " + DateTimeToStr(nu) + "  " + _TAAL("Pagina") + ": " +
                               IntToStr(pagina) + " " + _TAAL("van") + " " + IntToStr(paginas);
        TRect r{x0 + 100, y0 - 60, xt - 200, y0 - L};
        cv->DrawText(kop, r, kTekstVlaggen | DT_RIGHT);
        for (size_t k = 0; k < titels.size(); ++k) {
            const int ki = static_cast<int>(k);
            TRect tr{x0 + 100, y0 - ki * L - 60, xt - 200, y0 - (ki + 1) * L};
            cv->DrawText(titels[k], tr, kTekstVlaggen | DT_LEFT);
        }
        cv->Polyline({{x0, y0}, {xt, y0}, {xt, y0 - T}, {x0, y0 - T}, {x0, y0}});
        int y = y0 - T - 250;
        if (FixedRows() >= 1) {
            cv->Polyline({{x0, y}, {xe + 1, y}, {xe + 1, y - hl * L}, {x0, y - hl * L}, {x0, y}});
            for (int i = 0; i < nkol; ++i) {
                const int c = cols[static_cast<size_t>(i)];
                TRect hr{xs[static_cast<size_t>(i)] + 100, y - 60, xs[static_cast<size_t>(i) + 1] - 200,
                         y - hl * L};
                cv->DrawText(
                    Cells(c, 0), hr,
                    DT_VCENTER | DT_NOCLIP | DT_NOPREFIX | DT_END_ELLIPSIS | Uitlijning(FDyn->Uitlijning[c]));
            }
            y = y - hl * L - 125;
        }
        Lijn(cv, x0, y, xe + 1, y);
        cv->Brush()->Color = clWhite;
        cv->Font()->SetColor(clBlack);
        int opPagina = 0;
        bool nieuwePagina = false;
        while (rij < rijen) {
            dlg->pbPrinten->SetPosition(rij * 100 / rijen);
            if (y - L < yb && opPagina > 0) {
                if (!horizontaal) Lijn(cv, xs[0], y, xe, y);
                prn->NewPage();
                ++pagina;
                SetupPrinter(prn);
                cv->Pen()->Width = 20;
                cv->Pen()->Color = clBlack;
                nieuwePagina = true;
                break;
            }
            const int yl = y - L;
            const int index = rij - FixedRows();
            const bool donker = accent && ztItemsAccentueren && !Accenten.empty() && index >= 0 &&
                                index < static_cast<int>(Accenten.size()) &&
                                Accenten[static_cast<size_t>(index)] % 2 != 0;
            for (int i = 0; i < nkol; ++i) {
                const int c = cols[static_cast<size_t>(i)];
                const int links = xs[static_cast<size_t>(i)], rechts = xs[static_cast<size_t>(i) + 1];
                TColor achter, voor;
                TFontStyles stijl;
                if (!CellPropertiesGet(c, rij, achter, voor, stijl)) stijl = {};
                cv->Font()->SetStyle(stijl);
                if (donker) {
                    const TColor oud = cv->Brush()->Color;
                    cv->Brush()->Color = accentKleur;
                    cv->FillRect(TRect{links, y - (horizontaal ? cv->Pen()->Width : 0), rechts, yl});
                    cv->Brush()->Color = oud;
                }
                cv->Brush()->Style = bsClear;
                TRect cr{links + 100, y - 60, rechts - 200, yl};
                cv->DrawText(Cells(c, rij), cr, kTekstVlaggen | Uitlijning(FDyn->Uitlijning[c]));
                cv->Brush()->Style = bsSolid;
                if (i == 0 || verticaal) Lijn(cv, links, y, links, yl);
            }
            if (rij == rijen - 1 || horizontaal) Lijn(cv, xs[0], yl, xe, yl);
            Lijn(cv, xe, y, xe, yl);
            y = yl;
            ++rij;
            ++opPagina;
        }
        (void)nieuwePagina;
    }
    prn->EndDoc();
    return 0;
}

// ---- drawing rows on another canvas ----

namespace {
int NaarApparaat(int d, int n) {
    return (d * n + 1270) / 2540;
}
int RegelHoogte(TCanvas* c) {
    return NaarApparaat(c->GetDeviceCaps(LOGPIXELSY), 100) + c->TextHeight("Pp");
}
}  // namespace

int TGridView::AantalRegels(TCanvas* Canvas, TRect Gebied) {
    return (Gebied.Bottom - Gebied.Top) / RegelHoogte(Canvas) - 1;
}

void TGridView::SetRectHoogte(TCanvas* Canvas, TRect& Gebied, int Aantal) {
    Gebied.Bottom = (Aantal + 1) * RegelHoogte(Canvas) + Gebied.Top;
}

void TGridView::PaintTo(TCanvas* Canvas, TRect Gebied, int EersteRij) {
    const int dx = Canvas->GetDeviceCaps(LOGPIXELSX), dy = Canvas->GetDeviceCaps(LOGPIXELSY);
    const int links = NaarApparaat(dx, 100), rechts = NaarApparaat(dx, 200), tussen = NaarApparaat(dy, 20);
    const int h = RegelHoogte(Canvas);
    int r = AantalRegels(Canvas, Gebied);
    if (TotaalAantalRegels() < EersteRij + r - 1) r = TotaalAantalRegels() - EersteRij + 1;

    std::vector<int> xs{Gebied.Left}, cols;
    for (int c = 0; c < ColCount(); ++c) {
        cols.push_back(c);
        KolomStrukt* k = GetKolomStruct(c);
        const int w = k && k->Breedte == 9999 ? 70 : ColumnWidth(Canvas, this, c) + links + rechts;
        if (xs.back() + w > Gebied.Right) {
            if (k && (k->Type == tChar || k->Type == tCString || k->Type == tAnsiString))
                xs.push_back(Gebied.Right);
            break;
        }
        xs.push_back(xs.back() + w);
    }
    const int nkol = static_cast<int>(xs.size()) - 1;
    const int laatste = xs.back();

    Canvas->Brush()->Style = bsSolid;
    Canvas->Brush()->Color = clBlack;
    Canvas->Font()->SetColor(clWhite);
    Canvas->FillRect(TRect{Gebied.Left, Gebied.Top, laatste, Gebied.Top + h});
    for (int i = 0; i < nkol; ++i) {
        const int c = cols[static_cast<size_t>(i)];
        TColor achter, voor;
        TFontStyles stijl;
        if (!CellPropertiesGet(c, 0, achter, voor, stijl)) stijl = {};
        Canvas->Font()->SetStyle(stijl);
        TRect kr{xs[static_cast<size_t>(i)] + links, Gebied.Top + 11, xs[static_cast<size_t>(i) + 1] - rechts,
                 Gebied.Top + h};
        Canvas->Brush()->Style = bsClear;
        Canvas->DrawText(Cells(c, 0), kr, kTekstVlaggen | Uitlijning(FDyn->Uitlijning[c]));
        Canvas->Brush()->Style = bsSolid;
    }
    Canvas->Font()->SetColor(clBlack);
    Canvas->Brush()->Color = clWhite;
    for (int k = EersteRij; k <= EersteRij + r - 1; ++k) {
        const int j = k - EersteRij + 1;
        const int rij = k;
        if (rij < FixedRows() || rij >= RowCount()) continue;
        for (int i = 0; i < nkol; ++i) {
            const int c = cols[static_cast<size_t>(i)];
            TColor achter = clWhite, voor = clBlack;
            TFontStyles stijl;
            if (!CellPropertiesGet(c, rij, achter, voor, stijl)) {
                achter = clWhite;
                voor = clBlack;
                stijl = {};
            }
            Canvas->Font()->SetStyle(stijl);
            Canvas->Font()->SetColor(voor);
            Canvas->Brush()->Color = achter;
            if (achter != clWhite)
                Canvas->FillRect(TRect{xs[static_cast<size_t>(i)], Gebied.Top + j * h,
                                       xs[static_cast<size_t>(i) + 1], Gebied.Top + (j + 1) * h});
            TRect cr{xs[static_cast<size_t>(i)] + links, Gebied.Top + j * h + tussen,
                     xs[static_cast<size_t>(i) + 1] - rechts, Gebied.Top + (j + 1) * h};
            Canvas->Brush()->Style = bsClear;
            Canvas->DrawText(Cells(c, rij), cr, kTekstVlaggen | Uitlijning(FDyn->Uitlijning[c]));
            Canvas->Brush()->Style = bsSolid;
        }
    }
    Canvas->Brush()->Style = bsClear;
    Canvas->Pen()->Color = clBlack;
    Canvas->Rectangle(Gebied.Left, Gebied.Top, laatste, Gebied.Top + (r + 1) * h);
    for (int i = 1; i < nkol; ++i)
        Lijn(Canvas, xs[static_cast<size_t>(i)], Gebied.Top + h, xs[static_cast<size_t>(i)],
             Gebied.Top + (r + 1) * h);
    for (int m = 1; m <= r - 1; ++m)
        Lijn(Canvas, Gebied.Left, Gebied.Top + (m + 1) * h, laatste, Gebied.Top + (m + 1) * h);
    Canvas->Brush()->Style = bsSolid;
}
