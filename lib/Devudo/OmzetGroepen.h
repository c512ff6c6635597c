#pragma once
// The 100 revenue groups (0..99) of the administration: their descriptions
// ("artikel.grp", or in the back office with branch management the till
// accounts 100..199 of table kasreknaam), the rubric each is reported under
// ("grprubrieken.zltt") and their subgroups (record files
// "orv_omzetgroep.zltd" and "orv_subgroep.zltd"). Writers of these four
// files take the named lock "orv_omzetgroep"; readers take none.
//
// The process-wide object holds only the descriptions; subgroups and rubrics
// are read and written on every call. Used on the window thread.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Zelto/storage/RecordCache.h"
#include "rtl/AnsiString.h"

class TStringList;

namespace Devudo {

#pragma pack(push, 1)
// Record groep + 1: the ends of the group's chain of subgroups.
struct orv_omzetgroep_hfd {
    int32_t EersteSub;
    int32_t LaatsteSub;
    uint8_t Reserve[32];

    static constexpr std::size_t kStoredSize = 40;
    int32_t GetEerste(int) const { return EersteSub; }
    int32_t GetLaatste(int) const { return LaatsteSub; }
    void SetEerste(int, int32_t v) { EersteSub = v; }
    void SetLaatste(int, int32_t v) { LaatsteSub = v; }
};

// One subgroup; record 1 heads the free list in Volgende.
struct orv_subgroep {
    int32_t Groep;
    int32_t Nummer;
    int32_t Vorige;
    int32_t Volgende;
    char Omschrijving[31];
    uint8_t Reserve[33];

    static constexpr std::size_t kStoredSize = 80;
    static int ReservedRecs() { return 1; }
    int32_t GetVrijeLijst() const { return Volgende; }
    void SetVrijeLijst(int32_t v) { Volgende = v; }
    int32_t GetAn(int) const { return Volgende; }
    void SetAn(int, int32_t v) { Volgende = v; }
    int32_t GetVn(int) const { return Vorige; }
    void SetVn(int, int32_t v) { Vorige = v; }
};
#pragma pack(pop)
static_assert(sizeof(orv_omzetgroep_hfd) == 40);
static_assert(sizeof(orv_subgroep) == 80);
static_assert(offsetof(orv_subgroep, Volgende) == 12 && offsetof(orv_subgroep, Omschrijving) == 16 &&
              offsetof(orv_subgroep, Reserve) == 47);

using t_FileOmzetgroep = ztlib::RecordCache<orv_omzetgroep_hfd>;
using t_FileSubgroep = ztlib::RecordCache<orv_subgroep>;

class OmzetSubgroep {
public:
    OmzetSubgroep() = default;
    OmzetSubgroep(long nummer, const AnsiString& omschrijving) : Nummer(nummer), Omschrijving(omschrijving) {}
    explicit OmzetSubgroep(const orv_subgroep& rec);
    // Number and description (at most 30 characters) into the record.
    void AssignTo(orv_subgroep& rec) const;

    bool operator<(const OmzetSubgroep& ander) const { return Nummer < ander.Nummer; }
    bool operator==(long nummer) const { return Nummer == nummer; }
    bool operator!=(long nummer) const { return Nummer != nummer; }

    long Nummer = 0;
    AnsiString Omschrijving;
};

class OmzetGroepen {
public:
    // Made and read on the first call; never destroyed.
    static OmzetGroepen* GetObjectA();
    // The next GetObjectA makes and reads a new one.
    static void DestroyObject();

    OmzetGroepen();
    ~OmzetGroepen();
    OmzetGroepen(const OmzetGroepen&) = delete;
    OmzetGroepen& operator=(const OmzetGroepen&) = delete;

    // Re-reads all descriptions; a database error is shown, never raised.
    void Inlezen();
    // Writes "artikel.grp" (trimmed, non-empty descriptions only); nothing
    // when the lock is refused.
    void Opslaan() const;
    // 0 <= groep < 100, else EMLogic.
    AnsiString GetOmschrijving(int groep) const;
    void SetOmschrijving(int groep, const AnsiString& omschrijving);
    int GetAantal() const { return static_cast<int>(m_Omschrijvingen.size()); }

    // One rubric number per group, "0" where the file has none.
    void InlezenRubrieken(TStringList* lijst) const;
    void OpslaanRubrieken(TStringList* lijst) const;

    // The group's subgroups in the order they were stored.
    void GetSubgroepen(int groep, std::vector<OmzetSubgroep>& lijst);
    // Replaces them; false when the lock was refused (nothing changed).
    bool SetSubgroepen(int groep, const std::vector<OmzetSubgroep>& lijst);

    void ChangeAdminCallback(int, AnsiString);

private:
    std::vector<AnsiString> m_Omschrijvingen;
    static OmzetGroepen* s_Object;
};

}  // namespace Devudo
