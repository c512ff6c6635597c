#include "Zelto/relations/RelatieMappen.h"

#include <string>
#include <vector>

#include "Zelto/admin/Administratie.h"
#include "Zelto/cards/BestSource.h"
#include "Zelto/dialogs/Meldingen.h"
#include "Zelto/files/Locks.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/storage/TekstLijst.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"
#include "forms/Dialogs.h"
#include "rtl/SysUtils.h"
#include "system/Files.h"
#include "system/IniFiles.h"

namespace ztlib {

namespace {

const std::string kVerboden = "\\/:*?\"<>|";

bool HeeftVerboden(const AnsiString& naam) {
    return naam.str().find_first_of(kVerboden) != std::string::npos;
}

// The relation's name as a folder name: no forbidden characters, nothing
// from the first comma on (a leading comma only goes itself), trimmed.
AnsiString NaamVoorstel(const AnsiString& naam) {
    std::string s;
    for (char c : naam.str())
        if (kVerboden.find(c) == std::string::npos) s += c;
    const size_t komma = s.find(',');
    if (komma == 0)
        s.erase(0, 1);
    else if (komma != std::string::npos)
        s.erase(komma);
    return Trim(AnsiString(s));
}

}  // namespace

AnsiString MakeDirectory(const AnsiString& basis, long recNr) {
    AnsiString voorstel;
    {
        TBestSource bron("best");
        long kaartnr = 0;
        bron.ReadRecord(nullptr, recNr, &kaartnr);
        TIniFile ini(Administratie::Object()->Pad() + "\\DirAlgemeen.ini");
        const bool metRelNr = ini.ReadBool("Algemeen", "PadMetRelNr", true);
        voorstel = NaamVoorstel(bron.GetField(TBestSource::veldNaam));
        if (metRelNr) voorstel = IntToStr(static_cast<int>(kaartnr)) + "_" + voorstel;
    }

    AnsiString antwoord = voorstel;
    for (;;) {
        if (!InputQuery(_TAAL("Nieuwe map toevoegen"), _TAAL("Naam van de nieuwe map") + ":", antwoord))
            return "";
        if (HeeftVerboden(antwoord)) {
            ErrorMsg(_TAAL("De volgende tekens mogen niet in een directorynaam voorkomen") + ":" + "\n" +
                         AnsiString(std::string(17, ' ')) + "\\ / : * ? \" < > |",
                     _TAAL("Directory maken"));
            continue;
        }
        if (DirectoryExists(basis + "\\" + antwoord)) {
            ErrorMsg(_TAAL("De opgegeven directorynaam bestaat al!"), _TAAL("Directory maken"));
            continue;
        }
        break;
    }

    const AnsiString map = basis + "\\" + antwoord;
    if (!CreateDir(map)) {
        ErrorMsg(ZltFormat(_TAAL("De directory {1} kan niet worden gemaakt.")) << map,
                 _TAAL("Directory maken"));
        return "";
    }
    TIniFile ini(Administratie::Object()->Pad() + "\\DirAlgemeen.ini");
    const int aantal = ini.ReadInteger("Algemeen", "aantal", 0);
    for (int i = 1; i <= aantal; ++i) {
        std::string sub = ini.ReadString("Algemeen", "dir_" + IntToStr(i), "").str();
        if (!sub.empty() && sub.front() == '*') sub.erase(0, 1);
        if (!sub.empty() && sub.back() == '*') sub.pop_back();
        const AnsiString submap = map + "\\" + AnsiString(sub);
        // An existing sub-folder is fine; one that cannot be made is reported.
        if (!CreateDir(submap) && !DirectoryExists(submap))
            ErrorMsg(ZltFormat(_TAAL("De directory {1} kan niet worden gemaakt.")) << submap,
                     _TAAL("Directory maken"));
    }
    return antwoord;
}

AnsiString ZoekDirectory(const AnsiString& basis, AnsiString& patroon) {
    int mode = 0;
    std::string p = patroon.str();
    if (!p.empty() && p.front() == '*') {
        p.erase(0, 1);
        mode |= 1;
    }
    if (!p.empty() && p.back() == '*') {
        p.pop_back();
        mode |= 2;
    }
    patroon = AnsiString(p);

    TSearchRec sr;
    if (FindFirst(basis + "\\*", faDirectory, sr) != 0) return "";
    AnsiString gevonden;
    do {
        if (!(sr.Attr & faDirectory) || sr.Name == "." || sr.Name == "..") continue;
        const AnsiString naam = AnsiLowerCase(Trim(sr.Name));
        const std::string& n = naam.str();
        bool past = false;
        switch (mode) {
            case 0:
                past = AnsiCompareText(naam, patroon) == 0;
                break;
            case 1: {
                const size_t pos = n.find(p);
                past = pos != std::string::npos && pos + p.size() == n.size();
                break;
            }
            case 2:
                past = n.compare(0, p.size(), p) == 0;
                break;
            default:
                past = n.find(p) != std::string::npos;
                break;
        }
        if (past) {
            gevonden = basis + "\\" + naam;
            break;
        }
    } while (FindNext(sr) == 0);
    FindClose(sr);
    return gevonden;
}

bool OpslaanRelDir(const AnsiString& map, long recNr) {
    if (!LockFile("docbeh")) return false;
    try {
        RecordCache<WIN_rel_dir_pnt_strukt> pointers("rel_dir.pnt", NONE, false, true);
        WIN_rel_dir_pnt_strukt rec = pointers.Record(recNr);
        const int32_t oud = rec.TekstNr;
        // The new list first, then the pointer, then the old list freed: a
        // failure on the way never leaves the relation pointing at a freed list.
        rec.TekstNr =
            static_cast<int32_t>(SchrijfTekstLijst("rel_dir", 0, std::vector<AnsiString>{map}, recNr));
        pointers.Store(recNr, rec);
        if (oud > 0) LeegTekstLijst("rel_dir", oud);
    } catch (...) {
        UnlockFile("docbeh");
        throw;
    }
    UnlockFile("docbeh");
    return true;
}

}  // namespace ztlib
