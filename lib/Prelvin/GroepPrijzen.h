#pragma once
// Article card fields linked to a relation discount group: a field whose code
// text in the article card layout reads K, group number, comma, kind word
// ("p" a percentage, "vx" a price excluding VAT, "vi" including VAT) holds
// the article's discount or price in that group. The values of such fields
// are collected per group in bulk and saved as the group's article rules.
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "Prelvin/DiscountRecord.h"
#include "rtl/Classes.h"

namespace Discount {

// The link of one field.
struct GroepKoppeling {
    int32_t groep;        // 1..999
    e_DiscountType type;  // dtPercentage, dtSalesPriceExcl or dtSalesPriceIncl
};

// One article's value for one group. The kind is that of the field the
// value came from; a value without kind (0) takes the kind of the group's
// link with the highest field number.
struct DiscountGroupArticlePrice {
    int32_t artnr;
    int32_t recnr;  // record number of the article's card
    double waarde;  // 0: the article has no rule in the group
    uint8_t type = 0;
};

// Empties koppelingen and fills it with the linked fields 1..41 of the
// article card layout ("voor"). Exception "Kortingstype voor gelinkte
// kortingsgroep niet herkend." for a kind word other than the three; the
// links of lower fields stay then.
void LeesKaartVeldNaarKlantGroepen(std::map<int, GroepKoppeling>& koppelingen);
// The groups named by some link; empty when reading the links raises.
void LeesReadOnlyKlantGroepen(std::set<int>& groepen);
// Appends the value of every linked field of one card (velden: the card's
// values by field number) to its group's list, 0 included, in field order.
void CollectDiscountGroupData(long artnr, long recnr, Classes::TStrings* velden,
                              const std::map<int, GroepKoppeling>& koppelingen,
                              std::map<int, std::vector<DiscountGroupArticlePrice>>& data);
// Per group, ascending: the group's rules with each article's value as its
// rule of minimum quantity 0 (a value 0 removes it), rules without value
// dropped, sorted, and saved. Exception "[Discount::SaveDiscountGroupData()]
// Onverwachts type" for a value of no known kind; the groups before are
// saved.
void SaveDiscountGroupData(const std::map<int, std::vector<DiscountGroupArticlePrice>>& data);

}  // namespace Discount
