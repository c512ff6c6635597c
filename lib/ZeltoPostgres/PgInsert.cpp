#include "ZeltoPostgres/PgInsert.h"

#include <cstdio>

#include "rtl/Exception.h"

namespace ZeltoPostgres {

namespace {

std::string Join(const t_StdStringLst& names, size_t from = 0, size_t to = std::string::npos) {
    std::string text;
    if (to > names.size()) to = names.size();
    for (size_t i = from; i < to; i++) {
        if (i > from) text += ',';
        text += names[i];
    }
    return text;
}

std::string RowValues(PgConnection& conn, const PgParams& row) {
    std::string text;
    text.reserve(static_cast<size_t>(row.Count()) * 40);
    for (int i = 0; i < row.Count(); i++) {
        if (i > 0) text += ',';
        text += row.GetAsQueryString(conn, i);
    }
    return text;
}

std::string Alias(int i) {
    char text[24];
    std::snprintf(text, sizeof text, "kol__%d", i);
    return text;
}

std::string Aliases(int from, int to) {
    std::string text;
    for (int i = from; i < to; i++) {
        if (i > from) text += ',';
        text += Alias(i);
    }
    return text;
}

}  // namespace

std::string BuildValuesList(PgConnArg conn, const PgParams& constants, const t_PgParamsLst& rows) {
    if (rows.empty()) throw Exception("Kan geen VALUES lijst maken voor een lege lijst.");
    const std::string prefix = constants.Count() > 0 ? RowValues(*conn, constants) + "," : std::string();
    std::string text;
    text.reserve(static_cast<size_t>(constants.Count() + rows[0].Count()) * rows.size() * 30);
    text += "VALUES ";
    for (size_t r = 0; r < rows.size(); r++) {
        if (r > 0) text += ',';
        text += '(';
        text += prefix;
        text += RowValues(*conn, rows[r]);
        text += ")\n    ";
    }
    return text;
}

boost::shared_ptr<PgResult> PerformInsert(PgConnArg conn, const std::string& table,
                                          const t_StdStringLst& columns, const PgParams& constants,
                                          const t_PgParamsLst& rows, const t_StdStringLst& returning) {
    if (rows.empty()) return boost::shared_ptr<PgResult>();
    std::string sql = "INSERT INTO " + table + "(" + Join(columns) + ")\n";
    sql += BuildValuesList(conn, constants, rows);
    if (!returning.empty()) sql += "  RETURNING " + Join(returning);
    sql += ';';
    return conn->QueryUTF8(sql);
}

boost::shared_ptr<PgResult> PerformUpsert(PgConnArg conn, const std::string& table,
                                          const t_StdStringLst& columns, int keyCount,
                                          const t_PgParamsLst& rows) {
    if (rows.empty()) return boost::shared_ptr<PgResult>();
    if (static_cast<size_t>(rows[0].Count()) != columns.size())
        throw Exception(
            "[ZeltoPostgres::PerformUpsert] Logische fout aantal kolommen moet gelijkt zijn aan aantal "
            "waardes.");
    return PerformUpsert(conn, table, columns, keyCount, BuildValuesList(conn, PgParams(), rows), false);
}

boost::shared_ptr<PgResult> PerformUpsert(PgConnArg conn, const std::string& table,
                                          const t_StdStringLst& columns, int keyCount,
                                          const std::string& valuesList, bool deleteMissing) {
    const int n = static_cast<int>(columns.size());
    const int k = keyCount;
    if (k <= 0) throw Exception("[ZeltoPostgres::PerformUpsert] Logische fout comp_kols > 0");
    if (valuesList.empty()) throw Exception("[ZeltoPostgres::PerformUpsert] Logische fout data_list is leeg");
    if (k >= n) throw Exception("[ZeltoPostgres::PerformUpsert] Logische fout kol_count > comp_kols");

    const std::string K = Join(columns, 0, static_cast<size_t>(k));
    const std::string V = Join(columns, static_cast<size_t>(k));
    const std::string D = Aliases(0, k);
    const std::string E = Aliases(k, n);

    std::string sql = "WITH data__ (" + D + "," + E + ") AS (\n" + valuesList;
    sql += "  ), \n  updated__ AS ( \n    UPDATE " + table + " \n      SET ";
    for (int m = k; m < n; m++) {
        if (m > k) sql += ',';
        sql += columns[static_cast<size_t>(m)] + "=" + Alias(m);
    }
    sql += "    FROM data__ \n      WHERE (" + D + ") = (" + K + ")\n";
    sql += "    RETURNING " + K + "\n";
    if (deleteMissing)
        sql += "  ), deleted__ AS ( \n    DELETE FROM " + table + " \n      WHERE (" + K +
               ") NOT IN (SELECT " + D + " FROM data__) \n";
    sql += "  ) \n";
    sql += "INSERT INTO " + table + "(" + K + "," + V + ")\n  SELECT " + D + "," + E + "\n";
    sql += "    FROM data__ LEFT JOIN updated__ ON ((" + D + ") = (" + K + ")) \n  WHERE " + columns[0] +
           " IS NULL;";
    return conn->QueryUTF8(sql);
}

boost::shared_ptr<PgResult> PerformDelete(PgConnArg conn, const std::string& table,
                                          const t_StdStringLst& keyColumns, const PgParams& constants,
                                          const t_PgParamsLst& rows, const t_StdStringLst& returning) {
    if (rows.empty()) return boost::shared_ptr<PgResult>();
    std::string sql = "DELETE FROM " + table + " \nWHERE (" + Join(keyColumns) + ") IN (\n";
    sql += BuildValuesList(conn, constants, rows) + ")\n";
    if (!returning.empty()) sql += "  RETURNING " + Join(returning);
    sql += ';';
    return conn->QueryUTF8(sql);
}

bool IsKolomAanwezig(PgConnArg conn, const AnsiString& table, const AnsiString& column) {
    try {
        PgParams params;
        params << table << column;
        const boost::shared_ptr<PgResult> result = conn->QueryParam(
            "SELECT column_name FROM information_schema.columns \nWHERE table_schema='public' AND \n      "
            "table_name=$1 AND \n      column_name=$2 ",
            params);
        return result->GetRowCount() > 0;
    } catch (const PgException&) {
        return false;
    }
}

void DropPrimaryKeyOfTable(PgConnArg conn, const std::string& schema, const std::string& table) {
    PgParams params;
    params << schema + "." + table;
    const boost::shared_ptr<PgResult> result = conn->QueryParam(
        "SELECT pg_class.relname \n  FROM pg_index, pg_class \n  WHERE indrelid = $1::regclass AND \n\t   "
        "pg_class.oid = indexrelid AND indisprimary",
        params);
    if (result->GetRowCount() != 1) return;
    const std::string index = result->GetValue(0, 0).str();
    conn->Query("ALTER TABLE \"" + schema + "\".\"" + table + "\" DROP CONSTRAINT \"" + index + "\"");
}

void VulPgParamLstMetResult(t_PgParamsLst& target, const boost::shared_ptr<PgResult>& result) {
    std::vector<int> columns;
    for (int c = 0; c < result->GetFieldCount(); c++) columns.push_back(c);
    VulPgParamLstMetResult(target, result, columns);
}

void VulPgParamLstMetResult(t_PgParamsLst& target, const boost::shared_ptr<PgResult>& result,
                            const std::vector<std::string>& columnNames) {
    std::vector<int> columns;
    for (const std::string& name : columnNames) columns.push_back(result->GetFieldNumberChk(name.c_str()));
    VulPgParamLstMetResult(target, result, columns);
}

void VulPgParamLstMetResult(t_PgParamsLst& target, const boost::shared_ptr<PgResult>& result,
                            const std::vector<int>& columnNumbers) {
    t_PgParamsLst().swap(target);
    const int rowCount = result->GetRowCount();
    target.reserve(static_cast<size_t>(rowCount));
    for (int r = 0; r < rowCount; r++) {
        PgParams row;
        for (int c : columnNumbers) {
            const unsigned int oid = result->GetFieldType(c);
            if (result->GetIsNull(r, c))
                row.AddNull(oid);
            else if (oid == PgParams::OidBool)
                row.Add(result->GetValue(r, c).str() == "t" ? "TRUE" : "FALSE", oid);
            else
                row.Add(result->GetValue(r, c), oid);
        }
        target.push_back(row);
    }
}

}  // namespace ZeltoPostgres
