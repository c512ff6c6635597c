#pragma once
// Picks and applies, per sale line, the discount rule that gives the line
// its price. Prepare loads the general rules, the rules of the customer's
// discount group, of one extra group and of the customer, and indexes them
// by article number, article group and turnover code; ApplyDiscount then
// looks a line up in the three indexes, adds the rules for every article and
// lets the highest priority class win, the lowest price within it, the
// earliest candidate on a tie.
//
// Only rules whose period holds at the moment given to Prepare are indexed,
// so a period discount ends when its period does. The indexes point into the
// rule lists; they are emptied first by every Prepare, and a Prepare that
// fails leaves the processor empty.
#include <map>
#include <memory>
#include <vector>

#include "Prelvin/ArticleLine.h"
#include "Prelvin/DiscountAccess.h"
#include "Prelvin/DiscountRule.h"
#include "rtl/DateTime.h"

namespace ztlib {
class BestRelationCard;
}

namespace Discount {

class DiscountProcessor {
public:
    using t_Index = std::multimap<long, const DiscountRule*>;
    using t_RuleList = std::vector<DiscountRule>;

    // The rules of one relation discount group; group 0 holds none.
    class Group {
    public:
        t_RuleList m_Rules;
        long m_Group = 0;
    };

    // Files each visited rule under its article filter: number, group (below
    // 1000) or turnover code (from 1000), or every article.
    class AddToIdxVisitor : public ArtFiltVisitor {
    public:
        AddToIdxVisitor(t_Index& nrIdx, t_Index& groepIdx, t_Index& omzetIdx,
                        std::vector<const DiscountRule*>& alleArtikelen)
            : m_NrIdx(nrIdx), m_GroepIdx(groepIdx), m_OmzetIdx(omzetIdx), m_AlleArtikelen(alleArtikelen) {}
        void Visit(const ArticleFilterNull* filter) override;
        void Visit(const ArticleFilterGroup* filter) override;
        void Visit(const ArticleFilterNumber* filter) override;

    private:
        t_Index& m_NrIdx;
        t_Index& m_GroepIdx;
        t_Index& m_OmzetIdx;
        std::vector<const DiscountRule*>& m_AlleArtikelen;
    };

    // A new processor owned by the caller (delete).
    static DiscountProcessor* CreateObject();

    DiscountProcessor();
    ~DiscountProcessor();
    DiscountProcessor(const DiscountProcessor&) = delete;
    DiscountProcessor& operator=(const DiscountProcessor&) = delete;

    void Prepare(const TDateTime& moment, const ztlib::BestRelationCard* relation);
    // group: an extra relation discount group, 0 for none. Errors of the rule
    // files and the settings pass on, and the processor is left empty.
    void Prepare(const TDateTime& moment, const ztlib::BestRelationCard* relation, long group);
    // False (line untouched) when the line allows no discount or no rule is a
    // candidate; true otherwise, also when no candidate beat the line's own
    // price. The line's earlier discount is removed first.
    bool ApplyDiscount(ArticleLine& line) const;

    // The steps of Prepare.
    void UpdateGlobalRules();
    void UpdateRelationRules(const ztlib::BestRelationCard* relation);
    void UpdateGroupRules(Group* list, long group);
    void RebuildIndexes();
    void AddToIdx(const t_RuleList* list);
    bool GlobalCallback(DiscountRule& rule, long nr, long total);
    bool RelationCallback(DiscountRule& rule, long nr, long total);

private:
    void Leeg();
    long Klasse(const DiscountRule& rule) const;

    t_Index m_NrIdx;
    t_Index m_GroepIdx;
    t_Index m_OmzetIdx;
    std::vector<const DiscountRule*> m_AlleArtikelen;
    t_RuleList m_Algemeen;
    Group m_RelGroep;
    Group m_ExtraGroep;
    t_RuleList m_Relatie;
    long m_RelatieNr = 0;
    std::unique_ptr<DiscountAccess> m_Access;
    bool m_VerhoogRelatiePrio = false;
    // Empty, or the classes of general, group and individual rules.
    std::vector<long> m_Prio;
    TDateTime m_Moment = 0;
};

}  // namespace Discount
