// Filling the grid view: the fill protocol, value formatting, lines and groups, the
// background fill with its queue and timer, the status panel, and the reset.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "ZeltoComp/GridView.h"
#include "ZeltoComp/MargeDlg.h"
#include "ZeltoComp/Taal.h"
#include "ZeltoComp/ZoekenDlg.h"
#include "forms/Forms.h"
#include "forms/Menus.h"
#include "rtl/DateTime.h"
#include "rtl/SysUtils.h"

namespace {
constexpr int kStatusHoogte = 22;
constexpr int kMaxPerTik = 500;
constexpr size_t kMaxCelTekst = 499;

AnsiString Cut(AnsiString s) {
    if (static_cast<size_t>(s.Length()) > kMaxCelTekst) s = s.SubString(1, static_cast<int>(kMaxCelTekst));
    return s;
}
}  // namespace

// ---- the fill thread ----

class TGridView::FillThread : public TThread {
public:
    explicit FillThread(TGridView* grid) : TThread(true), grid_(grid) {}

protected:
    void Execute() override {
        try {
            grid_->runFill();
        } catch (const Exception& e) {
            grid_->FVulFout = std::make_unique<Exception>(e.Message);
        } catch (const std::exception& e) {
            grid_->FVulFout = std::make_unique<Exception>(e.what());
        }
        // Published after the last line and the failure, if any.
        grid_->FUitvoer->Gereed.store(true, std::memory_order_release);
    }
    void DoTerminate() override {}

private:
    TGridView* grid_;
};

TGridView::TGridView(TComponent* AOwner)
    : TGridBase(AOwner), FKolomEditLijst(std::make_unique<TStringList>()), FDyn(std::make_unique<Dyn>()) {
    FMargeDlg = new TMargeDlg(AOwner, this);
    FZoekenDlg = new TZoekenDlg(AOwner);
    MaakMenu();
    InitConstructor(false);
}

TGridView::~TGridView() {
    Finalisatie();
    ClearPopupMenu();
    delete FMargeDlg.get();
    delete FZoekenDlg.get();
    delete FTimer;
    FTimer = nullptr;
}

// ---- lines and the queue ----

TGridView::BufferStrukt::BufferStrukt(int kolommen, int itemNr)
    : Teksten(static_cast<size_t>(kolommen)),
      Cellen(static_cast<size_t>(kolommen), nullptr),
      CelEigenschappen(static_cast<size_t>(kolommen), nullptr),
      ItemNr(itemNr) {}

TGridView::BufferStrukt::~BufferStrukt() {
    for (CelStrukt* c : Cellen) delete c;
    for (MCellProperties* p : CelEigenschappen) delete p;
}

TGridView::ZltSingleList::~ZltSingleList() {
    while (head_) {
        BufferStrukt* next = head_->Volgende;
        delete head_;
        head_ = next;
    }
}

