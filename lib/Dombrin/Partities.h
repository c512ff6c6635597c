#pragma once
// Yearly child tables of the piece-stock tables and schema releases whose
// statements run once per existing year. A schema description lists which
// tables are split by year and which statements every year needs; callers
// pass their own or use the package's (DombrinSchema). Names and templates
// come from the program, never from outside input.
#include <utility>

#include "ZeltoPostgres/PgConnection.h"

namespace Dombrin {

struct t_SchemaRevision {
    int major;
    int minor;
    int release;
};

bool operator==(const t_SchemaRevision& a, const t_SchemaRevision& b);
bool operator!=(const t_SchemaRevision& a, const t_SchemaRevision& b);
bool operator<(const t_SchemaRevision& a, const t_SchemaRevision& b);
bool operator>(const t_SchemaRevision& a, const t_SchemaRevision& b);
bool operator<=(const t_SchemaRevision& a, const t_SchemaRevision& b);
bool operator>=(const t_SchemaRevision& a, const t_SchemaRevision& b);

// A table split by year; the list ends with an entry whose tabel is null.
struct t_PartitieTabel {
    const char* tabel;       // base table
    const char* jaarKolom;   // column holding the year
    const char* primaryKey;  // key columns of a child table
    const char* extra;       // further definitions, "%jaar%" for the year
};

// A statement with "%jaar%" for the year (or run once when tabel is null in
// a release); a list ends with an entry whose sql is null.
struct t_SchemaStatement {
    const char* tabel;
    const char* sql;
};

struct t_SchemaData {
    const char* const* statements;            // creation, null-terminated; run by the caller
    const t_PartitieTabel* partities;         // tables split by year
    const t_SchemaStatement* jaarStatements;  // run for every year
};

struct t_SchemaRelease {
    t_SchemaRevision revisie;
    const t_SchemaStatement* updates;
};

// The package's own description: stuks, stukshist, stuksafschr, stukswzg.
extern const t_SchemaData DombrinSchema;

// First and last year of the child tables <base>_jNNNN; (0, 0) when none.
std::pair<int, int> GetEersteEnLaatsteJaar(ZeltoPostgres::PgConnection& conn);
std::pair<int, int> GetEersteEnLaatsteJaar(ZeltoPostgres::PgConnection& conn, const std::string& tabel);

// Adds a year next to the existing ones (or the first year), in one
// transaction; an existing year or one leaving a gap is ignored.
void MaakJaar(ZeltoPostgres::PgConnection& conn, int jaar);
void MaakJaar(ZeltoPostgres::PgConnection& conn, const t_SchemaData& schema, int jaar);

// Creates the missing child tables of a range of years, routes exactly that
// range and runs the per-year statements for every year of it. Runs again
// over the same range without harm.
void CheckPartities(ZeltoPostgres::PgConnection& conn, int eersteJaar, int laatsteJaar);
void CheckPartities(ZeltoPostgres::PgConnection& conn, const t_SchemaData& schema, int eersteJaar,
                    int laatsteJaar);

// Runs the statements of one release; opens no transaction.
void UpdateSchema(ZeltoPostgres::PgConnection& conn, const t_SchemaRelease& release);

}  // namespace Dombrin
