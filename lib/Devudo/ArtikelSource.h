#pragma once
// The till's view of the article card file ("voor"). The card file has no
// fixed layout: the fields the till needs are found once, at construction, by
// words in their labels, and afterwards read and written by number. A role
// whose field is absent reads as 0, false or an empty text, and its updaters
// do nothing.
//
// Every getter works on the current card (the one read last through the card
// file, Read or ZoekBarcode) and converts its field texts anew on each call;
// nothing is cached between cards. Only BijwerkenVoorraad writes the card;
// after the other stock updaters the caller writes it with UpdateRecord.
//
// An object is used by one thread at a time; it owns open files, so callers
// build one and position it on many cards.
#include <cstdint>
#include <optional>
#include <vector>

#include "Devudo/ArtikelLeveranciers.h"
#include "Zelto/cardlayouts/BestCard.h"
#include "Zelto/cards/BestSource.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

class TStrings;

namespace ztlib {
class ArtikelOmzetLijst;
}

namespace Devudo {

// The key of an article: its card number (the article number) and the record
// number of its card in the article file.
class ArtikelId {
public:
    ArtikelId() = default;
    ArtikelId(long artNr, long artNrPnt)
        : artNr(static_cast<int32_t>(artNr)), artNrPnt(static_cast<int32_t>(artNrPnt)) {}

    long getArtNr() const { return artNr; }
    long getArtNrPnt() const { return artNrPnt; }

    bool operator==(const ArtikelId& ander) const {
        return artNr == ander.artNr && artNrPnt == ander.artNrPnt;
    }
    bool operator!=(const ArtikelId& ander) const { return !(*this == ander); }
    // Ordered by article number alone.
    bool operator<(const ArtikelId& ander) const { return artNr < ander.artNr; }
    bool operator>(const ArtikelId& ander) const { return artNr > ander.artNr; }

private:
    int32_t artNr = 0;
    int32_t artNrPnt = 0;
};

// One PLU-group membership: one unit of the article counts for `aantal`
// units of PLU group `pluGroep`.
struct ArtPluGroep {
    ArtPluGroep() = default;
    ArtPluGroep(long pluGroep, long aantal) : pluGroep(pluGroep), aantal(aantal) {}
    long pluGroep = 0;
    long aantal = 0;
};
using t_ArtPluGroepLijst = std::vector<ArtPluGroep>;

class ArtikelSource : public ztlib::TBestSource {
public:
    // What the price reading of GetBrutoPrijs found besides the amount.
    enum e_SepcialePrijs {
        spGeen = 0,       // an ordinary price
        spGratis = 1,     // free, or not printed on the receipt
        spNulPrijs = 2,   // the price came out as 0
        spGeenPrijs = 3,  // the price field holds "-": the operator is asked
    };

    // The field numbers of one revenue-group set; 0 = absent.
    struct t_VnrsOmzet {
        int omzetgroep = 0;
        int subgroep = 0;
        int percentage = 0;
        int btw = 0;
    };
    struct t_VnrsPluGroep {
        int plugroep = 0;
        int pluaantal = 0;
    };

    // Opens the card file "voor" of the selected administration and finds
    // the fields.
    ArtikelSource();

    // Reads the card at record id.getArtNrPnt() and makes it current; its
    // values (asynchronous order) into velden when given.
    int Read(const ArtikelId& id, TStrings* velden = nullptr);

    // ---- prices
    // Gross price, rounded to cents: 0 and free for an article not printed
    // on the receipt or a price text "gratis"; a price of 0 falls back to the
    // net price grossed up with the revenue split on datum. afhaal chooses
    // the take-away or eat-in price where the file has no gross-price field.
    double GetBrutoPrijs(bool afhaal, bool* gratis, TDateTime datum) const;
    // The same, telling free (also "-": no price, ask the operator) and 0.
    double GetBrutoPrijs(bool afhaal, e_SepcialePrijs& soort, TDateTime datum) const;
    // Net price, rounded to cents; a net price of 0 falls back to the gross
    // price netted down.
    double GetNettoPrijs(bool afhaal, TDateTime datum) const;
    // The sales price when datum lies in the sales period (an unreadable or
    // empty bound leaves that side open).
    std::optional<double> GetSalesPrijs(TDateTime datum) const;
    // The sales price whatever the period; none for an empty or non-numeric text.
    std::optional<double> GetSalesPrijs() const;
    double GetInkoopPrijs() const;
    double GetSupplementPrijs() const;
    long GetPuntPrijs() const;
    double GetKorting() const;

    // ---- texts
    AnsiString GetOmschrijving() const;
    // The receipt text and its continuation, else the description.
    std::vector<AnsiString> GetBonTekst() const;
    // The order text, else GetBonTekst.
    std::vector<AnsiString> GetBestelBonTekst() const;
    // The non-empty texts of the run of order-text fields.
    void GetBestelTeksten(std::vector<AnsiString>& teksten) const;
    AnsiString GetLocatie() const;
    // The course, 0 when the article's print location does not split courses.
    int GetGang() const;
    int GetActiviteit() const;
    // An empty text and 0 unless both the unit and a price-per quantity are given.
    void GetEenheid(AnsiString& eenheid, long& aantal) const;

