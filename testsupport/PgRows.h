#pragma once
// The rows of a query as one text, for comparing what a test stored with what
// it expects in a single line. Header only: testsupport itself does not link
// the database layer, the tests that include this do.
#include <string>

#include "ZeltoPostgres/PgConnection.h"

namespace zttest {

// Rows separated by ";", columns by ",", a NULL cell as "<NULL>"; the cells
// in the ANSI code page, as PgResult::GetValue reads them.
inline std::string Rows(ZeltoPostgres::PgConnArg conn, const std::string& sql) {
    const boost::shared_ptr<ZeltoPostgres::PgResult> r = conn->Query(sql);
    std::string text;
    for (int row = 0; row < r->GetRowCount(); row++) {
        if (row) text += ";";
        for (int c = 0; c < r->GetFieldCount(); c++) {
            if (c) text += ",";
            text += r->GetIsNull(row, c) ? "<NULL>" : r->GetValue(row, c).str();
        }
    }
    return text;
}

}  // namespace zttest
