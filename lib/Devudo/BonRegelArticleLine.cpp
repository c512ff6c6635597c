#include "Devudo/BonRegelArticleLine.h"

#include "Zelto/EZelto.h"

namespace Devudo {

t_BonRegel& BonRegelArticleLine::Regel() const {
    ZT_PRECONDITION(m_Regel != nullptr);
    return *m_Regel;
}

bool BonRegelArticleLine::KortingToegestaan() const {
    const t_BonRegel& r = Regel();
    if (r.getReadonly() || r.geenKorting) return false;
    switch (r.getKortingsType()) {
        case kstHandmatig:
        case kstPrijsSet:
        case kstStuks:
            return false;
        default:
            break;
    }
    switch (static_cast<int>(r.getPrijsType())) {
        case 2:
        case 3:
        case 5:
        case 6:
        case 7:
        case 8:
        case 10:
        case 11:
        case 12:
        case 13:
            return false;
        default:
            break;
    }
    return !r.IsSpeciaalArtikel();
}

const ztlib::BestArticleCard* BonRegelArticleLine::GetArticle() const {
    return Regel().GetArticleCard();
}

double BonRegelArticleLine::GetCount() const {
    return Regel().aantal;
}

bool BonRegelArticleLine::GetExclBtw() const {
    return Regel().prijsExclBtw;
}

double BonRegelArticleLine::GetSalesPriceIncl() const {
    return Regel().GetOrigPrijs();
}

double BonRegelArticleLine::GetSalesPriceExcl() const {
    return Regel().GetOrigPrijs();
}

double BonRegelArticleLine::GetPurchasePrice() const {
    return Regel().inkoopprijs;
}

void BonRegelArticleLine::SetPercentage(double percentage) {
    Regel().setKorting(percentage, kstAutomatisch);
}

void BonRegelArticleLine::SetSalesPriceExcl(double price) {
    t_BonRegel& r = Regel();
    if (!r.prijsExclBtw) price = r.omzetten.NettoNaarBruto(price, m_Datum);
    r.setPrijs(price, ptKortingsGroep);
}

void BonRegelArticleLine::SetSalesPriceIncl(double price) {
    t_BonRegel& r = Regel();
    if (r.prijsExclBtw) price = r.omzetten.BrutoNaarNetto(price, m_Datum);
    r.setPrijs(price, ptKortingsGroep);
}

void BonRegelArticleLine::SetNoDiscount() {
    t_BonRegel& r = Regel();
    r.setKorting(0, kstNormaal);
    r.setPrijs(r.GetOrigPrijs(), ptNormaal);
}

double BonRegelArticleLine::BrutoToNetto(double bedrag) const {
    return Regel().omzetten.BrutoNaarNetto(bedrag, m_Datum);
}

double BonRegelArticleLine::NettoToBruto(double bedrag) const {
    return Regel().omzetten.NettoNaarBruto(bedrag, m_Datum);
}

}  // namespace Devudo
