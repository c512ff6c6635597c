#pragma once
// Bookings of a till that are not sales: the begin and end balances of its
// day sequences, bookings between till accounts, cash put into or taken out
// of the drawer, and deposits on a customer's deferred-payment account.
//
// Every writer here is one writer of the till's transaction files: it takes
// the till's lock "mutatie" (and gives up, writing nothing, when it cannot
// have it), writes every record inside one record-journal scope named after
// that lock, so a stop leaves the booking whole or absent, and commits. A
// booked transaction carries upload flag 2 in that scope; after the commit
// its journal line is written and the flag set to 0. A booking that a stop
// left at flag 2 is finished by the next writer (FinishMutaties), which
// writes the journal line only when the day's journal lacks it.
#include <vector>

#include "Devudo/BetaalRegel.h"
#include "Devudo/TolvarMutatie.h"
#include "Zelto/storage/JaarNr.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

namespace Devudo {

struct BoekingsRegel {
    int rekening;
    double bedrag;
    BoekingsRegel(int rek, double b) : rekening(rek), bedrag(b) {}
};

// The balances of day sequence volgNr of the booking date; false, with
// saldo 0, when the day has no such sequence.
bool GetBeginSaldo(int zadir, TDateTime datum, long volgNr, double& saldo);
bool GetEindSaldo(int zadir, TDateTime datum, long volgNr, double& saldo);

// Replaces the begin balance (the end balance moves by the difference), or
// creates the sequence with begin = end = the balance. False when the lock
// could not be taken (nothing written).
bool SetBeginSaldo(int zadir, TDateTime datum, long volgNr, double saldo, long medewerker);

// A transaction of the lines; the empty key when they do not add up to 0
// or the lock could not be taken (nothing written).
ztlib::JaarNr MaakBoeking(int zadir, int jaar, int dagNr, TDateTime datumTijd, long volgNr, long medewerker,
                          const AnsiString& tekst, const std::vector<BoekingsRegel>& regels);
// Cash in (positive) or out (negative) against account 5.
ztlib::JaarNr MaakZadirInUitgave(int zadir, int jaar, int dagNr, TDateTime datumTijd, long volgNr,
                                 long medewerker, double bedrag, const AnsiString& tekst);

// A payment on the deferred-payment account of the customer whose card is
// at record `relatie`; the new transaction number, 0 when nothing was booked.
int StortOpUitgesteld(int zadir, int volgNr, int medewerker, TDateTime boekdatum, TDateTime datumTijd,
                      const std::vector<t_BetaalRegel>& betalingen, long relatie, double openBedrag);

// From the account-30 lines of a deposit: the total, and the open amount
// before and after it. False when they are not the two lines of a deposit.
bool BepaalUitgesteldeBedragen(const std::vector<t_RekRegel>& regels, double& totaal, double& openVoor,
                               double& openNa);

// Finishes the bookings of the current and the previous year that a stop
// left at upload flag 2: writes a missing journal line and sets the flag to
// 0. The caller holds the lock "mutatie" of the till. Running it twice
// changes nothing.
void FinishMutaties(int zadir);

}  // namespace Devudo
