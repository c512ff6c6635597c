// The grid view's column model: construction, the layout file and building the columns.
#include <algorithm>

#include "ZeltoComp/GridView.h"
#include "ZeltoComp/Taal.h"
#include "forms/Dialogs.h"
#include "forms/Forms.h"
#include "forms/Menus.h"
#include "rtl/SysUtils.h"
#include "system/Files.h"
#include "system/Messages.h"

namespace {
const char* const kSectie = "VOLGORDE KOLOMMEN";
const char* const kTypes[] = {"char", "cstring", "ansistring", "short",
                              "long", "double",  "datum",      "bestlayout"};
const char* const kSoorten[] = {"nvt", "factuur", "relatie", "order", "pakbon", "levering"};
const char* const kUitlijnLetters[] = {"l", "r", "c"};

// The keys of one section, read from the file once: lookups ignore case, the first of two
// equal keys counts, and a number may be written in decimal or with "$" or "0x".
class SectieWaarden {
public:
    SectieWaarden(TCustomIniFile& ini, const AnsiString& sectie) {
        TStringList lines;
        ini.ReadSectionValues(sectie, &lines);
        for (int i = 0; i < lines.Count; ++i) {
            const AnsiString line = lines[i];
            const int eq = line.Pos("=");
            if (eq <= 0) continue;
            const AnsiString key = line.SubString(1, eq - 1).Trim().LowerCase();
            if (!has(key)) values_.emplace_back(key, line.SubString(eq + 1, line.Length()).Trim());
        }
    }
    AnsiString ReadString(const AnsiString& key, const AnsiString& def) const {
        const AnsiString k = key.LowerCase();
        for (const auto& [name, value] : values_)
            if (name == k) return value;
        return def;
    }
    int ReadInteger(const AnsiString& key, int def) const {
        int v;
        return TryStrToInt(ReadString(key, ""), v) ? v : def;
    }
    bool ReadBool(const AnsiString& key, bool def) const { return ReadInteger(key, def ? 1 : 0) != 0; }

private:
    bool has(const AnsiString& key) const {
        for (const auto& kv : values_)
            if (kv.first == key) return true;
        return false;
    }
    std::vector<std::pair<AnsiString, AnsiString>> values_;
};

template <size_t N>
int IndexOfName(const char* const (&table)[N], const AnsiString& name) {
    for (size_t i = 0; i < N; ++i)
        if (name.AnsiCompareIC(table[i]) == 0) return static_cast<int>(i);
    return -1;
}
}  // namespace

TGridView::CelStrukt::~CelStrukt() {
    if (ZoomIn && --ZoomIn->RefCount <= 0) delete ZoomIn;
}

void TGridView::InitConstructor(bool Reinit) {
    FAantalKolommen = 0;
    FLaatsteRij = 0;
    FKolomLijst.clear();
    FIniFile.reset();
    FHeeftData = false;
    SetColCount(1);
    SetFixedCols(0);
    SetRowCount(FixedRows() + 1);
    FStdAchtergrond = Color();
    FStdTekstkleur = Font()->Color();
    if (!Reinit) {
        FItemNr = 0;
        FTekenBreedte = 7;
        Canvas()->Font()->Assign(*Font());
        SetDefaultRowHeight(Canvas()->TextHeight("A") * 16 / 13);
        TGridOptions options = Options();
        options.erase(goRangeSelect);
        options.erase(goEditing);
        options.erase(goAlwaysShowEditor);
        options.insert(goDrawFocusSelected);
        options.insert(goThumbTracking);
        SetOptions(options);
        FKolomVerplaatsen = options.count(goColMoving) > 0;
        FIniFileName = "";
        ztIniPath = "";
        ztMultiSelection = ztAllocDataCell = false;
        FStatusPanelAan = true;
        FProgressBarAan = false;
        ztMenuAfdrukken = ztMenuExporteren = ztMenuZoeken = ztItemsAccentueren = false;
        ztDblClickZoomIn = ztEnterZoomIn = true;
        OnEersteData = nullptr;
        OnVullenGereed = nullptr;
        OnResetGrid = nullptr;
        OnSelecteerRij = nullptr;
        OnCanRowSelect = nullptr;
        OnEditModeChanged = nullptr;
        OnEditCanAddRow = nullptr;
        OnEditNewRowAdded = nullptr;
        FKolomEditLijst = std::make_unique<TStringList>();
        FSepIndex = 0;
        FVeldAh = true;
    }
    FExportMap = "c:\\Mijn Documenten";
    FMuisX = FMuisY = 0;
    FZoomInMenu = nullptr;
    FEditExitActief = true;
    ResetPopupMenu();
    vergeetVulling();
    FOudeAlign = alNone;
    FHuidigeGroep = 0;
    std::fill(std::begin(FDyn->VolgendeRegel), std::end(FDyn->VolgendeRegel), 0);
    std::fill(std::begin(FGroepRegels), std::end(FGroepRegels), 0);
}

