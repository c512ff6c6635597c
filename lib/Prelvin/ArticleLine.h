#pragma once
// The sale line as the discount engine sees it. Packages with sales lines
// implement it; the engine reads the article, quantity, prices and VAT mode
// and writes a discount percentage or a new unit price back. The engine holds
// a line only for the duration of one call.
namespace ztlib {
class BestArticleCard;
}

namespace Discount {

class ArticleLine {
public:
    virtual ~ArticleLine() {}
    // False leaves the line untouched by every rule.
    virtual bool KortingToegestaan() const = 0;
    // None when the line has no article card.
    virtual const ztlib::BestArticleCard* GetArticle() const = 0;
    // Negative for return lines; the engine uses the absolute value.
    virtual double GetCount() const = 0;
    // True when the prices of this line exclude VAT.
    virtual bool GetExclBtw() const = 0;
    virtual double GetSalesPriceIncl() const = 0;
    virtual double GetSalesPriceExcl() const = 0;
    virtual double GetPurchasePrice() const = 0;
    virtual void SetPercentage(double percentage) = 0;
    virtual void SetSalesPriceExcl(double price) = 0;
    virtual void SetSalesPriceIncl(double price) = 0;
    // Removes any discount percentage and restores the undiscounted price.
    virtual void SetNoDiscount() = 0;
    virtual double BrutoToNetto(double bedrag) const = 0;
    virtual double NettoToBruto(double bedrag) const = 0;
};

}  // namespace Discount
