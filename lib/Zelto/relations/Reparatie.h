#pragma once
// Repair orders: a customer's item taken in for repair, keyed by fiscal year
// and number. The repair package writes the per-year record files; this is
// their read side, with the rules and texts of an order's status steps.
//
// Files in the administration folder (NN = the year modulo 100): headers
// rep_hfdNN.dat (record = order number), article lines rep_artNN.dat and cost
// lines rep_kostNN.dat (chains through Volgende), extra data rep_extNN.dat
// (record = order number), text lists rep_klchtNN.tkt, rep_opmNN.tkt and
// rep_bestelNN.tkt, and the carriers "rep_vervoerders.bst" (record = carrier
// number). An order never written reads as an empty order.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Zelto/storage/DosDatum.h"
#include "Zelto/storage/JaarNr.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/storage/TekstLijst.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

namespace ztlib {

// Packed: bind no references or pointers to the fields, copy them.
#pragma pack(push, 1)

struct WIN_rep_status {
    int16_t Keuze;  // 0: step not done
    DOS_datumtijd_type DatumTijd;
    int32_t Medewerker;  // employee card number, 0: none
};

struct WIN_rep_hfd {
    int32_t Getal1;
    int32_t Getal2;
    char Tekst1[82];
    DOS_datumtijd_type DatumTijd;
    int32_t Getal3;
    uint8_t Vlag1;
    int32_t Lijst1;
    int32_t EersteArtikel;
    WIN_rep_status Keuzes[20];
    WIN_rep_status SubKeuzes[10];
    int32_t Getallen[5];
    char Teksten[5][42];
    int32_t Opmerking;
    int32_t Bestelling;
    double Totaal;
    int32_t EersteKosten;
    char OrderTekst[22];
    int16_t KoppelingJaar;
    int32_t KoppelingNr;
    int32_t Getal4;
    int32_t Lijst2[4];
    uint8_t PlanningOnbekend;
    int32_t Lijst6;
    uint8_t Reserve1[4];
    int32_t AndersTekst;
    int32_t Lijst7;
    int32_t Regels;
    uint8_t Vlag2;
    uint8_t Reserve2[2];

    static constexpr std::size_t kStoredSize = 822;
};

struct WIN_rep_art {
    int32_t Link[2];  // the writer's chain bookkeeping
    int32_t Volgende;
    int32_t Getal1;
    int32_t Getal2;
    char Tekst1[202];
    char Tekst2[122];

    static constexpr std::size_t kStoredSize = 344;
};

struct WIN_rep_kosten {
    int32_t Link[2];
    int32_t Volgende;
    char Omschrijving[101];
    uint8_t Reserve1;
    int32_t Getal1;
    int32_t Getal2;
    uint8_t Waarde1[8];
    uint8_t Waarde2[8];
    uint8_t Reserve2[4];
    uint8_t Waarde3[8];
    uint8_t Reserve3[32];

    static constexpr std::size_t kStoredSize = 182;
};

struct WIN_rep_extra {
    int32_t Getal0;  // above 0: the next four fields are filled
    int32_t Getal1;
    int32_t Getal2;
    char Tekst1[82];
    int32_t Lijst1;
    char Tekst2[24];
    char Tekst3[174];
    uint8_t Reserve[2];

    static constexpr std::size_t kStoredSize = 298;
};

struct WIN_rep_verv {
    char Naam[20];

