// The grid view's columns by name, typed cell values, search, selection marks, focus and the
// card-layout columns.
#include <algorithm>

#include "ZeltoComp/EditGetal.h"
#include "ZeltoComp/GridView.h"
#include "rtl/SysUtils.h"

namespace {
AnsiString Quoted(const AnsiString& s) {
    return "\"" + s + "\"";
}
}  // namespace

TGridView::KolomStrukt* TGridView::kolomOf(const char* Functie, const AnsiString& Naam) const {
    KolomStrukt* k = GetKolomStruct(Naam);
    if (!k) throw Exception(AnsiString(Functie) + "(): Ongeldige kolomnaam: " + Quoted(Naam));
    return k;
}

AnsiString TGridView::GetKolomNaam(int Nummer) const {
    if (KolomStrukt* k = GetKolomStruct(Nummer)) return k->Naam;
    throw Exception("GetKolomNaam(): Ongeldig kolomnr (" + IntToStr(Nummer) + ")");
}

int TGridView::GetKolomNummer(const AnsiString& Naam) const {
    if (KolomStrukt* k = GetKolomStruct(Naam)) return k->GridKolom;
    throw Exception("GetKolomNummer(): Ongeldige kolomnaam (" + Naam + ")");
}

AnsiString TGridView::GetKolomTitel(int Nummer) const {
    if (KolomStrukt* k = GetKolomStruct(Nummer)) return k->Titel;
    throw Exception("GetKolomTitel(): Ongeldig kolomnr (" + IntToStr(Nummer) + ")");
}

void TGridView::SetKolomTitel(const AnsiString& Naam, const AnsiString& Titel) {
    KolomStrukt* k = kolomOf("SetKolomTitel", Naam);
    k->Titel = Titel;
    if (k->Zichtbaar && k->GridKolom >= 0 && k->GridKolom < ColCount()) {
        std::string s = Titel.str();
        int regels = 0;
        for (char& c : s)
            if (c == '#') {
                c = '\n';
                ++regels;
            }
        SetCells(k->GridKolom, 0, AnsiString(s));
        if (regels > 0 && RowHeights(0) < (regels + 1) * (DefaultRowHeight() - 2))
            SetRowHeights(0, (regels + 1) * (DefaultRowHeight() - 2));
    }
    if (k->Breedte == 0) AutoBreedteKolom(k);
}

void TGridView::SetKolomTitels(const AnsiString& Prefix, const std::vector<AnsiString>& Titels) {
    for (size_t i = 0; i < Titels.size(); ++i) {
        const AnsiString naam = Prefix + IntToStr(static_cast<int>(i) + 1);
        if (!GetKolomStruct(naam)) break;
        SetKolomTitel(naam, Titels[i]);
        KolomZichtbaar(naam, true);
    }
}

bool TGridView::IsKolomZichtbaar(const AnsiString& Naam) const {
    KolomStrukt* k = GetKolomStruct(Naam);
    if (!k) throw Exception("IsKolomZichtbaar(): Kolom " + Quoted(Naam) + " niet aanwezig!");
    if (k->SubKolom > 0) throw Exception("IsKolomZichtbaar(): Kolom " + Quoted(Naam) + " is een subkolom!");
    return k->Zichtbaar;
}

int TGridView::KolomZichtbaar(const AnsiString& Naam, bool Zichtbaar) {
    KolomStrukt* k = GetKolomStruct(Naam);
    if (!k) throw Exception("KolomZichtbaar(): Kolom " + Quoted(Naam) + " niet aanwezig!");
    if (k->SubKolom > 0) throw Exception("KolomZichtbaar(): Kolom " + Quoted(Naam) + " is een subkolom!");
    if (k->Zichtbaar == Zichtbaar) return -1;
    if (FHeeftData) ResetGrid();
    k->Zichtbaar = Zichtbaar;
    FAantalKolommen += Zichtbaar ? 1 : -1;
    for (size_t i = static_cast<size_t>(k->Index) + 1; i < FKolomLijst.size() && FKolomLijst[i]->SubKolom > 0;
         ++i)
        FKolomLijst[i]->Zichtbaar = Zichtbaar;
    if (k->Type == tBestLayout) {
        const std::string prefix = "*" + k->Naam.str() + "[";
        for (auto& e : FKolomLijst)
            if (e->Naam.str().rfind(prefix, 0) == 0 && e->Zichtbaar != Zichtbaar) {
                e->Zichtbaar = Zichtbaar;
                FAantalKolommen += Zichtbaar ? 1 : -1;
            }
    }
    renumber();
    InitGrid();
    return 0;
}

