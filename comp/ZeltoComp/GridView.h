#pragma once
// TGridView: the list grid of the overview screens. A column layout file (".gvl", ini
// format) names the columns in display order with their titles, value kinds, widths,
// alignment, colours and number or date formats. A screen points the grid at its layout
// (ztIniPath, CheckIniFileName), then hands Execute a fill function that calls FillNewCol
// for every value (by column name) and EndGroup after every row; the grid formats each value
// by its column's layout and moves the finished lines into the grid, at once or, for a
// background fill, from a 100 ms timer while the fill function runs on the grid's fill thread.
//
// Threads: during a background fill only the fill function (on the fill thread) calls the
// fill operations (FillNewCol, FillNewCols, EndGroup, AddEmptyRow, ZetItemNormaal,
// ZetItemDonker, SetProgress); everything else belongs to the window thread. The finished
// lines cross over in a single-producer single-consumer queue (ZltSingleList). The column
// model does not change while a fill runs: re-reading the layout stops the fill first.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ZeltoComp/GridBase.h"
#include "draw/Printers.h"
#include "forms/ExtCtrls.h"
#include "forms/StdCtrls.h"
#include "system/IniFiles.h"
#include "system/Thread.h"

// The drill-down a filling package attaches to cells. The grid counts the cells that refer to
// it (RefCount) and frees it when the last one is cleared.
class GVZoomIn {
public:
    GVZoomIn() = default;
    virtual ~GVZoomIn() = default;
    GVZoomIn(const GVZoomIn&) = delete;
    GVZoomIn& operator=(const GVZoomIn&) = delete;
    // The caption of the popup item that runs the drill-down.
    virtual AnsiString MenuNaam() = 0;
    virtual void Zoom() = 0;
    int RefCount = 0;
};

// One field of a card layout: the card record's field number (0 to 47), its title, width in
// characters and alignment letter.
struct stGvBestLayoutVelden {
    int VeldNr = 0;
    AnsiString Titel;
    int Breedte = 0;
    AnsiString Uitlijning;
};
struct stGvBestLayout {
    AnsiString Naam;
    std::vector<stGvBestLayoutVelden> Velden;
};
using TGvBestLayouts = std::vector<stGvBestLayout*>;

// Edit-mode options: edAlwaysEdit keeps the grid in edit mode (Escape does not leave it),
// edAddNewRow lets moving on past the last row append a row.
enum TEditorOption { edAlwaysEdit, edAddNewRow };
using TEditorOptions = std::set<TEditorOption>;

class TGridView;
class TZoekenDlg;
class TMargeDlg;
class TPopupMenu;
class TMenuItem;
using TVulFunctie = std::function<int(TGridView* Grid)>;
using TVulFunctieP = std::function<int(TGridView* Grid, void* Data)>;
using TVullenGereedEvent = std::function<void(TObject* Sender, bool GridLeeg)>;
using TSelecteerRijEvent = std::function<void(TObject* Sender, int Rij)>;
using TCanRowSelectEvent = std::function<void(TObject* Sender, int Rij, bool& CanSelect)>;
using TEditModeChangedEvent = std::function<void(TObject* Sender, bool GridLeeg)>;
using TEditCanAddRowEvent = std::function<void(TObject* Sender, bool& CanAdd, int HuidigeRij, int NieuweRij)>;
using TEditNewRowAddedEvent = std::function<void(TObject* Sender, int Rij)>;

// The status bar's progress gauge: a bar of Progress percent in ForeColor on BackColor.
class TGauge : public TGraphicControl {
public:
    explicit TGauge(TComponent* AOwner) : TGraphicControl(AOwner) {}
    int Progress = 0;
    TColor BackColor = clWhite;
    TColor ForeColor = clLime;
    bool ShowText = true;
    void Paint() override;
};

class TGridView : public TGridBase {
public:
    static constexpr int MaxKolommen = 1000;
    static constexpr int MaxGroep = 20;
    enum KolomType { tChar = 0, tCString, tAnsiString, tShort, tLong, tDouble, tDatum, tBestLayout };
    enum Uitlijn { uLinks = 0, uRechts = 1, uCentreren = 2, uGeen = 9 };

