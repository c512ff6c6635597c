#pragma once
// The price effect of one discount rule: a discount percentage, a margin over
// the purchase price (a price excluding or including VAT), or a fixed unit
// price (excluding or including VAT). Specifications never change after
// construction.
#include "Prelvin/ArticleLine.h"
#include "Prelvin/DiscountRecord.h"

namespace ZeltoPostgres {
class PgRow;
}

namespace Discount {

class SpecVisitor;

class Specification {
public:
    // A new price kind owned by the caller, by the record's kind code;
    // Exception "Onbekend kortings type [Specification::Create]" for any other.
    static Specification* Create(const WIN_discount_struct& record);
    // From a row of table discount: the first filled column of "percentage",
    // "opslagexcl", "opslagincl", "prijsexcl", "prijsincl"; Exception "Geen
    // kortingsspecificatie aanwezig" when none is.
    static Specification* Create(const ZeltoPostgres::PgRow& row);

    virtual Specification* Clone() const = 0;
    virtual ~Specification() {}
    virtual void Apply(ArticleLine& line) const = 0;
    // The unit price the line would get, in the line's own VAT mode.
    virtual double CalcResultPrice(const ArticleLine& line) const = 0;
    // Writes the kind code and the value, nothing else.
    virtual void AssignTo(WIN_discount_struct& record) const = 0;
    virtual void Visit(SpecVisitor* visitor) const = 0;
    virtual bool IsNullSpec() const = 0;
};

class PercentageSpec : public Specification {
public:
    explicit PercentageSpec(double percentage) : m_Percentage(percentage) {}
    double GetPercentage() const { return m_Percentage; }
    Specification* Clone() const override { return new PercentageSpec(m_Percentage); }
    void Apply(ArticleLine& line) const override;
    double CalcResultPrice(const ArticleLine& line) const override;
    void AssignTo(WIN_discount_struct& record) const override;
    void Visit(SpecVisitor* visitor) const override;
    bool IsNullSpec() const override { return m_Percentage == 0; }

private:
    double m_Percentage;
};

class MarginExclSpec : public Specification {
public:
    explicit MarginExclSpec(double margin) : m_Margin(margin) {}
    double GetMargin() const { return m_Margin; }
    Specification* Clone() const override { return new MarginExclSpec(m_Margin); }
    void Apply(ArticleLine& line) const override;
    double CalcResultPrice(const ArticleLine& line) const override;
    void AssignTo(WIN_discount_struct& record) const override;
    void Visit(SpecVisitor* visitor) const override;
    bool IsNullSpec() const override { return m_Margin == 0; }

private:
    double m_Margin;
};

class MarginInclSpec : public Specification {
public:
    explicit MarginInclSpec(double margin) : m_Margin(margin) {}
    double GetMargin() const { return m_Margin; }
    Specification* Clone() const override { return new MarginInclSpec(m_Margin); }
    void Apply(ArticleLine& line) const override;
    double CalcResultPrice(const ArticleLine& line) const override;
    void AssignTo(WIN_discount_struct& record) const override;
    void Visit(SpecVisitor* visitor) const override;
    bool IsNullSpec() const override { return m_Margin == 0; }

private:
    double m_Margin;
};

class SalesPriceExclSpec : public Specification {
public:
    explicit SalesPriceExclSpec(double price) : m_Price(price) {}
    double GetPrice() const { return m_Price; }
    Specification* Clone() const override { return new SalesPriceExclSpec(m_Price); }
    void Apply(ArticleLine& line) const override;
    double CalcResultPrice(const ArticleLine& line) const override;
    void AssignTo(WIN_discount_struct& record) const override;
    void Visit(SpecVisitor* visitor) const override;
    bool IsNullSpec() const override { return m_Price == 0; }

private:
    double m_Price;
};

class SalesPriceInclSpec : public Specification {
public:
    explicit SalesPriceInclSpec(double price) : m_Price(price) {}
    double GetPrice() const { return m_Price; }
    Specification* Clone() const override { return new SalesPriceInclSpec(m_Price); }
    void Apply(ArticleLine& line) const override;
    double CalcResultPrice(const ArticleLine& line) const override;
    void AssignTo(WIN_discount_struct& record) const override;
    void Visit(SpecVisitor* visitor) const override;
    bool IsNullSpec() const override { return m_Price == 0; }

private:
    double m_Price;
};

class SpecVisitor {
public:
    virtual ~SpecVisitor() {}
    virtual void Visit(const PercentageSpec* spec) = 0;
    virtual void Visit(const MarginExclSpec* spec) = 0;
    virtual void Visit(const MarginInclSpec* spec) = 0;
    virtual void Visit(const SalesPriceExclSpec* spec) = 0;
    virtual void Visit(const SalesPriceInclSpec* spec) = 0;
};

}  // namespace Discount
