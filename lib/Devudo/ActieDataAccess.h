#pragma once
// The promotion sets on disk: three record files of the administration,
// "setprijs.grp" (groups, chained through records 2's anchors),
// "setprijs.set" (the sets of a group, chained from the group) and
// "setprijs.rgl" (the items of a set, chained from the set); record 1 of
// each heads its free list.
//
// Writers hold the named lock "prijsset" around each write or removal; every
// write or removal runs in one journal scope "prijsset.jnl", so a stop leaves
// the sets as they were before it or as they are after it. Readers take no
// lock.
#include <cstddef>
#include <cstdint>
#include <set>

#include "Devudo/ActieSets.h"
#include "Zelto/EZelto.h"
#include "Zelto/storage/DosDatum.h"
#include "Zelto/storage/RecordCache.h"

namespace Devudo {

#pragma pack(push, 1)

struct set_groep_strukt {
    static constexpr std::size_t kStoredSize = 88;
    char omschrijving[40];
    ztlib::stDatumDisk begin;
    ztlib::stDatumDisk eind;
    uint8_t vlaggen;  // bit 0: active
    uint8_t reserve1[3];
    int32_t eersteSet;
    int32_t laatsteSet;
    int32_t vorige;    // record 2: the last group
    int32_t volgende;  // record 2: the first group; record 1 and free records: next free
    uint8_t reserve2[16];

    static int ReservedRecs() { return 2; }
    int32_t GetVrijeLijst() const { return volgende; }
    void SetVrijeLijst(int32_t v) { volgende = v; }
    int32_t GetAn(int) const { return volgende; }
    void SetAn(int, int32_t v) { volgende = v; }
    int32_t GetVn(int) const { return vorige; }
    void SetVn(int, int32_t v) { vorige = v; }
    // Chain 1: the group chain (anchors in record 2); chain 2: the group's sets.
    int32_t GetEerste(int pnt_ket) const;
    int32_t GetLaatste(int pnt_ket) const;
    void SetEerste(int pnt_ket, int32_t v);
    void SetLaatste(int pnt_ket, int32_t v);
};

struct set_strukt {
    static constexpr std::size_t kStoredSize = 104;
    char omschrijving[40];
    int32_t omzetgroep;
    uint8_t btwcode;
    uint8_t vlaggen;  // bit 0: stKorting; bit 1: EX mode
    uint8_t reserve1[2];
    double prijs;
    double korting;
    int32_t eersteItem;
    int32_t laatsteItem;
    int32_t vorige;
    int32_t volgende;  // record 1 and free records: next free
    int32_t groep;
    uint8_t reserve2[20];

    static int ReservedRecs() { return 1; }
    int32_t GetVrijeLijst() const { return volgende; }
    void SetVrijeLijst(int32_t v) { volgende = v; }
    int32_t GetAn(int) const { return volgende; }
    void SetAn(int, int32_t v) { volgende = v; }
    int32_t GetVn(int) const { return vorige; }
    void SetVn(int, int32_t v) { vorige = v; }
    // The item chain.
    int32_t GetEerste(int) const { return eersteItem; }
    int32_t GetLaatste(int) const { return laatsteItem; }
    void SetEerste(int, int32_t v) { eersteItem = v; }
    void SetLaatste(int, int32_t v) { laatsteItem = v; }
};

struct set_item_strukt {
    static constexpr std::size_t kStoredSize = 44;
    uint8_t reserve[4];
    double aantal;
    int32_t artnr;
    int32_t artnrpnt;
    int32_t vorige;
    int32_t volgende;  // record 1 and free records: next free
    double prijs;      // kind ktPrijs
    double korting;    // kind ktPercentage