void TGridView::Loaded() {
    TGridBase::Loaded();
    FGeladen = true;
    // The menu properties are set by now: the items show as they say.
    ResetPopupMenu();
    if (!FIniFileName.IsEmpty()) Initialisatie();
}

void TGridView::CheckStatusPanel(bool On) {
    FStatusPanelAan = On;
    if (!On) FProgressBarAan = false;
}

void TGridView::CheckProgress(bool On) {
    FProgressBarAan = On;
    if (On) FStatusPanelAan = true;
}

// ---- the layout file ----

void TGridView::CheckIniFileName(const AnsiString& Name) {
    CheckIniFileNameNew(Name, nullptr);
}

void TGridView::SetIniFileName(const AnsiString& Name, const TGvBestLayouts& Layouts) {
    CheckIniFileNameNew(Name, &Layouts);
}

void TGridView::CheckIniFileNameNew(const AnsiString& Name, const TGvBestLayouts* Layouts) {
    if (!FGeladen || Name == FIniFileName) {
        FIniFileName = Name;
        return;
    }
    ResetGrid();
    Finalisatie();
    if (CheckExists(Name) != 0) return;
    InitConstructor(true);
    FIniFileName = Name;
    Initialisatie(Layouts);
}

AnsiString TGridView::FileNaamAbsoluut(const AnsiString& Name) const {
    AnsiString path = ztIniPath.IsEmpty() ? AnsiString(".\\") : ztIniPath;
    if (path[path.Length()] != '\\') path += "\\";
    return path + Name;
}

int TGridView::CheckExists(const AnsiString& Name) {
    const AnsiString path = FileNaamAbsoluut(Name);
    if (FileExists(path)) {
        FIniFileName = Name;
        return 0;
    }
    ShowMessage("Layoutfile \"" + path + "\" niet gevonden!");
    return -1;
}

void TGridView::IniFout(const AnsiString& Melding) {
    AnsiString text = Melding;
    if (FIniFile) text = Name() + ": Fout in " + UpperCase(FIniFile->FileName) + "\n" + Melding;
    // A fill thread shows nothing itself: the window thread reports the failure that ended
    // the fill.
    if (!sys::IsMainThread()) throw Exception(text);
    Application->MessageBox(text, "Fout:", MB_OK | MB_ICONERROR);
    throw Exception("TGridView");
}

int TGridView::Initialisatie() {
    return Initialisatie(nullptr);
}

int TGridView::Initialisatie(const TGvBestLayouts* Layouts) {
    FLaatsteRij = 0;
    FAantalKolommen = 0;
    FKolomLijst.clear();
    FIniFile = std::make_unique<TMemIniFile>(FileNaamAbsoluut(FIniFileName));
    LeesIni(Layouts);
    const int gridKolommen = FAantalKolommen + (ztMultiSelection ? 1 : 0);
    if (FAantalKolommen == 0) IniFout("Geen zichtbare kolommen gedefinieerd!");
    if (gridKolommen > MaxKolommen)
        IniFout("Meer dan " + IntToStr(MaxKolommen) + " zichtbare kolommen gedefinieerd!");
    InitGrid();
    return 0;
}

