#pragma once
// One discount rule: a relation filter, an article filter, a date-time filter
// (all three always present) and a price kind (may be none), each owned
// by the rule. Copies clone every part, so rules never share parts.
#include <vector>

#include "Prelvin/DiscountRecord.h"
#include "Prelvin/Filters.h"
#include "Prelvin/PriceKinds.h"
#include "rtl/DateTime.h"

namespace ztlib {
class BestCard;
}

namespace Discount {

class DiscountRule {
public:
    DiscountRule();
    // Takes ownership of all four; the three filters are required (EMLogic
    // "relfilt", "artfilt", "datetimefilt"), the price kind may be none.
    DiscountRule(RelationFilter* relfilt, ArticleFilter* artfilt, DateTimeFilter* datetimefilt,
                 Specification* spec);
    DiscountRule(const DiscountRule& other);
    DiscountRule& operator=(const DiscountRule& other);
    ~DiscountRule();

    // Replaces the parts in the order relation, article, date-time filter,
    // price kind; a failing factory leaves the later parts as they were.
    void LoadFrom(const WIN_discount_struct& record);

    // Passing the part already held changes nothing; otherwise the old part is
    // destroyed.
    void SetRelFilter(RelationFilter* filter);
    void SetArtFilter(ArticleFilter* filter);
    void SetDateTimeFilter(DateTimeFilter* filter);
    void SetSpecification(Specification* spec);

    const RelationFilter* GetRelFilter() const { return m_RelFilter; }
    const ArticleFilter* GetArtFilter() const { return m_ArtFilter; }
    const DateTimeFilter* GetDateTimeFilter() const { return m_DateTimeFilter; }
    const Specification* GetSpecification() const { return m_Specification; }

    void ApplyDirect(ArticleLine& line) const;
    double CalcResultPrice(const ArticleLine& line) const;
    // Writes the kind bytes and fields of the four parts only; a rule without
    // price kind raises "Kortingsregel moet een kortings specificatie
    // hebben." after writing its filters.
    void AssignTo(WIN_discount_struct& record) const;

private:
    RelationFilter* m_RelFilter = nullptr;
    ArticleFilter* m_ArtFilter = nullptr;
    DateTimeFilter* m_DateTimeFilter = nullptr;
    Specification* m_Specification = nullptr;
};

// Article-group rules first by ascending group, then article-number rules by
// ascending number and minimum quantity, then every other rule.
void SorteerDiscountLijst(std::vector<DiscountRule>& lijst);

// Plain value holders for callers; the engine itself takes neither.
class Context {
public:
    TDateTime getDateTime() const { return m_DateTime; }
    void setDateTime(const TDateTime& moment) { m_DateTime = moment; }
    ztlib::BestCard* getRelCard() const { return m_RelCard; }
    void setRelCard(ztlib::BestCard* card) { m_RelCard = card; }
    ztlib::BestCard* getArtCard() const { return m_ArtCard; }
    void setArtCard(ztlib::BestCard* card) { m_ArtCard = card; }

private:
    TDateTime m_DateTime = 0;
    ztlib::BestCard* m_RelCard = nullptr;
    ztlib::BestCard* m_ArtCard = nullptr;
};

class FilterContext {
public:
    FilterContext(const TDateTime& moment, ztlib::BestCard* card) : m_DateTime(moment), m_Card(card) {}
    TDateTime getDateTime() const { return m_DateTime; }
    ztlib::BestCard* getBestCard() const { return m_Card; }

private:
    TDateTime m_DateTime;
    ztlib::BestCard* m_Card;
};

}  // namespace Discount
