#include "Prelvin/DiscountProcessor.h"

#include "Zelto/cardlayouts/BestCard.h"
#include "Zelto/settings/GlobalSettings.h"

namespace Discount {

namespace {

const long kStandaardKlasse = 1000;

// A rule without a period always holds; one with a period from its start to
// its end, both included.
bool GeldigOp(const DiscountRule& rule, const TDateTime& moment) {
    const auto* periode = dynamic_cast<const DateTimeFilterSingle*>(rule.GetDateTimeFilter());
    if (!periode) return true;
    return double(periode->GetStart()) <= double(moment) && double(moment) <= double(periode->GetEnd());
}

}  // namespace

void DiscountProcessor::AddToIdxVisitor::Visit(const ArticleFilterNull* filter) {
    m_AlleArtikelen.push_back(filter->GetRule());
}

void DiscountProcessor::AddToIdxVisitor::Visit(const ArticleFilterGroup* filter) {
    t_Index& idx = filter->GetGroup() >= 1000 ? m_OmzetIdx : m_GroepIdx;
    idx.emplace(filter->GetGroup(), filter->GetRule());
}

void DiscountProcessor::AddToIdxVisitor::Visit(const ArticleFilterNumber* filter) {
    m_NrIdx.emplace(filter->GetNr(), filter->GetRule());
}

DiscountProcessor* DiscountProcessor::CreateObject() {
    return new DiscountProcessor();
}

DiscountProcessor::DiscountProcessor() : m_Access(std::make_unique<DiscountAccess>()) {}

DiscountProcessor::~DiscountProcessor() = default;

void DiscountProcessor::Prepare(const TDateTime& moment, const ztlib::BestRelationCard* relation) {
    Prepare(moment, relation, 0);
}

void DiscountProcessor::Prepare(const TDateTime& moment, const ztlib::BestRelationCard* relation,
                                long group) {
    // The indexes go first: from here until the end they may point at rules
    // that are being replaced.
    m_NrIdx.clear();
    m_GroepIdx.clear();
    m_OmzetIdx.clear();
    m_AlleArtikelen.clear();
    try {
        ztlib::GlobalSettings settings("kortingen");
        m_VerhoogRelatiePrio = settings.ReadBool("klantkortingverhoogprio", false);
        m_Prio.clear();
        if (!m_VerhoogRelatiePrio) {
            for (const char* sleutel : {"PrioAlgemeen", "PrioGroep", "PrioIndividueel"})
                m_Prio.push_back(settings.ReadInteger(sleutel, 0));
            if (m_Prio[0] == 0 && m_Prio[1] == 0 && m_Prio[2] == 0)
                m_Prio.clear();
            else
                for (long& v : m_Prio) v = (v + 1) * 1000;
        }
        m_Moment = moment;
        UpdateGlobalRules();
        UpdateRelationRules(relation);
        UpdateGroupRules(&m_ExtraGroep, group == m_RelGroep.m_Group ? 0 : group);
        RebuildIndexes();
        m_Access->CloseAll();
    } catch (...) {
        Leeg();
        m_Access->CloseAll();
        throw;
    }
}

void DiscountProcessor::Leeg() {
    m_NrIdx.clear();
    m_GroepIdx.clear();
    m_OmzetIdx.clear();
    m_AlleArtikelen.clear();
    m_Algemeen.clear();
    m_RelGroep = Group();
    m_ExtraGroep = Group();
    m_Relatie.clear();
    m_RelatieNr = 0;
}

// Rules copy by cloning their parts, so the list is sized once from the
// file's record count instead of growing by copies.
bool DiscountProcessor::GlobalCallback(DiscountRule& rule, long nr, long total) {
    if (nr == 1 && total > 0) m_Algemeen.reserve(static_cast<size_t>(total));
    m_Algemeen.push_back(rule);
    return true;
}

bool DiscountProcessor::RelationCallback(DiscountRule& rule, long, long) {
    m_Relatie.push_back(rule);
    return true;
}

void DiscountProcessor::UpdateGlobalRules() {
    m_Algemeen.clear();
    m_Access->LoadGlobalRules(
        [this](DiscountRule& rule, long nr, long total) { return GlobalCallback(rule, nr, total); });
}

void DiscountProcessor::UpdateRelationRules(const ztlib::BestRelationCard* relation) {
    UpdateGroupRules(&m_RelGroep, relation ? relation->GetKlantKortingsGroep() : 0);
    const long n = relation ? relation->GetNr() : 0;
    if (n == m_RelatieNr) return;
    // Forgotten first, so a failed load never passes for this customer's rules.
    m_RelatieNr = 0;
    m_Relatie.clear();
    if (n < 1) return;
    const double p = relation->GetKorting();
    if (p > 0 && p <= 100)
        m_Relatie.emplace_back(new RelationFilterNumber(n, relation->GetNrPnt()), new ArticleFilterNull(),
                               new DateTimeFilterNull(), new PercentageSpec(p));
    m_Access->LoadRelationRules(n, relation->GetNrPnt(), [this](DiscountRule& rule, long nr, long total) {
        return RelationCallback(rule, nr, total);
    });
    m_RelatieNr = n;
}

void DiscountProcessor::UpdateGroupRules(Group* list, long group) {
    if (group == list->m_Group) return;
    list->m_Group = 0;
    list->m_Rules.clear();
    if (group > 0)
        m_Access->LoadRelGroupRules(group, [list](DiscountRule& rule, long, long) {
            list->m_Rules.push_back(rule);
            return true;
        });
    list->m_Group = group;
}

void DiscountProcessor::RebuildIndexes() {
    m_NrIdx.clear();
    m_GroepIdx.clear();
    m_OmzetIdx.clear();
    m_AlleArtikelen.clear();
    AddToIdx(&m_Algemeen);
    AddToIdx(&m_RelGroep.m_Rules);
    AddToIdx(&m_ExtraGroep.m_Rules);
    AddToIdx(&m_Relatie);
}

void DiscountProcessor::AddToIdx(const t_RuleList* list) {
    AddToIdxVisitor visitor(m_NrIdx, m_GroepIdx, m_OmzetIdx, m_AlleArtikelen);
    for (const DiscountRule& rule : *list)
        if (GeldigOp(rule, m_Moment)) rule.GetArtFilter()->Visit(&visitor);
}

long DiscountProcessor::Klasse(const DiscountRule& rule) const {
    const RelationFilter* rel = rule.GetRelFilter();
    if (m_VerhoogRelatiePrio) return dynamic_cast<const RelationFilterNull*>(rel) ? 1000 : 2000;
    if (m_Prio.empty()) return kStandaardKlasse;
    if (dynamic_cast<const RelationFilterGroup*>(rel)) return m_Prio[1];
    if (dynamic_cast<const RelationFilterNumber*>(rel)) return m_Prio[2];
    return m_Prio[0];
}

bool DiscountProcessor::ApplyDiscount(ArticleLine& line) const {
    if (!line.KortingToegestaan()) return false;
    line.SetNoDiscount();
    // Candidates are weighed in the order they are found, so none is stored.
    bool kandidaat = false;
    const DiscountRule* winnaar = nullptr;
    long winKlasse = kStandaardKlasse;
    double winPrijs = line.GetExclBtw() ? line.GetSalesPriceExcl() : line.GetSalesPriceIncl();
    auto weeg = [&](const DiscountRule* rule) {
        kandidaat = true;
        const long klasse = Klasse(*rule);
        const double prijs = rule->CalcResultPrice(line);
        if (klasse > winKlasse || (klasse == winKlasse && prijs < winPrijs)) {
            winnaar = rule;
            winKlasse = klasse;
            winPrijs = prijs;
        }
    };
    if (const ztlib::BestArticleCard* artikel = line.GetArticle()) {
        auto zoek = [&](const t_Index& idx, long sleutel) {
            for (auto [it, eind] = idx.equal_range(sleutel); it != eind; ++it)
                if (it->second->GetArtFilter()->Filter(line)) weeg(it->second);
        };
        zoek(m_NrIdx, artikel->GetNr());
        zoek(m_GroepIdx, artikel->GetGroep());
        zoek(m_OmzetIdx, artikel->GetOmzetcode());
    }
    for (const DiscountRule* rule : m_AlleArtikelen) weeg(rule);
    if (!kandidaat) return false;
    if (winnaar) winnaar->ApplyDirect(line);
    return true;
}

}  // namespace Discount
