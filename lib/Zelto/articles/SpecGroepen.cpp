#include "Zelto/articles/SpecGroepen.h"

#include <algorithm>
#include <cstring>

#include "Zelto/EZelto.h"
#include "Zelto/articles/Keten.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/storage/RecordJournal.h"

namespace ztlib {

const char* const c_FileArtSpecGrpNaam = "artspec.grp";
const char* const c_FileArtSpecRglNaam = "artspec.rgl";

namespace {

using GroepCache = RecordCache<WIN_aspec_grp>;
using ItemCache = RecordCache<WIN_aspec_rgl>;

constexpr int32_t kKop = 2;  // the record that anchors the group chain
// The journal of the lock that guards both files.
const char* const kJournaal = "artspec.jnl";

// Both files open for writing, in one journal scope.
struct Schrijver {
    // First in, last out: the caches leave the scope before it ends.
    RecordJournal journaal{kJournaal};
    GroepCache groepen{c_FileArtSpecGrpNaam, NONE, false, false};
    ItemCache items{c_FileArtSpecRglNaam, NONE, false, false};
    Schrijver() {
        journaal.Attach(groepen);
        journaal.Attach(items);
    }
    void Klaar() {
        journaal.Commit();
        groepen.CloseAll();
        items.CloseAll();
    }

