#pragma once
// The word-alias table of the business, filled from and stored to the branch
// database per locale. Placeholders such as "{tafel}" in ZltFormat use it.
#include <boost/shared_ptr.hpp>

#include "Zelto/text/ZltFormat.h"
#include "ZeltoPostgres/PgConnection.h"
#include "rtl/AnsiString.h"

// Empties the table, gives the twelve built-in words themselves as alias and
// then reads the rows of locale; a row overrides a built-in word. Database
// errors reach the caller (the built-in words are in the table by then).
void _TAAL_InitWoordAliassen(boost::shared_ptr<ZeltoPostgres::PgConnection> connection,
                             const AnsiString& locale);

// Stores every pair of aliassen for locale in one statement: an existing row
// of word and locale gets the new alias, other pairs are inserted. False,
// sending nothing, for an empty map. The process-wide table is not touched.
bool _TAAL_OpslaanWoordAliassen(boost::shared_ptr<ZeltoPostgres::PgConnection> connection,
                                const AnsiString& locale, const t_WoordAliassen& aliassen);