void TGridView::ZltSingleList::Append(BufferStrukt* line) {
    line->Volgende = nullptr;
    if (Aantal.load(std::memory_order_relaxed) == 0)
        head_ = line;
    else
        tail_->Volgende = line;
    tail_ = line;
    Aantal.store(Aantal.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

TGridView::BufferStrukt* TGridView::ZltSingleList::Take() {
    if (Waiting() <= 0) return nullptr;
    BufferStrukt* line = head_;
    head_ = line->Volgende;
    Genomen.store(Genomen.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    line->Volgende = nullptr;
    return line;
}

TGridView::BufferStrukt* TGridView::NieuweBuffer() {
    return new BufferStrukt(FAantalKolommen, FItemNr);
}

void TGridView::VerwijderBuffer(BufferStrukt* Line) {
    delete Line;
}

// ---- Execute ----

void TGridView::Execute(TVulFunctie Fill, bool Reset, bool Background) {
    if (FIniFileName.IsEmpty() || !FIniFile) IniFout("Execute(): IniFileName nog niet gezet en/of gelezen!");
    if (Reset) ResetGrid();
    FVulFunctie = std::move(Fill);
    FVulFunctieP = nullptr;
    FMetData = false;
    if (!FVulFunctie) throw Exception("Execute(): Fillfunction niet gezet!");
    startFill(Reset, Background);
}

void TGridView::ExecuteP(TVulFunctieP Fill, void* Data, bool Reset, bool Background) {
    if (FIniFileName.IsEmpty() || !FIniFile) IniFout("Execute(): IniFileName nog niet gezet en/of gelezen!");
    if (Reset) ResetGrid();
    FVulFunctieP = std::move(Fill);
    FVulFunctie = nullptr;
    FVulData = Data;
    FMetData = true;
    if (!FVulFunctieP) throw Exception("Execute(): Fillfunction niet gezet!");
    startFill(Reset, Background);
}

void TGridView::runFill() {
    if (FMetData)
        FVulFunctieP(this, FVulData);
    else
        FVulFunctie(this);
}

void TGridView::startFill(bool Reset, bool Background) {
    // A second fill while one runs in the background would share the line buffers: the
    // running one is stopped first.
    if (FFillThread) DeleteThreads();
    FAfdrukbaar = false;
    if (ztMenuAfdrukken) EnableMenuOptie(FItemAfdrukken, false);
    if (ztMenuExporteren) EnableMenuOptie(FItemExporteren, false);
    if (FStatusPanelAan) InitStatusPanel(Background);
    TGridOptions options = Options();
    FKolomVerplaatsen = options.count(goColMoving) > 0;
    options.erase(goColMoving);
    SetOptions(options);
    for (BufferStrukt* b : FBufferLijst) VerwijderBuffer(b);
    FBufferLijst.clear();
    FUitvoer = std::make_unique<ZltSingleList>();
    FVulFout.reset();
    FHuidigeGroep = 0;
    std::fill(std::begin(FDyn->VolgendeRegel), std::end(FDyn->VolgendeRegel), 0);
    std::fill(std::begin(FGroepRegels), std::end(FGroepRegels), 0);
    FItemNr = 0;
    if (!Reset && !Accenten.empty()) FItemNr = Accenten.back() + 1;
    FVullen = true;
    if (Background) {
        StopVullen = false;
        FFillThread = std::make_unique<FillThread>(this);
        if (!FTimer) {
            FTimer = new TTimer(nullptr);
            FTimer->SetInterval(100);
            FTimer->SetOnTimer([this](TObject* s) { OnTimerFunctie(s); });
        }
        FFillThread->Start();
        FTimer->SetEnabled(true);
        return;
    }
    try {
        runFill();
    } catch (...) {
        FVullen = false;
        throw;
    }
    FUitvoer->Gereed.store(true, std::memory_order_release);
    const int n = FUitvoer->Waiting();
    if (n > 0) CopyBuffer(n);
    InlezenGereed(n > 0);
}

// ---- filling ----

int TGridView::FillNewCol(const AnsiString& Naam, const char* Value, GVZoomIn* Zoom) {
    return FillColumn(Naam, Value, Zoom, 1);
}
int TGridView::FillNewCol(const AnsiString& Naam, const AnsiString* Value, GVZoomIn* Zoom) {
    return FillColumn(Naam, Value, Zoom, 2);
}
int TGridView::FillNewCol(const AnsiString& Naam, const int16_t* Value, GVZoomIn* Zoom) {
    return FillColumn(Naam, Value, Zoom, 3);
}
int TGridView::FillNewCol(const AnsiString& Naam, const uint16_t* Value, GVZoomIn* Zoom) {
    if (!Value) return FillColumn(Naam, nullptr, Zoom, 3);
    const int16_t v = static_cast<int16_t>(*Value);
    return FillColumn(Naam, &v, Zoom, 3);
}
int TGridView::FillNewCol(const AnsiString& Naam, const int* Value, GVZoomIn* Zoom) {
    return FillColumn(Naam, Value, Zoom, 4);
}
int TGridView::FillNewCol(const AnsiString& Naam, const unsigned int* Value, GVZoomIn* Zoom) {
    return FillColumn(Naam, Value, Zoom, 4);
}
int TGridView::FillNewCol(const AnsiString& Naam, const long* Value, GVZoomIn* Zoom) {
    if (!Value) return FillColumn(Naam, nullptr, Zoom, 4);
    // A long of the layouts is 32 bits.
    const int32_t v = static_cast<int32_t>(*Value);
    return FillColumn(Naam, &v, Zoom, 4);
}
int TGridView::FillNewCol(const AnsiString& Naam, const unsigned long* Value, GVZoomIn* Zoom) {
    if (!Value) return FillColumn(Naam, nullptr, Zoom, 4);
    const uint32_t v = static_cast<uint32_t>(*Value);
    return FillColumn(Naam, &v, Zoom, 4);
}
int TGridView::FillNewCol(const AnsiString& Naam, const double* Value, GVZoomIn* Zoom) {
    return FillColumn(Naam, Value, Zoom, 5);
}
int TGridView::FillNewCol(const AnsiString& Naam, const TDateTime* Value, GVZoomIn* Zoom) {
    if (!Value) return FillColumn(Naam, nullptr, Zoom, 6);
    const double v = static_cast<double>(*Value);
    return FillColumn(Naam, &v, Zoom, 6);
}

int TGridView::FillNewCols(const AnsiString& Naam, TStrings* Waarden) {
    int result = 0;
    for (int i = 0; i < Waarden->Count; ++i) {
        const AnsiString v = Waarden->Strings[i];
        result = FillNewCol(Naam + IntToStr(i + 1), &v);
    }
    return result;
}

namespace {
// Which value kinds a column type takes.
bool Accepts(int type, int soort) {
    switch (type) {
        case TGridView::tChar:
            return soort == 1;
        case TGridView::tCString:
            return soort == 1;
        case TGridView::tAnsiString:
        case TGridView::tBestLayout:
            return soort == 2;
        case TGridView::tShort:
            return soort == 3;
        case TGridView::tLong:
            return soort == 4;
        case TGridView::tDouble:
            return soort == 5 || soort == 6;
        case TGridView::tDatum:
            return soort == 6;
    }
    return false;
}
}  // namespace

int TGridView::FillColumn(const AnsiString& Naam, const void* Value, GVZoomIn* Zoom, int Soort) {
    if (!Value) IniFout("FillColumn(): Datapnt bij kolom [" + Naam + "] == NULL!");
    KolomStrukt* k = GetKolomStruct(Naam);
    if (!k) IniFout("FillColumn(): Kolom [" + Naam + "] is niet aanwezig!");
    if (!k->Zichtbaar) return 0;
    const int c = k->GridKolom - (ztMultiSelection ? 1 : 0);
    if (!Accepts(k->Type, Soort))
        IniFout("FillColumn(): Type kolom [" + Naam + "] <> werkelijk type (" + IntToStr(k->Type) + " <> " +
                IntToStr(Soort) + ")");
    const AnsiString tekst = BepaalCellString(k, Value, Soort);
    BufferStrukt* line = GetCurrentBuffer(c, k->Groep);
    const size_t ci = static_cast<size_t>(c);
    line->Teksten[ci] = tekst;

    CelStrukt* payload = nullptr;
    if (ztAllocDataCell) {
        payload = new CelStrukt;
        payload->KolomIndex = k->Index;
        payload->Data = NieuweDataPnt(k->Type, Value);
    }
    if (Zoom) {
        if (!payload) {
            payload = new CelStrukt;
            payload->KolomIndex = k->Index;
        }
        ++Zoom->RefCount;
        payload->ZoomIn = Zoom;
    }
    if (payload) {
        delete line->Cellen[ci];
        line->Cellen[ci] = payload;
    }

    auto props = [&](size_t col, TColor back, TColor fore) -> MCellProperties* {
        if (!line->CelEigenschappen[col]) line->CelEigenschappen[col] = new MCellProperties{back, fore, {}};
        return line->CelEigenschappen[col];
    };
    if (k->SubKolom > 0 && (k->Achtergrond != -1 || k->Voorgrond != -1))
        props(ci, k->Achtergrond, k->Voorgrond)->FontColor = k->Voorgrond;
    if (k->RijAchtergrond != -1) {
        for (int col = c; col < FAantalKolommen; ++col) {
            TColor back, fore;
            if (!GetKolomKleur(col, back, fore)) fore = FStdTekstkleur;
            props(static_cast<size_t>(col), k->RijAchtergrond, fore)->Color = k->RijAchtergrond;
        }
    }
    if (!(k->FontStijl == TFontStyles{})) {
        TColor back = FStdAchtergrond, fore = FStdTekstkleur;
        if (k->Achtergrond != -1 || k->Voorgrond != -1) {
            back = k->Achtergrond;
            fore = k->Voorgrond;
        }
        props(ci, back, fore)->FontStyle = k->FontStijl;
    }
    return 0;
}

bool TGridView::GetKolomKleur(int Kolom, TColor& Achtergrond, TColor& Tekstkleur) const {
    const int g = Kolom + (ztMultiSelection ? 1 : 0);
    if (g < 0 || g >= MaxKolommen || !FDyn->Kleur[g].HasColor) return false;
    Achtergrond = FDyn->Kleur[g].BackColor;
    Tekstkleur = FDyn->Kleur[g].FontColor;
    return true;
}

std::unique_ptr<uint8_t[]> TGridView::NieuweDataPnt(int Type, const void* Value) {
    size_t size = 0;
    switch (Type) {
        case tChar:
            size = 1;
            break;
        case tCString:
        case tAnsiString:
        case tBestLayout: {
            const char* s = Type == tCString ? static_cast<const char*>(Value)
                                             : static_cast<const AnsiString*>(Value)->c_str();
            size = std::strlen(s) + 1;
            auto copy = std::make_unique<uint8_t[]>(size);
            std::memcpy(copy.get(), s, size);
            return copy;
        }
        case tShort:
            size = 2;
            break;
        case tLong:
            size = 4;
            break;
        case tDouble:
        case tDatum:
            size = 8;
            break;
        default:
            return nullptr;
    }
    auto copy = std::make_unique<uint8_t[]>(size);
    std::memcpy(copy.get(), Value, size);
    return copy;
}

AnsiString TGridView::BepaalCellString(const KolomStrukt* Kolom, const void* Value, int Soort) const {
    switch (Kolom->Type) {
        case tChar: {
            const char* s =
                Soort == 2 ? static_cast<const AnsiString*>(Value)->c_str() : static_cast<const char*>(Value);
            return s[0] ? AnsiString(s[0]) : AnsiString();
        }
        case tCString:
        case tAnsiString:
        case tBestLayout: {
            std::string s = Soort == 1 ? std::string(static_cast<const char*>(Value))
                                       : static_cast<const AnsiString*>(Value)->str();
            if (Kolom->MinLen > 0 && static_cast<int>(s.size()) < Kolom->MinLen)
                s.append(static_cast<size_t>(Kolom->MinLen) - s.size(), ' ');
            if (Kolom->MaxLen > 0 && static_cast<int>(s.size()) > Kolom->MaxLen)
                s.resize(static_cast<size_t>(Kolom->MaxLen));
            return Cut(AnsiString(s));
        }
        case tShort:
        case tLong: {
            const int64_t v = Kolom->Type == tShort
                                  ? (Kolom->Unsigned ? int64_t{*static_cast<const uint16_t*>(Value)}
                                                     : int64_t{*static_cast<const int16_t*>(Value)})
                                  : (Kolom->Unsigned ? int64_t{*static_cast<const uint32_t*>(Value)}
                                                     : int64_t{*static_cast<const int32_t*>(Value)});
            if (v == 0 && !Kolom->DispNul) return "";
            std::string digits = std::to_string(v < 0 ? -v : v);
            // Zero-padded to "lengte" characters, the sign included.
            const int ruimte = Kolom->Lengte - (v < 0 ? 1 : 0);
            if (Kolom->VoorlNul && static_cast<int>(digits.size()) < ruimte)
                digits.insert(0, static_cast<size_t>(ruimte) - digits.size(), '0');
            return Cut(AnsiString((v < 0 ? "-" : "") + digits).Trim());
        }
        case tDouble: {
            const double v = *static_cast<const double*>(Value);
            if (v == 0 && !Kolom->DispNul) return "";
            return Cut(DblToStr(v, Kolom->NullenWeg ? -Kolom->Lengte : Kolom->Lengte, Kolom->Deci,
                                Kolom->DuizendPunt)
                           .Trim());
        }
        case tDatum: {
            const double v = *static_cast<const double*>(Value);
            if (v == 0) {
                const AnsiString f = Kolom->Format.LowerCase();
                if (!(f.Pos("h") > 0 || f.Pos("n") > 0 || f.Pos("s") > 0 || f.Pos("t") > 0)) return "";
            }
            return Cut(FormatDateTime(Kolom->Format, TDateTime(v)));
        }
    }
    return "";
}

AnsiString TGridView::DblToStr(double Waarde, int Breedte, int Decimalen, bool Duizend) {
    if (Decimalen < 0 && Waarde == 0) return "";
    int d = std::abs(Decimalen);
    const size_t w = static_cast<size_t>(std::abs(Breedte));
    const char sep = FormatSettings.DecimalSeparator;
    auto make = [&](bool thousands) {
        return FloatToStrF(Waarde, thousands ? ffNumber : ffFixed, 15, d).str();
    };
    auto dropZeros = [&](std::string& s, bool whileTooLong) {
        const size_t p = s.find(sep);
        if (p == std::string::npos) return;
        while (s.size() > p + 1 && s.back() == '0' && (!whileTooLong || s.size() > w)) s.pop_back();
        if (s.size() == p + 1 && (!whileTooLong || s.size() > w)) s.pop_back();
    };
    std::string s = make(Duizend);
    if (Breedte < 0 && d > 0) {
        const size_t before = s.size();
        dropZeros(s, false);
        const size_t p = s.find(sep);
        d = p == std::string::npos ? 0 : static_cast<int>(s.size() - p - 1);
        (void)before;
    }
    if (s.size() <= w) return AnsiString(std::string(w - s.size(), ' ') + s);
    s = make(false);
    if (s.size() > w) dropZeros(s, true);
    if (s.size() > w) s = std::string(w, '#');
    return AnsiString(s);
}

TGridView::BufferStrukt* TGridView::GetCurrentBuffer(int Kolom, int Groep) {
    size_t i;
    if (Groep < FHuidigeGroep) {
        EndGroup(Groep, false);
        i = 0;
    } else {
        i = static_cast<size_t>(FDyn->VolgendeRegel[Kolom]);
    }
    while (i >= FBufferLijst.size()) FBufferLijst.push_back(NieuweBuffer());
    FDyn->VolgendeRegel[Kolom] += 1;
    FGroepRegels[Groep] = std::max(FGroepRegels[Groep], static_cast<int>(i) + 1);
    FHuidigeGroep = Groep;
    return FBufferLijst[i];
}

void TGridView::checkKolommen(const char* Melding) const {
    const int kolommen = ColCount() - (ztMultiSelection ? 1 : 0);
    if (kolommen < FAantalKolommen)
        throw Exception(AnsiString(Melding) + IntToStr(ColCount()) + " < " + IntToStr(FAantalKolommen));
}

void TGridView::EndGroup(int Level, bool NieuwItem) {
    if (NieuwItem && (Level == 0 || Level == 1)) ++FItemNr;
    Level = std::clamp(Level, 0, MaxGroep);
    int m = 0;
    for (int g = Level; g <= MaxGroep; ++g) m = std::max(m, FGroepRegels[g]);
    if (m <= 0) return;
    for (int i = 0; i < m && i < static_cast<int>(FBufferLijst.size()); ++i)
        FUitvoer->Append(FBufferLijst[static_cast<size_t>(i)]);
    FBufferLijst.erase(FBufferLijst.begin(),
                       FBufferLijst.begin() + std::min<size_t>(static_cast<size_t>(m), FBufferLijst.size()));
    checkKolommen("Endgroup: maxcol < AantalKolommen ");
    for (int c = 0; c < FAantalKolommen; ++c)
        FDyn->VolgendeRegel[c] = std::max(0, FDyn->VolgendeRegel[c] - m);
    for (int& g : FGroepRegels) g = std::max(0, g - m);
}

void TGridView::EndGroup(const AnsiString& Naam) {
    KolomStrukt* k = GetKolomStruct(Naam);
    if (!k) IniFout("EndGroup(): Kolom " + Naam + " niet aanwezig!");
    EndGroup(k->Groep, true);
}

void TGridView::FlushBuffer() {
    for (BufferStrukt* b : FBufferLijst) FUitvoer->Append(b);
    FBufferLijst.clear();
    FHuidigeGroep = 0;
    checkKolommen("FlushBuffer: maxcol < AantalKolommen ");
    std::fill(std::begin(FDyn->VolgendeRegel), std::end(FDyn->VolgendeRegel), 0);
    std::fill(std::begin(FGroepRegels), std::end(FGroepRegels), 0);
}

int TGridView::AddEmptyRow(int Aantal) {
    if (!FUitvoer) FUitvoer = std::make_unique<ZltSingleList>();
    FlushBuffer();
    for (int i = 0; i < Aantal; ++i) FUitvoer->Append(NieuweBuffer());
    return Aantal;
}

void TGridView::ZetItemNormaal() {
    if (FItemNr % 2 != 0) ++FItemNr;
}

void TGridView::ZetItemDonker() {
    if (FItemNr % 2 == 0) ++FItemNr;
}

void TGridView::SetProgress(int Waarde) {
    if (FProgressBarAan) FVoortgang = Waarde;
}

// ---- into the grid ----

int TGridView::NieuweRij(int Aantal) {
    if (FLaatsteRij == 0)
        SetRowCount(RowCount() + Aantal - 1);
    else
        SetRowCount(RowCount() + Aantal);
    FLaatsteRij = RowCount() - 1;
    return FLaatsteRij;
}

void TGridView::CopyBuffer(int Aantal) {
    if (Aantal <= 0) return;
    int rij = FLaatsteRij == 0 ? FixedRows() : FLaatsteRij + 1;
    NieuweRij(Aantal);
    const int vast = ztMultiSelection ? 1 : 0;
    for (int n = 0; n < Aantal; ++n, ++rij) {
        std::unique_ptr<BufferStrukt> line(FUitvoer->Take());
        if (!line) throw Exception("CopyBuffer(): Fout in buffer!");
        if (ztItemsAccentueren) Accenten.push_back(line->ItemNr);
        if (ztMultiSelection) SetCells(0, rij, Cells(0, 0));
        for (int c = 0; c < FAantalKolommen && c < static_cast<int>(line->Teksten.size()); ++c) {
            const size_t ci = static_cast<size_t>(c);
            SetCells(c + vast, rij, line->Teksten[ci]);
            if (line->Cellen[ci]) {
                ObjectSet(line->Cellen[ci], c + vast, rij);
                line->Cellen[ci] = nullptr;
            }
            if (MCellProperties* p = line->CelEigenschappen[ci])
                CellPropertiesSet(c + vast, rij, p->Color, p->FontColor, p->FontStyle);
        }
    }
}

void TGridView::OnTimerFunctie(TObject*) {
    if (!FUitvoer) return;
    const bool gereed = FUitvoer->Gereed.load(std::memory_order_acquire);
    const int w = FUitvoer->Waiting();
    bool gekopieerd = false;
    if (!gereed) {
        if (w > 20) {
            CopyBuffer(std::min(w - 1, kMaxPerTik));
            gekopieerd = true;
        }
    } else if (w > 0) {
        CopyBuffer(std::min(w, kMaxPerTik));
        gekopieerd = true;
    } else {
        FTimer->SetEnabled(false);
        if (FFillThread) {
            FFillThread->WaitFor();
            FFillThread.reset();
        }
        InlezenGereed(false);
        throwFillError();
        return;
    }
    if (gekopieerd && !FHeeftData) {
        if (OnEersteData) OnEersteData(this);
        FHeeftData = true;
    }
    UpdateProgress();
}

void TGridView::throwFillError() {
    if (!FVulFout) return;
    std::unique_ptr<Exception> fout = std::move(FVulFout);
    Application->ShowException(fout.get());
}

void TGridView::InlezenGereed(bool Rijen) {
    KolomBreedtesAanpassen();
    FinalisatieToevoegen(Rijen);
    HideStatusPanel();
    FVullen = false;
    Repaint();
    if (OnVullenGereed) OnVullenGereed(this, !FHeeftData);
}

void TGridView::FinalisatieToevoegen(bool Eerste) {
    if (Eerste) {
        if (OnEersteData) OnEersteData(this);
        FHeeftData = true;
    }
    if (FHeeftData) {
        ZetCelItems(true, ztMenuZoeken);
        if (ztMenuAfdrukken) EnableMenuOptie(FItemAfdrukken, true);
        if (ztMenuExporteren) EnableMenuOptie(FItemExporteren, true);
        FAfdrukbaar = true;
    } else {
        ZetCelItems(false, false);
    }
}

// ---- the status panel ----

void TGauge::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->Style = bsSolid;
    c->Brush()->Color = BackColor;
    c->FillRect(TRect{0, 0, Width(), Height()});
    c->Brush()->Color = ForeColor;
    c->FillRect(TRect{0, 0, Width() * std::clamp(Progress, 0, 100) / 100, Height()});
    if (ShowText) {
        c->Brush()->Style = bsClear;
        TRect r{0, 0, Width(), Height()};
        c->DrawText(IntToStr(Progress) + "%", r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

void TGridView::InitStatusPanel(bool MetGauge) {
    TWinControl* ouder = Parent();
    if (!ouder) return;
    FOudeAlign = Align();
    const bool vult = Align() == alClient;
    if (!FStatusPanel || !FStatusPanel->Visible()) {
        if (!vult) {
            const TAnchors anchors = Anchors();
            SetAlign(alNone);
            SetAnchors(anchors);
            SetHeight(Height() - kStatusHoogte);
        }
    }
    if (!FStatusPanel) {
        FStatusPanel = new TPanel(this);
        FStatusPanel->SetParent(ouder);
        FStatusPanel->SetColor(clBtnShadow);
        FStatusPanel->SetBevelOuter(bvLowered);
        FStatusPanel->SetCaption("");
    }
    if (vult) {
        FStatusPanel->SetAlign(alBottom);
    } else {
        FStatusPanel->SetAlign(alNone);
        if (Anchors().Contains(akBottom)) FStatusPanel->SetAnchors(TAnchors{akLeft, akBottom});
        FStatusPanel->SetBounds(Left(), Top() + Height() - 1, Width(), kStatusHoogte);
    }
    FStatusPanel->SetHeight(kStatusHoogte);
    FStatusPanel->SetVisible(true);
    if (!FStatusLabel) {
        FStatusLabel = new TLabel(this);
        FStatusLabel->SetParent(FStatusPanel);
        FStatusLabel->Font()->SetColor(clWhite);
        FStatusLabel->SetAutoSize(false);
        FStatusLabel->SetBounds(5, 3, 140, 13);
        FStatusLabel->SetCaption(ZeltoComp::_TAAL("Bezig met inlezen gegevens..."));
    }
    FStatusLabel->SetVisible(true);
    if (!MetGauge) {
        if (FGauge) FGauge->SetVisible(false);
        FStatusPanel->Repaint();
        return;
    }
    if (!FGauge) {
        FGauge = new TGauge(this);
        FGauge->SetParent(FStatusPanel);
    }
    int links = 0, breedte = 0;
    CalcGaugeBreedte(links, breedte);
    FGauge->Progress = 0;
    FGauge->BackColor = clWhite;
    FGauge->ForeColor = clLime;
    if (FProgressBarAan) {
        FGauge->ShowText = true;
        FGauge->SetBounds(links, 3, breedte, 16);
    } else {
        FGauge->ShowText = false;
        FGauge->SetBounds(links, 5, breedte, 12);
    }
    FGauge->SetVisible(true);
}

void TGridView::CalcGaugeBreedte(int& Links, int& Breedte) {
    const int rechts = FStatusPanel->Width() - 6;
    Links = FStatusLabel->Left() + FStatusLabel->Width() + 10;
    Breedte = std::min(rechts - 10 - Links, 160);
    Links = rechts - 10 - Breedte;
    if (Breedte < 40) {
        FStatusLabel->SetVisible(false);
        Links = FStatusLabel->Left();
        Breedte = std::max(rechts - 10 - Links, 40);
    }
}

void TGridView::UpdateProgress() {
    if (!FStatusPanelAan || !FStatusPanel || !FGauge) return;
    if (FProgressBarAan) {
        FGauge->Progress = FVoortgang;
    } else {
        FVoortgang = FVoortgang + 1;
        if (FVoortgang > 100) {
            std::swap(FGauge->BackColor, FGauge->ForeColor);
            FVoortgang = 0;
        }
        FGauge->Progress = FVoortgang;
    }
    FGauge->Repaint();
}

void TGridView::HideStatusPanel() {
    if (FStatusPanel && FStatusPanel->Visible()) {
        FStatusPanel->SetVisible(false);
        if (FOudeAlign != alClient) SetHeight(Height() + kStatusHoogte);
        SetAlign(FOudeAlign);
    }
    if (FKolomVerplaatsen) {
        TGridOptions options = Options();
        options.insert(goColMoving);
        SetOptions(options);
    }
}

// ---- stopping and resetting ----

void TGridView::DeleteThreads() {
    if (FFillThread) {
        StopVullen = true;
        FFillThread->Terminate();
        FFillThread->WaitFor();
        FFillThread.reset();
    }
    if (FTimer) FTimer->SetEnabled(false);
    FUitvoer.reset();
    for (BufferStrukt* b : FBufferLijst) VerwijderBuffer(b);
    FBufferLijst.clear();
    FHuidigeGroep = 0;
    std::fill(std::begin(FDyn->VolgendeRegel), std::end(FDyn->VolgendeRegel), 0);
    std::fill(std::begin(FGroepRegels), std::end(FGroepRegels), 0);
    FVulFout.reset();
    FVullen = false;
}

void TGridView::vergeetVulling() {
    FVulFunctie = nullptr;
    FVulFunctieP = nullptr;
    FVulData = nullptr;
    FMetData = false;
    FVoortgang = 0;
    StopVullen = false;
    FAfdrukbaar = false;
}

void TGridView::ResetGrid() {
    DeleteThreads();
    ClearGrid();
    HideStatusPanel();
    Accenten.clear();
    FLaatsteRij = 0;
    vergeetVulling();
    FHeeftData = false;
    if (EditModus()) {
        const bool actief = FEditExitActief;
        FEditExitActief = false;
        SetEditMode(false, true);
        FEditExitActief = actief;
    }
    if (EditorMode()) HideEditor();
    ResetPopupMenu();
    Repaint();
    if (OnResetGrid) OnResetGrid(this);
}
