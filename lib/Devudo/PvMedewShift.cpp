#include "Devudo/PvMedewShift.h"

#include <cmath>

#include "Zelto/branchdb/DBPool.h"
#include "Zelto/dialogs/Meldingen.h"
#include "Zelto/text/Kalender.h"
#include "Zelto/text/TextUtil.h"
#include "Zelto/translation/Taal.h"
#include "ZeltoPostgres/PgConnection.h"
#include "ZeltoPostgres/PgException.h"
#include "ZeltoPostgres/PgParams.h"
#include "ZeltoPostgres/PgResult.h"
#include "ZeltoPostgres/PgTransaction.h"
#include "rtl/Exception.h"

namespace Devudo {

using ZeltoPostgres::PgParams;
using ZeltoPostgres::PgResult;

namespace {

using ZeltoPostgres::PgConnectionError;
using ZeltoPostgres::PgException;

const char* const kSelectRij =
    "SELECT filiaal_nr, jaar, nr, boekdag, medewerker_nr, \n       starttijd, eindtijd, betreft, \n"
    "       starttijd2, eindtijd2, gewijzigd, afgesloten \nFROM uurreg \nWHERE jaar=$1 AND nr=$2";
const char* const kSelectLaatste =
    "SELECT filiaal_nr, jaar, nr, boekdag, starttijd, eindtijd, betreft, \n"
    "       starttijd2, eindtijd2, gewijzigd, afgesloten \nFROM uurreg \nWHERE jaar=$1 AND nr=$2";

TDateTime NulAls(const PgResult& r, const char* kolom) {
    return r.GetIsNull(0, kolom) ? TDateTime() : r.GetAsDateTime(0, kolom);
}

void AddTijd(PgParams& p, const PvMedewShift& s, TDateTime t) {
    if (s.TijdGezet(t))
        p.Add(t, PgParams::OidTimestamp);
    else
        p.AddNull(PgParams::OidTimestamp);
}

}  // namespace

void PvMedewShift::Init() {
    branch = 0;
    key = ztlib::JaarNr(0, 0);
    employee = 0;
    bookingDay = start = end = serverStart = serverEnd = startAsRead = endAsRead = TDateTime();
    subject.clear();
    corrected = closed = false;
}

static void Vul(PvMedewShift& s, const PgResult& r) {
    s.key = ztlib::JaarNr(r.GetAsInt(0, "jaar"), r.GetAsInt(0, "nr"));
    s.branch = r.GetAsInt(0, "filiaal_nr");
    s.bookingDay = r.GetAsDate(0, "boekdag");
    s.start = r.GetAsDateTime(0, "starttijd");
    const AnsiString betreft = r.GetAsAnsiString(0, "betreft");
    s.subject.clear();
    if (!betreft.IsEmpty()) ztlib::ExtractString(betreft, s.subject, '\n');
    s.end = NulAls(r, "eindtijd");
    s.serverStart = NulAls(r, "starttijd2");
    s.serverEnd = NulAls(r, "eindtijd2");
    s.corrected = r.GetAsBool(0, "gewijzigd");
    s.closed = r.GetAsBool(0, "afgesloten");
    s.startAsRead = s.start;
    s.endAsRead = s.end;
}

bool PvMedewShift::Get(const ztlib::JaarNr& k) {
    Init();
    try {
        PgParams p;
        p.Add(static_cast<int>(k.jaar), PgParams::OidInt4);
        p.Add(static_cast<int>(k.nr), PgParams::OidInt4);
        auto r = ztlib::DBPool::Conn()->QueryParam(kSelectRij, p);
        if (r->GetRowCount() != 1) return false;
        Vul(*this, *r);
        employee = r->GetAsInt(0, "medewerker_nr");
        return true;
    } catch (const PgConnectionError&) {
        throw;
    } catch (const PgException& e) {
        Init();
        ztlib::ErrorMsg("Kan niet opvragen.\n" + e.Message, "Get()");
        return false;
    }
}

bool PvMedewShift::Registreer() {
    try {
        PgConnShrdPtr conn = ztlib::DBPool::Conn();
        ZeltoPostgres::PgTransaction tr(conn, "");
        conn->Query("LOCK TABLE uurreg IN SHARE ROW EXCLUSIVE MODE;");
        const char* sql;
        if (key.jaar == 0 && key.nr == 0) {
            const int jaar = ztlib::Jaar(bookingDay);
            PgParams q;
            q.Add(jaar, PgParams::OidInt4);
            auto r = conn->QueryParam("SELECT MAX(nr) FROM uurreg \nWHERE jaar=$1 \n", q);
            const int max = r->GetRowCount() > 0 && !r->GetIsNull(0, 0) ? r->GetAsInt(0, 0) : 0;
            key = ztlib::JaarNr(jaar, max + 1);
            sql =
                "INSERT INTO uurreg (filiaal_nr,jaar,nr,boekdag,medewerker_nr, \n"
                "    starttijd,eindtijd,betreft,starttijd2,eindtijd2, \n    gewijzigd, afgesloten) \n"
                "  VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12);";
        } else {
            sql =
                "UPDATE uurreg \n  SET boekdag=$4, medewerker_nr=$5, starttijd=$6, eindtijd=$7, betreft=$8, "
                "\n"
                "    starttijd2=$9, eindtijd2=$10, gewijzigd=$11, afgesloten=$12 \n"
                "  WHERE filiaal_nr=$1 AND jaar=$2 AND nr=$3;";
        }
        PgParams p;
        p.Add(branch, PgParams::OidInt4);
        p.Add(static_cast<int>(key.jaar), PgParams::OidInt4);
        p.Add(static_cast<int>(key.nr), PgParams::OidInt4);
        p.AddDate(bookingDay, PgParams::OidDate);
        p.Add(employee, PgParams::OidInt4);
        p.Add(start, PgParams::OidTimestamp);
        AddTijd(p, *this, end);
        p.Add(ztlib::BuildString(subject, "\n"), PgParams::OidVarchar);
        AddTijd(p, *this, serverStart);
        AddTijd(p, *this, serverEnd);
        p.Add(corrected, PgParams::OidBool);
        p.Add(closed, PgParams::OidBool);
        conn->QueryParam(sql, p);
        tr.Commit();
        return true;
    } catch (const PgConnectionError&) {
        throw;
    } catch (const PgException& e) {
        ztlib::ErrorMsg("Kan niet registreren.\n" + e.Message, "Registreer()");
        return false;
    }
}

bool PvMedewShift::IsVeranderd() const {
    PvMedewShift vers;
    if (!vers.Get(key)) return true;
    return vers.branch != branch || vers.employee != employee ||
           double(vers.bookingDay) != double(bookingDay) || double(vers.start) != double(start) ||
           double(vers.end) != double(end) || vers.subject != subject ||
           double(vers.serverStart) != double(serverStart) || double(vers.serverEnd) != double(serverEnd) ||
           vers.corrected != corrected || vers.closed != closed;
}

bool PvMedewShift::GetLaatsteShifts(TDateTime boekdag, long medewNr) {
    Init();
    try {
        PgConnShrdPtr conn = ztlib::DBPool::Conn();
        PgParams p;
        p.Add(ztlib::Jaar(boekdag), PgParams::OidInt4);
        p.Add(static_cast<int>(medewNr), PgParams::OidInt4);
        auto m = conn->QueryParam("SELECT MAX(nr) FROM uurreg \nWHERE jaar=$1 AND medewerker_nr=$2 \n", p);
        const int max = m->GetRowCount() > 0 && !m->GetIsNull(0, 0) ? m->GetAsInt(0, 0) : 0;
        if (max <= 0) return false;
        PgParams q;
        q.Add(ztlib::Jaar(boekdag), PgParams::OidInt4);
        q.Add(max, PgParams::OidInt4);
        auto r = conn->QueryParam(kSelectLaatste, q);
        if (r->GetRowCount() != 1) return false;
        if (r->GetAsBool(0, "afgesloten") &&
            double(r->GetAsDate(0, "boekdag")) != std::trunc(static_cast<double>(boekdag)))
            return false;
        Vul(*this, *r);
        employee = static_cast<int>(medewNr);
        return true;
    } catch (const PgConnectionError&) {
        throw;
    } catch (const PgException& e) {
        Init();
        ztlib::ErrorMsg("Kan niet opvragen.\n" + e.Message, "GetLaatsteShifts()");
        return false;
    }
}

bool PvMedewShift::GetBoekDagTotalen(TDateTime boekdag, long medewNr, TDateTime& eersteStart, int& gewerkt,
                                     int& pauze) const {
    eersteStart = TDateTime();
    gewerkt = pauze = 0;
    try {
        PgParams p;
        p.AddDate(boekdag, PgParams::OidDate);
        p.Add(static_cast<int>(medewNr), PgParams::OidInt4);
        auto r = ztlib::DBPool::Conn()->QueryParam(
            "SELECT starttijd, eindtijd, afgesloten \nFROM uurreg \nWHERE boekdag=$1 AND medewerker_nr=$2 \n"
            "ORDER BY jaar, nr \n",
            p);
        if (r->GetRowCount() == 0) return false;
        double werk = 0, pauzes = 0, vorigEind = 0;
        bool naPauze = false;
        for (int i = 0; i < r->GetRowCount(); ++i) {
            const double s = r->GetAsDateTime(i, 0);
            if (naPauze) pauzes += s - vorigEind;
            if (!r->GetIsNull(i, 1)) {
                const double e = r->GetAsDateTime(i, 1);
                werk += e - s;
                naPauze = !r->GetAsBool(i, 2);
                if (naPauze) vorigEind = e;
            }
            if (i == 0) eersteStart = TDateTime(s);
        }
        gewerkt = DoubleToMinuten(werk);
        pauze = DoubleToMinuten(pauzes);
        return true;
    } catch (const PgConnectionError&) {
        throw;
    } catch (const PgException& e) {
        ztlib::ErrorMsg("Kan niet opvragen.\n" + e.Message, "GetTotalen()");
        return false;
    }
}

bool PvMedewShift::StartNieuweShift(const TDateTime& s, int filiaal, TDateTime boekdag, long medewNr) {
    Init();
    branch = filiaal;
    employee = static_cast<int>(medewNr);
    bookingDay = boekdag;
    start = s;
    serverStart = GetServerDateTime(true);
    startAsRead = start;
    return Registreer();
}

bool PvMedewShift::StartPauze() {
    if (closed) throw Exception("StartPauze(): Shift is al afgesloten.");
    const TDateTime t = GetServerDateTime(true);
    // Without the server's time the end would fall back to the start and
    // the worked time would be lost.
    if (!TijdGezet(t)) return false;
    end = double(t) < double(start) ? start : t;
    serverEnd = GetServerDateTime(true);
    endAsRead = end;
    return Registreer();
}

bool PvMedewShift::EindePauze(int filiaal) {
    if (closed) throw Exception("EindPauze(): Shift is al afgesloten.");
    TDateTime t = GetServerDateTime(true);
    if (!TijdGezet(t)) return false;
    if (!Registreer()) return false;
    const std::vector<AnsiString> lines = subject;
    if (double(t) < double(end)) t = end;
    if (!StartNieuweShift(t, filiaal, bookingDay, employee)) return false;
    subject = lines;
    return Registreer();
}

bool PvMedewShift::EindeShift() {
    if (closed) throw Exception("EindeShift(): Shift is al afgesloten.");
    const TDateTime t = GetServerDateTime(true);
    if (!TijdGezet(t)) return false;
    end = double(t) < double(start) ? start : t;
    serverEnd = GetServerDateTime(true);
    endAsRead = end;
    closed = true;
    return Registreer();
}

bool PvMedewShift::TijdGezet(TDateTime t) const {
    return std::trunc(static_cast<double>(t)) != 0;
}
bool PvMedewShift::IsIngeklokt() const {
    return TijdGezet(start) && !TijdGezet(end);
}
bool PvMedewShift::IsPauze() const {
    return TijdGezet(start) && TijdGezet(end) && !closed;
}
bool PvMedewShift::IsUitgeklokt() const {
    return TijdGezet(start) && TijdGezet(end) && closed;
}

TDateTime PvMedewShift::GetServerDateTime(bool wisSeconden) const {
    try {
        const TDateTime t = ztlib::DBPool::Conn()->Query("SELECT CURRENT_TIMESTAMP;")->GetAsDateTime(0, 0);
        return wisSeconden ? WisSeconden(t) : t;
    } catch (const PgConnectionError&) {
        throw;
    } catch (const PgException& e) {
        ztlib::ErrorMsg("Kan niet opvragen.\n" + e.Message, "GetServerDateTime()");
        return TDateTime();
    }
}

TDateTime PvMedewShift::GetLocalDateTime() const {
    return WisSeconden(Now());
}

TDateTime PvMedewShift::WisSeconden(TDateTime t) const {
    Word j, m, d, h, n, s, ms;
    DecodeDate(t, j, m, d);
    DecodeTime(t, h, n, s, ms);
    return TDateTime(double(EncodeDate(j, m, d)) + double(EncodeTime(h, n, 0, 0)));
}

void PvMedewShift::AddMinuten(TDateTime& t, int minuten) const {
    t = TDateTime(double(t) + minuten * 0.000694444444444444);
}

int PvMedewShift::DoubleToMinuten(double dagen) const {
    // Differences of date-times carry rounding errors: 8 hours can come out
    // a hair under 480 minutes, which truncation would make 479.
    const double minuten = dagen * 1440;
    return static_cast<int>(std::trunc(minuten + (minuten >= 0 ? 1e-6 : -1e-6)));
}

bool PvMedewShift_IsIngeklokt(TDateTime boekdag, long medewNr) {
    PvMedewShift s;
    return s.GetLaatsteShifts(boekdag, medewNr) && (s.IsIngeklokt() || s.IsPauze());
}

bool PvMedewShift_CheckPauze(TDateTime boekdag, long medewNr) {
    PvMedewShift s;
    return s.GetLaatsteShifts(boekdag, medewNr) && s.IsPauze();
}

AnsiString PvMedewShift_GetInklokStatusOmschr(TDateTime boekdag, long medewNr) {
    PvMedewShift s;
    if (s.GetLaatsteShifts(boekdag, medewNr)) {
        if (s.IsPauze()) return _TAAL("PAUZE");
        if (s.IsUitgeklokt()) return _TAAL("UITGEKLOKT");
        if (s.IsIngeklokt()) return _TAAL("INGEKLOKT");
    }
    return _TAAL("NIET INGEKLOKT");
}

}  // namespace Devudo
