// The grid view's edit mode: which columns may be edited and the order the cursor visits
// them, switching edit mode, the screen's check when a cell is left, the navigation keys,
// appending, inserting and deleting rows, and reformatting typed numbers.
#include <cstdlib>

#include "ZeltoComp/EditGetal.h"
#include "ZeltoComp/GridView.h"
#include "forms/Menus.h"
#include "rtl/SysUtils.h"

namespace {
// Clears a flag for the life of the object and puts its old value back.
class FlagUit {
public:
    explicit FlagUit(bool& flag) : flag_(flag), oud_(flag) { flag_ = false; }
    ~FlagUit() { flag_ = oud_; }
    FlagUit(const FlagUit&) = delete;
    FlagUit& operator=(const FlagUit&) = delete;

private:
    bool& flag_;
    bool oud_;
};

AnsiString Quoted(const AnsiString& s) {
    return "\"" + s + "\"";
}
}  // namespace

void TGridView::SetKolomEditLijst(TStrings* Lijst) {
    FKolomEditLijst->Clear();
    if (!Lijst) return;
    for (int i = 0; i < Lijst->Count; ++i) FKolomEditLijst->Add(Lijst->Strings[i]);
}

bool TGridView::EditKolomOk(int Kolom) {
    if (FKolomEditLijst->Count == 0) return true;
    bool ok = false;
    for (int i = 0; i < FKolomEditLijst->Count; ++i)
        if (GetKolomNummer(FKolomEditLijst->Strings[i]) == Kolom) ok = true;
    return ok;
}

bool TGridView::EditMogelijk(int Kolom, int Rij) {
    if (!EditKolomOk(Kolom)) return false;
    if (OnCanEditShow && !Destroying()) {
        bool kan = true;
        OnCanEditShow(this, Kolom, Rij, kan);
        return kan;
    }
    return true;
}

int TGridView::GetKolIndex(int Kolom) {
    const int n = FKolomEditLijst->Count;
    int beste = 0, afstand = -1;
    for (int i = 0; i < n; ++i) {
        const int g = GetKolomNummer(FKolomEditLijst->Strings[i]);
        if (g == Kolom) return i;
        const int d = std::abs(g - Kolom);
        if (afstand < 0 || d < afstand) {
            afstand = d;
            beste = i;
        }
    }
    return beste;
}

bool TGridView::EditPrevField(int Kolom, int Rij) {
    const int n = FKolomEditLijst->Count;
    if (n == 0) return false;
    int i = GetKolIndex(Kolom);
    for (;;) {
        if (--i < 0) {
            if (Rij - 1 < FixedRows()) return false;
            --Rij;
            i = n - 1;
        }
        const int kolom = GetKolomNummer(FKolomEditLijst->Strings[i]);
        if (EditMogelijk(kolom, Rij)) {
            FocusRij(Rij, kolom);
            return true;
        }
    }
}

bool TGridView::EditNextField(int Kolom, int Rij, bool ZelfdeRij) {
    const int n = FKolomEditLijst->Count;
    if (n == 0) return false;
    int i = GetKolIndex(Kolom);
    bool toegevoegd = false;
    for (;;) {
        if (++i >= n) {
            if (ZelfdeRij) return false;
            ++Rij;
            i = 0;
            if (Rij >= RowCount()) {
                // A row just appended without an editable cell: appending more would not help.
                if (!ztEditorOptions.count(edAddNewRow) || toegevoegd) return false;
                bool kan = true;
                if (OnEditCanAddRow) OnEditCanAddRow(this, kan, Row(), RowCount());
                if (!kan) return false;
                Rij = RijAchtervoegen(true);
                toegevoegd = true;
                if (OnEditNewRowAdded) OnEditNewRowAdded(this, Rij);
            }
        }
        const int kolom = GetKolomNummer(FKolomEditLijst->Strings[i]);
        if (EditMogelijk(kolom, Rij)) {
            FocusRij(Rij, kolom);
            return true;
        }
    }
}

bool TGridView::EditFieldUp(int Kolom, int Rij) {
    for (int r = Rij - 1; r >= FixedRows(); --r)
        if (EditMogelijk(Kolom, r)) {
            FocusRij(r, Kolom);
            return true;
        }
    if (Rij - 1 >= FixedRows()) return EditNextField(Kolom, Rij - 1, true) || EditPrevField(Kolom, Rij - 1);
    return false;
}

