#pragma once
// Deferred payments and the customer transaction index of a till. A
// transaction that puts an amount on account 30 for a customer gets a
// deferred record at its own number, chained per customer and year; every
// transaction of a customer (goods on approval aside) gets an entry in the
// customer's index chain. Both are keyed by the record of the customer's
// card. Readers open the files read-only for the call.
#include <cstdint>
#include <map>
#include <vector>

#include "Zelto/storage/JaarNr.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

class TStrings;

namespace Devudo {

// One deferred payment; all zero when new.
struct Uitstel {
    ztlib::JaarNr mutatie;  // booking year and transaction number
    TDateTime datum = 0;
    double bedrag = 0;
};

// Clears betalingen and fills it in chain order; an impossible stored date
// gives 1 January of the year.
void LeesUitgesteldeBetalingen(int zadir, int jaar, long relatiePnt, std::vector<Uitstel>& betalingen);
// The customer's deferred amount at one till, rounded at every addition.
double BepaalUitgesteldBedrag(int zadir, int jaar, long relatiePnt);
// The same summed over every till of the administration.
double BepaalUitgesteldBedrag(int jaar, long relatiePnt);
// Every customer with a deferred amount other than 0.00 over all tills.
void GetOpenstaandeBedragen(int jaar, std::map<long, double>& bedragen);

// Appends the numbers of the administration's tills (folders "tolvaNNN",
// numbers above 0), sorted; a given list is cleared and gets "(ALLE)" and
// "Zadir n" per till. True when the vector is not empty.
bool GetAdminZadirNrs(std::vector<long>& nummers, TStrings* lijst);

// ---- writers, each in one journal scope under the till's lock "mutatie"

// Appends an index entry {relatieNr, mutNr} to the customer's chain.
void KoppelRelatieIndex(int zadir, int jaar, long relatiePnt, long relatieNr, long mutNr);
// Takes the customer's entry of transaction mutNr out of the chain and
// zeroes it; false when there is none.
bool OntkoppelRelatieIndex(int zadir, int jaar, long relatiePnt, long mutNr);
// Writes the deferred record of transaction mutNr and appends it to the
// customer's chain.
void KoppelUitgesteldRecord(int zadir, int jaar, long mutNr, long relatiePnt, int dagNr, double bedrag,
                            TDateTime datum);
// Takes the deferred record of mutNr out of its customer's chain and zeroes
// it; false when it has no customer.
bool OntkoppelUitgesteldRecord(int zadir, int jaar, long mutNr);

}  // namespace Devudo
