#pragma once
// One line of a till receipt: an article, or a special line (deposit, loan
// money, remark, down payment...), with its quantity, prices, discount,
// deposit, revenue split, preparation methods, cards and bookkeeping marks.
// A receipt is a std::vector<t_BonRegel>; the same vector travels into the
// booked transaction, the printed receipt, the journal, the hospitality
// orders and the record files.
//
// Amounts are doubles, rounded with rondaf (half away from zero) exactly at
// the steps the amount operations name; dates passed to them are booking
// dates and select the VAT percentages in force.
//
// A line owns its second-hand data, its menu card and its article card;
// copies are deep, so a copy outlives its source and shares nothing.
#include <cstdint>
#include <memory>
#include <ostream>
#include <set>
#include <vector>

#include "Devudo/Bereidingswijze.h"
#include "Devudo/OrvTweedeHands.h"
#include "Zelto/articles/ArtikelOmzetLijst.h"
#include "Zelto/storage/JaarNr.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

namespace ztlib {
class BestArticleCard;
}

namespace Devudo {

class ArtikelId;
class ArtikelSource;
class MenuKaart;
class WalletOrderRegel;
struct tv_kas_art_rgls;
struct tv_kas_art_rgls_ex;
struct tv_kas_art_rgls2;

// Codes of special lines: the line has no article record (artNrPnt 0) and
// one of these in artNr, the eight highest positive 32-bit values.
enum e_SpeciaalArtikel : int32_t {
    saStatiegeld = 0x7FFFFFFF,
    saOpmerking = 0x7FFFFFFE,
    saBestelTijd = 0x7FFFFFFD,      // order time of a hospitality order
    saInkoop2deHands = 0x7FFFFFFC,  // bought from the customer
    saVerkoop2deHands = 0x7FFFFFFB,
    saLeengeld = 0x7FFFFFFA,
    saVrijeTekst = 0x7FFFFFF9,
    saAanbetaling = 0x7FFFFFF8,  // down payment
};

// Where the base price came from. Kinds 9 to 11 are set by other parts of
// the till and have no name here.
enum t_PrijsType : uint8_t {
    ptOnbekend = 0,   // read back from the XML log, or cleared for a booking
    ptNormaal = 1,    // the article's normal price
    ptHandmatig = 2,  // entered at the till
    ptActiviteit = 3,
    ptKortingsGroep = 4,   // a discount group or the discount engine
    ptPrijsSet = 5,        // promotion set
    ptMenuSupplement = 6,  // a dish coupled to a menu
    ptInkoop2deHands = 7,
    ptVerkoop2deHands = 8,
    ptStuksActie = 12,  // action price of a piece-stock article
    ptSalesPrijs = 13,  // the article's own offer price on the day
};

// Where the discount came from.
enum t_KortingsType : uint8_t {
    kstOnbekend = 0,
    kstNormaal = 1,  // none or normal
    kstHandmatig = 2,
    kstAutomatisch = 3,  // the article's own, a discount group's, a customer's
    kstPrijsSet = 4,
    kstStuks = 5,  // piece stock
};

// One component of a promotion set held by the set's line.
struct t_SetRegel {
    double aantal = 0;
    long artNr = 0;
    long artNrPnt = 0;
    AnsiString omschrijving;
    double prijs = 0;  // unit price
    double bedrag = 0;
    double statiegeld = 0;  // per unit
    uint8_t vlag1 = 0;      // carried, read by nothing here
    uint8_t vlag2 = 0;

    t_SetRegel& operator=(const tv_kas_art_rgls& rec);
    t_SetRegel& operator=(const tv_kas_art_rgls2& rec);
};

// The number of a booked receipt: till and year + sequence number.
class BonNummer {
public:
    BonNummer() = default;
    BonNummer(long zadirNr, const ztlib::JaarNr& bonNr) : zadirNr(zadirNr), bonNr(bonNr) {}
    long getZadirNr() const { return zadirNr; }
    ztlib::JaarNr getBonNr() const { return bonNr; }
    bool operator==(const BonNummer& o) const { return zadirNr == o.zadirNr && bonNr == o.bonNr; }
    bool operator!=(const BonNummer& o) const { return !(*this == o); }

private:
    long zadirNr = 0;
    ztlib::JaarNr bonNr;
};

class t_BonRegel {
public:
    // Takes ownership of the card (may be null); artNr and artNrPnt follow it.
    explicit t_BonRegel(ztlib::BestArticleCard* card = nullptr);
    t_BonRegel(const t_BonRegel& other);
    t_BonRegel& operator=(const t_BonRegel& other);
    t_BonRegel(t_BonRegel&& other) noexcept;
    t_BonRegel& operator=(t_BonRegel&& other) noexcept;
    ~t_BonRegel();