bool TGridView::EditFieldDown(int Kolom, int Rij) {
    for (int r = Rij + 1; r < RowCount(); ++r)
        if (EditMogelijk(Kolom, r)) {
            FocusRij(r, Kolom);
            return true;
        }
    if (!ztEditorOptions.count(edAddNewRow)) return false;
    bool kan = true;
    if (OnEditCanAddRow) OnEditCanAddRow(this, kan, Row(), RowCount());
    if (!kan) return false;
    const int r = RijAchtervoegen(true);
    if (OnEditNewRowAdded) OnEditNewRowAdded(this, r);
    FocusRij(r, Kolom);
    return true;
}

bool TGridView::EditFieldDownFirst(int Kolom, int Rij) {
    const int kolom = FKolomEditLijst->Count > 0 ? GetKolomNummer(FKolomEditLijst->Strings[0]) : Kolom;
    return EditFieldDown(kolom, Rij);
}

bool TGridView::FindEditField(int Kolom, int Rij) {
    for (int r = Rij; r >= FixedRows(); --r) {
        if (EditMogelijk(Kolom, r)) {
            FocusRij(r, Kolom);
            return true;
        }
        if (EditNextField(Kolom, r, true)) return true;
    }
    return EditNextField(Kolom, Rij, false);
}

bool TGridView::CallEditExit(int Kolom, int Rij, const AnsiString& Waarde, WORD& Key) {
    if (!FEditExitActief || !OnEditExit) return true;
    // The handler may move the cursor or switch edit mode itself: the check does not run twice.
    FlagUit uit(FEditExitActief);
    return OnEditExit(this, Kolom, Rij, Waarde, EditStartText(), Key);
}

void TGridView::EditKeyDownEvent(WORD& Key, TShiftState Shift) {
    if (!EditorMode()) return;
    if (Key == VK_RETURN && Shift.Contains(ssCtrl)) {
        // The line feed that follows does the work.
        Key = 0;
        return;
    }
    if (Key == VK_PRIOR || Key == VK_NEXT) {
        Key = 0;
        return;
    }
    if (Key != VK_RETURN && Key != VK_UP && Key != VK_DOWN && Key != VK_ESCAPE && Key != 10) return;
    WORD kopie = Key;
    const int kolom = Col(), rij = Row();
    if (CallEditExit(kolom, rij, InplaceEditor()->Text(), kopie))
        EditToetsAfhandelen(kolom, rij, kopie, Shift);
    ShowEditor();
    Key = 0;
}

void TGridView::EditKeyUpEvent(WORD& Key, TShiftState) {
    if (!EditorMode()) return;
    if (Key == VK_UP || Key == VK_DOWN || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_PRIOR ||
        Key == VK_NEXT || Key == 10)
        Key = 0;
}

void TGridView::EditToetsAfhandelen(int Kolom, int Rij, WORD Key, TShiftState Shift) {
    FlagUit uit(FEditExitActief);
    switch (Key) {
        case 10:
            EditFieldDownFirst(Kolom, Rij);
            break;
        case VK_RETURN:
            EditNextField(Kolom, Rij, false);
            break;
        case VK_ESCAPE:
            if (!ztEditorOptions.count(edAlwaysEdit)) SetEditMode(false, true);
            break;
        case VK_UP:
            if (Shift.Contains(ssCtrl))
                EditPrevField(Kolom, Rij);
            else
                EditFieldUp(Kolom, Rij);
            break;
        case VK_DOWN:
            if (Shift.Contains(ssCtrl))
                EditNextField(Kolom, Rij, false);
            else
                EditFieldDown(Kolom, Rij);
            break;
        default:
            break;
    }
}

void TGridView::checkEditLijst() {
    if (FKolomEditLijst->Count == 0) throw Exception("SetEditMode(): KolomEditLijst is leeg!");
    for (int i = 0; i < FKolomEditLijst->Count; ++i) {
        const AnsiString naam = FKolomEditLijst->Strings[i];
        KolomStrukt* k = GetKolomStruct(naam);
        if (!k)
            throw Exception("SetEditMode(): Kolom " + Quoted(naam) + " in KolomEditLijst is niet aanwezig!");
        if (k->SubKolom > 0)
            throw Exception("SetEditMode(): Kolom " + Quoted(naam) + " in KolomEditLijst is subkolom!");
        if (!k->Zichtbaar || k->GridKolom < 0)
            throw Exception("SetEditMode(): Kolom " + Quoted(naam) + " in KolomEditLijst is niet zichtbaar!");
    }
}

