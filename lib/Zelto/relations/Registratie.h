#pragma once
// Registrations and contact persons of relation cards: two kinds of
// repeating, user-defined data that share one design. Each kind has a list of
// items (the fields every registration or person can fill), a pick list per
// item, and for contact persons a mapping from items to fields of the
// relation card. All files of a kind lie in the administration folder and
// change under the kind's lock ("rgregist" or "cpersoon").
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Zelto/storage/RecordCache.h"
#include "Zelto/storage/TekstLijst.h"
#include "rtl/AnsiString.h"

namespace ztlib {

enum e_RegType { RtRegistratie = 0, RtContactPersoon = 1 };

enum e_FileType {
    FtItems = 0,
    FtPnt = 1,
    FtData = 2,
    FtItemLst = 3,
    FtDataLst = 4,
    FtLock = 5,
    FtKeuze = 6,
    FtKeuzeLst = 7,
    FtItemsKv = 8,
};

#pragma pack(push, 1)
// FtItems: record i = item i.
struct WIN_cpitem_strukt {
    char Naam[40];  // NUL-terminated when shorter
    int16_t nul;    // always 0: ends a name of exactly 40 characters
    uint8_t Vlag;

    static constexpr std::size_t kStoredSize = 43;
};
// FtKeuze: record j = the pick list of item j.
struct WIN_cpkeuze_strukt {
    int32_t Eerste;  // first record of the list in FtKeuzeLst; 0 = none

    static constexpr std::size_t kStoredSize = 4;
};
// FtItemsKv: record i = pair i.
struct WIN_cpitem_kaartveld_strukt {
    char Item[42];
    char KaartVeld[42];  // label of a relation-card field; empty = not mapped
    uint8_t reserve[40];

    static constexpr std::size_t kStoredSize = 124;
};
#pragma pack(pop)
static_assert(sizeof(WIN_cpitem_strukt) == 43 && offsetof(WIN_cpitem_strukt, Vlag) == 42);
static_assert(sizeof(WIN_cpkeuze_strukt) == 4);
static_assert(sizeof(WIN_cpitem_kaartveld_strukt) == 124 &&
              offsetof(WIN_cpitem_kaartveld_strukt, KaartVeld) == 42);

#pragma pack(push, 1)
// FtPnt: record number = the relation's record in "best".
struct WIN_cppnt_strukt {
    int32_t kaartNr;
    int32_t eerste;
    int32_t laatste;

    static constexpr std::size_t kStoredSize = 12;
    int32_t GetEerste(int) const { return eerste; }
    int32_t GetLaatste(int) const { return laatste; }
    void SetEerste(int, int32_t v) { eerste = v; }
    void SetLaatste(int, int32_t v) { laatste = v; }
};
// FtData: one record per registration or person; record 1 heads the free list.
struct WIN_cpdata_strukt {
    int32_t kaartNr;
    char Naam[42];
    int32_t vn;
    int32_t an;         // also the free-list link
    int32_t itemLijst;  // in FtItemLst
    int32_t dataLijst;  // in FtDataLst
    uint8_t hoofdcontact;
    uint8_t reserve[15];

    static constexpr std::size_t kStoredSize = 78;
    static int ReservedRecs() { return 1; }
    int32_t GetVrijeLijst() const { return an; }
    void SetVrijeLijst(int32_t v) { an = v; }
    int32_t GetAn(int) const { return an; }
    void SetAn(int, int32_t v) { an = v; }
    int32_t GetVn(int) const { return vn; }
    void SetVn(int, int32_t v) { vn = v; }
};
#pragma pack(pop)
static_assert(sizeof(WIN_cppnt_strukt) == 12);
static_assert(sizeof(WIN_cpdata_strukt) == 78 && offsetof(WIN_cpdata_strukt, vn) == 46 &&
              offsetof(WIN_cpdata_strukt, an) == 50 && offsetof(WIN_cpdata_strukt, itemLijst) == 54 &&
              offsetof(WIN_cpdata_strukt, dataLijst) == 58 &&
              offsetof(WIN_cpdata_strukt, hoofdcontact) == 62);

struct stCpItem {
    AnsiString Naam;
    uint8_t Vlag = 0;
};

struct stCpKeuze {
    bool HeeftKeuzes = false;
    std::vector<AnsiString> Keuzes;
};

struct stCpItemKaartVeld {
    AnsiString Item;
    AnsiString VeldLabel;
};

struct stCpData {
    AnsiString Item;
    AnsiString Waarde;
    bool operator==(const stCpData&) const = default;
};

// A registration or contact person: VolgNr is its place in the stored chain
// from 1, 0 for the person built from the relation card.
struct stCpPersoon {
    bool Hoofdcontact = false;
    int VolgNr = 0;
    AnsiString Naam;
    std::vector<stCpData> Data;
    bool operator==(const stCpPersoon&) const = default;
};

class clRegistratie {
public:
    explicit clRegistratie(e_RegType soort) : m_Soort(soort) {}

