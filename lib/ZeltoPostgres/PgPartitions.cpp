#include "ZeltoPostgres/PgPartitions.h"

namespace ZeltoPostgres {

std::string ReplaceJaar(std::string text, int jaar) {
    static const std::string kPlaceholder = "%jaar%";
    const std::string year = std::to_string(jaar);
    size_t pos = text.find(kPlaceholder);
    while (pos != std::string::npos) {
        text.replace(pos, kPlaceholder.size(), year);
        pos = text.find(kPlaceholder, pos);
    }
    return text;
}

void MaakJaarPartitieTabel(PgConnArg conn, const std::string& baseTable, const std::string& jaarColumn,
                           int jaar, const std::string& primaryKey, const std::string& extraTemplate) {
    const std::string year = std::to_string(jaar);
    const std::string extra = ReplaceJaar(extraTemplate, jaar);
    std::string sql = "CREATE TABLE " + baseTable + "_j" + year + " ( \n";
    if (!primaryKey.empty()) sql += "  PRIMARY KEY (" + primaryKey + "),";
    if (!extra.empty()) sql += extra + ", \n";
    sql += "\tCHECK (" + jaarColumn + " = " + year + ") \n";
    sql += ") INHERITS (" + baseTable + ");";
    conn->Query(sql);
}

void MaakJaarPartitieTriggerFunc(PgConnArg conn, const std::string& baseTable, const std::string& jaarColumn,
                                 int eersteJaar, int laatsteJaar) {
    std::string sql = "CREATE OR REPLACE FUNCTION " + baseTable + "_insert_partition_trigger() \n";
    sql += "RETURNS TRIGGER AS $$ \n";
    sql += "BEGIN \n";
    sql += "\tCASE NEW." + jaarColumn + "\n";
    for (int y = eersteJaar; y <= laatsteJaar; y++) {
        const std::string year = std::to_string(y);
        sql += "    WHEN " + year + " THEN INSERT INTO " + baseTable + "_j" + year + " VALUES (NEW.*); \n";
    }
    sql += "    ELSE RAISE EXCEPTION '" + baseTable + " tabel heeft geen partitie voor %', NEW." +
           jaarColumn + "; \n";
    sql += "\tEND CASE; \n";
    sql += "\tRETURN NULL; \n";
    sql += "END; \n";
    sql += "$$ \n";
    sql += "LANGUAGE plpgsql;";
    conn->Query(sql);
}

void MaakPartitieConstraint(PgConnArg conn, int jaar, const char* sqlTemplate) {
    conn->Query(ReplaceJaar(sqlTemplate, jaar));
}

}  // namespace ZeltoPostgres
