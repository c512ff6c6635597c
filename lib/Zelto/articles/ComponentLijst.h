#pragma once
// Component lists of composed articles. Three files in the data folder:
//
//   "comp_pnt"      int32 per card: record n holds the first component
//                   record of the article whose card is record n (0: none)
//   "cmplijst"      DOS_comp_strukt records; record 1 heads the free list
//   "cmplijst.dec"  one byte per component record: the decimals of its
//                   stored quantity (0 stands for 2)
//
// The components of one article form one chain through vorige/volgende; its
// last record is not kept anywhere. A quantity is stored as quantity x 10^d
// in 32 bits; one that does not fit is refused before anything is written.
// A list is stored or deleted in one journal scope.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Zelto/articles/Keten.h"

#include "Zelto/storage/RecordCache.h"

namespace ztlib {

#pragma pack(push, 1)
struct DOS_comp_strukt : GekoppeldRecord<DOS_comp_strukt> {
    int32_t recordNr;   // card record of the component article
    int32_t artikelNr;  // card number of the component article
    int32_t aantal;     // quantity x 10^decimals
    int32_t vorige;
    int32_t volgende;  // record 1: the first free record

    static constexpr std::size_t kStoredSize = 20;
    static int ReservedRecs() { return 1; }
};
#pragma pack(pop)
static_assert(sizeof(DOS_comp_strukt) == 20);
static_assert(offsetof(DOS_comp_strukt, aantal) == 8 && offsetof(DOS_comp_strukt, vorige) == 12 &&
              offsetof(DOS_comp_strukt, volgende) == 16);

class ComponentLijst {
public:
    struct t_Element {
        int32_t recordNr = 0;
        int32_t artikelNr = 0;
        double aantal = 0;
    };

    // The n-th element (from 1) with this article number; false when there
    // are fewer.
    bool GetComponent(int32_t artikelNr, int n, t_Element& element) const;

    int32_t recordNr = 0;  // card record of the composed article
    int decimalen = 0;     // decimals with which the quantities are stored
    std::vector<t_Element> elementen;
};

// Counts the occurrences of article numbers while a list is walked.
class CompLijstUtil {
public:
    // How many times this article number has been asked, this call included.
    int GetArtNrCount(int32_t artikelNr);

private:
    struct t_Teller {
        int32_t artikelNr;
        int teller;
    };
    std::vector<t_Teller> m_Tellers;
};

class ComponentLijstAccess {
public:
    // The files open on first use and stay open until destruction.
    ComponentLijstAccess();
    ~ComponentLijstAccess();
    ComponentLijstAccess(const ComponentLijstAccess&) = delete;
    ComponentLijstAccess& operator=(const ComponentLijstAccess&) = delete;

    bool IsSamengesteld(int32_t nr);
    // The card records that have a component list, ascending.
    std::vector<int32_t> SamengesteldeArtikelen();
    // True when a component record names card record nr.
    bool IsComponent(int32_t nr);
    // The list of card nr; decimalen then holds the configured decimals
    // ("DeciAantal" of section "Componentenlijst", default 2).
    void LeesGegevens(int32_t nr, ComponentLijst& lijst);
    // The same; decimalen holds those of the last component read.
    void LeesGegevensSpeciaal(int32_t nr, ComponentLijst& lijst);
    // Replaces the list of card nr, reusing freed records. Raises Exception
    // for a quantity that does not fit its stored form; nothing is written
    // then. Always true.
    bool SchrijfGegevens(int32_t nr, const ComponentLijst& lijst);
    void VerwijderGegevens(int32_t nr);

private:
    void Lees(int32_t nr, ComponentLijst& lijst);
    void Verwijder(int32_t nr);

    RecordCache<int32_t> m_Pnt;
    RecordCache<DOS_comp_strukt> m_Lijst;
    RecordCache<int8_t> m_Dec;
};

}  // namespace ztlib
