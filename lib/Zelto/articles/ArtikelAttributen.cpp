#include "Zelto/articles/ArtikelAttributen.h"

#include "Zelto/EZelto.h"
#include "ZeltoPostgres/PgResult.h"

namespace ztlib {

Attributen::Attributen(ZeltoPostgres::PgConnection& conn) {
    auto res = conn.Query("SELECT * FROM artikelattribuut ORDER BY nr;");
    const int nr = res->GetFieldNumberChk("nr");
    const int naam = res->GetFieldNumberChk("naam");
    const int afkorting = res->GetFieldNumberChk("afkorting");
    for (int r = 0; r < res->GetRowCount(); ++r)
        emplace_back(res->GetAsInt(r, nr), res->GetAsAnsiStringN(r, naam).value_or(AnsiString()),
                     res->GetAsAnsiStringN(r, afkorting).value_or(AnsiString()));
}

AnsiString AttributenString(const Attributen& attrlijst, const std::vector<AnsiString>& artattr) {
    if (!(attrlijst.GetAantal() >= static_cast<int>(artattr.size())))
        throw EMLogic("Voorwaarde niet voldaan: attrlijst.GetAantal() >= (int)artattr.size()",
                      "ArtikelAttributen: 54");
    AnsiString tekst;
    for (size_t i = 0; i < artattr.size(); ++i)
        if (!artattr[i].IsEmpty())
            tekst += attrlijst.GetAfkorting(static_cast<int>(i)) + ": " + artattr[i] + " ";
    return tekst.TrimRight();
}

}  // namespace ztlib
