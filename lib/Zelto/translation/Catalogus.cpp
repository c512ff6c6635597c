// Loading the translation catalogues of a language from the languages folder.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Zelto/EZelto.h"
#include "Zelto/files/Bestanden.h"
#include "Zelto/settings/Config.h"
#include "Zelto/storage/Importer.h"
#include "Zelto/text/TextUtil.h"
#include "Zelto/translation/Taal.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "system/Files.h"
#include "system/Paths.h"

namespace {

bool Blank(const AnsiString& s) {
    for (char c : s.str())
        if (static_cast<unsigned char>(c) > 32) return false;
    return true;
}

// Appends the entries of one file and sorts the whole catalogue; a file that
// cannot be opened leaves it as it was.
void LoadFile(const AnsiString& path, t_Vertalingen& catalogue, bool testMode) {
    ztlib::Importer reader;
    reader.SetBestandsType(ztlib::BT_GESCHEIDEN);
    reader.SetScheidingsTeken(',');
    reader.SetTekstIndicator('"');
    if (!reader.Open(path)) return;
    std::vector<AnsiString> fields;
    while (reader.GetNextRegel(fields)) {
        if (fields.empty()) continue;
        if (fields.size() >= 2 && !Blank(fields[1])) {
            catalogue.push_back(
                {ztlib::UnescapeSpecialChars(fields[0]), ztlib::UnescapeSpecialChars(fields[1])});
        } else if (testMode) {
            AnsiString source = ztlib::UnescapeSpecialChars(fields[0]);
            catalogue.push_back({source, "<?" + source + "?>"});
        }
    }
    ztlib::taal_detail::Sort(catalogue);
}

// Bare names of the entries matching pattern, in directory order. A pattern
// that is not absolute resolves against the data folder; before any
// administration is selected that gives nothing, not an error.
std::vector<AnsiString> ListNames(const AnsiString& pattern) {
    std::vector<AnsiString> names;
    TStringList list;
    try {
        ztlib::FindFiles(pattern, &list);
    } catch (const ztlib::EZelto&) {
        return names;
    }
    for (int i = 0; i < list.GetCount(); ++i) names.push_back(list.Get(i));
    return names;
}

}  // namespace

AnsiString _TAAL_GetTaalPad() {
    return ztlib::InstallPath() + "\\Talen";
}

void _TAAL_SetTaal(const AnsiString& taal) {
    const bool testMode = AnsiLowerCase(taal) == "test";
    const AnsiString p = _TAAL_GetTaalPad();
    t_Vertalingen algemeen;
    t_BestVertalingen best;

    if (FileExists(p + "\\settings." + taal)) LoadFile(p + "\\settings." + taal, algemeen, testMode);
    if (FileExists(p + "\\menu." + taal)) LoadFile(p + "\\menu." + taal, algemeen, testMode);
    LoadFile(p + "\\main." + taal, algemeen, testMode);

    for (const AnsiString& name : ListNames(p + "\\dbs_*." + taal)) {
        int dot = name.Pos(".");
        if (dot <= 5) continue;  // nothing between "dbs_" and the first dot
        AnsiString kaart = name.SubString(5, dot - 5);
        best.push_back({AnsiLowerCase(kaart), {}});
        LoadFile(p + "\\dbs_" + kaart + "." + taal, best.back().Vertalingen, testMode);
    }

    ztlib::taal_detail::Install(taal, std::move(algemeen), std::move(best));
    ztlib::taal_detail::CallOnSetTaal(taal);
}