void TGridView::renumber() {
    int n = ztMultiSelection ? 1 : 0;
    for (size_t i = 0; i < FKolomLijst.size(); ++i) {
        KolomStrukt* e = FKolomLijst[i].get();
        if (!e->Zichtbaar) {
            e->GridKolom = -1;
            continue;
        }
        e->GridKolom = n;
        if (i + 1 < FKolomLijst.size() && FKolomLijst[i + 1]->SubKolom == 0) ++n;
    }
}

void TGridView::SetKolomDeci(const AnsiString& Naam, int Deci) {
    kolomOf("SetKolomDeci", Naam)->Deci = Deci;
}

void TGridView::SetKolomType(const AnsiString& Naam, int Type) {
    KolomStrukt* k = kolomOf("SetKolomType", Naam);
    k->Type = Type;
    k->Uitlijning = Type == tShort || Type == tLong || Type == tDouble ? uRechts : uLinks;
}

void TGridView::SetKolomNullenWeg(const AnsiString& Naam, bool Aan) {
    kolomOf("SetKolomNullenWeg", Naam)->NullenWeg = Aan;
}

void TGridView::SetKolomDuizendPunt(const AnsiString& Naam, bool Aan) {
    kolomOf("SetKolomDuizendPunt", Naam)->DuizendPunt = Aan;
}

void TGridView::SetKolomLengte(const AnsiString& Naam, int Lengte) {
    kolomOf("SetKolomLengte", Naam)->Lengte = Lengte;
}

// ---- widths ----

int TGridView::BepaalBreedtsteKopregel(const AnsiString& Tekst, TCanvas* Canvas) const {
    int breedste = 0;
    std::string regel;
    for (char c : Tekst.str() + "\n") {
        if (c == '#' || c == '\n') {
            breedste = std::max(breedste, Canvas->TextWidth(AnsiString(regel)));
            regel.clear();
        } else {
            regel += c;
        }
    }
    return breedste;
}

void TGridView::AutoBreedteKolom(KolomStrukt* Kolom) {
    const int c = Kolom->GridKolom;
    if (c < 0 || c >= ColCount()) return;
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(*Font());
    canvas->Font()->SetStyle({});
    int w = BepaalBreedtsteKopregel(Kolom->Titel, canvas);
    bool subs = false;
    for (const auto& e : FKolomLijst)
        if (e->GridKolom == c && e->SubKolom > 0 && e->Zichtbaar) subs = true;
    if (!subs) canvas->Font()->SetStyle(Kolom->FontStijl);
    for (int r = FixedRows(); r < RowCount(); ++r) {
        if (subs) {
            TColor a, b;
            TFontStyles stijl;
            if (!CellPropertiesGet(c, r, a, b, stijl)) stijl = {};
            canvas->Font()->SetStyle(stijl);
        }
        w = std::max(w, canvas->TextWidth(Cells(c, r)));
    }
    SetColWidths(c, w + 6);
}

void TGridView::KolomBreedtesAanpassen() {
    for (const auto& e : FKolomLijst)
        if (e->SubKolom == 0 && e->Zichtbaar && e->Breedte == 0) AutoBreedteKolom(e.get());
}

// ---- search, selection, focus ----

int TGridView::ZoekInKolom(int StartRij, int Kolom, const AnsiString& Tekst, bool Vooruit,
                           bool HoofdletterGevoelig, bool HeleTekst) {
    if (Kolom < FixedCols() || Kolom >= ColCount()) return -1;
    const AnsiString zoek = HoofdletterGevoelig ? Tekst : AnsiLowerCase(Tekst);
    for (int r = Vooruit ? StartRij + 1 : StartRij - 1;; r += Vooruit ? 1 : -1) {
        if (r < FixedRows() || r >= RowCount()) return -1;
        AnsiString cel = Cells(Kolom, r).Trim();
        if (!HoofdletterGevoelig) cel = AnsiLowerCase(cel);
        const bool match = HeleTekst ? cel == zoek : (!zoek.IsEmpty() && cel.Pos(zoek) > 0);
        if (match) return r;
    }
}

bool TGridView::GetRijSel(int Rij) const {
    if (!ztMultiSelection || Rij < 0 || Rij >= RowCount()) return false;
    return Cells(0, Rij) == "X";
}

void TGridView::SetRijSel(int Rij, bool Geselecteerd) {
    if (!ztMultiSelection || Rij < 0 || Rij >= RowCount()) return;
    SetCells(0, Rij, Geselecteerd ? "X" : "");
    if (Rij == 0 && FixedRows() > 0)
        for (int r = FixedRows(); r < RowCount(); ++r) SetCells(0, r, Cells(0, 0));
}