bool TGridView::SetEditMode(bool On, bool SetFocusAan) {
    if (!On) {
        WORD key = 0;
        const AnsiString tekst = EditorMode() ? InplaceEditor()->Text() : Cells(Col(), Row());
        if (!CallEditExit(Col(), Row(), tekst, key)) return false;
        SetPopupMenu(FMenu);
        HideEditor();
        TGridOptions o = Options();
        o.erase(goEditing);
        SetOptions(o);
        Repaint();
        if (OnEditModeChanged) OnEditModeChanged(this, false);
        return true;
    }
    if (EditModus()) return true;
    checkEditLijst();
    if (!FHeeftData) {
        if (!ztEditorOptions.count(edAddNewRow)) return false;
        const int rij = RijAchtervoegen(true);
        FocusRij(rij, FixedCols());
        if (OnEditNewRowAdded) OnEditNewRowAdded(this, rij);
    }
    const int kolom = GetKolomNummer(FKolomEditLijst->Strings[GetKolIndex(Col())]);
    if (EditMogelijk(kolom, Row()))
        FocusRij(Row(), kolom);
    else if (!EditNextField(kolom, Row(), false))
        return false;
    SetPopupMenu(nullptr);
    TGridOptions o = Options();
    o.insert(goEditing);
    SetOptions(o);
    Repaint();
    if (SetFocusAan && CanFocus()) SetFocus();
    ShowEditor();
    if (OnEditModeChanged) OnEditModeChanged(this, true);
    return true;
}

bool TGridView::CanEditShow() {
    bool eigen = true;
    if (FHeeftData && !Destroying()) eigen = EditKolomOk(Col());
    return eigen && TGridBase::CanEditShow();
}

void TGridView::SetEditText(int ACol, int ARow, const AnsiString& Value) {
    AnsiString tekst = TrimRight(Value);
    KolomStrukt* k = Destroying() ? nullptr : GetKolomStruct(ACol);
    if (k && k->Zichtbaar) {
        if (k->Type == tShort) {
            const int16_t v = static_cast<int16_t>(StrToIntDef(tekst.Trim(), 0));
            tekst = BepaalCellString(k, &v, 3);
        } else if (k->Type == tLong) {
            const int32_t v = StrToIntDef(tekst.Trim(), 0);
            tekst = BepaalCellString(k, &v, 4);
        } else if (k->Type == tDouble) {
            const double v = TEditGetal::ParseNumber(tekst.Trim());
            tekst = BepaalCellString(k, &v, 5);
        }
    }
    TGridBase::SetEditText(ACol, ARow, tekst);
}

bool TGridView::SetEditorOff() {
    if (!EditModus()) return false;
    HideEditor();
    TGridOptions o = Options();
    o.erase(goEditing);
    SetOptions(o);
    return true;
}

void TGridView::SetEditorOn() {
    TGridOptions o = Options();
    o.insert(goEditing);
    SetOptions(o);
    ShowEditor();
}

// ---- rows ----

void TGridView::InitNieuweRij(int Rij) {
    if (Rij < 0 || Rij >= RowCount()) return;
    const int vast = ztMultiSelection ? 1 : 0;
    if (ztMultiSelection) SetCells(0, Rij, Cells(0, 0));
    for (int p = 0; p < FAantalKolommen && p + vast < ColCount(); ++p) {
        const int g = p + vast;
        SetCells(g, Rij, "");
        KolomStrukt* k = GetKolomStruct(g);
        if (!k || k->FontStijl.Empty()) continue;
        TColor achter = k->Achtergrond, voor = k->Voorgrond;
        if (achter == -1 && voor == -1) {
            achter = FStdAchtergrond;
            voor = FStdTekstkleur;
        }
        CellPropertiesSet(g, Rij, achter, voor, k->FontStijl);
    }
}

void TGridView::ToevoegingAfronden(bool WasLeeg) {
    FinalisatieToevoegen(WasLeeg);
    Invalidate();
}

