#pragma once
// The discount rules in the record files of the current administration:
// general rules (one per record, in list order), and chains of rules per
// relation and per relation group in "discount_klant.zltd", reached through
// the index files by the relation card's record number or the group number.
// Saves that change several records run inside one record journal scope
// under the lock "discount", so a stop midway leaves the old rules.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Prelvin/DiscountRecord.h"
#include "Prelvin/DiscountRule.h"
#include "Zelto/storage/RecordCache.h"

namespace ZeltoPostgres {
class PgConnection;
}

namespace Discount {

// The lock name of the discount files.
extern const char* const c_DiscountLockNaam;

#pragma pack(push, 1)
// A rule record of the chain file; record 1 heads the free list.
struct WIN_discount_struct__vrijelijst : WIN_discount_struct {
    static constexpr std::size_t kStoredSize = 146;
    static int ReservedRecs() { return 1; }
    int32_t GetVrijeLijst() const { return next; }
    void SetVrijeLijst(int32_t nr) { next = nr; }
    int32_t GetAn(int) const { return next; }
    void SetAn(int, int32_t nr) { next = nr; }
    int32_t GetVn(int) const { return prev; }
    void SetVn(int, int32_t nr) { prev = nr; }
};

struct WIN_discount_relidx_struct {
    static constexpr std::size_t kStoredSize = 32;
    int32_t reserved1;
    int32_t first;
    int32_t last;
    int32_t count;
    uint8_t reserved2[16];
};

struct WIN_discount_relgrpidx_struct {
    static constexpr std::size_t kStoredSize = 32;
    int32_t first;
    int32_t last;
    int32_t count;
    int32_t changes;
    uint8_t reserved[16];
};
#pragma pack(pop)

static_assert(sizeof(WIN_discount_struct__vrijelijst) == 146);
static_assert(sizeof(WIN_discount_relidx_struct) == 32 && offsetof(WIN_discount_relidx_struct, first) == 4 &&
              offsetof(WIN_discount_relidx_struct, last) == 8 &&
              offsetof(WIN_discount_relidx_struct, count) == 12);
static_assert(sizeof(WIN_discount_relgrpidx_struct) == 32 &&
              offsetof(WIN_discount_relgrpidx_struct, last) == 4 &&
              offsetof(WIN_discount_relgrpidx_struct, count) == 8 &&
              offsetof(WIN_discount_relgrpidx_struct, changes) == 12);

class DiscountAccess {
public:
    // Returns false to stop the load after this rule; the rule lives only for
    // the call.
    using LoadCallback = std::function<bool(DiscountRule& rule, long nr, long total)>;
    // A whole percentage between 1 and 99; the result is ignored.
    using ProgressCallback = std::function<bool(int percent)>;

    DiscountAccess();
    ~DiscountAccess();
    DiscountAccess(const DiscountAccess&) = delete;
    DiscountAccess& operator=(const DiscountAccess&) = delete;

    void CloseAll();

    void LoadGlobalRules(const LoadCallback& callback);
    // Copies the general file to "discount_algemeen.~zltd", then writes the
    // rules as records 1..n. Every rule is checked before anything changes.
    void SaveGlobalRules(const std::vector<DiscountRule>& rules, const ProgressCallback& progress = {});

    void LoadRelationRules(long relatieNr, long relIdx, const LoadCallback& callback);
    void SaveRelationRules(long relatieNr, long relIdx, const std::vector<DiscountRule>& rules,
                           const ProgressCallback& progress = {});

    void LoadRelGroupRules(long group, const LoadCallback& callback);
    void LoadRelGroupRules(long group, std::vector<DiscountRule>& rules);
    void LoadRelGroupRules(long group, long artikelNr, std::vector<DiscountRule>& rules);
    void SaveRelGroupRules(long group, const std::vector<DiscountRule>& rules,
                           const ProgressCallback& progress = {});
    void SaveRelGroupArtRules(long group, long artikelNr, const std::vector<DiscountRule>& rules,
                              const ProgressCallback& progress = {});
    void SaveRelGroupRule(long group, const DiscountRule& rule);
    void DelRelGroupRule(long group, long artikelNr, double aantal);
    std::optional<double> LoadRelGroupRule(long group, long artikelNr, double aantal, e_DiscountType kind);
    std::optional<double> LoadRelGroupRule(long group, long artikelNr, double aantal) {
        return LoadRelGroupRule(group, artikelNr, aantal, dtSalesPriceIncl);
    }

    void LoadArtRules(long artikelNr, std::vector<DiscountRule>& rules);
    void SaveArtRules(long artikelNr, const std::vector<DiscountRule>& rules);

    // The mirror in table discount of the branch-management database: only in
    // the back office ("Zelto") with branch management on; one transaction
    // each, with its change counter in wijziging. A database failure is shown
    // and rolled back; the rule files stay as written.
    void UpdateDbGlobal(const std::vector<DiscountRule>& rules);
    void UpdateDbRelation(long relatieNr, long relIdx, const std::vector<DiscountRule>& rules);
    void UpdateDbRelGroup(long group, const std::vector<DiscountRule>& rules);
    void UpdateDbRelGroupRule(long group, const DiscountRule& rule);
    // No transaction of their own.
    void InsertDbRules(ZeltoPostgres::PgConnection* conn, const std::vector<DiscountRule>& rules);
    void InsertDbRule(ZeltoPostgres::PgConnection* conn, const DiscountRule& rule);

private:
    void DeleteDbRelGroupRule(long group, long artikelNr, double aantal);
    using ChainCache = ztlib::RecordCache<WIN_discount_struct__vrijelijst>;
    // Frees the chain first..last and writes the rules as the new chain;
    // returns the new ends through first and last.
    void WriteChain(int32_t& first, int32_t& last, const std::vector<DiscountRule>& rules,
                    const ProgressCallback& progress);
    // The record of the chain from first with article number and exactly the
    // minimum quantity; 0 when there is none.
    int32_t FindArtRecord(int32_t first, long artikelNr, double aantal);
    void WalkChain(int32_t first, const std::function<bool(int32_t, const WIN_discount_struct&)>& visit);

    ztlib::RecordCache<WIN_discount_struct> m_Algemeen;
    ChainCache m_Datum;
    ChainCache m_Klant;
    ztlib::RecordCache<WIN_discount_relidx_struct> m_KlantIdx;
    ztlib::RecordCache<WIN_discount_relgrpidx_struct> m_KlantGrpIdx;
};

}  // namespace Discount