    struct KolomStrukt {
        int Index = 0;
        bool Zichtbaar = false;
        int SubKolom = 0;
        int GridKolom = -1;
        AnsiString Naam;
        AnsiString Titel;
        AnsiString SoortOms;
        int Type = 0;
        int Soort = 0;
        int Uitlijning = uGeen;
        int Groep = MaxGroep;
        int Breedte = 0;
        TColor Achtergrond = -1, Voorgrond = -1, RijAchtergrond = -1;
        TFontStyles FontStijl;
        int MinLen = 0, MaxLen = 0;
        int Lengte = 0, Deci = 2;
        bool DispNul = true, VoorlNul = false, Unsigned = false, NullenWeg = false, DuizendPunt = true,
             NegAccent = false;
        AnsiString Format = "dd-mm-yyyy";
    };

    // The payload a data cell carries: the entry that filled it, a copy of the value (with
    // ztAllocDataCell) and the drill-down.
    struct CelStrukt : public TObject {
        ~CelStrukt() override;
        int KolomIndex = 0;
        std::unique_ptr<uint8_t[]> Data;
        GVZoomIn* ZoomIn = nullptr;
    };

    // One line being filled: a future grid row.
    struct BufferStrukt {
        explicit BufferStrukt(int kolommen, int itemNr);
        ~BufferStrukt();
        std::vector<AnsiString> Teksten;
        std::vector<CelStrukt*> Cellen;
        std::vector<MCellProperties*> CelEigenschappen;
        int ItemNr = 0;
        BufferStrukt* Volgende = nullptr;  // the queue's link
    };

    // Finished lines on their way to the grid. The fill thread appends at the tail (and sets
    // the head of an empty queue) and then publishes the count; the window thread takes from
    // the head. While the fill runs the window thread leaves the last line in place, so the
    // two never touch one node; once Gereed is published the rest is the window thread's.
    class ZltSingleList {
    public:
        ~ZltSingleList();
        void Append(BufferStrukt* line);
        // The head line, taken out; null when nothing is published.
        BufferStrukt* Take();
        int Waiting() const {
            return Aantal.load(std::memory_order_acquire) - Genomen.load(std::memory_order_relaxed);
        }
        std::atomic<int> Aantal{0};
        std::atomic<int> Genomen{0};
        std::atomic<bool> Gereed{false};

    private:
        BufferStrukt* head_ = nullptr;
        BufferStrukt* tail_ = nullptr;
    };

    explicit TGridView(TComponent* AOwner);
    ~TGridView() override;

    // ---- published properties ----
    const AnsiString& ztIniFileName() const { return FIniFileName; }
    AnsiString ztIniPath;
    bool ztMultiSelection = false;
    bool ztAllocDataCell = false;
    bool ztStatusPanel() const { return FStatusPanelAan; }
    bool ztProgressBar() const { return FProgressBarAan; }
    bool ztMenuAfdrukken = false;
    bool ztMenuExporteren = false;
    bool ztMenuZoeken = false;
    bool ztItemsAccentueren = false;
    bool ztDblClickZoomIn = true;
    bool ztEnterZoomIn = true;
    TEditorOptions ztEditorOptions;
    TStringList* ztKolomEditLijst() const { return FKolomEditLijst.get(); }

    TNotifyEvent OnEersteData;
    TVullenGereedEvent OnVullenGereed;
    TNotifyEvent OnResetGrid;
    TSelecteerRijEvent OnSelecteerRij;
    TCanRowSelectEvent OnCanRowSelect;
    // Fired after edit mode was switched, with the new state.
    TEditModeChangedEvent OnEditModeChanged;
    // Asked before navigation appends a row (CanAdd starts true).
    TEditCanAddRowEvent OnEditCanAddRow;
    TEditNewRowAddedEvent OnEditNewRowAdded;

    // Set while a running fill must stop; fill functions poll it.
    std::atomic<bool> StopVullen{false};

