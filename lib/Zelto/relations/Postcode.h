#pragma once
// Dutch postcodes: the place and area code of four postcode digits, read from
// the delivered postcode files, and the street table built from the supplier's
// files (a street and a range of house numbers per postcode) with its import.
//
// Both data sets lie in the folder "orig" beside the administration folders
// and are named relative to the data folder ("..\orig\..."), so every
// administration shares them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Zelto/storage/RecordCache.h"
#include "rtl/AnsiString.h"

class TProgressBar;
class TLabel;
class TStrings;

namespace ztlib {

// The place and telephone area code of the four digits at the start of
// postcode (the letters play no part). True when a place was found; the two
// results are written only then.
bool PostcodeZoek(AnsiString postcode, AnsiString& plaats, AnsiString& netnummer);

extern const char* const c_NaamCendrisHfd;
extern const char* const c_NaamCendrisStraat;
extern const char* const c_NaamCendrisLog;
extern const char* const c_NaamCendrisFoutLog;

// Packed: bind no references or pointers to the fields, copy them.
#pragma pack(push, 1)

// Main record n: the place of the four digits n and the heads of its chains:
// head 0..25 the postcode-letter chain of first letter "A" + head, head
// 100..137 the sorted street chain of street letter index head - 100.
struct WIN_cendris_hfd_strukt {
    char plaatsnaam[25];
    int32_t eerste_pc[26];
    int32_t eerste_straat[38];

    static constexpr std::size_t kStoredSize = 281;
    int32_t GetEerste(int head) const;
    void SetEerste(int head, int32_t nr);
    // No chain keeps a pointer to its last record.
    int32_t GetLaatste(int) const { return -1; }
    void SetLaatste(int, int32_t) {}
};

// One series of one postcode. Chains: 0 postcode letter, 1 sorted street,
// 2 street name. Record 1 heads the free list through volgende_pc.
struct WIN_cendris_straat_strukt {
    int32_t vorige_pc;
    int32_t volgende_pc;
    char postcode[8];  // "1234 AB", right-aligned in 7 places
    char straat[25];
    char soort;  // '0' odd, '1' even, '2' houseboats, '3' caravans
    int32_t huisnr_van;
    int32_t huisnr_tot;
    int32_t vorige_straat;
    int32_t volgende_straat;
    int32_t vorige_naam;
    int32_t volgende_naam;

    static constexpr std::size_t kStoredSize = 66;
    static int ReservedRecs() { return 1; }
    int32_t GetVrijeLijst() const { return volgende_pc; }
    void SetVrijeLijst(int32_t v) { volgende_pc = v; }
    int32_t GetAn(int keten) const;
    void SetAn(int keten, int32_t v);
    int32_t GetVn(int keten) const;
    void SetVn(int keten, int32_t v);
    // Sorted street chain: ordered by street, without regard to case.
    bool KleinerDan(int keten, const WIN_cendris_straat_strukt& other, int32_t own, int32_t othersNr) const;
};

#pragma pack(pop)

static_assert(sizeof(WIN_cendris_hfd_strukt) == 281);
static_assert(offsetof(WIN_cendris_hfd_strukt, eerste_pc) == 25);
static_assert(offsetof(WIN_cendris_hfd_strukt, eerste_straat) == 129);
static_assert(sizeof(WIN_cendris_straat_strukt) == 66);
static_assert(offsetof(WIN_cendris_straat_strukt, postcode) == 8);
static_assert(offsetof(WIN_cendris_straat_strukt, straat) == 16);
static_assert(offsetof(WIN_cendris_straat_strukt, soort) == 41);
static_assert(offsetof(WIN_cendris_straat_strukt, huisnr_van) == 42);
static_assert(offsetof(WIN_cendris_straat_strukt, huisnr_tot) == 46);
static_assert(offsetof(WIN_cendris_straat_strukt, vorige_straat) == 50);
static_assert(offsetof(WIN_cendris_straat_strukt, volgende_straat) == 54);
static_assert(offsetof(WIN_cendris_straat_strukt, vorige_naam) == 58);
static_assert(offsetof(WIN_cendris_straat_strukt, volgende_naam) == 62);

using t_CendrisHfdCache = RecordCache<WIN_cendris_hfd_strukt>;
using t_CendrisStraatCache = RecordCache<WIN_cendris_straat_strukt>;

// The street table: lookups (they only read) and the import of the
// supplier's basic and mutation files. One object serves one window thread.
class PostCodeCendris {
public:
    enum e_StraatType : char {
        stOneven = '0',
        stEven = '1',
        stWoonschepen = '2',
        stWoonwagens = '3',
    };

