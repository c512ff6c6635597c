#pragma once
// Whether the running program works with the branch-management database (the
// PostgreSQL database all branches of a business share), connections to it,
// and which branch this installation is.
//
// The product name (ztlib::g_ProductName) decides where the settings live:
// - the till programs "Orvane", "PvZadir" and "LauncherORVPVK": section
//   "Dombrin" of "<administration>\Tolvar.ini";
// - the back office "Zelto" (and "ZeltoFB", "ZeltoQ" for some keys): section
//   "Instellingen" of "ZeltoFB.ini" in the administration folder;
// - "ZeltoQ", "ZeltoQservice" and "Lexvoro" set their branch through
//   SetFiliaalNr.
//
// Every connection handed out is a PgConnShrdPtr; it closes when its last copy
// goes. It speaks UTF-8 and carries the program's file name as application
// name, passed as a connection parameter.
#include <boost/shared_ptr.hpp>
#include <cstdint>

#include "ZeltoPostgres/PgConnection.h"
#include "rtl/AnsiString.h"

typedef boost::shared_ptr<ZeltoPostgres::PgConnection> PgConnShrdPtr;

namespace ztlib {

using ::PgConnShrdPtr;

// Key "Activeer" (default false) of the product's store; false for products
// without one. Store errors pass on.
bool DombrinActief();
// Key "ConnectieAan" (default true) of the product's store; false for
// products without one.
bool IsDombrinConnectionEnabled();

// A new connection with GetDombrinConnString() and no connect time-out.
PgConnShrdPtr OpenDombrinConnection();
// The same with a connect time-out in seconds.
PgConnShrdPtr OpenDombrinConnection(const int timeout);
// A new connection from a connection string: Exception "Dombrin is niet
// geactiveerd." for an empty one; a negative time-out means none, 0 or more
// is passed as connect_timeout. Connection failures throw
// ZeltoPostgres::PgConnectionError, a failing set-up statement the database
// layer's error; nothing is left open then.
PgConnShrdPtr OpenDombrinConnection(const AnsiString& connString, const int timeout);

// The connection string of the running product's settings, empty when
// "Activeer" is off. Exception "ztlib::OpenDombrinConnection() in deze
// context niet ondersteund." for a product without connection settings.
AnsiString GetDombrinConnString();

// Writes this branch's relation number and branch number through the
// pointers that are not null. Exception "Onbekend product" for a product
// that has no branch.
void GetFiliaalNr(int32_t* relatieNr, int32_t* filiaalNr);
// Keeps both for GetFiliaalNr in the products that set their own branch. A
// relation number outside the 32 bits GetFiliaalNr hands out is refused with
// ERangeError and nothing changes.
void SetFiliaalNr(int64_t relatieNr, int32_t filiaalNr);

}  // namespace ztlib
