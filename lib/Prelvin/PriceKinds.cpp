#include "Prelvin/PriceKinds.h"

#include "Zelto/text/Getallen.h"
#include "ZeltoPostgres/PgRow.h"
#include "rtl/Exception.h"

namespace Discount {

namespace {

// The base price of the line in its own VAT mode.
double Basis(const ArticleLine& line) {
    return line.GetExclBtw() ? line.GetSalesPriceExcl() : line.GetSalesPriceIncl();
}

double MetOpslag(double margin, const ArticleLine& line) {
    return ::rondaf((100 + margin) * line.GetPurchasePrice() * 0.01, 2);
}

void SchrijfSpec(WIN_discount_struct& record, e_DiscountType soort, double waarde) {
    record.spec_type = soort;
    record.spec_value = waarde;
}

// Margin price kinds set the price they compute in the line's own mode.
void ZetPrijs(ArticleLine& line, double prijs) {
    if (line.GetExclBtw())
        line.SetSalesPriceExcl(prijs);
    else
        line.SetSalesPriceIncl(prijs);
}

}  // namespace

Specification* Specification::Create(const WIN_discount_struct& record) {
    switch (record.spec_type) {
        case dtPercentage:
            return new PercentageSpec(record.spec_value);
        case dtMarginExcl:
            return new MarginExclSpec(record.spec_value);
        case dtMarginIncl:
            return new MarginInclSpec(record.spec_value);
        case dtSalesPriceExcl:
            return new SalesPriceExclSpec(record.spec_value);
        case dtSalesPriceIncl:
            return new SalesPriceInclSpec(record.spec_value);
        default:
            throw Exception("Onbekend kortings type [Specification::Create]");
    }
}

Specification* Specification::Create(const ZeltoPostgres::PgRow& row) {
    if (!row.GetIsNull("percentage")) return new PercentageSpec(row.GetAsDouble("percentage"));
    if (!row.GetIsNull("opslagexcl")) return new MarginExclSpec(row.GetAsDouble("opslagexcl"));
    if (!row.GetIsNull("opslagincl")) return new MarginInclSpec(row.GetAsDouble("opslagincl"));
    if (!row.GetIsNull("prijsexcl")) return new SalesPriceExclSpec(row.GetAsDouble("prijsexcl"));
    if (!row.GetIsNull("prijsincl")) return new SalesPriceInclSpec(row.GetAsDouble("prijsincl"));
    throw Exception("Geen kortingsspecificatie aanwezig");
}

void PercentageSpec::Apply(ArticleLine& line) const {
    line.SetPercentage(m_Percentage);
}
double PercentageSpec::CalcResultPrice(const ArticleLine& line) const {
    return ::rondaf((100 - m_Percentage) * Basis(line) * 0.01, 2);
}
void PercentageSpec::AssignTo(WIN_discount_struct& record) const {
    SchrijfSpec(record, dtPercentage, m_Percentage);
}
void PercentageSpec::Visit(SpecVisitor* visitor) const {
    visitor->Visit(this);
}

void MarginExclSpec::Apply(ArticleLine& line) const {
    ZetPrijs(line, CalcResultPrice(line));
}
double MarginExclSpec::CalcResultPrice(const ArticleLine& line) const {
    double r = MetOpslag(m_Margin, line);
    return line.GetExclBtw() ? r : line.NettoToBruto(r);
}
void MarginExclSpec::AssignTo(WIN_discount_struct& record) const {
    SchrijfSpec(record, dtMarginExcl, m_Margin);
}
void MarginExclSpec::Visit(SpecVisitor* visitor) const {
    visitor->Visit(this);
}

void MarginInclSpec::Apply(ArticleLine& line) const {
    ZetPrijs(line, CalcResultPrice(line));
}
double MarginInclSpec::CalcResultPrice(const ArticleLine& line) const {
    double r = MetOpslag(m_Margin, line);
    return line.GetExclBtw() ? line.BrutoToNetto(r) : r;
}
void MarginInclSpec::AssignTo(WIN_discount_struct& record) const {
    SchrijfSpec(record, dtMarginIncl, m_Margin);
}
void MarginInclSpec::Visit(SpecVisitor* visitor) const {
    visitor->Visit(this);
}

void SalesPriceExclSpec::Apply(ArticleLine& line) const {
    if (line.GetExclBtw())
        line.SetSalesPriceExcl(m_Price);
    else
        line.SetSalesPriceIncl(line.NettoToBruto(m_Price));
}
double SalesPriceExclSpec::CalcResultPrice(const ArticleLine& line) const {
    return line.GetExclBtw() ? m_Price : line.NettoToBruto(m_Price);
}
void SalesPriceExclSpec::AssignTo(WIN_discount_struct& record) const {
    SchrijfSpec(record, dtSalesPriceExcl, m_Price);
}
void SalesPriceExclSpec::Visit(SpecVisitor* visitor) const {
    visitor->Visit(this);
}

void SalesPriceInclSpec::Apply(ArticleLine& line) const {
    if (line.GetExclBtw())
        line.SetSalesPriceExcl(line.BrutoToNetto(m_Price));
    else
        line.SetSalesPriceIncl(m_Price);
}
double SalesPriceInclSpec::CalcResultPrice(const ArticleLine& line) const {
    return line.GetExclBtw() ? line.BrutoToNetto(m_Price) : m_Price;
}
void SalesPriceInclSpec::AssignTo(WIN_discount_struct& record) const {
    SchrijfSpec(record, dtSalesPriceIncl, m_Price);
}
void SalesPriceInclSpec::Visit(SpecVisitor* visitor) const {
    visitor->Visit(this);
}

}  // namespace Discount