    static constexpr std::size_t kStoredSize = 20;
};

#pragma pack(pop)

static_assert(sizeof(WIN_rep_status) == 13);
static_assert(offsetof(WIN_rep_status, DatumTijd) == 2 && offsetof(WIN_rep_status, Medewerker) == 9);
static_assert(sizeof(WIN_rep_hfd) == 822);
static_assert(offsetof(WIN_rep_hfd, Tekst1) == 8 && offsetof(WIN_rep_hfd, DatumTijd) == 90);
static_assert(offsetof(WIN_rep_hfd, Getal3) == 97 && offsetof(WIN_rep_hfd, Vlag1) == 101);
static_assert(offsetof(WIN_rep_hfd, Lijst1) == 102 && offsetof(WIN_rep_hfd, EersteArtikel) == 106);
static_assert(offsetof(WIN_rep_hfd, Keuzes) == 110 && offsetof(WIN_rep_hfd, SubKeuzes) == 370);
static_assert(offsetof(WIN_rep_hfd, Getallen) == 500 && offsetof(WIN_rep_hfd, Teksten) == 520);
static_assert(offsetof(WIN_rep_hfd, Opmerking) == 730 && offsetof(WIN_rep_hfd, Bestelling) == 734);
static_assert(offsetof(WIN_rep_hfd, Totaal) == 738 && offsetof(WIN_rep_hfd, EersteKosten) == 746);
static_assert(offsetof(WIN_rep_hfd, OrderTekst) == 750 && offsetof(WIN_rep_hfd, KoppelingJaar) == 772);
static_assert(offsetof(WIN_rep_hfd, KoppelingNr) == 774 && offsetof(WIN_rep_hfd, Getal4) == 778);
static_assert(offsetof(WIN_rep_hfd, Lijst2) == 782 && offsetof(WIN_rep_hfd, PlanningOnbekend) == 798);
static_assert(offsetof(WIN_rep_hfd, Lijst6) == 799 && offsetof(WIN_rep_hfd, AndersTekst) == 807);
static_assert(offsetof(WIN_rep_hfd, Lijst7) == 811 && offsetof(WIN_rep_hfd, Regels) == 815);
static_assert(offsetof(WIN_rep_hfd, Vlag2) == 819);
static_assert(sizeof(WIN_rep_art) == 344);
static_assert(offsetof(WIN_rep_art, Volgende) == 8 && offsetof(WIN_rep_art, Tekst1) == 20 &&
              offsetof(WIN_rep_art, Tekst2) == 222);
static_assert(sizeof(WIN_rep_kosten) == 182);
static_assert(offsetof(WIN_rep_kosten, Omschrijving) == 12 && offsetof(WIN_rep_kosten, Getal1) == 114 &&
              offsetof(WIN_rep_kosten, Getal2) == 118 && offsetof(WIN_rep_kosten, Waarde1) == 122 &&
              offsetof(WIN_rep_kosten, Waarde2) == 130 && offsetof(WIN_rep_kosten, Waarde3) == 142);
static_assert(sizeof(WIN_rep_extra) == 298);
static_assert(offsetof(WIN_rep_extra, Tekst1) == 12 && offsetof(WIN_rep_extra, Lijst1) == 94 &&
              offsetof(WIN_rep_extra, Tekst2) == 98 && offsetof(WIN_rep_extra, Tekst3) == 122);
static_assert(sizeof(WIN_rep_verv) == 20);

// The status steps of an order (values 0..19; 10..19 are not used).
enum e_RepStatus : int {
    rsFactuur = 0,      // invoicing and total
    rsIntake = 1,       // intake of the item
    rsBinnen = 2,       // item received
    rsRoute = 3,        // repaired in-house or sent away
    rsGestart = 4,      // repair started
    rsBesteld = 5,      // parts ordered
    rsGereed = 6,       // repair ready
    rsRetour = 7,       // return to the customer
    rsAfgehandeld = 8,  // completed
    rsGeannuleerd = 9,  // cancelled
};

// The main status of an order.
enum e_RepHfdStatus : int {
    rhOnbekend = 0,
    rhNieuw = 10,
    rhWachtBinnenkomst = 20,
    rhGoederenBinnen = 30,
    rhWachtBehandeling = 40,
    rhInBehandeling = 50,
    rhGereed = 60,
    rhAfgehandeld = 100,
    rhGeannuleerd = 199,
};

struct stVervoerder {
    int32_t Nummer = 0;
    AnsiString Naam;
};

struct stMedew {
    int32_t Nummer = 0;  // card number of the employee
    int32_t RecNr = 0;   // record number in the card file
    AnsiString Naam;
};

class clReparatie {
public:
    struct stStatusKeuze {
        int32_t Keuze = 0;
        TDateTime Datum = 0;
        int32_t Medewerker = 0;

        void Set(const WIN_rep_status& rec);
        WIN_rep_status Get() const;
    };
    struct stArt {
        int32_t Getal1 = 0;
        int32_t Getal2 = 0;
        AnsiString Tekst1;
        AnsiString Tekst2;
    };
    struct stKosten {
        int32_t Getal1 = 0;
        int32_t Getal2 = 0;
        AnsiString Omschrijving;
        uint8_t Waarde1[8] = {};
        uint8_t Waarde2[8] = {};
        uint8_t Waarde4[8] = {};  // not stored
        uint8_t Waarde3[8] = {};

