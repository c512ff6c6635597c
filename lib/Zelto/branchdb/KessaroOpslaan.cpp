#include "Zelto/branchdb/KessaroOpslaan.h"

#include <map>
#include <string>

#include "Dombrin/Voorraad.h"
#include "Zelto/EZelto.h"
#include "Zelto/branchdb/Interfiliaal.h"
#include "Zelto/branchdb/KessaroDocumenten.h"
#include "Zelto/dialogs/Meldingen.h"
#include "Zelto/text/Getallen.h"
#include "ZeltoPostgres/PgInsert.h"
#include "ZeltoPostgres/PgParams.h"
#include "ZeltoPostgres/PgResult.h"
#include "ZeltoPostgres/PgTransaction.h"
#include "rtl/Exception.h"

namespace ztlib {

namespace {

using Dombrin::e_VrdHistSoort;
using Dombrin::VoorraadWijzigingen;
using ZeltoPostgres::PgParams;
using ZeltoPostgres::t_PgParamsLst;

constexpr unsigned kInt4 = 23, kVarchar = 1043, kNumeric = 1700, kTimestamp = 1114;

const e_VrdHistSoort kOpdrachtOpgeslagen = e_VrdHistSoort(17);
const e_VrdHistSoort kRestGeannuleerd = e_VrdHistSoort(18);
const e_VrdHistSoort kVerzonden = e_VrdHistSoort(19);
const e_VrdHistSoort kOntvangen = e_VrdHistSoort(21);

bool IsStuks(const IFRegel& r) {
    return r.Stuks.jaar > 0 && r.Stuks.nr > 0;
}

// The lines summed per article, ascending by article.
std::map<int32_t, double> PerArtikel(const std::vector<IFRegel>& regels) {
    std::map<int32_t, double> totaal;
    for (const IFRegel& r : regels) totaal[r.ArtikelNr] = rondaf(totaal[r.ArtikelNr] + r.Aantal, 2);
    return totaal;
}

// One stock change; a null branch is the stock on the way.
void Wijziging(VoorraadWijzigingen& batch, const long* filiaal, e_VrdHistSoort soort, int32_t artikel,
               double aantal, double inifopdracht, double teontvangen, TDateTime datum) {
    batch.Add(filiaal, soort, artikel, aantal, 0, 0, 0, 0, inifopdracht, teontvangen, datum);
}

void LinkBestemming(PgConnShrdPtr conn, VoorraadWijzigingen& batch, const JaarNr& bestemming) {
    if (batch.IsEmpty()) return;
    batch.Execute(*conn, "ifopdracht_bestemming_vrdhist", "ifob_jaar", "ifob_nr", "vrdhist_id",
                  static_cast<short>(bestemming.jaar), bestemming.nr);
}

void LinkVerzending(PgConnShrdPtr conn, VoorraadWijzigingen& batch, const JaarNr& verzending) {
    if (batch.IsEmpty()) return;
    batch.Execute(*conn, "ifverzending_vrdhist", "ifv_jaar", "ifv_nr", "vrdhist_id",
                  static_cast<short>(verzending.jaar), verzending.nr);
}

void LinkOntvangst(PgConnShrdPtr conn, VoorraadWijzigingen& batch, const JaarNr& verzending,
                   int32_t ontvangstnr) {
    if (batch.IsEmpty()) return;
    auto ids = batch.Execute(*conn);
    PgParams vast;
    vast.Add(verzending.jaar, kInt4);
    vast.Add(static_cast<int>(verzending.nr), kInt4);
    vast.Add(static_cast<int>(ontvangstnr), kInt4);
    t_PgParamsLst rijen;
    for (int row = 0; ids && row < ids->GetRowCount(); row++) {
        PgParams rij;
        rij.Add(static_cast<long long>(ids->GetAsInt64(row, 0)), 20);
        rijen.push_back(rij);
    }
    ZeltoPostgres::PerformInsert(*conn, "ifontvangst_vrdhist",
                                 {"ifv_jaar", "ifv_nr", "ontvangstnr", "vrdhist_id"}, vast, rijen, {});
}

PgParams Sleutel(int jaar, int32_t nr) {
    PgParams p;
    p.Add(jaar, kInt4);
    p.Add(static_cast<int>(nr), kInt4);
    return p;
}

// One line row per article, ascending: the values of voor, then volgnr
// (from 1), the article and its total; perArtikel adds the stock changes.
template <class F>
t_PgParamsLst ArtikelRijen(const std::vector<IFRegel>& regels, const PgParams& voor, F&& perArtikel) {
    t_PgParamsLst rijen;
    int volgnr = 0;
    for (const auto& [artikel, aantal] : PerArtikel(regels)) {
        PgParams rij = voor;
        rij.Add(++volgnr, kInt4);
        rij.Add(static_cast<int>(artikel), kInt4);
        rij.Add(aantal, kNumeric);
        rijen.push_back(rij);
        perArtikel(artikel, aantal);
    }
    return rijen;
}

}  // namespace

void IFOpslaanNieuweOpdracht(PgConnShrdPtr conn, IFOpdracht& opdracht) {
    ZT_PRECONDITION(opdracht.Jaar > 0);
    IfLockTable(conn, "ifopdracht");
    opdracht.Nr = IfGetNieuwNr(conn, "ifopdracht", opdracht.Jaar);
    PgParams kop = Sleutel(opdracht.Jaar, opdracht.Nr);
    kop.Add(opdracht.Tijdstip, kTimestamp);
    kop.Add(static_cast<int>(opdracht.Filiaal), kInt4);
    kop.AddN(static_cast<int>(opdracht.MedewerkerNr), 0, kInt4);
    kop.Add(opdracht.Betreft, kVarchar);
    conn->QueryParam(
        "INSERT INTO ifopdracht (jaar, nr, tijdstip, filiaal, medewerker_nr, betreft) \n"
        "  VALUES ($1, $2, $3, $4, $5, $6);",
        kop);

    IfLockTable(conn, "ifopdracht_bestemming");
    int32_t nr = IfGetNieuwNr(conn, "ifopdracht_bestemming", opdracht.Jaar);
    t_PgParamsLst bestemmingen;
    for (IFOpdrachtBestemming& b : opdracht.Bestemmingen) {
        b.Nr = nr++;
        PgParams rij = Sleutel(b.Jaar, b.Nr);
        rij.Add(static_cast<int>(opdracht.Nr), kInt4);
        rij.Add(static_cast<int>(b.Filiaal), kInt4);
        rij.Add(b.Status, kVarchar);
        bestemmingen.push_back(rij);
    }
    ZeltoPostgres::PerformInsert(*conn, "ifopdracht_bestemming",
                                 {"jaar", "nr", "ifo_nr", "filiaal", "status"}, PgParams(), bestemmingen, {});

    const long van = opdracht.Filiaal;
    t_PgParamsLst regels;
    for (const IFOpdrachtBestemming& b : opdracht.Bestemmingen) {
        const long naar = b.Filiaal;
        VoorraadWijzigingen batch;
        for (PgParams& rij :
             ArtikelRijen(b.Regels, Sleutel(b.Jaar, b.Nr), [&](int32_t artikel, double aantal) {
                 Wijziging(batch, &van, kOpdrachtOpgeslagen, artikel, 0, aantal, 0, opdracht.Tijdstip);
                 Wijziging(batch, &naar, kOpdrachtOpgeslagen, artikel, 0, 0, aantal, opdracht.Tijdstip);
             }))
            regels.push_back(rij);
        LinkBestemming(conn, batch, JaarNr(b.Jaar, b.Nr));
    }
    ZeltoPostgres::PerformInsert(*conn, "ifopdracht_bestemming_regel",
                                 {"ifob_jaar", "ifob_nr", "volgnr", "artikel_nr", "aantal"}, PgParams(),
                                 regels, {});
}

void IFOpslaanNieuweVerzending(PgConnShrdPtr conn, int32_t filiaal, IFVerzending& verz) {
    ZT_PRECONDITION(verz.Jaar > 0);
    IfLockTable(conn, "ifverzending");
    verz.Nr = IfGetNieuwNr(conn, "ifverzending", verz.Jaar);
    const JaarNr sleutel(verz.Jaar, verz.Nr);
    PgParams kop = Sleutel(verz.Jaar, verz.Nr);
    kop.Add(verz.IfobJaar, kInt4);
    kop.Add(static_cast<int>(verz.IfobNr), kInt4);
    kop.Add(verz.Tijdstip, kTimestamp);
    kop.AddN(static_cast<int>(verz.MedewerkerNr), 0, kInt4);
    kop.AddN(verz.Betreft, AnsiString(), kVarchar);
    kop.Add(verz.Status, kVarchar);
    conn->QueryParam(
        "INSERT INTO ifverzending (jaar, nr, ifob_jaar, ifob_nr, tijdstip, \n"
        "    medewerker_nr, betreft, status) \n  VALUES ($1, $2, $3, $4, $5, $6, $7, $8);",
        kop);

    const long van = filiaal;
    VoorraadWijzigingen batch;
    const t_PgParamsLst regels = ArtikelRijen(verz.Regels, PgParams(), [&](int32_t artikel, double aantal) {
        Wijziging(batch, &van, kVerzonden, artikel, -aantal, -aantal, 0, verz.Tijdstip);
        Wijziging(batch, nullptr, kVerzonden, artikel, aantal, 0, 0, verz.Tijdstip);
    });
    ZeltoPostgres::PerformInsert(*conn, "ifverzending_regel",
                                 {"ifv_jaar", "ifv_nr", "volgnr", "artikel_nr", "aantal"},
                                 Sleutel(verz.Jaar, verz.Nr), regels, {});
    LinkVerzending(conn, batch, sleutel);

    t_PgParamsLst verzonden, onderweg;
    for (const IFRegel& r : verz.Regels) {
        if (!IsStuks(r)) continue;
        PgParams p;
        p.AddNull(kInt4);
        p.Add(verz.Tijdstip, kTimestamp);
        p.Add(r.Stuks.jaar, kInt4);
        p.Add(static_cast<int>(r.Stuks.nr), kInt4);
        p.Add(static_cast<int>(filiaal), kInt4);
        auto res = conn->QueryParam(
            "UPDATE stuks \n  SET huidig_filiaal_nr=$1, laatstetelling=$2 \n"
            "WHERE jaar=$3 AND nr=$4 AND huidig_filiaal_nr=$5 AND aantal=1.0;",
            p);
        if (res->GetTuplesAffected() != 1)
            throw Exception("Stuks artikel niet voorradig in het juiste filiaal.");
        PgParams v;
        v.Add(r.Stuks.jaar, kInt4);
        v.Add(static_cast<int>(r.Stuks.nr), kInt4);
        v.Add(-r.Aantal, kNumeric);
        verzonden.push_back(v);
        PgParams o;
        o.Add(r.Stuks.jaar, kInt4);
        o.Add(static_cast<int>(r.Stuks.nr), kInt4);
        o.Add(r.Aantal, kNumeric);
        onderweg.push_back(o);
    }
    if (verzonden.empty()) return;
    PgParams vanKant;
    vanKant.Add(verz.Tijdstip, kTimestamp);
    vanKant.Add(static_cast<int>(filiaal), kInt4);
    vanKant.Add(verz.Jaar, kInt4);
    vanKant.Add(static_cast<int>(verz.Nr), kInt4);
    PgParams wegKant;
    wegKant.Add(verz.Tijdstip, kTimestamp);
    wegKant.AddNull(kInt4);
    wegKant.Add(verz.Jaar, kInt4);
    wegKant.Add(static_cast<int>(verz.Nr), kInt4);
    const std::vector<std::string> kolommen = {"tijdstip",        "filiaal_nr", "ifverzending_jaar",
                                               "ifverzending_nr", "stuks_jaar", "stuks_nr"};
    auto met = [&](const char* kolom) {
        auto k = kolommen;
        k.push_back(kolom);
        return k;
    };
    ZeltoPostgres::PerformInsert(*conn, "stukshist", met("ifverzaantal"), vanKant, verzonden, {});
    ZeltoPostgres::PerformInsert(*conn, "stukshist", met("ifontvaantal"), wegKant, onderweg, {});
}

void IFOpslaanNieuweOntvangst(PgConnShrdPtr conn, int32_t filiaal, IFOntvangst& ontv) {
    ZT_PRECONDITION(ontv.VerzJaar > 0);
    ZT_PRECONDITION(ontv.VerzNr > 0);
    IfLockTable(conn, "ifontvangst");
    const JaarNr verzending(ontv.VerzJaar, ontv.VerzNr);
    auto hoogste = conn->QueryParam(
        "SELECT COALESCE(MAX(ontvangstnr)+1, 1) AS hoogste FROM ifontvangst WHERE ifv_jaar=$1 AND ifv_nr=$2",
        Sleutel(ontv.VerzJaar, ontv.VerzNr));
    ontv.OntvangstNr = hoogste->GetAsInt(0, "hoogste");
    PgParams kop = Sleutel(ontv.VerzJaar, ontv.VerzNr);
    kop.Add(static_cast<int>(ontv.OntvangstNr), kInt4);
    kop.Add(ontv.Tijdstip, kTimestamp);
    kop.AddN(static_cast<int>(ontv.MedewerkerNr), 0, kInt4);
    kop.Add(ontv.Betreft, kVarchar);
    conn->QueryParam(
        "INSERT INTO ifontvangst (ifv_jaar, ifv_nr, ontvangstnr, tijdstip, \n"
        "    medewerker_nr, betreft) \n  VALUES ($1, $2, $3, $4, $5, $6);",
        kop);

    const long naar = filiaal;
    VoorraadWijzigingen batch;
    const t_PgParamsLst regels = ArtikelRijen(ontv.Regels, PgParams(), [&](int32_t artikel, double aantal) {
        Wijziging(batch, nullptr, kOntvangen, artikel, -aantal, 0, 0, ontv.Tijdstip);
        Wijziging(batch, &naar, kOntvangen, artikel, aantal, 0, -aantal, ontv.Tijdstip);
    });
    PgParams vast = Sleutel(ontv.VerzJaar, ontv.VerzNr);
    vast.Add(static_cast<int>(ontv.OntvangstNr), kInt4);
    ZeltoPostgres::PerformInsert(*conn, "ifontvangst_regel",
                                 {"ifv_jaar", "ifv_nr", "ontvangstnr", "volgnr", "artikel_nr", "aantal"},
                                 vast, regels, {});
    LinkOntvangst(conn, batch, verzending, ontv.OntvangstNr);

    t_PgParamsLst onderweg, ontvangen;
    for (const IFRegel& r : ontv.Regels) {
        if (!IsStuks(r)) continue;
        PgParams p;
        p.Add(static_cast<int>(filiaal), kInt4);
        p.Add(ontv.Tijdstip, kTimestamp);
        p.Add(r.Stuks.jaar, kInt4);
        p.Add(static_cast<int>(r.Stuks.nr), kInt4);
        auto res = conn->QueryParam(
            "UPDATE stuks \n  SET huidig_filiaal_nr=$1, laatstetelling=$2 \n"
            "WHERE jaar=$3 AND nr=$4 AND huidig_filiaal_nr IS NULL AND aantal=1.0;",
            p);
        if (res->GetTuplesAffected() != 1) throw Exception("Stuks artikel niet onderweg.");
        PgParams w;
        w.Add(r.Stuks.jaar, kInt4);
        w.Add(static_cast<int>(r.Stuks.nr), kInt4);
        w.Add(-r.Aantal, kNumeric);
        onderweg.push_back(w);
        PgParams o;
        o.Add(r.Stuks.jaar, kInt4);
        o.Add(static_cast<int>(r.Stuks.nr), kInt4);
        o.Add(r.Aantal, kNumeric);
        ontvangen.push_back(o);
    }
    if (onderweg.empty()) return;
    auto kant = [&](bool metFiliaal) {
        PgParams k;
        k.Add(ontv.Tijdstip, kTimestamp);
        if (metFiliaal)
            k.Add(static_cast<int>(filiaal), kInt4);
        else
            k.AddNull(kInt4);
        k.Add(ontv.VerzJaar, kInt4);
        k.Add(static_cast<int>(ontv.VerzNr), kInt4);
        k.Add(static_cast<int>(ontv.OntvangstNr), kInt4);
        return k;
    };
    const std::vector<std::string> kolommen = {
        "tijdstip",   "filiaal_nr", "ifontvangst_ifv_jaar", "ifontvangst_ifv_nr", "ifontvangst_ontvangstnr",
        "stuks_jaar", "stuks_nr"};
    auto met = [&](const char* kolom) {
        auto k = kolommen;
        k.push_back(kolom);
        return k;
    };
    ZeltoPostgres::PerformInsert(*conn, "stukshist", met("ifverzaantal"), kant(false), onderweg, {});
    ZeltoPostgres::PerformInsert(*conn, "stukshist", met("ifontvaantal"), kant(true), ontvangen, {});
}

void IFEnkelArtikelVerplaatsen(PgConnShrdPtr conn, int32_t artikelNr, JaarNr stuks, int32_t medewerkerNr,
                               int32_t vanFiliaal, int32_t naarFiliaal) {
    const TDateTime nu = Now();
    Word jaar, maand, dag;
    DecodeDate(nu, jaar, maand, dag);
    IFRegel regel;
    regel.ArtikelNr = artikelNr;
    regel.Stuks = stuks;
    regel.Aantal = 1.0;
    const AnsiString betreft = "Automatische verplaatsing";

    IFOpdrachtBestemming bestemming;
    bestemming.Jaar = jaar;
    bestemming.Filiaal = naarFiliaal;
    bestemming.Status = "VVRZ";
    bestemming.Regels = {regel};
    IFOpdracht opdracht;
    opdracht.Jaar = jaar;
    opdracht.Tijdstip = nu;
    opdracht.Filiaal = vanFiliaal;
    opdracht.MedewerkerNr = medewerkerNr;
    opdracht.Betreft = betreft;
    opdracht.Bestemmingen = {bestemming};
    IFOpslaanNieuweOpdracht(conn, opdracht);

    IFVerzending verz;
    verz.Jaar = jaar;
    verz.IfobJaar = opdracht.Bestemmingen[0].Jaar;
    verz.IfobNr = opdracht.Bestemmingen[0].Nr;
    verz.Tijdstip = nu;
    verz.MedewerkerNr = medewerkerNr;
    verz.Betreft = betreft;
    verz.Status = "VONT";
    verz.Regels = {regel};
    IFOpslaanNieuweVerzending(conn, vanFiliaal, verz);

    IFOntvangst ontv;
    ontv.VerzJaar = verz.Jaar;
    ontv.VerzNr = verz.Nr;
    ontv.Tijdstip = nu;
    ontv.MedewerkerNr = medewerkerNr;
    ontv.Betreft = betreft;
    ontv.Regels = {regel};
    IFOpslaanNieuweOntvangst(conn, naarFiliaal, ontv);
}

}  // namespace ztlib

