#pragma once
// Actions: dated follow-up items of a relation (a card of the relation card
// file "best"), per fiscal year in the record file "actieNN" (record number =
// action number), chained per relation through "actieNN.pnt", with their
// texts in "actieNN.txt"; the actions not yet done are listed in
// "actopen.lst". Action kinds lie in "actiesrt". One lock, "actie", guards
// every store of actions and kinds; a change counter in each action refuses
// a store when another workstation stored the action since it was read.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Zelto/storage/RecordCache.h"
#include "Zelto/storage/TekstLijst.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"
#include "rtl/Set.h"

namespace ztlib {

#pragma pack(push, 1)

// "actieNN", per year; record number = action number.
struct WIN_actie_strukt {
    int32_t Nr;
    int32_t WijzigTeller;
    int32_t RelatieKaartNr;
    int32_t RelatieRecNr;  // also the pointer record in "actieNN.pnt"
    int32_t vn;
    int32_t an;
    char Contact[42];
    char Regist[42];
    char Omschr[42];
    char ActieSoort[6];
    uint16_t DatumDag, DatumMaand, DatumJaar;
    uint16_t TijdUur, TijdMinuut;
    int32_t Medew1KaartNr;
    int32_t Medew1RecNr;
    int32_t Medew2KaartNr;
    int32_t Medew2RecNr;
    uint8_t Gereed;
    uint16_t GereedDag, GereedMaand, GereedJaar;
    char Doc[21];
    uint8_t reserve1[11];
    int32_t ExtraRegelLijst;
    int32_t TekstLijst;
    int32_t AflAdresLijst;
    uint8_t reserve2[24];

    static constexpr std::size_t kStoredSize = 257;
    int32_t GetAn(int) const { return an; }
    void SetAn(int, int32_t v) { an = v; }
    int32_t GetVn(int) const { return vn; }
    void SetVn(int, int32_t v) { vn = v; }
};

// "actieNN.pnt", per year; record number = the relation's record number.
struct WIN_actie_pnt_strukt {
    int32_t eerste;
    int32_t laatste;
    uint8_t reserve[16];

    static constexpr std::size_t kStoredSize = 24;
    int32_t GetEerste(int) const { return eerste; }
    int32_t GetLaatste(int) const { return laatste; }
    void SetEerste(int, int32_t v) { eerste = v; }
    void SetLaatste(int, int32_t v) { laatste = v; }
};

// "actopen.lst", one file: record 1 heads the free list, record 2 heads the
// list of open actions (first entry only), entries from record 3.
struct WIN_actie_open_strukt {
    int16_t jaar;
    int32_t nr;
    int32_t vn;
    int32_t an;  // next entry; record 1: first free; record 2: first entry

    static constexpr std::size_t kStoredSize = 14;
    static int ReservedRecs() { return 2; }
    int32_t GetVrijeLijst() const { return an; }
    void SetVrijeLijst(int32_t v) { an = v; }
    int32_t GetAn(int) const { return an; }
    void SetAn(int, int32_t v) { an = v; }
    int32_t GetVn(int) const { return vn; }
    void SetVn(int, int32_t v) { vn = v; }
    // As the head (record 2): no last entry is kept.
    int32_t GetEerste(int) const { return an; }
    void SetEerste(int, int32_t v) { an = v; }
    int32_t GetLaatste(int) const { return -1; }
    void SetLaatste(int, int32_t) {}
    bool operator==(const JaarNr& key) const {
        const int16_t j = jaar;
        const int32_t n = nr;
        return j == key.jaar && n == key.nr;
    }
};

#pragma pack(pop)

static_assert(sizeof(WIN_actie_strukt) == 257);
static_assert(offsetof(WIN_actie_strukt, vn) == 16 && offsetof(WIN_actie_strukt, an) == 20 &&
              offsetof(WIN_actie_strukt, Contact) == 24 && offsetof(WIN_actie_strukt, Regist) == 66 &&
              offsetof(WIN_actie_strukt, Omschr) == 108 && offsetof(WIN_actie_strukt, ActieSoort) == 150 &&
              offsetof(WIN_actie_strukt, DatumDag) == 156 && offsetof(WIN_actie_strukt, TijdUur) == 162 &&
              offsetof(WIN_actie_strukt, Medew1KaartNr) == 166 &&
              offsetof(WIN_actie_strukt, Medew2RecNr) == 178 && offsetof(WIN_actie_strukt, Gereed) == 182 &&
              offsetof(WIN_actie_strukt, GereedDag) == 183 && offsetof(WIN_actie_strukt, Doc) == 189 &&
              offsetof(WIN_actie_strukt, ExtraRegelLijst) == 221 &&
              offsetof(WIN_actie_strukt, TekstLijst) == 225 &&
              offsetof(WIN_actie_strukt, AflAdresLijst) == 229);
static_assert(sizeof(WIN_actie_pnt_strukt) == 24);
static_assert(sizeof(WIN_actie_open_strukt) == 14);
static_assert(offsetof(WIN_actie_open_strukt, nr) == 2 && offsetof(WIN_actie_open_strukt, vn) == 6 &&
              offsetof(WIN_actie_open_strukt, an) == 10);

// The number of actions created in the year; 0 without a file.
int GetActieCount(int jaar);
// The lock "actie"; false when it was not obtained (the lock service told
// the user).
bool ActieLock();
bool ActieUnlock();

class ActieClass {
public:
    ActieClass();

