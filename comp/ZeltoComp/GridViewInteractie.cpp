// The grid view's interaction: the popup menu, the selection column, drill-down, mouse, keys
// and focus, the in-place editor per column kind, cell values by name, column moving and the
// developers' diagnostic window.
#include <cstring>

#include "ZeltoComp/EditGetal.h"
#include "ZeltoComp/GridView.h"
#include "ZeltoComp/MargeDlg.h"
#include "ZeltoComp/Taal.h"
#include "ZeltoComp/ZoekenDlg.h"
#include "forms/Dialogs.h"
#include "forms/Menus.h"
#include "rtl/DateTime.h"
#include "rtl/SysUtils.h"
#include "system/Files.h"
#include "system/Messages.h"
#include "system/Process.h"

using ZeltoComp::_TAAL;

AnsiString TGridView::LayoutEditorPad = "c:\\Program Files\\Zelto\\GvlEdit.exe";

namespace {
AnsiString Quoted(const AnsiString& s) {
    return "\"" + s + "\"";
}
}  // namespace

// ---- the popup menu ----

TMenuItem* TGridView::NieuwMenuItem(const AnsiString& Caption, std::function<void(TObject*)> Handler) {
    auto* item = new TMenuItem(FMenu);
    item->SetCaption(Caption);
    if (Handler) item->OnClick = std::move(Handler);
    FMenu->Items()->Add(item);
    return item;
}

void TGridView::MaakMenu() {
    FMenu = new TPopupMenu(this);
    if (!Options().count(goRowSelect))
        NieuwMenuItem(_TAAL("&Kopi\xEB"
                            "ren"),
                      [this](TObject* s) { PopupMenuKopieren(s); });
    FItemZoeken = NieuwMenuItem(_TAAL("&Zoeken..."), [this](TObject* s) { PopupMenuZoeken(s); });
    FItemZoomIn = NieuwMenuItem("", [this](TObject* s) { PopupMenuClick(s); });
    FItemZoomIn->SetDefault(true);
    FItemLijn = NieuwMenuItem("-", nullptr);
    FItemAfdrukken = NieuwMenuItem(_TAAL("Af&drukken"), [this](TObject* s) { PopupMenuPrint(s); });
    FItemExporteren = NieuwMenuItem(_TAAL("&Exporteren"), [this](TObject* s) { PopupMenuExport(s); });
    FItemZoeken->SetEnabled(false);
    FItemZoeken->SetVisible(false);
    FItemZoomIn->SetVisible(false);
    FItemLijn->SetVisible(false);
    FItemAfdrukken->SetEnabled(false);
    FItemAfdrukken->SetVisible(false);
    FItemExporteren->SetEnabled(false);
    FItemExporteren->SetVisible(false);
    SetPopupMenu(FMenu);
}

void TGridView::ResetPopupMenu() {
    if (!FMenu) return;
    FItemZoeken->SetVisible(ztMenuZoeken);
    FItemAfdrukken->SetVisible(ztMenuAfdrukken);
    FItemExporteren->SetVisible(ztMenuExporteren);
    if (MenuItemCopyEnabled()) EnableMenuOptie(FMenu->Items()->Items(0), false);
    EnableMenuOptie(FItemZoeken, false);
    EnableMenuOptie(FItemAfdrukken, false);
    EnableMenuOptie(FItemExporteren, false);
}

void TGridView::EnableMenuOptie(TMenuItem* Item, bool Enabled) {
    if (Item) Item->SetEnabled(Enabled);
}

bool TGridView::GetMenuOptie(int Index) const {
    if (!FMenu || Index < 0 || Index >= FMenu->Items()->Count()) return false;
    return FMenu->Items()->Items(Index)->Enabled();
}

void TGridView::ClearPopupMenu() {
    if (!FMenu) return;
    if (PopupMenu() == FMenu) SetPopupMenu(nullptr);
    FMenu->Items()->Clear();
    delete FMenu;
    FMenu = nullptr;
    FItemZoeken = FItemZoomIn = FItemLijn = FItemAfdrukken = FItemExporteren = nullptr;
    FZoomInMenu = nullptr;
}

