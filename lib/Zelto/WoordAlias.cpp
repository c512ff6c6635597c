#include "Zelto/WoordAlias.h"

#include "ZeltoPostgres/PgParams.h"
#include "ZeltoPostgres/PgResult.h"

namespace {

const char* const kBuiltInWords[] = {"aantal gasten", "gast",    "gasten",   "klant",
                                     "klant(en)",     "klanten", "relatie",  "relatie(s)",
                                     "relaties",      "tafel",   "tafel(s)", "tafels"};

}  // namespace

void _TAAL_InitWoordAliassen(boost::shared_ptr<ZeltoPostgres::PgConnection> connection,
                             const AnsiString& locale) {
    _TAAL_ClearWoordAliassen();
    for (const char* word : kBuiltInWords) _TAAL_SetWoordAlias(word, word);
    ZeltoPostgres::PgParams params;
    params.Add(locale, ZeltoPostgres::PgParams::OidVarchar);
    boost::shared_ptr<ZeltoPostgres::PgResult> rows =
        connection->QueryParam("SELECT woord, alias FROM cfg.woord_alias WHERE locale = $1", params);
    for (int row = 0; row < rows->GetRowCount(); ++row) {
        const AnsiString word = rows->GetAsAnsiString(row, 0);
        const AnsiString alias = rows->GetAsAnsiString(row, 1);
        _TAAL_SetWoordAlias(word, alias.IsEmpty() ? word : alias);
    }
}
