#pragma once
// Whole statements for many rows at once: a VALUES list built from rows of
// PgParams, a multi-row INSERT, an insert-or-update in one statement and a
// multi-row DELETE by key; and a few schema helpers. Row values are rendered
// inline as SQL literals (PgParams::GetAsQueryString, texts escaped on the
// connection); table and column names go in as the caller gives them, so
// they must never come from outside input.
#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

#include "ZeltoPostgres/PgConnection.h"
#include "ZeltoPostgres/PgParams.h"
#include "ZeltoPostgres/PgResult.h"

namespace ZeltoPostgres {

typedef std::vector<std::string> t_StdStringLst;
typedef std::vector<PgParams> t_PgParamsLst;

// "VALUES (...)" with one tuple per row, the constant values in front of
// each; every tuple ends with a line feed and four blanks. Throws Exception
// for no rows.
std::string BuildValuesList(PgConnArg conn, const PgParams& constants, const t_PgParamsLst& rows);

// Empty pointer, and nothing sent, when there are no rows.
boost::shared_ptr<PgResult> PerformInsert(PgConnArg conn, const std::string& table,
                                          const t_StdStringLst& columns, const PgParams& constants,
                                          const t_PgParamsLst& rows, const t_StdStringLst& returning);

// Rows whose first keyCount values match an existing row update it; the
// others are inserted; all in one statement.
boost::shared_ptr<PgResult> PerformUpsert(PgConnArg conn, const std::string& table,
                                          const t_StdStringLst& columns, int keyCount,
                                          const t_PgParamsLst& rows);
// The same from a VALUES text; with deleteMissing, table rows whose key is
// not among the data are deleted as well.
boost::shared_ptr<PgResult> PerformUpsert(PgConnArg conn, const std::string& table,
                                          const t_StdStringLst& columns, int keyCount,
                                          const std::string& valuesList, bool deleteMissing);

boost::shared_ptr<PgResult> PerformDelete(PgConnArg conn, const std::string& table,
                                          const t_StdStringLst& keyColumns, const PgParams& constants,
                                          const t_PgParamsLst& rows, const t_StdStringLst& returning);

// Whether schema public has the column; false on any database failure.
bool IsKolomAanwezig(PgConnArg conn, const AnsiString& table, const AnsiString& column);

// Drops the primary-key constraint of the table when it has one.
void DropPrimaryKeyOfTable(PgConnArg conn, const std::string& schema, const std::string& table);

// One PgParams per result row, of every column, the named columns or the
// numbered ones, each value with its column's type OID.
void VulPgParamLstMetResult(t_PgParamsLst& target, const boost::shared_ptr<PgResult>& result);
void VulPgParamLstMetResult(t_PgParamsLst& target, const boost::shared_ptr<PgResult>& result,
                            const std::vector<std::string>& columnNames);
void VulPgParamLstMetResult(t_PgParamsLst& target, const boost::shared_ptr<PgResult>& result,
                            const std::vector<int>& columnNumbers);

}  // namespace ZeltoPostgres
