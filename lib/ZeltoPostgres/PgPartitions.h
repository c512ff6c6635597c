#pragma once
// Tables split into one child table per year by inheritance: the child
// <base>_j<year> with a CHECK on the year column, and a trigger function on
// the base table that routes each inserted row to the child of its year.
// "%jaar%" in a template stands for the year. Names and templates come from
// the program, never from outside input.
#include <string>

#include "ZeltoPostgres/PgConnection.h"

namespace ZeltoPostgres {

// Every "%jaar%" replaced by the year in decimal.
std::string ReplaceJaar(std::string text, int jaar);

void MaakJaarPartitieTabel(PgConnArg conn, const std::string& baseTable, const std::string& jaarColumn,
                           int jaar, const std::string& primaryKey, const std::string& extraTemplate);
void MaakJaarPartitieTriggerFunc(PgConnArg conn, const std::string& baseTable, const std::string& jaarColumn,
                                 int eersteJaar, int laatsteJaar);
void MaakPartitieConstraint(PgConnArg conn, int jaar, const char* sqlTemplate);

}  // namespace ZeltoPostgres