int TGridView::RijAchtervoegen(bool NieuweGroep) {
    const bool wasLeeg = !FHeeftData;
    int rij;
    if (FHeeftData) {
        SetRowCount(RowCount() + 1);
        rij = RowCount() - 1;
    } else {
        rij = RowCount() - 1;
        ResetPopupMenu();
    }
    InitNieuweRij(rij);
    FLaatsteRij = rij;
    if (ztItemsAccentueren)
        Accenten.push_back(Accenten.empty() ? 0 : Accenten.back() + (NieuweGroep ? 1 : 0));
    ToevoegingAfronden(wasLeeg);
    return rij;
}

int TGridView::RijTussenvoegen(int Rij, bool NieuweGroep) {
    const bool editor = SetEditorOff();
    const bool wasLeeg = !FHeeftData;
    if (Rij >= RowCount()) Rij = RowCount() - 1;
    if (wasLeeg) {
        Rij = 0;
        ResetPopupMenu();
    }
    SetRowCount(RowCount() + 1);
    const int nieuw = Rij + 1;
    for (int r = RowCount() - 1; r > nieuw; --r) moveRowContents(r - 1, r);
    for (int c = FixedCols(); c < ColCount(); ++c) ObjectDelete(c, nieuw);
    InitNieuweRij(nieuw);
    FLaatsteRij = RowCount() - 1;
    if (ztItemsAccentueren) {
        const size_t pos = static_cast<size_t>(std::max(0, nieuw - FixedRows()));
        int groep = 0;
        if (!wasLeeg && Rij >= FixedRows() && static_cast<size_t>(Rij - FixedRows()) < Accenten.size())
            groep = Accenten[static_cast<size_t>(Rij - FixedRows())];
        if (NieuweGroep) {
            ++groep;
            for (size_t i = pos; i < Accenten.size(); ++i) ++Accenten[i];
        }
        Accenten.insert(Accenten.begin() + static_cast<std::ptrdiff_t>(std::min(pos, Accenten.size())),
                        groep);
    }
    ToevoegingAfronden(wasLeeg);
    if (Row() >= nieuw && Row() + 1 < RowCount()) FocusRij(Row() + 1, Col());
    if (editor) SetEditorOn();
    return nieuw;
}

void TGridView::RijVerwijderen(int Rij) {
    if (!FHeeftData) return;
    const bool editor = SetEditorOff();
    if (Rij < FixedRows()) Rij = FixedRows();
    if (Rij > RowCount() - 1) Rij = RowCount() - 1;
    for (int c = FixedCols(); c < ColCount(); ++c) {
        if (FZoomInMenu && GetZoomInObj(c, Rij) == FZoomInMenu) FZoomInMenu = nullptr;
        SetCells(c, Rij, "");
        ObjectDelete(c, Rij);
    }
    for (int r = Rij; r < RowCount() - 1; ++r) moveRowContents(r + 1, r);
    --FLaatsteRij;
    if (Rij != RowCount() - 1)
        for (int c = FixedCols(); c < ColCount(); ++c) {
            SetCells(c, RowCount() - 1, "");
            TStringGrid::SetObjects(c, RowCount() - 1, nullptr);
        }
    if (ztItemsAccentueren && !Accenten.empty()) {
        size_t pos = static_cast<size_t>(Rij - FixedRows());
        if (pos < Accenten.size()) Accenten.erase(Accenten.begin() + static_cast<std::ptrdiff_t>(pos));
        if (!Accenten.empty()) {
            pos = std::min(pos, Accenten.size() - 1);
            const bool gat = pos == 0 ? Accenten[0] != 0 : Accenten[pos] > Accenten[pos - 1] + 1;
            if (gat)
                for (size_t i = pos; i < Accenten.size(); ++i) --Accenten[i];
        }
    }
    const bool rijenOver = RowCount() - FixedRows() > 1;
    if (rijenOver) {
        const int cursor = Row();
        SetRowCount(RowCount() - 1);
        if (cursor >= RowCount()) FocusRij(RowCount() - 1, Col());
    } else {
        ResetGrid();
    }
    if (!editor) {
        Invalidate();
        return;
    }
    if (FHeeftData && rijenOver) {
        SetEditorOn();
        FlagUit uit(FEditExitActief);
        if (!FindEditField(Col(), Row())) SetEditMode(false, true);
    } else {
        SetEditMode(false, true);
        if (ztEditorOptions.count(edAlwaysEdit)) SetEditMode(true, true);
    }
}
