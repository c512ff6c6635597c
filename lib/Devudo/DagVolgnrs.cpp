#include "Devudo/DagVolgnrs.h"

#include "Devudo/KasBestanden.h"
#include "Devudo/KasRecords.h"
#include "Zelto/text/Getallen.h"
#include "Zelto/text/Kalender.h"
#include "Zelto/translation/Taal.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"

namespace Devudo {

namespace {

// The day files of one till and year.
struct DagBestanden {
    DagBestanden(int zadir, bool lezen)
        : dagen(SKAddDir(c_NaamKasDagPnt, zadir), ztlib::YEAR2, lezen, false),
          volgnrs(SKAddDir(c_NaamKasDagVolgnr, zadir), ztlib::YEAR2, lezen, false),
          flags(SKAddDir(c_NaamKasDagVolgnrFbFlags, zadir), ztlib::YEAR2, lezen, false) {}
    t_FileKasDagPnt dagen;
    t_FileKasDagVolgnr volgnrs;
    t_FileFbFlags flags;
};

DagVolgnr AlsDagVolgnr(const tv_kas_dagvolgnr& r) {
    DagVolgnr v;
    v.dagNr = r.dagNr;
    v.volgNr = r.volgNr;
    v.medewerker = r.medewerker;
    TDateTime tijd;
    v.tijd = TryEncodeTime(r.uur, r.minuut, r.seconde, 0, tijd) ? tijd : TDateTime(0);
    v.gesloten = r.IsGesloten();
    v.beginSaldo = r.beginSaldo;
    v.eindSaldo = r.eindSaldo;
    return v;
}

// The day's last sequence record, 0 when none.
int32_t LaatsteRecord(DagBestanden& b, int jaar, int dagnr, tv_kas_dagvolgnr& rec) {
    const int32_t laatste = b.dagen.Record(jaar, dagnr).laatste;
    if (laatste <= 0) return 0;
    rec = b.volgnrs.Record(jaar, laatste);
    return laatste;
}

}  // namespace

void LeesVolgnrs(int zadir, TDateTime dag, std::vector<DagVolgnr>& lijst) {
    lijst.clear();
    DagBestanden b(zadir, true);
    const int jaar = ztlib::Jaar(dag);
    b.volgnrs.LoopKeten(jaar, 0, b.dagen.Record(jaar, ztlib::DagNr(dag)).eerste,
                        [&](int32_t, const tv_kas_dagvolgnr& r) {
                            lijst.push_back(AlsDagVolgnr(r));
                            return true;
                        });
}

void LeesVolgnrs(int zadir, TDateTime dag, std::vector<DagVolgnr>& lijst, TStrings* items, bool geheel) {
    if (items) items->Clear();
    if (zadir < 1) return;
    LeesVolgnrs(zadir, dag, lijst);
    if (!items) return;
    if (geheel) items->Add("(" + _TAAL("geheel") + ")");
    for (const DagVolgnr& v : lijst) items->Add(IntToStr(v.volgNr));
}

int BepaalLaatsteVolgNr(int zadir, TDateTime dag) {
    DagBestanden b(zadir, true);
    tv_kas_dagvolgnr rec;
    if (LaatsteRecord(b, ztlib::Jaar(dag), ztlib::DagNr(dag), rec) == 0) return 1;
    return rec.IsGesloten() ? rec.volgNr + 1 : rec.volgNr;
}

int KanVolgNrAfsluiten(int zadir, TDateTime dag) {
    DagBestanden b(zadir, true);
    tv_kas_dagvolgnr rec;
    if (LaatsteRecord(b, ztlib::Jaar(dag), ztlib::DagNr(dag), rec) == 0 || rec.IsGesloten()) return 0;
    return rec.volgNr + 1;
}

int VolgNrAfsluiten(int zadir, TDateTime dag) {
    const int jaar = ztlib::Jaar(dag);
    MutatieScope scope(zadir);
    DagBestanden b(zadir, false);
    scope.Attach(b.volgnrs);
    scope.Attach(b.flags);
    tv_kas_dagvolgnr rec;
    const int32_t nr = LaatsteRecord(b, jaar, ztlib::DagNr(dag), rec);
    if (nr == 0 || rec.IsGesloten()) return 0;
    rec.vlaggen |= tv_kas_dagvolgnr::kGesloten;
    b.volgnrs.Store(jaar, nr, rec);
    SchrijfFbFlag(b.flags, jaar, nr, 0);
    scope.Commit();
    return rec.volgNr + 1;
}

bool MaakBeginSaldoVoorstel(int zadir, TDateTime& dag, int& volgnr, double& beginsaldo) {
    const int n = BepaalLaatsteVolgNr(zadir, dag);
    DagBestanden b(zadir, true);
    tv_kas_dagvolgnr rec{};
    int jaar = ztlib::Jaar(dag);
    TDateTime gevonden = dag;
    bool found = false;
    if (n >= 2) {
        b.volgnrs.LoopKeten(jaar, 0, b.dagen.Record(jaar, ztlib::DagNr(dag)).eerste,
                            [&](int32_t, const tv_kas_dagvolgnr& r) {
                                if (r.volgNr != n - 1) return true;
                                rec = r;
                                found = true;
                                return false;
                            });
    } else {
        // Day by day back through the date, so early January looks into the
        // previous year's files (day 366 of a leap year included).
        for (int k = 1; k <= 7 && !found; ++k) {
            const TDateTime d = TDateTime(static_cast<double>(dag) - k);
            const int j = ztlib::Jaar(d);
            if (j < 1980) break;  // no files before the first year the engine takes
            if (LaatsteRecord(b, j, ztlib::DagNr(d), rec) == 0) continue;
            found = true;
            jaar = j;
            gevonden = d;
        }
    }
    if (!found || rec.telling == 0) return false;
    t_FileKasTelling tellingen(SKAddDir(c_NaamKasTelling, zadir), ztlib::YEAR2, true, false);
    const tv_kas_telling& t = tellingen.Record(jaar, rec.telling);
    if (t.zadirSaldo == 0 && t.afgestort == 0) return false;
    beginsaldo = rondaf(t.zadirSaldo - t.afgestort, 2);
    volgnr = rec.volgNr;
    if (n < 2) dag = gevonden;
    return true;
}

int32_t BoekOpDagVolgnr(int zadir, TDateTime boekdag, int volgnr, TDateTime tijd, double bedrag,
                        double beginSaldo) {
    const int jaar = ztlib::Jaar(boekdag);
    const int dagnr = ztlib::DagNr(boekdag);
    MutatieScope scope(zadir);
    DagBestanden b(zadir, false);
    t_FileKasDagPnt& dagen = b.dagen;
    scope.Attach(dagen);
    scope.Attach(b.volgnrs);
    scope.Attach(b.flags);
    int32_t nr = ZoekDagVolgnr(b.volgnrs, jaar, volgnr, dagen, dagnr);
    if (nr > 0) {
        tv_kas_dagvolgnr rec = b.volgnrs.Record(jaar, nr);
        rec.eindSaldo = rondaf(rec.eindSaldo + bedrag, 2);
        b.volgnrs.Store(jaar, nr, rec);
    } else {
        nr = b.volgnrs.GetFreeRecord(jaar);
        auto rec = ztlib::LeegRecord<tv_kas_dagvolgnr>();
        rec.dagNr = dagnr;
        rec.volgNr = volgnr;
        Word h, m, s, ms;
        DecodeTime(tijd, h, m, s, ms);
        rec.uur = static_cast<uint8_t>(h);
        rec.minuut = static_cast<uint8_t>(m);
        rec.seconde = static_cast<uint8_t>(s);
        rec.beginSaldo = beginSaldo;
        rec.eindSaldo = rondaf(beginSaldo + bedrag, 2);
        b.volgnrs.Store(jaar, nr, rec);
        b.volgnrs.VoegAchterKetting(jaar, nr, 0, dagen, dagnr, 0);
    }
    SchrijfFbFlag(b.flags, jaar, nr, 0);
    scope.Commit();
    return nr;
}

}  // namespace Devudo