    // The file (or, for FtLock, the lock) of the kind; empty for an unknown type.
    AnsiString GetFileName(e_FileType type) const;
    bool Lock() const;
    bool Unlock() const;
    bool VasteItems() const { return true; }
    // Creates the items file with the default items when it does not exist:
    // "Werknummer", or "Naam", "Mobiel", "E-mail" (translated), flag 1.
    void CheckItemsAanwezig() const;
    // The item names, after CheckItemsAanwezig; true when there is one.
    bool GetItems(std::vector<AnsiString>& items) const;
    // The items and their pick lists, as many pick lists as items at least;
    // creates nothing.
    void LeesItems(std::vector<stCpItem>& items, std::vector<stCpKeuze>& keuzes) const;
    // Replaces the items and the pick lists as one whole; names are trimmed
    // and cut to 40 characters. Nothing changes when the lock is refused.
    void OpslaanItems(const std::vector<stCpItem>& items, const std::vector<stCpKeuze>& keuzes) const;
    // The item-to-card-field pairs, padded with empty pairs up to minimum; true.
    bool LeesItemsKaartVelden(std::vector<stCpItemKaartVeld>& velden, int minimum) const;
    // Replaces the pairs as one whole; false when the lock was refused.
    bool OpslaanItemsKaartVelden(const std::vector<stCpItemKaartVeld>& velden) const;

    // ---- the registrations or persons of one relation

    // The relation's persons; for contact persons first the one built from
    // the card's mapped fields.
    void Inlezen(long kaartNr, long recNr, std::vector<stCpPersoon>& lijst) const;
    // Appends the stored persons, read through the given open caches.
    void InlezenEx(long recNr, std::vector<stCpPersoon>& lijst, RecordCache<WIN_cppnt_strukt>& pnt,
                   RecordCache<WIN_cpdata_strukt>& data, t_TekstCache& items, t_TekstCache& waarden) const;
    // Exact name first, then without regard to case; -1 when none.
    int Zoek(const std::vector<stCpPersoon>& lijst, const AnsiString& naam) const;
    int ZoekVolgNr(const std::vector<stCpPersoon>& lijst, int volgNr) const;
    bool GetItemData(const std::vector<stCpPersoon>& lijst, const AnsiString& naam, const AnsiString& item,
                     AnsiString& waarde) const;
    bool GetItemDataVolgNr(const std::vector<stCpPersoon>& lijst, int volgNr, const AnsiString& item,
                           AnsiString& waarde) const;
    bool Aanwezig(long recNr) const;
    // Removes the relation's stored persons; the caller holds the kind's lock.
    void Verwijderen(long recNr) const;
    bool Opslaan(long kaartNr, long recNr, const std::vector<stCpPersoon>& lijst) const;
    // Replaces the relation's stored persons by the list, as one whole with
    // the main contact's data written into the card's mapped fields. False
    // when a number is 0 or a lock ("cpersoon" before "best") was refused.
    bool OpslaanEx(long kaartNr, long recNr, const std::vector<stCpPersoon>& lijst, bool metLock,
                   bool zonderKaartPersoon) const;
    // Copies the stored persons of relation bronRecNr of administration
    // administratie onto doelRecNr here when they differ; true when it wrote.
    // The caller holds the kind's lock.
    bool Synchroniseren(int administratie, long bronRecNr, long doelRecNr, long doelKaartNr) const;

private:
    void SchrijfKaart(long recNr, const stCpPersoon& hoofd) const;

    e_RegType m_Soort;
};

// The same for the contact-person kind.
bool ContactPersoonVasteItems();
void CheckContactPersoonItemsAanwezig();
bool CpGetContactPersoonItems(std::vector<AnsiString>& items);
void CpLeesItems(std::vector<stCpItem>& items);
// Stores the items; an item keeps the pick list stored for its name.
void CpOpslaanItems(const std::vector<stCpItem>& items);
bool CpLeesItemsKaartVelden(std::vector<stCpItemKaartVeld>& velden, int minimum);
bool CpOpslaanItemsKaartVelden(const std::vector<stCpItemKaartVeld>& velden);
void CpInlezenContactPersonen(long kaartNr, long recNr, std::vector<stCpPersoon>& lijst);
int CpZoekContactPersoon(const std::vector<stCpPersoon>& lijst, const AnsiString& naam);
bool CpGetContactPersoonItemData(const std::vector<stCpPersoon>& lijst, const AnsiString& naam,
                                 const AnsiString& item, AnsiString& waarde);
bool CpGetContactPersoonItemDataVolgNr(const std::vector<stCpPersoon>& lijst, int volgNr,
                                       const AnsiString& item, AnsiString& waarde);
bool CpContactPersonenAanwezig(long recNr);
void CpContactPersonenVerwijderen(long recNr);
bool CpOpslaanContactPersonen(long kaartNr, long recNr, const std::vector<stCpPersoon>& lijst);
bool CpSynchroniseren(int administratie, long bronRecNr, long doelRecNr, long doelKaartNr);

}  // namespace ztlib
