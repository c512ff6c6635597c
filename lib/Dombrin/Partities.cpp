#include "Dombrin/Partities.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "ZeltoPostgres/PgParams.h"
#include "ZeltoPostgres/PgPartitions.h"
#include "ZeltoPostgres/PgResult.h"
#include "ZeltoPostgres/PgTransaction.h"

using namespace ZeltoPostgres;

namespace Dombrin {

bool operator==(const t_SchemaRevision& a, const t_SchemaRevision& b) {
    return a.major == b.major && a.minor == b.minor && a.release == b.release;
}
bool operator!=(const t_SchemaRevision& a, const t_SchemaRevision& b) {
    return !(a == b);
}
bool operator<(const t_SchemaRevision& a, const t_SchemaRevision& b) {
    if (a.major != b.major) return a.major < b.major;
    if (a.minor != b.minor) return a.minor < b.minor;
    return a.release < b.release;
}
bool operator>(const t_SchemaRevision& a, const t_SchemaRevision& b) {
    return b < a;
}
bool operator<=(const t_SchemaRevision& a, const t_SchemaRevision& b) {
    return !(a > b);
}
bool operator>=(const t_SchemaRevision& a, const t_SchemaRevision& b) {
    return !(a < b);
}

namespace {

const char* const kGeenStatements[] = {nullptr};

const t_PartitieTabel kPartities[] = {
    {"stuks", "jaar", "jaar, nr",
     "\t UNIQUE (nr), \n"
     "  CONSTRAINT stuks_j%jaar%_artikel_nr_fkey \n"
     "    FOREIGN KEY (artikel_nr) REFERENCES artikel(nr) DEFERRABLE INITIALLY DEFERRED, \n"
     "  CONSTRAINT stukshist_j%jaar%_inslag_filiaal_fkey \n"
     "    FOREIGN KEY (inslag_filiaal_nr) REFERENCES relatie(filiaal) DEFERRABLE INITIALLY DEFERRED, \n"
     "  CONSTRAINT stukshist_j%jaar%_huidig_filiaal_fkey \n"
     "    FOREIGN KEY (huidig_filiaal_nr) REFERENCES relatie(filiaal) DEFERRABLE INITIALLY DEFERRED \n"},
    {"stukshist", "stuks_jaar", "id",
     "  CONSTRAINT stukshist_j%jaar%_stuks_fkey \n"
     "    FOREIGN KEY (stuks_nr) REFERENCES stuks_j%jaar%(nr) DEFERRABLE INITIALLY DEFERRED, \n"
     "  CONSTRAINT stukshist_j%jaar%_ifverzending_fkey \n"
     "    FOREIGN KEY (ifverzending_jaar, ifverzending_nr) REFERENCES ifverzending(jaar,nr) DEFERRABLE "
     "INITIALLY "
     "DEFERRED, \n"
     "  CONSTRAINT stukshist_j%jaar%_ifontvangst_fkey \n"
     "    FOREIGN KEY (ifontvangst_ifv_jaar, ifontvangst_ifv_nr, ifontvangst_ontvangstnr) \n"
     "    REFERENCES ifontvangst(ifv_jaar,ifv_nr,ontvangstnr) DEFERRABLE INITIALLY DEFERRED, \n"
     "  CONSTRAINT stukshist_j%jaar%_filiaal_fkey \n"
     "    FOREIGN KEY (filiaal_nr) REFERENCES relatie(filiaal) DEFERRABLE INITIALLY DEFERRED \n"},
    {"stuksafschr", "stuks_jaar", "id",
     "  CONSTRAINT stuksafschr_j%jaar%_stuks_fkey \n"
     "    FOREIGN KEY (stuks_nr) REFERENCES stuks_j%jaar%(nr) DEFERRABLE INITIALLY DEFERRED \n"},
    {"stukswzg", "stuks_jaar", "id",
     "  CONSTRAINT stukswzg_j%jaar%_stuks_fkey \n"
     "    FOREIGN KEY (stuks_nr) REFERENCES stuks_j%jaar%(nr) DEFERRABLE INITIALLY DEFERRED \n"},
    {nullptr, nullptr, nullptr, nullptr},
};

// The update triggers are dropped before they are made again, like the
// indexes and constraints, so that a year can be checked more than once.
const t_SchemaStatement kJaarStatements[] = {
    {"stukshist",
     "DROP INDEX IF EXISTS stukhist_j%jaar%_jaar_nr_idx; \n"
     "CREATE INDEX stukhist_j%jaar%_jaar_nr_idx \n"
     "  ON stukshist_j%jaar% (stuks_jaar, stuks_nr);"},
    {"stuks",
     "ALTER TABLE stuks_j%jaar% \n"
     "  DROP CONSTRAINT IF EXISTS stuks_j%jaar%_verkoop_stukshist_id_fkey; \n"
     "ALTER TABLE stuks_j%jaar% \n"
     "  ADD CONSTRAINT stuks_j%jaar%_verkoop_stukshist_id_fkey \n"
     "  FOREIGN KEY (verkoop_stukshist_id) \n"
     "    REFERENCES stukshist_j%jaar%(id) DEFERRABLE INITIALLY DEFERRED; \n"
     "DROP TRIGGER IF EXISTS update_stuks_j%jaar%_ts ON stuks_j%jaar%; \n"
     "CREATE TRIGGER update_stuks_j%jaar%_ts \n"
     "  BEFORE UPDATE ON stuks_j%jaar% \n"
     "  FOR EACH ROW EXECUTE PROCEDURE update_ts();"},
    {"stukshist",
     "ALTER TABLE stukshist_j%jaar% \n"
     "  DROP CONSTRAINT IF EXISTS stukshist_j%jaar%_opzicht_fkey; \n"
     "ALTER TABLE stukshist_j%jaar% \n"
     "  ADD CONSTRAINT stukshist_j%jaar%_opzicht_fkey \n"
     "  FOREIGN KEY (opzicht_id) \n"
     "    REFERENCES opzicht(id) DEFERRABLE INITIALLY DEFERRED; \n"
     "DROP TRIGGER IF EXISTS update_stukshist_j%jaar%_ts ON stukshist_j%jaar%; \n"
     "CREATE TRIGGER update_stukshist_j%jaar%_ts \n"
     "  BEFORE UPDATE ON stukshist_j%jaar% \n"
     "  FOR EACH ROW EXECUTE PROCEDURE update_ts();"},
    {"stuksafschr",
     "DROP INDEX IF EXISTS stukafschr_j%jaar%_jaar_nr_idx; \n"
     "CREATE INDEX stukafschr_j%jaar%_jaar_nr_idx \n"
     "  ON stuksafschr_j%jaar% (stuks_jaar, stuks_nr);"
     "DROP INDEX IF EXISTS stukafschr_j%jaar%_tijdstip_idx; \n"
     "CREATE INDEX stukafschr_j%jaar%_tijdstip_idx \n"
     "  ON stuksafschr_j%jaar% (tijdstip);"},
    {"stukswzg",
     "DROP INDEX IF EXISTS stukwzg_j%jaar%_jaar_nr_idx; \n"
     "CREATE INDEX stukwzg_j%jaar%_jaar_nr_idx \n"
     "  ON stukswzg_j%jaar% (stuks_jaar, stuks_nr);"
     "DROP INDEX IF EXISTS stukwzg_j%jaar%_tijdstip_idx; \n"
     "CREATE INDEX stukwzg_j%jaar%_tijdstip_idx \n"
     "  ON stukswzg_j%jaar% (tijdstip);\n"
     "ALTER TABLE stukswzg_j%jaar% \n"
     "  DROP CONSTRAINT IF EXISTS stukswzg_j%jaar%_medew_fkey; \n"
     "ALTER TABLE stukswzg_j%jaar% \n"
     "  ADD CONSTRAINT stukswzg_j%jaar%_medew_fkey \n"
     "  FOREIGN KEY (medewerker_nr) \n"
     "    REFERENCES medewerker(nr) DEFERRABLE INITIALLY DEFERRED;\n"},
    {nullptr, nullptr},
};

std::string ChildName(const char* tabel, int jaar) {
    char year[16];
    std::snprintf(year, sizeof year, "%i", jaar);
    return std::string(tabel) + "_j" + year;
}

bool TabelBestaat(PgConnection& conn, const std::string& naam) {
    PgParams params;
    params.Add(naam, PgParams::OidVarchar);
    return conn.QueryParam(
                   "SELECT table_name \n"
                   "FROM information_schema.tables  \n"
                   "WHERE table_schema='public' AND table_name = $1;",
                   params)
               ->GetRowCount() > 0;
}

}  // namespace

const t_SchemaData DombrinSchema = {kGeenStatements, kPartities, kJaarStatements};

std::pair<int, int> GetEersteEnLaatsteJaar(PgConnection& conn) {
    return GetEersteEnLaatsteJaar(conn, "stuks");
}

std::pair<int, int> GetEersteEnLaatsteJaar(PgConnection& conn, const std::string& tabel) {
    PgParams params;
    params.Add(tabel + "\\_j____", PgParams::OidVarchar);
    const boost::shared_ptr<PgResult> result = conn.QueryParam(
        "SELECT MIN(substring(table_name from char_length(table_name)-3 for 4)::integer), \n"
        "\t\tMAX(substring(table_name from char_length(table_name)-3 for 4)::integer) \n"
        "FROM information_schema.tables  \n"
        "WHERE table_schema='public' AND table_name LIKE $1;",
        params);
    if (result->GetIsNull(0, 0)) return {0, 0};
    return {result->GetAsInt(0, 0), result->GetAsInt(0, 1)};
}

void MaakJaar(PgConnection& conn, int jaar) {
    MaakJaar(conn, DombrinSchema, jaar);
}

void MaakJaar(PgConnection& conn, const t_SchemaData& schema, int jaar) {
    const std::pair<int, int> jaren = GetEersteEnLaatsteJaar(conn);
    const bool leeg = jaren.second == 0;
    if (!leeg && jaar != jaren.second + 1 && jaar != jaren.first - 1) return;
    // Without child tables the routing starts at the new year, not at 0.
    const int eerste = leeg ? jaar : std::min(jaren.first, jaar);
    const int laatste = leeg ? jaar : std::max(jaren.second, jaar);

    PgTransaction tx(conn, "");
    for (const t_PartitieTabel* p = schema.partities; p && p->tabel; ++p) {
        MaakJaarPartitieTabel(conn, p->tabel, p->jaarKolom, jaar, p->primaryKey ? p->primaryKey : "",
                              p->extra ? p->extra : "");
        MaakJaarPartitieTriggerFunc(conn, p->tabel, p->jaarKolom, eerste, laatste);
    }
    for (const t_SchemaStatement* s = schema.jaarStatements; s && s->sql; ++s)
        MaakPartitieConstraint(conn, jaar, s->sql);
    tx.Commit();
}

void CheckPartities(PgConnection& conn, int eersteJaar, int laatsteJaar) {
    CheckPartities(conn, DombrinSchema, eersteJaar, laatsteJaar);
}

void CheckPartities(PgConnection& conn, const t_SchemaData& schema, int eersteJaar, int laatsteJaar) {
    for (const t_PartitieTabel* p = schema.partities; p && p->tabel; ++p) {
        PgTxOptional tx(conn, "");
        for (int jaar = eersteJaar; jaar <= laatsteJaar; ++jaar) {
            if (!TabelBestaat(conn, ChildName(p->tabel, jaar)))
                MaakJaarPartitieTabel(conn, p->tabel, p->jaarKolom, jaar, p->primaryKey ? p->primaryKey : "",
                                      p->extra ? p->extra : "");
        }
        MaakJaarPartitieTriggerFunc(conn, p->tabel, p->jaarKolom, eersteJaar, laatsteJaar);
        tx.Commit();
    }
    for (const t_SchemaStatement* s = schema.jaarStatements; s && s->sql; ++s)
        for (int jaar = eersteJaar; jaar <= laatsteJaar; ++jaar) MaakPartitieConstraint(conn, jaar, s->sql);
}

void UpdateSchema(PgConnection& conn, const t_SchemaRelease& release) {
    for (const t_SchemaStatement* s = release.updates; s && s->sql; ++s) {
        if (!s->tabel) {
            conn.Query(s->sql);
            continue;
        }
        // A table without child tables has no year to run the statement for.
        const std::pair<int, int> jaren = GetEersteEnLaatsteJaar(conn, s->tabel);
        if (jaren.first == 0 && jaren.second == 0) continue;
        for (int jaar = jaren.first; jaar <= jaren.second; ++jaar) conn.Query(ReplaceJaar(s->sql, jaar));
    }
}

}  // namespace Dombrin
