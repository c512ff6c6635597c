#include "Zelto/translation/WoordAlias.h"

#include "ZeltoPostgres/PgInsert.h"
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

bool _TAAL_OpslaanWoordAliassen(boost::shared_ptr<ZeltoPostgres::PgConnection> connection,
                                const AnsiString& locale, const t_WoordAliassen& aliassen) {
    ZeltoPostgres::t_PgParamsLst rows;
    for (const auto& [word, alias] : aliassen) {
        ZeltoPostgres::PgParams row;
        row.Add(word, ZeltoPostgres::PgParams::OidVarchar);
        row.Add(locale, ZeltoPostgres::PgParams::OidVarchar);
        row.Add(alias, ZeltoPostgres::PgParams::OidVarchar);
        rows.push_back(row);
    }
    if (rows.empty()) return false;
    ZeltoPostgres::PerformUpsert(connection, "cfg.woord_alias", {"woord", "locale", "alias"}, 2, rows);
    return true;
}
