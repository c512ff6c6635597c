#pragma once
// Hotel-reservation files for the tests: raw records written byte by byte at
// the offsets of the stored layouts, and whole reservations stored the way
// the reservation package stores them (header, lines in both chains, texts).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Zelto/relations/RsvRecords.h"
#include "Zelto/settings/Config.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/storage/TekstLijst.h"
#include "Zelto/text/Kalender.h"
#include "admin_fixture.h"
#include "rtl/DateTime.h"
#include "testsupport/ProductNameGuard.h"

namespace zrsvtest {

// One stored record, filled field by field at its offset (little-endian).
class Rec {
public:
    explicit Rec(size_t size) : b_(size, '\0') {}
    Rec& I32(size_t off, int32_t v) { return Put(off, &v, 4); }
    Rec& I16(size_t off, int16_t v) { return Put(off, &v, 2); }
    Rec& U8(size_t off, uint8_t v) { return Put(off, &v, 1); }
    Rec& F64(size_t off, double v) { return Put(off, &v, 8); }
    Rec& Txt(size_t off, const std::string& s) { return Put(off, s.data(), s.size()); }
    // Day, month, 16-bit year.
    Rec& Datum(size_t off, int d, int m, int y) {
        U8(off, static_cast<uint8_t>(d));
        U8(off + 1, static_cast<uint8_t>(m));
        return I16(off + 2, static_cast<int16_t>(y));
    }
    Rec& DatumTijd(size_t off, int d, int m, int y, int h, int n, int s) {
        Datum(off, d, m, y);
        U8(off + 4, static_cast<uint8_t>(h));
        U8(off + 5, static_cast<uint8_t>(n));
        return U8(off + 6, static_cast<uint8_t>(s));
    }
    const std::string& Bytes() const { return b_; }

private:
    Rec& Put(size_t off, const void* p, size_t n) {
        std::memcpy(b_.data() + off, p, n);
        return *this;
    }
    std::string b_;
};

class RsvTest : public zadmintest::AdminTest {
protected:
    zttest::ProductNameGuard product_;
    void SetUp() override {
        AdminTest::SetUp();
        product_.Set("ZeltoFB");  // a workstation number for the lock "rsv"
    }
    void TearDown() override { AdminTest::TearDown(); }
    // Writes a file of the data folder: record i at (i - 1) * size.
    void Bestand(const std::string& naam, const std::vector<Rec>& recs) {
        std::string bytes;
        for (const Rec& r : recs) bytes += r.Bytes();
        zadmintest::WriteFile(Data(naam), bytes);
    }
};

// A line of a reservation to store.
struct Verblijf {
    TDateTime begin, eind;
    int32_t kamerNr = 0;
    int32_t verplaatstNaar = 0;
    int32_t inCheckNr = 0;
    int16_t personen = 1;
    double prijs = 0;
};

// The caches a reservation store writes, opened for writing.
struct ResBestanden {
    ztlib::RecordCache<ztlib::WIN_rsv_res_hfd> koppen{"rsv_reshfd.dat", ztlib::YEAR2, false, true};
    ztlib::RecordCache<ztlib::WIN_rsv_res_rgl> regels{"rsv_resrgl.dat", ztlib::YEAR2, false, true};
    ztlib::RecordCache<ztlib::WIN_rsv_dagnr_rgl_pnt> dagen{"rsv_dagrgl.pnt", ztlib::YEAR2, false, true};
    ztlib::t_TekstCache resGeg{"rsv_resgeg.tkt", ztlib::YEAR2, false, true};
};

// Stores a new reservation of the year as the reservation package does: the
// header after the last one, its texts, then each line from the free list,
// appended to the header's chain and to the chain of its begin day. Returns
// the reservation number.
inline int32_t SlaReserveringOp(ResBestanden& b, int jaar, TDateTime begin, TDateTime eind,
                                const std::vector<Verblijf>& verblijven,
                                const std::vector<AnsiString>& gegevens = {}) {
    const int32_t hfdNr = b.koppen.RecordCount(jaar) + 1;
    ztlib::WIN_rsv_res_hfd kop;
    std::memset(static_cast<void*>(&kop), 0, sizeof kop);
    kop.beginDatum = ztlib::DateToDatum(begin);
    kop.eindDatum = ztlib::DateToDatum(eind);
    kop.aankomstDagNr = static_cast<int16_t>(ztlib::DagNr(begin));
    kop.aantalKamers = static_cast<int16_t>(verblijven.size());
    kop.wijzigNr = 1;
    if (!gegevens.empty())
        kop.resGeg = static_cast<int32_t>(
            ztlib::SchrijfTekstLijstFile(b.resGeg, ztlib::JaarNr(jaar, 0), gegevens, hfdNr));
    b.koppen.Store(jaar, hfdNr, kop);
    for (const Verblijf& v : verblijven) {
        ztlib::WIN_rsv_res_rgl r;
        std::memset(static_cast<void*>(&r), 0, sizeof r);
        r.hfdNr = hfdNr;
        r.beginDatum = ztlib::DateToDatum(v.begin);
        r.eindDatum = ztlib::DateToDatum(v.eind);
        r.dagNr = static_cast<int16_t>(ztlib::DagNr(v.begin));
        r.kamerNr = v.kamerNr;
        r.tariefPrijs = v.prijs;
        r.totaalPrijs = v.prijs;
        r.mutatieTeller = 1;
        r.inCheckNr = v.inCheckNr;
        r.personen = v.personen;
        r.verplaatstNaar = v.verplaatstNaar;
        const int32_t regelNr = b.regels.GetFreeRecord(jaar);
        b.regels.Store(jaar, regelNr, r);
        b.regels.VoegAchterKetting(jaar, regelNr, ztlib::WIN_rsv_res_rgl::knRes, b.koppen, hfdNr, 0);
        // A line hangs under its begin day in the file of the reservation's year.
        b.regels.VoegAchterKetting(jaar, regelNr, ztlib::WIN_rsv_res_rgl::knDag, b.dagen, r.dagNr, 0);
    }
    return hfdNr;
}

}  // namespace zrsvtest
