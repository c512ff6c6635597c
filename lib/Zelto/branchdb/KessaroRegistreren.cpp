#include "Zelto/branchdb/KessaroRegistreren.h"

#include <cmath>
#include <cstddef>
#include <map>
#include <optional>
#include <tuple>

#include "Dombrin/Voorraad.h"
#include "Zelto/admin/Administratie.h"
#include "Zelto/branchdb/DombrinConnectie.h"
#include "Zelto/branchdb/Interfiliaal.h"
#include "Zelto/cards/BestSource.h"
#include "Zelto/dialogs/Meldingen.h"
#include "Zelto/files/Locks.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/storage/RecordJournal.h"
#include "Zelto/text/Getallen.h"
#include "ZeltoPostgres/PgException.h"
#include "ZeltoPostgres/PgParams.h"
#include "ZeltoPostgres/PgResult.h"
#include "ZeltoPostgres/PgTransaction.h"
#include "system/Files.h"

namespace {

using ZeltoPostgres::PgParams;
using ztlib::JaarNr;

constexpr unsigned kInt4 = 23, kVarchar = 1043, kNumeric = 1700, kTimestamp = 1114;

// ---- pending card changes ----

#pragma pack(push, 1)
// One card change waiting for its document's commit: soort 1 is a shipment
// (jaar, nr), 2 a receipt (jaar, nr, ontvangstnr); tijdstip is the
// document's time, which tells it from a later document with the same key.
struct WIN_if_kaartwijziging {
    static constexpr std::size_t kStoredSize = 36;
    uint8_t soort;
    uint8_t vrij[3];
    int32_t jaar;
    int32_t nr;
    int32_t ontvangstnr;
    double tijdstip;
    int32_t artikelNr;
    double delta;
};
#pragma pack(pop)
static_assert(sizeof(WIN_if_kaartwijziging) == 36);
static_assert(offsetof(WIN_if_kaartwijziging, soort) == 0 && offsetof(WIN_if_kaartwijziging, jaar) == 4 &&
              offsetof(WIN_if_kaartwijziging, nr) == 8 &&
              offsetof(WIN_if_kaartwijziging, ontvangstnr) == 12 &&
              offsetof(WIN_if_kaartwijziging, tijdstip) == 16 &&
              offsetof(WIN_if_kaartwijziging, artikelNr) == 24 &&
              offsetof(WIN_if_kaartwijziging, delta) == 28);

const char* const kWachtend = "ifkaartwijz.zltd";
const char* const kKaarten = "voor";
const char* const kJournaal = "voor.jnl";

struct KaartWijziging {
    int32_t artikel;
    double delta;
};

// The "voor" lock for one scope; given back on every path.
class KaartSlot {
public:
    KaartSlot() : m_Genomen(ztlib::LockFile(kKaarten)) {}
    ~KaartSlot() {
        if (m_Genomen) ztlib::UnlockFile(kKaarten);
    }
    KaartSlot(const KaartSlot&) = delete;
    KaartSlot& operator=(const KaartSlot&) = delete;
    bool Genomen() const { return m_Genomen; }

private:
    bool m_Genomen;
};

// Stock and free stock of each card follow the changes, in order; missing
// cards and service articles are passed over. Inside a journal scope the
// cards join it.
void PasKaartenToe(ztlib::TBestSource& bron, const std::vector<KaartWijziging>& wijzigingen) {
    int voorraad = bron.VeldZoek("in voor", ztlib::TBestSource::zmBegintMet);
    if (voorraad <= 0) voorraad = bron.VeldZoek("op voor", ztlib::TBestSource::zmBegintMet);
    const int vrij = bron.VeldZoekU("vrij", "voor", false);
    for (const KaartWijziging& w : wijzigingen) {
        if (bron.ReadKaartNr(w.artikel) <= 0 || bron.IsDienstArtikel()) continue;
        if (voorraad > 0) bron.UpdateFieldDbl(voorraad, w.delta, true, 2);
        if (vrij > 0) bron.UpdateFieldDbl(vrij, w.delta, true, 2);
        bron.UpdateRecord();
    }
}

// Shipping: the total per article over all destinations, in the order the
// articles first appear, taken off the cards.
std::vector<KaartWijziging> VerzendWijzigingen(const std::vector<stFiliaal>& filialen) {
    std::vector<stArtVrd> totalen;
    for (const stFiliaal& f : filialen)
        for (const stRegel& r : f.regels) {
            if (r.artikel_nr <= 0 || r.aantal == 0) continue;
            auto it = std::find_if(totalen.begin(), totalen.end(),
                                   [&](const stArtVrd& t) { return t.artikel_nr == r.artikel_nr; });
            if (it != totalen.end())
                it->aantal = rondaf(it->aantal + r.aantal, 3);
            else
                totalen.push_back({r.artikel_nr, r.aantal});
        }
    std::vector<KaartWijziging> w;
    for (const stArtVrd& t : totalen) w.push_back({t.artikel_nr, -t.aantal});
    return w;
}

// Receiving: every line with something received, added to the cards.
std::vector<KaartWijziging> OntvangWijzigingen(const std::vector<stVerzendingRegel>& regels) {
    std::vector<KaartWijziging> w;
    for (const stVerzendingRegel& r : regels)
        if (r.artikel_nr > 0 && r.aantal > 0) w.push_back({r.artikel_nr, r.aantal});
    return w;
}

// Now, to the second: the time as the documents store it, so that a pending
// change finds its document by it.
TDateTime NuOpSeconde() {
    Word j, m, d, u, n, s, ms;
    DecodeDateTime(Now(), j, m, d, u, n, s, ms);
    return EncodeDateTime(j, m, d, u, n, s, 0);
}

// Writes the changes as pending for one document before its commit; the
// journal scope makes the append whole or absent, and syncs it.
void SchrijfWachtend(uint8_t soort, const JaarNr& sleutel, int32_t ontvangstnr, TDateTime tijdstip,
                     const std::vector<KaartWijziging>& wijzigingen) {
    if (wijzigingen.empty()) return;
    ztlib::RecordCache<WIN_if_kaartwijziging> wachtend(kWachtend, ztlib::NONE, false, true);
    std::vector<WIN_if_kaartwijziging> records;
    for (const KaartWijziging& w : wijzigingen) {
        WIN_if_kaartwijziging rec{};
        rec.soort = soort;
        rec.jaar = sleutel.jaar;
        rec.nr = sleutel.nr;
        rec.ontvangstnr = ontvangstnr;
        rec.tijdstip = tijdstip;
        rec.artikelNr = w.artikel;
        rec.delta = w.delta;
        records.push_back(rec);
    }
    ztlib::RecordJournal journaal(kJournaal);
    journaal.Attach(wachtend);
    wachtend.Storen(wachtend.RecordCount() + 1, static_cast<int32_t>(records.size()), records.data());
    journaal.Commit();
}

// Whether the database holds the document of a pending change, with its time.
bool Bevestigd(PgConnShrdPtr conn, const WIN_if_kaartwijziging& rec) {
    PgParams p;
    p.Add(rec.jaar, kInt4);
    p.Add(rec.nr, kInt4);
    boost::shared_ptr<ZeltoPostgres::PgResult> r;
    if (rec.soort == 1) {
        r = conn->QueryParam("SELECT tijdstip FROM ifverzending WHERE jaar=$1 AND nr=$2", p);
    } else {
        p.Add(rec.ontvangstnr, kInt4);
        r = conn->QueryParam(
            "SELECT tijdstip FROM ifontvangst WHERE ifv_jaar=$1 AND ifv_nr=$2 AND ontvangstnr=$3", p);
    }
    // Stored times keep the millisecond.
    return r->GetRowCount() == 1 &&
           std::fabs(r->GetAsDateTime(0, "tijdstip") - rec.tijdstip) < 0.5 / 86400000.0;
}

// Applies the pending changes the database confirms and empties the pending
// file, cards and file in one journal scope. The caller holds "voor".
int Voltooi(PgConnShrdPtr conn) {
    ztlib::RecordCache<WIN_if_kaartwijziging> wachtend(kWachtend, ztlib::NONE, false, true);
    const int32_t aantal = wachtend.RecordCount();
    if (aantal == 0) return 0;
    std::vector<KaartWijziging> wijzigingen;
    std::map<std::tuple<int, int32_t, int32_t, int32_t, double>, bool> bekend;
    for (int32_t nr = 1; nr <= aantal; nr++) {
        const WIN_if_kaartwijziging rec = wachtend.Record(nr);
        if (rec.soort != 1 && rec.soort != 2) continue;
        const auto sleutel = std::make_tuple(rec.soort, rec.jaar, rec.nr, rec.ontvangstnr, rec.tijdstip);
        auto it = bekend.find(sleutel);
        if (it == bekend.end()) it = bekend.emplace(sleutel, Bevestigd(conn, rec)).first;
        if (it->second) wijzigingen.push_back({rec.artikelNr, rec.delta});
    }
    ztlib::TBestSource bron(kKaarten);
    ztlib::RecordJournal journaal(kJournaal);
    journaal.Attach(wachtend);
    PasKaartenToe(bron, wijzigingen);
    wachtend.Clear();
    journaal.Commit();
    return static_cast<int>(wijzigingen.size());
}

// The cards of a committed registration. It stands whatever happens here:
// changes that cannot be applied now stay pending for the next attempt.
void NaCommit(PgConnShrdPtr conn) {
    try {
        Voltooi(conn);
    } catch (const Exception&) {
    }
}

// Whether a stop left work: pending changes, or a card scope that did not
// finish (its journal rolls back when the scope is opened again).
bool IetsTeVoltooien() {
    // A scope cut short may have left the pending file torn: only its
    // rollback makes it readable.
    if (FileExists(ztlib::Administratie::Object()->Pad() + "\\" + kJournaal)) return true;
    ztlib::RecordCache<WIN_if_kaartwijziging> wachtend(kWachtend, ztlib::NONE, true, true);
    return wachtend.RecordCount() > 0;
}

// What a stop left pending is finished before new work; a failure here
// (no database, no card file) leaves it for a later attempt.
void VoltooiWachtend() {
    if (!IetsTeVoltooien()) return;
    try {
        IfVoltooiKaartWijzigingen();
    } catch (const Exception&) {
    }
}

// A document line: its document's key, then volgnr, article and quantity.
PgParams RegelParams(int jaar, int32_t nr, int32_t volgnr, int32_t artikel, double aantal) {
    PgParams p;
    p.Add(jaar, kInt4);
    p.Add(static_cast<int>(nr), kInt4);
    p.Add(static_cast<int>(volgnr), kInt4);
    p.Add(static_cast<int>(artikel), kInt4);
    p.Add(aantal, kNumeric);
    return p;
}

// An employee number below 1 is no employee: NULL.
void AddMedewerker(PgParams& p, int32_t medewerkerNr) {
    if (medewerkerNr < 1)
        p.AddNull(kInt4);
    else
        p.Add(static_cast<int>(medewerkerNr), kInt4);
}

void LockTabellen(PgConnShrdPtr conn, std::initializer_list<const char*> tabellen) {
    for (const char* t : tabellen) IfLockTable(conn, t);
}

double Rest(double open, double aantal) {
    return std::max(0.0, rondaf(std::max(0.0, rondaf(open, 3)) - aantal, 3));
}

}  // namespace