int TGridView::LeesIni(const TGvBestLayouts* Layouts) {
    TStringList keys;
    FIniFile->ReadSection(kSectie, &keys);
    const SectieWaarden volgorde(*FIniFile, kSectie);
    if (keys.Count == 0) IniFout(AnsiString("Sectie ") + kSectie + " niet aanwezig of leeg!");
    int teller = ztMultiSelection ? 1 : 0;
    for (int k = 0; k < keys.Count; ++k) {
        const AnsiString sectie = keys[k];
        const bool zichtbaar = volgorde.ReadInteger(sectie, 0) != 0;
        const SectieWaarden eigen(*FIniFile, sectie);
        auto basis = std::make_unique<KolomStrukt>();
        LeesKolomGeg(teller, sectie, basis.get(), 0);

        // A clone count makes N columns of one section.
        int aantal = 1;
        bool klonen = false;
        const int kloonPos = basis->Titel.LowerCase().Pos("(clone=");
        if (kloonPos > 0) {
            const AnsiString rest = basis->Titel.SubString(kloonPos + 7, basis->Titel.Length());
            const int sluit = rest.Pos(")");
            aantal = StrToIntDef((sluit > 0 ? rest.SubString(1, sluit - 1) : rest).Trim(), 0);
            basis->Titel = basis->Titel.SubString(1, kloonPos - 1).Trim();
            klonen = aantal > 1;
        }
        for (int n = 0; n < aantal; ++n) {
            auto kolom = std::make_unique<KolomStrukt>(*basis);
            if (klonen) {
                kolom->Naam = sectie.LowerCase() + "_c" + IntToStr(n);
                kolom->Titel = kolom->Naam;
            }
            kolom->Zichtbaar = zichtbaar;
            kolom->GridKolom = zichtbaar ? teller : -1;
            kolom->Index = static_cast<int>(FKolomLijst.size());
            KolomStrukt* hoofd = kolom.get();
            FKolomLijst.push_back(std::move(kolom));

            if (hoofd->Type == tBestLayout && Layouts) {
                stGvBestLayout* layout = ZoekBestLayout(hoofd->Naam, *Layouts);
                for (size_t i = 0; i < layout->Velden.size(); ++i) {
                    if (i == 0) {
                        AanpassenBestLayoutKolom(hoofd, layout->Velden[0]);
                        continue;
                    }
                    auto veld = std::make_unique<KolomStrukt>(*hoofd);
                    veld->Naam = "*" + hoofd->Naam + "[" + IntToStr(static_cast<int>(i)) + "]";
                    veld->GridKolom = zichtbaar ? ++teller : -1;
                    veld->Index = static_cast<int>(FKolomLijst.size());
                    AanpassenBestLayoutKolom(veld.get(), layout->Velden[i]);
                    FKolomLijst.push_back(std::move(veld));
                }
            }

            for (int s = 1; s <= 50; ++s) {
                const AnsiString subSectie = eigen.ReadString("subkolom" + IntToStr(s), "").Trim();
                if (subSectie.IsEmpty()) break;
                auto sub = std::make_unique<KolomStrukt>();
                LeesKolomGeg(hoofd->GridKolom, subSectie, sub.get(), s);
                sub->Zichtbaar = hoofd->Zichtbaar;
                sub->GridKolom = hoofd->GridKolom;
                sub->Breedte = hoofd->Breedte;
                sub->Uitlijning = hoofd->Uitlijning;
                sub->Groep = hoofd->Groep;
                sub->Index = static_cast<int>(FKolomLijst.size());
                FKolomLijst.push_back(std::move(sub));
            }
            if (zichtbaar) ++teller;
        }
    }
    FAantalKolommen = teller - (ztMultiSelection ? 1 : 0);
    return 0;
}

