#include "Zelto/cardlayouts/ArticleLayout.h"

namespace ztlib {

void RelationLayout::NaInlezen() {
    m_KlantKortingsGroep = VeldZoek("Klantkortingsgroep", zmGelijk, false);
    if (m_KlantKortingsGroep < 0) m_KlantKortingsGroep = VeldZoek("staffel", zmBegintMet, false);
    if (m_KlantKortingsGroep < 0) m_KlantKortingsGroep = VeldZoek("prijsgroep", zmGelijk, false);
    if (m_KlantKortingsGroep < 0) m_KlantKortingsGroep = VeldZoek("kortingsgroep", zmGelijk, false);
    m_Korting = VeldZoek("korting", zmGelijk, false);
    m_PasNr = VeldZoek("pasnr", zmBegintMet, false);
}

void ArticleLayout::NaInlezen() {
    auto zoek = [&](const char* naam, t_ZoekMode mode) { return VeldZoek(naam, mode, false); };
    auto zoekU = [&](const char* naam1, const char* naam2) { return VeldZoekU(naam1, naam2, false); };

    m_Artikel = GetFieldNr(veldArtikel);
    m_Barcode = GetFieldNr(veldBarcode);
    m_Kleur = zoek("kleur", zmGelijk);
    m_Maat = zoek("maat", zmGelijk);
    m_InkoopPrijs = GetFieldNr(veldInkoopprijs);
    m_VerkoopPrijs = GetFieldNr(veldVerkoopprijs);
    m_BrutoPrijs = GetFieldNr(veldBruto);
    m_AfhaalPrijs = zoekU("afhaal", "prijs");
    m_RestPrijs = zoekU("rest", "prijs");
    m_SuppPrijs = zoekU("supp", "prijs");
    m_Gang = zoek("gang", zmBevat);
    if (m_Gang < 1) m_Gang = zoek("gerecht", zmBevat);
    m_Locatie = zoek("locatie", zmBevat);
    m_BonTekst = zoekU("bon", "tekst");
    m_VervTekst = zoekU("verv", "tekst");
    m_DispTekst = zoekU("disp", "txt");
    m_BestelTekst = zoek("besteltekst", zmGelijk);
    ZoekBestelTeksten();
    ZoekOmzetten();
    m_Voorraad = zoek("in voor", zmBevat);
    if (m_Voorraad < 1) m_Voorraad = zoek("op voor", zmBevat);
    m_VrijeVoorraad = zoekU("vrij", "voor");
    m_InOrder = zoekU("in", "order");
    m_InBestel = zoekU("in", "bestel");
    m_MinVoorraad = zoekU("min", "voor");
    m_MaxVoorraad = zoekU("max", "voor");
    m_BestelEenheid = zoekU("best", "eenh");
    m_Activiteit = zoek("activiteit", zmBevat);
    m_Eenheid = zoek("eenheid", zmBevat);
    m_PrijsPer = zoekU("per", "prijs");
    m_PuntenPrijs = zoekU("punt", "prijs");
    m_RegActie = zoekU("reg", "actie");
    m_Leverancier = zoek("leverancier", zmBegintMet);
    m_RelatieNr = zoek("relat.nr", zmBegintMet);
    m_LevArtNr = zoekU("lev", "artnr");
    m_OpBon = zoek("op bon", zmBegintMet);
    m_Opmerking = zoek("opmerking", zmBegintMet);
    m_Omzetcode = GetFieldNr(veldOmzetcode);
    m_Btwcode = GetFieldNr(veldBtwcode);
    m_VraagOm = zoek("vraag om", zmGelijk);
    m_SalesPrijs = zoek("salesprijs", zmGelijk);
    m_SalesBeginDatum = zoek("sales begin", zmGelijk);
    m_SalesEindDatum = zoek("sales eind", zmGelijk);
    ZoekPluGroepen();
    m_Korting = zoek("korting", zmGelijk);
    m_MinLeeftijd = zoekU("min", "leeftijd");
    m_Spaarpunten = zoek("spaarpunten", zmGelijk);
    m_BtwB = zoek("btw.code b", zmGelijk);
    m_BrutoPrijsB = zoek("brutoprijs b", zmGelijk);
    m_Inhoud = zoek("inhoud", zmGelijk);
    m_FashionCheque = zoek("fashioncheque", zmGelijk);
}

void ArticleLayout::ZoekBestelTeksten() {
    m_EersteBestelTekst = 0;
    m_AantalBestelTekst = -1;
    for (int i = 1; i <= 41; ++i) {
        const VeldData* veld = GetVeldData(i);
        // Empty slots between members do not end the run.
        if (!veld || veld->GetLenGeg() <= 0) continue;
        const AnsiString label = veld->GetLabel().LowerCase();
        const bool lid = label.Pos("bestel") > 0 && label.Pos("tekst") > 0 && label != "besteltekst";
        if (lid) {
            if (m_EersteBestelTekst == 0) {
                m_EersteBestelTekst = i;
                m_AantalBestelTekst = 1;
            } else {
                ++m_AantalBestelTekst;
            }
        } else if (m_EersteBestelTekst != 0) {
            break;
        }
    }
}

void ArticleLayout::ZoekOmzetten() {
    // Filled without emptying: a layout is read only once.
    int groep = VeldZoek("omzetgroep", zmBevat, false);
    if (groep < 1) groep = GetFieldNr(veldGroep);
    int subgroep = VeldZoek("subgroep", zmBevat, false);
    int btw = GetFieldNr(veldBtwcode);
    int percentage = 0;
    if (groep < 1) groep = VeldZoekU("omzetgroep", "1", false);
    if (btw < 1) btw = VeldZoekU("btw", "1", false);
    for (int n = 1; groep > 0;) {
        m_Omzetten.push_back({groep, subgroep, percentage, btw});
        const AnsiString nr(++n);
        groep = VeldZoekU("omzetgroep", nr, false);
        subgroep = VeldZoekU("subgroep", nr, false);
        percentage = VeldZoekU("percentage", nr, false);
        btw = VeldZoekU("btw", nr, false);
    }
}

void ArticleLayout::ZoekPluGroepen() {
    m_PluGroepen.clear();
    for (int j = 1;; ++j) {
        const AnsiString achter = j == 1 ? AnsiString() : AnsiString(j);
        const int groep = VeldZoek("plu-groep" + achter, zmGelijk, false);
        const int aantal = VeldZoek("plu-aantal" + achter, zmGelijk, false);
        if (groep < 1 || aantal < 1) break;
        m_PluGroepen.push_back({groep, aantal});
    }
}

}  // namespace ztlib
