#include "Devudo/Uitgesteld.h"

#include <algorithm>
#include <memory>
#include <string>

#include "Devudo/KasBestanden.h"
#include "Devudo/KasRecords.h"
#include "Zelto/admin/Administratie.h"
#include "Zelto/files/Bestanden.h"
#include "Zelto/text/Getallen.h"
#include "Zelto/translation/Taal.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"

namespace Devudo {

namespace {

// The movements of one scan of the deferred file.
constexpr int32_t kScanBlok = 2520;

t_FileUitgesteld UitgFile(int zadir, bool lezen) {
    return t_FileUitgesteld(SKAddDir(c_NaamUitgesteld, zadir), ztlib::YEAR2, lezen, false);
}

}  // namespace

void LeesUitgesteldeBetalingen(int zadir, int jaar, long relatiePnt, std::vector<Uitstel>& betalingen) {
    betalingen.clear();
    t_FileUitgesteldPnt koppen(SKAddDir(c_NaamUitgesteldPnt, zadir), ztlib::YEAR2, true, false);
    t_FileUitgesteld uitg = UitgFile(zadir, true);
    const int32_t eerste = koppen.Record(jaar, static_cast<int32_t>(relatiePnt)).eerste;
    uitg.LoopKeten(jaar, 0, eerste, [&](int32_t nr, const tv_kas_uitgesteld& r) {
        Uitstel u;
        u.mutatie = ztlib::JaarNr(jaar, nr);
        u.bedrag = r.bedrag;
        TDateTime datum;
        u.datum =
            TryEncodeDate(r.jaar, r.maand, r.dag, datum) ? datum : EncodeDate(static_cast<Word>(jaar), 1, 1);
        betalingen.push_back(u);
        return true;
    });
}

double BepaalUitgesteldBedrag(int zadir, int jaar, long relatiePnt) {
    std::vector<Uitstel> betalingen;
    LeesUitgesteldeBetalingen(zadir, jaar, relatiePnt, betalingen);
    double som = 0;
    for (const Uitstel& u : betalingen) som = rondaf(som + u.bedrag, 2);
    return som;
}

double BepaalUitgesteldBedrag(int jaar, long relatiePnt) {
    std::vector<long> kassas;
    GetAdminZadirNrs(kassas, nullptr);
    double som = 0;
    for (long zadir : kassas)
        som = rondaf(som + BepaalUitgesteldBedrag(static_cast<int>(zadir), jaar, relatiePnt), 2);
    return som;
}

void GetOpenstaandeBedragen(int jaar, std::map<long, double>& bedragen) {
    bedragen.clear();
    std::vector<long> kassas;
    GetAdminZadirNrs(kassas, nullptr);
    std::unique_ptr<tv_kas_uitgesteld[]> buffer(new tv_kas_uitgesteld[kScanBlok]);
    for (long zadir : kassas) {
        t_FileUitgesteld uitg = UitgFile(static_cast<int>(zadir), true);
        const int32_t aantal = uitg.RecordCount(jaar);
        for (int32_t nr = 1; nr <= aantal; nr += kScanBlok) {
            const int32_t gelezen =
                uitg.Records(jaar, nr, std::min(kScanBlok, aantal - nr + 1), buffer.get());
            for (int32_t i = 0; i < gelezen; ++i) {
                const tv_kas_uitgesteld& r = buffer[i];
                if (r.relatiePnt <= 0) continue;
                double& b = bedragen[r.relatiePnt];
                b = rondaf(b + r.bedrag, 2);
            }
            if (gelezen <= 0) break;
        }
    }
    for (auto it = bedragen.begin(); it != bedragen.end();)
        it = rondaf(it->second, 2) == 0 ? bedragen.erase(it) : std::next(it);
}

bool GetAdminZadirNrs(std::vector<long>& nummers, TStrings* lijst) {
    if (lijst) lijst->Clear();
    std::vector<std::string> gevonden;
    if (ztlib::FindFiles((ztlib::Administratie::Object()->Pad() + "\\tolva???").str(), gevonden) &&
        !gevonden.empty()) {
        for (const std::string& naam : gevonden) {
            if (naam.size() != 8) continue;
            const long nr = StrToIntDef(AnsiString(naam.substr(5, 3)), 0);
            if (nr > 0) nummers.push_back(nr);
        }
        std::sort(nummers.begin(), nummers.end());
        if (lijst) {
            lijst->Add(_TAAL("(ALLE)"));
            for (long nr : nummers) lijst->Add(_TAAL("Zadir") + " " + IntToStr(nr));
        }
    }
    return !nummers.empty();
}

void KoppelRelatieIndex(int zadir, int jaar, long relatiePnt, long relatieNr, long mutNr) {
    MutatieScope scope(zadir);
    t_FileRelIndexHfd koppen(SKAddDir(c_NaamRelIndexHfd, zadir), ztlib::YEAR2, false, false);
    t_FileRelIndexLst lijst(SKAddDir(c_NaamRelIndexLst, zadir), ztlib::YEAR2, false, false);
    scope.Attach(koppen);
    scope.Attach(lijst);
    const int32_t nr = lijst.GetFreeRecord(jaar);
    auto rec = ztlib::LeegRecord<tv_kas_relindex_lst>();
    rec.relatieNr = static_cast<int32_t>(relatieNr);
    rec.mutNr = static_cast<int32_t>(mutNr);
    lijst.Store(jaar, nr, rec);
    lijst.VoegAchterKetting(jaar, nr, 0, koppen, static_cast<int32_t>(relatiePnt), 0);
    scope.Commit();
}

bool OntkoppelRelatieIndex(int zadir, int jaar, long relatiePnt, long mutNr) {
    MutatieScope scope(zadir);
    t_FileRelIndexHfd koppen(SKAddDir(c_NaamRelIndexHfd, zadir), ztlib::YEAR2, false, false);
    t_FileRelIndexLst lijst(SKAddDir(c_NaamRelIndexLst, zadir), ztlib::YEAR2, false, false);
    scope.Attach(koppen);
    scope.Attach(lijst);
    tv_kas_relindex_hfd kop = koppen.Record(jaar, static_cast<int32_t>(relatiePnt));
    int32_t gevonden = 0;
    lijst.LoopKeten(jaar, 0, kop.eerste, [&](int32_t nr, const tv_kas_relindex_lst& r) {
        if (r.mutNr != mutNr) return true;
        gevonden = nr;
        return false;
    });
    if (gevonden == 0) return false;
    lijst.NeemUitKetting(jaar, gevonden, 0, kop.eerste, kop.laatste);
    koppen.Store(jaar, static_cast<int32_t>(relatiePnt), kop);
    lijst.Store(jaar, gevonden, ztlib::LeegRecord<tv_kas_relindex_lst>());
    scope.Commit();
    return true;
}

void KoppelUitgesteldRecord(int zadir, int jaar, long mutNr, long relatiePnt, int dagNr, double bedrag,
                            TDateTime datum) {
    MutatieScope scope(zadir);
    t_FileUitgesteldPnt koppen(SKAddDir(c_NaamUitgesteldPnt, zadir), ztlib::YEAR2, false, false);
    t_FileUitgesteld uitg = UitgFile(zadir, false);
    scope.Attach(koppen);
    scope.Attach(uitg);
    auto rec = ztlib::LeegRecord<tv_kas_uitgesteld>();
    rec.dagNr = static_cast<int16_t>(dagNr);
    rec.relatiePnt = static_cast<int32_t>(relatiePnt);
    rec.bedrag = bedrag;
    Word j, m, d;
    DecodeDate(datum, j, m, d);
    rec.jaar = j;
    rec.maand = static_cast<uint8_t>(m);
    rec.dag = static_cast<uint8_t>(d);
    uitg.Store(jaar, static_cast<int32_t>(mutNr), rec);
    uitg.VoegAchterKetting(jaar, static_cast<int32_t>(mutNr), 0, koppen, static_cast<int32_t>(relatiePnt), 0);
    scope.Commit();
}

bool OntkoppelUitgesteldRecord(int zadir, int jaar, long mutNr) {
    MutatieScope scope(zadir);
    t_FileUitgesteldPnt koppen(SKAddDir(c_NaamUitgesteldPnt, zadir), ztlib::YEAR2, false, false);
    t_FileUitgesteld uitg = UitgFile(zadir, false);
    scope.Attach(koppen);
    scope.Attach(uitg);
    const tv_kas_uitgesteld rec = uitg.Record(jaar, static_cast<int32_t>(mutNr));
    if (rec.relatiePnt <= 0) return false;
    tv_kas_uitgesteld_pnt kop = koppen.Record(jaar, rec.relatiePnt);
    uitg.NeemUitKetting(jaar, static_cast<int32_t>(mutNr), 0, kop.eerste, kop.laatste);
    koppen.Store(jaar, rec.relatiePnt, kop);
    uitg.Store(jaar, static_cast<int32_t>(mutNr), ztlib::LeegRecord<tv_kas_uitgesteld>());
    scope.Commit();
    return true;
}

}  // namespace Devudo
