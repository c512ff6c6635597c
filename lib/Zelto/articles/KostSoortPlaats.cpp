#include "Zelto/articles/KostSoortPlaats.h"

#include <cstdio>

#include "Zelto/files/Locks.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/storage/RecordJournal.h"
#include "system/ScopeExit.h"

namespace ztlib {

namespace {

const char* const kLock = "finad";

AnsiString TweeCijfers(int n) {
    char tekst[16];
    std::snprintf(tekst, sizeof tekst, "%02d", n);
    return tekst;
}

AnsiString OfVraagteken(const AnsiString& tekst) {
    return tekst.IsEmpty() ? AnsiString("(?)") : tekst;
}

}  // namespace

bool clKostSoortPlaats::Inlezen(int jaar) {
    if (jaar == m_Jaar) return true;
    m_Jaar = jaar;
    m_Soorten.clear();
    RecordCache<WIN_kostsoort_strukt> soorten("kostsoort", YEAR2, true, false);
    RecordCache<WIN_kostplaats_strukt> plaatsen("kostplaats", YEAR2, true, false);
    for (int i = 1; i <= m_AantalSoorten; ++i) {
        const WIN_kostsoort_strukt rec = soorten.Record(jaar, i);
        stKostSoort soort;
        soort.nr = rec.nr != 0 ? rec.nr : static_cast<short>(i);
        soort.omschr = LeesNaamVeld(rec.omschr, sizeof rec.omschr);
        for (int p = 1; p <= m_AantalPlaatsen; ++p)
            soort.plaatsen.push_back({static_cast<short>(p), AnsiString()});
        KetenLoop loop(plaatsen, jaar, WIN_kostplaats_strukt::ReservedRecs());
        for (int32_t nr = rec.eerste; nr > 0;) {
            loop.Stap(nr, "clKostSoortPlaats::Inlezen");
            const WIN_kostplaats_strukt plaats = plaatsen.Record(jaar, nr);
            if (plaats.nr >= 1 && plaats.nr <= m_AantalPlaatsen)
                soort.plaatsen[plaats.nr - 1].omschr = LeesNaamVeld(plaats.omschr, sizeof plaats.omschr);
            nr = plaats.volgende;
        }
        m_Soorten.push_back(soort);
    }
    return true;
}

bool clKostSoortPlaats::Opslaan(int jaar) {
    if (!LockFile(kLock)) return false;
    sys::ScopeExit vrij([] {
        try {
            UnlockFile(kLock);
        } catch (...) {
            // UnlockFile has shown it; a release on the way out lets nothing escape.
        }
    });
    RecordCache<WIN_kostsoort_strukt> soorten("kostsoort", YEAR2, false, false);
    RecordCache<WIN_kostplaats_strukt> plaatsen("kostplaats", YEAR2, false, false);
    // Freeing and rewriting the chains of 99 types is one store: a stop in
    // the middle leaves the year's files as they were.
    RecordJournal journaal(AnsiString(kLock) + ".jnl");
    journaal.Attach(soorten);
    journaal.Attach(plaatsen);
    for (size_t i = 0; i < m_Soorten.size(); ++i) {
        const int32_t recnr = static_cast<int32_t>(i + 1);
        const stKostSoort& soort = m_Soorten[i];
        WIN_kostsoort_strukt rec = soorten.Record(jaar, recnr);
        rec.nr = soort.nr;
        SchrijfNaamVeld(rec.omschr, 40, soort.omschr);
        if (rec.eerste > 0) plaatsen.VerwijderKetting(jaar, 0, rec.eerste, rec.laatste);
        for (const stKostPlaats& plaats : soort.plaatsen) {
            if (plaats.omschr.Trim().IsEmpty()) continue;
            WIN_kostplaats_strukt nieuw = LeegRecord<WIN_kostplaats_strukt>();
            nieuw.soort = recnr;
            nieuw.nr = plaats.nr;
            SchrijfNaamVeld(nieuw.omschr, 40, plaats.omschr);
            const int32_t nr = plaatsen.GetFreeRecord(jaar);
            plaatsen.Store(jaar, nr, nieuw);
            plaatsen.VoegAchterKetting(jaar, nr, 0, rec.eerste, rec.laatste);
        }
        soorten.Store(jaar, recnr, rec);
    }
    journaal.Commit();
    return true;
}

AnsiString clKostSoortPlaats::GetOmschr(int soort, int plaats) const {
    if (soort == 0) return AnsiString();
    AnsiString soortTekst, plaatsTekst;
    for (const stKostSoort& s : m_Soorten) {
        if (s.nr != soort) continue;
        soortTekst = s.omschr;
        for (const stKostPlaats& p : s.plaatsen)
            if (p.nr == plaats) {
                plaatsTekst = p.omschr;
                break;
            }
        break;
    }
    AnsiString tekst = TweeCijfers(soort) + " " + OfVraagteken(soortTekst);
    if (plaats > 0)
        tekst += " / " + TweeCijfers(soort) + "." + TweeCijfers(plaats) + " " + OfVraagteken(plaatsTekst);
    return tekst;
}

}  // namespace ztlib
