#pragma once
// Promotion sets: a fixed combination of articles sold together. A set in
// normal mode has a price or a discount of its own and becomes one set line
// on the receipt; a set in EX mode only gives its items a price per piece or
// a discount on the lines that stay. Sets belong to set groups, valid by
// whole days and switched on by their active flag.
//
// These are values: copies copy their lists. A record number of 0 means not
// stored yet; ActieDataAccess (ActieDataAccess.h) gives the numbers.
#include <cstdint>
#include <vector>

#include "Devudo/ArtikelSource.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

namespace ztlib {
class ArtikelOmzetLijst;
}

namespace Devudo {

class ActieDataAccess;
struct set_groep_strukt;
struct set_strukt;
struct set_item_strukt;

class SetItem {
public:
    enum KortingsType { ktPercentage = 0, ktPrijs = 1 };

    SetItem() = default;
    SetItem(long recnr, const set_item_strukt& rec);

    long getRecNr() const { return m_RecNr; }
    ArtikelId getArtikel() const { return m_Artikel; }
    void setArtikel(const ArtikelId& artikel) {
        m_Artikel = artikel;
        m_Gewijzigd = true;
    }
    double getAantal() const { return m_Aantal; }
    // Refuses (EMLOutOfRange) a quantity of 0 or less.
    void setAantal(double aantal);
    KortingsType getKorting(double& waarde) const {
        waarde = m_Waarde;
        return m_Type;
    }
    void setKorting(KortingsType type, double waarde) {
        m_Type = type;
        m_Waarde = waarde;
    }
    bool getIsGewijzigd() const { return m_Gewijzigd; }
    // By article number, not by article record.
    bool operator==(long artnr) const { return m_Artikel.getArtNr() == artnr; }

private:
    friend class ActieDataAccess;

    long m_RecNr = 0;
    ArtikelId m_Artikel;
    double m_Aantal = 0;
    KortingsType m_Type = ktPercentage;
    double m_Waarde = 0;
    bool m_Gewijzigd = false;
};

class ActieSet {
public:
    enum SetType { stVastePrijs = 0, stKorting = 1 };

    // A new set is in EX mode until setEx(false).
    ActieSet() = default;
    ActieSet(long recnr, const set_strukt& rec);

    long getRecNr() const { return m_RecNr; }
    void setRecNr(long recnr) { m_RecNr = recnr; }
    bool getEx() const { return m_Ex; }
    void setEx(bool ex) { m_Ex = ex; }
    AnsiString getOmschrijving() const { return m_Omschrijving; }
    void setOmschrijving(const AnsiString& s) {
        m_Omschrijving = s;
        m_Gewijzigd = true;
    }

    // The operations below that concern the set's own price, revenue group
    // and VAT code raise EMLogic in EX mode, before any check or change.
    long getOmzetGroep() const;
    // 0 .. 99, else EMLOutOfRange.
    void setOmzetGroep(long groep);
    // Always 2 in EX mode.
    char getBtwCode() const { return m_Ex ? 2 : m_BtwCode; }
    // 0 .. 4, else EMLOutOfRange.
    void setBtwCode(char code);
    SetType getType() const;
    void setType(SetType type);
    // The set price; in EX mode the sum of its items on the date.
    double getPrijs(TDateTime datum) const;
    // The kind becomes stVastePrijs.
    void setPrijs(double prijs);
    double getKorting() const;
    // The kind becomes stKorting.
    void setKorting(double korting);

    int getItemCount() const { return static_cast<int>(m_Items.size()); }
    // A copy; std::out_of_range beyond the list.
    SetItem getItem(int i) const { return m_Items.at(static_cast<size_t>(i)); }
    void setItem(int i, const SetItem& item);
    void AddItem(const SetItem& item) {
        m_Items.push_back(item);
        m_Gewijzigd = true;
    }
    void ClearItems() { m_Items.clear(); }
    // The first item of the article number.
    bool Find(long artnr, SetItem& item) const;
    bool getIsGewijzigd() const { return m_Gewijzigd; }

    // Adds the revenue split of the set line to lijst.
    void getOmzetten(TDateTime datum, ztlib::ArtikelOmzetLijst& lijst) const;

    // True when the set can ever match a receipt: it has items and each
    // wants a positive quantity. Any other set would match every receipt
    // without taking anything from it.
    bool IsToepasbaar() const;

private:
    friend class ActieDataAccess;
    void NietEx(const char* locatie) const;

    long m_RecNr = 0;
    bool m_Ex = true;
    AnsiString m_Omschrijving;
    long m_OmzetGroep = 0;
    char m_BtwCode = 0;
    SetType m_Type = stVastePrijs;
    double m_Prijs = 0;
    double m_Korting = 0;
    std::vector<SetItem> m_Items;
    bool m_Gewijzigd = false;
};

class ActieSetGroep {
public:
    ActieSetGroep() = default;
    ActieSetGroep(long recnr, const set_groep_strukt& rec);

    long getRecNr() const { return m_RecNr; }
    void setRecNr(long recnr) { m_RecNr = recnr; }
    AnsiString getOmschrijving() const { return m_Omschrijving; }
    void setOmschrijving(const AnsiString& s) {
        m_Omschrijving = s;
        m_Gewijzigd = true;
    }
    TDateTime getBeginDatum() const { return m_Begin; }
    void setBeginDatum(TDateTime d) {
        m_Begin = d;
        m_Gewijzigd = true;
    }
    TDateTime getEindDatum() const { return m_Eind; }
    void setEindDatum(TDateTime d) {
        m_Eind = d;
        m_Gewijzigd = true;
    }
    bool getActief() const { return m_Actief; }
    void setActief(bool b) {
        m_Actief = b;
        m_Gewijzigd = true;
    }
    int getAantalSets() const { return static_cast<int>(m_Sets.size()); }
    ActieSet getSet(int i) const { return m_Sets.at(static_cast<size_t>(i)); }
    // The group's own changed flag stays.
    void setSet(int i, const ActieSet& set) { m_Sets.at(static_cast<size_t>(i)) = set; }
    std::vector<ActieSet>& getAllSets() { return m_Sets; }
    const std::vector<ActieSet>& getAllSets() const { return m_Sets; }
    bool getIsGewijzigd() const { return m_Gewijzigd; }

private:
    friend class ActieDataAccess;

    long m_RecNr = 0;
    AnsiString m_Omschrijving;
    TDateTime m_Begin = 0;
    TDateTime m_Eind = 0;
    bool m_Actief = false;
    std::vector<ActieSet> m_Sets;
    bool m_Gewijzigd = false;
};

}  // namespace Devudo
