#pragma once
// The layouts of relations ("best") and articles ("voor") with the slots of
// the roles the system reads by meaning, looked up once after reading. Every
// role is -1 when its label is not found, unless its getter says otherwise.
#include <vector>

#include "Zelto/cardlayouts/BestLayout.h"

namespace ztlib {

class RelationLayout : public BestLayout {
public:
    RelationLayout() : BestLayout("best") {}
    void NaInlezen() override;

    int GetKlantKortingsGroepVeld() const { return m_KlantKortingsGroep; }
    int GetKortingVeld() const { return m_Korting; }
    int GetPasNrVeld() const { return m_PasNr; }

private:
    int m_KlantKortingsGroep = -1;
    int m_Korting = -1;
    int m_PasNr = -1;
};

class ArticleLayout : public BestLayout {
public:
    // One turnover line: the slots of group, subgroup, share and VAT code.
    // The first line has no share slot (0): it takes the rest of 100 %.
    struct t_VnrsOmzet {
        int32_t omzetgroep;
        int32_t subgroep;
        int32_t percentage;
        int32_t btw;
    };
    struct t_VnrsPluGroep {
        int32_t plugroep;
        int32_t pluaantal;
    };

    ArticleLayout() : BestLayout("voor") {}
    void NaInlezen() override;

    int GetArtikelVeld() const { return m_Artikel; }  // slot 1 when absent
    int GetBarcodeVeld() const { return m_Barcode; }
    int GetKleurVeld() const { return m_Kleur; }
    int GetMaatVeld() const { return m_Maat; }
    int GetInkoopPrijsVeld() const { return m_InkoopPrijs; }
    int GetVerkoopPrijsVeld() const { return m_VerkoopPrijs; }
    int GetBrutoPrijsVeld() const { return m_BrutoPrijs; }
    // The run of order-text slots ("bestel" and "tekst" in the label, not
    // exactly "besteltekst"): first slot 0 and count -1 when there is none.
    int GetEersteBestelTekstVeld() const { return m_EersteBestelTekst; }
    int GetAantalBestelTekstVelden() const { return m_AantalBestelTekst; }
    const std::vector<t_VnrsOmzet>& GetOmzetEnBtwVelden() const { return m_Omzetten; }
    int GetVoorraadVeld() const { return m_Voorraad; }
    int GetVrijeVoorraadVeld() const { return m_VrijeVoorraad; }
    int GetInOrderVeld() const { return m_InOrder; }
    int GetInBestelVeld() const { return m_InBestel; }
    int GetRegActieVeld() const { return m_RegActie; }
    int GetOmzetcodeVeld() const { return m_Omzetcode; }
    int GetVraagOmVeld() const { return m_VraagOm; }
    int GetSalesPrijsVeld() const { return m_SalesPrijs; }
    int GetSalesBeginDatumVeld() const { return m_SalesBeginDatum; }
    int GetSalesEindDatumVeld() const { return m_SalesEindDatum; }
    int GetKortingVeld() const { return m_Korting; }
    int GetMinLeeftijdVeld() const { return m_MinLeeftijd; }
    int GetSpaarpuntenVeld() const { return m_Spaarpunten; }
    int GetBtwBVeld() const { return m_BtwB; }
    int GetBrutoPrijsBVeld() const { return m_BrutoPrijsB; }
    int GetInhoudVeld() const { return m_Inhoud; }
    int GetFashionChequeVeld() const { return m_FashionCheque; }

private:
    void ZoekBestelTeksten();
    void ZoekOmzetten();
    void ZoekPluGroepen();

    // In the order in which the roles are looked up.
    int m_Artikel = -1;
    int m_Barcode = -1;
    int m_Kleur = -1;
    int m_Maat = -1;
    int m_InkoopPrijs = -1;
    int m_VerkoopPrijs = -1;
    int m_BrutoPrijs = -1;
    int m_AfhaalPrijs = -1;
    int m_RestPrijs = -1;
    int m_SuppPrijs = -1;
    int m_Gang = -1;
    int m_Locatie = -1;
    int m_BonTekst = -1;
    int m_VervTekst = -1;
    int m_DispTekst = -1;
    int m_BestelTekst = -1;
    int m_EersteBestelTekst = 0;
    int m_AantalBestelTekst = -1;
    std::vector<t_VnrsOmzet> m_Omzetten;
    int m_Voorraad = -1;
    int m_VrijeVoorraad = -1;
    int m_InOrder = -1;
    int m_InBestel = -1;
    int m_MinVoorraad = -1;
    int m_MaxVoorraad = -1;
    int m_BestelEenheid = -1;
    int m_Activiteit = -1;
    int m_Eenheid = -1;
    int m_PrijsPer = -1;
    int m_PuntenPrijs = -1;
    int m_RegActie = -1;
    int m_Leverancier = -1;
    int m_RelatieNr = -1;
    int m_LevArtNr = -1;
    int m_OpBon = -1;
    int m_Opmerking = -1;
    int m_Omzetcode = -1;
    int m_Btwcode = -1;
    int m_VraagOm = -1;
    int m_SalesPrijs = -1;
    int m_SalesBeginDatum = -1;
    int m_SalesEindDatum = -1;
    std::vector<t_VnrsPluGroep> m_PluGroepen;
    int m_Korting = -1;
    int m_MinLeeftijd = -1;
    int m_Spaarpunten = -1;
    int m_BtwB = -1;
    int m_BrutoPrijsB = -1;
    int m_Inhoud = -1;
    int m_FashionCheque = -1;
};

}  // namespace ztlib