namespace {

const char* const kTitelAnnuleren = "Opdracht annuleren";

}  // namespace

int IfAnnuleerOpdracht(ztlib::JaarNr nummer) {
    PgConnShrdPtr conn = ztlib::OpenDombrinConnection();
    ZeltoPostgres::PgTransaction tx(conn, "");
    for (const char* tabel : {"ifopdracht", "ifopdracht_bestemming", "ifopdracht_bestemming_regel",
                              "ifverzending", "ifverzending_regel"})
        IfLockTable(conn, tabel);
    KessaroOpdrachtCursorRandom cursor(conn);
    if (!cursor.At(nummer.jaar, nummer.nr, {ifoAlles})) return 0;
    const KessaroOpdracht& opdracht = *cursor;
    const ifOpdrachtStatus status = opdracht.GetOpdrachtStatus();
    if (status != ifoOPEN && status != ifoDVRZ) {
        tx.Rollback();
        ztlib::ErrorMsg(
            "Kan deze opdracht niet meer annuleren.\nDe status van de opdracht is tussentijds (op een andere "
            "werkplek) gewijzigd.\nDoor het overzicht te vernieuwen kunt u controleren wat de nieuwe status "
            "is.",
            kTitelAnnuleren);
        return 0;
    }
    const char* const update =
        "UPDATE ifopdracht_bestemming \nSET status=$1 \nWHERE status=$2 AND jaar=$3 AND ifo_nr=$4";
    for (auto [nieuw, oud] : {std::pair{"VANN", "OPEN"}, std::pair{"DANN", "DVRZ"}}) {
        ZeltoPostgres::PgParams p;
        p.Add(AnsiString(nieuw), 1043);
        p.Add(AnsiString(oud), 1043);
        p.Add(nummer.jaar, 23);
        p.Add(static_cast<int>(nummer.nr), 23);
        conn->QueryParam(update, p);
    }
    const long van = opdracht.filiaal;
    for (const KessaroOpdracht::stBestemming& b : opdracht.bestemmingen) {
        const long naar = b.filiaal;
        Dombrin::VoorraadWijzigingen batch;
        for (const KessaroOpdracht::stRegel& r : b.regels) {
            const double open = rondaf(r.aantal - r.verzonden, 0);
            if (open <= 0) continue;
            batch.Add(&van, Dombrin::e_VrdHistSoort(18), r.artikel_nr, 0, 0, 0, 0, 0, -open, 0);
            batch.Add(&naar, Dombrin::e_VrdHistSoort(18), r.artikel_nr, 0, 0, 0, 0, 0, 0, -open);
        }
        if (!batch.IsEmpty())
            batch.Execute(*conn, "ifopdracht_bestemming_vrdhist", "ifob_jaar", "ifob_nr", "vrdhist_id",
                          static_cast<short>(b.nummer.jaar), b.nummer.nr);
    }
    tx.Commit();
    return 1;
}

