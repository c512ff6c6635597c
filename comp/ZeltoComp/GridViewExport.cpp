// The grid view's export to a delimited text file and the copy of a cell.
#include "ZeltoComp/ExportDlg.h"
#include "ZeltoComp/GridView.h"
#include "ZeltoComp/MargeDlg.h"
#include "ZeltoComp/Taal.h"
#include "forms/Clipbrd.h"
#include "forms/Menus.h"
#include "system/FileIo.h"
#include "system/Files.h"
#include "system/Paths.h"

namespace {
const char* const kSepNamen[] = {"Tab", "Puntkomma", "Komma", "Spatie", ""};
const char kSeps[] = {'\t', ';', ',', ' '};
}  // namespace

void TGridView::SetPrinterInstRegKey(const AnsiString& Root, const AnsiString& Sectie) {
    if (TMargeDlg* dlg = FMargeDlg.get()) dlg->SetRegKey(Root, Sectie, Name());
}

AnsiString TGridView::StringDubbeleQuotes(const AnsiString& Tekst) {
    std::string out;
    for (char c : Tekst.str()) {
        out += c;
        if (c == '"') out += '"';
    }
    return AnsiString(out);
}

int TGridView::Export() {
    return Export("");
}

int TGridView::Export(const AnsiString& FileName) {
    if (!FHeeftData) return -1;
    std::unique_ptr<TfrmExportDlg, TObjectFree> dlg(new TfrmExportDlg(Owner()));
    if (TMargeDlg* marge = FMargeDlg.get()) marge->GetRegKey(dlg->FRegKey, dlg->FRegSubKey, dlg->FRegNaam);
    for (int i = 0; kSepNamen[i][0]; ++i) dlg->cmbxSep->Items()->Add(kSepNamen[i]);
    dlg->FBestandsnaam = FileName;
    const bool ok = dlg->ShowModal() == mrOk;
    AnsiString bestand;
    if (ok) {
        bestand = dlg->FBestandsnaam;
        FSepIndex = dlg->FSepIndex;
        FVeldAh = dlg->FVeldAh;
    }
    dlg.reset();
    if (!ok) return 0;

    FExportMap = ExtractFileDir(bestand);
    if (FSepIndex < 0 || FSepIndex > 3) FSepIndex = 0;
    const char sep = kSeps[FSepIndex];
    std::string inhoud;
    for (int r = 0; r < RowCount(); ++r) {
        for (int c = FixedCols(); c < ColCount(); ++c) {
            if (c > FixedCols()) inhoud += sep;
            const AnsiString tekst = Cells(c, r);
            inhoud += FVeldAh ? "\"" + StringDubbeleQuotes(tekst).str() + "\"" : tekst.str();
        }
        // The files go to spreadsheet and text tools on Windows: CR LF.
        inhoud += "\r\n";
    }
    // Written whole through a temporary file: a file that cannot be written keeps its old
    // content.
    const std::string native = sys::NativePath(bestand);
    if (native.empty() || !sys::ReplaceFileAtomically(native, inhoud)) {
        Application->MessageBox(
            ZeltoComp::_TAAL("Het bestand") + " \"" + bestand + "\" " +
                ZeltoComp::_TAAL("kan niet geopend worden omdat\nhet mogelijk al in gebruik is."),
            ZeltoComp::_TAAL("Bestand kan niet geopend worden"), MB_OK | MB_ICONEXCLAMATION);
    }
    return 0;
}

void TGridView::PopupMenuKopieren(TObject*) {
    Clipboard()->SetAsText(Cells(Col(), Row()));
}

bool TGridView::MenuItemCopyEnabled() const {
    TPopupMenu* menu = PopupMenu();
    if (!menu || menu->Items()->Count() == 0) return false;
    return menu->Items()->Items(0)->Caption() == ZeltoComp::_TAAL(
                                                     "&Kopi\xEB"
                                                     "ren");
}

void TGridView::SDEShow(TObject*) {}

void TGridView::SDEClose(TObject*) {
    FSepIndex = 0;
    FVeldAh = true;
}
