#include "Zelto/articles/KleurMaat.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "Zelto/articles/Keten.h"
#include "Zelto/files/Locks.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/storage/RecordJournal.h"
#include "Zelto/storage/TekstLijst.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"
#include "system/ScopeExit.h"

namespace ztlib {

namespace {

constexpr int32_t kKop = 2;  // anchors the chain of lists
constexpr int kNaamLengte = 22;

// The files of the size lists or of the colour lists.
struct Lijsten {
    const char* hfd;
    const char* sub;
    const char* journaal;  // named after the lock the writers hold
};
const Lijsten kMaten{"maatlst.hfd", "maatlst.sub", "maatlst.jnl"};
const Lijsten kKleuren{"kleurlst.hfd", "kleurlst.sub", "kleurlst.jnl"};

using KopCache = RecordCache<WIN_maatlst_hfd>;

template <class L>
void Inlezen(const Lijsten& f, std::vector<L>& lijsten) {
    lijsten.clear();
    KopCache kop(f.hfd, NONE, true, false);
    KetenLoop loop(kop, WIN_maatlst_hfd::ReservedRecs());
    for (int32_t n = kop.Record(kKop).volgende; n > 0;) {
        loop.Stap(n, "MaatLijstenInlezen");
        const WIN_maatlst_hfd r = kop.Record(n);
        lijsten.emplace_back(LeesNaamVeld(r.naam, sizeof r.naam), n);
        n = r.volgende;
    }
}

template <class L>
void Toevoegen(const Lijsten& f, L& lijst) {
    RecordJournal journaal(f.journaal);
    KopCache kop(f.hfd, NONE, false, false);
    journaal.Attach(kop);
    WIN_maatlst_hfd r = LeegRecord<WIN_maatlst_hfd>();
    SchrijfNaamVeld(r.naam, kNaamLengte, lijst.naam);
    const int32_t n = kop.GetFreeRecord();
    kop.Store(n, r);
    kop.VoegAchterKetting(n, 0, kop, kKop, 0);
    journaal.Commit();
    lijst.rec = n;
}

template <class L>
void Wijzigen(const Lijsten& f, const L& lijst) {
    ZT_PRECONDITION(lijst.rec > 0);
    KopCache kop(f.hfd, NONE, false, false);
    WIN_maatlst_hfd r = kop.Record(lijst.rec);
    SchrijfNaamVeld(r.naam, kNaamLengte, lijst.naam);
    kop.Store(lijst.rec, r);
}

template <class L>
void Verwijderen(const Lijsten& f, const L& lijst) {
    ZT_PRECONDITION(lijst.rec > 0);
    RecordJournal journaal(f.journaal);
    KopCache kop(f.hfd, NONE, false, false);
    t_TekstCache sub(f.sub, NONE, false, false);
    journaal.Attach(kop);
    journaal.Attach(sub);
    LeegTekstLijstFile(sub, kop.Record(lijst.rec).eersteItem);
    kop.NeemUitKetting(lijst.rec, 0, kop, kKop, 0);
    kop.FreeRecord(lijst.rec);
    journaal.Commit();
}

template <class L>
void LeesItems(const Lijsten& f, const L& lijst, std::vector<AnsiString>& items) {
    items.clear();
    ZT_PRECONDITION(lijst.rec > 0);
    KopCache kop(f.hfd, NONE, true, false);
    const int32_t eerste = kop.Record(lijst.rec).eersteItem;
    kop.CloseAll();
    LeesTekstLijst(f.sub, eerste, items);
}

template <class L>
void SchrijfItems(const Lijsten& f, const L& lijst, const std::vector<AnsiString>& items) {
    ZT_PRECONDITION(lijst.rec > 0);
    RecordJournal journaal(f.journaal);
    KopCache kop(f.hfd, NONE, false, false);
    t_TekstCache sub(f.sub, NONE, false, false);
    journaal.Attach(kop);
    journaal.Attach(sub);
    WIN_maatlst_hfd r = kop.Record(lijst.rec);
    r.eersteItem = static_cast<int32_t>(SchrijfTekstLijstFile(sub, r.eersteItem, items, lijst.rec));
    kop.Store(lijst.rec, r);
    journaal.Commit();
}

// The stored text cut or padded with blanks to width, then NULs.
void VastVeld(char* veld, size_t grootte, int breedte, const AnsiString& tekst) {
    std::string s = tekst.str().substr(0, static_cast<size_t>(breedte));
    s.resize(static_cast<size_t>(breedte), ' ');
    std::memset(veld, 0, grootte);
    std::memcpy(veld, s.data(), s.size());
}

const char* const kVolgNrBestand = "artgrpkleurvolgnr.zltd";
const char* const kVolgNrLock = "artgrpkleurvolgnr";

// The record of a group and colour; 0 when the pair has none.
int32_t VolgNrRecord(int32_t groep, int32_t kleur) {
    if (groep < 1 || kleur < 1 || kleur > 100) return 0;
    const int64_t nr = (static_cast<int64_t>(groep) - 1) * 100 + kleur;
    return nr <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(nr) : 0;
}

}  // namespace

bool MaatLijstenInlezen(std::vector<MaatLijst>& lijsten) {
    Inlezen(kMaten, lijsten);
    return true;
}
bool MaatLijstToevoegen(MaatLijst& lijst) {
    Toevoegen(kMaten, lijst);
    return true;
}
bool MaatLijstWijzigen(const MaatLijst& lijst) {
    Wijzigen(kMaten, lijst);
    return true;
}
bool MaatLijstVerwijderen(const MaatLijst& lijst) {
    Verwijderen(kMaten, lijst);
    return true;
}
bool MaatLijstLeesItems(const MaatLijst& lijst, std::vector<AnsiString>& items) {
    LeesItems(kMaten, lijst, items);
    return true;
}
bool MaatLijstSchrijfItems(const MaatLijst& lijst, const std::vector<AnsiString>& items) {
    SchrijfItems(kMaten, lijst, items);
    return true;
}
bool KleurLijstenInlezen(std::vector<KleurLijst>& lijsten) {
    Inlezen(kKleuren, lijsten);
    return true;
}
bool KleurLijstToevoegen(KleurLijst& lijst) {
    Toevoegen(kKleuren, lijst);
    return true;
}
bool KleurLijstWijzigen(const KleurLijst& lijst) {
    Wijzigen(kKleuren, lijst);
    return true;
}
bool KleurLijstVerwijderen(const KleurLijst& lijst) {
    Verwijderen(kKleuren, lijst);
    return true;
}
bool KleurLijstLeesItems(const KleurLijst& lijst, std::vector<AnsiString>& items) {
    LeesItems(kKleuren, lijst, items);
    return true;
}
bool KleurLijstSchrijfItems(const KleurLijst& lijst, const std::vector<AnsiString>& items) {
    SchrijfItems(kKleuren, lijst, items);
    return true;
}

bool GetAlleMaatLijsten(std::vector<stAlleMaatLijsten>& lijsten) {
    lijsten.clear();
    std::vector<MaatLijst> koppen;
    MaatLijstenInlezen(koppen);
    for (const MaatLijst& kop : koppen) {
        lijsten.emplace_back();
        MaatLijstLeesItems(kop, lijsten.back().maten);
    }
    return !lijsten.empty();
}

int32_t stAlleMaatLijsten::GetMaatIdx(const AnsiString& maat) const {
    for (size_t i = 0; i < maten.size(); ++i)
        if (AnsiSameText(maten[i], maat)) return static_cast<int32_t>(i);
    return -1;
}

bool stMaat::operator==(const AnsiString& tekst) const {
    return AnsiSameText(naam, tekst);
}
bool stMaat::operator<(const stMaat& ander) const {
    return AnsiCompareText(naam, ander.naam) < 0;
}
bool stKleur::operator==(const AnsiString& tekst) const {
    return AnsiSameText(naam, tekst);
}
bool stKleur::operator<(const stKleur& ander) const {
    return AnsiCompareText(naam, ander.naam) < 0;
}

bool KleurNrsLezen(std::vector<AnsiString>& namen) {
    namen.assign(1000, AnsiString());
    RecordCache<WIN_kleur_nrs> cache("kleurnrs", NONE, true, false);
    std::vector<WIN_kleur_nrs> records(999);
    const int32_t gelezen = cache.Records(1, 999, records.data());
    for (int32_t n = 1; n <= gelezen; ++n) {
        const WIN_kleur_nrs& r = records[static_cast<size_t>(n - 1)];
        namen[static_cast<size_t>(n)] = LeesNaamVeld(r.naam, sizeof r.naam).Trim();
    }
    return true;
}

bool KleurNrsSchrijven(const std::vector<AnsiString>& namen) {
    std::vector<WIN_kleur_nrs> records(999);
    for (size_t n = 1; n <= 999; ++n)
        VastVeld(records[n - 1].naam, sizeof records[n - 1].naam, 79,
                 n < namen.size() ? namen[n] : AnsiString());
    RecordCache<WIN_kleur_nrs> cache("kleurnrs", NONE, false, true);
    cache.Storen(1, 999, records.data());
    return true;
}

bool ArtGrpsNrsLezen(std::vector<ArtGrpsNrsLijst>& groepen) {
    groepen.assign(10000, ArtGrpsNrsLijst());
    for (size_t i = 0; i < groepen.size(); ++i) groepen[i].groep = static_cast<int32_t>(i);
    RecordCache<WIN_art_grps_nrs> cache("artgrpsnrs.zltd", NONE, true, false);
    cache.Scan(1, [&](int32_t, const WIN_art_grps_nrs& r) {
        // A record naming a group outside the table is passed over.
        if (r.groep < 0 || r.groep >= 10000) return true;
        ArtGrpsNrsLijst& g = groepen[static_cast<size_t>(r.groep)];
        g.naam = LeesNaamVeld(r.naam, sizeof r.naam).Trim();
        g.omzgroep = r.omzgroep;
        g.omzcode = r.omzcode;
        g.btwcode = r.btwcode;
        g.mitex_code = r.mitex_code >= 'A' && r.mitex_code <= 'Z' ? r.mitex_code : ' ';
        return true;
    });
    return true;
}

bool ArtGrpsNrsSchrijven(const std::vector<ArtGrpsNrsLijst>& groepen) {
    std::vector<WIN_art_grps_nrs> records;
    for (size_t i = 1; i < std::min<size_t>(groepen.size(), 10000); ++i) {
        const ArtGrpsNrsLijst& g = groepen[i];
        if (g.naam.Trim().IsEmpty()) continue;
        WIN_art_grps_nrs r = LeegRecord<WIN_art_grps_nrs>();
        r.groep = static_cast<int32_t>(i);
        VastVeld(r.naam, sizeof r.naam, 40, g.naam);
        r.omzgroep = g.omzgroep;
        r.omzcode = g.omzcode;
        r.btwcode = g.btwcode;
        r.mitex_code = g.mitex_code;
        records.push_back(r);
    }
    // Emptied and written in one scope: a stop in between keeps the old table.
    RecordJournal journaal("artgrpsnrs.jnl");
    RecordCache<WIN_art_grps_nrs> cache("artgrpsnrs.zltd", NONE, false, false);
    journaal.Attach(cache);
    cache.Clear();
    if (!records.empty()) cache.Storen(1, static_cast<int32_t>(records.size()), records.data());
    journaal.Commit();
    return true;
}

int32_t GetArtGroepKleurVolgNr(int32_t groep, int32_t kleur) {
    // Colours above 100 would count on the records of the next group.
    const int32_t nr = VolgNrRecord(groep, kleur);
    if (nr == 0) throw Exception("Ongeldig groep- of kleurnr!");
    if (!LockFile(kVolgNrLock)) return 0;
    sys::ScopeExit vrij([] { UnlockFile(kVolgNrLock); });
    RecordCache<WIN_artgroepkleur_volgnr> cache(kVolgNrBestand, NONE, false, true);
    WIN_artgroepkleur_volgnr r = cache.Record(nr);
    r.groep = groep;
    r.kleur = kleur;
    ++r.volgnr;
    cache.Store(nr, r);
    return r.volgnr;
}

void HerstelArtGroepKleurVolgNr(int32_t groep, int32_t kleur, int32_t volgnr) {
    const int32_t nr = VolgNrRecord(groep, kleur);
    if (nr == 0 || volgnr < 1) return;
    if (!LockFile(kVolgNrLock)) return;
    sys::ScopeExit vrij([] { UnlockFile(kVolgNrLock); });
    RecordCache<WIN_artgroepkleur_volgnr> cache(kVolgNrBestand, NONE, false, true);
    WIN_artgroepkleur_volgnr r = cache.Record(nr);
    if (r.volgnr != volgnr) return;
    --r.volgnr;
    cache.Store(nr, r);
}

namespace {

// Letter sizes in their natural order.
const char* const kLetterMaten[] = {"8xs", "8es", "7xs", "7es", "6xs", "6es", "5xs", "5es", "4xs",
                                    "4es", "3xs", "3es", "xxs", "ees", "xs",  "es",  "s",   "m",
                                    "l",   "xl",  "el",  "xxl", "eel", "3xl", "3el", "4xl", "4el",
                                    "5xl", "5el", "6xl", "6el", "7xl", "7el", "8xl", "8el"};
constexpr int32_t kLetterBasis = 100000000;

// The number made of all digits of a size; 0 when it has none or is too large.
int32_t CijferWaarde(const AnsiString& maat) {
    int64_t waarde = 0;
    for (char c : maat.str()) {
        if (c < '0' || c > '9') continue;
        waarde = waarde * 10 + (c - '0');
        if (waarde > std::numeric_limits<int32_t>::max()) return 0;
    }
    return static_cast<int32_t>(waarde);
}

}  // namespace

void KmbSortMaten(std::vector<AnsiString>& maten, const std::vector<stAlleMaatLijsten>& lijsten) {
    std::vector<std::pair<int32_t, AnsiString>> gepaard;
    std::vector<AnsiString> gewoon, onbekend;
    int32_t hoogste = -1;
    auto paar = [&](int32_t sortNr, const AnsiString& maat) {
        gepaard.emplace_back(sortNr, maat);
        hoogste = std::max(hoogste, sortNr);
    };

    for (const AnsiString& maat : maten) {
        const std::string klein = AnsiLowerCase(maat).str();
        if (std::none_of(klein.begin(), klein.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
            gewoon.push_back(maat);
            continue;
        }
        const int aantal = static_cast<int>(std::size(kLetterMaten));
        int gevonden = -1;
        for (int i = 0; i < aantal && gevonden < 0; ++i)
            if (klein == kLetterMaten[i]) gevonden = i;
        if (gevonden >= 0) {
            paar(kLetterBasis + gevonden, maat);
            continue;
        }
        for (int i = 0; i < aantal && gevonden < 0; ++i)
            if (klein.rfind(kLetterMaten[i], 0) == 0) gevonden = i;
        if (gevonden >= 0)
            paar(kLetterBasis + 100 + gevonden, maat);
        else
            onbekend.push_back(maat);
    }

    if (!gewoon.empty()) {
        auto bevatAlle = [&](const stAlleMaatLijsten& l) {
            return std::all_of(gewoon.begin(), gewoon.end(), [&](const AnsiString& m) {
                return std::find(l.maten.begin(), l.maten.end(), m) != l.maten.end();
            });
        };
        auto lijst = std::find_if(lijsten.begin(), lijsten.end(), bevatAlle);
        if (lijst != lijsten.end()) {
            for (size_t i = 0; i < lijst->maten.size(); ++i)
                if (std::find(gewoon.begin(), gewoon.end(), lijst->maten[i]) != gewoon.end())
                    paar(static_cast<int32_t>(i), lijst->maten[i]);
        } else {
            for (const AnsiString& maat : gewoon) paar(CijferWaarde(maat), maat);
        }
    }

    std::sort(onbekend.begin(), onbekend.end(),
              [](const AnsiString& a, const AnsiString& b) { return a.str() < b.str(); });
    const int32_t basis = hoogste;
    for (size_t i = 0; i < onbekend.size(); ++i) paar(basis + 1 + static_cast<int32_t>(i), onbekend[i]);

    std::sort(gepaard.begin(), gepaard.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    maten.clear();
    for (auto& p : gepaard) maten.push_back(std::move(p.second));
}

}  // namespace ztlib