void TGridView::ZetCelItems(bool Kopie, bool Zoeken) {
    if (FMenu && MenuItemCopyEnabled()) {
        TMenuItem* kopie = FMenu->Items()->Items(0);
        kopie->SetEnabled(Kopie);
        kopie->SetShortCut(Kopie ? ShortCut('C', {ssCtrl}) : 0);
    }
    if (FItemZoeken) {
        FItemZoeken->SetEnabled(Zoeken);
        FItemZoeken->SetShortCut(Zoeken ? ShortCut(VK_F3, {}) : 0);
    }
}

bool TGridView::InDataGebied(int Kolom, int Rij) const {
    return Kolom >= FixedCols() && Kolom < ColCount() && Rij >= FixedRows() && Rij < RowCount();
}

int TGridView::MaakPopupMenu(int Kolom, int Rij) {
    if (!FMenu) return 0;
    GVZoomIn* zoom = InDataGebied(Kolom, Rij) ? GetZoomInObj(Kolom, Rij) : nullptr;
    FZoomInMenu = zoom;
    if (zoom) {
        FItemZoomIn->SetCaption(zoom->MenuNaam());
        FItemZoomIn->SetVisible(true);
        FItemLijn->SetVisible(ztMenuAfdrukken || ztMenuExporteren);
    } else {
        FItemZoomIn->SetCaption("");
        FItemZoomIn->SetVisible(false);
        FItemLijn->SetVisible(ztMenuZoeken && (ztMenuAfdrukken || ztMenuExporteren));
    }
    return 0;
}

void TGridView::PopupMenuClick(TObject*) {
    if (FZoomInMenu) FZoomInMenu->Zoom();
}

void TGridView::PopupMenuPrint(TObject*) {
    Print();
}

void TGridView::PopupMenuExport(TObject*) {
    Export();
}

TZoekenDlg* TGridView::ZoekenDlg() const {
    return FZoekenDlg.get();
}

void TGridView::PopupMenuZoeken(TObject*) {
    TZoekenDlg* dlg = FZoekenDlg.get();
    if (!dlg) return;
    const int kolom = Col();
    AnsiString titel;
    if (GetKolomStruct(kolom)) titel = GetKolomTitel(kolom);
    dlg->SetCaption(_TAAL("Zoeken in kolom") + " " + Quoted(titel));
    for (;;) {
        if (dlg->ShowModal() != mrOk) break;
        const AnsiString tekst = dlg->edtZoekTekst->Text();
        const int rij = ZoekInKolom(Row(), kolom, tekst, dlg->rdgrpRichting->ItemIndex() == 1,
                                    dlg->chkbxIdentieke->Checked(), dlg->chkbxHeelWoord->Checked());
        if (rij < 0) {
            Application->MessageBox(
                "'" + tekst.Trim() + "' " + _TAAL("niet (meer) gevonden in kolom") + " '" + titel + "'",
                _TAAL("Zoeken"), MB_OK | MB_ICONINFORMATION);
            break;
        }
        FocusRij(rij, kolom);
        if (dlg->chkbxSluiten->Checked()) break;
    }
    if (CanFocus()) SetFocus();
}

// ---- the selection column ----

bool TGridView::ToggleSelection(int Rij) {
    if (!ztMultiSelection || Rij < 0 || Rij >= RowCount()) return false;
    bool kan = true;
    if (OnCanRowSelect) OnCanRowSelect(this, Rij, kan);
    if (!kan) return false;
    SetCells(0, Rij, Cells(0, Rij) == "X" ? "" : "X");
    return true;
}

void TGridView::SelecteerAlles() {
    const AnsiString merk = Cells(0, 0) == "X" ? "" : "X";
    for (int r = 0; r < RowCount(); ++r) {
        bool kan = true;
        if (OnCanRowSelect) OnCanRowSelect(this, r, kan);
        if (kan) SetCells(0, r, merk);
    }
}

// ---- mouse ----