    // ---- layout (the layout file and the column model) ----
    void CheckIniFileName(const AnsiString& Name);
    void CheckIniFileNameNew(const AnsiString& Name, const TGvBestLayouts* Layouts);
    void SetIniFileName(const AnsiString& Name, const TGvBestLayouts& Layouts);
    int CheckExists(const AnsiString& Name);
    AnsiString FileNaamAbsoluut(const AnsiString& Name) const;
    int Initialisatie();
    int Initialisatie(const TGvBestLayouts* Layouts);
    int LeesIni(const TGvBestLayouts* Layouts = nullptr);
    int LeesKolomGeg(int GridKolom, const AnsiString& Sectie, KolomStrukt* Kolom, int SubKolom);
    void AanpassenBestLayoutKolom(KolomStrukt* Kolom, const stGvBestLayoutVelden& Veld);
    void InitGrid();
    void SetKolomProperties(const KolomStrukt* Kolom, int GridKolom);
    void Finalisatie();
    void ClearGrid();
    KolomStrukt* GetKolomStruct(const AnsiString& Naam) const;
    KolomStrukt* GetKolomStruct(int GridKolom) const;
    // Shows a layout error and raises Exception "TGridView".
    [[noreturn]] void IniFout(const AnsiString& Melding);
    void CheckStatusPanel(bool On);
    void CheckProgress(bool On);
    bool Geinitialiseerd() const { return FIniFile != nullptr; }
    int AantalKolommen() const { return FAantalKolommen; }
    int LaatsteRij() const { return FLaatsteRij; }
    int TekenBreedte() const { return FTekenBreedte; }
    const std::vector<std::unique_ptr<KolomStrukt>>& KolomLijst() const { return FKolomLijst; }

    // ---- filling ----
    void Execute(TVulFunctie Fill, bool Reset, bool Background);
    void ExecuteP(TVulFunctieP Fill, void* Data, bool Reset, bool Background);
    int FillNewCol(const AnsiString& Naam, const char* Value, GVZoomIn* Zoom = nullptr);
    int FillNewCol(const AnsiString& Naam, const AnsiString* Value, GVZoomIn* Zoom = nullptr);
    int FillNewCol(const AnsiString& Naam, const int16_t* Value, GVZoomIn* Zoom = nullptr);
    int FillNewCol(const AnsiString& Naam, const uint16_t* Value, GVZoomIn* Zoom = nullptr);
    int FillNewCol(const AnsiString& Naam, const int* Value, GVZoomIn* Zoom = nullptr);
    int FillNewCol(const AnsiString& Naam, const unsigned int* Value, GVZoomIn* Zoom = nullptr);
    int FillNewCol(const AnsiString& Naam, const long* Value, GVZoomIn* Zoom = nullptr);
    int FillNewCol(const AnsiString& Naam, const unsigned long* Value, GVZoomIn* Zoom = nullptr);
    int FillNewCol(const AnsiString& Naam, const double* Value, GVZoomIn* Zoom = nullptr);
    int FillNewCol(const AnsiString& Naam, const TDateTime* Value, GVZoomIn* Zoom = nullptr);
    // The card overload: the card's fields through its layout into the card-field columns.
    int FillNewCol(const AnsiString& Naam, TStringList* Record, const TGvBestLayouts& Layouts,
                   GVZoomIn* Zoom = nullptr);
    int FillNewCols(const AnsiString& Naam, TStrings* Waarden);
    int FillColumn(const AnsiString& Naam, const void* Value, GVZoomIn* Zoom, int Soort);
    void EndGroup(int Level, bool NieuwItem);
    void EndGroup(const AnsiString& Naam);
    int AddEmptyRow(int Aantal);
    void ZetItemNormaal();
    void ZetItemDonker();
    void SetProgress(int Waarde);
    void ResetGrid();
    void DeleteThreads();
    void HideStatusPanel();
    bool HeeftData() const { return FHeeftData; }
    bool Afdrukbaar() const { return FAfdrukbaar; }
    // True from Execute until the fill has ended (a background fill: until the last tick).
    bool Vullen() const { return FVullen; }
    TPanel* StatusPanel() const { return FStatusPanel; }
    TGauge* Gauge() const { return FGauge; }

    // Formatting of a value by a column's layout (the text a cell shows), at most 499
    // characters.
    AnsiString BepaalCellString(const KolomStrukt* Kolom, const void* Value, int Soort) const;
    static AnsiString DblToStr(double Waarde, int Breedte, int Decimalen, bool Duizend);

