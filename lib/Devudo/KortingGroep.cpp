#include "Devudo/KortingGroep.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Zelto/files/Locks.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/storage/RecordJournal.h"

namespace Devudo {

namespace {

const char* const kLock = "orvkortgrp";
const char* const kHoofden = "orvkortgrp_hfd.dat";
const char* const kArtikelen = "orvkortgrp_art.dat";

using Hoofden = ztlib::RecordCache<orv_kortgroep_hfd>;
using Artikelen = ztlib::RecordCache<orv_kortgroep_art>;

Hoofden Lezer() {
    return Hoofden(kHoofden, ztlib::NONE, true, true);
}

KortingGroep::stArt UitRecord(const orv_kortgroep_art& r) {
    KortingGroep::stArt a;
    a.ArtNr = r.artnr;
    a.ArtNrPnt = r.artnrpnt;
    a.IsPrijs = (r.soort & 0xFF) != 0;
    a.KortPerc = r.percentage;
    a.KortPrijs = r.prijs;
    return a;
}

orv_kortgroep_art NaarRecord(const KortingGroep::stArt& a) {
    orv_kortgroep_art r;
    std::memset(&r, 0, sizeof r);
    r.artnr = static_cast<int32_t>(a.ArtNr);
    r.artnrpnt = static_cast<int32_t>(a.ArtNrPnt);
    r.soort = a.IsPrijs ? 1 : 0;
    r.percentage = a.KortPerc;
    r.prijs = a.KortPrijs;
    return r;
}

AnsiString Naam(const orv_kortgroep_hfd& h) {
    return AnsiString(std::string(h.naam, strnlen(h.naam, sizeof h.naam)));
}

// The record of the group's first entry of the article (number and record), or 0.
int32_t Zoek(Artikelen& artikelen, int32_t eerste, long artNr, long artNrPnt) {
    int32_t gevonden = 0;
    artikelen.LoopKeten(1, eerste, [&](int32_t nr, const orv_kortgroep_art& r) {
        if (r.artnr == artNr && r.artnrpnt == artNrPnt) gevonden = nr;
        return gevonden == 0;
    });
    return gevonden;
}

}  // namespace

bool KortingGroep::KortingGroep_Lock() {
    return ztlib::LockFile(kLock);
}

bool KortingGroep::KortingGroep_Unlock() {
    return ztlib::UnlockFile(kLock);
}

bool KortingGroep::LeesGroepen(std::vector<stGroep>& groepen, bool alle) const {
    Hoofden hoofden = Lezer();
    const int32_t n = std::max<int32_t>(hoofden.RecordCount(), GetMaxGroepen());
    for (int32_t i = 1; i <= n; ++i) {
        const orv_kortgroep_hfd h = hoofden.Record(i);
        const AnsiString naam = Naam(h);
        if (alle || h.aantal > 0 || !naam.IsEmpty()) groepen.push_back({i, naam, h.aantal});
    }
    return !groepen.empty();
}

bool KortingGroep::LeesGroep(int nr, stGroep& groep, std::vector<stArt>& artikelen) const {
    artikelen.clear();
    Hoofden hoofden = Lezer();
    const orv_kortgroep_hfd h = hoofden.Record(nr);
    groep = {nr, Naam(h), h.aantal};
    Artikelen lijst(kArtikelen, ztlib::NONE, true, true);
    lijst.LoopKeten(1, h.eerste, [&](int32_t, const orv_kortgroep_art& r) {
        artikelen.push_back(UitRecord(r));
        return true;
    });
    return true;
}

bool KortingGroep::SchrijfArtikelLijst(int nr, const std::vector<stArt>& artikelen) {
    Hoofden hoofden(kHoofden, ztlib::NONE, false, false);
    Artikelen lijst(kArtikelen, ztlib::NONE, false, false);
    ztlib::RecordJournal journaal(AnsiString(kLock) + ".jnl");
    journaal.Attach(hoofden);
    journaal.Attach(lijst);
    hoofden.Record(nr);
    lijst.VerwijderKetting(1, hoofden, nr, 1);
    for (const stArt& a : artikelen) {
        const int32_t rec = lijst.GetFreeRecord();
        lijst.Store(rec, NaarRecord(a));
        lijst.VoegAchterKetting(rec, 1, hoofden, nr, 1);
    }
    orv_kortgroep_hfd h = hoofden.Record(nr);
    h.aantal = static_cast<int32_t>(artikelen.size());
    hoofden.Store(nr, h);
    journaal.Commit();
    return true;
}

bool KortingGroep::LeesArtikel(int nr, long artNr, long artNrPnt, stArt& artikel) const {
    Hoofden hoofden = Lezer();
    const int32_t eerste = hoofden.Record(nr).eerste;
    Artikelen lijst(kArtikelen, ztlib::NONE, true, true);
    const int32_t rec = Zoek(lijst, eerste, artNr, artNrPnt);
    if (rec == 0) return false;
    artikel = UitRecord(lijst.Record(rec));
    return true;
}

bool KortingGroep::SchrijfArtikel(int nr, const stArt& artikel) {
    Hoofden hoofden(kHoofden, ztlib::NONE, false, false);
    Artikelen lijst(kArtikelen, ztlib::NONE, false, false);
    ztlib::RecordJournal journaal(AnsiString(kLock) + ".jnl");
    journaal.Attach(hoofden);
    journaal.Attach(lijst);
    const int32_t bestaand = Zoek(lijst, hoofden.Record(nr).eerste, artikel.ArtNr, artikel.ArtNrPnt);
    if (bestaand != 0) {
        orv_kortgroep_art r = lijst.Record(bestaand);
        const orv_kortgroep_art nieuw = NaarRecord(artikel);
        r.soort = nieuw.soort;
        r.percentage = nieuw.percentage;
        r.prijs = nieuw.prijs;
        lijst.Store(bestaand, r);
    } else {
        const int32_t rec = lijst.GetFreeRecord();
        lijst.Store(rec, NaarRecord(artikel));
        lijst.VoegAchterKetting(rec, 1, hoofden, nr, 1);
    }
    journaal.Commit();
    return true;
}

bool KortingGroep::VerwijderArtikel(int nr, long artNr, long artNrPnt) {
    Hoofden hoofden(kHoofden, ztlib::NONE, false, false);
    Artikelen lijst(kArtikelen, ztlib::NONE, false, false);
    ztlib::RecordJournal journaal(AnsiString(kLock) + ".jnl");
    journaal.Attach(hoofden);
    journaal.Attach(lijst);
    const int32_t rec = Zoek(lijst, hoofden.Record(nr).eerste, artNr, artNrPnt);
    if (rec == 0) return false;
    lijst.NeemUitKetting(rec, 1, hoofden, nr, 1);
    journaal.Commit();
    return true;
}

void KortingGroep::InlezenKortingen(const std::vector<long>& groepen) {
    m_Kortingen.clear();
    for (long nr : groepen) {
        stGroep groep;
        std::vector<stArt> artikelen;
        LeesGroep(static_cast<int>(nr), groep, artikelen);
        m_Kortingen.insert(m_Kortingen.end(), artikelen.begin(), artikelen.end());
    }
    std::stable_sort(m_Kortingen.begin(), m_Kortingen.end(),
                     [](const stArt& a, const stArt& b) { return a.ArtNrPnt < b.ArtNrPnt; });
}

bool KortingGroep::BepaalKorting(long artNrPnt, double& korting, double& prijs) const {
    korting = 0;
    prijs = 0;
    auto it = std::lower_bound(m_Kortingen.begin(), m_Kortingen.end(), artNrPnt,
                               [](const stArt& a, long pnt) { return a.ArtNrPnt < pnt; });
    bool gelopen = false, metPerc = false, metPrijs = false;
    for (; it != m_Kortingen.end() && it->ArtNrPnt == artNrPnt; ++it) {
        gelopen = true;
        if (!it->IsPrijs) {
            if (!metPerc || it->KortPerc > korting) korting = it->KortPerc;
            metPerc = true;
        } else if (!metPrijs || it->KortPrijs < prijs) {
            // The caller takes the price only while the percentage is 0, so
            // the lowest price is reported beside percentage entries too.
            prijs = it->KortPrijs;
            metPrijs = true;
        }
    }
    return gelopen && !(korting == 0 && prijs == 0);
}

}  // namespace Devudo