void TGridView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    FMuisX = X;
    FMuisY = Y;
    TWeakRef<TGridView> self = this;
    TGridBase::MouseDown(Button, Shift, X, Y);
    if (!self || !FHeeftData) return;
    int kolom = -1, rij = -1;
    MouseToCell(X, Y, kolom, rij);
    if (Button == mbRight) {
        if (EditModus()) return;
        // The copy and search items act on the current cell: never on a cell outside the data.
        if (!InDataGebied(kolom, rij) || FVullen) {
            ZetCelItems(false, false);
        } else {
            focusCell(kolom, rij);
            ZetCelItems(true, true);
        }
        MaakPopupMenu(kolom, rij);
        return;
    }
    if (!ztMultiSelection || kolom != 0 || rij < 0 || rij >= RowCount()) return;
    bool kan = true;
    if (OnCanRowSelect) OnCanRowSelect(this, rij, kan);
    if (!kan) return;
    if (rij == 0 && FixedRows() > 0) {
        SelecteerAlles();
        if (OnSelecteerRij) OnSelecteerRij(this, 0);
    } else if (rij >= FixedRows() && ToggleSelection(rij)) {
        if (OnSelecteerRij) OnSelecteerRij(this, rij);
    }
    Invalidate();
}

void TGridView::Click() {
    TGridBase::Click();
}

void TGridView::DblClick() {
    int kolom = -1, rij = -1;
    MouseToCell(FMuisX, FMuisY, kolom, rij);
    if (ztMultiSelection && kolom == 0) return;
    if (rij >= 0 && rij < FixedRows()) {
        if (FHeeftData && Options().count(goColSizing))
            if (KolomStrukt* k = GetKolomStruct(kolom)) AutoBreedteKolom(k);
        return;
    }
    if (!EditModus() && ztDblClickZoomIn && InDataGebied(kolom, rij))
        if (GVZoomIn* zoom = GetZoomInObj(kolom, rij)) {
            zoom->Zoom();
            return;
        }
    TGridBase::DblClick();
}

// ---- keys ----

void TGridView::ZoomInHuidig() {
    if (InDataGebied(Col(), Row()))
        if (GVZoomIn* zoom = GetZoomInObj(Col(), Row())) zoom->Zoom();
}

void TGridView::KeyPress(char& Key) {
    if (EditModus()) {
        if (Key == '\r' || Key == '\n') {
            WORD k = static_cast<unsigned char>(Key);
            EditKeyDownEvent(k, {});
            Key = static_cast<char>(k);
        }
    } else if (FHeeftData) {
        if (Key == '\r' && ztEnterZoomIn) {
            ZoomInHuidig();
            Key = 0;
        } else if (Key == ' ' && ztMultiSelection && Row() >= FixedRows() && Row() < RowCount()) {
            if (ToggleSelection(Row())) {
                if (OnSelecteerRij) OnSelecteerRij(this, Row());
                Invalidate();
            }
        }
    }
    TGridBase::KeyPress(Key);
}

void TGridView::KeyDown(WORD& Key, TShiftState Shift) {
    if (EditModus()) {
        EditKeyDownEvent(Key, Shift);
    } else if (Key == VK_END && Shift.Contains(ssCtrl) && Shift.Contains(ssAlt) && Shift.Contains(ssShift)) {
        DebugInfo();
        Key = 0;
    }
    TGridBase::KeyDown(Key, Shift);
}

void TGridView::KeyUp(WORD& Key, TShiftState Shift) {
    if (EditModus()) EditKeyUpEvent(Key, Shift);
    TGridBase::KeyUp(Key, Shift);
}

// ---- focus and cell changes ----

bool TGridView::SelectCell(int ACol, int ARow) {
    if (!EditModus() || Destroying()) return TGridBase::SelectCell(ACol, ARow);
    if (!EditMogelijk(ACol, ARow)) {
        Beep();
        return false;
    }
    WORD key = 0;
    const AnsiString tekst = EditorMode() ? InplaceEditor()->Text() : Cells(Col(), Row());
    if (!CallEditExit(Col(), Row(), tekst, key)) return false;
    return TGridBase::SelectCell(ACol, ARow);
}

void TGridView::DoEnter() {
    const bool wasEdit = EditModus();
    const bool altijd = ztEditorOptions.count(edAlwaysEdit) > 0;
    if (wasEdit && altijd) {
        PostMessage(Handle(), WM_KEYDOWN, VK_F2, 0);
        PostMessage(Handle(), WM_KEYUP, VK_F2, 0);
    }
    TGridBase::DoEnter();
    if (!altijd && !wasEdit && EditModus()) {
        HideEditor();
        PostMessage(Handle(), WM_KEYDOWN, VK_F2, 0);
        PostMessage(Handle(), WM_KEYUP, VK_F2, 0);
    }
}

