#include "Devudo/KasBoekingen.h"

#include <cstring>
#include <memory>

#include "Devudo/BetaalWijzen.h"
#include "Devudo/DagVolgnrs.h"
#include "Devudo/Journaal.h"
#include "Devudo/KasBestanden.h"
#include "Devudo/KasRecords.h"
#include "Devudo/KasRekeningen.h"
#include "Devudo/Uitgesteld.h"
#include "Zelto/admin/Administratie.h"
#include "Zelto/articles/Keten.h"
#include "Zelto/cards/BestSource.h"
#include "Zelto/files/Locks.h"
#include "Zelto/text/Getallen.h"
#include "Zelto/text/Kalender.h"
#include "ZeltoService/ZtLog.h"
#include "rtl/SysUtils.h"
#include "system/ScopeExit.h"

namespace Devudo {

namespace {

double r2(double v) {
    return rondaf(v, 2);
}

constexpr uint8_t kFlagBezig = 2;
constexpr uint8_t kFlagKlaar = 0;

// The till's "mutatie" lock for one writer; the till folder is made first,
// since a lock name's folder must exist.
class MutatieLock {
public:
    explicit MutatieLock(int zadir) : m_Naam(SKAddDir("mutatie", zadir)) {
        ztlib::CheckCreateDir(SKAddDir("", zadir));
        m_Genomen = ztlib::LockFile(m_Naam);
    }
    ~MutatieLock() {
        if (m_Genomen) ztlib::UnlockFile(m_Naam);
    }
    MutatieLock(const MutatieLock&) = delete;
    MutatieLock& operator=(const MutatieLock&) = delete;
    bool Genomen() const { return m_Genomen; }

private:
    AnsiString m_Naam;
    bool m_Genomen = false;
};

// The record files of a till that the writers here change, per year.
struct KasBestanden {
    explicit KasBestanden(int zadir, bool alleenLezen = false)
        : dagen(SKAddDir(c_NaamKasDagPnt, zadir), ztlib::YEAR2, alleenLezen, alleenLezen),
          volgnrs(SKAddDir(c_NaamKasDagVolgnr, zadir), ztlib::YEAR2, alleenLezen, alleenLezen),
          volgnrFlags(SKAddDir(c_NaamKasDagVolgnrFbFlags, zadir), ztlib::YEAR2, alleenLezen, alleenLezen),
          muts(SKAddDir(c_NaamKasMut, zadir), ztlib::YEAR2, alleenLezen, alleenLezen),
          mutFlags(SKAddDir(c_NaamKasMutFbFlags, zadir), ztlib::YEAR2, alleenLezen, alleenLezen),
          teksten(SKAddDir(c_NaamKasTekst, zadir), ztlib::YEAR2, alleenLezen, alleenLezen),
          rek(SKAddDir(c_NaamKasRekRgls, zadir), ztlib::YEAR2, alleenLezen, alleenLezen) {}

    void Attach(MutatieScope& j) {
        for (ztlib::RecordCacheImpl* c : std::initializer_list<ztlib::RecordCacheImpl*>{
                 &dagen, &volgnrs, &volgnrFlags, &muts, &mutFlags, &teksten, &rek})
            j.Attach(*c);
    }

