#pragma once
// Colour/size bars: a colour/size article is a family of article cards in
// "voor" with one description, one card per colour and size. The bar of the
// family lists its colours, per colour its sizes with the card, prices and
// stock behind each, and all sizes of the family in their natural order.
// Document lines are condensed into one product per family with their
// quantities put into the sizes.
#include <cstdint>
#include <vector>

#include "Zelto/articles/KleurMaat.h"
#include "rtl/AnsiString.h"

namespace ztlib {

class TBestSource;

// A document line to condense.
struct stKmbArt {
    int32_t kaartNr = 0;
    int32_t recNr = 0;
    double prijs = 0;
    double aantal = 0;
    int32_t extra1 = 0;  // carried into the product unchanged
    int32_t extra2 = 0;
};

// One article of a product, as the document side fills it.
struct stProdArtikel {
    int32_t kaartNr = 0;
    int32_t recNr = 0;
    double aantal = 0;
};

// One condensed product: the bar of its family with the quantities of its
// lines in the sizes' voorraad.
struct stProduct {
    int32_t kaartNr = 0;  // the card of the first line
    int32_t recNr = 0;
    std::vector<stKleur> kleuren;
    std::vector<stMaat> maten;
    std::vector<stProdArtikel> artikelen;  // left empty here
    double prijs = 0;                      // of the first line
    double aantal = 0;
    double bedrag = 0;
    AnsiString omschrijving;
    int32_t extra1 = 0;
    int32_t extra2 = 0;
    int32_t extra3 = 0;
};

// The bar of the family of card recordNr. omschrijving is the card's
// description trimmed and in lower case; maten (may be null) receives all
// sizes of the bar; with levArtNr only cards with the card's own supplier
// article number belong. False, with no colours, when the card file has no
// stock field.
bool KleurMaatBalkMaakLijst(int32_t recordNr, const AnsiString& omschrijving, std::vector<stKleur>& kleuren,
                            std::vector<stMaat>* maten, bool levArtNr);
// The same on an open article card file with the size lists read already.
bool KleurMaatBalkMaakLijstEx(int32_t recordNr, const AnsiString& omschrijving, std::vector<stKleur>& kleuren,
                              std::vector<stMaat>* maten, bool levArtNr, TBestSource& bron,
                              const std::vector<stAlleMaatLijsten>& lijsten);
// Zeroes the voorraad of every size; returns the number of colours.
int KMB_ClearVoorraadVeld(stProduct& product);
// Adds aantal to the size of card kaartNr and to the product; false when the
// product has no such size.
bool KMB_ZoekArtikel(stProduct& product, int32_t kaartNr, double aantal);
// One product per family of the lines' cards, in the order first met.
void KMB_MaakKmbVanArtLijst(std::vector<stKmbArt>& regels, std::vector<stProduct>& producten);

}  // namespace ztlib
