#include "Zelto/relations/RsvReservering.h"

#include <algorithm>

#include "Zelto/relations/RsvRecords.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/text/Kalender.h"
#include "rtl/SysUtils.h"

namespace ztlib {

namespace {

const char* const kResHfd = "rsv_reshfd.dat";
const char* const kResRgl = "rsv_resrgl.dat";
const char* const kDagRgl = "rsv_dagrgl.pnt";

// Stays are at most this long, so the day index is read this far around.
constexpr int kMaxVerblijf = 49;

bool HeeftProdReg(const stRes& r) {
    return r.inCheck.inCheckNr != JaarNr() && r.inCheck.regNr != JaarNr() && r.inCheck.regProducten != 0;
}

}  // namespace

int GetReserveringCount(int jaar) {
    RecordCache<WIN_rsv_res_hfd> koppen(kResHfd, YEAR2, true, true);
    return koppen.RecordCount(jaar);
}

RsvReservering::RsvReservering()
    : status(0),
      regdatum(0),
      begindatum(0),
      einddatum(0),
      aankomstdagnr(0),
      aantalkamers(0),
      totbedrag(0),
      restype(0),
      nationaliteit(0),
      zakpriv(0),
      wijzignr(0),
      relnr(0),
      relpnt(0),
      extras{},
      prodeerste(0),
      prodlaatste(0),
      metprod(0),
      groepnr(0) {
    ClearAll();
}

void RsvReservering::ClearAll() {
    resnr = JaarNr();
    relnr = 0;
    relpnt = 0;
    prodeerste = 0;
    prodlaatste = 0;
    metprod = 0;
    extras.fill(0);
    resgeg.clear();
    extra.clear();
    rellabel.clear();
    relgeg.clear();
    regels.clear();
}

bool RsvReservering::IsVolledigOpenstaand() const {
    return std::all_of(regels.begin(), regels.end(),
                       [](const stRes& r) { return r.inCheck.inCheckNr == JaarNr(); });
}

JaarNr RsvReservering::GetProductenRegNr() const {
    auto r = std::find_if(regels.begin(), regels.end(), HeeftProdReg);
    return r == regels.end() ? JaarNr() : r->inCheck.regNr;
}

bool RsvReservering::GetIncheckProdReg(stInCheck& inCheck) const {
    auto r = std::find_if(regels.begin(), regels.end(), HeeftProdReg);
    if (r == regels.end()) return false;
    inCheck = r->inCheck;
    return true;
}

void RsvReservering::VulKamerTypes(const std::vector<stKamer>& kamers) {
    for (stRes& regel : regels) {
        auto kamer = std::find(kamers.begin(), kamers.end(), static_cast<long>(regel.kamerNr));
        if (kamer != kamers.end()) regel.kamerType = kamer->kamerType;
    }
}

bool RsvReservering::KamersGesplitst() const {
    return std::any_of(regels.begin(), regels.end(), [](const stRes& r) { return r.verplaatstNaar > 0; });
}

TDateTime RsvReservering::GetBeginDatumGesplitst() const {
    auto r = std::find_if(regels.begin(), regels.end(), [](const stRes& r) { return r.verplaatstNaar > 0; });
    return r == regels.end() ? TDateTime(0.0) : r->eind;
}

bool RsvReservering::CheckNieuweEindDatum(TDateTime nieuweEindDatum,
                                          std::vector<AnsiString>& meldingen) const {
    meldingen.clear();
    RecordCache<WIN_rsv_dagnr_rgl_pnt> dagen(kDagRgl, YEAR2, true, true);
    RecordCache<WIN_rsv_res_rgl> regelCache(kResRgl, YEAR2, true, true);

    // After a room move only the parts from the moving day on count: the
    // parts before it carry the room they moved to and are passed over below.
    const TDateTime van = KamersGesplitst() ? GetBeginDatumGesplitst() : begindatum;
    const TDateTime tot = nieuweEindDatum;

    for (TDateTime dag = van - kMaxVerblijf; dag < tot + kMaxVerblijf; dag += 1.0) {
        const int jaar = Jaar(dag);
        const int32_t eerste = dagen.Record(jaar, DagNr(dag)).GetEerste(0);
        regelCache.LoopKeten(jaar, WIN_rsv_res_rgl::knDag, eerste, [&](int32_t, const WIN_rsv_res_rgl& r) {
            if (JaarNr(jaar, r.hfdNr) == resnr) return true;
            const TDateTime begin = DatumToDate(r.beginDatum);
            const TDateTime eind = DatumToDate(r.eindDatum);
            // A departure day may be the next guest's arrival day.
            if (eind <= van || begin >= tot) return true;
            const int32_t kamerNr = r.kamerNr;
            for (const stRes& eigen : regels) {
                if (eigen.kamerNr != kamerNr || eigen.verplaatstNaar != 0) continue;
                meldingen.push_back("Kamer " + IntToStr(kamerNr) + " is al gereserveerd van " +
                                    FormatDateTime("dd-mm-yyyy", begin) + " tot " +
                                    FormatDateTime("dd-mm-yyyy", eind) + ".");
            }
            return true;
        });
    }
    return meldingen.empty();
}

}  // namespace ztlib