int IfVoltooiKaartWijzigingen() {
    if (!IetsTeVoltooien()) return 0;
    PgConnShrdPtr conn = ztlib::OpenDombrinConnection();
    KaartSlot slot;
    if (!slot.Genomen()) return 0;
    // A scope cut short is rolled back before the pending file is read.
    { ztlib::RecordJournal terug(kJournaal); }
    return Voltooi(conn);
}

namespace {

// The changes on the cards at once, all or none.
int WerkKaartenBij(const std::vector<KaartWijziging>& wijzigingen) {
    ztlib::TBestSource bron(kKaarten);
    ztlib::RecordJournal journaal(kJournaal);
    PasKaartenToe(bron, wijzigingen);
    journaal.Commit();
    return 1;
}

}  // namespace

int IfBijwerkenVoorraadArtikelKaartenVerz(const std::vector<stFiliaal>& filialen) {
    return WerkKaartenBij(VerzendWijzigingen(filialen));
}

int IfBijwerkenVoorraadArtikelKaartenOntv(const std::vector<stVerzendingRegel>& regels) {
    return WerkKaartenBij(OntvangWijzigingen(regels));
}

int IfRegistreerVerzending(int jaar, int32_t medewerkerNr, const AnsiString& betreft,
                           const std::vector<stFiliaal>& filialen, const KessaroOpdracht& opdracht,
                           int32_t eigenFiliaal, std::vector<JaarNr>& nieuweNrs) {
    nieuweNrs.clear();
    VoltooiWachtend();
    const TDateTime nu = NuOpSeconde();
    AnsiString fout;
    try {
        PgConnShrdPtr conn = ztlib::OpenDombrinConnection();
        std::optional<KaartSlot> slot;
        {
            ZeltoPostgres::PgTransaction tx(conn, "");
            LockTabellen(conn, {"ifopdracht", "ifopdracht_bestemming", "ifopdracht_bestemming_regel",
                                "ifverzending", "ifverzending_regel"});
            KessaroOpdrachtCursorRandom cursor(conn);
            if (!cursor.At(opdracht.nummer.jaar, opdracht.nummer.nr, {ifoAlles})) return 0;
            const KessaroOpdracht& huidig = *cursor;
            if (!(huidig == opdracht)) {
                tx.Rollback();
                ztlib::ErrorMsg(
                    "Kan de verzending niet registreren.\nDe opdracht is tussentijds (op een andere "
                    "werkplek) "
                    "gewijzigd.\nSluit het venster en ga opnieuw een verzending invoeren.",
                    "Registeren verzending(en)");
                return 0;
            }
            const long van = huidig.filiaal;
            for (const stFiliaal& f : filialen) {
                if (std::none_of(f.regels.begin(), f.regels.end(),
                                 [](const stRegel& r) { return r.aantal != 0; }))
                    continue;
                const JaarNr sleutel(jaar, IfGetNieuwNr(conn, "ifverzending", jaar));
                PgParams kop;
                kop.Add(jaar, kInt4);
                kop.Add(static_cast<int>(sleutel.nr), kInt4);
                kop.Add(f.bestemming.jaar, kInt4);
                kop.Add(static_cast<int>(f.bestemming.nr), kInt4);
                kop.Add(nu, kTimestamp);
                AddMedewerker(kop, medewerkerNr);
                kop.Add(AnsiString("OPEN"), kVarchar);
                kop.Add(betreft, kVarchar);
                conn->QueryParam(
                    "INSERT INTO ifverzending        (jaar, nr, ifob_jaar, ifob_nr, tijdstip,         "
                    "medewerker_nr, "
                    "status, betreft) VALUES ($1,$2,$3,$4,$5,$6,$7,$8)",
                    kop);
                Dombrin::VoorraadWijzigingen batch;
                bool open = false;
                for (const stRegel& r : f.regels) {
                    if (r.aantal != 0) {
                        conn->QueryParam(
                            "INSERT INTO ifverzending_regel        (ifv_jaar, ifv_nr, volgnr, artikel_nr, "
                            "aantal) "
                            "VALUES ($1,$2,$3,$4,$5)",
                            RegelParams(jaar, sleutel.nr, r.volgnr, r.artikel_nr, r.aantal));
                        batch.Add(&van, Dombrin::e_VrdHistSoort(19), r.artikel_nr, -r.aantal, 0, 0, 0, 0,
                                  -r.aantal, 0);
                        batch.Add(nullptr, Dombrin::e_VrdHistSoort(19), r.artikel_nr, r.aantal, 0, 0, 0, 0, 0,
                                  0);
                    }
                    if (Rest(r.besteld - r.verzonden, r.aantal) > 0) open = true;
                }
                PgParams status;
                status.Add(AnsiString(open ? "DVRZ" : "VVRZ"), kVarchar);
                status.Add(f.bestemming.jaar, kInt4);
                status.Add(static_cast<int>(f.bestemming.nr), kInt4);
                conn->QueryParam("UPDATE ifopdracht_bestemming \nSET status=$1 \nWHERE jaar=$2 AND nr=$3",
                                 status);
                if (!batch.IsEmpty())
                    batch.Execute(*conn, "ifverzending_vrdhist", "ifv_jaar", "ifv_nr", "vrdhist_id",
                                  static_cast<short>(jaar), sleutel.nr);
                nieuweNrs.push_back(sleutel);
            }
            if (eigenFiliaal == huidig.filiaal) {
                slot.emplace();
                if (!slot->Genomen()) {
                    nieuweNrs.clear();
                    return 0;
                }
                if (!nieuweNrs.empty())
                    SchrijfWachtend(1, nieuweNrs.front(), 0, nu, VerzendWijzigingen(filialen));
            }
            tx.Commit();
        }
        if (slot) NaCommit(conn);
        return 1;
    } catch (const ZeltoPostgres::PgException& e) {
        fout = e.Message;
    }
    nieuweNrs.clear();
    ztlib::ErrorMsg("Kan gegevens niet registreren.\n" + fout, "");
    return 0;
}