int TGridView::LeesKolomGeg(int, const AnsiString& Sectie, KolomStrukt* Kolom, int SubKolom) {
    const SectieWaarden ini(*FIniFile, Sectie);
    auto fout = [&](const AnsiString& tekst) { IniFout("[" + Sectie + "]" + tekst); };
    const int breedte = ini.ReadInteger("breedte", 0);
    if (SubKolom == 0 && breedte < 0) fout(": breedte niet gedefinieerd of onjuist!");
    if (SubKolom > 0 && breedte != 0) fout(": breedte is nvt in subkolom!");
    const AnsiString type = ini.ReadString("type", "").Trim();
    if (type.IsEmpty()) fout(": type niet gedefinieerd of onjuist!");
    int groep = ini.ReadInteger("groep", 0);
    if (groep > MaxGroep) fout(": groep is groter dan " + IntToStr(MaxGroep) + "!");
    const int kind = IndexOfName(kTypes, type);
    if (kind < 0) fout(": onjuist type!");
    const int soort = IndexOfName(kSoorten, ini.ReadString("soort", "nvt").Trim());
    if (soort < 0) fout(": onjuist soort!");
    const AnsiString uitlijn = ini.ReadString("uitlijn", "").Trim();
    int uitlijning = uGeen;
    if (!uitlijn.IsEmpty()) {
        if (SubKolom > 0) fout(": uitlijning is nvt in subkolom!");
        uitlijning = IndexOfName(kUitlijnLetters, uitlijn);
        if (uitlijning < 0) fout(": onjuiste uitlijning!");
    } else if (kind == tCString || kind == tAnsiString || kind == tDatum) {
        uitlijning = uLinks;
    } else if (kind == tShort || kind == tLong || kind == tDouble) {
        uitlijning = uRechts;
    }
    const int minLen = ini.ReadInteger("minlen", 0), maxLen = ini.ReadInteger("maxlen", 0);
    if ((kind == tCString || kind == tAnsiString) && maxLen >= 1 && maxLen < minLen)
        fout(": maxlen < minlen!");

    Kolom->SubKolom = SubKolom;
    Kolom->Naam = Sectie.LowerCase();
    Kolom->Titel = ini.ReadString("titel", SubKolom == 0 ? Sectie : AnsiString());
    Kolom->SoortOms = ini.ReadString("soortoms", "");
    Kolom->Type = kind;
    Kolom->Soort = soort;
    Kolom->Uitlijning = uitlijning;
    Kolom->Groep = groep <= 0 ? MaxGroep : groep;
    Kolom->Breedte = breedte == 9999 ? 9999 : breedte * FTekenBreedte;
    TColor achter = ini.ReadInteger("backcolor", -1);
    const TColor achterTekst = ini.ReadInteger("backcolortext", -1);
    if (achterTekst != -1) achter = achterTekst;
    TColor voor = ini.ReadInteger("forecolor", -1);
    if (achter != -1 || voor != -1) {
        if (achter == -1) achter = FStdAchtergrond;
        if (voor == -1) voor = FStdTekstkleur;
    }
    Kolom->Achtergrond = achter;
    Kolom->Voorgrond = voor;
    Kolom->RijAchtergrond = ini.ReadInteger("rowbackcolor", -1);
    TFontStyles stijl = Font()->Style();
    const AnsiString letters = ini.ReadString("fontstyle", "").LowerCase();
    if (letters.Pos("b") > 0) stijl << fsBold;
    if (letters.Pos("i") > 0) stijl << fsItalic;
    if (letters.Pos("o") > 0) stijl << fsUnderline;
    if (letters.Pos("d") > 0) stijl << fsStrikeOut;
    Kolom->FontStijl = stijl;
    Kolom->MinLen = minLen;
    Kolom->MaxLen = maxLen;
    int lengte = ini.ReadInteger("lengte", 0);
    if (kind == tShort && lengte == 0) lengte = 6;
    if (kind == tLong && lengte == 0) lengte = 12;
    if (kind == tDouble && lengte == 0) lengte = 14;
    Kolom->Lengte = lengte;
    Kolom->Deci = ini.ReadInteger("deci", 2);
    Kolom->DispNul = ini.ReadBool("dispnul", true);
    Kolom->VoorlNul = ini.ReadBool("voorlnul", false);
    Kolom->Unsigned = ini.ReadBool("unsigned", false);
    Kolom->NullenWeg = ini.ReadBool("nulweg", false);
    Kolom->DuizendPunt = ini.ReadBool("1000punt", true);
    Kolom->NegAccent = ini.ReadBool("negaccent", false);
    Kolom->Format = ini.ReadString("format", "dd-mm-yyyy");
    return 0;
}

void TGridView::AanpassenBestLayoutKolom(KolomStrukt* Kolom, const stGvBestLayoutVelden& Veld) {
    Kolom->Titel = Veld.Titel;
    const AnsiString letter = Veld.Uitlijning.Trim().LowerCase();
    if (letter == "r")
        Kolom->Uitlijning = uRechts;
    else if (letter == "m" || letter == "c")
        Kolom->Uitlijning = uCentreren;
    else
        Kolom->Uitlijning = uLinks;
    Kolom->Breedte = Veld.Breedte <= 0 ? 0 : Veld.Breedte * FTekenBreedte;
}