    t_FileKasDagPnt dagen;
    t_FileKasDagVolgnr volgnrs;
    t_FileFbFlags volgnrFlags;
    t_FileKasMut muts;
    t_FileFbFlags mutFlags;
    t_FileKasTekst teksten;
    t_FileKasRekRgls rek;
};

struct Tijd {
    int dag = 0, maand = 0, jaar = 0, uur = 0, minuut = 0, seconde = 0;
    explicit Tijd(TDateTime t) {
        int ms = 0;
        ztlib::GetDMJ(t, dag, maand, jaar);
        DecodeTime(t, uur, minuut, seconde, ms);
    }
};

// Books bedrag on sequence volgNr of the day through the day-sequence
// writer (which joins the caller's scope); a sequence it creates carries
// medewerkerVeld. Returns its record.
int32_t BoekOpVolgnr(KasBestanden& f, int zadir, int jaar, int dagNr, long volgNr, long medewerkerVeld,
                     TDateTime tijd, double bedrag) {
    const bool nieuw = ZoekDagVolgnr(f.volgnrs, jaar, static_cast<int32_t>(volgNr), f.dagen, dagNr) <= 0;
    const int32_t nr = BoekOpDagVolgnr(zadir, ztlib::JaarDagNrNaarDatum(jaar, dagNr),
                                       static_cast<int>(volgNr), tijd, bedrag, 0.0);
    if (nieuw && medewerkerVeld != 0) {
        tv_kas_dagvolgnr dv = f.volgnrs.Record(jaar, nr);
        dv.medewerker = static_cast<int32_t>(medewerkerVeld);
        f.volgnrs.Store(jaar, nr, dv);
    }
    return nr;
}

// Appends account lines of transaction muNr as one chain; its head.
int32_t SchrijfRekRegels(KasBestanden& f, int jaar, int32_t muNr, const std::vector<t_RekRegel>& regels) {
    int32_t eerste = 0, laatste = 0;
    for (const auto& r : regels) {
        auto rec = ztlib::LeegRecord<tv_kas_rek_rgls>();
        rec.rekening = r.RekNr;
        rec.bedrag = r.Bedrag;
        rec.mutNr = muNr;
        const int32_t nr = f.rek.GetFreeRecord(jaar);
        f.rek.Store(jaar, nr, rec);
        f.rek.VoegAchterKetting(jaar, nr, 0, eerste, laatste);
    }
    return eerste;
}

std::vector<t_RekRegel> LeesRekRegels(t_FileKasRekRgls& rek, int jaar, int32_t eerste) {
    std::vector<t_RekRegel> regels;
    rek.LoopKeten(jaar, 0, eerste, [&](int32_t, const tv_kas_rek_rgls& r) {
        regels.emplace_back(r.rekening, r.bedrag);
        return true;
    });
    return regels;
}

double SomRek(const std::vector<t_RekRegel>& regels, int rek) {
    double som = 0;
    for (const auto& r : regels)
        if (r.RekNr == rek) som = r2(som + r.Bedrag);
    return som;
}

// The tender named by a journal line when no cash moved: "GB" without
// payments, the method's name when all are one method, else "EFT".
AnsiString BetaalTekst(const std::vector<t_TvBetaalWijze>& wijzen) {
    if (wijzen.empty()) return "GB";
    for (auto w : wijzen)
        if (w != wijzen.front()) return "EFT";
    return BetaalWijzen::GetObjectA()->GetBetWijze(wijzen.front()).Omschrijving;
}

// The journal line of a booking that is not a sale: "MUT" for a deposit
// (a customer's transaction), else "IN"/"UIT" for cash moved against
// account 2 or 5 and "BK" for any other account.
void SchrijfBoekingJournaal(int zadir, int jaar, int32_t muNr, const tv_kas_mut& m,
                            const std::vector<t_RekRegel>& regels, const AnsiString& tekst) {
    JournaalAccess journaal(zadir, false);
    journaal.Open(ztlib::JaarDagNrNaarDatum(jaar, m.dagNr));
    const double contant = SomRek(regels, 1);
    if (m.relatiePnt > 0) {
        AnsiString betaalTekst;
        if (contant == 0) {
            std::vector<t_TvBetaalWijze> wijzen;
            const BetaalWijzen* lijst = BetaalWijzen::GetObjectA();
            for (const auto& r : regels) {
                if (r.RekNr == GetBetaalRek(bwUitgesteld)) continue;
                const int w = lijst->FindRek(r.RekNr);
                if (r.RekNr >= 20 && r.RekNr <= 39 && w >= 0)
                    wijzen.push_back(static_cast<t_TvBetaalWijze>(w));
            }
            betaalTekst = BetaalTekst(wijzen);
        }
        journaal.AddMutatie(m.dagNr, muNr, m.medewerker, betaalTekst, contant);
        return;
    }
    int andere = 0;
    for (const auto& r : regels)
        if (r.RekNr != 1) andere = r.RekNr;
    if (andere == 2 || andere == 5)
        journaal.AddInUitgave(m.dagNr, muNr, m.medewerker, tekst, contant);
    else
        journaal.AddBoeking(m.dagNr, muNr, m.medewerker, GetRekeningNaam(andere), contant);
}

// After the commit: the journal line, then upload flag 0, synced. A journal
// that cannot be written leaves flag 2, so a later writer tries again; the
// booking itself stands, so the failure is logged and not raised (raising
// would make the caller book it a second time).
void RondAf(KasBestanden& f, int zadir, int jaar, int32_t muNr, const AnsiString& tekst) {
    try {
        if (IsJournaalEnabled()) {
            const tv_kas_mut m = f.muts.Record(jaar, muNr);
            SchrijfBoekingJournaal(zadir, jaar, muNr, m, LeesRekRegels(f.rek, jaar, m.eersteRek), tekst);
        }
    } catch (const std::exception& e) {
        Log(LogError, AnsiString("Journaal van mutatie ") + IntToStr(muNr) + ": " + e.what());
        return;
    }
    SchrijfFbFlag(f.mutFlags, jaar, muNr, kFlagKlaar);
    f.mutFlags.FlushAll();
}

bool ZoekSaldo(int zadir, TDateTime datum, long volgNr, double& saldo, bool eind) {
    if (volgNr == 0) saldo = 0;
    KasBestanden f(zadir, true);
    const int jaar = ztlib::Jaar(datum);
    const int32_t nr =
        ZoekDagVolgnr(f.volgnrs, jaar, static_cast<int32_t>(volgNr), f.dagen, ztlib::DagNr(datum));
    if (nr <= 0) {
        saldo = 0;
        return false;
    }
    const tv_kas_dagvolgnr& dv = f.volgnrs.Record(jaar, nr);
    saldo = eind ? dv.eindSaldo : dv.beginSaldo;
    return true;
}

}  // namespace

bool GetBeginSaldo(int zadir, TDateTime datum, long volgNr, double& saldo) {
    return ZoekSaldo(zadir, datum, volgNr, saldo, false);
}

bool GetEindSaldo(int zadir, TDateTime datum, long volgNr, double& saldo) {
    return ZoekSaldo(zadir, datum, volgNr, saldo, true);
}

bool SetBeginSaldo(int zadir, TDateTime datum, long volgNr, double saldo, long medewerker) {
    MutatieLock lock(zadir);
    if (!lock.Genomen()) return false;
    FinishMutaties(zadir);

    const int jaar = ztlib::Jaar(datum);
    const int dagNr = ztlib::DagNr(datum);
    double oud = 0;
    {
        KasBestanden f(zadir);
        MutatieScope journaal(zadir);
        f.Attach(journaal);
        int32_t nr = ZoekDagVolgnr(f.volgnrs, jaar, static_cast<int32_t>(volgNr), f.dagen, dagNr);
        if (nr > 0) {
            tv_kas_dagvolgnr dv = f.volgnrs.Record(jaar, nr);
            oud = dv.beginSaldo;
            dv.eindSaldo = r2(dv.eindSaldo - oud + saldo);
            dv.beginSaldo = r2(saldo);
            f.volgnrs.Store(jaar, nr, dv);
        } else {
            const Tijd nu(Now());
            auto dv = ztlib::LeegRecord<tv_kas_dagvolgnr>();
            dv.dagNr = dagNr;
            dv.volgNr = static_cast<int32_t>(volgNr);
            dv.uur = static_cast<uint8_t>(nu.uur);
            dv.minuut = static_cast<uint8_t>(nu.minuut);
            dv.seconde = static_cast<uint8_t>(nu.seconde);
            dv.beginSaldo = dv.eindSaldo = r2(saldo);
            nr = f.volgnrs.GetFreeRecord(jaar);
            f.volgnrs.Store(jaar, nr, dv);
            f.volgnrs.VoegAchterKetting(jaar, nr, 0, f.dagen, dagNr, 0);
        }
        SchrijfFbFlag(f.volgnrFlags, jaar, nr, 0);
        journaal.Commit();
    }
    if (IsJournaalEnabled()) {
        JournaalAccess j(zadir, false);
        j.Open(datum);
        j.AddBeginSaldo(dagNr, medewerker, oud, saldo);
    }
    return true;
}

ztlib::JaarNr MaakBoeking(int zadir, int jaar, int dagNr, TDateTime datumTijd, long volgNr, long medewerker,
                          const AnsiString& tekst, const std::vector<BoekingsRegel>& regels) {
    double totaal = 0, contant = 0;
    for (const auto& r : regels) {
        totaal = r2(totaal + r.bedrag);
        if (r.rekening == 1) contant = r2(contant + r.bedrag);
    }
    if (totaal != 0) return ztlib::JaarNr();

    auto m = ztlib::LeegRecord<tv_kas_mut>();
    m.SetMedewerker(medewerker);  // refuses a number the record cannot keep, before anything is written

    MutatieLock lock(zadir);
    if (!lock.Genomen()) return ztlib::JaarNr();
    FinishMutaties(zadir);

    KasBestanden f(zadir);
    int32_t muNr = 0;
    {
        MutatieScope journaal(zadir);
        f.Attach(journaal);
        muNr = f.muts.RecordCount(jaar) + 1;
        SchrijfFbFlag(f.mutFlags, jaar, muNr, kFlagBezig);

        int32_t tekstRec = 0;
        if (!tekst.IsEmpty()) {
            auto tr = ztlib::LeegRecord<tv_kas_tekst>();
            tr.mutNr = muNr;
            tr.SetTekst(tekst);
            tekstRec = f.teksten.GetFreeRecord(jaar);
            f.teksten.Store(jaar, tekstRec, tr);
        }
        std::vector<t_RekRegel> rekRegels;
        for (const auto& r : regels) rekRegels.emplace_back(r.rekening, r2(r.bedrag));

        m.dagNr = dagNr;
        m.volgNr = static_cast<int32_t>(volgNr);
        m.eersteRek = SchrijfRekRegels(f, jaar, muNr, rekRegels);
        m.tekstRec = tekstRec;
        m.SetDatumTijd(datumTijd);
        m.totaal = contant;
        f.muts.Store(jaar, muNr, m);

        const int32_t dv = BoekOpVolgnr(f, zadir, jaar, dagNr, volgNr, medewerker, datumTijd, contant);
        f.muts.VoegAchterKetting(jaar, muNr, 0, f.volgnrs, dv, 0);
        journaal.Commit();
    }
    RondAf(f, zadir, jaar, muNr, tekst);
    return ztlib::JaarNr(jaar, muNr);
}

ztlib::JaarNr MaakZadirInUitgave(int zadir, int jaar, int dagNr, TDateTime datumTijd, long volgNr,
                                 long medewerker, double bedrag, const AnsiString& tekst) {
    const double a = r2(bedrag);
    return MaakBoeking(zadir, jaar, dagNr, datumTijd, volgNr, medewerker, tekst,
                       {BoekingsRegel(1, a), BoekingsRegel(5, -a)});
}

int StortOpUitgesteld(int zadir, int volgNr, int medewerker, TDateTime boekdatum, TDateTime datumTijd,
                      const std::vector<t_BetaalRegel>& betalingen, long relatie, double openBedrag) {
    const int jaar = ztlib::Jaar(boekdatum);
    const int dagNr = ztlib::DagNr(boekdatum);
    double betaald = 0;
    for (const auto& b : betalingen) betaald = r2(betaald + b.Bedrag);

    auto m = ztlib::LeegRecord<tv_kas_mut>();
    m.SetMedewerker(medewerker);
    // The customer index keeps the relation number beside the transaction.
    long relatieNr = 0;
    {
        ztlib::TBestSource relaties("best");
        relaties.ReadRecord(nullptr, relatie, &relatieNr);
    }

    MutatieLock lock(zadir);
    if (!lock.Genomen()) return 0;
    FinishMutaties(zadir);

    KasBestanden f(zadir);
    int32_t muNr = 0;
    {
        MutatieScope journaal(zadir);
        f.Attach(journaal);

        muNr = f.muts.RecordCount(jaar) + 1;
        SchrijfFbFlag(f.mutFlags, jaar, muNr, kFlagBezig);
        const int32_t dv = BoekOpVolgnr(f, zadir, jaar, dagNr, volgNr, 0, datumTijd, betaald);

        std::vector<t_RekRegel> regels{{1, betaald}, {30, -openBedrag}, {30, r2(openBedrag - betaald)}};
        for (const auto& b : betalingen) {
            if (b.BetWijze <= bwContant) continue;
            regels.emplace_back(1, -b.Bedrag);
            regels.emplace_back(GetBetaalRek(b.BetWijze), b.Bedrag);
        }
        m.dagNr = dagNr;
        m.volgNr = volgNr;
        m.SetDatumTijd(datumTijd);
        m.totaal = betaald;
        m.relatiePnt = static_cast<int32_t>(relatie);
        m.eersteRek = SchrijfRekRegels(f, jaar, muNr, regels);
        f.muts.Store(jaar, muNr, m);
        f.muts.VoegAchterKetting(jaar, muNr, 0, f.volgnrs, dv, 0);

        // The movement on the deferred account and the customer's index.
        KoppelUitgesteldRecord(zadir, jaar, muNr, relatie, dagNr, -betaald, datumTijd);
        KoppelRelatieIndex(zadir, jaar, relatie, relatieNr, muNr);
        journaal.Commit();
    }
    RondAf(f, zadir, jaar, muNr, AnsiString());
    return muNr;
}

bool BepaalUitgesteldeBedragen(const std::vector<t_RekRegel>& regels, double& totaal, double& openVoor,
                               double& openNa) {
    totaal = 0;
    std::vector<double> bedragen;
    for (const auto& r : regels) {
        if (r.RekNr != 30) continue;
        totaal = r2(r.Bedrag + totaal);
        bedragen.push_back(r2(r.Bedrag));
    }
    if (bedragen.size() == 2 && r2(bedragen[0] - totaal) == -bedragen[1]) {
        openVoor = -bedragen[0];
        openNa = bedragen[1];
        return true;
    }
    return false;
}

void FinishMutaties(int zadir) {
    // A scope a stop left behind is rolled back first.
    { MutatieScope terug(zadir); }

    const int dit = ztlib::Jaar(Now());
    KasBestanden f(zadir);
    for (int jaar = dit - 1; jaar <= dit; ++jaar) {
        const int32_t aantal = f.mutFlags.RecordCount(jaar);
        if (aantal <= 0) continue;
        std::vector<uint8_t> flags(static_cast<size_t>(aantal));
        f.mutFlags.Records(jaar, 1, aantal, flags.data());
        for (int32_t nr = 1; nr <= aantal; ++nr) {
            if (flags[static_cast<size_t>(nr - 1)] != kFlagBezig) continue;
            const tv_kas_mut m = f.muts.Record(jaar, nr);
            // A sale is finished by the storing of sales.
            if (m.eersteArt > 0) continue;
            bool heeftRegel = false;
            if (IsJournaalEnabled()) {
                JournaalAccess j(zadir, false);
                j.Open(ztlib::JaarDagNrNaarDatum(jaar, m.dagNr));
                heeftRegel = j.HeeftMutatieRegel(nr);
            }
            if (heeftRegel || !IsJournaalEnabled()) {
                SchrijfFbFlag(f.mutFlags, jaar, nr, kFlagKlaar);
                f.mutFlags.FlushAll();
                continue;
            }
            AnsiString tekst;
            if (m.tekstRec > 0) tekst = f.teksten.Record(jaar, m.tekstRec).GetTekst();
            RondAf(f, zadir, jaar, nr, tekst);
        }
    }
}

}  // namespace Devudo