    int Jaar;
    int Nr;  // 0 until stored
    int WijzigTeller;
    int RelatieKaartNr;
    int RelatieRecNr;
    AnsiString Contact;
    AnsiString Regist;
    AnsiString Omschr;
    AnsiString ActieSoort;
    TDateTime Datum;
    TDateTime Tijd;
    int Medew1KaartNr;
    int Medew2KaartNr;
    int Medew1RecNr;
    int Medew2RecNr;
    bool Gereed;
    TDateTime DatumGereed;
    AnsiString Doc;
    AnsiString ExtraRegel;
    std::vector<AnsiString> Tekst;
    std::vector<AnsiString> AflAdres;

    void ClearAll();
    // Stores the action as (jaar, nr); nr 0 creates it. False when the lock
    // was not obtained, or after the message "Kan actie niet opslaan omdat
    // deze tussentijds (op een andere werkplek) is gewijzigd!" when another
    // workstation stored it since it was read; nothing is written then. A
    // store is one whole: a record-file error leaves the files as they were,
    // the lock given back, and passes on.
    bool OpslaanActie(int jaar, long nr);
};

// Which texts a cursor reads besides the record.
enum e_actieReadOption : uint8_t { LeesExtraRegel = 0, LeesTekst = 1, LeesAflAdres = 2, LeesAlles = 3 };
using e_actieReadOptions = System::Set<e_actieReadOption, 0, 3>;

// Reads one action at a time; takes no lock.
class ActieCursor {
public:
    ActieCursor();
    virtual ~ActieCursor();
    ActieCursor(const ActieCursor&) = delete;
    ActieCursor& operator=(const ActieCursor&) = delete;

    virtual bool Next() = 0;
    virtual bool Prev() = 0;

    ActieClass& operator*() { return m_Actie; }
    ActieClass* operator->() { return &m_Actie; }

protected:
    // Reads action nr of the year as the current one.
    void VulGeg(int jaar, int32_t nr, e_actieReadOptions opties);

    ActieClass m_Actie;
    int m_Jaar = 0;
    int32_t m_Nr = 0;  // 0: no current action
    WIN_actie_strukt m_Rec;
    e_actieReadOptions m_Opties;
    RecordCache<WIN_actie_strukt> m_Acties;
    t_TekstCache m_Teksten;
};

class ActieCursorRandom : public ActieCursor {
public:
    // False when nr lies outside 1 to the year's number of actions.
    bool At(int jaar, long nr, e_actieReadOptions opties);
    bool Next() override { return false; }
    bool Prev() override { return false; }
};

// Walks the actions of one relation in one year, oldest first.
class ActieCursorRelatie : public ActieCursor {
public:
    ActieCursorRelatie();
    ~ActieCursorRelatie() override;

    // False when the relation has no action in the year.
    bool First(int jaar, long relatieRecNr, e_actieReadOptions opties);
    bool Last(int jaar, long relatieRecNr, e_actieReadOptions opties);
    // False, leaving no current action, at the end of the chain.
    bool Next() override;
    bool Prev() override;

private:
    bool Volg(int32_t nr);

    RecordCache<WIN_actie_pnt_strukt> m_Pnt;
};

// ---- action kinds ("actiesrt")

// How actions of a kind are linked: 0 nothing, 1 a word-processor document, 2 a file.
enum e_ActieKoppeling : int8_t { akGeen = 0, akWord = 1, akBestand = 2 };

#pragma pack(push, 1)
struct WIN_actiesoort_strukt {
    char Code[6];
    char Omschr[42];
    char LangeTekst[201];
    uint8_t leeg;
    int32_t Koppeling;  // the signed byte widened; read back from its low byte

    static constexpr std::size_t kStoredSize = 254;
};
#pragma pack(pop)
static_assert(sizeof(WIN_actiesoort_strukt) == 254);
static_assert(offsetof(WIN_actiesoort_strukt, Omschr) == 6 &&
              offsetof(WIN_actiesoort_strukt, LangeTekst) == 48 &&
              offsetof(WIN_actiesoort_strukt, Koppeling) == 250);

struct stActieSoort {
    AnsiString Code;
    AnsiString Omschr;
    e_ActieKoppeling Koppeling = akGeen;
    AnsiString LangeTekst;
};

// Every kind in record order; true when there is one.
bool InlezenActieSoorten(std::vector<stActieSoort>& soorten);
// Replaces the kinds by the list, as one whole; false when the lock was not obtained.
bool OpslaanActieSoorten(const std::vector<stActieSoort>& soorten);
// The first kind whose code equals code without regard to case.
bool GetActieSoort(const std::vector<stActieSoort>& soorten, const AnsiString& code, stActieSoort& soort);
// "(geen)", "Word-document", "Bestand", translated; empty for any other value.
AnsiString GetActieKoppelingOmschr(e_ActieKoppeling koppeling);

}  // namespace ztlib