    struct stOutput {
        AnsiString postcode;
        AnsiString straat;
        char soort = 0;
        int32_t huisnr_van = 0;
        int32_t huisnr_tot = 0;

        // By street (case ignored), first house number, kind, postcode.
        bool operator<(const stOutput& other) const;
    };

    // One read line of a supplier file: its fields, untrimmed.
    struct stImp {
        std::vector<AnsiString> velden;
    };

    // One series ready to be stored.
    struct stData {
        int32_t pcnr = 0;
        AnsiString letters;
        AnsiString soort;
        int32_t huisnr_van = 0;
        int32_t huisnr_tot = 0;
        AnsiString plaats;
        AnsiString straat;
        int32_t letternr = 0;
        AnsiString postcode;
    };

    // The street chains changed under one set of four digits.
    struct stMutatie {
        int32_t pcnr = 0;
        std::vector<int> indexen;
    };

    PostCodeCendris();
    ~PostCodeCendris();
    PostCodeCendris(const PostCodeCendris&) = delete;
    PostCodeCendris& operator=(const PostCodeCendris&) = delete;

    void CloseAll();

    // ---- lookups
    bool GetStraatPlaats(const AnsiString& postcode, const AnsiString& huisnr, AnsiString& straat,
                         AnsiString& plaats);
    bool GetPlaats(int pcnr, AnsiString& plaats);
    bool GetAlleStraten(int pcnr, std::vector<stOutput>& lijst, AnsiString& plaats);
    bool GetStratenPlaats(int pcnr, std::vector<stOutput>& lijst, AnsiString& plaats);
    bool GetStratenPlaatsNoClrSort(int pcnr, std::vector<stOutput>& lijst, AnsiString& plaats);
    bool GetRangeStraten(int van, int tot, std::vector<stOutput>& lijst);
    bool GetStratenLetter(int pcnr, const AnsiString& letter, std::vector<stOutput>& lijst);
    bool GetReeksen(int pcnr, const AnsiString& straat, std::vector<stOutput>& lijst);
    static int GetHuisNummer(const AnsiString& huisnr);
    static int GetStraatLetterIndex(const AnsiString& straat);
    static AnsiString GetStraatTypeOmschr(e_StraatType soort);

