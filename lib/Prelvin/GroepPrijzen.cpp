#include "Prelvin/GroepPrijzen.h"

#include "Prelvin/DiscountAccess.h"
#include "Prelvin/DiscountRule.h"
#include "Zelto/cards/BestSource.h"
#include "Zelto/text/Getallen.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

namespace Discount {

namespace {

// The links of the layout; fields that are no link are passed over.
void LeesKoppelingen(std::map<int, GroepKoppeling>& koppelingen) {
    koppelingen.clear();
    ztlib::TBestSource voor("voor");
    const ztlib::TBestSource::t_Layout layout = voor.GetLayout();
    for (int f = 1; f <= 41; ++f) {
        if (layout[f].LenGeg <= 0) continue;
        const AnsiString code = layout[f].Opmaak;
        if (code.Length() < 4 || code[1] != 'K') continue;
        const int c = code.Pos(",");
        if (c < 3 || c >= code.Length()) continue;
        const int groep = StrToIntDef(code.SubString(2, c - 2), 0);
        if (groep < 1 || groep > 999) continue;
        const AnsiString woord = code.SubString(c + 1, code.Length() - c);
        e_DiscountType type;
        if (woord == "vx")
            type = dtSalesPriceExcl;
        else if (woord == "vi")
            type = dtSalesPriceIncl;
        else if (woord == "p")
            type = dtPercentage;
        else
            throw Exception("Kortingstype voor gelinkte kortingsgroep niet herkend.");
        koppelingen[f] = GroepKoppeling{groep, type};
    }
}

Specification* MaakSpec(uint8_t type, double waarde) {
    switch (type) {
        case dtSalesPriceIncl:
            return new SalesPriceInclSpec(waarde);
        case dtSalesPriceExcl:
            return new SalesPriceExclSpec(waarde);
        case dtPercentage:
            return new PercentageSpec(waarde);
        default:
            throw Exception("[Discount::SaveDiscountGroupData()] Onverwachts type");
    }
}

}  // namespace

void LeesKaartVeldNaarKlantGroepen(std::map<int, GroepKoppeling>& koppelingen) {
    LeesKoppelingen(koppelingen);
}

void LeesReadOnlyKlantGroepen(std::set<int>& groepen) {
    groepen.clear();
    std::map<int, GroepKoppeling> koppelingen;
    LeesKoppelingen(koppelingen);
    for (const auto& [veld, k] : koppelingen) groepen.insert(k.groep);
}

void CollectDiscountGroupData(long artnr, long recnr, Classes::TStrings* velden,
                              const std::map<int, GroepKoppeling>& koppelingen,
                              std::map<int, std::vector<DiscountGroupArticlePrice>>& data) {
    for (const auto& [veld, k] : koppelingen) {
        if (veld < 1 || veld > 41) continue;
        const double waarde = ztlib::StrToDbl(velden->Get(veld));
        data[k.groep].push_back(DiscountGroupArticlePrice{
            static_cast<int32_t>(artnr), static_cast<int32_t>(recnr), waarde, static_cast<uint8_t>(k.type)});
    }
}

void SaveDiscountGroupData(const std::map<int, std::vector<DiscountGroupArticlePrice>>& data) {
    std::map<int, GroepKoppeling> koppelingen;
    LeesKoppelingen(koppelingen);
    // Ascending fields: the highest field linking a group leaves its kind.
    std::map<int, uint8_t> groepType;
    for (const auto& [veld, k] : koppelingen) groepType[k.groep] = k.type;

    DiscountAccess access;
    for (const auto& [groep, prijzen] : data) {
        std::vector<DiscountRule> regels;
        access.LoadRelGroupRules(groep, regels);
        // The article's rule of minimum quantity 0; quantity rules stay as
        // they are.
        std::map<long, size_t> index;
        for (size_t i = 0; i < regels.size(); ++i) {
            const auto* f = dynamic_cast<const ArticleFilterNumber*>(regels[i].GetArtFilter());
            if (f && f->GetCount() == 0) index[f->GetNr()] = i;
        }
        const auto gt = groepType.find(groep);
        const uint8_t standaard = gt == groepType.end() ? 0 : gt->second;
        for (const DiscountGroupArticlePrice& p : prijzen) {
            Specification* spec =
                p.waarde != 0 ? MaakSpec(p.type != 0 ? p.type : standaard, p.waarde) : nullptr;
            const auto it = index.find(p.artnr);
            if (it != index.end()) {
                regels[it->second].SetSpecification(spec);
            } else if (spec) {
                regels.emplace_back(new RelationFilterGroup(groep),
                                    new ArticleFilterNumber(p.artnr, p.recnr, 0), new DateTimeFilterNull(),
                                    spec);
                // A second value for the article replaces this rule.
                index[p.artnr] = regels.size() - 1;
            }
        }
        std::vector<DiscountRule> blijven;
        blijven.reserve(regels.size());
        for (const DiscountRule& r : regels)
            if (r.GetSpecification() && !r.GetSpecification()->IsNullSpec()) blijven.push_back(r);
        SorteerDiscountLijst(blijven);
        access.SaveRelGroupRules(groep, blijven);
    }
}

}  // namespace Discount