void TGridView::DoExit() {
    if (EditModus() && !Destroying()) {
        WORD key = 0;
        const AnsiString tekst = EditorMode() ? InplaceEditor()->Text() : Cells(Col(), Row());
        if (!CallEditExit(Col(), Row(), tekst, key)) {
            if (CanFocus()) SetFocus();
            ShowEditor();
            return;
        }
        if (!ztEditorOptions.count(edAlwaysEdit)) {
            // The check just passed: leaving edit mode does not ask it again.
            const bool actief = FEditExitActief;
            FEditExitActief = false;
            SetEditMode(false, true);
            FEditExitActief = actief;
        }
    }
    TGridBase::DoExit();
}

AnsiString TGridView::GetEditMask(int ACol, int ARow) {
    TInplaceEditGetal* e = EditorGetal();
    KolomStrukt* k = ColCount() > 0 && FHeeftData ? GetKolomStruct(ACol) : nullptr;
    if (k && e) {
        switch (k->Type) {
            case tChar:
                e->Mode = TInplaceEditGetal::STRING;
                e->Digits = 1;
                e->Signed = e->AutoLeave = e->DisplayNul = false;
                break;
            case tCString:
            case tAnsiString:
            case tBestLayout:
                e->Mode = TInplaceEditGetal::STRING;
                e->Digits = k->MaxLen < 1 ? 1000 : k->MaxLen;
                e->Signed = false;
                e->AutoLeave = k->MaxLen >= 1;
                e->DisplayNul = false;
                break;
            case tShort:
            case tLong:
                e->Mode = TInplaceEditGetal::INTEGER;
                e->Digits = k->Lengte;
                e->Signed = !k->Unsigned;
                e->AutoLeave = true;
                e->DisplayNul = k->DispNul;
                break;
            case tDouble:
                e->Mode = TInplaceEditGetal::DOUBLE;
                e->Digits = k->Lengte - k->Deci - 1 - (k->Deci > 0 ? 1 : 0);
                e->Decimals = k->Deci;
                e->Signed = !k->Unsigned;
                e->AutoLeave = false;
                e->DisplayNul = k->DispNul;
                break;
            case tDatum:
                e->Mode = TInplaceEditGetal::STRING;
                e->Digits = k->Format.Length();
                e->Signed = e->AutoLeave = e->DisplayNul = false;
                break;
        }
    }
    return TGridBase::GetEditMask(ACol, ARow);
}

void TGridView::Resized() {
    TGridBase::Resized();
    if (FStatusPanelAan && FStatusPanel) {
        FStatusPanel->SetWidth(Width());
        if (FGauge) {
            int links = 0, breedte = 0;
            CalcGaugeBreedte(links, breedte);
            FGauge->SetLeft(links);
            FGauge->SetWidth(breedte);
        }
    }
}

void TGridView::ColumnMoved(int FromIndex, int ToIndex) {
    for (const auto& e : FKolomLijst) {
        if (!e->Zichtbaar || e->GridKolom < 0) continue;
        int g = e->GridKolom;
        if (g == FromIndex)
            g = ToIndex;
        else if (FromIndex < ToIndex && g > FromIndex && g <= ToIndex)
            --g;
        else if (FromIndex > ToIndex && g >= ToIndex && g < FromIndex)
            ++g;
        e->GridKolom = g;
        SetKolomProperties(e.get(), g);
    }
    TGridBase::ColumnMoved(FromIndex, ToIndex);
}

void TGridView::DisplayCursor() {
    if (EditModus()) {
        SetEditorOff();
        SetEditorOn();
    } else {
        SetEditorOn();
        SetEditorOff();
    }
}

void TGridView::EditSelectText() {
    if (ColCount() > 0 && FHeeftData)
        if (TInplaceEdit* e = InplaceEditor()) e->SelectAll();
}

// ---- cell values by name ----

