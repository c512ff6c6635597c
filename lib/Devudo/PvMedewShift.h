#pragma once
// One row of the branch database's table uurreg: a stretch of work clocked
// at a venue till. A break ends the row (end set, not closed) and ending the
// break starts a new row; clocking out ends the row closed. The times the
// object takes itself come from the server's clock, to the minute.
#include <vector>

#include "Zelto/storage/JaarNr.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

namespace Devudo {

class PvMedewShift {
public:
    PvMedewShift() { Init(); }

    void Init();
    bool Get(const ztlib::JaarNr& key);
    // Inserts when the key is (0, 0), numbering per year under a table
    // lock; else updates. The new key stays in the object.
    bool Registreer();
    bool IsVeranderd() const;
    bool GetLaatsteShifts(TDateTime boekdag, long medewNr);
    bool GetBoekDagTotalen(TDateTime boekdag, long medewNr, TDateTime& eersteStart, int& gewerkt,
                           int& pauze) const;
    bool StartNieuweShift(const TDateTime& start, int filiaal, TDateTime boekdag, long medewNr);
    // The state changes below raise Exception on a closed row, and return
    // false without writing when the server's time cannot be read.
    bool StartPauze();
    bool EindePauze(int filiaal);
    bool EindeShift();

    bool IsIngeklokt() const;
    bool IsPauze() const;
    bool IsUitgeklokt() const;
    bool TijdGezet(TDateTime t) const;

    // 0 when the server cannot be asked (the error shown).
    TDateTime GetServerDateTime(bool wisSeconden) const;
    TDateTime GetLocalDateTime() const;
    TDateTime WisSeconden(TDateTime t) const;
    void AddMinuten(TDateTime& t, int minuten) const;
    int DoubleToMinuten(double dagen) const;

    int branch;
    ztlib::JaarNr key;
    int employee;
    TDateTime bookingDay;
    TDateTime start;
    TDateTime end;
    std::vector<AnsiString> subject;
    TDateTime serverStart;
    TDateTime serverEnd;
    bool corrected;
    bool closed;
    TDateTime startAsRead;
    TDateTime endAsRead;
};

bool PvMedewShift_IsIngeklokt(TDateTime boekdag, long medewNr);
bool PvMedewShift_CheckPauze(TDateTime boekdag, long medewNr);
// "PAUZE", "UITGEKLOKT", "INGEKLOKT" or "NIET INGEKLOKT", translated.
AnsiString PvMedewShift_GetInklokStatusOmschr(TDateTime boekdag, long medewNr);

}  // namespace Devudo
