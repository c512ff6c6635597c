#pragma once
// A receipt line as the discount engine sees it. The adapter does not own the
// line: the caller keeps it alive while the engine runs and points the
// adapter at the next line with SetRegel.
#include "Devudo/BonRegel.h"
#include "Prelvin/ArticleLine.h"
#include "rtl/DateTime.h"

namespace Devudo {

class BonRegelArticleLine : public Discount::ArticleLine {
public:
    BonRegelArticleLine() = default;

    // datum selects the VAT percentages of the conversions.
    void SetRegel(t_BonRegel* regel, TDateTime datum) {
        m_Regel = regel;
        m_Datum = datum;
    }

    // False for a read-only or no-discount line, a hand-entered or special
    // discount or price kind, and a line without article record.
    bool KortingToegestaan() const override;
    const ztlib::BestArticleCard* GetArticle() const override;
    double GetCount() const override;
    bool GetExclBtw() const override;
    // Both give the line's initial price in the basis the line keeps.
    double GetSalesPriceIncl() const override;
    double GetSalesPriceExcl() const override;
    double GetPurchasePrice() const override;
    void SetPercentage(double percentage) override;
    void SetSalesPriceExcl(double price) override;
    void SetSalesPriceIncl(double price) override;
    void SetNoDiscount() override;
    double BrutoToNetto(double bedrag) const override;
    double NettoToBruto(double bedrag) const override;

private:
    t_BonRegel& Regel() const;

    t_BonRegel* m_Regel = nullptr;
    TDateTime m_Datum = 0;
};

}  // namespace Devudo