    // ---- revenue groups
    // Replaces lijst by the article's revenue split; the split's own error
    // (the other sets leave nothing for set 1) passes to the caller.
    void GetOmzetten(ztlib::ArtikelOmzetLijst& lijst) const;
    // The first revenue group, 0..99; 0 without one.
    int GetArtikelGroep() const;
    bool HeeftArtikelGroepen() const { return !m_VnrsOmzetten.empty(); }
    bool HeeftSubgroepen() const { return !m_VnrsOmzetten.empty() && m_VnrsOmzetten.front().subgroep > 0; }
    const std::vector<t_VnrsOmzet>& GetVnrsOmzetten() const { return m_VnrsOmzetten; }

    // ---- stock
    bool HeeftVoorraad() const { return m_VnrVoorraad > 0; }
    // The stock field reads "dienst" in any case: a service keeps no stock.
    bool GetIsDienst() const;
    double GetOpVoorraad() const;
    double GetInOrder() const;
    double GetInBestel() const;
    double GetMinVoorraad() const;
    double GetMaxVoorraad() const;
    // Stock minus customer orders where both fields exist, else the free-stock field.
    double GetVrijeVoorraad() const;
    double GetBestelVoorraad() const;
    // Adds aantal to stock, free stock and the till's location stock and
    // writes the card; a service or a file without stock field is left alone.
    void BijwerkenVoorraad(double aantal);
    void UpdateOrder(double aantal);
    void UpdateBestelling(double aantal);
    void UpdateLevering(double aantal);
    void SetVoorraad(double voorraad);
    void SetInorder(double inorder);
    void SetInbestel(double inbestel);
    double GetBestelEenh() const;

    // ---- suppliers
    // The purchase prices per supplier of the current card, else the one
    // supplier on its card (with the name of its relation card when there is
    // one). A card number that is no number raises EConvertError.
    ArtikelLeveranciersLijst GetLeveranciers();

    // ---- other readings
    // Printed on the receipt unless the on-receipt field reads "n" (any case).
    bool GetOpBon() const;
    t_ArtPluGroepLijst GetPluGroepen() const;
    bool IsKMB() const;
    AnsiString GetKleur() const;
    AnsiString GetMaat() const;
    AnsiString GetKleurMaatString() const;
    AnsiString GetVraagOm() const;
    ztlib::BestArticleCard::t_RegistratieActie GetRegistratieActie() const;
    int GetMinLeeftijd() const;
    double GetInhoud() const;

    // The record of the article with this barcode, made current: its own
    // barcode field (letter case aside; aantal and brutoPrijs 0), else an
    // extra barcode (with the quantity and price stored there). 0 when none.
    long ZoekBarcode(const AnsiString& barcode, double& aantal, double& brutoPrijs);

private:
    AnsiString Tekst(int veldnr) const;
    double Getal(int veldnr) const;
    // The price field GetBrutoPrijs reads: gross, else take-away or eat-in.
    int PrijsVeld(bool afhaal) const;
    double BrutoPrijs(bool afhaal, e_SepcialePrijs* soort, bool* gratis, TDateTime datum) const;
    void Tel(int veldnr, double delta, int decimalen);
    void Zet(int veldnr, double waarde, int decimalen);

    int m_VnrOmschrijving = 0;
    int m_VnrBrutoPrijs = 0;
    int m_VnrNettoPrijs = 0;
    int m_VnrAfhaalPrijs = 0;
    int m_VnrRestPrijs = 0;
    int m_VnrSupplementPrijs = 0;
    int m_VnrGang = 0;
    int m_VnrLocatie = 0;
    int m_VnrBonTekst = 0;
    int m_VnrVervolgTekst = 0;
    int m_VnrBestelTekst = 0;
    int m_VnrInkoopPrijs = 0;
    int m_VnrPuntPrijs = 0;
    int m_VnrKleur = 0;
    int m_VnrMaat = 0;
    int m_VnrVoorraad = 0;
    int m_VnrVrijeVoorraad = 0;
    int m_VnrInOrder = 0;
    int m_VnrInBestel = 0;
    int m_VnrActiviteit = 0;
    int m_VnrEenheid = 0;
    int m_VnrPrijsPer = 0;
    int m_VnrOpBon = 0;
    int m_VnrMinVoorraad = 0;
    int m_VnrMaxVoorraad = 0;
    int m_VnrRelatieNr = 0;
    int m_VnrLocatieVoorraad = 0;
    int m_VnrBestelEenheid = 0;
    int m_VnrDbId = 0;
    int m_VnrKorting = 0;
    std::vector<t_VnrsOmzet> m_VnrsOmzetten;
    int m_EersteBestelTekst = 0;
    int m_AantalBestelTekst = 0;
    std::vector<t_VnrsPluGroep> m_VnrsPluGroepen;
};

}  // namespace Devudo