    // ---- columns and cell values ----
    AnsiString GetKolomNaam(int Nummer) const;
    int GetKolomNummer(const AnsiString& Naam) const;
    AnsiString GetKolomTitel(int Nummer) const;
    void SetKolomTitel(const AnsiString& Naam, const AnsiString& Titel);
    void SetKolomTitels(const AnsiString& Prefix, const std::vector<AnsiString>& Titels);
    bool IsKolomZichtbaar(const AnsiString& Naam) const;
    int KolomZichtbaar(const AnsiString& Naam, bool Zichtbaar);
    void SetKolomDeci(const AnsiString& Naam, int Deci);
    void SetKolomType(const AnsiString& Naam, int Type);
    void SetKolomNullenWeg(const AnsiString& Naam, bool Aan);
    void SetKolomDuizendPunt(const AnsiString& Naam, bool Aan);
    void SetKolomLengte(const AnsiString& Naam, int Lengte);
    void KolomBreedtesAanpassen();
    void AutoBreedteKolom(KolomStrukt* Kolom);
    int BepaalBreedtsteKopregel(const AnsiString& Tekst, TCanvas* Canvas) const;
    int ZoekInKolom(int StartRij, int Kolom, const AnsiString& Tekst, bool Vooruit, bool HoofdletterGevoelig,
                    bool HeleTekst);
    bool GetRijSel(int Rij) const;
    void SetRijSel(int Rij, bool Geselecteerd);
    void FocusRij(int Rij, int Kolom);
    GVZoomIn* GetZoomInObj(int Kolom, int Rij) const;
    KolomStrukt* GetValue(const AnsiString& Naam, int Rij, AnsiString& Tekst) const;
    bool GetCellValue(const AnsiString& Naam, int Rij, AnsiString& Waarde) const;
    bool GetCellValue(const AnsiString& Naam, int Rij, int& Waarde) const;
    bool GetCellValue(const AnsiString& Naam, int Rij, long& Waarde) const;
    bool GetCellValue(const AnsiString& Naam, int Rij, double& Waarde) const;
    bool SetValue(const AnsiString& Naam, int Rij, const void* Waarde, int Soort);
    bool SetCellValue(const AnsiString& Naam, int Rij, char Waarde);
    bool SetCellValue(const AnsiString& Naam, int Rij, const char* Waarde);
    bool SetCellValue(const AnsiString& Naam, int Rij, const AnsiString& Waarde);
    bool SetCellValue(const AnsiString& Naam, int Rij, int16_t Waarde);
    bool SetCellValue(const AnsiString& Naam, int Rij, int Waarde);
    bool SetCellValue(const AnsiString& Naam, int Rij, long Waarde);
    bool SetCellValue(const AnsiString& Naam, int Rij, double Waarde);
    bool SetCellValue(const AnsiString& Naam, int Rij, TDateTime Waarde);
    bool SetCellValue(const AnsiString& Naam, int Rij, TStringList* Record, const TGvBestLayouts& Layouts);
    stGvBestLayout* ZoekBestLayout(const AnsiString& Naam, const TGvBestLayouts& Layouts) const;

    // ---- export ----
    // Where the print and export dialogs keep their settings: HKEY_CURRENT_USER under Root,
    // Sectie and the grid's name. Until it is called they keep none.
    void SetPrinterInstRegKey(const AnsiString& Root, const AnsiString& Sectie);
    // Shows the export dialog (with FileName proposed) and writes every grid row to the chosen
    // file; -1 when the grid holds no data, else 0.
    int Export();
    int Export(const AnsiString& FileName);
    // Every double quote doubled.
    static AnsiString StringDubbeleQuotes(const AnsiString& Tekst);
    // The current cell's text to the clipboard.
    void PopupMenuKopieren(TObject* Sender);
    bool MenuItemCopyEnabled() const;
    void SDEShow(TObject* Sender);
    void SDEClose(TObject* Sender);
    const AnsiString& ExportMap() const { return FExportMap; }

