// The dialog service on screen: every box and common dialog is a modal form of our own that the
// user answers.
#include <algorithm>

#include "draw/Printers.h"
#include "forms/ExtCtrls.h"
#include "forms/StdCtrls.h"
#include "screen/Screen.h"
#include "system/Files.h"

namespace screen {

namespace {

const char* buttonCaption(int id) {
    switch (id) {
        case IDOK:
            return "OK";
        case IDCANCEL:
            return "Annuleren";
        case IDABORT:
            return "Afbreken";
        case IDRETRY:
            return "Opnieuw";
        case IDIGNORE:
            return "Negeren";
        case IDYES:
            return "Ja";
        case IDNO:
            return "Nee";
        default:
            return "?";
    }
}

// A dialog form: a caption, content placed by the caller, a row of buttons at the bottom right.
class TScreenDialog : public TForm {
public:
    explicit TScreenDialog(const AnsiString& caption, int clientW, int clientH) : TForm(nullptr) {
        SetBorderStyle(bsDialog);
        SetPosition(poScreenCenter);
        SetCaption(caption);
        SetClientWidth(clientW);
        SetClientHeight(clientH);
        DoCreate();
    }

    // Buttons left to right; each closes the form with its id as the result.
    std::vector<TButton*> AddButtons(const std::vector<int>& ids, int defaultId, int escapeId) {
        std::vector<TButton*> out;
        int w = 88, h = 30, gap = 8;
        int x = ClientWidth() - static_cast<int>(ids.size()) * (w + gap);
        for (int id : ids) {
            auto* b = new TButton(this);
            b->SetParent(this);
            b->SetCaption(buttonCaption(id));
            b->SetBounds(x, ClientHeight() - h - gap, w, h);
            b->SetModalResult(id);
            b->SetDefault(id == defaultId);
            b->SetCancel(id == escapeId);
            if (id == defaultId) SetActiveControl(b);
            out.push_back(b);
            x += w + gap;
        }
        return out;
    }

    TLabel* AddLabel(const AnsiString& text, int x, int y, int w) {
        auto* l = new TLabel(this);
        l->SetParent(this);
        l->SetWordWrap(true);
        l->SetAutoSize(true);
        l->SetBounds(x, y, w, 13);
        l->SetCaption(text);
        l->SetShowAccelChar(false);
        return l;
    }

    TEdit* AddEdit(const AnsiString& text, int x, int y, int w) {
        auto* e = new TEdit(this);
        e->SetParent(this);
        e->SetBounds(x, y, w, 24);
        e->SetText(text);
        return e;
    }