    // From the stored line records: each sets the members its record holds.
    t_BonRegel& operator=(const tv_kas_art_rgls& rec);
    t_BonRegel& operator=(const tv_kas_art_rgls_ex& rec);
    t_BonRegel& operator=(const tv_kas_art_rgls2& rec);

    // Against a record number: artNrPnt.
    bool operator==(long n) const { return artNrPnt == n; }
    bool operator!=(long n) const { return artNrPnt != n; }

    // ---- plain accessors
    long GetArtNr() const { return artNr; }
    long GetArtNrPnt() const { return artNrPnt; }
    ztlib::BestArticleCard* GetArticleCard() const { return articleCard.get(); }
    void SetMedewerker(long m) { medewerker = m; }
    long GetMedewerker() const { return medewerker; }
    double getKorting() const { return korting; }
    t_KortingsType getKortingsType() const { return kortingsType; }
    t_PrijsType getPrijsType() const { return prijsType; }
    double getBasisPrijs() const { return basisPrijs; }
    long GetMenu() const { return menu; }
    void SetMenu(long m) { menu = m; }
    long GetPuntPrijs() const { return puntPrijs; }
    double GetOrigPrijs() const { return origPrijs; }
    void SetOrigPrijs(double p) { origPrijs = p; }
    ztlib::JaarNr GetStuksRec() const { return stuksRec; }
    void SetStuksRec(const ztlib::JaarNr& r) { stuksRec = r; }
    bool GetNietVerdichten() const { return nietVerdichten; }
    void SetNietVerdichten(bool b) { nietVerdichten = b; }
    double GetInhoud() const { return inhoud; }
    void SetInhoud(double i) { inhoud = i; }
    ztlib::JaarNr GetCadeaukaartNr() const { return cadeaukaartNr; }
    void SetCadeaukaartNr(const ztlib::JaarNr& nr) { cadeaukaartNr = nr; }
    AnsiString GetFashionChequeKaartNr() const { return fashionChequeKaartNr; }
    bool IsSamengesteld() const { return samengesteld; }
    void SetSamengesteld(bool b) { samengesteld = b; }
    bool IsComponent() const { return component; }
    void SetComponent(bool b) { component = b; }
    void SetOpBon(bool b) { opBon = b; }
    bool GetInleveringPunten() const { return inleveringPunten; }
    bool getReadonly() const { return readonly; }
    void setReadonly(bool b) { readonly = b; }
    std::vector<AnsiString> GetKaart() const { return kaarten; }
    void SetKaart(const std::vector<AnsiString>& k) { kaarten = k; }
    MenuKaart* getMenuKaart() const { return menuKaart.get(); }

    // ---- accessors with a rule
    void setPrijs(double prijs, t_PrijsType type) {
        basisPrijs = prijs;
        prijsType = type;
    }
    void setKorting(double perc, t_KortingsType type) {
        korting = perc;
        kortingsType = type;
    }
    // Clears the hand-in mark.
    void SetPuntPrijs(long p) {
        puntPrijs = p;
        inleveringPunten = false;
    }
    void SetInleveringPunten(bool inlevering, long p) {
        inleveringPunten = inlevering;
        puntPrijs = p;
    }
    // Printed when marked so, or whenever it has a price.
    bool GetOpBon() const { return opBon || basisPrijs != 0; }
    // puntPrijs x aantal, truncated towards zero.
    long GetPuntBedrag() const { return static_cast<long>(puntPrijs * aantal); }