    // ---- interaction: popup menu, selection column, drill-down, cell values ----
    // Shows the search, print and export items as the menu properties say and disables
    // them and the copy item.
    void ResetPopupMenu();
    // Adapts the menu to the cell under a right click; 0.
    int MaakPopupMenu(int Kolom, int Rij);
    void EnableMenuOptie(TMenuItem* Item, bool Enabled);
    bool GetMenuOptie(int Index) const;
    void PopupMenuClick(TObject* Sender);
    void PopupMenuPrint(TObject* Sender);
    void PopupMenuExport(TObject* Sender);
    // The search loop over the current column.
    void PopupMenuZoeken(TObject* Sender);
    void ClearPopupMenu();
    // Flips the row's mark when OnCanRowSelect allows it; whether it was allowed.
    bool ToggleSelection(int Rij);
    bool GetCellData(const AnsiString& Naam, int Rij, AnsiString& Tekst);
    int GetCellString(const AnsiString& Naam, int Rij, AnsiString& Tekst);
    GVZoomIn* GetCellZoomIn(const AnsiString& Naam, int Rij);
    // The developers' window with the column model (Ctrl+Alt+Shift+End).
    void DebugInfo();
    void DisplayCursor();
    void EditSelectText();
    TPopupMenu* Menu() const { return FMenu; }
    TMenuItem* ItemZoeken() const { return FItemZoeken; }
    TMenuItem* ItemZoomIn() const { return FItemZoomIn; }
    TMenuItem* ItemLijn() const { return FItemLijn; }
    TMenuItem* ItemAfdrukken() const { return FItemAfdrukken; }
    TMenuItem* ItemExporteren() const { return FItemExporteren; }
    TZoekenDlg* ZoekenDlg() const;
    // Where DebugInfo looks for the column-layout editor program.
    static AnsiString LayoutEditorPad;

    // ---- printing ----
    // Runs the print dialog, which prints: 0 printed, -1 not confirmed, -2 nothing to print,
    // -3 the user gave up waiting for a busy printer.
    int Print();
    int PrintRoutine();
    void InitMargeDlg();
    void GegevensMargeDlg();
    void PrintZetKopRegels(const AnsiString& Titel, TStrings* Regels);
    void SetupPrinter(TPrinter* Printer);
    int ColumnWidth(TCanvas* Canvas, TStringGrid* Grid, int Kolom);
    static AnsiString TitelDispStr(const AnsiString& Titel);
    void PaintTo(TCanvas* Canvas, TRect Gebied, int EersteRij);
    int AantalRegels(TCanvas* Canvas, TRect Gebied);
    void SetRectHoogte(TCanvas* Canvas, TRect& Gebied, int Aantal);
    int TotaalAantalRegels() const;
    TMargeDlg* MargeDlg() const;
    const AnsiString& PrintTitel() const { return FPrintTitel; }
    TStringList* KopRegels() const { return FKopRegels.get(); }

    // ---- edit mode ----
    bool SetEditMode(bool On, bool SetFocus);
    void SetKolomEditLijst(TStrings* Lijst);
    bool EditKolomOk(int Kolom);
    bool EditMogelijk(int Kolom, int Rij);
    int GetKolIndex(int Kolom);
    bool EditPrevField(int Kolom, int Rij);
    bool EditNextField(int Kolom, int Rij, bool ZelfdeRij);
    bool EditFieldUp(int Kolom, int Rij);
    bool EditFieldDown(int Kolom, int Rij);
    bool EditFieldDownFirst(int Kolom, int Rij);
    bool FindEditField(int Kolom, int Rij);
    void EditToetsAfhandelen(int Kolom, int Rij, WORD Key, TShiftState Shift);
    void EditKeyDownEvent(WORD& Key, TShiftState Shift);
    void EditKeyUpEvent(WORD& Key, TShiftState Shift);
    bool CallEditExit(int Kolom, int Rij, const AnsiString& Waarde, WORD& Key);
    bool SetEditorOff();
    void SetEditorOn();
    void InitNieuweRij(int Rij);
    int RijAchtervoegen(bool NieuweGroep);
    int RijTussenvoegen(int Rij, bool NieuweGroep);
    void RijVerwijderen(int Rij);
    bool EditModus() const { return Options().count(goEditing) > 0; }

    void Loaded() override;
    void Click() override;
    void DblClick() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyPress(char& Key) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    void DoEnter() override;
    void DoExit() override;

protected:
    void DrawCell(int ACol, int ARow, TRect Rect, TGridDrawState State) override;
    bool SelectCell(int ACol, int ARow) override;
    AnsiString GetEditMask(int ACol, int ARow) override;
    bool CanEditShow() override;
    void SetEditText(int ACol, int ARow, const AnsiString& Value) override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void Resized() override;

private:
    class FillThread;
    friend class FillThread;

