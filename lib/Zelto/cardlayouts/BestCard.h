#pragma once
// Card objects: a self-contained copy of one card (its 48 values in
// synchronous order, its record number) with the layout of its kind, read
// by role. A card object never writes back to its card file and never
// changes; every getter computes afresh from the values and the layout.
//
// The layout belongs to the layout registry: a card object must not be used
// after BestLayoutRegistry::Reset (a change of administration).
//
// Conventions of the getters: "the integer" of a slot is its text as a whole
// number, or the stated default when it is none; "the amount" is StrToDbl of
// the text (0 when empty or no number); "rounded" is rondaf to 2 decimals. A
// role without a field (-1) reads as an empty value.
#include <cstdint>
#include <vector>

#include "Zelto/cardlayouts/ArticleLayout.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

namespace ztlib {

class ArtikelOmzetLijst;

class BestCard {
public:
    BestCard(BestLayout* layout, long recnr, const std::vector<AnsiString>& waarden);
    virtual ~BestCard() = default;

    // Slot 0..47; empty for a slot the values do not reach.
    AnsiString GetValue(int veldnr) const;
    virtual BestLayout* GetLayout() const { return m_Layout; }
    long GetNrPnt() const { return m_RecNr; }
    // Slot 42 as a number, 0 when it is none.
    long GetNr() const;

protected:
    // The value of a role's slot; empty for -1.
    AnsiString Waarde(int veldnr) const;
    int Geheel(int veldnr, int standaard) const;
    double Bedrag(int veldnr) const;

private:
    BestLayout* m_Layout;
    long m_RecNr;
    std::vector<AnsiString> m_Waarden;
};

class BestArticleCard : public BestCard {
public:
    enum t_RegistratieActie : uint8_t {
        raGeen = 0,
        raD = 1,
        raP = 2,
        raDP = 3,
        raK = 4,
        raS = 5,
        raE = 6,
    };

    BestArticleCard(long recnr, const std::vector<AnsiString>& waarden);
    BestArticleCard(const BestArticleCard& other) = default;

    ArticleLayout* GetLayout() const override;

    // Group and VAT code of the first turnover line; 0 without one.
    int GetGroep() const;
    int GetEersteBtwGroep() const;
    int GetOmzetcode() const;
    int GetSpaarpunten() const;
    // The gross price on the date: "gratis" (exactly) gives 0 and sets
    // *gratis; an empty gross price is the sales price grossed up with the
    // card's turnover split. Rounded.
    double GetBrutoPrijs(bool* gratis, TDateTime datum) const;
    // The sales price, or the gross price netted down when it is 0. Rounded.
    double GetNettoPrijs(TDateTime datum) const;
    double GetInkoopPrijs() const;
    // Not rounded.
    double GetKorting() const;
    // Empties split and fills it from the turnover lines of the layout.
    void GetOmzetten(ArtikelOmzetLijst& split) const;
    AnsiString GetKleur() const;
    AnsiString GetMaat() const;
    // "K: colour / M: size", "K: colour", "M: size" or empty.
    AnsiString GetKleurMaatString() const;
    // The same for any colour and size texts (trimmed first).
    static AnsiString KleurMaatString(const AnsiString& kleur, const AnsiString& maat);
    // The second VAT code when it is a number above 0, else the first.
    int GetBtwB();
    // The second gross price when it is a number other than 0 (not
    // rounded), else the gross price.
    double GetBrutoPrijsB(TDateTime datum);
    t_RegistratieActie GetRegistratieActie() const;
    // The non-empty order texts of the layout's run, trailing blanks removed.
    void GetBestelTeksten(std::vector<AnsiString>& teksten) const;
};

class BestRelationCard : public BestCard {
public:
    BestRelationCard(long recnr, const std::vector<AnsiString>& waarden);

    // Exception when the relation layout is of another class.
    RelationLayout* GetLayout() const override;
    int GetKlantKortingsGroep() const;
    // Not rounded.
    double GetKorting() const;
};

}  // namespace ztlib