bool TGridView::GetCellData(const AnsiString& Naam, int Rij, AnsiString& Tekst) {
    Tekst = "";
    KolomStrukt* k = GetKolomStruct(Naam);
    if (!k) IniFout("GetCellData(): Kolom " + Naam + " niet aanwezig!");
    if (!k->Zichtbaar || k->GridKolom < 0 || Rij < 0 || Rij >= RowCount() || k->GridKolom >= ColCount())
        return false;
    auto* cel = dynamic_cast<CelStrukt*>(ObjectGet(k->GridKolom, Rij));
    if (!cel || !cel->Data || cel->KolomIndex != k->Index) return false;
    const uint8_t* d = cel->Data.get();
    switch (k->Type) {
        case tChar:
            Tekst = AnsiString(static_cast<char>(d[0]));
            break;
        case tShort: {
            int16_t v;
            std::memcpy(&v, d, sizeof v);
            Tekst = k->Unsigned ? IntToStr(static_cast<int>(static_cast<uint16_t>(v))) : IntToStr(v);
            break;
        }
        case tLong: {
            int32_t v;
            std::memcpy(&v, d, sizeof v);
            Tekst = k->Unsigned ? AnsiString(std::to_string(static_cast<uint32_t>(v))) : IntToStr(v);
            break;
        }
        case tDouble: {
            double v;
            std::memcpy(&v, d, sizeof v);
            Tekst = FloatToStr(v);
            break;
        }
        case tDatum: {
            double v;
            std::memcpy(&v, d, sizeof v);
            Tekst = FormatDateTime(k->Format, TDateTime(v));
            break;
        }
        default:
            Tekst = AnsiString(reinterpret_cast<const char*>(d));
            break;
    }
    return true;
}

int TGridView::GetCellString(const AnsiString& Naam, int Rij, AnsiString& Tekst) {
    Tekst = "";
    KolomStrukt* k = GetKolomStruct(Naam);
    if (!k) IniFout("GetCellString(): Kolom " + Naam + " niet aanwezig!");
    if (!k->Zichtbaar || k->GridKolom < 0) IniFout("GetCellString(): Kolom " + Naam + " niet zichtbaar!");
    if (Rij >= 0 && Rij < RowCount() && k->GridKolom < ColCount()) Tekst = Cells(k->GridKolom, Rij);
    return k->GridKolom;
}

GVZoomIn* TGridView::GetCellZoomIn(const AnsiString& Naam, int Rij) {
    KolomStrukt* k = GetKolomStruct(Naam);
    if (!k) IniFout("GetCellZoomIn(): Kolom " + Naam + " niet aanwezig!");
    if (!k->Zichtbaar || k->GridKolom < 0) IniFout("GetCellZoomIn(): Kolom " + Naam + " niet zichtbaar!");
    return GetZoomInObj(k->GridKolom, Rij);
}

// ---- the developers' window ----

void TGridView::DebugInfo() {
    AnsiString tekst = "IniFileName: " + Quoted(FIniFileName) + "  IniPath: " + Quoted(ztIniPath) + "\n";
    tekst += "ColCount: " + IntToStr(ColCount()) + " (" + IntToStr(FixedCols()) +
             " fixed)  RowCount: " + IntToStr(RowCount()) + " (" + IntToStr(FixedRows()) + " fixed)\n";
    tekst += "KolomStruct info:\n(gridkolomnr, naam, titel, subkolom, breedte, lengte, deci, groep)\n\n";
    for (const auto& e : FKolomLijst) {
        tekst += IntToStr(e->GridKolom) + ", " + Quoted(e->Naam) + ", " + Quoted(e->Titel) + ", " +
                 IntToStr(e->SubKolom) + ", " + IntToStr(e->Breedte) + ", " + IntToStr(e->Lengte) + ", " +
                 IntToStr(e->Deci) + ", " + IntToStr(e->Groep);
        if (!e->Zichtbaar) tekst += " (niet zichtbaar)";
        tekst += "\n";
    }
    if (!FileExists(LayoutEditorPad)) {
        Application->MessageBox(tekst, "Debug info:", MB_OK);
        return;
    }
    tekst += "\nLayout aanpassen?";
    if (Application->MessageBox(tekst, "Debug info:", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    AnsiString pad = ztIniPath;
    std::string regel = "\"" + LayoutEditorPad.str() + "\" \"" + pad.str() + "\\" + FIniFileName.str() + "\"";
    STARTUPINFO si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION pi{};
    if (CreateProcess(nullptr, regel.data(), nullptr, nullptr, 0, 0, nullptr, nullptr, &si, &pi)) {
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
}