    // ---- import. The import runs on the window thread and lets it handle
    // messages at every step; an import started meanwhile (by this or any
    // other object of the process) is refused with 0.
    int ImporteerBasisBestand(const AnsiString& bestand, TProgressBar* progress, TLabel* label);
    int ImporteerMutatieBestand(const AnsiString& bestand, TProgressBar* progress, TLabel* label,
                                TStrings* meldingen);
    bool CheckBasisFile(const AnsiString& bestand, AnsiString& header);
    bool CheckMutatieFile(const AnsiString& bestand, AnsiString& header);
    bool InlezenBasisImport(const AnsiString& bestand, std::vector<stImp>& regels, TProgressBar* progress);
    bool InlezenMutatieImport(const AnsiString& bestand, std::vector<stImp>& regels, TProgressBar* progress);
    bool GetData(const stImp& regel, const int (&veldNrs)[7], stData& data);
    int MaakHoofdBestand(const std::vector<stImp>& regels, const AnsiString& header, TProgressBar* progress);
    int UpdateHoofdBestand(const std::vector<stImp>& regels, const AnsiString& header, TProgressBar* progress,
                           TStrings* meldingen);
    bool ToevoegenRecord(t_CendrisHfdCache& hfd, t_CendrisStraatCache& str, const stData& data);
    bool VerwijderRecord(t_CendrisHfdCache& hfd, t_CendrisStraatCache& str, const stData& data);
    bool WijzigRecord(t_CendrisHfdCache& hfd, t_CendrisStraatCache& str, const stData& oud,
                      const stData& nieuw, int soort);
    static int WijzigingNodig(const AnsiString& vlaggen);
    void AddMutPostCodeNr(int pcnr, int index);
    bool MaakStraatLetterIndex(TProgressBar* progress);
    void LogRegelToevoegen(const AnsiString& tekst);
    void OpslaanFoutLog(TStrings* meldingen);
    bool GetLog(TStrings* log);
    static void UpdateLabel(TLabel* label, const AnsiString& tekst);

    const std::vector<stMutatie>& Mutaties() const { return m_Mutaties; }

private:
    int Importeer(const AnsiString& bestand, TProgressBar* progress, TLabel* label, TStrings* meldingen,
                  bool mutatie);
    bool CheckFile(const AnsiString& bestand, int breedte, AnsiString& header);
    bool Inlezen(const AnsiString& bestand, const std::vector<int>& breedtes, int stap,
                 std::vector<stImp>& regels, TProgressBar* progress);
    void OpenSchrijven(t_CendrisHfdCache& hfd, t_CendrisStraatCache& str);
    void VulOutput(const WIN_cendris_straat_strukt& rec, stOutput& uit) const;
    template <class F>
    void Loop(int32_t pcnr, int head, int keten, F&& f);

    std::vector<stMutatie> m_Mutaties;
    t_CendrisHfdCache m_HfdCache;
    t_CendrisStraatCache m_StraatCache;
};

}  // namespace ztlib

// The earlier compact form of the street table: the main record without the
// street chains and the street record with the postcode-letter chain only.
// New records go at the end of their chain. Nothing opens files in this form.
extern const char* const c_NaamCendrisHfd;
extern const char* const c_NaamCendrisStraat;
extern const char* const c_NaamCendrisLog;
extern const char* const c_NaamCendrisFoutLog;

#pragma pack(push, 1)
struct WIN_cendris_hfd_strukt {
    char plaatsnaam[25];
    int32_t eerste_pc[26];

    static constexpr std::size_t kStoredSize = 129;
    int32_t GetEerste(int head) const { return eerste_pc[head]; }
    void SetEerste(int head, int32_t nr) { eerste_pc[head] = nr; }
    int32_t GetLaatste(int) const { return -1; }
    void SetLaatste(int, int32_t) {}
};

struct WIN_cendris_straat_strukt {
    int32_t vorige_pc;
    int32_t volgende_pc;
    char postcode[8];
    char straat[25];
    char soort;
    int32_t huisnr_van;
    int32_t huisnr_tot;

    static constexpr std::size_t kStoredSize = 50;
    static int ReservedRecs() { return 1; }
    int32_t GetVrijeLijst() const { return volgende_pc; }
    void SetVrijeLijst(int32_t v) { volgende_pc = v; }
    int32_t GetAn(int) const { return volgende_pc; }
    void SetAn(int, int32_t v) { volgende_pc = v; }
    int32_t GetVn(int) const { return vorige_pc; }
    void SetVn(int, int32_t v) { vorige_pc = v; }
};
#pragma pack(pop)
static_assert(sizeof(WIN_cendris_hfd_strukt) == 129);
static_assert(sizeof(WIN_cendris_straat_strukt) == 50);
static_assert(offsetof(WIN_cendris_straat_strukt, huisnr_tot) == 46);