int IfRegistreerOntvangst(int32_t medewerkerNr, const AnsiString& betreft,
                          const std::vector<stVerzendingRegel>& regels, int32_t eigenFiliaal,
                          const KessaroVerzending& verzending, int32_t& ontvangstNr) {
    ontvangstNr = 0;
    VoltooiWachtend();
    const TDateTime nu = NuOpSeconde();
    AnsiString fout;
    try {
        PgConnShrdPtr conn = ztlib::OpenDombrinConnection();
        std::optional<KaartSlot> slot;
        int32_t nummer = 0;
        {
            ZeltoPostgres::PgTransaction tx(conn, "");
            LockTabellen(conn, {"ifverzending", "ifverzending_regel", "ifontvangst", "ifontvangst_regel"});
            KessaroVerzendingCursorRandom cursor(conn);
            const JaarNr sleutel = verzending.nummer;
            if (!cursor.At(sleutel.jaar, sleutel.nr, {ifvAlles})) return 0;
            const KessaroVerzending& huidig = *cursor;
            if (!(huidig == verzending)) {
                tx.Rollback();
                ztlib::ErrorMsg(
                    "Kan de ontvangst niet registreren.\nDe verzending is tussentijds (op een andere "
                    "werkplek) "
                    "gewijzigd.\nSluit het venster en ga de ontvangst opnieuw invoeren.",
                    "Ontvangst registreren");
                return 0;
            }
            PgParams s;
            s.Add(sleutel.jaar, kInt4);
            s.Add(static_cast<int>(sleutel.nr), kInt4);
            auto hoogste = conn->QueryParam(
                "SELECT MAX(ontvangstnr) AS hoogste \nFROM ifontvangst \nWHERE ifv_jaar=$1 AND ifv_nr=$2", s);
            nummer = 1;
            if (hoogste->GetRowCount() == 1 && !hoogste->GetIsNull(0, "hoogste"))
                nummer = hoogste->GetAsInt(0, "hoogste") + 1;
            PgParams kop = s;
            kop.Add(static_cast<int>(nummer), kInt4);
            kop.Add(nu, kTimestamp);
            AddMedewerker(kop, medewerkerNr);
            kop.Add(betreft, kVarchar);
            conn->QueryParam(
                "INSERT INTO ifontvangst \n       (ifv_jaar, ifv_nr, ontvangstnr, tijdstip, medewerker_nr, "
                "betreft) \n"
                "VALUES ($1,$2,$3,$4,$5,$6)",
                kop);
            const long naar = huidig.naar_filiaal;
            Dombrin::VoorraadWijzigingen batch;
            bool open = false;
            for (const stVerzendingRegel& r : regels) {
                if (r.aantal > 0) {
                    PgParams p = s;
                    p.Add(static_cast<int>(nummer), kInt4);
                    p.Add(static_cast<int>(r.volgnr), kInt4);
                    p.Add(static_cast<int>(r.artikel_nr), kInt4);
                    p.Add(r.aantal, kNumeric);
                    conn->QueryParam(
                        "INSERT INTO ifontvangst_regel \n       (ifv_jaar, ifv_nr, ontvangstnr, volgnr, "
                        "artikel_nr, "
                        "aantal) \nVALUES ($1,$2,$3,$4,$5,$6)",
                        p);
                    batch.Add(nullptr, Dombrin::e_VrdHistSoort(21), r.artikel_nr, -r.aantal, 0, 0, 0, 0, 0,
                              0);
                    batch.Add(&naar, Dombrin::e_VrdHistSoort(21), r.artikel_nr, r.aantal, 0, 0, 0, 0, 0,
                              -r.aantal);
                }
                if (Rest(r.verzonden - r.ontvangen, r.aantal) > 0) open = true;
            }
            PgParams status;
            status.Add(AnsiString(open ? "DONT" : "VONT"), kVarchar);
            status.Add(sleutel.jaar, kInt4);
            status.Add(static_cast<int>(sleutel.nr), kInt4);
            conn->QueryParam("UPDATE ifverzending \nSET status=$1 \nWHERE jaar=$2 AND nr=$3", status);
            if (!batch.IsEmpty()) {
                auto ids = batch.Execute(*conn);
                for (int row = 0; ids && row < ids->GetRowCount(); row++) {
                    PgParams link = s;
                    link.Add(static_cast<int>(nummer), kInt4);
                    link.Add(static_cast<long long>(ids->GetAsInt64(row, 0)), 20);
                    conn->QueryParam(
                        "INSERT INTO ifontvangst_vrdhist (ifv_jaar, ifv_nr, ontvangstnr, vrdhist_id) "
                        "VALUES ($1,$2,$3,$4)",
                        link);
                }
            }
            if (eigenFiliaal == huidig.naar_filiaal) {
                slot.emplace();
                if (!slot->Genomen()) return 0;
                SchrijfWachtend(2, sleutel, nummer, nu, OntvangWijzigingen(regels));
            }
            tx.Commit();
        }
        ontvangstNr = nummer;
        if (slot) NaCommit(conn);
        return 1;
    } catch (const ZeltoPostgres::PgException& e) {
        fout = e.Message;
    }
    ontvangstNr = 0;
    ztlib::ErrorMsg("Kan gegevens niet registreren.\n" + fout, "");
    return 0;
}

