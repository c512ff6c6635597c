// Creating administrations from the template folder, their names (the title
// line of the main menu file) and the list of administrations of a basis
// folder.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "Zelto/admin/Administratie.h"
#include "Zelto/files/Bestanden.h"
#include "rtl/Classes.h"
#include "rtl/Exception.h"
#include "system/Files.h"
#include "system/Paths.h"

namespace ztlib {

namespace {

const char kTitelBegin[] = "&Hoofdmenu \"";  // 12 characters
const char kMenuBestand[] = "\\menu_00.bst";

AnsiString TitelRegel(const AnsiString& naam) {
    return AnsiString(kTitelBegin) + naam + "\"";
}

AnsiString Drie(const char* format, int nr) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, nr);
    return AnsiString(buf);
}

// The name in the title line of a main menu file: true when a title line
// comes before the end of the file or a line too long to read.
bool LeesTitel(const AnsiString& bestand, AnsiString& naam) {
    std::string native;
    if (!sys::MapPath(bestand, native)) return false;
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(native.c_str(), "rb"), std::fclose);
    if (!f) return false;
    char buf[256];
    while (std::fgets(buf, sizeof buf, f.get())) {
        std::string regel(buf);
        if (regel.empty() || regel.back() != '\n') {
            if (!std::feof(f.get())) return false;  // longer than a line may be
        } else {
            regel.pop_back();
            if (!regel.empty() && regel.back() == '\r') regel.pop_back();
        }
        if (regel.compare(0, 12, kTitelBegin) == 0) {
            naam = regel.size() > 13 ? AnsiString(regel.substr(12, regel.size() - 13)) : AnsiString();
            return true;
        }
    }
    return false;
}

// Replaces the first line holding "&Hoofdmenu" by the title line of naam.
void ZetTitel(TStrings& regels, const AnsiString& naam) {
    for (int i = 0; i < regels.Count; ++i) {
        if (regels[i].Pos("&Hoofdmenu") > 0) {
            regels.Put(i, TitelRegel(naam));
            return;
        }
    }
}

bool Bestaat(const AnsiString& pad) {
    return FileExists(pad) || DirectoryExists(pad);
}

// TStringList::LoadFromFile opens the name as given; a program path is mapped first.
void LaadRegels(TStringList& regels, const AnsiString& bestand) {
    regels.LoadFromFile(AnsiString(sys::NativePath(bestand)));
}

void BewaarRegels(const TStringList& regels, const AnsiString& bestand) {
    regels.SaveToFile(AnsiString(sys::NativePath(bestand)));
}

// The steps of CreateAdmin after the new folder was made.
bool VulAdmin(const AnsiString& basis, const AnsiString& a, const AnsiString& naam) {
    const AnsiString t = basis + "\\orig";
    const bool oud = FileExists(basis + "\\prog\\menu_00.exe");
    if (oud && (!CreateDir(a + "\\usr") || !CreateDir(a + "\\ord_temp"))) return false;
    if (!FileCopyN(t + kMenuBestand, a + kMenuBestand)) return false;
    if (!FileCopyPat(t, "*.dbs", a) || !FileCopyPat(t, "*.sel", a)) return false;
    if (oud && (!FileCopyPat(t, "*.def", a) || !FileCopyPat(t, "*.prn", a))) return false;
    if (!CreateDir(a + "\\win_pl") || !FileCopyPat(t + "\\win_pl", "*.*", a + "\\win_pl")) return false;
    if (!CreateDir(a + "\\aanmtext") || !FileCopyPat(t + "\\aanmtext", "*.*", a + "\\aanmtext")) return false;
    TStringList regels;
    LaadRegels(regels, a + kMenuBestand);
    ZetTitel(regels, naam);
    BewaarRegels(regels, a + kMenuBestand);
    return true;
}

}  // namespace

bool Administratie::CreateAdmin(const AnsiString& basis, int nr, AnsiString name) {
    const AnsiString a = basis + Drie("\\admin%03d", nr);
    if (Bestaat(a) || !CreateDir(a)) return false;
    bool klaar = false;
    try {
        klaar = VulAdmin(basis, a, name);
    } catch (const Exception&) {
        klaar = false;
    }
    if (!klaar) {
        // The folder did not exist before, so all of it is ours: remove it,
        // so that a second attempt starts clean instead of finding it there.
        std::string native;
        std::error_code ec;
        if (sys::MapPath(a, native)) std::filesystem::remove_all(native, ec);
    }
    return klaar;
}

AnsiString Administratie::Name() const {
    ZT_PRECONDITION(m_AdminNr > 0);
    AnsiString naam;
    LeesTitel(m_Pad + kMenuBestand, naam);
    return naam;
}

void Administratie::SetName(AnsiString name) {
    const AnsiString bestand = m_Pad + kMenuBestand;
    TStringList regels;
    LaadRegels(regels, bestand);
    ZetTitel(regels, name);
    BewaarRegels(regels, bestand);
}

void AdminList(TStrings* list, AnsiString basis) {
    if (!list) return;
    list->Clear();
    if (basis.IsEmpty()) basis = Administratie::Object()->BasisPad();
    TSearchRec sr;
    if (FindFirst(basis + "\\admin???", faAnyFile, sr) != 0) return;
    do {
        const std::string& n = sr.Name.str();
        bool admin = (sr.Attr & faDirectory) && n.size() == 8 && sys::SameFileName(n.substr(0, 5), "admin");
        for (size_t i = 5; admin && i < 8; ++i) admin = n[i] >= '0' && n[i] <= '9';
        if (!admin) continue;
        AnsiString regel = AnsiString(n.substr(5)) + " ";
        AnsiString naam;
        if (LeesTitel(basis + "\\" + sr.Name + kMenuBestand, naam)) regel += " " + naam;
        list->Add(regel);
    } while (FindNext(sr) == 0);
    FindClose(sr);
}

bool AdminNaam(int nr, AnsiString& name) {
    const AnsiString bestand = Administratie::Object()->BasisPad() + Drie("\\admin%03d", nr) + kMenuBestand;
    return LeesTitel(bestand, name);
}

void SetAdminNaam(AnsiString basis, int nr, AnsiString name) {
    const AnsiString bestand = basis + Drie("\\Admin%03d", nr) + kMenuBestand;
    TStringList regels;
    if (FileExists(bestand)) {
        LaadRegels(regels, bestand);
        ZetTitel(regels, name);
    } else {
        regels.Add(TitelRegel(name));
    }
    BewaarRegels(regels, bestand);
}

}  // namespace ztlib
