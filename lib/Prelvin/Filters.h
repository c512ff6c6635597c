#pragma once
// The three filter families of a discount rule: for which relations, for
// which articles and in which period it holds. Filters never change after
// construction; the factories return new objects owned by the caller.
#include "Prelvin/ArticleLine.h"
#include "Prelvin/DiscountRecord.h"
#include "rtl/DateTime.h"

namespace ZeltoPostgres {
class PgRow;
}
namespace ztlib {
class BestRelationCard;
class TBestSource;
}  // namespace ztlib

namespace Discount {

class DiscountRule;
class RelFiltVisitor;
class ArtFiltVisitor;
class DateTimeFiltVisitor;

class RelationFilter {
public:
    // Exception "Onbekend relatie filter type [RelationFilter::Create]" for
    // a kind byte other than 1, 2 or 3.
    static RelationFilter* Create(const WIN_discount_struct& record);
    // "relatie_nr" wins over "relatiegroep"; the relation's record number is
    // looked up in relaties (0 when the card does not exist).
    static RelationFilter* Create(const ZeltoPostgres::PgRow& row, ztlib::TBestSource& relaties);

    virtual ~RelationFilter() {}
    virtual RelationFilter* Clone() const = 0;
    virtual bool Filter(const ztlib::BestRelationCard& card) const = 0;
    virtual void AssignTo(WIN_discount_struct& record) const = 0;
    virtual void Visit(RelFiltVisitor* visitor) const = 0;
};

class RelationFilterNull : public RelationFilter {
public:
    RelationFilter* Clone() const override { return new RelationFilterNull(); }
    bool Filter(const ztlib::BestRelationCard&) const override { return true; }
    void AssignTo(WIN_discount_struct& record) const override;
    void Visit(RelFiltVisitor* visitor) const override;
};

class RelationFilterGroup : public RelationFilter {
public:
    explicit RelationFilterGroup(long group) : m_Group(group) {}
    long GetGroup() const { return m_Group; }
    RelationFilter* Clone() const override { return new RelationFilterGroup(m_Group); }
    bool Filter(const ztlib::BestRelationCard& card) const override;
    void AssignTo(WIN_discount_struct& record) const override;
    void Visit(RelFiltVisitor* visitor) const override;

private:
    long m_Group;
};

class RelationFilterNumber : public RelationFilter {
public:
    RelationFilterNumber(long nr, long nrPnt) : m_Nr(nr), m_NrPnt(nrPnt) {}
    long GetNr() const { return m_Nr; }
    long GetNrPnt() const { return m_NrPnt; }
    RelationFilter* Clone() const override { return new RelationFilterNumber(m_Nr, m_NrPnt); }
    bool Filter(const ztlib::BestRelationCard& card) const override;
    void AssignTo(WIN_discount_struct& record) const override;
    void Visit(RelFiltVisitor* visitor) const override;

private:
    long m_Nr;
    long m_NrPnt;
};

class ArticleFilter {
public:
    // Exception "Onbekend artikel filter type [ArticleFilter::Create]" for a
    // kind byte other than 1, 2 or 3.
    static ArticleFilter* Create(const WIN_discount_struct& record);
    // "artikel_nr" (with "aantal") wins over "artikelgroep"; the article's
    // record number is looked up in artikelen (0 when it does not exist).
    static ArticleFilter* Create(const ZeltoPostgres::PgRow& row, ztlib::TBestSource& artikelen);

    virtual ~ArticleFilter() {}
    virtual ArticleFilter* Clone() const = 0;
    virtual bool Filter(const ArticleLine& line) const = 0;
    virtual void AssignTo(WIN_discount_struct& record) const = 0;
    virtual void Visit(ArtFiltVisitor* visitor) const = 0;

