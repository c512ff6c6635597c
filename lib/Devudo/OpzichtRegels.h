#pragma once
// Goods on approval: the lines of an on-approval receipt or of its return,
// and how a booked transaction keeps them in "opzicht_rgl.zltd" (chained per
// transaction, record 1 the free-list head) with their texts in a text-list
// file. The caller opens both files for the booking year and holds the
// till's lock around a store.
#include <cstdint>
#include <vector>

#include "Devudo/KasRecords.h"
#include "Zelto/storage/JaarNr.h"
#include "Zelto/storage/TekstLijst.h"
#include "rtl/AnsiString.h"

namespace Devudo {

class t_BonRegel;

class OpzichtRegel {
public:
    OpzichtRegel() = default;
    // Article, quantity, discount, unit price with preparation surcharges,
    // piece-stock item and a copy of the text lines.
    explicit OpzichtRegel(const t_BonRegel& regel);

    long artNrPnt = 0;  // 0 for a special article
    long artNr = 0;
    double aantal = 0;
    double korting = 0;
    double prijs = 0;
    ztlib::JaarNr stuksRec;
    std::vector<AnsiString> teksten;
};

using t_FileOpzichtRegel = ztlib::RecordCache<opzicht_regel>;

// Appends one converted line per receipt line; opzicht is not cleared.
void BonToOpzichtRegels(std::vector<OpzichtRegel>& opzicht, const std::vector<t_BonRegel>& regels);
// Replaces the stored lines of transaction mutNr: frees the chain from
// eerste with its texts, then stores the lines as a new chain; eerste
// becomes its first record, 0 for no lines.
void OpslaanOpzichtRegels(t_FileOpzichtRegel& bestand, ztlib::t_TekstCache& teksten,
                          const std::vector<OpzichtRegel>& regels, int jaar, long mutNr, long& eerste);
// Appends the lines of the chain from eerste; regels is not cleared.
void InlezenOpzichtRegels(t_FileOpzichtRegel& bestand, ztlib::t_TekstCache& teksten,
                          std::vector<OpzichtRegel>& regels, int jaar, long eerste);

}  // namespace Devudo