void TGridView::FocusRij(int Rij, int Kolom) {
    const int kolom = Kolom < FixedCols() ? Col() : Kolom;
    if (Rij < FixedRows() || Rij >= RowCount() || kolom >= ColCount()) return;
    if (!(kolom == Col() && Rij == Row()) && !SelectCell(kolom, Rij)) return;
    const bool editor = EditorMode();
    if (editor) HideEditor();
    const int v = VisibleRowCount() - 1;
    int t = TopRow();
    if (Rij < t || Rij > t + v) t = Rij < t ? Rij : Rij - v;
    SetTopRow(std::max(t, FixedRows()));
    if (Kolom >= FixedCols()) {
        const int vc = VisibleColCount() - 1;
        int l = LeftCol();
        if (Kolom < l || Kolom > l + vc) l = Kolom < l ? Kolom : Kolom - vc;
        SetLeftCol(std::max(l, FixedCols()));
    }
    focusCell(kolom, Rij);
    if (editor) ShowEditor();
}

GVZoomIn* TGridView::GetZoomInObj(int Kolom, int Rij) const {
    if (Kolom < FixedCols() || Kolom >= ColCount() || Rij < FixedRows() || Rij >= RowCount()) return nullptr;
    auto* cel = dynamic_cast<CelStrukt*>(ObjectGet(Kolom, Rij));
    return cel ? cel->ZoomIn : nullptr;
}

// ---- typed cell values ----

TGridView::KolomStrukt* TGridView::GetValue(const AnsiString& Naam, int Rij, AnsiString& Tekst) const {
    KolomStrukt* k = GetKolomStruct(Naam);
    if (!k || !k->Zichtbaar || k->GridKolom < 0 || Rij < 0 || Rij >= RowCount())
        throw Exception("GetValue(): Ongeldige kolomnaam of niet zichtbaar!");
    Tekst = TrimRight(Cells(k->GridKolom, Rij));
    return k;
}

bool TGridView::GetCellValue(const AnsiString& Naam, int Rij, AnsiString& Waarde) const {
    AnsiString tekst;
    KolomStrukt* k = GetValue(Naam, Rij, tekst);
    if (k->Type == tShort || k->Type == tLong || k->Type == tDouble)
        throw Exception("GetCellValue(): ongeldig type!");
    Waarde = tekst;
    return true;
}

bool TGridView::GetCellValue(const AnsiString& Naam, int Rij, int& Waarde) const {
    AnsiString tekst;
    KolomStrukt* k = GetValue(Naam, Rij, tekst);
    if (k->Type != tShort && k->Type != tLong) throw Exception("GetCellValue(): ongeldig type!");
    Waarde = StrToIntDef(tekst.Trim(), 0);
    return true;
}

bool TGridView::GetCellValue(const AnsiString& Naam, int Rij, long& Waarde) const {
    int v = 0;
    const bool ok = GetCellValue(Naam, Rij, v);
    Waarde = v;
    return ok;
}

bool TGridView::GetCellValue(const AnsiString& Naam, int Rij, double& Waarde) const {
    AnsiString tekst;
    KolomStrukt* k = GetValue(Naam, Rij, tekst);
    if (k->Type != tDouble) throw Exception("GetCellValue(): ongeldig type!");
    Waarde = TEditGetal::ParseNumber(tekst.Trim());
    return true;
}

bool TGridView::SetValue(const AnsiString& Naam, int Rij, const void* Waarde, int Soort) {
    KolomStrukt* k = GetKolomStruct(Naam);
    if (!k || !k->Zichtbaar || k->GridKolom < 0 || Rij < 0 || Rij >= RowCount())
        throw Exception("SetValue(): Ongeldige kolomnaam of niet zichtbaar!");
    if (k->Type != tBestLayout && k->Type != Soort)
        throw Exception("SetValue(): Type kolom [" + Naam + "] <> werkelijk type (" + IntToStr(k->Type) +
                        " <> " + IntToStr(Soort) + ")");
    // A card-field column shows texts only; another kind would be read as a text.
    if (k->Type == tBestLayout && Soort != tAnsiString && Soort != tCString)
        throw Exception("SetValue(): Type kolom [" + Naam + "] <> werkelijk type (" + IntToStr(k->Type) +
                        " <> " + IntToStr(Soort) + ")");
    SetCells(k->GridKolom, Rij,
             BepaalCellString(k, Waarde,
                              Soort == tCString ? 1
                              : Soort == tChar  ? 1
                                                : Soort));
    return true;
}