    TListBox* AddList(int x, int y, int w, int h) {
        auto* l = new TListBox(this);
        l->SetParent(this);
        l->SetBounds(x, y, w, h);
        return l;
    }
};

// Runs a dialog built on the window thread (from other threads through it, as the service
// promises) and returns its modal result.
int runModal(TScreenDialog& d) {
    return d.ShowModal();
}

// Entries of a folder: sub-folders (with a trailing "\") first, then files matching the
// filter's patterns.
std::vector<AnsiString> folderEntries(const AnsiString& dir, bool files, const AnsiString& patterns) {
    std::vector<AnsiString> folders, names;
    AnsiString base = dir.IsEmpty() ? AnsiString(".") : dir;
    if (base[base.Length()] != '\\') base += "\\";
    TSearchRec sr;
    if (FindFirst(base + "*", faDirectory, sr) == 0) {
        do {
            if (sr.Name == "." || sr.Name == "..") continue;
            if (sr.Attr & faDirectory) {
                folders.push_back(sr.Name + "\\");
                continue;
            }
            if (!files) continue;
            bool match = patterns.IsEmpty();
            std::string p = patterns.str();
            size_t start = 0;
            while (!match && start <= p.size()) {
                size_t end = p.find(';', start);
                std::string one = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
                if (!one.empty() && sys::WildcardMatch(AnsiString(one), sr.Name)) match = true;
                if (end == std::string::npos) break;
                start = end + 1;
            }
            if (match) names.push_back(sr.Name);
        } while (FindNext(sr) == 0);
        FindClose(sr);
    }
    auto byName = [](const AnsiString& a, const AnsiString& b) { return a.AnsiCompareIC(b) < 0; };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(names.begin(), names.end(), byName);
    folders.insert(folders.end(), names.begin(), names.end());
    return folders;
}

// The patterns of filter entry index (1-based) of a "Text|*.a;*.b|Text|*.c" filter.
AnsiString filterPatterns(const AnsiString& filter, int index) {
    std::vector<std::string> parts;
    std::string f = filter.str();
    size_t start = 0;
    for (;;) {
        size_t end = f.find('|', start);
        parts.push_back(f.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    size_t i = static_cast<size_t>(std::max(1, index) - 1) * 2 + 1;
    return i < parts.size() ? AnsiString(parts[i]) : AnsiString();
}

AnsiString folderOf(const AnsiString& path) {
    int p = path.LastDelimiter("\\");
    return p > 0 ? path.SubString(1, p - 1) : AnsiString();
}

AnsiString joinPath(const AnsiString& dir, const AnsiString& name) {
    if (dir.IsEmpty() || name.Pos("\\") == 1 || (name.Length() > 1 && name[2] == ':')) return name;
    return dir[dir.Length()] == '\\' ? dir + name : dir + "\\" + name;
}

bool fileDialog(TOpenDialog* d) {
    AnsiString dir = d->InitialDir().IsEmpty() ? folderOf(d->FileName()) : d->InitialDir();
    AnsiString title = d->Title().IsEmpty() ? AnsiString(d->IsSave() ? "Opslaan als" : "Openen") : d->Title();
    TScreenDialog f(title, 460, 360);
    TLabel* where = f.AddLabel(dir, 12, 10, 436);
    TListBox* list = f.AddList(12, 32, 436, 240);
    TEdit* name = f.AddEdit(
        d->FileName().IsEmpty()
            ? AnsiString()
            : d->FileName().SubString(
                  folderOf(d->FileName()).Length() + (folderOf(d->FileName()).IsEmpty() ? 1 : 2), 1000),
        12, 282, 436);
    AnsiString patterns = filterPatterns(d->Filter(), d->FilterIndex());
    auto fillList = [&] {
        list->Items()->Clear();
        for (const AnsiString& e : folderEntries(dir, true, patterns)) list->Items()->Add(e);
        where->SetCaption(dir);
    };
    fillList();
    list->OnClick = [&](TObject*) {
        if (list->ItemIndex() < 0) return;
        AnsiString e = list->Items()->Get(list->ItemIndex());
        if (e[e.Length()] == '\\') {
            dir = joinPath(dir, e.SubString(1, e.Length() - 1));
            fillList();
        } else {
            name->SetText(e);
        }
    };
    f.AddButtons({IDOK, IDCANCEL}, IDOK, IDCANCEL);
    f.SetActiveControl(name);
    for (;;) {
        if (runModal(f) != IDOK) return false;
        if (name->Text().Trim().IsEmpty()) continue;
        AnsiString path = joinPath(dir, name->Text().Trim());
        if (!d->DefaultExt().IsEmpty() && path.SubString(path.LastDelimiter("\\") + 1, 1000).Pos(".") == 0)
            path += "." + d->DefaultExt();
        if (d->HasOption(ofFileMustExist) && !FileExists(path)) {
            DialogService().MessageBox(path + "\r\nBestand niet gevonden.", title, MB_OK | MB_ICONWARNING);
            continue;
        }
        if (d->IsSave() && d->HasOption(ofOverwritePrompt) && FileExists(path) &&
            DialogService().MessageBox(path + " bestaat al.\r\nWilt u het vervangen?", title,
                                       MB_YESNO | MB_ICONWARNING) != IDYES)
            continue;
        d->SetFileName(path);
        d->Files().assign(1, path);
        return true;
    }
}

bool folderDialog(TFolderDialog* d) {
    AnsiString dir = d->Directory().IsEmpty() ? d->Root() : d->Directory();
    TScreenDialog f(d->Title().IsEmpty() ? AnsiString("Map kiezen") : d->Title(), 460, 330);
    TEdit* path = f.AddEdit(dir, 12, 10, 436);
    TListBox* list = f.AddList(12, 42, 436, 230);
    auto fillList = [&] {
        list->Items()->Clear();
        for (const AnsiString& e : folderEntries(dir, false, "")) list->Items()->Add(e);
        path->SetText(dir);
    };
    fillList();
    list->OnClick = [&](TObject*) {
        if (list->ItemIndex() < 0) return;
        AnsiString e = list->Items()->Get(list->ItemIndex());
        dir = joinPath(dir, e.SubString(1, e.Length() - 1));
        fillList();
    };
    f.AddButtons({IDOK, IDCANCEL}, IDOK, IDCANCEL);
    for (;;) {
        if (runModal(f) != IDOK) return false;
        AnsiString chosen = path->Text().Trim();
        if (!DirectoryExists(chosen)) {
            DialogService().MessageBox(chosen + "\r\nMap niet gevonden.", f.Caption(),
                                       MB_OK | MB_ICONWARNING);
            continue;
        }
        d->SetDirectory(chosen);
        return true;
    }
}

bool printerDialog(TPrinterSetupDialog* d) {
    TScreenDialog f(d->Title().IsEmpty() ? AnsiString("Printer kiezen") : d->Title(), 360, 260);
    TListBox* list = f.AddList(12, 12, 336, 190);
    TStrings* names = Printer()->Printers();
    for (int i = 0; i < names->GetCount(); ++i) {
        list->Items()->Add(names->Get(i));
        if (names->Get(i) == d->PrinterName()) list->SetItemIndex(i);
    }
    f.AddButtons({IDOK, IDCANCEL}, IDOK, IDCANCEL);
    if (runModal(f) != IDOK) return false;
    if (list->ItemIndex() >= 0) d->SetPrinterName(list->Items()->Get(list->ItemIndex()));
    return true;
}

bool fontDialog(TFontDialog* d) {
    TScreenDialog f(d->Title().IsEmpty() ? AnsiString("Lettertype") : d->Title(), 360, 300);
    TListBox* list = f.AddList(12, 12, 240, 200);
    for (const char* n :
         {"Arial", "Courier New", "DejaVu Sans", "DejaVu Sans Mono", "Liberation Sans", "Liberation Serif",
          "Liberation Mono", "MS Sans Serif", "Tahoma", "Times New Roman", "Verdana"}) {
        list->Items()->Add(n);
        if (d->Font()->Name().AnsiCompareIC(n) == 0) list->SetItemIndex(list->Items()->GetCount() - 1);
    }
    TEdit* size = f.AddEdit(AnsiString(std::to_string(d->Font()->Size())), 264, 12, 84);
    auto* bold = new TCheckBox(&f);
    bold->SetParent(&f);
    bold->SetCaption("Vet");
    bold->SetBounds(264, 46, 84, 20);
    bold->SetChecked(d->Font()->Style().Contains(fsBold));
    f.AddButtons({IDOK, IDCANCEL}, IDOK, IDCANCEL);
    f.SetActiveControl(list);
    for (;;) {
        if (runModal(f) != IDOK) return false;
        int points = std::atoi(size->Text().c_str());
        if (points < 1 || points > 500) {
            DialogService().MessageBox("Geef een grootte van 1 tot 500.", f.Caption(),
                                       MB_OK | MB_ICONWARNING);
            continue;
        }
        if (list->ItemIndex() >= 0) d->Font()->SetName(list->Items()->Get(list->ItemIndex()));
        d->Font()->SetSize(points);
        TFontStyles st = d->Font()->Style();
        if (bold->Checked())
            st << fsBold;
        else
            st >> fsBold;
        d->Font()->SetStyle(st);
        return true;
    }
}

bool colorDialog(TColorDialog* d) {
    static const TColor palette[] = {clBlack, clMaroon,  clGreen,  clOlive, clNavy, clPurple,
                                     clTeal,  clGray,    clSilver, clRed,   clLime, clYellow,
                                     clBlue,  clFuchsia, clAqua,   clWhite};
    TScreenDialog f(d->Title().IsEmpty() ? AnsiString("Kleur") : d->Title(), 8 * 40 + 16, 2 * 40 + 70);
    TColor chosen = d->Color();
    std::vector<TPanel*> swatches;
    for (int i = 0; i < 16; ++i) {
        auto* p = new TPanel(&f);
        p->SetParent(&f);
        p->SetBounds(8 + (i % 8) * 40, 8 + (i / 8) * 40, 36, 36);
        p->SetColor(palette[i]);
        p->SetCaption("");
        p->SetBevelOuter(ColorToRGB(palette[i]) == ColorToRGB(chosen) ? bvLowered : bvRaised);
        p->OnClick = [&, p](TObject*) {
            chosen = p->Color();
            for (TPanel* s : swatches) s->SetBevelOuter(s == p ? bvLowered : bvRaised);
        };
        swatches.push_back(p);
    }
    f.AddButtons({IDOK, IDCANCEL}, IDOK, IDCANCEL);
    if (runModal(f) != IDOK) return false;
    d->SetColor(chosen);
    return true;
}

}  // namespace

int ScreenBackEnd::MessageBox(const AnsiString& Text, const AnsiString& Caption, UINT Flags) {
    int result = 0;
    sys::SynchronizeOnMainThread([&] {
        std::vector<int> ids = MessageBoxButtons(Flags);
        int width = std::max(300, static_cast<int>(ids.size()) * 96 + 16);
        TFont font;
        for (const AnsiString& line : std::vector<AnsiString>{Text})
            width = std::clamp(font.TextWidth(line) + 40, width, 560);
        TScreenDialog f(Caption, width, 0);
        TLabel* l = f.AddLabel(Text, 16, 16, width - 32);
        f.SetClientHeight(l->Top() + l->Height() + 24 + 46);
        int escape = MessageBoxEscapeButton(Flags);
        f.AddButtons(ids, MessageBoxDefaultButton(Flags), escape);
        // A box without a way out by Escape cannot be closed from its frame either.
        f.OnCloseQuery = [&f, escape](TObject*, bool& canClose) {
            if (escape == 0 && f.ModalResult() == mrCancel) canClose = false;
        };
        result = runModal(f);
        if (result == mrCancel && escape != 0) result = escape;
    });
    return result;
}

bool ScreenBackEnd::InputQuery(const AnsiString& Caption, const AnsiString& Prompt, AnsiString& Value) {
    bool ok = false;
    sys::SynchronizeOnMainThread([&] {
        TScreenDialog f(Caption, 360, 120);
        f.AddLabel(Prompt, 12, 12, 336);
        TEdit* e = f.AddEdit(Value, 12, 38, 336);
        f.AddButtons({IDOK, IDCANCEL}, IDOK, IDCANCEL);
        f.SetActiveControl(e);
        e->SelectAll();
        if (runModal(f) == IDOK) {
            Value = e->Text();
            ok = true;
        }
    });
    return ok;
}

bool ScreenBackEnd::Execute(TCommonDialog* Dialog) {
    bool ok = false;
    sys::SynchronizeOnMainThread([&] {
        if (auto* o = dynamic_cast<TOpenDialog*>(Dialog))
            ok = fileDialog(o);
        else if (auto* fd = dynamic_cast<TFolderDialog*>(Dialog))
            ok = folderDialog(fd);
        else if (auto* p = dynamic_cast<TPrinterSetupDialog*>(Dialog))
            ok = printerDialog(p);
        else if (auto* fo = dynamic_cast<TFontDialog*>(Dialog))
            ok = fontDialog(fo);
        else if (auto* c = dynamic_cast<TColorDialog*>(Dialog))
            ok = colorDialog(c);
        else
            throw EInvalidOperation("No screen form for the dialog " + Dialog->ClassName());
    });
    return ok;
}

}  // namespace screen
