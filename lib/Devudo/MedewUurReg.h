#pragma once
// The till's hour registration: employees' shifts in four record files per
// booking year in the administration's data folder. Every change happens
// under the named lock "medew_uur_reg" and, so that a crash never leaves a
// shift half-linked, inside one record journal of that name.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Zelto/EZelto.h"
#include "Zelto/storage/DosDatum.h"
#include "Zelto/storage/JaarNr.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/storage/TekstLijst.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

namespace Devudo {

inline const AnsiString c_FileMedewUurRegPntNaam = "medew_uur_reg.pnt";
inline const AnsiString c_FileMedewUurRegNaam = "medew_uur_reg.dat";
inline const AnsiString c_FileMedewUurRegFlagNaam = "medew_uur_reg_flag.zltd";
inline const AnsiString c_FileMedewUurRegBetreft = "medew_uur_reg.tkt";
inline const AnsiString c_FileMedewUurRegLockNaam = "medew_uur_reg";

#pragma pack(push, 1)
// One per employee and year; record number = employee number. Slot k holds
// the first and last shift of the day with day-of-year number k modulo 366.
struct tv_medew_uur_reg_pnt {
    int32_t dag[366][2];
    int32_t open_shift;
    uint8_t reserved[28];

    int32_t GetEerste(int slot) const { return dag[slot][0]; }
    int32_t GetLaatste(int slot) const { return dag[slot][1]; }
    void SetEerste(int slot, int32_t v) { dag[slot][0] = v; }
    void SetLaatste(int slot, int32_t v) { dag[slot][1] = v; }
    static constexpr std::size_t kStoredSize = 2960;
};

struct tv_medew_uur_reg {
    int32_t medew_nr;
    int32_t volgende;  // next of the day chain; record 1: first free record
    int32_t vorige;
    ztlib::DOS_datumtijd_type start;
    ztlib::DOS_datumtijd_type eind;
    int16_t correcties;
    ztlib::DOS_datum_type boekdag;
    int32_t tekst;
    ztlib::DOS_datumtijd_type server_start;
    ztlib::DOS_datumtijd_type server_eind;
    uint8_t reserved[8];

    static int ReservedRecs() { return 1; }
    int32_t GetVrijeLijst() const { return volgende; }
    void SetVrijeLijst(int32_t v) { volgende = v; }
    int32_t GetAn(int) const { return volgende; }
    void SetAn(int, int32_t v) { volgende = v; }
    int32_t GetVn(int) const { return vorige; }
    void SetVn(int, int32_t v) { vorige = v; }
    static constexpr std::size_t kStoredSize = 58;
};
#pragma pack(pop)
static_assert(offsetof(tv_medew_uur_reg_pnt, open_shift) == 2928);
static_assert(offsetof(tv_medew_uur_reg, start) == 12 && offsetof(tv_medew_uur_reg, eind) == 19 &&
              offsetof(tv_medew_uur_reg, correcties) == 26 && offsetof(tv_medew_uur_reg, boekdag) == 28 &&
              offsetof(tv_medew_uur_reg, tekst) == 32 && offsetof(tv_medew_uur_reg, server_start) == 36 &&
              offsetof(tv_medew_uur_reg, server_eind) == 43 && offsetof(tv_medew_uur_reg, reserved) == 50);

struct MedewUurShift {
    ztlib::JaarNr record;
    int32_t employee = 0;
    TDateTime start;
    TDateTime end;
    TDateTime bookingDay;
    std::vector<AnsiString> subject;
    TDateTime serverStart;
    TDateTime serverEnd;
    bool corrected = false;

    MedewUurShift() = default;
    // An empty booking day becomes the date of the start.
    MedewUurShift(const ztlib::JaarNr& key, const tv_medew_uur_reg& rec,
                  const std::vector<AnsiString>& lines);
};

class EMMedewUurReg : public ztlib::EZelto {
public:
    EMMedewUurReg(const AnsiString& message, const AnsiString& location) : ztlib::EZelto(message, location) {}
};
class EMLShiftReedsGestart : public EMMedewUurReg {
public:
    using EMMedewUurReg::EMMedewUurReg;
};
class EMLGeenActieveShift : public EMMedewUurReg {
public:
    using EMMedewUurReg::EMMedewUurReg;
};

class MedewUurRegAccess {
public:
    MedewUurRegAccess();

    // False, writing nothing, when the lock is not had. Raises
    // EMLShiftReedsGestart when the employee has an open shift that year.
    bool StartShift(TDateTime boekdag, long medewNr, TDateTime start, const std::vector<AnsiString>& betreft);
    // Raises EMLGeenActieveShift when there is no open shift in the year of
    // the booking day. Empty subject lines remove the subject.
    bool EndShift(TDateTime boekdag, long medewNr, TDateTime eind, const std::vector<AnsiString>& betreft);
    bool GetCurrentShift(int jaar, long medewNr, MedewUurShift& shift);
    void GetShift(const ztlib::JaarNr& key, MedewUurShift& shift);
    // End minus start of the closed shifts started under the booking day.
    TDateTime GetUren(TDateTime boekdag, long medewNr);

private:
    ztlib::RecordCache<tv_medew_uur_reg_pnt> m_Pnt;
    ztlib::RecordCache<tv_medew_uur_reg> m_Dat;
    ztlib::RecordCache<char> m_Flag;
    ztlib::t_TekstCache m_Tekst;
};

class UurRegCursor {
public:
    UurRegCursor();

protected:
    void Lees(const ztlib::JaarNr& key, MedewUurShift& shift);

    ztlib::RecordCache<tv_medew_uur_reg_pnt> m_Pnt;
    ztlib::RecordCache<tv_medew_uur_reg> m_Dat;
    ztlib::t_TekstCache m_Tekst;
};

class UurRegCursorRandom : public UurRegCursor {
public:
    // False below 1 or beyond the year's last record.
    bool At(int jaar, long nr, MedewUurShift& shift);
};

// The shifts of one employee by booking day from the date of the period
// start up to its end, within a day in the order they were started.
class UurRegCursorMedew : public UurRegCursor {
public:
    bool First(long medewNr, TDateTime van, TDateTime tot, MedewUurShift& shift);
    bool Next(MedewUurShift& shift);

private:
    TDateTime m_Van;
    TDateTime m_Tot;
    int32_t m_MedewNr = 0;
    int m_Jaar = 0;
    int m_Dag = 0;
    int32_t m_Shift = 0;
    tv_medew_uur_reg_pnt m_PntRec{};
};

// "%d:%02d": whole days times 24 plus the hours, then the minutes.
AnsiString UurRegFormatUren(const TDateTime& duur);

}  // namespace Devudo
