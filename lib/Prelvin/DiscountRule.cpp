#include "Prelvin/DiscountRule.h"

#include <algorithm>
#include <memory>

#include "Zelto/EZelto.h"
#include "rtl/Exception.h"

// A broken precondition of this unit: EMLogic located at "DiscLibDiscountRule: <line>".
#define DISC_PRECONDITION(condition, text)                                                      \
    do {                                                                                        \
        if (!(condition))                                                                       \
            throw ::ztlib::EMLogic("Voorwaarde niet voldaan: " text,                            \
                                   AnsiString("DiscLibDiscountRule: ") + AnsiString(__LINE__)); \
    } while (0)

namespace Discount {

DiscountRule::DiscountRule()
    : m_RelFilter(new RelationFilterNull()), m_DateTimeFilter(new DateTimeFilterNull()) {
    SetArtFilter(new ArticleFilterNull());
}

DiscountRule::DiscountRule(RelationFilter* relfilt, ArticleFilter* artfilt, DateTimeFilter* datetimefilt,
                           Specification* spec) {
    // Ownership passes on entry, so a failed precondition frees what was given.
    std::unique_ptr<RelationFilter> r(relfilt);
    std::unique_ptr<ArticleFilter> a(artfilt);
    std::unique_ptr<DateTimeFilter> d(datetimefilt);
    std::unique_ptr<Specification> s(spec);
    DISC_PRECONDITION(relfilt, "relfilt");
    DISC_PRECONDITION(artfilt, "artfilt");
    DISC_PRECONDITION(datetimefilt, "datetimefilt");
    m_RelFilter = r.release();
    m_DateTimeFilter = d.release();
    m_Specification = s.release();
    m_ArtFilter = a.release();
    m_ArtFilter->m_Rule = this;
}

DiscountRule::DiscountRule(const DiscountRule& other)
    : m_RelFilter(other.m_RelFilter->Clone()),
      m_DateTimeFilter(other.m_DateTimeFilter->Clone()),
      m_Specification(other.m_Specification ? other.m_Specification->Clone() : nullptr) {
    m_ArtFilter = other.m_ArtFilter->Clone();
    m_ArtFilter->m_Rule = this;
}

DiscountRule& DiscountRule::operator=(const DiscountRule& other) {
    if (this == &other) return *this;
    // Clone first so a failing clone leaves this rule whole.
    std::unique_ptr<RelationFilter> r(other.m_RelFilter->Clone());
    std::unique_ptr<ArticleFilter> a(other.m_ArtFilter->Clone());
    std::unique_ptr<DateTimeFilter> d(other.m_DateTimeFilter->Clone());
    std::unique_ptr<Specification> s(other.m_Specification ? other.m_Specification->Clone() : nullptr);
    delete m_DateTimeFilter;
    m_DateTimeFilter = d.release();
    delete m_Specification;
    m_Specification = s.release();
    SetRelFilter(r.release());
    SetArtFilter(a.release());
    return *this;
}

DiscountRule::~DiscountRule() {
    delete m_RelFilter;
    delete m_ArtFilter;
    delete m_DateTimeFilter;
    delete m_Specification;
}

void DiscountRule::LoadFrom(const WIN_discount_struct& record) {
    SetRelFilter(RelationFilter::Create(record));
    SetArtFilter(ArticleFilter::Create(record));
    SetDateTimeFilter(DateTimeFilter::Create(record));
    SetSpecification(Specification::Create(record));
}

void DiscountRule::SetRelFilter(RelationFilter* filter) {
    DISC_PRECONDITION(filter != nullptr, "filter != NULL");
    if (filter == m_RelFilter) return;
    delete m_RelFilter;
    m_RelFilter = filter;
}

void DiscountRule::SetArtFilter(ArticleFilter* filter) {
    DISC_PRECONDITION(filter != nullptr, "filter != NULL");
    if (filter == m_ArtFilter) return;
    delete m_ArtFilter;
    m_ArtFilter = filter;
    m_ArtFilter->m_Rule = this;
}

void DiscountRule::SetDateTimeFilter(DateTimeFilter* filter) {
    DISC_PRECONDITION(filter != nullptr, "filter != NULL");
    if (filter == m_DateTimeFilter) return;
    delete m_DateTimeFilter;
    m_DateTimeFilter = filter;
}

void DiscountRule::SetSpecification(Specification* spec) {
    if (spec == m_Specification) return;
    delete m_Specification;
    m_Specification = spec;
}

void DiscountRule::ApplyDirect(ArticleLine& line) const {
    DISC_PRECONDITION(m_Specification != nullptr, "m_Specification != NULL");
    m_Specification->Apply(line);
}

double DiscountRule::CalcResultPrice(const ArticleLine& line) const {
    DISC_PRECONDITION(m_Specification != nullptr, "m_Specification != NULL");
    return m_Specification->CalcResultPrice(line);
}

void DiscountRule::AssignTo(WIN_discount_struct& record) const {
    m_RelFilter->AssignTo(record);
    m_ArtFilter->AssignTo(record);
    if (m_DateTimeFilter)
        m_DateTimeFilter->AssignTo(record);
    else
        record.datetime_type = 1;
    if (!m_Specification) throw Exception("Kortingsregel moet een kortings specificatie hebben.");
    m_Specification->AssignTo(record);
}

namespace {

// Rank 0: article group, 1: article number, 2: any other filter. Ranking the
// other rules last gives a strict weak order, which the bare comparison on
// groups and numbers is not.
struct SorteerSleutel {
    int rang;
    long nr;
    double aantal;
};

SorteerSleutel Sleutel(const DiscountRule& regel) {
    const ArticleFilter* filter = regel.GetArtFilter();
    if (auto groep = dynamic_cast<const ArticleFilterGroup*>(filter)) return {0, groep->GetGroup(), 0};
    if (auto nummer = dynamic_cast<const ArticleFilterNumber*>(filter))
        return {1, nummer->GetNr(), nummer->GetCount()};
    return {2, 0, 0};
}

}  // namespace

void SorteerDiscountLijst(std::vector<DiscountRule>& lijst) {
    std::vector<std::pair<SorteerSleutel, size_t>> volgorde;
    volgorde.reserve(lijst.size());
    for (size_t i = 0; i < lijst.size(); ++i) volgorde.emplace_back(Sleutel(lijst[i]), i);
    std::stable_sort(volgorde.begin(), volgorde.end(), [](const auto& a, const auto& b) {
        if (a.first.rang != b.first.rang) return a.first.rang < b.first.rang;
        if (a.first.nr != b.first.nr) return a.first.nr < b.first.nr;
        return a.first.aantal < b.first.aantal;
    });
    std::vector<DiscountRule> gesorteerd;
    gesorteerd.reserve(lijst.size());
    for (const auto& [sleutel, i] : volgorde) gesorteerd.push_back(lijst[i]);
    lijst.swap(gesorteerd);
}

}  // namespace Discount