    bool IsSpeciaalArtikel() const { return artNrPnt == 0; }
    bool IsSpeciaalArtikel(e_SpeciaalArtikel code) const { return artNrPnt == 0 && artNr == code; }
    // artNr for a special line, else -1.
    long GetSpeciaalArtikel() const { return artNrPnt == 0 ? artNr : -1; }
    // Drops the article card; the line becomes the special line `code`.
    void SetSpeciaalArtikel(e_SpeciaalArtikel code);
    // Deletes the card held before and owns the given one.
    void SetArticleCard(ztlib::BestArticleCard* card);

    ArtikelId getArtikelId() const;
    // The print location of the article; empty for a line without article.
    AnsiString BepaalLocatie(ArtikelSource& source) const;
    // Reads the menu card of this line's article into the line's own card.
    bool LeesMenuKaart();

    void setTweedeHands(const OrvTweedeHands::stArt& art);
    void clearTweedeHands();
    bool getTweedeHands(OrvTweedeHands::stArt& art) const;

    // Refuses (EMLogic) a number beside a gift-card number, or one of more
    // than 19 characters; the line is unchanged then.
    void SetFashionChequeKaartNr(const AnsiString& kaartnr);

    // ---- amounts
    double getPrijs() const;
    double GetBedrag() const;
    double getBedragZKT() const;       // without discount
    double getKortingsBedrag() const;  // negative for a surcharge
    double getPrijsExcl(TDateTime datum) const;
    double getPrijsIncl(TDateTime datum) const;
    double getBedragExcl(TDateTime datum) const;
    double getBedragIncl(TDateTime datum) const;
    double BepaalInkoopBedrag() const;
    double BepaalMargeBedrag(TDateTime datum) const;
    double BepaalMargePerc(TDateTime datum) const;
    bool IsOnderInkoop(TDateTime datum) const;
    bool HeeftEenheidsPrijs() const;
    AnsiString PrijsPerString() const;
    bool HeeftKorting() const;
    bool MagVerdichten() const;
    bool IsSetRegel() const { return !setRegels.empty(); }

    // Fills the line from the article the source stands on.
    void VulVanArtKaart(ArtikelSource& source, TDateTime datum);

    operator WalletOrderRegel() const;

    // ---- members, in their order
    double aantal = 0;  // negative for returns and second-hand purchases
    AnsiString omschrijving;
    std::vector<AnsiString> bontekst;
    double inkoopprijs = 0;  // per the unit of the selling price
    bool prijsExclBtw = false;
    bool geenKorting = false;  // no automatic price and no discount
    double statiegeld = 0;     // deposit per unit
    uint8_t kenmerk1 = 0;
    uint8_t kenmerk2 = 0;
    ztlib::ArtikelOmzetLijst omzetten;
    long prijsPer = 0;  // unit quantity of a unit price
    AnsiString eenheid;
    long gang = 0;
    std::set<AnsiString> tekstLocaties;
    long activiteit = 0;
    bool achterafWegen = false;
    bool betMetPunten = false;  // money price and amounts are 0
    long punten = 0;            // earned per unit
    std::vector<Bereidingswijze> bereidingswijzen;
    std::vector<t_SetRegel> setRegels;
    double basisPrijs = 0;
    t_PrijsType prijsType = ptOnbekend;
    double korting = 0;  // percentage; negative is a surcharge
    t_KortingsType kortingsType = kstOnbekend;
    bool readonly = false;

private:
    std::unique_ptr<OrvTweedeHands::stArt> tweedeHands;
    std::unique_ptr<MenuKaart> menuKaart;

public:
    long menu = 0;  // 0 to 3; 0 = not part of a menu
    long puntPrijs = 0;
    std::vector<AnsiString> kaarten;
    bool opBon = true;
    bool inleveringPunten = false;
    bool nietVerdichten = false;
    double origPrijs = 0;
    long artNr = 0;
    long artNrPnt = 0;

private:
    std::unique_ptr<ztlib::BestArticleCard> articleCard;

public:
    ztlib::JaarNr stuksRec;
    long medewerker = 0;  // below 1 = none
    double inhoud = 0;
    ztlib::JaarNr cadeaukaartNr;
    AnsiString fashionChequeKaartNr;
    bool samengesteld = false;
    bool component = false;

private:
    // The gross amount before discount.
    double Basis() const;
};

std::ostream& operator<<(std::ostream& os, const t_BonRegel& regel);
std::ostream& operator<<(std::ostream& os, const std::vector<t_BonRegel>& regels);

}  // namespace Devudo