bool TGridView::SetCellValue(const AnsiString& Naam, int Rij, char Waarde) {
    const char tekst[2] = {Waarde, 0};
    return SetValue(Naam, Rij, tekst, tChar);
}
bool TGridView::SetCellValue(const AnsiString& Naam, int Rij, const char* Waarde) {
    return SetValue(Naam, Rij, Waarde, tCString);
}
bool TGridView::SetCellValue(const AnsiString& Naam, int Rij, const AnsiString& Waarde) {
    return SetValue(Naam, Rij, &Waarde, tAnsiString);
}
bool TGridView::SetCellValue(const AnsiString& Naam, int Rij, int16_t Waarde) {
    return SetValue(Naam, Rij, &Waarde, tShort);
}
bool TGridView::SetCellValue(const AnsiString& Naam, int Rij, int Waarde) {
    const int32_t v = Waarde;
    return SetValue(Naam, Rij, &v, tLong);
}
bool TGridView::SetCellValue(const AnsiString& Naam, int Rij, long Waarde) {
    const int32_t v = static_cast<int32_t>(Waarde);
    return SetValue(Naam, Rij, &v, tLong);
}
bool TGridView::SetCellValue(const AnsiString& Naam, int Rij, double Waarde) {
    return SetValue(Naam, Rij, &Waarde, tDouble);
}
bool TGridView::SetCellValue(const AnsiString& Naam, int Rij, TDateTime Waarde) {
    const double v = static_cast<double>(Waarde);
    return SetValue(Naam, Rij, &v, tDatum);
}

// ---- card layouts ----

stGvBestLayout* TGridView::ZoekBestLayout(const AnsiString& Naam, const TGvBestLayouts& Layouts) const {
    const AnsiString naam = Naam.LowerCase().Trim();
    for (stGvBestLayout* l : Layouts)
        if (l && l->Naam.LowerCase().Trim() == naam) return l;
    throw Exception("FillNewCol(): Kolom " + Naam + " is niet gekoppeld aan een layout!");
}

int TGridView::FillNewCol(const AnsiString& Naam, TStringList* Record, const TGvBestLayouts& Layouts,
                          GVZoomIn* Zoom) {
    if (!Record || Record->Count != 48)
        throw Exception(
            "FillNewCol(): TStringList->Count <> 48\nGebruik ReadRecordS(..) i.p.v. ReadRecord(..)");
    stGvBestLayout* layout = ZoekBestLayout(Naam, Layouts);
    int result = 0;
    for (size_t i = 0; i < layout->Velden.size(); ++i) {
        const int nr = layout->Velden[i].VeldNr;
        const AnsiString waarde = nr >= 0 && nr < 48 ? TrimRight(Record->Strings[nr]) : AnsiString();
        const AnsiString kolom = i == 0 ? Naam : "*" + Naam + "[" + IntToStr(static_cast<int>(i)) + "]";
        result = FillColumn(kolom, &waarde, Zoom, tAnsiString);
        if (result == -1) break;
    }
    return result;
}

bool TGridView::SetCellValue(const AnsiString& Naam, int Rij, TStringList* Record,
                             const TGvBestLayouts& Layouts) {
    if (!Record || Record->Count != 48)
        throw Exception(
            "FillNewCol(): TStringList->Count <> 48\nGebruik ReadRecordS(..) of ReadKaartNrS(..)");
    stGvBestLayout* layout = ZoekBestLayout(Naam, Layouts);
    for (size_t i = 0; i < layout->Velden.size(); ++i) {
        const int nr = layout->Velden[i].VeldNr;
        const AnsiString waarde = nr >= 0 && nr < 48 ? TrimRight(Record->Strings[nr]) : AnsiString();
        const AnsiString kolom = i == 0 ? Naam : "*" + Naam + "[" + IntToStr(static_cast<int>(i)) + "]";
        SetValue(kolom, Rij, &waarde, tAnsiString);
    }
    return true;
}

// ---- painting ----

void TGridView::DrawCell(int ACol, int ARow, TRect Rect, TGridDrawState State) {
    if (FHeeftData || ARow < FixedRows()) {
        TGridBase::DrawCell(ACol, ARow, Rect, State);
        return;
    }
    TCanvas* c = Canvas();
    c->Brush()->Style = bsSolid;
    c->Brush()->Color = FStdAchtergrond;
    c->FillRect(TRect{Rect.Left, Rect.Top, Rect.Right + GridLineWidth(), Rect.Bottom + GridLineWidth()});
}