        void Set(const WIN_rep_kosten& rec);
        WIN_rep_kosten Get() const;
    };

    clReparatie();
    ~clReparatie();
    clReparatie(const clReparatie&) = delete;
    clReparatie& operator=(const clReparatie&) = delete;

    void CloseAll();
    void Init();
    // False for the key (0, 0); any other key reads an order (an order never
    // written reads as empty). Without volledig the multi-line texts (but
    // AndersTekst and ExtraLijst) and the cost lines are skipped.
    bool Inlezen(const JaarNr& key, bool volledig);

    // ---- status steps
    stStatusKeuze GetKeuze(e_RepStatus stap) const;
    void SetKeuze(const stStatusKeuze& keuze, e_RepStatus stap);
    // The sub-step of step 6, 7 or 4 (entries 0, 1, 2).
    stStatusKeuze GetSubKeuze(e_RepStatus stap) const;
    void SetSubKeuze(const stStatusKeuze& keuze, e_RepStatus stap);
    stStatusKeuze GetSubKeuzeIdx(int index) const;
    bool StatusOk(e_RepStatus stap) const;
    bool CanEnableStatus(e_RepStatus stap) const;
    bool CanEnableSubStatus(e_RepStatus stap) const;
    e_RepHfdStatus GetHoofdStatus() const;
    AnsiString GetSubStatusOmschr(e_RepHfdStatus status);
    AnsiString GetStatusTekst(e_RepStatus stap, bool meerRegels, bool metMedewerker);
    AnsiString GetStatusDatumStr(e_RepStatus stap) const;
    AnsiString GetStatusFlag(e_RepStatus stap) const;

    RecordCache<WIN_rep_hfd> HfdCache;
    RecordCache<WIN_rep_art> ArtCache;
    RecordCache<WIN_rep_kosten> KostenCache;
    RecordCache<WIN_rep_extra> ExtraCache;
    t_TekstCache KlachtCache;
    t_TekstCache OpmCache;
    t_TekstCache BestelCache;
    stStatusKeuze Keuzes[20];
    stStatusKeuze SubKeuzes[10];
    std::vector<stMedew> Medewerkers;
    JaarNr Nummer;
    AnsiString NummerTekst;
    int32_t Getal1 = 0;
    int32_t Getal2 = 0;
    AnsiString Tekst1;
    std::vector<AnsiString> Lijst6;
    TDateTime DatumTijd = 0;
    int32_t Getal3 = 0;
    char Vlag1 = 0;
    char Vlag2 = 0;
    std::vector<AnsiString> Lijsten[5];
    std::vector<stArt> Artikelen;
    JaarNr Koppeling;
    AnsiString OrderTekst;
    double Totaal = 0;
    int32_t Getal4 = 0;
    std::vector<AnsiString> Regels;
    AnsiString ExtraTekst2;
    int32_t Getallen[5] = {};
    AnsiString Teksten[5];
    std::vector<AnsiString> Bestelling;
    std::vector<AnsiString> Opmerking;
    std::vector<stKosten> KostenRegels;
    bool PlanningOnbekend = false;
    std::vector<AnsiString> AndersTekst;
    std::vector<AnsiString> Lijst7;
    int32_t ExtraGetal1 = 0;
    int32_t ExtraGetal2 = 0;
    AnsiString ExtraTekst1;
    std::vector<AnsiString> ExtraLijst;
    AnsiString ExtraTekst3;

private:
    AnsiString MedewerkerNaam(int32_t nummer);
    bool Teruggebracht() const;
};

// Records in the header file of year jaar; 0 when there is none.
int Rep_GetRepCount(int jaar);
// The carriers in use (records 1..99 with a name); true when there is one.
bool Rep_GetVervoerders(std::vector<stVervoerder>& lijst);
// The lines of contact person naam of the relation (card number kaartNr in
// record recNr of card file "best"): the name, then "Telefoon: ",
// "Toestel: " and "Mobiel: " with their values (empty lines for values not
// set). False when the relation has no contact persons.
bool Rep_LeesContactPersoon(long kaartNr, long recNr, const AnsiString& naam, AnsiString regels[4]);
AnsiString Rep_GetStatusOmschr(e_RepHfdStatus status);
// The employees of card file "medew", by name (case ignored), then number;
// true when there is one.
bool Rep_GetMedewerkers(std::vector<stMedew>& lijst);

}  // namespace ztlib