int IfRegistreerDoorlevering(int32_t vanFiliaal, int32_t naarFiliaal, const std::vector<stRegel>& regels,
                             int jaar, int32_t medewerkerNr, const AnsiString& betreft, JaarNr& opdrachtNr,
                             JaarNr& verzendingNr, int32_t& ontvangstNr, bool ontvangen) {
    const TDateTime nu = NuOpSeconde();
    opdrachtNr = JaarNr();
    verzendingNr = JaarNr();
    ontvangstNr = 0;
    int32_t eigenFiliaal = 0;
    ztlib::GetFiliaalNr(nullptr, &eigenFiliaal);
    AnsiString fout;
    try {
        PgConnShrdPtr conn = ztlib::OpenDombrinConnection();
        JaarNr bestemming;
        {
            ZeltoPostgres::PgTransaction tx(conn, "");
            IfLockTable(conn, "ifopdracht");
            const int32_t nr = IfGetNieuwNr(conn, "ifopdracht", jaar);
            PgParams kop;
            kop.Add(jaar, kInt4);
            kop.Add(static_cast<int>(nr), kInt4);
            kop.Add(nu, kTimestamp);
            kop.Add(static_cast<int>(vanFiliaal), kInt4);
            AddMedewerker(kop, medewerkerNr);
            kop.Add(betreft, kVarchar);
            conn->QueryParam(
                "INSERT INTO ifopdracht        (jaar, nr, tijdstip, filiaal, medewerker_nr, betreft) VALUES "
                "($1,$2,$3,$4,$5,$6)",
                kop);
            bestemming = JaarNr(jaar, IfGetNieuwNr(conn, "ifopdracht_bestemming", jaar));
            PgParams best;
            best.Add(jaar, kInt4);
            best.Add(static_cast<int>(bestemming.nr), kInt4);
            best.Add(static_cast<int>(nr), kInt4);
            best.Add(static_cast<int>(naarFiliaal), kInt4);
            best.Add(AnsiString("OPEN"), kVarchar);
            conn->QueryParam(
                "INSERT INTO ifopdracht_bestemming        (jaar, nr, ifo_nr, filiaal, status) VALUES "
                "($1,$2,$3,$4,$5)",
                best);
            const long van = vanFiliaal, naar = naarFiliaal;
            Dombrin::VoorraadWijzigingen batch;
            for (const stRegel& r : regels) {
                conn->QueryParam(
                    "INSERT INTO ifopdracht_bestemming_regel        (ifob_jaar, ifob_nr, volgnr, artikel_nr, "
                    "aantal) "
                    "VALUES ($1,$2,$3,$4,$5)",
                    RegelParams(jaar, bestemming.nr, r.volgnr, r.artikel_nr, r.aantal));
                batch.Add(&van, Dombrin::e_VrdHistSoort(17), r.artikel_nr, 0, 0, 0, 0, 0, r.aantal, 0);
                batch.Add(&naar, Dombrin::e_VrdHistSoort(17), r.artikel_nr, 0, 0, 0, 0, 0, 0, r.aantal);
            }
            if (!batch.IsEmpty())
                batch.Execute(*conn, "ifopdracht_bestemming_vrdhist", "ifob_jaar", "ifob_nr", "vrdhist_id",
                              static_cast<short>(jaar), bestemming.nr);
            opdrachtNr = JaarNr(jaar, nr);
            tx.Commit();
        }
        KessaroOpdrachtCursorRandom opdrachten(conn);
        if (opdrachten.At(opdrachtNr.jaar, opdrachtNr.nr, {ifoAlles})) {
            stFiliaal f;
            f.filiaal = vanFiliaal;
            f.bestemming = bestemming;
            f.regels = regels;
            std::vector<JaarNr> nieuw;
            if (IfRegistreerVerzending(jaar, medewerkerNr, betreft, {f}, *opdrachten, eigenFiliaal, nieuw) ==
                    1 &&
                !nieuw.empty()) {
                verzendingNr = nieuw.front();
                KessaroVerzendingCursorRandom verzendingen(conn);
                if (ontvangen && verzendingen.At(verzendingNr.jaar, verzendingNr.nr, {ifvAlles})) {
                    std::vector<stVerzendingRegel> ontvangst;
                    for (const stRegel& r : regels) {
                        stVerzendingRegel o;
                        o.artikel_nr = r.artikel_nr;
                        o.volgnr = r.volgnr;
                        o.verzonden = r.aantal;
                        o.aantal = r.aantal;
                        ontvangst.push_back(o);
                    }
                    IfRegistreerOntvangst(medewerkerNr, betreft, ontvangst, eigenFiliaal, *verzendingen,
                                          ontvangstNr);
                }
            }
        }
        return 1;
    } catch (const ZeltoPostgres::PgException& e) {
        fout = e.Message;
    }
    ztlib::ErrorMsg("Kan interfiliale opdracht niet registreren.\n" + fout, "");
    return 0;
}
