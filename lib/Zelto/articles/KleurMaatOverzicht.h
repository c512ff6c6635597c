#pragma once
// The colour/size overview of document lines: one product per article
// description (and supplier article number, and price and discount when
// asked), with a row per colour, a column per size and four quantities per
// cell, read from the lines' article cards in "voor".
#include <cstdint>
#include <vector>

#include "Zelto/articles/KleurMaat.h"
#include "rtl/AnsiString.h"

namespace ztlib {

// One document line.
struct stKMBOvArt {
    int32_t kaartNr = 0;
    int32_t recNr = 0;  // 0 or less: found from kaartNr and written back
    double prijs = 0;
    double korting = 0;  // percentage
    double stukWaarde = 0;
    double aantallen[4] = {};  // the first is the one the amounts use
};

// One cell: one colour in one size.
struct stKMBOvMaat {
    double aantallen[4] = {};
    int32_t kaartNr = 0;  // the card of the last line added
    int32_t recNr = 0;
};

// One size column.
struct stKMBOvMaten {
    int32_t idx = 0;  // position when added: the cell index until sorted
    AnsiString maat;
    double sortWaarde = 0;
};

// One colour row.
struct stKMBOvKleur {
    AnsiString kleur;
    double prijs = 0;
    double korting = 0;
    double waardeTotaal = 0;
    double bedrag = 0;
    double aantal = 0;
    std::vector<stKMBOvMaat> maten;
};

struct stKMBOvProduct {
    AnsiString artikel;
    AnsiString levArtNr;  // trimmed, lower case; empty when not compared
    AnsiString tekst;     // invoice text of the first line's card
    double prijs = 0;
    double korting = 0;
    double waardeTotaal = 0;
    int32_t kaartNr = 0;
    int32_t recNr = 0;
    double bedrag = 0;
    double aantal = 0;
    std::vector<stKMBOvMaten> maten;
    std::vector<stKMBOvKleur> kleuren;
};

// Builds the overview of the lines (whose recNr is filled in where it was
// missing) and returns the largest number of size columns of a product. A
// line whose card cannot be read counts with empty texts.
int KMBOvMaakLijst(std::vector<stKMBOvArt>& regels, std::vector<stKMBOvProduct>& producten,
                   const std::vector<stAlleMaatLijsten>& maatLijsten, bool productPrijs, bool rijPrijs,
                   bool metKorting);

}  // namespace ztlib