int IfDlgAnnuleerOpdracht(ztlib::JaarNr nummer) {
    ifOpdrachtStatus status;
    {
        PgConnShrdPtr conn = ztlib::OpenDombrinConnection();
        KessaroOpdrachtCursorRandom cursor(conn);
        if (!cursor.At(nummer.jaar, nummer.nr, {ifoAlles})) return 0;
        status = cursor->GetOpdrachtStatus();
    }
    const AnsiString sleutel = nummer.String(2, 5);
    AnsiString vraag;
    switch (status) {
        case ifoVVRZ:
            ztlib::WarningMsg("Kan opdracht niet annuleren, is al volledig verzonden.", kTitelAnnuleren, 0);
            return 0;
        case ifoDANN:
        case ifoVANN:
            ztlib::WarningMsg("Kan opdracht niet annuleren, is al geannuleerd.", kTitelAnnuleren, 0);
            return 0;
        case ifoDVRZ:
            vraag = "Omdat opdracht " + sleutel +
                    " al gedeeltelijk verzonden is wordt alleen het openstaande deel geannuleerd.\n"
                    "Wilt u de opdracht gedeeltelijk annuleren?";
            break;
        case ifoOPEN:
            vraag = "Wilt u opdracht " + sleutel + " volledig annuleren?";
            break;
        default:
            return 0;
    }
    if (ztlib::WarningMsg(vraag, kTitelAnnuleren, 4) != 6) return 0;
    return IfAnnuleerOpdracht(nummer);
}
