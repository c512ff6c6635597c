#include "Devudo/MedewUurReg.h"

#include <cmath>

#include "Zelto/branchdb/DombrinConnectie.h"
#include "Zelto/files/Locks.h"
#include "Zelto/storage/RecordJournal.h"
#include "Zelto/text/Kalender.h"
#include "Zelto/translation/Taal.h"
#include "ZeltoPostgres/PgConnection.h"
#include "ZeltoPostgres/PgResult.h"
#include "rtl/Exception.h"
#include "system/ScopeExit.h"

namespace Devudo {

namespace {

constexpr auto kYear2 = ztlib::YEAR2;

AnsiString Plaats(int regel) {
    AnsiString s;
    s.sprintf("MedewUurRegAccess, regel %d", regel);
    return s;
}

int Slot(TDateTime dag) {
    return ztlib::DagNr(dag) % 366;
}

// The branch server's time, or 0 when branch management is off or the
// server cannot be asked; the shift is stored either way.
TDateTime ServerTijd() {
    try {
        if (!ztlib::DombrinActief()) return TDateTime();
        PgConnShrdPtr conn = ztlib::OpenDombrinConnection(3);
        return conn->Query("SELECT CURRENT_TIMESTAMP;")->GetAsDateTime(0, 0);
    } catch (const Exception&) {
        return TDateTime();
    }
}

}  // namespace

MedewUurShift::MedewUurShift(const ztlib::JaarNr& key, const tv_medew_uur_reg& rec,
                             const std::vector<AnsiString>& lines)
    : record(key),
      employee(rec.medew_nr),
      start(ztlib::DatumTijdToDate(rec.start)),
      end(ztlib::DatumTijdToDate(rec.eind)),
      bookingDay(ztlib::DatumToDate(rec.boekdag)),
      subject(lines),
      serverStart(ztlib::DatumTijdToDate(rec.server_start)),
      serverEnd(ztlib::DatumTijdToDate(rec.server_eind)),
      corrected(rec.correcties > 0) {
    if (static_cast<double>(bookingDay) == 0) bookingDay = TDateTime(std::trunc(static_cast<double>(start)));
}

MedewUurRegAccess::MedewUurRegAccess()
    : m_Pnt(c_FileMedewUurRegPntNaam, kYear2, false, false),
      m_Dat(c_FileMedewUurRegNaam, kYear2, false, false),
      m_Flag(c_FileMedewUurRegFlagNaam, kYear2, false, false),
      m_Tekst(c_FileMedewUurRegBetreft, kYear2, false, false) {}

bool MedewUurRegAccess::StartShift(TDateTime boekdag, long medewNr, TDateTime start,
                                   const std::vector<AnsiString>& betreft) {
    const int jaar = ztlib::Jaar(boekdag);
    const int32_t mw = static_cast<int32_t>(medewNr);
    if (!ztlib::LockFile(c_FileMedewUurRegLockNaam)) return false;
    // Declared before the journal: an unfinished scope rolls back first.
    sys::ScopeExit unlock([] { ztlib::UnlockFile(c_FileMedewUurRegLockNaam); });
    ztlib::RecordJournal journaal(c_FileMedewUurRegLockNaam + ".jnl");
    journaal.Attach(m_Pnt);
    journaal.Attach(m_Dat);
    journaal.Attach(m_Flag);
    journaal.Attach(m_Tekst);

    if (m_Pnt.Record(jaar, mw).open_shift > 0)
        throw EMLShiftReedsGestart(_TAAL("Kan geen nieuwe shift starten"), Plaats(__LINE__));

    const int32_t nr = m_Dat.GetFreeRecord(jaar);
    tv_medew_uur_reg rec{};
    rec.medew_nr = mw;
    rec.start = ztlib::DateToDatumTijd(start);
    rec.boekdag = ztlib::DateToDatum(boekdag);
    rec.server_start = ztlib::DateToDatumTijd(ServerTijd());
    if (!betreft.empty())
        rec.tekst = static_cast<int32_t>(
            ztlib::SchrijfTekstLijstFile(m_Tekst, ztlib::JaarNr(jaar, 0), betreft, static_cast<long>(nr)));
    m_Dat.Store(jaar, nr, rec);
    m_Dat.VoegAchterKetting(jaar, nr, 0, m_Pnt, mw, Slot(boekdag));
    tv_medew_uur_reg_pnt pnt = m_Pnt.Record(jaar, mw);
    pnt.open_shift = nr;
    m_Pnt.Store(jaar, mw, pnt);
    m_Flag.Store(jaar, nr, '\0');
    journaal.Commit();
    return true;
}

bool MedewUurRegAccess::EndShift(TDateTime boekdag, long medewNr, TDateTime eind,
                                 const std::vector<AnsiString>& betreft) {
    const int jaar = ztlib::Jaar(boekdag);
    const int32_t mw = static_cast<int32_t>(medewNr);
    if (!ztlib::LockFile(c_FileMedewUurRegLockNaam)) return false;
    sys::ScopeExit unlock([] { ztlib::UnlockFile(c_FileMedewUurRegLockNaam); });
    ztlib::RecordJournal journaal(c_FileMedewUurRegLockNaam + ".jnl");
    journaal.Attach(m_Pnt);
    journaal.Attach(m_Dat);
    journaal.Attach(m_Flag);
    journaal.Attach(m_Tekst);

    tv_medew_uur_reg_pnt pnt = m_Pnt.Record(jaar, mw);
    if (pnt.open_shift == 0)
        throw EMLGeenActieveShift(_TAAL("Kan shift niet beeindigen, geen shift gestart"), Plaats(__LINE__));
    const int32_t nr = pnt.open_shift;
    tv_medew_uur_reg rec = m_Dat.Record(jaar, nr);
    rec.eind = ztlib::DateToDatumTijd(eind);
    rec.server_eind = ztlib::DateToDatumTijd(ServerTijd());
    if (!betreft.empty()) {
        rec.tekst = static_cast<int32_t>(ztlib::SchrijfTekstLijstFile(m_Tekst, ztlib::JaarNr(jaar, rec.tekst),
                                                                      betreft, static_cast<long>(nr)));
    } else if (rec.tekst > 0) {
        ztlib::LeegTekstLijstFile(m_Tekst, ztlib::JaarNr(jaar, rec.tekst));
        rec.tekst = 0;
    }
    m_Dat.Store(jaar, nr, rec);
    m_Flag.Store(jaar, nr, '\0');
    pnt.open_shift = 0;
    m_Pnt.Store(jaar, mw, pnt);
    journaal.Commit();
    return true;
}

bool MedewUurRegAccess::GetCurrentShift(int jaar, long medewNr, MedewUurShift& shift) {
    const int32_t open = m_Pnt.Record(jaar, static_cast<int32_t>(medewNr)).open_shift;
    if (open < 1) return false;
    GetShift(ztlib::JaarNr(jaar, open), shift);
    return true;
}

void MedewUurRegAccess::GetShift(const ztlib::JaarNr& key, MedewUurShift& shift) {
    const tv_medew_uur_reg rec = m_Dat.Record(key);
    std::vector<AnsiString> lines;
    if (rec.tekst > 0) ztlib::LeesTekstLijstFile(m_Tekst, ztlib::JaarNr(key.jaar, rec.tekst), lines);
    shift = MedewUurShift(key, rec, lines);
}

TDateTime MedewUurRegAccess::GetUren(TDateTime boekdag, long medewNr) {
    const int jaar = ztlib::Jaar(boekdag);
    double som = 0;
    const int32_t eerste = m_Pnt.Record(jaar, static_cast<int32_t>(medewNr)).GetEerste(Slot(boekdag));
    if (eerste > 0)
        m_Dat.LoopKeten(jaar, 0, eerste, [&](int32_t, const tv_medew_uur_reg& rec) {
            const double eind = ztlib::DatumTijdToDate(rec.eind);
            if (eind != 0) som += eind - static_cast<double>(ztlib::DatumTijdToDate(rec.start));
            return true;
        });
    return TDateTime(som);
}

UurRegCursor::UurRegCursor()
    : m_Pnt(c_FileMedewUurRegPntNaam, kYear2, true, false),
      m_Dat(c_FileMedewUurRegNaam, kYear2, true, false),
      m_Tekst(c_FileMedewUurRegBetreft, kYear2, true, false) {}

void UurRegCursor::Lees(const ztlib::JaarNr& key, MedewUurShift& shift) {
    const tv_medew_uur_reg rec = m_Dat.Record(key);
    std::vector<AnsiString> lines;
    if (rec.tekst > 0) ztlib::LeesTekstLijstFile(m_Tekst, ztlib::JaarNr(key.jaar, rec.tekst), lines);
    shift = MedewUurShift(key, rec, lines);
}

bool UurRegCursorRandom::At(int jaar, long nr, MedewUurShift& shift) {
    if (nr < 1 || nr > m_Dat.RecordCount(jaar)) return false;
    Lees(ztlib::JaarNr(jaar, static_cast<int32_t>(nr)), shift);
    return true;
}

bool UurRegCursorMedew::First(long medewNr, TDateTime van, TDateTime tot, MedewUurShift& shift) {
    m_MedewNr = static_cast<int32_t>(medewNr);
    m_Van = van;
    m_Tot = tot;
    m_Jaar = ztlib::Jaar(van);
    m_Dag = ztlib::DagNr(van) - 1;
    m_Shift = 0;
    if (m_MedewNr > 0) m_PntRec = m_Pnt.Record(m_Jaar, m_MedewNr);
    return Next(shift);
}

bool UurRegCursorMedew::Next(MedewUurShift& shift) {
    if (m_MedewNr < 1) return false;
    while (m_Shift == 0) {
        ++m_Dag;
        if (static_cast<double>(ztlib::JaarDagNrNaarDatum(m_Jaar, m_Dag)) > static_cast<double>(m_Tot))
            return false;
        if (m_Dag > (IsLeapYear(static_cast<Word>(m_Jaar)) ? 366 : 365)) {
            m_Dag = 1;
            ++m_Jaar;
            m_PntRec = m_Pnt.Record(m_Jaar, m_MedewNr);
        }
        m_Shift = m_PntRec.GetEerste(m_Dag % 366);
    }
    const ztlib::JaarNr key(m_Jaar, m_Shift);
    Lees(key, shift);
    m_Shift = m_Dat.Record(key).volgende;
    return true;
}

AnsiString UurRegFormatUren(const TDateTime& duur) {
    int uur, minuut, seconde, ms;
    DecodeTime(duur, uur, minuut, seconde, ms);
    const int uren = static_cast<int>(std::trunc(static_cast<double>(duur))) * 24 + uur;
    AnsiString s;
    s.sprintf("%d:%02d", uren, minuut);
    return s;
}

}  // namespace Devudo