    // Returns the item chain of group nr to the free list; the group's
    // anchors become 0 (the group record is written when it had items).
    void VrijItems(int32_t nr) { items.VerwijderKetting(0, groepen, nr, 0); }
    int32_t NieuweGroep(const AnsiString& naam) {
        WIN_aspec_grp r = LeegRecord<WIN_aspec_grp>();
        SchrijfNaamVeld(r.naam, 40, naam);
        const int32_t n = groepen.GetFreeRecord();
        groepen.Store(n, r);
        return n;
    }
    void Hernoem(int32_t nr, const AnsiString& naam) {
        WIN_aspec_grp r = groepen.Record(nr);
        SchrijfNaamVeld(r.naam, 40, naam);
        groepen.Store(nr, r);
    }
};

// The stored group records in chain order.
std::vector<int32_t> GroepKeten(GroepCache& groepen) {
    std::vector<int32_t> keten;
    KetenLoop loop(groepen, WIN_aspec_grp::ReservedRecs());
    for (int32_t n = groepen.Record(kKop).eersteItem; n > 0; n = groepen.Record(n).volgende) {
        loop.Stap(n, "ArtSpecLeesGroepen");
        keten.push_back(n);
    }
    return keten;
}

}  // namespace

bool ArtSpecLeesGroepen(std::vector<SpecGroep>& groepen) {
    groepen.clear();
    GroepCache cache(c_FileArtSpecGrpNaam, NONE, true, false);
    for (int32_t n : GroepKeten(cache)) {
        const WIN_aspec_grp r = cache.Record(n);
        groepen.push_back(SpecGroep{n, LeesNaamVeld(r.naam, sizeof r.naam)});
    }
    return true;
}

bool ArtSpecGroepToevoegen(SpecGroep& groep) {
    Schrijver s;
    const int32_t n = s.NieuweGroep(groep.naam);
    s.groepen.VoegAchterKetting(n, 0, s.groepen, kKop, 0);
    s.Klaar();
    groep.id = n;
    return true;
}

bool ArtSpecGroepWijzigen(const SpecGroep& groep) {
    ZT_PRECONDITION(groep.id > 0);
    GroepCache cache(c_FileArtSpecGrpNaam, NONE, false, false);
    WIN_aspec_grp r = cache.Record(groep.id);
    SchrijfNaamVeld(r.naam, 40, groep.naam);
    cache.Store(groep.id, r);
    return true;
}

bool ArtSpecGroepVerwijderen(const SpecGroep& groep) {
    ZT_PRECONDITION(groep.id > 0);
    Schrijver s;
    s.VrijItems(groep.id);
    s.groepen.NeemUitKetting(groep.id, 0, s.groepen, kKop, 0);
    s.groepen.FreeRecord(groep.id);
    s.Klaar();
    return true;
}

bool ArtSpecSchrijfGroepen(std::vector<SpecGroep> groepen) {
    Schrijver s;
    WIN_aspec_grp kop = s.groepen.Record(kKop);
    int32_t eerste = kop.eersteItem, laatste = kop.laatsteItem;
    for (int32_t n : GroepKeten(s.groepen)) {
        auto it = std::find_if(groepen.begin(), groepen.end(), [n](const SpecGroep& g) { return g.id == n; });
        if (it != groepen.end()) {
            s.Hernoem(n, it->naam);
            groepen.erase(it);
        } else {
            // The group's items go back to the free list with it, so the
            // item file does not grow with every removed group.
            s.VrijItems(n);
            s.groepen.NeemUitKetting(n, 0, eerste, laatste);
            s.groepen.FreeRecord(n);
        }
    }
    for (const SpecGroep& g : groepen) {
        const int32_t n = s.NieuweGroep(g.naam);
        s.groepen.VoegAchterKetting(n, 0, eerste, laatste);
    }
    kop = s.groepen.Record(kKop);
    kop.eersteItem = eerste;
    kop.laatsteItem = laatste;
    s.groepen.Store(kKop, kop);
    s.Klaar();
    return true;
}

bool SaveGroepen(const std::vector<SpecGroep>& groepen) {
    std::vector<SpecGroep> opgeslagen;
    ArtSpecLeesGroepen(opgeslagen);
    if (opgeslagen.size() != groepen.size()) return false;
    for (const SpecGroep& o : opgeslagen)
        if (std::none_of(groepen.begin(), groepen.end(), [&](const SpecGroep& g) { return g.id == o.id; }))
            return false;
    if (groepen.empty()) return true;
    Schrijver s;
    WIN_aspec_grp kop = s.groepen.Record(kKop);
    kop.eersteItem = groepen.front().id;
    kop.laatsteItem = groepen.back().id;
    s.groepen.Store(kKop, kop);
    for (size_t i = 0; i < groepen.size(); ++i) {
        WIN_aspec_grp r = s.groepen.Record(groepen[i].id);
        r.vorige = i > 0 ? groepen[i - 1].id : 0;
        r.volgende = i + 1 < groepen.size() ? groepen[i + 1].id : 0;
        s.groepen.Store(groepen[i].id, r);
    }
    s.Klaar();
    return true;
}

bool ArtSpecLeesItems(const SpecGroep& groep, std::vector<SpecItem>& items) {
    items.clear();
    ZT_PRECONDITION(groep.id > 0);
    GroepCache groepen(c_FileArtSpecGrpNaam, NONE, true, false);
    ItemCache cache(c_FileArtSpecRglNaam, NONE, true, false);
    KetenLoop loop(cache, WIN_aspec_rgl::ReservedRecs());
    for (int32_t n = groepen.Record(groep.id).eersteItem; n != 0;) {
        loop.Stap(n, "ArtSpecLeesItems");
        const WIN_aspec_rgl r = cache.Record(n);
        items.push_back(SpecItem{LeesNaamVeld(r.naam, sizeof r.naam), (r.vlaggen & 1) != 0});
        n = r.volgende;
    }
    return true;
}

bool ArtSpecSchrijfItems(const SpecGroep& groep, const std::vector<SpecItem>& items) {
    ZT_PRECONDITION(groep.id > 0);
    Schrijver s;
    s.VrijItems(groep.id);
    for (const SpecItem& item : items) {
        WIN_aspec_rgl r = LeegRecord<WIN_aspec_rgl>();
        r.groepId = groep.id;
        SchrijfNaamVeld(r.naam, 40, item.naam);
        r.vlaggen = item.vlag ? 1 : 0;
        const int32_t c = s.items.GetFreeRecord();
        s.items.Store(c, r);
        s.items.VoegAchterKetting(c, 0, s.groepen, groep.id, 0);
    }
    s.Klaar();
    return true;
}

}  // namespace ztlib
