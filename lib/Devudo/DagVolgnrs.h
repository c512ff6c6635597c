#pragma once
// Day sequence numbers of a till: a booking day is booked under sequence 1,
// 2, ... (cash-up periods), each with a begin and a running end balance and,
// once counted, a cash count. Every call opens the till's files of the
// booking day's year and closes them again.
#include <cstdint>
#include <vector>

#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

class TStrings;

namespace Devudo {

// One day-sequence record as read; all zero when new.
struct DagVolgnr {
    int dagNr = 0;
    int volgNr = 0;
    int medewerker = 0;
    TDateTime tijd = 0;  // time of day at which it was opened
    bool gesloten = false;
    double beginSaldo = 0;
    double eindSaldo = 0;
};

// Clears lijst and fills it with the day's sequences in chain order.
void LeesVolgnrs(int zadir, TDateTime dag, std::vector<DagVolgnr>& lijst);
// As above; items (may be null) is cleared first and gets "(geheel)" when
// geheel is set, then one entry per sequence number. A till number below 1
// fills nothing.
void LeesVolgnrs(int zadir, TDateTime dag, std::vector<DagVolgnr>& lijst, TStrings* items, bool geheel);
// The sequence number under which the day's next transaction is booked.
int BepaalLaatsteVolgNr(int zadir, TDateTime dag);
// The number that follows when the day's last sequence is closed now; 0
// when there is nothing to close.
int KanVolgNrAfsluiten(int zadir, TDateTime dag);
// Closes the day's last sequence (closed bit, upload flag 0) and returns the
// next number; 0 when there is nothing to close.
int VolgNrAfsluiten(int zadir, TDateTime dag);
// The begin balance of a new sequence from the last cash count: the counted
// cash less what was deposited. From the sequence before the current one of
// the day, or else from the last sequence of one of the seven days before
// (dag is then moved to that day; the look-back crosses into the previous
// year's files). False when there is no such count or both amounts are 0.
bool MaakBeginSaldoVoorstel(int zadir, TDateTime& dag, int& volgnr, double& beginsaldo);

// Adds bedrag to the end balance of sequence volgnr of the booking day, or
// creates the sequence (opened at tijd, with beginSaldo) at the end of the
// day's chain; writes its upload flag 0. One journal scope. Returns the
// day-sequence record number.
int32_t BoekOpDagVolgnr(int zadir, TDateTime boekdag, int volgnr, TDateTime tijd, double bedrag,
                        double beginSaldo);

}  // namespace Devudo
