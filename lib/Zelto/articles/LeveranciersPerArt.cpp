#include "Zelto/articles/LeveranciersPerArt.h"

#include <cstdio>

#include "Zelto/files/Locks.h"
#include "Zelto/storage/RecordJournal.h"
#include "rtl/Classes.h"
#include "system/ScopeExit.h"

namespace ztlib {

namespace {

const char* const kLock = "voor";
constexpr int32_t kBlok = 65535 / static_cast<int32_t>(sizeof(WIN_multi_inkprijs_lev));

}  // namespace

MultiInkPrijsLev::MultiInkPrijsLev(const WIN_multi_inkprijs_lev& rec)
    : datum(DatumToDate(rec.datum) + EncodeTime(rec.uur, rec.minuut, rec.seconde, 0)),
      relatienr(rec.relatienr),
      relatiepnt(rec.relatiepnt),
      naam(LeesNaamVeld(rec.naam, sizeof rec.naam)),
      artnrlev(LeesNaamVeld(rec.artnrlev, sizeof rec.artnrlev)),
      inkoopprijs(rec.inkoopprijs),
      artikelpnt(rec.artikelpnt) {}

LeveranciersPerArtAccess::LeveranciersPerArtAccess()
    : m_Pnt("voor_ipl.pnt", NONE, false, false),
      m_Hfd("voor_ipl.hfd", NONE, false, false),
      m_Voor(std::make_unique<TBestSource>(kLock)) {
    m_Voor->SetFlushMode(false);
}

LeveranciersPerArtAccess::~LeveranciersPerArtAccess() = default;

bool LeveranciersPerArtAccess::OpslaanLijst(long kaartnr, long recnr, const lstMultiInkPrijsLev& lijst,
                                            int voorkeur, bool lock) {
    if (lock && !LockFile(kLock)) return false;
    sys::ScopeExit vrij([lock] {
        if (!lock) return;
        try {
            UnlockFile(kLock);
        } catch (...) {
            // UnlockFile has shown it; a release on the way out lets nothing escape.
        }
    });
    const int32_t pnt = static_cast<int32_t>(recnr);
    // The chain, its pointer and the card change in one scope: a stop or an
    // error anywhere leaves all three as before or all three as after (the
    // card write joins this scope).
    RecordJournal journaal(AnsiString(kLock) + ".jnl");
    journaal.Attach(m_Pnt);
    journaal.Attach(m_Hfd);

    WIN_multi_inkprijs_lev_pnt kop = m_Pnt.Record(pnt);
    if (kop.eerste > 0) {
        int32_t laatste = -1;  // the pointer keeps no last link
        m_Hfd.VerwijderKetting(0, kop.eerste, laatste);
        kop.eerste = 0;
        m_Pnt.Store(pnt, kop);
    }
    int32_t eerste = 0, laatste = 0;
    for (const MultiInkPrijsLev& e : lijst) {
        WIN_multi_inkprijs_lev rec = LeegRecord<WIN_multi_inkprijs_lev>();
        rec.kaartnr = static_cast<int32_t>(kaartnr);
        rec.artikelpnt = pnt;
        rec.datum = DateToDatum(e.datum);
        const DOS_tijd_type tijd = TimeToTijd(e.datum);
        rec.uur = tijd.uur;
        rec.minuut = tijd.minuut;
        rec.seconde = tijd.seconde;
        rec.relatienr = e.relatienr;
        rec.relatiepnt = e.relatiepnt;
        SchrijfNaamVeld(rec.naam, 41, e.naam);
        SchrijfNaamVeld(rec.artnrlev, 31, e.artnrlev);
        rec.inkoopprijs = e.inkoopprijs;
        const int32_t nr = m_Hfd.GetFreeRecord();
        m_Hfd.Store(nr, rec);
        m_Hfd.VoegAchterKetting(nr, 0, eerste, laatste);
    }
    kop = m_Pnt.Record(pnt);
    kop.kaartnr = static_cast<int32_t>(kaartnr);
    kop.eerste = eerste;
    kop.voorkeur = static_cast<uint16_t>(voorkeur);
    m_Pnt.Store(pnt, kop);

    KaartBijwerken(recnr, lijst, voorkeur);
    journaal.Commit();
    if (lock) m_Voor->Flush();
    return true;
}

void LeveranciersPerArtAccess::KaartBijwerken(long recnr, const lstMultiInkPrijsLev& lijst, int voorkeur) {
    TBestSource& voor = *m_Voor;
    const int prijsVeld = voor.GetFieldNr(TBestSource::veldInkoopprijs);
    const int relatieVeld = voor.GetFieldNr(TBestSource::veldRelatieNr);
    const int naamVeld = voor.VeldZoek("leverancier", TBestSource::zmBegintMet);
    const int artnrVeld = voor.VeldZoek("artnr.lev", TBestSource::zmBegintMet);
    TStringList velden;
    voor.ReadRecordBasis(&velden, recnr, true, nullptr);
    if (lijst.empty()) {
        for (int veld : {prijsVeld, relatieVeld, naamVeld, artnrVeld})
            if (veld > 0) velden.Put(veld, "");
    } else {
        const size_t p = voorkeur > 0 && static_cast<size_t>(voorkeur) <= lijst.size() ? voorkeur - 1 : 0;
        const MultiInkPrijsLev& e = lijst[p];
        if (prijsVeld > 0) {
            // Formatted by the card file itself, in its own text form.
            voor.SetFieldDbl(prijsVeld, e.inkoopprijs, false, 2);
            TStringList kaart;
            voor.GetStringListS(&kaart);
            velden.Put(prijsVeld, kaart.Get(prijsVeld));
        }
        if (relatieVeld > 0) {
            char nr[16];
            std::snprintf(nr, sizeof nr, "%06d", static_cast<int>(e.relatienr));
            velden.Put(relatieVeld, nr);
        }
        if (naamVeld > 0) velden.Put(naamVeld, e.naam);
        if (artnrVeld > 0) velden.Put(artnrVeld, e.artnrlev);
    }
    voor.WriteRecordBasis(&velden, recnr, true, nullptr);
}

void LeveranciersPerArtAccess::InlezenLijst(long /*kaartnr*/, long recnr, lstMultiInkPrijsLev& lijst,
                                            int& voorkeur) {
    lijst.clear();
    const WIN_multi_inkprijs_lev_pnt kop = m_Pnt.Record(static_cast<int32_t>(recnr));
    voorkeur = kop.voorkeur;
    KetenLoop loop(m_Hfd, WIN_multi_inkprijs_lev::ReservedRecs());
    for (int32_t nr = kop.eerste; nr > 0;) {
        loop.Stap(nr, "LeveranciersPerArtAccess::InlezenLijst");
        const WIN_multi_inkprijs_lev rec = m_Hfd.Record(nr);
        lijst.emplace_back(rec);
        nr = rec.volgende;
    }
}

void LeveranciersPerArtAccess::ZoekVanLeverancier(long relatienr, long relatiepnt, lstMultiInkPrijsLev& lijst,
                                                  t_Voortgang voortgang) {
    ScanLev scan;
    scan.relatienr = static_cast<int32_t>(relatienr);
    scan.relatiepnt = static_cast<int32_t>(relatiepnt);
    scan.lijst = &lijst;
    scan.voortgang = std::move(voortgang);
    scan.aantal = m_Hfd.RecordCount();
    std::vector<WIN_multi_inkprijs_lev> blok(static_cast<size_t>(kBlok));
    for (int32_t start = 2; start <= scan.aantal; start += kBlok) {
        const int32_t n = std::min(kBlok, scan.aantal - start + 1);
        m_Hfd.Records(start, n, blok.data());
        for (int32_t i = 0; i < n; ++i) {
            const WIN_multi_inkprijs_lev& rec = blok[static_cast<size_t>(i)];
            if (rec.relatienr == scan.relatienr && rec.relatiepnt == scan.relatiepnt) lijst.emplace_back(rec);
            if (scan.voortgang &&
                !scan.voortgang(static_cast<int>(static_cast<int64_t>(start + i) * 1000 / scan.aantal)))
                return;
        }
    }
}

}  // namespace ztlib