void TGridView::InitGrid() {
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(*Font());
    canvas->Font()->SetStyle({});
    const int vast = ztMultiSelection ? 1 : 0;
    SetColCount(FAantalKolommen + vast);
    SetFixedCols(vast);
    SetRowHeights(0, DefaultRowHeight());
    std::vector<int> breedtes(static_cast<size_t>(ColCount()), 0);
    std::fill(std::begin(FDyn->Uitlijning), std::end(FDyn->Uitlijning), ColumnJustifyModeType{0});
    std::fill(std::begin(FDyn->Kleur), std::end(FDyn->Kleur), ColumnColorType{0, clWindowText, clWindow});
    if (vast) {
        breedtes[0] = 16;
        FDyn->Uitlijning[0] = 1;
    }
    for (size_t i = 0; i < FKolomLijst.size(); ++i) {
        KolomStrukt* k = FKolomLijst[i].get();
        if (k->SubKolom != 0 || !k->Zichtbaar) continue;
        const int g = k->GridKolom;
        std::vector<AnsiString> subTitels;
        for (size_t j = i + 1; j < FKolomLijst.size() && FKolomLijst[j]->SubKolom > 0; ++j)
            subTitels.push_back(FKolomLijst[j]->Titel);
        while (!subTitels.empty() && subTitels.back().IsEmpty()) subTitels.pop_back();
        AnsiString kop = k->Titel;
        for (const auto& t : subTitels) kop += "#" + t;
        int regels = 0;
        std::string s = kop.str();
        for (char& c : s)
            if (c == '#') {
                c = '\n';
                ++regels;
            }
        kop = AnsiString(s);
        if (regels > 0 && RowHeights(0) < (regels + 1) * (DefaultRowHeight() - 2))
            SetRowHeights(0, (regels + 1) * (DefaultRowHeight() - 2));
        int breedte;
        if (k->Breedte == 9999) {
            breedte = 2;
            kop = "";
        } else {
            const int h = BepaalBreedtsteKopregel(kop, canvas) + 6;
            if (k->Breedte == 0) {
                breedte = h;
            } else {
                k->Breedte = std::max(k->Breedte, h);
                breedte = k->Breedte * canvas->TextHeight("0") / 13;
            }
        }
        breedtes[static_cast<size_t>(g)] = breedte;
        SetCells(g, 0, kop);
        SetKolomProperties(k, g);
    }
    ColumnWidthSet(breedtes);
    ColumnJustifyModeSet(FDyn->Uitlijning);
    ColorSet(FDyn->Kleur);
}

void TGridView::SetKolomProperties(const KolomStrukt* Kolom, int GridKolom) {
    if (GridKolom < 0 || GridKolom >= MaxKolommen) return;
    if (Kolom->Uitlijning == uLinks)
        FDyn->Uitlijning[GridKolom] = 0;
    else if (Kolom->Uitlijning == uRechts)
        FDyn->Uitlijning[GridKolom] = 2;
    else if (Kolom->Uitlijning == uCentreren)
        FDyn->Uitlijning[GridKolom] = 1;
    if (Kolom->SubKolom == 0) {
        const bool heeft = Kolom->Achtergrond != -1 || Kolom->Voorgrond != -1;
        FDyn->Kleur[GridKolom] =
            ColumnColorType{static_cast<uint8_t>(heeft ? 1 : 0), Kolom->Voorgrond, Kolom->Achtergrond};
    }
}

void TGridView::Finalisatie() {
    FHeeftData = false;
    DeleteThreads();
    FIniFile.reset();
    FKolomLijst.clear();
    FKopRegels.reset();
    FPrintTitel = "";
    ClearGrid();
}

void TGridView::ClearGrid() {
    // The drill-down of the last right click goes with its cells.
    FZoomInMenu = nullptr;
    if (FItemZoomIn) FItemZoomIn->SetVisible(false);
    for (int r = FixedRows(); r < RowCount(); ++r)
        for (int c = FixedCols(); c < ColCount(); ++c) {
            SetCells(c, r, "");
            ObjectDelete(c, r);
        }
    SetRowCount(FixedRows() + 1);
    if (ztMultiSelection && FixedCols() > 0) {
        SetCells(0, 0, "");
        if (RowCount() > 1) SetCells(0, 1, "");
    }
}

TGridView::KolomStrukt* TGridView::GetKolomStruct(const AnsiString& Naam) const {
    for (const auto& k : FKolomLijst)
        if (k->Naam == Naam) return k.get();
    return nullptr;
}

TGridView::KolomStrukt* TGridView::GetKolomStruct(int GridKolom) const {
    if (GridKolom < 0) return nullptr;  // hidden columns have no grid column
    for (const auto& k : FKolomLijst)
        if (k->SubKolom == 0 && k->GridKolom == GridKolom) return k.get();
    return nullptr;
}