    static int ReservedRecs() { return 1; }
    int32_t GetVrijeLijst() const { return volgende; }
    void SetVrijeLijst(int32_t v) { volgende = v; }
    int32_t GetAn(int) const { return volgende; }
    void SetAn(int, int32_t v) { volgende = v; }
    int32_t GetVn(int) const { return vorige; }
    void SetVn(int, int32_t v) { vorige = v; }
};

#pragma pack(pop)

static_assert(offsetof(set_groep_strukt, begin) == 40 && offsetof(set_groep_strukt, eind) == 46 &&
              offsetof(set_groep_strukt, vlaggen) == 52 && offsetof(set_groep_strukt, eersteSet) == 56 &&
              offsetof(set_groep_strukt, vorige) == 64 && offsetof(set_groep_strukt, volgende) == 68 &&
              sizeof(set_groep_strukt) == 88);
static_assert(offsetof(set_strukt, omzetgroep) == 40 && offsetof(set_strukt, btwcode) == 44 &&
              offsetof(set_strukt, vlaggen) == 45 && offsetof(set_strukt, prijs) == 48 &&
              offsetof(set_strukt, eersteItem) == 64 && offsetof(set_strukt, vorige) == 72 &&
              offsetof(set_strukt, groep) == 80 && sizeof(set_strukt) == 104);
static_assert(offsetof(set_item_strukt, aantal) == 4 && offsetof(set_item_strukt, artnr) == 12 &&
              offsetof(set_item_strukt, vorige) == 20 && offsetof(set_item_strukt, prijs) == 28 &&
              offsetof(set_item_strukt, korting) == 36 && sizeof(set_item_strukt) == 44);

enum t_ActieSetGroepReadOption { agroActief = 0, agroNietActief = 1, agroMetSets = 2 };
enum t_ActieSetReadOption { asroMetItems = 0 };
using t_ActieSetGroepReadOptions = std::set<t_ActieSetGroepReadOption>;
using t_ActieSetReadOptions = std::set<t_ActieSetReadOption>;

class ActieDataAccess {
public:
    // Opens its own caches of the three files.
    ActieDataAccess();

    // Starts a search over the group chain: groups whose period overlaps
    // begin .. eind (whole days, both inclusive; 0 leaves that side open)
    // and whose active flag the options ask for. EMLInvalidArgument without
    // agroActief or agroNietActief; EMRuntime for a begin after the end.
    bool FindFirst(ActieSetGroep& groep, const t_ActieSetGroepReadOptions& groep_options,
                   const t_ActieSetReadOptions& set_options, TDateTime begin, TDateTime eind);
    bool FindNext(ActieSetGroep& groep);
    // The group at recnr with all its sets; ends a search.
    void Read(long recnr, ActieSetGroep& groep, const t_ActieSetReadOptions& set_options);

    // The group's own fields; a new group gets a record and joins the end
    // of the group chain. Its sets are not written.
    void Write(ActieSetGroep& groep);
    // One set with all its items, in a stored group; every item gets a new
    // record.
    void Write(const ActieSetGroep& groep, ActieSet& set);
    void Remove(ActieSetGroep& groep);
    void Remove(const ActieSetGroep& groep, ActieSet& set);
    // Under the record numbers the caller chose.
    void WriteFB(ActieSetGroep& groep);
    void WriteFB(long groepnr, ActieSet& set);
    // Out of their chains, without freeing the records.
    void RemoveFB(long groepnr);
    void RemoveFB(long groepnr, long setnr);

private:
    bool Voldoet(const set_groep_strukt& rec) const;
    void Vul(long recnr, ActieSetGroep& groep);
    void SetNaarRecord(const ActieSet& set, set_strukt& rec) const;
    void SchrijfItems(int32_t setnr, ActieSet& set);
    void VrijItems(int32_t setnr);
    // Frees the group's sets and items and takes it out of the group chain.
    void NeemGroepUit(int32_t groepnr);

    ztlib::RecordCache<set_strukt> m_Sets;
    ztlib::RecordCache<set_item_strukt> m_Items;
    ztlib::RecordCache<set_groep_strukt> m_Groepen;
    t_ActieSetGroepReadOptions m_GroepOptions;
    t_ActieSetReadOptions m_SetOptions;
    long m_Begin = 0;
    long m_Eind = 0;
    int32_t m_Cursor = 0;
};

}  // namespace Devudo