    // The rule that owns this filter; none until a rule attaches it.
    DiscountRule* GetRule() const { return m_Rule; }

private:
    friend class DiscountRule;
    DiscountRule* m_Rule = nullptr;
};

class ArticleFilterNull : public ArticleFilter {
public:
    ArticleFilter* Clone() const override { return new ArticleFilterNull(); }
    bool Filter(const ArticleLine&) const override { return true; }
    void AssignTo(WIN_discount_struct& record) const override;
    void Visit(ArtFiltVisitor* visitor) const override;
};

// Values from 1000 up select a turnover code, below 1000 an article group.
class ArticleFilterGroup : public ArticleFilter {
public:
    explicit ArticleFilterGroup(long group) : m_Group(group) {}
    long GetGroup() const { return m_Group; }
    ArticleFilter* Clone() const override { return new ArticleFilterGroup(m_Group); }
    bool Filter(const ArticleLine& line) const override;
    void AssignTo(WIN_discount_struct& record) const override;
    void Visit(ArtFiltVisitor* visitor) const override;

private:
    long m_Group;
};

class ArticleFilterNumber : public ArticleFilter {
public:
    ArticleFilterNumber(long nr, long nrPnt, double count) : m_Nr(nr), m_NrPnt(nrPnt), m_Count(count) {}
    long GetNr() const { return m_Nr; }
    long GetNrPnt() const { return m_NrPnt; }
    // The minimum quantity.
    double GetCount() const { return m_Count; }
    ArticleFilter* Clone() const override { return new ArticleFilterNumber(m_Nr, m_NrPnt, m_Count); }
    bool Filter(const ArticleLine& line) const override;
    void AssignTo(WIN_discount_struct& record) const override;
    void Visit(ArtFiltVisitor* visitor) const override;

private:
    long m_Nr;
    long m_NrPnt;
    double m_Count;
};

// A period is stored and carried; nothing compares it with a moment.
class DateTimeFilter {
public:
    // Exception "Onbekend datum en tijd filter type [DateTimeFilter::Create]"
    // for a kind byte other than 1 or 2.
    static DateTimeFilter* Create(const WIN_discount_struct& record);

    virtual ~DateTimeFilter() {}
    virtual DateTimeFilter* Clone() const = 0;
    virtual void AssignTo(WIN_discount_struct& record) const = 0;
    virtual void Visit(DateTimeFiltVisitor* visitor) const = 0;
};

class DateTimeFilterNull : public DateTimeFilter {
public:
    DateTimeFilter* Clone() const override { return new DateTimeFilterNull(); }
    void AssignTo(WIN_discount_struct& record) const override;
    void Visit(DateTimeFiltVisitor* visitor) const override;
};

class DateTimeFilterSingle : public DateTimeFilter {
public:
    DateTimeFilterSingle(const TDateTime& start, const TDateTime& end) : m_Start(start), m_End(end) {}
    TDateTime GetStart() const { return m_Start; }
    TDateTime GetEnd() const { return m_End; }
    DateTimeFilter* Clone() const override { return new DateTimeFilterSingle(m_Start, m_End); }
    void AssignTo(WIN_discount_struct& record) const override;
    void Visit(DateTimeFiltVisitor* visitor) const override;

private:
    TDateTime m_Start;
    TDateTime m_End;
};

class RelFiltVisitor {
public:
    virtual ~RelFiltVisitor() {}
    virtual void Visit(const RelationFilterNull* filter) = 0;
    virtual void Visit(const RelationFilterNumber* filter) = 0;
    virtual void Visit(const RelationFilterGroup* filter) = 0;
};

class ArtFiltVisitor {
public:
    virtual ~ArtFiltVisitor() {}
    virtual void Visit(const ArticleFilterNull* filter) = 0;
    virtual void Visit(const ArticleFilterGroup* filter) = 0;
    virtual void Visit(const ArticleFilterNumber* filter) = 0;
};

class DateTimeFiltVisitor {
public:
    virtual ~DateTimeFiltVisitor() {}
    virtual void Visit(const DateTimeFilterNull* filter) = 0;
    virtual void Visit(const DateTimeFilterSingle* filter) = 0;
};

}  // namespace Discount
