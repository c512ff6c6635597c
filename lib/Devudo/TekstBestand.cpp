#include "Devudo/TekstBestand.h"

#include <cerrno>
#include <cstring>

#include "rtl/Classes.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"
#include "system/FileIo.h"
#include "system/Files.h"
#include "system/Paths.h"

namespace Devudo {

void SchrijfBestandHeel(const AnsiString& pad, const std::string& data) {
    std::string native;
    if (!sys::MapPath(pad, native) || !sys::ReplaceFileAtomically(native, data))
        throw EWriteError("Cannot write " + pad + ": " + AnsiString(std::strerror(errno)));
}

void LeesGenummerd(const AnsiString& pad, std::vector<AnsiString>& omschrijvingen) {
    if (!FileExists(pad)) return;
    TStringList regels;
    regels.LoadFromFile(pad);
    const int aantal = static_cast<int>(omschrijvingen.size());
    for (int i = 0; i < regels.GetCount(); ++i) {
        const AnsiString regel = regels.Get(i);
        const int tab = regel.Pos("\t");
        if (tab == 0) continue;
        const int nr = StrToIntDef(regel.SubString(1, tab - 1), -1);
        if (nr >= 0 && nr < aantal)
            omschrijvingen[static_cast<size_t>(nr)] = regel.SubString(tab + 1, regel.Length() - tab);
    }
}

std::string Genummerd(const std::vector<AnsiString>& omschrijvingen) {
    std::string data;
    for (size_t nr = 0; nr < omschrijvingen.size(); ++nr) {
        const AnsiString oms = omschrijvingen[nr].Trim();
        if (!oms.IsEmpty()) data += std::to_string(nr) + "\t" + oms.str() + "\r\n";
    }
    return data;
}

}  // namespace Devudo