    void InitConstructor(bool Reinit);
    void MaakMenu();
    // Enables or disables the copy and search items, with their shortcuts (Ctrl+C, F3) or none.
    void ZetCelItems(bool Kopie, bool Zoeken);
    TMenuItem* NieuwMenuItem(const AnsiString& Caption, std::function<void(TObject*)> Handler);
    bool InDataGebied(int Kolom, int Rij) const;
    void SelecteerAlles();
    void ZoomInHuidig();
    void AccentToevoegen(int Positie, bool NieuweGroep, bool HeeftData);
    void ToevoegingAfronden(bool WasLeeg);
    void checkEditLijst();
    // Forgets the fill function and the state of the last fill.
    void vergeetVulling();
    void startFill(bool Reset, bool Background);
    void runFill();
    BufferStrukt* NieuweBuffer();
    void VerwijderBuffer(BufferStrukt* Line);
    BufferStrukt* GetCurrentBuffer(int Kolom, int Groep);
    void FlushBuffer();
    void CopyBuffer(int Aantal);
    int NieuweRij(int Aantal);
    static std::unique_ptr<uint8_t[]> NieuweDataPnt(int Type, const void* Value);
    bool GetKolomKleur(int Kolom, TColor& Achtergrond, TColor& Tekstkleur) const;
    void InitStatusPanel(bool MetGauge);
    void CalcGaugeBreedte(int& Links, int& Breedte);
    void UpdateProgress();
    void OnTimerFunctie(TObject* Sender);
    void InlezenGereed(bool Rijen);
    void FinalisatieToevoegen(bool Eerste);
    void checkKolommen(const char* Melding) const;
    void releaseCell(int ACol, int ARow);
    void renumber();
    KolomStrukt* kolomOf(const char* Functie, const AnsiString& Naam) const;
    void throwFillError();

    AnsiString FIniFileName;
    bool FStatusPanelAan = true;
    bool FProgressBarAan = false;
    std::unique_ptr<TStringList> FKolomEditLijst;

    TColor FStdAchtergrond = clWindow, FStdTekstkleur = clWindowText;
    std::unique_ptr<TMemIniFile> FIniFile;
    int FTekenBreedte = 7;
    int FAantalKolommen = 0;
    int FLaatsteRij = 0;
    std::vector<std::unique_ptr<KolomStrukt>> FKolomLijst;
    std::vector<BufferStrukt*> FBufferLijst;
    struct Dyn {
        int VolgendeRegel[MaxKolommen];
        ColumnJustifyModeType Uitlijning[MaxKolommen];
        ColumnColorType Kleur[MaxKolommen];
    };
    std::unique_ptr<Dyn> FDyn;
    int FGroepRegels[MaxGroep + 1] = {};
    int FHuidigeGroep = 0;
    bool FKolomVerplaatsen = false;
    bool FGeladen = false;
    bool FAfdrukbaar = false;
    bool FHeeftData = false;
    bool FVullen = false;
    int FItemNr = 0;
    TPanel* FStatusPanel = nullptr;
    TLabel* FStatusLabel = nullptr;
    TGauge* FGauge = nullptr;
    TAlign FOudeAlign = alNone;
    std::unique_ptr<FillThread> FFillThread;
    TTimer* FTimer = nullptr;
    std::unique_ptr<ZltSingleList> FUitvoer;
    TVulFunctie FVulFunctie;
    TVulFunctieP FVulFunctieP;
    void* FVulData = nullptr;
    bool FMetData = false;
    std::atomic<int> FVoortgang{0};
    int FSepIndex = 0;
    bool FVeldAh = true;
    AnsiString FExportMap = "c:\\Mijn Documenten";
    // The failure that ended a background fill, reported by the window thread.
    std::unique_ptr<Exception> FVulFout;

    TPopupMenu* FMenu = nullptr;
    TMenuItem* FItemZoeken = nullptr;
    TMenuItem* FItemZoomIn = nullptr;
    TMenuItem* FItemLijn = nullptr;
    TMenuItem* FItemAfdrukken = nullptr;
    TMenuItem* FItemExporteren = nullptr;
    GVZoomIn* FZoomInMenu = nullptr;
    int FMuisX = 0, FMuisY = 0;
    TWeakRef<TZoekenDlg> FZoekenDlg;
    TWeakRef<TMargeDlg> FMargeDlg;
    AnsiString FPrintTitel;
    std::unique_ptr<TStringList> FKopRegels;
    bool FEditExitActief = true;
};
